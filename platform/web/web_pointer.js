// The canvas's pointer: one handler for mouse, pen and touch (pointer
// events), which hands the program every position the browser reports, the
// coalesced ones included, in order, and the buttons as they change.
//
// A mouse or pen presses the buttons it presses. A press counts on the
// canvas only; while a button is held the pointer is captured, so motion and
// the release are followed wherever it goes, as a desktop window captures
// the mouse during a drag.
//
// A finger has one button, and the program needs two: a touch that moves is
// the left button held from where it began, with every position on the way;
// one held still for HOLD_MS is a click of the right button (the help's page
// turn), and the left button is never pressed by it; one lifted earlier is a
// press of the left button held as long as the finger was, so that a touch
// on "Запуск" held past the quarter second is a single step, as with a mouse.
Module.pointer = (function() {
  var HOLD_MS = 500;
  var STILL_PX = 10;  // CSS pixels a touch may wander and still be held still
  var LEFT = 1, RIGHT = 2;
  var canvas = null;
  var held = 0;               // the buttons the program was told of
  var captured = -1;          // the pointer pressed on the canvas, -1: none
  var touch = null;           // the touch being watched: {id, start, samples, timer, moved, done}
  var tapRelease = null;      // {timer}: the left button of a tap, let go later

  function wake() {
    var w = Module.screen.wake;
    if (w) Promise.resolve().then(w);
  }

  // The screen pixel under a page position, rounded down, so each screen
  // pixel owns its square of the scaled canvas; off the canvas gives
  // coordinates outside the screen (the mouse driver keeps the pointer in
  // its range).
  function point(e, r) {
    return {x: Math.floor((e.clientX - r.left) * 640 / r.width),
            y: Math.floor((e.clientY - r.top) * 480 / r.height)};
  }

  function move(p) { Module._web_pointer_motion(p.x, p.y); }

  function buttons(bits) {
    held = bits;
    Module._web_pointer_buttons(bits);
  }

  function modifiers(e) {
    Module._web_pointer_modifiers(e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, e.shiftKey ? 1 : 0);
  }

  // Every position the browser reported since the last event, then the event's own.
  function samples(e) {
    var list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    return list.length ? list : [e];
  }

  function finishTap() {
    if (!tapRelease) return;
    clearTimeout(tapRelease.timer);
    tapRelease = null;
    buttons(held & ~LEFT);
    wake();
  }

  function releaseAll() {
    finishTap();
    if (touch && touch.timer) clearTimeout(touch.timer);
    touch = null;
    captured = -1;
    if (held) buttons(0);
    wake();
  }

  // The touch has moved: from here on it is the left button held.
  function touchDrags() {
    if (touch.timer) clearTimeout(touch.timer);
    touch.timer = 0;
    touch.moved = true;
    move(touch.start.p);
    buttons(held | LEFT);
    touch.samples.forEach(move);
    touch.samples = [];
    wake();
  }

  function touchHeld() {
    touch.timer = 0;
    touch.done = true;  // the rest of this touch does nothing
    move(touch.start.p);
    buttons(held | RIGHT);
    buttons(held & ~RIGHT);
    wake();
  }

  function down(e) {
    if (captured !== -1 || !e.isPrimary) return;
    var r = canvas.getBoundingClientRect();
    if (!r.width || !r.height) return;
    e.preventDefault();  // no text selection, no scrolling, no emulated mouse
    canvas.focus({preventScroll: true});
    canvas.setPointerCapture(e.pointerId);
    captured = e.pointerId;
    finishTap();
    modifiers(e);
    var p = point(e, r);
    if (e.pointerType === 'touch') {
      Module._web_pointer_touch(1);
      touch = {id: e.pointerId, start: {p: p, x: e.clientX, y: e.clientY, t: performance.now()},
               samples: [], timer: setTimeout(touchHeld, HOLD_MS), moved: false, done: false};
      return;
    }
    Module._web_pointer_touch(0);
    move(p);
    buttons(e.buttons & 7);
    wake();
  }

  function motion(e) {
    if (e.pointerType !== 'touch') {
      if (captured === -1) Module._web_pointer_touch(0);
      var r = canvas.getBoundingClientRect();
      samples(e).forEach(function(s) { move(point(s, r)); });
      // A second button pressed while one is held comes as a move.
      if (captured === e.pointerId && (e.buttons & 7) !== held) {
        modifiers(e);
        buttons(e.buttons & 7);
      }
      wake();
      return;
    }
    if (!touch || touch.id !== e.pointerId || touch.done) return;
    var rect = canvas.getBoundingClientRect();
    var list = samples(e).map(function(s) { return point(s, rect); });
    if (touch.moved) {
      list.forEach(move);
      wake();
      return;
    }
    touch.samples = touch.samples.concat(list);
    if (Math.abs(e.clientX - touch.start.x) > STILL_PX || Math.abs(e.clientY - touch.start.y) > STILL_PX)
      touchDrags();
  }

  function up(e) {
    if (e.pointerId !== captured) return;
    captured = -1;
    var r = canvas.getBoundingClientRect();
    if (e.pointerType !== 'touch') {
      modifiers(e);
      move(point(e, r));
      buttons(e.buttons & 7);
      wake();
      return;
    }
    var t = touch;
    touch = null;
    if (!t || t.done) return;
    if (t.timer) clearTimeout(t.timer);
    if (t.moved) {
      move(point(e, r));
      buttons(held & ~LEFT);
      wake();
      return;
    }
    // A tap: the left button, at the place first touched, held as long.
    move(t.start.p);
    buttons(held | LEFT);
    tapRelease = {timer: setTimeout(finishTap, Math.max(performance.now() - t.start.t, 30))};
    wake();
  }

  function cancel(e) {
    if (e.pointerId === captured) releaseAll();
  }

  var EVENTS = {pointerdown: down, pointermove: motion, pointerup: up, pointercancel: cancel,
                lostpointercapture: cancel};
  function listen(target) {
    canvas = target;
    for (var name in EVENTS) canvas.addEventListener(name, EVENTS[name]);
    window.addEventListener('blur', releaseAll);
  }

  return {
    listen: listen,
    // Another canvas in the place of the one listened to (the picture's
    // fallback): the pointer follows it, the buttons let go.
    moveTo: function(target) {
      if (!canvas) return;  // not listening yet: the program listens to Module.canvas
      releaseAll();
      for (var name in EVENTS) canvas.removeEventListener(name, EVENTS[name]);
      listen(target);
    },
  };
})();
