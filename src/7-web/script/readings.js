// The readings in words: the last measurement, what each figure is and
// in which units, for a screen reader (a polite live region, changed at
// most once a second) and for a screen too small to read the panel's
// pixels.  Four significant digits tell the story of each.
import { columns, count, last } from './measurements.js';
import { hasRun, measureEvery, particles, withSettings } from './run.js';
import { fill, number, words } from './words.js';

const INTERVAL_MS = 1000;

let shownAt = -Infinity;
let shownCount = -1;
let pvtSum = 0;      // of the measurements counted so far, for their mean
let pvtCounted = 0;

// The volume's millions in words.
function volume(v) {
  return Math.abs(v) >= 1e5 ? fill(words().million, { m: number(v / 1e6) }) : number(v);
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
// length as the values change.  A run with settings of its own also has the
// temperature along each axis, as its panel does.
function describe(m, mean) {
  const w = words();
  const lines = [
    fill(w.measurement, { k: m.k, pass: m.pass, every: measureEvery() }),
    fill(w.walls, { x: number(m.Pre_x), y: number(m.Pre_y), z: number(m.Pre_z) }),
    fill(w.meanP, { p: number(m.P) }),
    fill(w.volume, { v: volume(m.V), ly: number(m.Ly) }),
    fill(w.temperatureIs, { t: number(m.T) }),
  ];
  if (withSettings()) lines.push(fill(w.byAxis, { x: number(m.Tx), y: number(m.Ty), z: number(m.Tz) }));
  lines.push(fill(w.pvt, { pvt: number(m.PVT), mean: number(mean), n: particles() }));
  return lines.join('\n');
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
    text.textContent = fill(words().none, { every: hasRun() ? measureEvery() : 200 });
    return;
  }
  for (const value of columns(pvtCounted).PVT) pvtSum += value;
  pvtCounted = n;
  text.textContent = describe(m, pvtSum / n);
}
