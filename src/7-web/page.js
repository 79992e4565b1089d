// The page's front-end: the browser's stand-in for the desktop window.
//
// The run itself lives in the WebAssembly module (7-web/page_api.h);
// this script only
//   - starts runs: at load from the address (?seed=N&sweeps=N) or the clock,
//     and from the seed field's "New run";
//   - asks the run in each animation frame to run the passes that are due,
//     for a share of the frame: the module keeps the window's pace and
//     pause (6-run/pace.h), and the page pauses it while the tab is in the
//     background;
//   - paints the picture's canvas from the module's colour numbers with the
//     16-colour palette, and the panel's beside it from the panel the
//     module draws, and sizes both to the largest whole multiple of their
//     pixels that fits;
//   - translates keys and on-screen buttons at the edge: H, I, ESC, the
//     pace keys, Tab and every other key become the names --key takes, and
//     the module turns them into console codes or the front end's own keys,
//     as the window does: + - Space and Tab never reach the key buffer;
//   - offers the run's files, read from the module's file system, as
//     downloads, while the run goes on and after it ends.
//
// Written for every browser that has WebAssembly: ES2017, no modules, no
// network, so that the one file works from file:// as from any server.
'use strict';
(function () {
  // The page's first script has told a browser that cannot run the module so.
  if (document.body.dataset.state === 'unsupported') return;

  const WIDTH = 640;
  const HEIGHT = 480;
  const PANEL_WIDTH = 320;
  const WINDOW_PACE = -1;  // the module's: the pace a window starts at
  // The share of each animation frame that passes may take, so that the
  // page stays quick to answer however fast the pace and the screen.
  const FRAME_SHARE = 0.6;
  const FRAME_BUDGET_MS = 10;  // at 60 frames a second
  const STATUS_INTERVAL_MS = 250;
  const LARGEST_SWEEPS = 2147483647;
  const BARS = ['top', 'controls', 'files'];  // what the picture shares the window's height with

  // Browser key names that have a console key; printable characters are
  // taken as they stand.
  const KEY_NAMES = {
    Escape: 'ESC', Esc: 'ESC', Enter: 'ENTER', Backspace: 'BACKSPACE',
    ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT',
    Up: 'UP', Down: 'DOWN', Left: 'LEFT', Right: 'RIGHT',
    PageUp: 'PGUP', PageDown: 'PGDN', Home: 'HOME', End: 'END', Insert: 'INS', Delete: 'DEL', Del: 'DEL',
  };
  for (let n = 1; n <= 10; ++n) KEY_NAMES['F' + n] = 'F' + n;

  const $ = (id) => document.getElementById(id);
  // A canvas painted from the module's colour numbers.
  function surface(id, width, height) {
    const canvas = $(id);
    const context = canvas.getContext('2d', { alpha: false });
    const image = context.createImageData(width, height);
    return { canvas: canvas, context: context, image: image, pixels: new Uint32Array(image.data.buffer) };
  }
  const picture = surface('picture', WIDTH, HEIGHT);
  const panel = surface('panel', PANEL_WIDTH, HEIGHT);
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

  let M = null;          // the module
  let palette = null;    // colour number -> the canvas's pixel word
  let run = 0;           // the module's run, 0 when none
  let folder = '';       // where its files are
  let runs = 0;          // runs started, for the folders' names
  let firstPace = WINDOW_PACE;  // the first run's; later runs keep the one before's
  let hiddenPause = false;  // paused because the tab went to the background
  let shownFront = '';      // the pace, pause and panel the page last showed
  let paintedPass = -1;
  let panelPainted = 0;   // when the panel was last drawn
  let panelShown = true;  // Tab hides and shows it, as in the window
  let lastStatus = 0;
  let lastFrame = 0;
  let frameInterval = 1000 / 60;  // a running mean of the time between frames
  let sweepCount = 0;  // the run's end, 0 for none but ESC
  let fileNames = '';
  const downloaded = {};    // file name -> its size when last downloaded

  // --- the module's C API -----------------------------------------------

  function withString(text, use) {
    const size = M.lengthBytesUTF8(text) + 1;
    const at = M._malloc(size);
    M.stringToUTF8(text, at, size);
    try {
      return use(at);
    } finally {
      M._free(at);
    }
  }

  function ended() { return !run || M._page_ended(run) !== 0; }
  function pass() { return run ? M._page_pass(run) : 0; }
  function paused() { return run !== 0 && M._page_paused(run) !== 0; }
  // The page's steady clock in seconds, the one the module's pace runs on.
  function clock(now) { return (now === undefined ? performance.now() : now) / 1000; }

  // --- runs ---------------------------------------------------------------

  // The whole number from `low` to `high` that `text` spells, digits and
  // nothing else, or null.
  function wholeNumber(text, low, high) {
    if (!/^[0-9]+$/.test(text)) return null;
    const value = Number(text);
    return value >= low && value <= high ? value : null;
  }

  function removeFolder(path) {
    if (!path) return;
    try {
      for (const name of M.FS.readdir(path)) {
        if (name !== '.' && name !== '..') M.FS.unlink(path + '/' + name);
      }
      M.FS.rmdir(path);
    } catch (e) {
      console.error('particulas: cannot remove ' + path + ': ' + e);
    }
  }

  function startRun(seed, sweeps) {
    const pace = run ? M._page_pace(run) : firstPace;
    if (run) M._page_free_run(run);
    run = 0;
    removeFolder(folder);
    for (const name of Object.keys(downloaded)) delete downloaded[name];
    runs += 1;
    folder = '/run' + runs;
    run = withString(folder, (at) => M._page_new_run(seed, sweeps, pace, panelShown ? 1 : 0, clock(), at));
    if (!run) {
      fail('The run could not be started: its files have nowhere to go.');
      return;
    }
    hiddenPause = false;
    sweepCount = sweeps;
    paintedPass = -1;
    fileNames = '';
    notice('');
    paint();
    refreshFiles();
    refreshStatus();
  }

  // The passes of this frame: the module runs those its pace has made due
  // by the frame's time, in chunks that grow while they stay well inside
  // the frame's share, and stops when none is due or the share is spent.
  function runDuePasses(now) {
    if (!run) return;
    const wasEnded = ended();
    const budget = Math.min(FRAME_BUDGET_MS, FRAME_SHARE * frameInterval);
    const started = performance.now();
    let chunk = 1;
    for (;;) {
      const ran = M._page_frame(run, clock(now), chunk);
      if (ran < chunk) break;
      const spent = performance.now() - started;
      if (spent >= budget) break;
      if (spent < budget / 4) chunk *= 2;
    }
    if (!wasEnded && ended()) runEnded();
  }

  function runEnded() {
    hiddenPause = false;
    const by = sweepCount > 0 && pass() === sweepCount ? 'its last sweep' : 'ESC';
    notice('The run ended at pass ' + pass() + ' (' + by + '). Its files stay here to download; "New run" starts another.');
  }

  // --- the picture ----------------------------------------------------------

  function makePalette() {
    palette = new Uint32Array(16);
    for (let colour = 0; colour < 16; ++colour) {
      const rgb = M._page_palette(colour) >>> 0;
      const r = (rgb >>> 16) & 255, g = (rgb >>> 8) & 255, b = rgb & 255;
      palette[colour] = littleEndian ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0
                                     : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
    }
  }

  function paintFrom(target, at, count) {
    const colours = M.HEAPU8.subarray(at, at + count);
    const pixels = target.pixels;
    for (let n = 0; n < count; ++n) pixels[n] = palette[colours[n] & 15];
    target.context.putImageData(target.image, 0, 0);
  }

  function paint() {
    if (!run) return;
    paintFrom(picture, M._page_picture(run), WIDTH * HEIGHT);
    paintedPass = pass();
  }

  // The panel, as the window presents it: with each picture shown, and
  // often enough that the pace reached stays current.  A run's last panel
  // is drawn even while hidden, and then held as its last picture is.
  function paintPanel(now) {
    if (!run || (!panelShown && !ended())) return;
    panelPainted = now;
    paintFrom(panel, M._page_draw_panel(run), PANEL_WIDTH * HEIGHT);
  }

  // The largest whole number of device pixels per picture pixel at which
  // the picture (and the panel, when shown, beside it or below it) fits
  // the window.  Never fewer than one, which would lose rows and columns of
  // the picture, unless the window is too narrow even for that: the page
  // then scrolls down rather than across.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    let taken = 0;
    for (const id of BARS) taken += $(id).offsetHeight;
    const width = document.documentElement.clientWidth * ratio;
    const height = Math.max(1, window.innerHeight - taken) * ratio;
    // The panel beside the picture, or below it where that fits larger.
    const arrangements = [{ stacked: false, width: panelShown ? WIDTH + PANEL_WIDTH : WIDTH, height: HEIGHT }];
    if (panelShown) arrangements.push({ stacked: true, width: WIDTH, height: 2 * HEIGHT });
    let chosen = null;
    let scale = 0;
    for (const a of arrangements) {
      const whole = Math.floor(Math.min(width / a.width, height / a.height));
      if (whole > scale) {
        chosen = a;
        scale = whole;
      }
    }
    if (!chosen) {
      chosen = arrangements.find((a) => width >= a.width) || arrangements[arrangements.length - 1];
      scale = Math.min(1, width / chosen.width);
    }
    $('stage').classList.toggle('stacked', chosen.stacked);
    $('panel').hidden = !panelShown;
    for (const target of [picture, panel]) {
      target.canvas.style.width = (target.canvas.width * scale) / ratio + 'px';
      target.canvas.style.height = (target.canvas.height * scale) / ratio + 'px';
    }
  }

  // --- what the page says -------------------------------------------------

  // A sentence for the user, read out by screen readers; the readout
  // beside it (seed, pass, pace) changes too often to be.
  function notice(text) {
    $('notice').textContent = text;
    refreshStatus();
  }

  function refreshStatus() {
    const state = !run ? 'idle' : ended() ? 'ended' : paused() ? 'paused' : 'running';
    document.body.dataset.state = state;
    document.body.dataset.pass = String(pass());
    $('pause-label').textContent = paused() ? 'go on' : 'pause';
    $('pause').setAttribute('aria-pressed', paused() ? 'true' : 'false');
    for (const button of document.querySelectorAll('#controls button')) {
      button.disabled = ended() && button.dataset.key !== 'TAB';
    }
    const pace = run ? M._page_pace(run) : 0;
    const parts = ['seed ' + (run ? M._page_seed(run) : '-'), 'pass ' + pass()];
    if (state === 'paused') {
      parts.push('paused');
    } else if (state === 'running') {
      const shown = Math.round(M._page_pace_reached(run));
      if (pace === 0) parts.push('flat out' + (shown > 0 ? ', ' + shown + ' sweeps/s' : ''));
      else if (shown > 0 && shown < 0.9 * pace) parts.push(pace + ' sweeps/s asked, ' + shown + ' reached');
      else parts.push(pace + ' sweeps/s');
    }
    if (run && M._page_files_failed(run)) parts.push('a file could not be written (the console says which)');
    $('readout').textContent = parts.join(' \u00b7 ');
  }

  // --- the files ------------------------------------------------------------

  function runFiles() {
    if (!folder) return [];
    let names;
    try {
      names = M.FS.readdir(folder);
    } catch (e) {
      return [];
    }
    // As a run writes them: the two data files, the histograms by number,
    // then the table and the record.
    const rank = { 'pressao.dat': 0, 'pvt.dat': 1, 'table.csv': 3, 'record.txt': 4 };
    const order = (name) => (name in rank ? rank[name] : 2);
    return names
      .filter((name) => name !== '.' && name !== '..')
      .sort((a, b) => order(a) - order(b) || histogramNumber(a) - histogramNumber(b) || (a < b ? -1 : a > b ? 1 : 0));
  }

  function histogramNumber(name) {
    const match = /^VEL_(-?[0-9]+)\.DAT$/.exec(name);
    return match ? Number(match[1]) : 0;
  }

  function fileSize(name) {
    try {
      return M.FS.stat(folder + '/' + name).size;
    } catch (e) {
      return 0;
    }
  }

  function refreshFiles() {
    const names = runFiles();
    const list = $('file-list');
    const key = names.join('/');
    if (key !== fileNames) {
      fileNames = key;
      list.textContent = '';
      for (const name of names) {
        const link = document.createElement('a');
        link.href = '#';
        link.textContent = name;
        link.dataset.file = name;
        link.download = name;
        link.addEventListener('click', (event) => {
          event.preventDefault();
          download(name);
        });
        list.appendChild(link);
      }
    }
    for (const link of list.querySelectorAll('a')) {
      const size = fileSize(link.dataset.file);
      link.classList.toggle('empty', size === 0);
      link.title = size + ' bytes';
    }
  }

  function save(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type: type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The file as it stands: every record in it is whole, since each is
  // written in one piece.
  function download(name) {
    let bytes;
    try {
      bytes = M.FS.readFile(folder + '/' + name);
    } catch (e) {
      notice(name + ' cannot be read: ' + e);
      return;
    }
    downloaded[name] = bytes.length;
    save(name, bytes, 'application/octet-stream');
  }

  function savePicture() {
    if (!run) return;
    const path = '/picture.png';
    if (!withString(path, (at) => M._page_write_png(run, at))) {
      notice('The picture cannot be written.');
      return;
    }
    const bytes = M.FS.readFile(path);
    M.FS.unlink(path);
    save('particulas-seed' + M._page_seed(run) + '-pass' + pass() + '.png', bytes, 'image/png');
  }

  // Every file of the run in one download.
  function downloadAll() {
    const names = runFiles();
    if (names.length === 0) return;
    const files = names.map((name) => ({ name: name, bytes: M.FS.readFile(folder + '/' + name) }));
    for (const file of files) downloaded[file.name] = file.bytes.length;
    save('particulas-seed' + M._page_seed(run) + '.zip', zipArchive(files, new Date()), 'application/zip');
  }

  // A ZIP archive of files stored as they are, which every system's
  // "extract" opens: a local header before each file, then the central
  // directory and its end record (PKWARE's APPNOTE, version 2.0 features
  // only).  The names are ASCII.
  function zipArchive(files, when) {
    const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
    const date = ((Math.max(when.getFullYear(), 1980) - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
    const parts = [];
    const directory = [];
    let offset = 0;
    const header = (size) => {
      const bytes = new Uint8Array(size);
      return { bytes: bytes, view: new DataView(bytes.buffer) };
    };
    // The run of fields that the local header and the directory entry both
    // hold, from "version needed" to the name's length, written at `at`.
    const describe = (view, at, crc, size, name) => {
      view.setUint16(at, 20, true);      // version needed: 2.0
      view.setUint16(at + 2, 0, true);   // no flags
      view.setUint16(at + 4, 0, true);   // stored
      view.setUint16(at + 6, time, true);
      view.setUint16(at + 8, date, true);
      view.setUint32(at + 10, crc, true);
      view.setUint32(at + 14, size, true);
      view.setUint32(at + 18, size, true);
      view.setUint16(at + 22, name.length, true);
    };
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const crc = crc32(file.bytes);
      const local = header(30 + name.length);
      local.view.setUint32(0, 0x04034b50, true);
      describe(local.view, 4, crc, file.bytes.length, name);
      local.bytes.set(name, 30);
      const entry = header(46 + name.length);
      entry.view.setUint32(0, 0x02014b50, true);
      entry.view.setUint16(4, 20, true);   // made by: 2.0, MS-DOS attributes
      describe(entry.view, 6, crc, file.bytes.length, name);
      entry.view.setUint32(42, offset, true);
      entry.bytes.set(name, 46);
      parts.push(local.bytes, file.bytes);
      directory.push(entry.bytes);
      offset += local.bytes.length + file.bytes.length;
    }
    const size = directory.reduce((sum, entry) => sum + entry.length, 0);
    const end = header(22);
    end.view.setUint32(0, 0x06054b50, true);
    end.view.setUint16(8, files.length, true);
    end.view.setUint16(10, files.length, true);
    end.view.setUint32(12, size, true);
    end.view.setUint32(16, offset, true);
    return new Blob(parts.concat(directory, [end.bytes]));
  }

  // CRC-32 as ZIP and PNG have it (ISO 3309, reflected, 0xEDB88320).
  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    let crc = 0xffffffff;
    for (let n = 0; n < bytes.length; ++n) crc = crcTable[(crc ^ bytes[n]) & 255] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // Files with records the user has not downloaded yet.
  function unsaved() {
    return runFiles().filter((name) => fileSize(name) > 0 && downloaded[name] !== fileSize(name));
  }

  // --- keys and buttons -----------------------------------------------------

  // The key, as --key names it, waits in the module for the next frame.
  function press(name) {
    if (!run) return;
    if (!withString(name, (at) => M._page_key(run, at))) console.warn('particulas: no key ' + name);
  }

  // What the frames have made of the front end's keys: a new pace, a pause
  // or its end, the panel hidden or shown.
  function showFront(now) {
    if (!run) return;
    const front = [M._page_pace(run), paused(), M._page_panel(run)].join();
    if (front === shownFront) return;
    shownFront = front;
    if (!paused() && hiddenPause) {
      hiddenPause = false;
      notice('');
    }
    const shown = M._page_panel(run) !== 0;
    if (shown !== panelShown) {
      panelShown = shown;
      fit();
    }
    if (!ended()) paintPanel(now);
    refreshStatus();
  }

  // What a browser key means here: a key name for the module, full screen,
  // or nothing (left to the browser).
  function translate(event) {
    if (event.isComposing || event.metaKey) return null;
    const key = event.key;
    if (key === 'Enter' && event.altKey && !event.ctrlKey) return { fullscreen: true };
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey || event.altKey) && !altGraph) {
      // Alt with a function key is a key of its own on the console.
      if (event.altKey && !event.ctrlKey && /^F([1-9]|10)$/.test(key)) return { name: 'ALT+' + key };
      return null;
    }
    if (key === 'Spacebar') return { name: ' ' };
    if (key === 'Subtract') return { name: '-' };
    if (key === 'F5') return null;  // reloading stays the browser's
    if (KEY_NAMES[key]) return { name: KEY_NAMES[key] };
    // Shift+Tab stays the browser's, to move between the page's controls.
    if (key === 'Tab') return event.shiftKey ? null : { name: 'TAB' };
    if (key.length === 1) return { name: key };
    return null;
  }

  function onKey(event) {
    const target = event.target;
    // Typing a seed is not playing the gas.
    if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.isContentEditable)) return;
    const meaning = translate(event);
    if (!meaning) return;
    event.preventDefault();
    if (meaning.fullscreen) toggleFullscreen();
    else press(meaning.name);
  }

  function toggleFullscreen() {
    const root = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => notice('This browser does not allow full screen here.'));
    } else {
      notice('This browser has no full screen for pages.');
    }
  }

  function onButton(event) {
    const button = event.currentTarget;
    // A button clicked with the pointer gives the keys back to the page,
    // so that Space then pauses rather than clicking it again.
    if (event.detail > 0) button.blur();
    press(button.dataset.key);
  }

  function onNewRun(event) {
    event.preventDefault();
    const text = $('seed').value.trim();
    let seed = -1;
    if (text !== '') {
      seed = wholeNumber(text, 0, 65535);
      if (seed === null) {
        notice('The seed ' + JSON.stringify(text) + ' is not a whole number from 0 to 65535; left empty, it comes from the clock.');
        return;
      }
    }
    const waiting = unsaved();
    if (run && waiting.length > 0 &&
        !window.confirm('Start a new run? The files of this run (' + waiting.join(', ') +
                        ') are not downloaded yet, and will be gone.')) {
      return;
    }
    const address = new URL(window.location.href);
    address.search = seed >= 0 ? '?seed=' + seed : '';
    try {
      window.history.replaceState(null, '', address.href);
    } catch (e) {
      // Some file:// pages may not change their address; the run needs it not.
    }
    $('seed').blur();
    startRun(seed, 0);
  }

  function onVisibility() {
    if (document.hidden) {
      if (run && M._page_hold(run, clock())) hiddenPause = true;
    } else if (hiddenPause && paused()) {
      notice('Paused while this tab was in the background: Space or the button goes on.');
    }
    refreshStatus();
  }

  // --- the frame ------------------------------------------------------------

  function frame(now) {
    if (lastFrame > 0) frameInterval += (Math.min(now - lastFrame, 100) - frameInterval) / 16;
    lastFrame = now;
    try {
      runDuePasses(now);
      showFront(now);
      const moved = pass() !== paintedPass;
      if (moved) paint();
      if (moved || (!ended() && now - panelPainted >= STATUS_INTERVAL_MS)) paintPanel(now);
      if (now - lastStatus >= STATUS_INTERVAL_MS || ended()) {
        lastStatus = now;
        refreshFiles();
        refreshStatus();
      }
    } catch (e) {
      fail('The simulation stopped: ' + e);
      return;
    }
    window.requestAnimationFrame(frame);
  }

  function fail(text) {
    const message = $('failed');
    message.textContent = text;
    message.hidden = false;
    document.body.dataset.state = 'failed';
    console.error('particulas: ' + text);
  }

  // The run the address asks for: ?seed=N (0 to 65535), ?sweeps=N and
  // ?pace=N (sweeps a second, as --pace takes it) or ?pace=max; a seed from
  // the clock and the window's pace without them.
  function addressRun() {
    const query = new URLSearchParams(window.location.search);
    let seed = -1;
    let sweeps = 0;
    let pace = WINDOW_PACE;
    const problems = [];
    const asked = (name) => name + '=' + JSON.stringify(query.get(name)).slice(1, -1);
    if (query.has('seed')) {
      seed = wholeNumber(query.get('seed'), 0, 65535);
      if (seed === null) problems.push(asked('seed') + ', but a seed is a whole number from 0 to 65535');
    }
    if (query.has('sweeps')) {
      sweeps = wholeNumber(query.get('sweeps'), 1, LARGEST_SWEEPS);
      if (sweeps === null) problems.push(asked('sweeps') + ', but sweeps is a whole number from 1 to ' + LARGEST_SWEEPS);
    }
    if (query.has('pace')) {
      const text = query.get('pace');
      const decimal = /^(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/.test(text);
      pace = text === 'max' ? 0 : decimal && M._page_pace_allowed(Number(text)) ? Number(text) : null;
      if (pace === null) problems.push(asked('pace') + ', but a pace is a number of sweeps a second from 0.001 to 1000000, or max');
    }
    return { seed: seed, sweeps: sweeps, pace: pace, problems: problems };
  }

  function begin(module) {
    M = module;
    makePalette();
    $('app').hidden = false;
    for (const button of document.querySelectorAll('#controls button')) button.addEventListener('click', onButton);
    $('start').addEventListener('submit', onNewRun);
    $('fullscreen').addEventListener('click', toggleFullscreen);
    $('save-picture').addEventListener('click', savePicture);
    $('save-all').addEventListener('click', downloadAll);
    document.addEventListener('keydown', onKey);
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('resize', fit);
    // A notice that takes a second line takes room from the picture.
    if (typeof ResizeObserver === 'function') {
      const watcher = new ResizeObserver(fit);
      for (const id of BARS) watcher.observe($(id));
    }
    window.addEventListener('beforeunload', (event) => {
      if (unsaved().length === 0) return undefined;
      event.preventDefault();
      event.returnValue = '';
      return '';
    });
    fit();
    const asked = addressRun();
    if (asked.seed !== null && asked.seed >= 0) $('seed').value = String(asked.seed);
    if (asked.problems.length > 0) {
      // Nothing is started from an address that says something else.
      notice('This address asks for ' + asked.problems.join('; and for ') +
             '. No run is started: "New run" starts one from the seed field.');
    } else {
      firstPace = asked.pace;
      startRun(asked.seed, asked.sweeps);
      if (document.hidden) onVisibility();
    }
    window.requestAnimationFrame(frame);
  }

  createParticulas({
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  })
    .then(begin)
    .catch((error) => fail('The simulation could not start in this browser: ' + error));
})();
