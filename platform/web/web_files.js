// Files dropped onto the page, for the program's handler of dropped files.
// Each is written whole into /dropped (emptied first: the program reads a
// dropped file at once or refuses it) and its path handed to the program.
// At most DROP_BYTES of a file are passed on: larger files are refused by
// the program for their size all the same. A gzip file is unpacked first
// (Module.gunzipWhole); one that cannot be is passed on as it is, and the
// program refuses it for the reason left in Module.gunzipRefusal.
Module.dropFile = (function() {
  var FOLDER = '/dropped';
  var DROP_BYTES = 16 << 20;
  var made = false;
  return function(file) {
    return file.slice(0, DROP_BYTES).arrayBuffer().then(function(buffer) {
      var bytes = new Uint8Array(buffer);
      return Module.gunzipWhole(bytes).then(function(unpacked) {
        Module.gunzipRefusal = unpacked.refusal;
        return unpacked.bytes || bytes;
      });
    }).then(function(bytes) {
      if (!made) {
        FS.mkdir(FOLDER);
        made = true;
      }
      FS.readdir(FOLDER).forEach(function(n) { if (n !== '.' && n !== '..') FS.unlink(FOLDER + '/' + n); });
      var path = FOLDER + '/' + (file.name.replace(/\//g, '_') || 'file');
      FS.writeFile(path, bytes);
      Module.ccall('web_file_dropped', null, ['string'], [path]);
    });
  };
})();

// Text pasted into the page (its paste event) for the program's Ctrl+V: kept
// in a file of the page's memory, which the program reads when it pastes
// (the page then gives it the paste command).
Module.pasteText = function(text) {
  try {
    FS.mkdir('/pasted');
  } catch (e) {
    // made at an earlier paste
  }
  FS.writeFile('/pasted/text', text);
};

// A gzip file unpacked whole, every member, by the browser's
// DecompressionStream, never holding more than LIMIT bytes unpacked (the
// program's limit for a pattern file): a promise of {bytes} when it is
// unpacked, {refusal: 'damaged' or 'large'} when it cannot be, {} when the
// bytes are no gzip file (or a file too large for the program to unpack).
// The browser's stream reads one member and calls what follows it junk, so
// a member's end is found by its trailer: the count of bytes it unpacked to
// (modulo 2^32), where the next member or the file begins; the stream run
// again over exactly those bytes checks the trailer's CRC.
Module.gunzipWhole = (function() {
  var LIMIT = 1 << 20;
  function isGzip(b, at) { return b[at] === 0x1f && b[at + 1] === 0x8b && b[at + 2] === 8; }
  // One run of the stream over bytes: {chunks, size, whole, large}.
  function inflate(bytes, room) {
    var stream;
    try {
      stream = new DecompressionStream('gzip');
    } catch (e) {
      return Promise.resolve({chunks: [], size: 0, whole: false, large: false});
    }
    var writer = stream.writable.getWriter();
    writer.write(bytes).catch(function() {});
    writer.close().catch(function() {});
    var reader = stream.readable.getReader();
    var got = {chunks: [], size: 0, whole: false, large: false};
    function next() {
      return reader.read().then(function(r) {
        if (r.done) {
          got.whole = true;
          return got;
        }
        got.size += r.value.length;
        if (got.size > room) {
          got.large = true;
          reader.cancel().catch(function() {});
          return got;
        }
        got.chunks.push(r.value);
        return next();
      }, function() { return got; });
    }
    return next();
  }
  function trailerAt(b, p, size) {
    return b[p + 4] === (size & 0xff) && b[p + 5] === ((size >>> 8) & 0xff) &&
           b[p + 6] === ((size >>> 16) & 0xff) && b[p + 7] === ((size >>> 24) & 0xff) &&
           (p + 8 === b.length || isGzip(b, p + 8));
  }
  // The member at the start of b: {got, end}, end 0 when it cannot be read.
  function member(b, room) {
    return inflate(b, room).then(function(got) {
      if (got.whole || got.large) return {got: got, end: b.length};
      var p = 10;
      function tryNext() {
        while (p + 8 <= b.length && !trailerAt(b, p, got.size)) ++p;
        if (p + 8 > b.length) return {got: got, end: 0};
        var end = p + 8;
        ++p;
        return inflate(b.subarray(0, end), room).then(function(again) {
          return again.whole && again.size === got.size ? {got: again, end: end} : tryNext();
        });
      }
      return tryNext();
    });
  }
  return function(bytes) {
    if (!isGzip(bytes, 0) || bytes.length > LIMIT) return Promise.resolve({});
    var parts = [], total = 0, at = 0;
    function step() {
      if (at === bytes.length) {
        var out = new Uint8Array(total), o = 0;
        parts.forEach(function(c) { out.set(c, o); o += c.length; });
        return {bytes: out};
      }
      if (!isGzip(bytes, at)) return {refusal: 'damaged'};
      return member(bytes.subarray(at), LIMIT - total).then(function(m) {
        if (m.got.large) return {refusal: 'large'};
        if (!m.end) return {refusal: 'damaged'};
        m.got.chunks.forEach(function(c) { parts.push(c); });
        total += m.got.size;
        at += m.end;
        return step();
      });
    }
    return Promise.resolve().then(step);
  };
})();

// The field as RLE text for the page's link and download buttons. The
// program's function is called directly: through ccall, a call made while
// the program waits in a poll would answer with a promise.
Module.exports = {
  fieldRle: function() {
    return UTF8ToString(Module._web_field_rle());
  },
  // The touch controls: a command by its place in
  // web_command's list (web/page_commands.cpp), the pace by its ladder step.
  command: function(which) { Module._web_command(which); },
  setPaceStep: function(step) { Module._web_set_pace_step(step); },
  paceStep: function() { return Module._web_pace_step(); },
  // A copy of the field's 10,000 cells, as a slot file holds them.
  fieldCells: function() {
    var p = Module._web_field_cells();
    return HEAPU8.slice(p, p + 10000);
  },
  // The screen as PNG bytes: a promise of them, or of null when they could
  // not be written. The program writes them at its next poll
  // (web_answer_png_request): their compression is the browser's, which the
  // program waits for, as it cannot within a call made while it waits.
  screenPng: function() {
    return Module.screenPngRequests.ask();
  },
  // The population plot's data for the chart under the canvas
  // (web_populations): the samples' count, whether two races are on, the
  // step marked (-1: none), and the samples as four 32-bit words each (the
  // step's low and high words, red, green), a view of the program's memory
  // valid until the next call.
  populations: function() {
    var h = Module._web_populations() >> 2;
    var count = HEAPU32[h], at = HEAPU32[h + 4] >> 2;
    return {count: count, twoRaces: HEAPU32[h + 1] !== 0, marked: HEAPU32[h + 2] ? HEAPU32[h + 3] : -1,
            samples: HEAP32.subarray(at, at + 4 * count)};
  },
};

// The page's requests for the screen as PNG that wait for the program.
Module.screenPngRequests = (function() {
  var waiting = [];
  var ended = false;  // the program has ended: no more answers
  function answerAll(bytes) {
    var answered = waiting;
    waiting = [];
    answered.forEach(function(resolve) { resolve(bytes); });
  }
  return {
    ask: function() {
      if (ended) return Promise.resolve(null);
      return new Promise(function(resolve) {
        waiting.push(resolve);
        var wake = Module.screen.wake;  // the program waits in a poll: wake it
        if (wake) Promise.resolve().then(wake);
      });
    },
    asked: function() { return waiting.length > 0; },
    answer: function(path) {
      var bytes = null;
      if (path) {
        bytes = FS.readFile(path);
        FS.unlink(path);
      }
      answerAll(bytes);
    },
    end: function() {
      ended = true;
      answerAll(null);
    },
  };
})();
