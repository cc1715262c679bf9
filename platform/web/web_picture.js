// The picture in the page. The program hands over whole frames of the
// 640 x 480 screen; at the browser's next display frame
// (requestAnimationFrame, so a hidden page draws nothing) the newest is put
// into a 640 x 480 canvas of its own and from there painted onto the page's
// canvas, whose backing store the page keeps at the canvas's size in device
// pixels: a whole multiple of the screen is enlarged sharp, pixel for pixel;
// any other size is enlarged sharp by the next whole number and scaled down
// smoothly from there, so that every screen pixel keeps the same weight.
Module.screen = (function() {
  var WIDTH = 640, HEIGHT = 480;
  var screen = {frames: 0, firstFrameMs: 0, wake: null, channel: null};
  var source = null, sourceContext = null, image = null;
  var sharp = null, sharpContext = null;
  var fresh = false, pending = false;

  function paint() {
    var canvas = Module.canvas;
    var w = canvas.width, h = canvas.height;
    if (!source || !w || !h) return;
    var context = canvas.getContext('2d', {alpha: false});
    if (w % WIDTH === 0 && h * WIDTH === w * HEIGHT) {
      context.imageSmoothingEnabled = false;
      context.drawImage(source, 0, 0, w, h);
      return;
    }
    var m = Math.max(Math.ceil(w / WIDTH), Math.ceil(h / HEIGHT), 1);
    if (!sharp || sharp.width !== WIDTH * m) {
      sharp = document.createElement('canvas');
      sharp.width = WIDTH * m;
      sharp.height = HEIGHT * m;
      sharpContext = sharp.getContext('2d', {alpha: false});
    }
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, 0, sharp.width, sharp.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(sharp, 0, 0, w, h);
  }

  function draw() {
    pending = false;
    if (fresh) {
      sourceContext.putImageData(image, 0, 0);
      fresh = false;
      screen.frames++;
      if (screen.frames === 1) {
        screen.firstFrameMs = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
      }
    }
    paint();
  }

  function schedule() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(draw);
  }

  // A frame of RGBA bytes; only the newest of those put between two display
  // frames is drawn.
  screen.put = function(bytes) {
    if (!source) {
      source = document.createElement('canvas');
      source.width = WIDTH;
      source.height = HEIGHT;
      sourceContext = source.getContext('2d', {alpha: false});
      image = sourceContext.createImageData(WIDTH, HEIGHT);
    }
    image.data.set(bytes);
    fresh = true;
    schedule();
  };

  // Paints the last frame again: the page's canvas has a new backing store,
  // which starts blank.
  screen.repaint = paint;

  // The 640 x 480 canvas holding the last frame drawn (null before the first).
  screen.picture = function() { return source; };
  return screen;
})();
