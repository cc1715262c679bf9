// The slot files in the browser's storage. The program reads and writes
// save0.dat ... save9.dat in its current folder, /slots, an in-memory file
// system. Before the program starts, the files kept in the page's IndexedDB
// database are written there; at every yield, a slot file that has changed
// since (the program never yields half-way through a save) is put into the
// database whole, in one transaction: a stored slot is the old file or the
// new one, never a part. Slots are only ever added or replaced, so two open
// pages do not undo each other's saves, and a stored slot is told to the
// other open pages (BroadcastChannel), which put it into their folder: a
// load in one page finds what another saved.
//
// A database of that name written by something else, or by an older page,
// may lack the store: it is added by a version upgrade. Storage that cannot
// be used at all (none, refused, broken) leaves the slots in memory, and the
// page says so. An upgrade that another open page blocks (it holds the
// database open at its old version) does not hold the program back: it
// starts with the slots in memory, and once the other page lets go the
// database's slots are read in (those saved here meanwhile are kept, and
// stored) and the page is told that the slots are kept in the browser.
//
// What went wrong is told to the page as a word it puts in its language:
// 'none' (no IndexedDB), 'refused' (storage refused or broken), 'no-store'
// (the upgrade did not add the store), 'blocked' (another page holds the
// upgrade back); a failed save as 'full' (no room) or 'refused'.
Module.slots = (function() {
  var FOLDER = '/slots';
  var DATABASE = 'life', STORE = 'slots';
  var SLOT_NAME = /^save[0-9]\.dat$/;
  var database = null;     // null: slots last only as long as the page
  var known = {};          // slot name -> 'inode:mtime:size' as last stored or read
  var channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel('life-slots');

  function stamp(name) {
    try {
      var s = FS.stat(FOLDER + '/' + name);
      return s.ino + ':' + s.mtime.getTime() + ':' + s.size;
    } catch (e) {
      return '';
    }
  }

  function tell(what, name, detail) {
    if (Module.onSlotEvent) Module.onSlotEvent(what, Number(name.charAt(4)), detail);
  }

  function store(name) {
    var data = FS.readFile(FOLDER + '/' + name);
    known[name] = stamp(name);
    if (!database) {
      savedHere[name] = true;
      tell('kept', name, 'memory');
      return;
    }
    try {
      var tx = database.transaction(STORE, 'readwrite');
      tx.objectStore(STORE).put(data, name);
      tx.oncomplete = function() {
        tell('stored', name);
        if (channel) channel.postMessage({name: name, data: data});
      };
      tx.onabort = tx.onerror = function() {
        known[name] = '';  // stored again at the next change
        tell('failed', name, failure(tx.error));
      };
    } catch (e) {
      tell('failed', name, failure(e));
    }
  }

  function failure(error) {
    console.warn('a slot was not stored: ' + error);
    return error && error.name === 'QuotaExceededError' ? 'full' : 'refused';
  }

  // Opens the database at the version it has (a new one is made at 1) and,
  // when the store is missing, once more at the next version to add it.
  // done(db) or done(null, why); an upgrade held back by another page gives
  // done(null, 'blocked') at once, and done(db) again when it goes through.
  function open(done) {
    if (typeof indexedDB === 'undefined') return done(null, 'none');
    var upgraded = false;
    function refused(error) {
      console.warn('the browser\'s storage cannot be used: ' + error);
      done(null, 'refused');
    }
    function attempt(version) {
      var request;
      try {
        request = version ? indexedDB.open(DATABASE, version) : indexedDB.open(DATABASE);
      } catch (e) {
        return refused(e);
      }
      request.onupgradeneeded = function() {
        if (!request.result.objectStoreNames.contains(STORE)) request.result.createObjectStore(STORE);
      };
      request.onblocked = function() { done(null, 'blocked'); };
      request.onerror = function() { refused(request.error); };
      request.onsuccess = function() {
        var db = request.result;
        if (db.objectStoreNames.contains(STORE)) {
          // Another page upgrading the database: this one lets go and opens it anew.
          db.onversionchange = function() {
            db.close();
            if (database === db) database = null;
            open(function(again) { if (again && !database) database = again; });
          };
          return done(db);
        }
        db.close();
        if (upgraded) return done(null, 'no-store');
        upgraded = true;
        attempt(db.version + 1);
      };
    }
    attempt(0);
  }

  // The database's slots into the folder, but for those named in keep.
  function readAll(db, done, keep) {
    var tx;
    try {
      tx = db.transaction(STORE, 'readonly');
    } catch (e) {
      console.warn('the slots could not be read: ' + e);
      return done('refused');
    }
    var cursor = tx.objectStore(STORE).openCursor();
    cursor.onsuccess = function() {
      var c = cursor.result;
      if (!c) return;
      if (typeof c.key === 'string' && SLOT_NAME.test(c.key) && c.value && c.value.byteLength !== undefined &&
          !(keep && keep[c.key]))
        FS.writeFile(FOLDER + '/' + c.key, new Uint8Array(c.value));
      c.continue();
    };
    tx.oncomplete = function() { done(); };
    tx.onabort = tx.onerror = function() {
      console.warn('the slots could not be read: ' + tx.error);
      done('refused');
    };
  }

  var savedHere = {};  // slot name -> true: saved while the slots were in memory

  // The database, once an upgrade another page held back goes through: its
  // slots are read in, those saved here meanwhile are stored, and the page
  // is told.
  function adopt(db) {
    readAll(db, function(error) {
      if (error) return;
      database = db;
      FS.readdir(FOLDER).forEach(function(n) { if (SLOT_NAME.test(n)) known[n] = stamp(n); });
      if (Module.onSlotStorage) Module.onSlotStorage('browser');
      Object.keys(savedHere).forEach(store);
      savedHere = {};
    }, savedHere);
  }

  // A slot another page stored: the same file here, not to be stored again.
  if (channel) channel.onmessage = function(e) {
    var m = e.data;
    if (!m || typeof m.name !== 'string' || !SLOT_NAME.test(m.name) || !(m.data instanceof Uint8Array)) return;
    FS.writeFile(FOLDER + '/' + m.name, m.data);
    known[m.name] = stamp(m.name);
  };

  function slotName(slot) { return 'save' + slot + '.dat'; }

  return {
    // Before main: the folder, filled from the database.
    start: function() {
      FS.mkdir(FOLDER);
      FS.chdir(FOLDER);
      addRunDependency('slots');
      var started = false;
      open(function(db, problem) {
        if (started) {
          if (db && !database) adopt(db);
          return;
        }
        started = true;
        var finish = function(error) {
          if (error) database = null;  // the slots read so far are kept, in memory
          FS.readdir(FOLDER).forEach(function(n) { if (SLOT_NAME.test(n)) known[n] = stamp(n); });
          if (Module.onSlotStorage) Module.onSlotStorage(database ? 'browser' : 'memory', error || problem);
          removeRunDependency('slots');
        };
        if (!db) return finish();
        database = db;
        readAll(db, finish);
      });
    },
    storeChanged: function() {
      FS.readdir(FOLDER).forEach(function(n) {
        if (SLOT_NAME.test(n) && stamp(n) !== known[n]) store(n);
      });
    },
    // For the page: a slot file's bytes (null when the slot is empty), and
    // a file put into a slot.
    read: function(slot) {
      try {
        return FS.readFile(FOLDER + '/' + slotName(slot));
      } catch (e) {
        return null;
      }
    },
    write: function(slot, bytes) {
      FS.writeFile(FOLDER + '/' + slotName(slot), bytes);
      store(slotName(slot));
    },
  };
})();
Module.preRun = (Module.preRun || []).concat([function() { Module.slots.start(); }]);
