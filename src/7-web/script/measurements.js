// The run's measurements as the module keeps them (7-web/page_api.h), for
// the page's readings in words and its plots, and the y velocities counted
// now: read from the module's memory, copied out, since the next frame
// may move them.
import { wasm } from './wasm.js';
import { hasRun, measurementCount, measurementsAt, velocityCountsAt } from './run.js';

// The fields of each measurement, in the module's order.
export const FIELDS = ['k', 'pass', 'Ly', 'V', 'Pre_x', 'Pre_y', 'Pre_z', 'P', 'T', 'PVT', 'Tx', 'Ty', 'Tz'];
export const BINS = 200;     // of VEL_n.DAT: bin j holds j - 100 < Vy <= j - 99

// Stops the page at its start if the module keeps other fields than these.
export function checkFields() {
  const fields = wasm()._page_measurement_fields();
  if (fields !== FIELDS.length) throw new Error('the module keeps ' + fields + ' fields a measurement, the page reads ' + FIELDS.length);
}

export function count() {
  return measurementCount();
}

// Each field of the measurements from `from` on as an array of its own:
// { k: Float64Array, pass: ..., ... }.
export function columns(from = 0) {
  const n = Math.max(0, count() - from);
  const out = {};
  for (const name of FIELDS) out[name] = new Float64Array(n);
  if (n === 0) return out;
  const stride = FIELDS.length;
  const start = measurementsAt() / 8 + from * stride;
  const data = wasm().HEAPF64.subarray(start, start + n * stride);
  FIELDS.forEach((name, f) => {
    const column = out[name];
    for (let i = 0; i < n; ++i) column[i] = data[i * stride + f];
  });
  return out;
}

// The last measurement as { k, pass, ... }, or null before the first.
export function last() {
  const n = count();
  if (n === 0) return null;
  const c = columns(n - 1);
  const out = {};
  for (const name of FIELDS) out[name] = c[name][0];
  return out;
}

// The particles in each bin of the y velocities now.
export function velocityCounts() {
  if (!hasRun()) return new Int32Array(BINS);
  const at = velocityCountsAt() / 4;
  return wasm().HEAP32.slice(at, at + BINS);
}

// The share of particles the start puts in each bin: every y velocity is
// drawn as 50 - r * 100 / 32767 for a whole r from 0 to 32767, each as
// likely, then scaled by `scale` (sqrt(T / (2500/3)) for a starting T
// asked for, else 1), so bin v (v < Vy <= v + 1, v from -100) holds the
// share of the r that land there, about a hundredth for v from -50 to 49
// unscaled.  Piston bounces change a velocity by 0.01 at most and the
// particles never collide, so a histogram taken later is expected to keep
// this shape (not after heating or cooling, nor with the elastic piston,
// which change the velocities).
export function predictedShares(scale = 1) {
  const shares = new Float64Array(BINS);
  for (let r = 0; r <= 32767; ++r) {
    const v = (50 - (r * 100) / 32767) * scale;
    const bin = v === Math.trunc(v) ? v - 1 : Math.floor(v);
    if (bin >= -100 && bin < 100) shares[bin + 100] += 1 / 32768;
  }
  return shares;
}
