// Files dropped onto the page, for the program's handler of dropped files.
// Each is written whole into /dropped (emptied first: the program reads a
// dropped file at once or refuses it) and its path handed to the program.
// At most DROP_BYTES of a file are passed on: larger files are refused by
// the program for their size all the same.
Module.dropFile = (function() {
  var FOLDER = '/dropped';
  var DROP_BYTES = 16 << 20;
  var made = false;
  return function(file) {
    return file.slice(0, DROP_BYTES).arrayBuffer().then(function(buffer) {
      if (!made) {
        FS.mkdir(FOLDER);
        made = true;
      }
      FS.readdir(FOLDER).forEach(function(n) { if (n !== '.' && n !== '..') FS.unlink(FOLDER + '/' + n); });
      var path = FOLDER + '/' + (file.name.replace(/\//g, '_') || 'file');
      FS.writeFile(path, new Uint8Array(buffer));
      Module.ccall('web_file_dropped', null, ['string'], [path]);
    });
  };
})();

// The field as RLE text for the page's link and download buttons. The
// program's function is called directly: through ccall, a call made while
// the program waits in a poll would answer with a promise.
Module.exports = {
  fieldRle: function() {
    return UTF8ToString(Module._web_field_rle());
  },
  // The screen as PNG bytes: a promise of them, or of null when they could
  // not be written. The program writes them at its next poll
  // (web_answer_png_request): their compression is the browser's, which the
  // program waits for, as it cannot within a call made while it waits.
  screenPng: function() {
    return Module.screenPngRequests.ask();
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
