// The page around the program: its texts, the canvas's size and place, the
// panel of controls beside or under it, the link, paste and download of a
// pattern, the offline copy, and the messages of loading and failing. The
// program itself (life.js and life.wasm) is loaded by this script once the
// page is set up.
'use strict';

// The page's own words, one table a language; the address's ?lang= picks one.
var TEXTS = {
  ru: {
    heading: 'Жизнь',
    loading: 'Загрузка…',
    stuck: 'Страница не загрузилась: её сценарий (page.js) не получен или заблокирован.',
    canvas: 'Жизнь: поле 100 × 100 клеток и кнопки программы',
    fullscreen: 'Во весь экран',
    touchRun: 'Пуск/стоп', touchStep: 'Шаг', touchBack: 'Назад', touchUndo: 'Отменить', touchRedo: 'Вернуть',
    touchRandom: 'Случайно', touchClear: 'Очистить', touchPace: 'Темп', keysSummary: 'Подсказка',
    link: 'Ссылка',
    library: 'Образцы',
    rle: 'Поле в RLE',
    png: 'Снимок PNG',
    slotFile: 'Файл поля:',
    slot: function(n) { return 'Поле ' + n; },
    download: 'Скачать',
    upload: 'Загрузить с диска…',
    keys: 'Левая кнопка мыши или касание — клетки и кнопки, правая или долгое касание — листать помощь. ' +
          '«+» и «−» — темп. Ctrl+Alt и средняя с левой на «STOP IT !!!» — число шагов. ' +
          'Alt+Enter — во весь экран, F1 — все клавиши. Файл образца (RLE, .cells, Life 1.06, .mc, .mcl) или поля можно бросить ' +
          'на картинку или вставить (Ctrl+V).',
    linkLabel: 'Ссылка на поле:',
    ended: 'Программа завершена.',
    restart: 'Начать снова',
    storedInBrowser: 'Поля сохраняются в браузере и остаются после перезагрузки страницы.',
    storedInMemory: function(why) {
      return 'Хранилище браузера недоступно (' + why + '): поля живут, пока открыта страница.';
    },
    slotStored: function(n) { return 'Поле ' + n + ' сохранено в браузере.'; },
    storageWhy: {none: 'в этом браузере его нет', refused: 'браузер не даёт им пользоваться',
                 'no-store': 'в нём нет места для полей'},
    storageBlocked: 'Хранилище браузера занято другой открытой вкладкой с этой страницей: поля пока живут, ' +
                    'пока открыта страница, и будут сохранены в браузере, как только та вкладка его отпустит.',
    slotNotStored: function(n, why) { return 'Поле ' + n + ' не сохранено в браузере: ' + why + '.'; },
    slotWhy: {full: 'в хранилище браузера нет места', refused: 'браузер не дал его записать'},
    slotEmpty: function(n) { return 'Поле ' + n + ' пусто: в нём ещё ничего не сохранено.'; },
    notSlotSize: function(name, size, want, n) {
      return '«' + name + '» не файл поля: в нём ' + size + ' байт, а в файле поля их ' + want +
             '. Поле ' + n + ' не изменено.';
    },
    notSlotByte: function(name, k, value, n) {
      return '«' + name + '» не файл поля: байт ' + k + ' равен ' + value +
             ', а клетка бывает только 0, 1 или 2. Поле ' + n + ' не изменено.';
    },
    uploaded: function(name, n) {
      return '«' + name + '» записан в поле ' + n + ': откройте его кнопкой «Загрузить».';
    },
    unread: function(name, why) { return '«' + name + '» не прочитан: ' + why + '.'; },
    linkName: 'ссылка.rle',
    keptName: 'прежнее поле.dat',
    badLink: function(why) { return 'Образец в ссылке не прочитан: ' + why + '.'; },
    badEscape: 'знак «%» в ней не записывает байт (за ним должны идти две шестнадцатеричные цифры)',
    unreadable: 'браузер не дал его прочитать',
    linkCopied: 'Ссылка на поле скопирована.',
    linkShown: 'Ссылка на поле — под кнопками: скопируйте её оттуда.',
    pngFailed: 'Снимок экрана не записан.',
    screenshotSaved: function(name) { return 'Снимок экрана скачан: ' + name + '.'; },
    notLoaded: function(what) { return 'Программа не загрузилась: ' + what + '.'; },
    fileMissing: function(name) { return 'не получен файл ' + name; },
    fileRefused: function(name, status) { return 'сервер не отдал файл ' + name + ' (ответ ' + status + ')'; },
    fileCut: function(name) { return 'файл ' + name + ' не скачан: связь прервалась'; },
    fileBroken: function(name) { return 'файл ' + name + ' пришёл не целиком или повреждён'; },
    programFailed: 'программа остановилась с ошибкой',
    programStopped: 'Программа остановилась с ошибкой.',
    retry: 'Попробовать снова',
    styleMissing: 'Не получен файл page.css: страница показана без оформления.',
    refused: function(name, why) { return 'Параметр «' + name + '» в странице не действует: ' + why + '.'; },
    whyFolder: 'поля хранятся в браузере',
    whyScale: 'картинка и так занимает всё место, какое есть',
    whyScreen: 'во весь экран — кнопкой «Во весь экран» или Alt+Enter',
    ignored: function(names) {
      return (names.length > 1 ? 'Параметры адреса ' : 'Параметр адреса ') +
             names.map(function(n) { return '«' + n + '»'; }).join(', ') +
             (names.length > 1 ? ' странице не нужны и пропущены.' : ' странице не нужен и пропущен.');
    },
    noLanguage: function(tag) { return 'Языка «' + tag + '» в странице нет: она на русском.'; },
  },
  en: {
    heading: 'Life',
    loading: 'Loading…',
    stuck: 'The page did not load: its script (page.js) was not received or is blocked.',
    canvas: 'Life: a field of 100 × 100 cells and the program\'s buttons',
    fullscreen: 'Full screen',
    touchRun: 'Run/stop', touchStep: 'Step', touchBack: 'Back', touchUndo: 'Undo', touchRedo: 'Redo',
    touchRandom: 'Random', touchClear: 'Clear', touchPace: 'Pace', keysSummary: 'Help',
    link: 'Link',
    library: 'Patterns',
    rle: 'Field as RLE',
    png: 'PNG picture',
    slotFile: 'Field file:',
    slot: function(n) { return 'Field ' + n; },
    download: 'Download',
    upload: 'Upload from disk…',
    keys: 'Left mouse button or a touch: cells and buttons; right button or a long touch: turn the help pages. ' +
          '“+” and “−”: the pace. Ctrl+Alt and the middle with the left button on “STOP IT !!!”: the step count. ' +
          'Alt+Enter: full screen, F1: all keys. A pattern file (RLE, .cells, Life 1.06, .mc, .mcl) or a field file can be ' +
          'dropped onto the picture or pasted (Ctrl+V).',
    linkLabel: 'Link to the field:',
    ended: 'The program has ended.',
    restart: 'Start again',
    storedInBrowser: 'The fields are kept in the browser and stay after the page is reloaded.',
    storedInMemory: function(why) {
      return 'The browser\'s storage is not available (' + why + '): the fields live while the page is open.';
    },
    slotStored: function(n) { return 'Field ' + n + ' is stored in the browser.'; },
    storageWhy: {none: 'this browser has none', refused: 'the browser does not let the page use it',
                 'no-store': 'it has no room for the fields'},
    storageBlocked: 'The browser\'s storage is held by another open tab of this page: the fields live while the ' +
                    'page is open for now, and are stored in the browser as soon as that tab lets go of it.',
    slotNotStored: function(n, why) { return 'Field ' + n + ' was not stored in the browser: ' + why + '.'; },
    slotWhy: {full: 'the browser\'s storage is full', refused: 'the browser did not let the page write it'},
    slotEmpty: function(n) { return 'Field ' + n + ' is empty: nothing has been saved in it yet.'; },
    notSlotSize: function(name, size, want, n) {
      return '“' + name + '” is not a field file: it has ' + size + ' bytes, and a field file has ' + want +
             '. Field ' + n + ' is unchanged.';
    },
    notSlotByte: function(name, k, value, n) {
      return '“' + name + '” is not a field file: byte ' + k + ' is ' + value +
             ', and a cell is only 0, 1 or 2. Field ' + n + ' is unchanged.';
    },
    uploaded: function(name, n) {
      return '“' + name + '” is written into field ' + n + ': open it with “Load”.';
    },
    unread: function(name, why) { return '“' + name + '” was not read: ' + why + '.'; },
    linkName: 'link.rle',
    keptName: 'the field before.dat',
    badLink: function(why) { return 'The pattern in the link was not read: ' + why + '.'; },
    badEscape: 'a “%” in it does not stand for a byte (two hexadecimal digits must follow it)',
    unreadable: 'the browser did not let the page read it',
    linkCopied: 'The link to the field is copied.',
    linkShown: 'The link to the field is under the buttons: copy it from there.',
    pngFailed: 'The screenshot was not written.',
    screenshotSaved: function(name) { return 'The screenshot is downloaded: ' + name + '.'; },
    notLoaded: function(what) { return 'The program did not load: ' + what + '.'; },
    fileMissing: function(name) { return 'the file ' + name + ' was not received'; },
    fileRefused: function(name, status) { return 'the server did not give the file ' + name + ' (answer ' + status + ')'; },
    fileCut: function(name) { return 'the file ' + name + ' was not downloaded: the connection failed'; },
    fileBroken: function(name) { return 'the file ' + name + ' arrived incomplete or damaged'; },
    programFailed: 'the program stopped with an error',
    programStopped: 'The program stopped with an error.',
    retry: 'Try again',
    styleMissing: 'The file page.css was not received: the page is shown without its styles.',
    refused: function(name, why) { return 'The option “' + name + '” does nothing in the page: ' + why + '.'; },
    whyFolder: 'the fields are kept in the browser',
    whyScale: 'the picture takes all the room there is already',
    whyScreen: 'full screen is the “Full screen” button or Alt+Enter',
    ignored: function(names) {
      return (names.length > 1 ? 'The address\'s parameters ' : 'The address\'s parameter ') +
             names.map(function(n) { return '“' + n + '”'; }).join(', ') +
             (names.length > 1 ? ' mean nothing to the page and are left out.' : ' means nothing to the page and is left out.');
    },
    noLanguage: function(tag) { return 'The page has no language “' + tag + '”: it is in Russian.'; },
  },
};

// The page's language is the program's (?lang=en is "--lang en"), given as
// browsers write a language tag: en, EN, en-US and en_GB are English. A
// language the page does not have leaves it in Russian, and says so.
var params = new URLSearchParams(location.search);
var askedLang = params.get('lang');
var primaryLang = ((askedLang || '').match(/^([A-Za-z]{2,3})(?:[-_][A-Za-z0-9]{1,8})*$/) || [])[1];
var lang = primaryLang && TEXTS.hasOwnProperty(primaryLang.toLowerCase()) ? primaryLang.toLowerCase() : 'ru';
var T = TEXTS[lang];
document.documentElement.lang = lang;

var SLOT_BYTES = 10000;
var canvas = document.getElementById('screen');
var stage = document.getElementById('stage');
var statusLine = document.getElementById('status');
var slotChoice = document.getElementById('slot');
var titleLine = document.getElementById('title');
var usage = document.getElementById('usage');
var touch = document.getElementById('touch');

// The help text in the panel folds away, closed at first, and stays as the
// user left it.
var keysBox = document.getElementById('keys-box');
try { keysBox.open = localStorage.getItem('life.keysOpen') === '1'; } catch (e) {}
keysBox.addEventListener('toggle', function() {
  try { localStorage.setItem('life.keysOpen', keysBox.open ? '1' : '0'); } catch (e) {}
});

statusLine.classList.add('running');
Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function(e) {
  e.textContent = T[e.getAttribute('data-text')];
});
canvas.setAttribute('aria-label', T.canvas);

function say(text, problem) {
  statusLine.textContent = text;
  statusLine.className = 'running' + (problem ? ' problem' : '');
}

// ---- The canvas's size and place ----------------------------------------
// The picture first (page.css says the same for the first paint): the
// widest 4:3 box the window holds less the panel's room, beside the picture
// on a window at least 4:3 wide and under it otherwise, never under 90 % of
// the window's widest 4:3 box, in device pixels. A whole multiple of the
// screen when one is that large (every pixel a sharp square), the box itself
// otherwise (the picture enlarged sharp and scaled down smoothly). Its place
// is rounded to whole device pixels, so no grid line is lost or doubled; the
// backing store follows the size the browser gives it (ResizeObserver).
// Nothing in the panel enters into it: a message, the title or the help
// opened never moves the picture. In full screen the page itself fills the
// screen, its panel and step count with it.
var pageBox = document.getElementById('page');
var rootStyle = getComputedStyle(document.documentElement);
function cssPixels(name, otherwise) {
  var value = parseFloat(rootStyle.getPropertyValue(name));
  return isFinite(value) ? value : otherwise;
}
var BESIDE = cssPixels('--beside', 180), UNDER = cssPixels('--under', 135);

function place() {
  var ratio = window.devicePixelRatio || 1;
  // As page.css's (min-aspect-ratio: 4/3) has it; said here too, since a
  // page in the background may see the media query's answer late.
  var beside = window.innerWidth * 3 >= window.innerHeight * 4;
  pageBox.style.flexDirection = beside ? 'row' : 'column';
  var deviceWidth = Math.floor(document.documentElement.clientWidth * ratio);
  var deviceHeight = Math.floor(window.innerHeight * ratio);
  var box = Math.min(deviceWidth, Math.floor(deviceHeight * 4 / 3));
  var room = beside ? Math.min(deviceWidth - Math.round(BESIDE * ratio), Math.floor(deviceHeight * 4 / 3))
                    : Math.min(deviceWidth, Math.floor((deviceHeight - Math.round(UNDER * ratio)) * 4 / 3));
  var least = Math.min(Math.ceil(0.9 * box / 4) * 4, box - box % 4);
  var target = Math.max(Math.min(Math.max(room, least), box), 160);
  var whole = Math.floor(box / 640);
  var boxed = target - target % 4;
  // A whole multiple of the screen where one is 90 % of the box and leaves
  // the panel its room.
  var width = whole >= 1 && 640 * whole >= 0.9 * box && 640 * whole <= boxed ? 640 * whole : boxed;
  canvas.style.width = width / ratio + 'px';
  canvas.style.height = width * 3 / 4 / ratio + 'px';
  // Centred across the window above the panel, or down it beside the panel,
  // as the box page.css gave the first paint is: a whole multiple smaller
  // than that box keeps its corner and the box's room, so that neither the
  // picture nor the panel moves.
  canvas.style.marginLeft = (beside ? 0 : Math.max(0, Math.floor((deviceWidth - boxed) / 2))) / ratio + 'px';
  canvas.style.marginTop = (beside ? Math.max(0, Math.floor((deviceHeight - boxed * 3 / 4) / 2)) : 0) / ratio + 'px';
  canvas.style.marginRight = (beside ? boxed - width : 0) / ratio + 'px';
  canvas.style.marginBottom = (beside ? 0 : (boxed - width) * 3 / 4) / ratio + 'px';
  if (!window.ResizeObserver) backing(width, width * 3 / 4);
}

// The program's picture (Module.screen) may have handed the canvas to a
// worker, which then alone can size it.
var backingSize = [canvas.width, canvas.height];
function backing(width, height) {
  if (backingSize[0] === width && backingSize[1] === height) return;
  backingSize = [width, height];
  if (window.Module && Module.screen) {
    Module.screen.resize(width, height);
  } else {
    canvas.width = width;
    canvas.height = height;
  }
}

var canvasSize = null;  // the canvas's observer of its size in device pixels
if (window.ResizeObserver) {
  canvasSize = new ResizeObserver(function(entries) {
    var entry = entries[entries.length - 1];
    var ratio = window.devicePixelRatio || 1;
    if (entry.devicePixelContentBoxSize)
      backing(entry.devicePixelContentBoxSize[0].inlineSize, entry.devicePixelContentBoxSize[0].blockSize);
    else
      backing(Math.round(entry.contentRect.width * ratio), Math.round(entry.contentRect.height * ratio));
  });
  canvasSize.observe(canvas, {box: 'device-pixel-content-box'});
}
window.addEventListener('resize', place);
document.addEventListener('fullscreenchange', place);

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (pageBox.requestFullscreen) pageBox.requestFullscreen().catch(function() {});
}
document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
window.addEventListener('keydown', function(e) {
  if (e.altKey && e.key === 'Enter' && !e.repeat) {
    e.preventDefault();
    toggleFullScreen();
  }
});
stage.addEventListener('contextmenu', function(e) { if (e.target.id === 'screen') e.preventDefault(); });

// The picture's painter has put a fresh canvas in the place of this one
// (its worker failed): the page sizes and observes that one.
function canvasReplaced(fresh) {
  if (canvasSize) canvasSize.disconnect();
  canvas = fresh;
  if (canvasSize) canvasSize.observe(canvas, {box: 'device-pixel-content-box'});
  place();
}

// ---- The touch controls ------------------------------------------------------
// On a touch screen: buttons a finger can hit for what the window's keys do
// (Space, N, ←, Ctrl+Z, Ctrl+Y, R, C) and a slider over the pace ladder.
var COMMANDS = ['run', 'step', 'back', 'undo', 'redo', 'random', 'clear', 'library', 'paste'];
var paceSlider = touch.querySelector('[data-command=pace]');
touch.hidden = !(window.matchMedia && matchMedia('(pointer: coarse)').matches);
touch.addEventListener('click', function(e) {
  var button = e.target.closest('button[data-command]');
  if (!button || !window.Module || !Module.exports) return;
  Module.exports.command(COMMANDS.indexOf(button.getAttribute('data-command')));
  canvas.focus({preventScroll: true});  // the keys stay the program's
});
paceSlider.addEventListener('input', function() {
  if (window.Module && Module.exports) Module.exports.setPaceStep(Number(paceSlider.value));
});
function showPace() {
  if (window.Module && Module.exports && document.activeElement !== paceSlider)
    paceSlider.value = Module.exports.paceStep();
}

// While a dialog or a page of the program is open over the view, the live
// region says which and the keys it takes, and Tab stays with the canvas:
// the program waits in the dialog for its keys.
var openLine = document.getElementById('open');
var programOpen = null;
stage.addEventListener('keydown', function(e) {
  if (programOpen && e.key === 'Tab' && e.target.id === 'screen') e.preventDefault();
});

// ---- Patterns in: a drop, a paste, a link ---------------------------------
function giveToProgram(file) {
  Module.dropFile(file).catch(function(error) {
    console.error(file.name + ': ' + error);
    say(T.unread(file.name, T.unreadable), true);
  });
}

// A pattern or slot file dropped onto the picture goes to the program, which
// takes it while it waits for input; elsewhere on the page a drop does
// nothing (the browser would otherwise open the file in place of the page).
document.addEventListener('dragover', function(e) {
  e.preventDefault();
  e.dataTransfer.dropEffect = stage.contains(e.target) ? 'copy' : 'none';
});
document.addEventListener('drop', function(e) {
  e.preventDefault();
  if (!stage.contains(e.target) || !e.dataTransfer.files.length) return;
  Array.prototype.forEach.call(e.dataTransfer.files, giveToProgram);
});

// Ctrl+V while the keys go to the program: a file copied, or text in any
// format a drop takes. Browsers send a paste to the focused element, and
// where that is a canvas some send it to the page's body instead: the
// page listens on the document, and leaves a paste into its own fields be.
document.addEventListener('paste', function(e) {
  if (!window.Module || !Module.dropFile || !e.clipboardData) return;
  var focused = document.activeElement;
  if (focused && focused !== document.body && focused !== document.documentElement && focused !== canvas) return;
  e.preventDefault();
  var data = e.clipboardData;
  if (data.files && data.files.length) return giveToProgram(data.files[0]);
  // Text floats over the field with the pointer, as the program's Ctrl+V
  // does, until a click places it.
  var text = data.getData('text/plain');
  if (text) {
    Module.pasteText(text);
    Module.exports.command(COMMANDS.indexOf('paste'));
  }
});

// An address ending in #rle=<the pattern, URL-encoded> opens with that
// pattern in the field, as if its file had been dropped.
function linkedPattern() {
  var hash = location.hash;
  if (hash.indexOf('#rle=') !== 0) return null;
  try {
    return decodeURIComponent(hash.slice(5).replace(/\+/g, ' '));
  } catch (e) {
    console.error('the link: ' + e.message);
    say(T.badLink(T.badEscape), true);
    return null;
  }
}

function loadLinkedPattern() {
  var text = linkedPattern();
  if (text) giveToProgram(new File([text], T.linkName));
  return !!text;
}

// ---- The field kept over an exit and a reload ------------------------------
// "Выход" ends the program, but in a page the field stays: its cells are
// kept in the browser's local storage (as a slot file holds them) when the
// program ends, when the page is hidden or left, and with the title at most
// once a second; the next start (a reload, "Начать снова") loads them as a
// dropped slot file is loaded, after the start screen. An empty field keeps
// nothing.
var KEPT_FIELD = 'life.field';
function keepField() {
  if (!window.Module || !Module.exports || !Module.screen || !Module.screen.frames) return;
  try {
    var cells = Module.exports.fieldCells();
    var live = false;
    for (var k = 0; k < cells.length && !live; k++) live = cells[k] !== 0;
    if (live) localStorage.setItem(KEPT_FIELD, btoa(String.fromCharCode.apply(null, cells)));
    else localStorage.removeItem(KEPT_FIELD);
  } catch (e) {}  // no storage: nothing is kept
}
function keptField() {
  try {
    var text = localStorage.getItem(KEPT_FIELD);
    if (!text) return null;
    var bytes = atob(text), cells = new Uint8Array(bytes.length);
    for (var k = 0; k < bytes.length; k++) cells[k] = bytes.charCodeAt(k);
    return cells.length === SLOT_BYTES ? cells : null;
  } catch (e) {
    return null;
  }
}
window.addEventListener('pagehide', keepField);
document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden') keepField();
});
window.addEventListener('hashchange', loadLinkedPattern);

// ---- Patterns out: a link, RLE, PNG ----------------------------------------
function offer(bytes, name, type) {
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: type}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
}

document.getElementById('link').addEventListener('click', function() {
  var address = location.href.split('#')[0] + '#rle=' + encodeURIComponent(Module.exports.fieldRle());
  var box = document.getElementById('link-box'), text = document.getElementById('link-text');
  text.value = address;
  var shown = function() {
    box.hidden = false;
    text.focus();
    text.select();
    say(T.linkShown);
  };
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(address).then(function() {
      box.hidden = true;
      say(T.linkCopied);
    }, shown);
  else
    shown();
});
// The library of built-in patterns, as L opens it: the keys go to the
// program from here on, for the arrows and Enter.
document.getElementById('library').addEventListener('click', function() {
  if (!window.Module || !Module.exports) return;
  canvas.focus();
  Module.exports.command(COMMANDS.indexOf('library'));
});
document.getElementById('rle').addEventListener('click', function() {
  offer(Module.exports.fieldRle(), 'life.rle', 'text/plain');
});
function downloadScreen(name, done) {
  Module.exports.screenPng().then(function(png) {
    if (!png) return say(T.pngFailed, true);
    offer(png, name, 'image/png');
    if (done) done();
  });
}
document.getElementById('png').addEventListener('click', function() { downloadScreen('life.png'); });

// F12 and Print Screen, while the keys go to the program, download the
// screenshot under the name the desktop program gives its own,
// life-YYYYMMDD-HHMMSS.png for the local time, and say so.
function screenshotName(now) {
  var two = function(n) { return (n < 10 ? '0' : '') + n; };
  return 'life-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
         two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
}
window.addEventListener('keydown', function(e) {
  if ((e.key !== 'F12' && e.key !== 'PrintScreen') || e.repeat || e.ctrlKey || e.altKey || e.metaKey || e.shiftKey)
    return;
  var focused = document.activeElement;
  if (focused && focused !== document.body && focused !== document.documentElement && focused !== canvas) return;
  if (!window.Module || !Module.exports) return;
  e.preventDefault();
  var name = screenshotName(new Date());
  downloadScreen(name, function() { say(T.screenshotSaved(name)); });
});

// ---- Slot files ------------------------------------------------------------
// The ten are in the page already, so that the first paint has the list's
// width; here they get the page's language.
for (var i = 0; i < 10; i++) {
  slotChoice.options[i].textContent = T.slot(i + 1);
}
slotChoice.setAttribute('aria-label', T.slot('').trim());

document.getElementById('download').addEventListener('click', function() {
  var slot = Number(slotChoice.value);
  var bytes = Module.slots.read(slot);
  if (!bytes) return say(T.slotEmpty(slot + 1), true);
  offer(bytes, 'save' + slot + '.dat', 'application/octet-stream');
});

var uploadFile = document.getElementById('upload-file');
document.getElementById('upload').addEventListener('click', function() { uploadFile.click(); });
uploadFile.addEventListener('change', function() {
  var file = uploadFile.files[0];
  uploadFile.value = '';
  if (file) putIntoSlot(file, Number(slotChoice.value));
});

var uploaded = {};
var persistAsked = false;  // slot -> what the page said of the file put there

// A slot file is exactly 10,000 cells of 0 (empty), 1 (red) or 2 (green).
function putIntoSlot(file, slot) {
  if (file.size !== SLOT_BYTES) return say(T.notSlotSize(file.name, file.size, SLOT_BYTES, slot + 1), true);
  file.arrayBuffer().then(function(buffer) {
    var bytes = new Uint8Array(buffer);
    for (var k = 0; k < bytes.length; k++)
      if (bytes[k] > 2) return say(T.notSlotByte(file.name, k, bytes[k], slot + 1), true);
    uploaded[slot] = T.uploaded(file.name, slot + 1);
    say(uploaded[slot]);
    Module.slots.write(slot, bytes);
  }, function(error) {
    console.error(file.name + ': ' + error);
    say(T.unread(file.name, T.unreadable), true);
  });
}

document.getElementById('restart').addEventListener('click', function() { location.reload(); });

// ---- The title line --------------------------------------------------------
// A polite live region: shown at once, then at most once a second, so that a
// screen reader is not flooded during a run.
var titleWaiting = null, titleTimer = 0;
function showTitle() {
  titleTimer = 0;
  if (titleWaiting === null) return;
  titleLine.textContent = titleWaiting;
  document.title = titleWaiting;
  titleWaiting = null;
  titleTimer = setTimeout(showTitle, 1000);
  keepField();
  showPace();
}

// ---- The command line ------------------------------------------------------
// The page's address gives the program its options: ?pace=max is
// "--pace max", ?help is "--help" (its text shown in the page). Options
// about folders, the window and its scale mean nothing here: refused, with a
// message, and the program starts without them. Parameters the program has
// no option for (those that sites add to a shared link: fbclid, utm_source
// …) are not the page's: ignored, and listed once, quietly.
var OPTIONS = {'pace': true, 'lang': true, 'help': true, 'version': true};
var REFUSED = {'dir': T.whyFolder, 'user-dir': T.whyFolder, 'scale': T.whyScale,
               'fullscreen': T.whyScreen, 'window': T.whyScreen};
var refusals = [];  // what the page says of the address: refused options
var notes = [];     // and, quietly, what it ignored
function commandLine() {
  var words = [], ignored = [];
  params.forEach(function(value, name) {
    if (REFUSED.hasOwnProperty(name)) return refusals.push(T.refused(name, REFUSED[name]));
    if (!OPTIONS.hasOwnProperty(name)) {
      if (ignored.indexOf(name) < 0) ignored.push(name);
      return;
    }
    if (name === 'lang') {
      if (lang !== (primaryLang || '').toLowerCase()) notes.push(T.noLanguage(value));
      value = lang;
    }
    words.push('--' + name);
    if (value !== '') words.push(value);
  });
  if (ignored.length) notes.push(T.ignored(ignored));
  return words;
}

// ---- The program -----------------------------------------------------------
var errorShown = false;  // a line of standard error is on the status line
var failed = false;

// The program could not start: the status line says what failed, with a
// button that loads the page again.
function fail(text) {
  if (failed) return;
  failed = true;
  say(text, true);
  var retry = document.createElement('button');
  retry.type = 'button';
  retry.id = 'retry';
  retry.textContent = T.retry;
  retry.addEventListener('click', function() {
    try {
      sessionStorage.setItem(RETRY_KEY, '1');
    } catch (e) { /* no storage: the browser's copies are asked for as usual */ }
    location.reload();
  });
  statusLine.appendChild(document.createTextNode(' '));
  statusLine.appendChild(retry);
}

// The program's WebAssembly, fetched by the page so that a download that
// fails, is refused or is cut off is said (the browser's own loading would
// leave "Загрузка…" for ever). The file is compiled once it has arrived: a
// download cut off fails as a download (a TypeError) where the browser
// notices the missing bytes, and as a file that does not compile where it
// does not (Firefox, for a gzipped answer).
// After "Попробовать снова" the file is fetched anew from the server, not
// from a copy the browser kept of the failed download.
var WASM = 'life.wasm';
var RETRY_KEY = 'life-retry';
function instantiateProgram(imports, receive) {
  var again = false;
  try {
    again = sessionStorage.getItem(RETRY_KEY) === '1';
    sessionStorage.removeItem(RETRY_KEY);
  } catch (e) { /* no storage */ }
  fetch(WASM, {credentials: 'same-origin', cache: again ? 'reload' : 'default'}).then(function(response) {
    if (!response.ok) throw {said: T.fileRefused(WASM, response.status)};
    return response.arrayBuffer();
  }).then(function(bytes) {
    return WebAssembly.instantiate(bytes, imports).catch(function(error) {
      console.error('life.wasm: ' + error);
      throw {said: T.fileBroken(WASM)};
    });
  }).then(function(result) {
    receive(result.instance, result.module);
  }, function(error) {
    console.error('life.wasm: ' + (error && error.said || error));
    fail(T.notLoaded(error && error.said ? error.said : T.fileCut(WASM)));
  });
  return {};  // the program's exports come to receive
}

// A line the program writes on standard error, as the page shows it: without
// the program's name before it (a terminal's custom) and without the
// folders of the page's own file system, where the page puts a dropped
// file and keeps the slots (the file's own name stays).
function forPeople(text) {
  return text.replace(/^life: /, '').replace(/\/(dropped|slots)\//g, '');
}

// What the program writes before its screen opens (the usage of --help, a
// bad option's usage) is shown in the panel in place of the picture.
function showUsage(text) {
  if (Module.screen && Module.screen.frames) return false;
  usage.hidden = false;
  stage.hidden = true;
  usage.textContent += text + '\n';
  return true;
}

var Module = {
  canvas: canvas,
  arguments: commandLine(),
  print: function(text) {
    console.log(text);
    showUsage(text);
  },
  // Standard error goes to the console; the first line the program writes
  // at a time (what went wrong, before any usage text) to the status line.
  printErr: function(text) {
    console.error(text);
    if (failed) return;  // the status line says what failed
    text = forPeople(text);
    if (!errorShown) {
      say(text, true);
      errorShown = true;
      setTimeout(function() { errorShown = false; }, 0);
    } else {
      showUsage(text);
    }
  },
  onAbort: function(what) {
    console.error('the program stopped: ' + what);
    fail(Module.screen && Module.screen.frames ? T.programStopped : T.notLoaded(T.programFailed));
  },
  instantiateWasm: instantiateProgram,
  onTitle: function(text) {
    titleWaiting = text;
    if (!titleTimer) showTitle();
  },
  onFirstFrame: function() {
    if (loadLinkedPattern()) return;
    var kept = keptField();
    if (kept) giveToProgram(new File([kept], T.keptName));
  },
  onCanvasReplaced: canvasReplaced,
  onOpen: function(text) {
    programOpen = text;
    openLine.textContent = text || '';
  },
  onSlotStorage: function(where, problem) {
    var told = where === 'browser' ? T.storedInBrowser :
               problem === 'blocked' ? T.storageBlocked : T.storedInMemory(T.storageWhy[problem] || T.storageWhy.refused);
    say(notes.concat(refusals, [told]).join(' '), where !== 'browser' || refusals.length > 0);
  },
  onSlotEvent: function(what, slot, detail) {
    // After the first save the browser is asked to keep the slots, so that
    // it does not clear them to free room.
    if (what === 'stored' && !persistAsked && navigator.storage && navigator.storage.persist) {
      persistAsked = true;
      navigator.storage.persist().catch(function() {});
    }
    if (what === 'stored' && uploaded[slot]) say(uploaded[slot]);
    else if (what === 'stored') say(T.slotStored(slot + 1));
    else if (what === 'failed') say(T.slotNotStored(slot + 1, T.slotWhy[detail] || T.slotWhy.refused), true);
    delete uploaded[slot];
  },
  onProgramEnd: function() {
    keepField();
    Module.screen.blank();
    document.getElementById('ended').style.display = 'flex';
  },
};

place();

// The style sheet has loaded or failed by now (a script waits for the style
// sheets before it): one that failed leaves the page without its styles,
// which the status line says once the storage is known.
var styleLink = document.querySelector('link[rel=stylesheet][href="page.css"]');
if (styleLink && !styleLink.sheet) refusals.push(T.styleMissing);

var program = document.createElement('script');
program.src = 'life.js';
program.onerror = function() { fail(T.notLoaded(T.fileMissing('life.js'))); };
document.body.appendChild(program);
canvas.focus({preventScroll: true});

// The offline copy; at every visit the browser is asked to look for a new
// build (a worker of another content), which then takes over.
if ('serviceWorker' in navigator && window.isSecureContext)
  navigator.serviceWorker.register('sw.js').then(function(r) { return r.update(); }).catch(function() {});
