// The run the module holds (7-web/page_api.h), one at a time: starting and
// ending it, the passes of each animation frame, and what the page asks it.
// Its files are written into a folder of the module's file system, a new
// one for each run.
import { captureErrors, wasm, withString } from './wasm.js';
import { words } from './words.js';

// The share of each animation frame that passes may take, so that the
// page stays quick to answer however fast the pace and the screen.
const FRAME_SHARE = 0.6;
const FRAME_BUDGET_MS = 10;  // at 60 frames a second

let run = 0;       // the module's run, 0 when none
let folder = '';   // where its files are
let runs = 0;      // runs started, for the folders' names
let sweepCount = 0;  // the run's end, 0 for none but ESC

// The page's steady clock in seconds, the one the module's pace runs on.
export function clock(now) {
  return (now === undefined ? performance.now() : now) / 1000;
}

export function hasRun() { return run !== 0; }
export function ended() { return !run || wasm()._page_ended(run) !== 0; }
export function pass() { return run ? wasm()._page_pass(run) : 0; }
export function paused() { return run !== 0 && wasm()._page_paused(run) !== 0; }
export function seed() { return wasm()._page_seed(run); }
export function pace() { return wasm()._page_pace(run); }
export function paceReached() { return wasm()._page_pace_reached(run); }
export function panelOn() { return wasm()._page_panel(run) !== 0; }
export function filesFailed() { return wasm()._page_files_failed(run) !== 0; }
export function runFolder() { return folder; }
// The run's gas: N, the sweeps per measurement, the starting T asked for
// (0: as drawn), and whether it has settings of its own at all.
export function particles() { return run ? wasm()._page_particles(run) : 1000; }
export function measureEvery() { return run ? wasm()._page_measure_every(run) : 200; }
export function startTemperature() { return run ? wasm()._page_start_temperature(run) : 0; }
export function withSettings() { return run !== 0 && wasm()._page_default_settings(run) === 0; }
// Where the module keeps the picture's and the panel's colour numbers.
export function pictureAt() { return wasm()._page_picture(run); }
export function panelAt() { return wasm()._page_draw_panel(run); }
// Where the module keeps the run's measurements, and how many there are
// (7-web/page_api.h): the place moves as the run measures.
export function measurementCount() { return run ? wasm()._page_measurement_count(run) : 0; }
export function measurementsAt() { return wasm()._page_measurements(run); }
export function velocityCountsAt() { return wasm()._page_velocity_counts(run); }

function removeFolder(path) {
  if (!path) return;
  const M = wasm();
  try {
    // The run worked in its folder, which cannot go while it is the
    // module's current one.
    M.FS.chdir('/');
    for (const name of M.FS.readdir(path)) {
      if (name !== '.' && name !== '..') M.FS.unlink(path + '/' + name);
    }
    M.FS.rmdir(path);
  } catch (e) {
    console.error('particulas: cannot remove ' + path + ': ' + e);
  }
}

// Ends the run there is, its folder removed, and starts one in a new
// folder: at the pace the one before had, or at `firstPace` for the first,
// with the gas's `settings` ("particles=4000&piston=elastic", good as
// page_settings_good has them), its panel in the language `tag` names.
// False when the module could not start it; else whether the panel speaks
// Portuguese.
export function startRun(seed, sweeps, firstPace, panelShown, settings, tag) {
  const M = wasm();
  const startPace = run ? M._page_pace(run) : firstPace;
  if (run) M._page_free_run(run);
  run = 0;
  removeFolder(folder);
  runs += 1;
  folder = '/run' + runs;
  run = withString(folder, (at) => withString(settings, (text) =>
    M._page_new_run_with_settings(seed, sweeps, startPace, panelShown ? 1 : 0, clock(), at, text)));
  if (!run) return false;
  sweepCount = sweeps;
  return { portuguese: withString(tag, (at) => M._page_set_language(run, at)) !== 0 };
}

// The lines that say what is wrong with `settings`, as the command line
// says them of its options without "particulas: "; none when all are good.
export function settingsProblems(settings) {
  const lines = [];
  const good = captureErrors(lines, () => withString(settings, (at) => wasm()._page_settings_good(at)));
  return good ? [] : lines.map((line) => line.replace(/^particulas: /, ''));
}

// The passes of this frame: the module runs those its pace has made due
// by the frame's time, in chunks that grow while they stay well inside
// the frame's share, and stops when none is due or the share is spent.
// True when the run ended in them.
export function runDuePasses(now, frameInterval) {
  if (!run) return false;
  const M = wasm();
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
  return !wasEnded && ended();
}

// What ended the run, in words.
export function endedBy() {
  return sweepCount > 0 && pass() === sweepCount ? words().byLast : words().byEsc;
}

// The key, as --key names it, waits in the module for the next frame.
export function press(name) {
  if (!run) return;
  if (!withString(name, (at) => wasm()._page_key(run, at))) console.warn('particulas: no key ' + name);
}

// Heats or cools the gas by 10 % in the next pass's key poll, recorded as
// the desktop's keys > and < are.
export function heat() {
  if (run) wasm()._page_heat(run);
}
export function cool() {
  if (run) wasm()._page_cool(run);
}

// Pauses the run, as the tab goes to the background; true when this paused it.
export function hold() {
  return run !== 0 && wasm()._page_hold(run, clock()) !== 0;
}

// Writes the picture as it stands as a PNG file at `path`; false when it
// cannot.
export function writePicture(path) {
  return withString(path, (at) => wasm()._page_write_png(run, at)) !== 0;
}
