// The painting of the picture, the same on the page's thread and in the
// painting worker. This file is part of the program's script and is also
// served on its own as the worker's script (life_painter.js), from the
// page's own origin, so that a page whose Content-Security-Policy allows
// only its own scripts can start the worker.
//
// A frame of the 640 x 480 screen is put into a canvas of that size and from
// there painted onto the canvas shown: a whole multiple of the screen is
// enlarged sharp, pixel for pixel; any other size is enlarged sharp by the
// next whole number and scaled down smoothly from there, so that every
// screen pixel keeps the same weight.

// newCanvas(w, h) makes a canvas of that size. Each canvas's context is
// taken once and kept: a canvas handed to a worker gives its context only
// once in some browsers (a second getContext throws there).
function lifePainter(newCanvas) {
  var WIDTH = 640, HEIGHT = 480;
  var canvas = null, context = null;
  var source = null, sourceContext = null, image = null;
  var sharp = null, sharpContext = null;

  function paint() {
    if (!context || !source) return;
    var w = canvas.width, h = canvas.height;
    if (!w || !h) return;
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
    use: function(c) {
      canvas = c;
      context = c.getContext('2d', {alpha: false});
    },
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
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    },
    // The 640 x 480 canvas holding the last frame (null before the first).
    picture: function() { return source; },
  };
}

// The worker's side. It first says whether it can paint at all ({ready}, or
// {failed: why}); then the page's thread sends {canvas}, {size: [w, h]},
// {frame: bytes} and {blank}. Every frame is answered, painted or not
// ({done: bytes}, handed back to be filled again, with failed: why when it
// could not be painted), and every size with the backing store it now has.
function lifePaintingWorker() {
  var painter = lifePainter(function(w, h) { return new OffscreenCanvas(w, h); });
  var canvas = null;
  function why(e) { return String(e && e.message || e); }
  self.onmessage = function(e) {
    var m = e.data;
    try {
      if (m.canvas) {
        canvas = m.canvas;
        painter.use(canvas);
      }
      if (m.size) {
        painter.resize(m.size[0], m.size[1]);
        self.postMessage({backing: [canvas.width, canvas.height]});
      }
      if (m.blank) painter.blank();
    } catch (error) {
      self.postMessage({failed: why(error)});
      return;
    }
    if (m.frame) {
      var failed = null;
      try {
        painter.frame(m.frame);
      } catch (error) {
        failed = why(error);
      }
      self.postMessage({done: m.frame, failed: failed}, [m.frame.buffer]);
    }
  };
  try {
    new OffscreenCanvas(1, 1).getContext('2d', {alpha: false}).fillRect(0, 0, 1, 1);
    self.postMessage({ready: true});
  } catch (error) {
    self.postMessage({failed: why(error)});
  }
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) lifePaintingWorker();
