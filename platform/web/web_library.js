// The page's side of the browser backend: the canvas, the waits that give
// the browser its turn, and the hooks the page listens to.
mergeInto(LibraryManager.library, {
  web_canvas_put: function(rgba) {
    Module.screen.put(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
  },

  // Unwinds the program's stack (ASYNCIFY) and lets the browser run: it
  // draws, and delivers input. The program goes on after ms milliseconds, at
  // the first input event, or with ms 0 at the next free moment (a message to
  // ourselves, which browsers do not delay as they delay timers).
  // The program always resumes from a message task: a timer set from a
  // timer's own callback would be held back to 4 ms by the browser after a
  // few rounds, which would cap a paced run at 250 generations a second.
  web_wait__deps: ['$Asyncify'],
  web_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var screen = Module.screen;
      if (!screen.channel) {
        screen.channel = new MessageChannel();
        screen.channel.port1.onmessage = function() { if (screen.wake) screen.wake(); };
      }
      var timer = 0;
      var wake = function() {
        if (screen.wake !== wake) return;
        screen.wake = null;
        if (timer) clearTimeout(timer);
        wakeUp();
      };
      screen.wake = wake;
      if (ms > 0) timer = setTimeout(function() { timer = 0; screen.channel.port2.postMessage(0); }, ms);
      else screen.channel.port2.postMessage(0);
    });
  },

  // Called from an input event's handler, inside the program's code: the
  // program resumes once that handler has returned.
  web_wake: function() {
    var wake = Module.screen.wake;
    if (wake) Promise.resolve().then(wake);
  },

  web_store_changed_slots: function() {
    Module.slots.storeChanged();
  },

  web_show_title: function(utf8) {
    if (Module.onTitle) Module.onTitle(UTF8ToString(utf8));
  },

  web_say_open: function(utf8) {
    if (Module.onOpen) Module.onOpen(utf8 ? UTF8ToString(utf8) : null);
  },

  web_page_closed: function() {
    Module.screenPngRequests.end();
    if (Module.onProgramEnd) Module.onProgramEnd();
  },

  web_pointer_listen: function() {
    Module.pointer.listen(Module.canvas);
  },

  web_keys_for_program: function() {
    var focused = document.activeElement;
    return !focused || focused === document.body || focused === document.documentElement ||
           focused === Module.canvas ? 1 : 0;
  },

  web_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  // The browser's compression (CompressionStream) of the n bytes at p, in
  // format 'deflate' (a zlib stream): a promise of the compressed
  // bytes, or of null where the browser cannot compress so.
  $webCompressed: function(p, n, format) {
    try {
      var stream = new Blob([HEAPU8.slice(p, p + n)]).stream().pipeThrough(new CompressionStream(format));
      return new Response(stream).arrayBuffer().then(function(buffer) { return new Uint8Array(buffer); },
                                                      function() { return null; });
    } catch (e) {
      return Promise.resolve(null);  // no CompressionStream, or none of this format
    }
  },
  $webDeflated: {bytes: null},

  // The program waits (ASYNCIFY) while the browser compresses.
  web_deflate__deps: ['$Asyncify', '$webCompressed', '$webDeflated'],
  web_deflate: function(p, n) {
    return Asyncify.handleAsync(function() {
      return webCompressed(p, n, 'deflate').then(function(bytes) {
        webDeflated.bytes = bytes;
        return bytes ? bytes.length : -1;
      });
    });
  },

  web_deflated_take__deps: ['$webDeflated'],
  web_deflated_take: function(out) {
    HEAPU8.set(webDeflated.bytes, out);
    webDeflated.bytes = null;
  },

  web_png_asked: function() {
    return Module.screenPngRequests.asked() ? 1 : 0;
  },

  web_png_answer: function(path) {
    Module.screenPngRequests.answer(UTF8ToString(path));
  },
});
