// The slot files in the browser's storage. The program reads and writes
// save0.dat ... save9.dat in its current folder, /slots, an in-memory file
// system. Before the program starts, the files kept in the page's IndexedDB
// database are written there; at every yield, a slot file that has changed
// since (the program never yields half-way through a save) is put into the
// database whole, in one transaction: a stored slot is the old file or the
// new one, never a part. Slots are only ever added or replaced, so two open
// pages do not undo each other's saves.
Module.slots = (function() {
  var FOLDER = '/slots';
  var DATABASE = 'life', STORE = 'slots';
  var SLOT_NAME = /^save[0-9]\.dat$/;
  var database = null;     // null: slots last only as long as the page
  var known = {};          // slot name -> 'inode:mtime:size' as last stored or read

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
      tell('kept', name, 'memory');
      return;
    }
    try {
      var tx = database.transaction(STORE, 'readwrite');
      tx.objectStore(STORE).put(data, name);
      tx.oncomplete = function() { tell('stored', name); };
      tx.onabort = tx.onerror = function() {
        known[name] = '';  // stored again at the next change
        tell('failed', name, String(tx.error));
      };
    } catch (e) {
      tell('failed', name, String(e));
    }
  }

  function open(done) {
    if (typeof indexedDB === 'undefined') return done(null, 'no IndexedDB');
    var request;
    try {
      request = indexedDB.open(DATABASE, 1);
    } catch (e) {
      return done(null, String(e));
    }
    request.onupgradeneeded = function() { request.result.createObjectStore(STORE); };
    request.onerror = function() { done(null, String(request.error)); };
    request.onsuccess = function() { done(request.result); };
  }

  function readAll(db, done) {
    var tx = db.transaction(STORE, 'readonly');
    var cursor = tx.objectStore(STORE).openCursor();
    cursor.onsuccess = function() {
      var c = cursor.result;
      if (!c) return;
      if (typeof c.key === 'string' && SLOT_NAME.test(c.key))
        FS.writeFile(FOLDER + '/' + c.key, new Uint8Array(c.value));
      c.continue();
    };
    tx.oncomplete = function() { done(); };
    tx.onabort = tx.onerror = function() { done(String(tx.error)); };
  }

  function slotName(slot) { return 'save' + slot + '.dat'; }

  return {
    // Before main: the folder, filled from the database.
    start: function() {
      FS.mkdir(FOLDER);
      FS.chdir(FOLDER);
      addRunDependency('slots');
      open(function(db, problem) {
        var finish = function(error) {
          FS.readdir(FOLDER).forEach(function(n) { if (SLOT_NAME.test(n)) known[n] = stamp(n); });
          if (Module.onSlotStorage) Module.onSlotStorage(db ? 'browser' : 'memory', error || problem);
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
