// The picture in the page. The program hands over whole frames of the
// 640 x 480 screen; at the browser's next display frame
// (requestAnimationFrame, so a hidden page draws nothing) the newest is
// painted onto the page's canvas (web_painter.js), whose backing store the
// page keeps at the canvas's size in device pixels.
//
// Enlarging and scaling a frame costs the browser milliseconds (far more
// without a graphics processor), time the program's own thread would
// otherwise spend on generations: where the browser can, the page's canvas
// is handed to a worker (transferControlToOffscreen) that does the painting
// on a thread of its own, and this thread only passes the frames on. The
// canvas is handed over only once the worker has said it can paint; a
// worker that cannot start (a Content-Security-Policy, an old browser) or
// does not answer leaves the painting to this thread, and so does a frame
// the worker fails to paint: a fresh canvas then takes the place of the one
// the worker holds (a canvas handed over cannot be painted here any more),
// with that frame on it. The picture is the same either way.

Module.screen = (function() {
  var FRAME_BYTES = 640 * 480 * 4;
  var WORKER_SCRIPT = 'life_painter.js';
  var START_MS = 5000;   // a worker silent this long after it was made is given up
  var ANSWER_MS = 5000;  // and so is one that leaves a frame unanswered this long
  // frames: the frames painted on the page's canvas; backing: its size in
  // device pixels, as the worker that holds it answers (null without one);
  // painter: 'starting' while the worker is asked, then 'worker' or 'page'.
  var screen = {frames: 0, firstFrameMs: 0, wake: null, channel: null, backing: null, painter: 'page',
                workerFailure: null};
  var worker = null, watchdog = 0;
  var latest = null, drawn = null, spare = [];  // frames of bytes, this thread's own
  var fresh = false, pending = false, painting = false;
  var pictureCanvas = null, pictureStale = false;
  var painter = null;

  function newCanvas(w, h) {
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  function paintHere(canvas) {
    painter = lifePainter(newCanvas);
    painter.use(canvas);
    screen.painter = 'page';
    screen.backing = null;
  }

  // The worker is given up: before it held the canvas, this thread paints
  // on it; after, on a fresh canvas in its place, which the pointer and the
  // page's script take over (Module.onCanvasReplaced).
  function giveUp(why) {
    if (screen.painter === 'page') return;
    screen.workerFailure = why;
    console.warn('the picture is painted on the page\'s thread: ' + why);
    clearTimeout(watchdog);
    var held = screen.painter === 'worker';
    if (worker) {
      worker.onmessage = worker.onerror = null;
      worker.terminate();
      worker = null;
    }
    painting = false;
    var canvas = Module.canvas;
    if (held) {
      var replacement = newCanvas((screen.backing || [640])[0], (screen.backing || [0, 480])[1]);
      Array.prototype.forEach.call(canvas.attributes, function(a) {
        if (a.name !== 'width' && a.name !== 'height') replacement.setAttribute(a.name, a.value);
      });
      var focused = document.activeElement === canvas;
      canvas.replaceWith(replacement);
      Module.canvas = canvas = replacement;
      if (focused) canvas.focus({preventScroll: true});
      if (Module.pointer) Module.pointer.moveTo(canvas);
      if (Module.onCanvasReplaced) Module.onCanvasReplaced(canvas);
    }
    paintHere(canvas);
    // The frame the worker was given (or last painted) is painted here.
    if (held && screen.frames) painter.frame(drawn);
    if (fresh) schedule();
  }

  function answered(m) {
    if (m.ready && screen.painter === 'starting') {
      clearTimeout(watchdog);
      var canvas = Module.canvas;
      var offscreen;
      try {
        offscreen = canvas.transferControlToOffscreen();
      } catch (e) {
        return giveUp('the canvas cannot be handed over: ' + e);
      }
      worker.postMessage({canvas: offscreen}, [offscreen]);
      screen.backing = [canvas.width, canvas.height];
      screen.painter = 'worker';
      if (fresh) schedule();
    }
    if (m.failed) return giveUp('the painting worker failed: ' + m.failed);
    if (m.done) {
      clearTimeout(watchdog);
      spare.push(m.done);
      painting = false;
      counted();
      if (fresh) schedule();
    }
    if (m.backing) screen.backing = m.backing;
  }

  // The worker, when the browser can hand a canvas to one; it answers
  // {ready} once it runs.
  function startWorker() {
    var canvas = Module.canvas;
    if (!canvas || !canvas.transferControlToOffscreen || typeof OffscreenCanvas === 'undefined' ||
        typeof Worker === 'undefined')
      return false;
    try {
      worker = new Worker(WORKER_SCRIPT);
    } catch (e) {
      return false;  // no workers from the page's own script here: painted on this thread
    }
    screen.painter = 'starting';
    worker.onerror = function(e) {
      if (e.preventDefault) e.preventDefault();
      giveUp('the painting worker failed: ' + (e.message || 'it could not start'));
    };
    worker.onmessage = function(e) { answered(e.data); };
    watchdog = setTimeout(function() { giveUp('the painting worker did not start'); }, START_MS);
    return true;
  }

  function draw() {
    pending = false;
    // One frame at a time in the worker: a slow painter gets the newest
    // frame when it is done, not a queue of them. While the worker is asked
    // whether it runs, frames wait (the newest is kept).
    if (!fresh || painting || screen.painter === 'starting') return;
    fresh = false;
    var frame = latest;
    latest = drawn;
    drawn = frame;
    if (screen.painter === 'worker') {
      var copy = spare.pop() || new Uint8ClampedArray(FRAME_BYTES);
      copy.set(frame);
      worker.postMessage({frame: copy}, [copy.buffer]);
      painting = true;
      pictureStale = true;
      watchdog = setTimeout(function() { giveUp('the painting worker did not answer'); }, ANSWER_MS);
    } else {
      painter.frame(frame);
      counted();
    }
  }

  // A frame is on the page's canvas (the worker's answer says so for its own).
  function counted() {
    screen.frames++;
    if (screen.frames === 1) {
      screen.firstFrameMs = performance.now();
      if (Module.onFirstFrame) Module.onFirstFrame();
    }
  }

  function schedule() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(draw);
  }

  if (!startWorker()) paintHere(Module.canvas);

  // A frame of RGBA bytes; only the newest of those put between two display
  // frames is drawn.
  screen.put = function(bytes) {
    if (!latest) {
      latest = new Uint8ClampedArray(FRAME_BYTES);
      drawn = new Uint8ClampedArray(FRAME_BYTES);
    }
    latest.set(bytes);
    fresh = true;
    schedule();
  };

  // The page's canvas gets a backing store of w x h device pixels, the last
  // frame painted on it again.
  screen.resize = function(w, h) {
    if (screen.painter === 'worker') {
      worker.postMessage({size: [w, h]});
      return;
    }
    var canvas = Module.canvas;
    if (canvas.width === w && canvas.height === h) return;
    if (screen.painter === 'starting') {
      canvas.width = w;
      canvas.height = h;
    } else {
      painter.resize(w, h);
    }
  };

  // The canvas black (the program has ended).
  screen.blank = function() {
    if (screen.painter === 'worker') worker.postMessage({blank: true});
    else if (painter) painter.blank();
  };

  // The 640 x 480 canvas holding the last frame drawn (null before the first).
  screen.picture = function() {
    if (screen.painter === 'page') return painter.picture();
    if (!screen.frames) return null;
    if (!pictureCanvas) pictureCanvas = newCanvas(640, 480);
    if (pictureStale) {
      var context = pictureCanvas.getContext('2d', {alpha: false});
      var image = context.createImageData(640, 480);
      image.data.set(drawn);
      context.putImageData(image, 0, 0);
      pictureStale = false;
    }
    return pictureCanvas;
  };
  return screen;
})();
