// The picture in the page. The program hands over whole frames of the
// 640 x 480 screen; at the browser's next display frame
// (requestAnimationFrame, so a hidden page draws nothing) the newest is put
// into a 640 x 480 canvas of its own and from there painted onto the page's
// canvas, whose backing store the page keeps at the canvas's size in device
// pixels: a whole multiple of the screen is enlarged sharp, pixel for pixel;
// any other size is enlarged sharp by the next whole number and scaled down
// smoothly from there, so that every screen pixel keeps the same weight.
//
// Enlarging and scaling a frame costs the browser milliseconds (far more
// without a graphics processor), time the program's own thread would
// otherwise spend on generations: where the browser can, the page's canvas
// is handed to a worker (transferControlToOffscreen) that does the painting
// on a thread of its own, and this thread only passes the frames on. Where
// it cannot, this thread paints, in the same steps.

// The painting, the same in the worker and on the page's thread: a function
// that uses nothing from outside itself, so that its source is the worker's
// script. newCanvas(w, h) makes a canvas of that size.
function lifePainter(newCanvas) {
  var WIDTH = 640, HEIGHT = 480;
  var canvas = null, source = null, sourceContext = null, image = null;
  var sharp = null, sharpContext = null;

  function paint() {
    if (!canvas || !source) return;
    var w = canvas.width, h = canvas.height;
    if (!w || !h) return;
    var context = canvas.getContext('2d', {alpha: false});
    if (w % WIDTH === 0 && h * WIDTH === w * HEIGHT) {
      context.imageSmoothingEnabled = false;
      context.drawImage(source, 0, 0, w, h);
      return;
    }
    var m = Math.max(Math.ceil(w / WIDTH), Math.ceil(h / HEIGHT), 1);
    if (!sharp || sharp.width !== WIDTH * m) {
      sharp = newCanvas(WIDTH * m, HEIGHT * m);
      sharpContext = sharp.getContext('2d', {alpha: false});
    }
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, 0, sharp.width, sharp.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(sharp, 0, 0, w, h);
  }

  return {
    // The canvas painted on (the page's, or the worker's hold of it).
    use: function(c) { canvas = c; },
    // A frame of RGBA bytes.
    frame: function(bytes) {
      if (!source) {
        source = newCanvas(WIDTH, HEIGHT);
        sourceContext = source.getContext('2d', {alpha: false});
        image = sourceContext.createImageData(WIDTH, HEIGHT);
      }
      image.data.set(bytes);
      sourceContext.putImageData(image, 0, 0);
      paint();
    },
    // A new backing store, which starts blank: the last frame painted again.
    resize: function(w, h) {
      canvas.width = w;
      canvas.height = h;
      paint();
    },
    // Black, for good (the program has ended).
    blank: function() {
      source = null;
      var context = canvas.getContext('2d', {alpha: false});
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    },
    // The 640 x 480 canvas holding the last frame (null before the first).
    picture: function() { return source; },
  };
}

// The worker's side: the page's thread sends {canvas}, {size: [w, h]},
// {frame: bytes} (handed back when painted, to be filled again) and {blank};
// the worker answers each size with the backing store it now has.
function lifePaintingWorker() {
  var painter = lifePainter(function(w, h) { return new OffscreenCanvas(w, h); });
  var canvas = null;
  self.onmessage = function(e) {
    var m = e.data;
    if (m.canvas) {
      canvas = m.canvas;
      painter.use(canvas);
    }
    if (m.size) {
      painter.resize(m.size[0], m.size[1]);
      self.postMessage({backing: [canvas.width, canvas.height]});
    }
    if (m.frame) {
      painter.frame(m.frame);
      self.postMessage({done: m.frame}, [m.frame.buffer]);
    }
    if (m.blank) painter.blank();
  };
}

Module.screen = (function() {
  var FRAME_BYTES = 640 * 480 * 4;
  // frames: the frames painted on the page's canvas; backing: its size in
  // device pixels, as the worker that holds it answers (null without one).
  var screen = {frames: 0, firstFrameMs: 0, wake: null, channel: null, backing: null};
  var worker = null;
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

  // The worker, when the browser can hand a canvas to one; null otherwise.
  function startWorker(canvas) {
    if (!canvas || !canvas.transferControlToOffscreen || typeof OffscreenCanvas === 'undefined' ||
        typeof Worker === 'undefined' || typeof Blob === 'undefined' || !window.URL)
      return null;
    var w, url;
    try {
      var script = lifePainter.toString() + '\n(' + lifePaintingWorker.toString() + ')();\n';
      url = URL.createObjectURL(new Blob([script], {type: 'text/javascript'}));
      w = new Worker(url);
    } catch (e) {
      if (url) URL.revokeObjectURL(url);
      return null;  // no workers from the page's own script here: painted on this thread
    }
    var offscreen = canvas.transferControlToOffscreen();
    w.postMessage({canvas: offscreen}, [offscreen]);
    screen.backing = [canvas.width, canvas.height];
    w.onerror = function(e) { console.error('the painting worker failed: ' + (e.message || e)); };
    w.onmessage = function(e) {
      if (url) URL.revokeObjectURL(url);  // the worker runs: its script is read
      url = null;
      var m = e.data;
      if (m.done) {
        spare.push(m.done);
        painting = false;
        counted();
        if (fresh) schedule();
      }
      if (m.backing) screen.backing = m.backing;
    };
    return w;
  }

  function draw() {
    pending = false;
    // One frame at a time in the worker: a slow painter gets the newest
    // frame when it is done, not a queue of them.
    if (!fresh || painting) return;
    fresh = false;
    var frame = latest;
    latest = drawn;
    drawn = frame;
    if (worker) {
      var copy = spare.pop() || new Uint8ClampedArray(FRAME_BYTES);
      copy.set(frame);
      worker.postMessage({frame: copy}, [copy.buffer]);
      painting = true;
      pictureStale = true;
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

  worker = startWorker(Module.canvas);
  if (!worker) {
    painter = lifePainter(newCanvas);
    painter.use(Module.canvas);
  }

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
    if (worker) {
      worker.postMessage({size: [w, h]});
      return;
    }
    if (Module.canvas.width === w && Module.canvas.height === h) return;
    painter.resize(w, h);
  };

  // The canvas black (the program has ended).
  screen.blank = function() {
    if (worker) worker.postMessage({blank: true});
    else painter.blank();
  };

  // The 640 x 480 canvas holding the last frame drawn (null before the first).
  screen.picture = function() {
    if (!worker) return painter.picture();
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
