// The population chart in the panel beside or under the canvas: the cells
// of each race over the generations the history holds, as the program's
// plot (G) shows them, in the program's colours, drawn small in the page's
// own graphics. It is drawn anew at most four times a second, and only
// while it is shown, the page is in view and the program's title has
// changed since (a run, an edit: the title says the step and the
// population); reading a deep history takes milliseconds, so never for
// more than a twentieth of the time. Small screens start without it, and
// the panel's button shows and hides it. (A window under 900 CSS px tall
// counts as small: there the chart would take much of the panel's room.)
'use strict';

(function() {
  var WORDS = {
    ru: {button: 'График', label: 'Численность рас по шагам', red: 'красные', green: 'зелёные', both: 'вместе',
         step: 'шаг'},
    en: {button: 'Chart', label: 'Population of each race by step', red: 'red', green: 'green', both: 'both',
         step: 'step'},
  };
  var W = WORDS[document.documentElement.lang] || WORDS.ru;
  // The program's palette: red and green as the cells are, the sum black,
  // the step on screen blue, the grid light grey on the plot's white.
  var COLOUR = {paper: '#ffffff', grid: '#aaaaaa', axis: '#000000', red: '#aa0000', green: '#00aa00',
                both: '#000000', mark: '#0000aa'};
  var REFRESH_MS = 250;
  var SHARE = 20;
  var nextAt = 0;  // performance.now() before which the chart is not drawn again

  var box = document.getElementById('chart-box');
  var chart = document.getElementById('chart');
  var button = document.getElementById('chart-toggle');
  if (!box || !chart || !button || !window.Module) return;
  button.textContent = W.button;
  chart.setAttribute('aria-label', W.label);

  var ready = false;  // the program has started: its exports may be called
  var due = true;     // the title has changed since the chart was drawn
  var ended = false;
  var onTitle = Module.onTitle, onProgramEnd = Module.onProgramEnd;
  Module.onTitle = function(text) {
    ready = true;
    due = true;
    if (onTitle) onTitle(text);
  };
  Module.onProgramEnd = function() {
    ended = true;
    if (onProgramEnd) onProgramEnd();
  };

  function show(on) {
    box.hidden = !on;
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    due = true;
    draw();
  }
  button.addEventListener('click', function() { show(box.hidden); });
  show(!matchMedia('(max-width: 700px), (max-height: 899px)').matches);

  // The smallest round number at least n, as the program's axes take it.
  function roundUp(n) {
    if (n <= 10) return n <= 5 ? 5 : 10;
    for (var ten = 1; ; ten *= 10)
      for (var k of [1, 1.5, 2, 2.5, 3, 4, 5, 6, 8])
        if (k * ten >= Math.max(n, 5)) return k * ten;
  }

  function draw() {
    if (!ready || ended || box.hidden || document.hidden || !due || !Module.exports || !Module.exports.populations ||
        performance.now() < nextAt)
      return;
    due = false;
    var started = performance.now();
    var data = Module.exports.populations();
    var ratio = window.devicePixelRatio || 1;
    var cssWidth = chart.clientWidth, cssHeight = chart.clientHeight;
    var width = Math.round(cssWidth * ratio), height = Math.round(cssHeight * ratio);
    if (chart.width !== width || chart.height !== height) {
      chart.width = width;
      chart.height = height;
    }
    var g = chart.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.fillStyle = COLOUR.paper;
    g.fillRect(0, 0, cssWidth, cssHeight);
    g.font = '11px sans-serif';
    g.textBaseline = 'middle';

    var s = data.samples, n = data.count;
    var first = s[0] >>> 0, last = s[4 * (n - 1)] >>> 0, span = last - first;
    var highest = 1;
    for (var i = 0; i < n; i++) {
      var red = s[4 * i + 2], green = s[4 * i + 3];
      highest = Math.max(highest, data.twoRaces ? red + green : Math.max(red, green));
    }
    var top = roundUp(highest);
    var left = 6 + g.measureText(String(top)).width + 4, right = cssWidth - 8;
    var up = 16, down = cssHeight - 16, plotWidth = right - left, plotHeight = down - up;
    var xOf = function(step) { return left + (span ? (step - first) * plotWidth / span : 0); };
    var yOf = function(v) { return down - v * plotHeight / top; };

    // The grid and the numbers: the top and the half, the first and last step.
    g.fillStyle = COLOUR.axis;
    g.textAlign = 'right';
    for (var k of [0, top / 2, top]) {
      g.fillText(String(k), left - 4, yOf(k));
      if (k) {
        g.fillStyle = COLOUR.grid;
        g.fillRect(left, Math.round(yOf(k)), plotWidth, 1);
        g.fillStyle = COLOUR.axis;
      }
    }
    g.textAlign = 'left';
    g.fillText(String(first), left, down + 8);
    g.textAlign = 'right';
    g.fillText((span ? last + ' ' : '') + W.step, right, down + 8);

    // The legend over the plot.
    var x = left;
    g.textAlign = 'left';
    for (var entry of [[W.red, COLOUR.red], [W.green, COLOUR.green]].concat(data.twoRaces ? [[W.both, COLOUR.both]] : [])) {
      g.fillStyle = entry[1];
      g.fillRect(x, 7, 12, 2);
      g.fillStyle = COLOUR.axis;
      g.fillText(entry[0], x + 16, 8);
      x += 16 + g.measureText(entry[0]).width + 14;
    }

    if (data.marked >= 0 && data.marked >= first && data.marked <= last) {
      g.fillStyle = COLOUR.mark;
      var mx = Math.round(xOf(data.marked));
      for (var y = up; y < down; y += 4) g.fillRect(mx, y, 1, 2);
    }

    // Each curve a column of device pixels at a time: the lowest to the
    // highest of the generations in it, joined to the column before.
    var curve = function(value, colour) {
      g.strokeStyle = colour;
      g.lineWidth = 1;
      g.beginPath();
      var column = -1, low = 0, high = 0, entry = 0, exit = 0, started = false;
      var flush = function() {
        var cx = (column + 0.5) / ratio;
        if (started) g.lineTo(cx, yOf(entry));
        g.moveTo(cx, yOf(low));
        g.lineTo(cx, yOf(high) - (low === high ? 1 / ratio : 0));
        g.moveTo(cx, yOf(exit));
        started = true;
      };
      for (var i = 0; i < n; i++) {
        var v = value(i), c = Math.floor(xOf(s[4 * i] >>> 0) * ratio);
        if (c !== column) {
          if (column >= 0) flush();
          column = c;
          low = high = entry = v;
        } else {
          low = Math.min(low, v);
          high = Math.max(high, v);
        }
        exit = v;
      }
      if (column >= 0) flush();
      g.stroke();
    };
    if (data.twoRaces) curve(function(i) { return s[4 * i + 2] + s[4 * i + 3]; }, COLOUR.both);
    curve(function(i) { return s[4 * i + 3]; }, COLOUR.green);
    curve(function(i) { return s[4 * i + 2]; }, COLOUR.red);
    g.fillStyle = COLOUR.axis;
    g.fillRect(left, up, 1, plotHeight);
    g.fillRect(left, Math.round(down), plotWidth, 1);
    nextAt = started + SHARE * (performance.now() - started);
  }

  setInterval(draw, REFRESH_MS);
  document.addEventListener('visibilitychange', draw);
  if (window.ResizeObserver) new ResizeObserver(function() { due = true; draw(); }).observe(chart);
})();
