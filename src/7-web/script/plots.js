// The page's own plots of the run, drawn from its measurements as it goes
// on and after it ends, with what particulas-plot draws from the files:
//   pressures   the pressures on the walls x = 0, y = 0, z = 0 against the
//               measurement number, both from 0
//   pvt         P.V/T, its running mean and the ideal gas's N = 1000
//   pv          P against V, with the isotherm P = N.T/V of the run's mean T
//   velocities  the y velocities now, against the counts the start predicts
// Each is shown as SVG at the width of its place and saved as SVG or PNG
// at 960 x 720, the plot tool's size.  Beyond 4000 measurements the
// pressures and P.V/T are binned (each bin's mean and the band from its
// lowest to its highest value) and P against V draws one point in so many,
// as the plot tool does, and the title says so.
import { chart, niceRange } from './chart.js';
import { save } from './download.js';
import { BINS, columns, count, PARTICLES, predictedShares, velocityCounts } from './measurements.js';
import { hasRun, pass, seed } from './run.js';
import { notice } from './status.js';

const INTERVAL_MS = 1000;
const MOST_POINTS = 4000;
const BINNED = 2000;  // bins, beyond MOST_POINTS
const FILE_WIDTH = 960;
const FILE_HEIGHT = 720;

// The plot tool's colours, which the colour-blind tell apart too (Okabe
// and Ito): the three walls, the ideal-gas value (black, dashed), the
// running mean (thick, solid) and the line of a theory.
const WALLS = [['Pre_x', 'wall x = 0', '#0072b2'], ['Pre_y', 'wall y = 0', '#d55e00'], ['Pre_z', 'wall z = 0', '#009e73']];
const IDEAL = { color: '#000', width: 2, dash: '7 4' };
const MEAN = { color: '#e69f00', width: 3 };
const THEORY = { color: '#d55e00', width: 2 };

const UNITS = 'Scaled units: lengths in the box\u2019s units (the box is 300 \u00d7 Ly \u00d7 300); time in the particles\u2019 unit, ' +
  'of which a sweep (every particle moved once) is 0.01; a particle\u2019s mass and Boltzmann\u2019s constant are 1, so T is ' +
  'the mean squared speed / 3 and an ideal gas has P\u00b7V/T = N = 1000.';
const PRESSURE_UNITS = 'Pressure: the momentum the particles hand a wall per time unit, per unit of its area.';
const PVT_UNITS = 'P: the mean pressure on the three walls; V = 90000 \u00b7 Ly cubic length units.';
const MEASUREMENT_AXIS = 'measurement number (one every 200 sweeps, that is every 2 time units)';

const shares = predictedShares();
let drawnAt = -Infinity;
let drawnKey = '';

// Bins of `size` over `xs` and each of `ys`: the mean x, and of each y
// the mean, lowest and highest.
function binned(xs, ys, size) {
  const bins = Math.ceil(xs.length / size);
  const out = { xs: new Float64Array(bins), ys: ys.map(() => ({ mean: new Float64Array(bins), low: new Float64Array(bins), high: new Float64Array(bins) })) };
  for (let b = 0; b < bins; ++b) {
    const from = b * size;
    const to = Math.min(xs.length, from + size);
    let sx = 0;
    for (let i = from; i < to; ++i) sx += xs[i];
    out.xs[b] = sx / (to - from);
    ys.forEach((y, s) => {
      let sum = 0;
      let low = Infinity;
      let high = -Infinity;
      for (let i = from; i < to; ++i) {
        sum += y[i];
        low = Math.min(low, y[i]);
        high = Math.max(high, y[i]);
      }
      out.ys[s].mean[b] = sum / (to - from);
      out.ys[s].low[b] = low;
      out.ys[s].high[b] = high;
    });
  }
  return out;
}

function extent(arrays, start) {
  let low = start === undefined ? Infinity : start;
  let high = start === undefined ? -Infinity : start;
  for (const a of arrays) {
    for (const v of a) {
      if (!Number.isFinite(v)) continue;
      low = Math.min(low, v);
      high = Math.max(high, v);
    }
  }
  return { low: low, high: high };
}

const measurementsWord = (n) => (n === 1 ? '1 measurement' : n + ' measurements');
const binSize = (n) => (n > MOST_POINTS ? Math.ceil(n / BINNED) : 1);
const binnedNote = (n, size) => n + ' measurements in bins of ' + size + ': each line is the mean of a bin, the band its lowest to highest value';

// Every bin's line and band, or every point's line: { items, range }.
function series(xs, named, size) {
  const items = [];
  if (size > 1) {
    const b = binned(xs, named.map((s) => s.ys), size);
    named.forEach((s, n) => items.push({ kind: 'band', color: s.color, xs: b.xs, lows: b.ys[n].low, highs: b.ys[n].high }));
    named.forEach((s, n) => items.push(Object.assign({ kind: 'line', xs: b.xs, ys: b.ys[n].mean, width: 1.5 }, s, { ys: b.ys[n].mean })));
  } else {
    named.forEach((s) => items.push(Object.assign({ kind: 'line', xs: xs, width: 1.5 }, s)));
  }
  return items;
}

function pressures(c, n) {
  const size = binSize(n);
  const named = WALLS.map(([field, name, color]) => ({ name: name, color: color, ys: c[field] }));
  const y = niceRange(0, Math.max(extent(named.map((s) => s.ys), 0).high, 1e-3));
  return {
    id: 'pressures',
    title: 'Pressure on the three walls through the origin' + (size > 1 ? '\n' + binnedNote(n, size) : ''),
    x: Object.assign(niceRange(0, Math.max(n, 1), 5, 1), { label: MEASUREMENT_AXIS }),
    y: Object.assign(y, { low: 0, label: 'pressure (scaled units)' }),
    caption: UNITS + ' ' + PRESSURE_UNITS,
    items: series(c.k, named, size),
  };
}

function pvt(c, n) {
  const size = binSize(n);
  const running = new Float64Array(n);
  let sum = 0;
  for (let i = 0; i < n; ++i) {
    sum += c.PVT[i];
    running[i] = sum / (i + 1);
  }
  const items = series(c.k, [{ name: 'P\u00b7V/T', color: '#0072b2', width: 1, ys: c.PVT }], size);
  const last = n > 0 ? c.k[n - 1] : 1;
  if (n > 0) items.push(Object.assign({ kind: 'line', name: 'running mean', xs: c.k, ys: running }, MEAN));
  items.push(Object.assign({ kind: 'line', name: 'ideal gas: N = 1000', xs: [0, Math.max(last, n, 1)], ys: [1000, 1000] }, IDEAL));
  const values = extent([c.PVT], 1000);  // the ideal value always in sight
  const title = n === 0 ? 'P\u00b7V/T: no measurement yet (there is one every 200 sweeps)'
                        : 'P\u00b7V/T: mean ' + Number((sum / n).toPrecision(6)) + ' over ' + measurementsWord(n);
  return {
    id: 'pvt',
    title: title + (size > 1 ? '\n' + binnedNote(n, size) : ''),
    x: Object.assign(niceRange(0, Math.max(n, 1), 5, 1), { label: MEASUREMENT_AXIS }),
    y: Object.assign(niceRange(values.low, values.high), { label: 'P\u00b7V/T (scaled units)' }),
    caption: UNITS + ' ' + PVT_UNITS,
    items: items,
  };
}

function pv(c, n) {
  const every = binSize(n);
  const xs = [];
  const ys = [];
  for (let i = 0; i < n; i += every) {
    xs.push(c.V[i] / 1e6);
    ys.push(c.P[i]);
  }
  let tSum = 0;
  for (const t of c.T) tSum += t;
  const meanT = n > 0 ? tSum / n : 0;
  const v = n > 0 ? extent([xs]) : { low: 1.8, high: 27 };
  const x = niceRange(v.low * 0.95, v.high * 1.05);
  const isotherm = (millions) => (PARTICLES * meanT) / (millions * 1e6);
  const samples = 200;
  const curve = { xs: [], ys: [] };
  for (let s = 0; s <= samples; ++s) {
    const at = x.low + ((x.high - x.low) * s) / samples;
    if (at > 0) {
      curve.xs.push(at);
      curve.ys.push(isotherm(at));
    }
  }
  const top = Math.max(n > 0 ? extent([ys]).high : 0, n > 0 ? isotherm(v.low) : 0, 1e-3) * 1.05;
  const items = [{ kind: 'marks', name: 'measurements', color: '#0072b2', xs: xs, ys: ys }];
  if (n > 0) items.push(Object.assign({ kind: 'line', name: 'isotherm P = N\u00b7T/V', xs: curve.xs, ys: curve.ys }, THEORY));
  let title = 'P against V: ' + measurementsWord(n);
  if (n > 0) title += '\nthe isotherm P = N\u00b7T/V for N = 1000 particles and the run\u2019s mean T = ' + Number(meanT.toPrecision(6));
  if (every > 1) title += '; 1 measurement in ' + every + ' drawn';
  return {
    id: 'pv',
    title: title,
    x: Object.assign(x, { label: 'V = 90000 \u00b7 Ly, in millions of cubic length units' }),
    y: Object.assign(niceRange(0, top), { low: 0, label: 'P, the mean of the pressures on the three walls (scaled units)' }),
    caption: UNITS + ' ' + PVT_UNITS,
    items: items,
  };
}

function velocities() {
  const counts = velocityCounts();
  let total = 0;
  for (const n of counts) total += n;
  const lefts = new Float64Array(BINS);
  const rights = new Float64Array(BINS);
  const stepX = [];
  const stepY = [];
  let top = 1;
  for (let b = 0; b < BINS; ++b) {
    lefts[b] = b - 100;
    rights[b] = b - 99;
    const predicted = shares[b] * total;
    stepX.push(b - 100, b - 99);
    stepY.push(predicted, predicted);
    top = Math.max(top, counts[b], predicted);
  }
  return {
    id: 'velocities',
    title: 'y velocities of ' + total + ' particles at pass ' + pass() + ', which the start draws uniform in [\u221250, 50]',
    x: Object.assign(niceRange(-100, 100), { label: 'y velocity (length units per time unit); the bar from v to v + 1 counts v < Vy <= v + 1' }),
    y: Object.assign(niceRange(0, top * 1.05), { low: 0, label: 'particles' }),
    caption: UNITS + ' Velocities: length units per time unit.',
    items: [
      { kind: 'bars', name: 'particles found', color: '#0072b2', lefts: lefts, rights: rights, ys: counts },
      Object.assign({ kind: 'line', name: 'predicted by the start: ' + Number((total / 100).toPrecision(3)) + ' a bin', xs: stepX, ys: stepY }, THEORY),
    ],
  };
}

const PLOTS = [
  { id: 'pressures', name: 'pressures', make: pressures },
  { id: 'pvt', name: 'P\u00b7V/T', make: pvt },
  { id: 'pv', name: 'P against V', make: pv },
  { id: 'velocities', name: 'y velocities', make: velocities },
];

function specs() {
  const c = columns();
  const n = count();
  return PLOTS.map((plot) => plot.make(c, n));
}

// The figures, once: a place for each plot and its two downloads.
export function startPlots() {
  const list = document.getElementById('plot-list');
  for (const plot of PLOTS) {
    const figure = document.createElement('figure');
    figure.id = 'plot-' + plot.id;
    const place = document.createElement('div');
    place.className = 'plot';
    figure.appendChild(place);
    const caption = document.createElement('figcaption');
    for (const type of ['png', 'svg']) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'save-plot';
      button.dataset.plot = plot.id;
      button.dataset.type = type;
      button.textContent = plot.name + ' (' + type.toUpperCase() + ')';
      button.addEventListener('click', () => savePlot(plot.id, type));
      caption.appendChild(button);
    }
    figure.appendChild(caption);
    list.appendChild(figure);
  }
  window.addEventListener('resize', () => refreshPlots(0, true));
}

// The plots drawn anew, at most once a second while the run goes on, and
// at once when `atOnce` says so (a run's start or end), when the run has
// moved since.
export function refreshPlots(time, atOnce = false) {
  const key = [hasRun() ? seed() : -1, pass(), count(), window.innerWidth].join();
  if (key === drawnKey || (!atOnce && time - drawnAt < INTERVAL_MS)) return;
  drawnKey = key;
  drawnAt = time;
  specs().forEach((spec) => {
    const place = document.querySelector('#plot-' + spec.id + ' .plot');
    const width = Math.max(280, Math.min(FILE_WIDTH, Math.floor(place.clientWidth || FILE_WIDTH)));
    place.innerHTML = chart(spec, width, width >= 600 ? Math.round(width * 0.75) : 0);
  });
}

function fileName(id, type) {
  return 'particulas-seed' + seed() + '-' + id + '.' + type;
}

// The plot as it stands, as a file at the plot tool's size.
export function savePlot(id, type) {
  if (!hasRun()) return;
  const spec = specs().find((s) => s.id === id);
  const svg = chart(spec, FILE_WIDTH, FILE_HEIGHT);
  if (type === 'svg') {
    save(fileName(id, type), '<?xml version="1.0" encoding="UTF-8"?>\n' + svg + '\n', 'image/svg+xml');
    return;
  }
  const name = fileName(id, type);
  const image = new Image();
  image.onload = () => {
    const canvas = document.createElement('canvas');
    canvas.width = FILE_WIDTH;
    canvas.height = FILE_HEIGHT;
    canvas.getContext('2d').drawImage(image, 0, 0);
    canvas.toBlob((png) => {
      if (png) save(name, png, 'image/png');
      else notice('The plot could not be made into a PNG in this browser; its SVG can be saved.');
    }, 'image/png');
  };
  image.onerror = () => notice('The plot could not be made into a PNG here (the site\u2019s security policy may not allow ' +
                               'images from data: addresses, img-src data:); its SVG can be saved.');
  image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
}
