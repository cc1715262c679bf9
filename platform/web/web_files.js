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

// The field as RLE text and the screen as PNG bytes (null when it could not
// be written), for the page's link and download buttons. The program's
// functions are called directly: through ccall, a call made while the
// program waits in a poll would answer with a promise.
Module.exports = {
  fieldRle: function() {
    return UTF8ToString(Module._web_field_rle());
  },
  screenPng: function() {
    var path = UTF8ToString(Module._web_screen_png());
    if (!path) return null;
    var bytes = FS.readFile(path);
    FS.unlink(path);
    return bytes;
  },
};
