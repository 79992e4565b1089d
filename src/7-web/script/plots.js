// The page's own plots of the run, drawn from its measurements as it goes
// on and after it ends, with what particulas-plot draws from the files:
//   pressures   the pressures on the walls x = 0, y = 0, z = 0 against the
//               measurement number, both from 0
//   pvt         P.V/T, its running mean and the ideal gas's N, the run's
//   pv          P against V, with the isotherm P = N.T/V of the run's mean T
//   velocities  the y velocities now, against the counts the start predicts
// in the page's words (words.js), with the run's N and sweeps per
// measurement.
// Each is shown as SVG at the width of its place and saved as SVG or PNG
// at 960 x 720, the plot tool's size.  Beyond 4000 measurements the
// pressures and P.V/T are binned (each bin's mean and the band from its
// lowest to its highest value) and P against V draws one point in so many,
// as the plot tool does, and the title says so.
import { chart, niceRange } from './chart.js';
import { save } from './download.js';
import { BINS, columns, count, predictedShares, velocityCounts } from './measurements.js';
import { hasRun, measureEvery, particles, pass, seed, startTemperature } from './run.js';
import { notice } from './status.js';
import { fill, number, words } from './words.js';

const INTERVAL_MS = 1000;
const MOST_POINTS = 4000;
const BINNED = 2000;  // bins, beyond MOST_POINTS
const FILE_WIDTH = 960;
const FILE_HEIGHT = 720;

// The plot tool's colours, which the colour-blind tell apart too (Okabe
// and Ito): the three walls, the ideal-gas value (black, dashed), the
// running mean (thick, solid) and the line of a theory.
const WALLS = [['Pre_x', 'x', '#0072b2'], ['Pre_y', 'y', '#d55e00'], ['Pre_z', 'z', '#009e73']];
const IDEAL = { color: '#000', width: 2, dash: '7 4' };
const MEAN = { color: '#e69f00', width: 3 };
const THEORY = { color: '#d55e00', width: 2 };

const units = () => fill(words().units, { n: particles() });
const measurementAxis = () => fill(words().measurementAxis, { every: measureEvery(), time: number(measureEvery() / 100) });
// The draw's expected T, which a starting T scales the velocities from.
const DRAW_TEMPERATURE = 2500 / 3;

let shares = null;  // the start's shares of the bins, for the run's starting T
let sharesFor = -1;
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

const measurementsWord = (n) => (n === 1 ? words().oneMeasurement : fill(words().measurements, { n: n }));
const binSize = (n) => (n > MOST_POINTS ? Math.ceil(n / BINNED) : 1);
const binnedNote = (n, size) => fill(words().binned, { n: n, size: size });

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
  const w = words();
  const named = WALLS.map(([field, axis, color]) => ({ name: fill(w.wall, { axis: axis }), color: color, ys: c[field] }));
  const y = niceRange(0, Math.max(extent(named.map((s) => s.ys), 0).high, 1e-3));
  return {
    id: 'pressures',
    title: w.pressuresTitle + (size > 1 ? '\n' + binnedNote(n, size) : ''),
    x: Object.assign(niceRange(0, Math.max(n, 1), 5, 1), { label: measurementAxis() }),
    y: Object.assign(y, { low: 0, label: w.pressureAxis }),
    caption: units() + ' ' + w.pressureUnits,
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
  const w = words();
  const N = particles();
  const items = series(c.k, [{ name: 'P\u00b7V/T', color: '#0072b2', width: 1, ys: c.PVT }], size);
  const last = n > 0 ? c.k[n - 1] : 1;
  if (n > 0) items.push(Object.assign({ kind: 'line', name: w.runningMean, xs: c.k, ys: running }, MEAN));
  items.push(Object.assign({ kind: 'line', name: fill(w.ideal, { n: N }), xs: [0, Math.max(last, n, 1)], ys: [N, N] }, IDEAL));
  const values = extent([c.PVT], N);  // the ideal value always in sight
  const title = n === 0 ? fill(w.pvtNone, { every: measureEvery() })
                        : fill(w.pvtTitle, { mean: decimal(Number((sum / n).toPrecision(6))), measurements: measurementsWord(n) });
  return {
    id: 'pvt',
    title: title + (size > 1 ? '\n' + binnedNote(n, size) : ''),
    x: Object.assign(niceRange(0, Math.max(n, 1), 5, 1), { label: measurementAxis() }),
    y: Object.assign(niceRange(values.low, values.high), { label: w.pvtAxis }),
    caption: units() + ' ' + w.pvtUnits,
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
  const isotherm = (millions) => (particles() * meanT) / (millions * 1e6);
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
  const w = words();
  const items = [{ kind: 'marks', name: w.measured, color: '#0072b2', xs: xs, ys: ys }];
  if (n > 0) items.push(Object.assign({ kind: 'line', name: w.isotherm, xs: curve.xs, ys: curve.ys }, THEORY));
  let title = fill(w.pvTitle, { measurements: measurementsWord(n) });
  if (n > 0) title += '\n' + fill(w.isothermTitle, { n: particles(), t: decimal(Number(meanT.toPrecision(6))) });
  if (every > 1) title += fill(w.oneIn, { every: every });
  return {
    id: 'pv',
    title: title,
    x: Object.assign(x, { label: w.vAxis }),
    y: Object.assign(niceRange(0, top), { low: 0, label: w.pAxis }),
    caption: units() + ' ' + w.pvtUnits,
    items: items,
  };
}

// The start's shares of the bins for the run's starting T.
function startShares() {
  const t = startTemperature();
  if (!shares || sharesFor !== t) {
    shares = predictedShares(t > 0 ? Math.sqrt(t / DRAW_TEMPERATURE) : 1);
    sharesFor = t;
  }
  return { shares: shares, top: t > 0 ? 50 * Math.sqrt(t / DRAW_TEMPERATURE) : 50 };
}

function velocities() {
  const w = words();
  const start = startShares();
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
    const predicted = start.shares[b] * total;
    stepX.push(b - 100, b - 99);
    stepY.push(predicted, predicted);
    top = Math.max(top, counts[b], predicted);
  }
  return {
    id: 'velocities',
    title: fill(w.velocitiesTitle, { n: total, pass: pass(), top: number(start.top) }),
    x: Object.assign(niceRange(-100, 100), { label: w.velocityAxis }),
    y: Object.assign(niceRange(0, top * 1.05), { low: 0, label: w.particlesAxis }),
    caption: units() + ' ' + w.velocityUnits,
    items: [
      { kind: 'bars', name: w.found, color: '#0072b2', lefts: lefts, rights: rights, ys: counts },
      Object.assign({ kind: 'line', name: fill(w.predicted, { n: decimal(Number((total / (2 * start.top)).toPrecision(3))) }), xs: stepX, ys: stepY }, THEORY),
    ],
  };
}

const PLOTS = [
  { id: 'pressures', name: 'plotPressures', make: pressures },
  { id: 'pvt', name: 'plotPvt', make: pvt },
  { id: 'pv', name: 'plotPv', make: pv },
  { id: 'velocities', name: 'plotVelocities', make: velocities },
];

const decimal = (x) => String(x).replace('.', words().mark);

function specs() {
  const c = columns();
  const n = count();
  return PLOTS.map((plot) => Object.assign(plot.make(c, n), { mark: words().mark }));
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
      button.dataset.name = plot.name;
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
  const key = [hasRun() ? seed() : -1, pass(), count(), window.innerWidth, words().lang].join();
  if (key === drawnKey || (!atOnce && time - drawnAt < INTERVAL_MS)) return;
  drawnKey = key;
  drawnAt = time;
  for (const button of document.querySelectorAll('.save-plot')) {
    button.textContent = words()[button.dataset.name] + ' (' + button.dataset.type.toUpperCase() + ')';
  }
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
      else notice(words().noPng);
    }, 'image/png');
  };
  image.onerror = () => notice(words().noPngHere);
  image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
}
