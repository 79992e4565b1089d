// The page's front-end: the browser's stand-in for the desktop window.
//
// The run itself lives in the WebAssembly module (7-web/page_api.h); the
// page's script, one module a job, only
//   - starts runs (run.js): at load from the address (address.js:
//     ?seed=N&sweeps=N, the gas's settings, ?lang=) or the clock, and from
//     the seed field's "New run" with the settings' fields (settings.js);
//   - speaks the panel's language, the browser's or the address's, in its
//     own words too (words.js);
//   - asks the run in each animation frame (here) to run the passes that
//     are due, for a share of the frame: the module keeps the window's pace
//     and pause (6-run/pace.h), and the page pauses it while the tab is in
//     the background;
//   - paints the picture's canvas and the panel's beside it (picture.js),
//     sized to the largest whole multiple of their pixels that fits with
//     the controls where they cost no step of it (layout.js), and says what
//     goes on in words (status.js) and what the run measures (readings.js);
//   - translates keys at the edge (keys.js), while the simulation (the
//     picture's canvas) has the focus: elsewhere Tab, Enter and Space do
//     what they do on any page; the on-screen buttons do the same;
//   - offers the run's files, read from the module's file system, as
//     downloads, while the run goes on and after it ends (files.js, zip.js),
//     and draws its own plots of the run's measurements (plots.js).
//
// Written for every browser that has WebAssembly: ES2017, no network, and
// the modules joined into one script by the build (7-web/join_script.cmake),
// so that the one file works from file:// as from any server.
import { addressRun, WINDOW_PACE, wholeNumber } from './address.js';
import { downloadAll, forgetFiles, refreshFiles, savePicture, unsaved } from './files.js';
import { blockedDownloadsNote } from './download.js';
import { translate } from './keys.js';
import { fit, keepFitting, panelIsShown, showPanel } from './layout.js';
import { checkFields } from './measurements.js';
import { forgetPicture, paint, paintPanel, panelPaintedAt, pictureStale, startPainting } from './picture.js';
import { cool, ended, endedBy, hasRun, heat, hold, pace, panelOn, pass, paused, press, runDuePasses, startRun } from './run.js';
import { refreshPlots, startPlots } from './plots.js';
import { forgetReadings, refreshReadings } from './readings.js';
import { checkSettings, formSettings, settingsText, showSettings, startSettings } from './settings.js';
import { fail, notice, refreshStatus } from './status.js';
import { loadModule, wasm } from './wasm.js';
import { chooseWords, fill, portugueseTag, words } from './words.js';

const STATUS_INTERVAL_MS = 250;
const $ = (id) => document.getElementById(id);

let firstPace = WINDOW_PACE;  // the first run's; later runs keep the one before's
let hiddenPause = false;      // paused because the tab went to the background
let shownFront = '';          // the pace, pause and panel the page last showed
let lastStatus = 0;
let lastFrame = 0;
let frameInterval = 1000 / 60;  // a running mean of the time between frames
let languageTag = '';  // ?lang=, else the browser's language
let addressLang = null;  // ?lang=, kept in the address of later runs

// --- runs -------------------------------------------------------------------

// A run of the gas `settings` ((name, value) pairs, good as checkSettings
// has them).
function newRun(seed, sweeps, settings) {
  const started = startRun(seed, sweeps, firstPace, panelIsShown(), settingsText(settings), languageTag);
  if (!started) {
    fail(words().noStart);
    return;
  }
  chooseWords(started.portuguese);
  hiddenPause = false;
  forgetPicture();
  forgetFiles();
  forgetReadings();
  notice('');
  paint();
  refreshFiles();
  refreshStatus();
  refreshPlots(performance.now(), true);
}

function runEnded() {
  hiddenPause = false;
  // The plots at once; the readings' last words within the second, as a
  // live region may change no more often.
  refreshPlots(performance.now(), true);
  notice(fill(words().ended, { pass: pass(), by: endedBy() }));
}

// What the frames have made of the front end's keys: a new pace, a pause
// or its end, the panel hidden or shown.
function showFront(now) {
  if (!hasRun()) return;
  const front = [pace(), paused(), panelOn() ? 1 : 0].join();
  if (front === shownFront) return;
  shownFront = front;
  if (!paused() && hiddenPause) {
    hiddenPause = false;
    notice('');
  }
  showPanel(panelOn());
  if (!ended()) paintPanel(now, panelIsShown());
  refreshStatus();
}

// --- keys and buttons ---------------------------------------------------------

// The simulation's keys, while it has the focus.  In full screen Esc is
// the browser's, to leave it: the run ends by the button then.
function onKey(event) {
  const meaning = translate(event);
  if (!meaning || (meaning.name === 'ESC' && document.fullscreenElement)) return;
  event.preventDefault();
  if (meaning.fullscreen) toggleFullscreen();
  else press(meaning.name);
}

// Focus on the simulation: after a click on a control, so that the keys
// go on working, and on a click on the picture or the panel.
function focusSimulation() {
  $('picture').focus({ preventScroll: true });
}

function toggleFullscreen() {
  const root = document.documentElement;
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (root.requestFullscreen) {
    root.requestFullscreen().catch(() => notice(words().noFullscreen));
  } else {
    notice(words().noFullscreenAtAll);
  }
}

function onButton(event) {
  const button = event.currentTarget;
  if (button.dataset.gas === 'heat') heat();
  else if (button.dataset.gas === 'cool') cool();
  else press(button.dataset.key);
}

function onNewRun(event) {
  event.preventDefault();
  const text = $('seed').value.trim();
  let seed = -1;
  if (text !== '') {
    seed = wholeNumber(text, 0, 65535);
    if (seed === null) {
      notice(fill(words().badSeed, { seed: JSON.stringify(text) }));
      return;
    }
  }
  const settings = formSettings();
  if (!checkSettings(settings)) {
    notice(words().badSettings);
    return;
  }
  const waiting = unsaved();
  if (hasRun() && waiting.length > 0 && !window.confirm(fill(words().confirmNew, { files: waiting.join(', ') }))) {
    return;
  }
  // The address starts the same run again.
  const query = new URLSearchParams();
  if (seed >= 0) query.set('seed', String(seed));
  for (const [name, value] of settings) query.set(name, value);
  if (addressLang) query.set('lang', addressLang);
  const address = new URL(window.location.href);
  address.search = query.toString();
  try {
    window.history.replaceState(null, '', address.href);
  } catch (e) {
    // Some file:// pages may not change their address; the run needs it not.
  }
  newRun(seed, 0, settings);
}

function onVisibility() {
  if (document.hidden) {
    if (hold()) hiddenPause = true;
  } else if (hiddenPause && paused()) {
    notice(words().background);
  }
  refreshStatus();
}

// --- the frame ------------------------------------------------------------------

function frame(now) {
  if (lastFrame > 0) frameInterval += (Math.min(now - lastFrame, 100) - frameInterval) / 16;
  lastFrame = now;
  try {
    if (runDuePasses(now, frameInterval)) runEnded();
    showFront(now);
    const moved = pictureStale();
    if (moved) paint();
    if (moved || (!ended() && now - panelPaintedAt() >= STATUS_INTERVAL_MS)) paintPanel(now, panelIsShown());
    if (now - lastStatus >= STATUS_INTERVAL_MS || ended()) {
      lastStatus = now;
      refreshFiles();
      refreshStatus();
    }
    refreshReadings();
    refreshPlots(now);
  } catch (e) {
    fail('The simulation stopped: ' + e);
    return;
  }
  window.requestAnimationFrame(frame);
}

function begin() {
  checkFields();
  startPainting();
  $('app').hidden = false;
  startPlots();
  const blocked = blockedDownloadsNote();
  if (blocked) {
    $('frame-note').textContent = blocked;
    $('frame-note').hidden = false;
  }
  for (const button of document.querySelectorAll('#controls button')) button.addEventListener('click', onButton);
  $('start').addEventListener('submit', onNewRun);
  $('fullscreen').addEventListener('click', toggleFullscreen);
  // A control clicked with the pointer gives the keys back to the
  // simulation, so that Space then pauses rather than clicking it again;
  // one pressed from the keyboard keeps the focus, as on any page.
  $('app').addEventListener('click', (event) => {
    if (event.detail > 0 && event.target.closest('button, a')) focusSimulation();
  });
  $('save-picture').addEventListener('click', savePicture);
  $('save-all').addEventListener('click', downloadAll);
  $('picture').addEventListener('keydown', onKey);
  $('picture').addEventListener('mousedown', () => focusSimulation());
  $('panel').addEventListener('mousedown', (event) => {
    event.preventDefault();
    focusSimulation();
  });
  document.addEventListener('visibilitychange', onVisibility);
  window.addEventListener('beforeunload', (event) => {
    if (unsaved().length === 0) return undefined;
    event.preventDefault();
    event.returnValue = '';
    return '';
  });
  startSettings();
  const asked = addressRun(window.location.search, (p) => wasm()._page_pace_allowed(p) !== 0);
  addressLang = asked.lang === 'pt' || asked.lang === 'en' ? asked.lang : null;
  languageTag = addressLang || navigator.language || '';
  chooseWords(portugueseTag(languageTag));
  keepFitting();
  if (asked.seed !== null && asked.seed >= 0) $('seed').value = String(asked.seed);
  showSettings(asked.settings);
  const good = checkSettings(asked.settings);
  if (asked.problems.length > 0) {
    // Nothing is started from an address that says something else.
    notice(fill(words().address, { problems: asked.problems.join(words().and) }));
  } else if (!good) {
    notice(words().badSettings);
  } else {
    firstPace = asked.pace;
    newRun(asked.seed, asked.sweeps, asked.settings);
    if (document.hidden) onVisibility();
  }
  // Sized again with the run's first files listed and its readings shown.
  fit();
  focusSimulation();
  window.requestAnimationFrame(frame);
}

// A content-security policy that lets the page's scripts run may still
// forbid compiling WebAssembly: the browser says so only on its console,
// and in an event, which tells the page what to say instead.
let refusedWasm = false;
document.addEventListener('securitypolicyviolation', (event) => {
  if (event.blockedURI === 'wasm-eval' || event.blockedURI === 'eval') refusedWasm = true;
});

function cannotStart(error) {
  if (refusedWasm || /Content Security Policy|unsafe-eval/i.test(String(error))) {
    fail('This page runs its simulation as WebAssembly, which the security policy of the site that serves it ' +
         'does not allow: the site must allow it (script-src \'wasm-unsafe-eval\' in its Content-Security-Policy), ' +
         'or open the page from a file.');
  } else {
    fail('The simulation could not start in this browser: ' + error);
  }
}

// The script runs: the sentence for a browser that runs none goes.
$('needs-script').remove();
// The page's first script has told a browser that cannot run the module so.
if (document.body.dataset.state !== 'unsupported') {
  loadModule()
    .then(begin)
    .catch(cannotStart);
}
