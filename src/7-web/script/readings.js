// The readings in words: the last measurement, what each figure is and
// in which units, for a screen reader (a polite live region, changed at
// most once a second) and for a screen too small to read the panel's
// pixels.  Four significant digits tell the story of each.
import { columns, count, last } from './measurements.js';
import { hasRun } from './run.js';

const INTERVAL_MS = 1000;

let shownAt = -Infinity;
let shownCount = -1;
let pvtSum = 0;      // of the measurements counted so far, for their mean
let pvtCounted = 0;

// `x` to four significant digits, the volume's millions in words.
export function figure(x) {
  if (!Number.isFinite(x)) return String(x);
  if (Math.abs(x) >= 1e5) return (x / 1e6).toPrecision(4) + ' million';
  return x.toPrecision(4);
}

// A new run: nothing measured yet.
export function forgetReadings() {
  shownAt = -Infinity;
  shownCount = -1;
  pvtSum = 0;
  pvtCounted = 0;
  refreshReadings(true);
}

// One line a quantity, its digits always as many: the lines keep their
// length as the values change.
function describe(m, mean) {
  return [
    'Measurement ' + m.k + ' (pass ' + m.pass + '; one every 200 sweeps), in the model\u2019s scaled units:',
    'pressure on the walls x = 0: ' + figure(m.Pre_x) + ', y = 0: ' + figure(m.Pre_y) + ', z = 0: ' + figure(m.Pre_z) + ';',
    'their mean P: ' + figure(m.P) + ';',
    'volume V = 90000 \u00b7 Ly: ' + figure(m.V) + ' (piston at Ly = ' + figure(m.Ly) + ');',
    'temperature T: ' + figure(m.T) + ';',
    'P\u00b7V/T: ' + figure(m.PVT) + ', mean so far ' + figure(mean) + ' (an ideal gas: N = 1000 particles).',
  ].join('\n');
}

// The words, when a measurement has come since they were last changed,
// at most once a second, or at once when `atOnce` says so (a run's start or
// end).
export function refreshReadings(atOnce = false) {
  // The clock now, not the frame's: a frame may start its work late.
  const time = performance.now();
  const n = hasRun() ? count() : 0;
  if (n === shownCount || (!atOnce && time - shownAt < INTERVAL_MS)) return;
  shownAt = time;
  shownCount = n;
  const m = last();
  const text = document.getElementById('readings');
  if (!m) {
    text.textContent = 'No measurement yet: there is one every 200 sweeps.';
    return;
  }
  for (const value of columns(pvtCounted).PVT) pvtSum += value;
  pvtCounted = n;
  text.textContent = describe(m, pvtSum / n);
}
