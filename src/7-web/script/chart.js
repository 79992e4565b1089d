// A small plotter: one chart as SVG text, at any size, from a description
// of its axes and what is drawn on them.  The page shows the SVG and turns
// the same text into a PNG (plots.js), so both downloads show one picture.
//
//   chart({ id, title, x: { low, high, label }, y: { ... }, caption,
//           items: [...], mark }, width, height)
//
// mark is the decimal mark of the axes' numbers ('.' by default); title
// and caption are text, wrapped to the width (height 0: as high as
// they and a frame half as high as wide need); each item is one of
//   { kind: 'line',  name, color, width, dash, xs, ys }   a polyline
//   { kind: 'band',  color, xs, lows, highs }             a shaded band
//   { kind: 'marks', name, color, xs, ys }                a dot at each point
//   { kind: 'bars',  name, color, lefts, rights, ys }     bars from 0
// An item with a name has a place in the legend, one row above the frame.
// Every item is one element, its points in order: a polyline's points, a
// path of "M x y" dots, a rect for each bar (class "bar").

const FONT = "'DejaVu Sans', Arial, Helvetica, sans-serif";
const TITLE = 15;
const TEXT = 12;
const SMALL = 11;
const PAD = 12;

// The step between ticks for about `count` of them over `span`: 1, 2 or 5
// times a power of ten.
export function niceStep(span, count) {
  const raw = span / count;
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  const m = raw / power;
  return (m <= 1 ? 1 : m <= 2 ? 2 : m <= 5 ? 5 : 10) * power;
}

// [low, high] widened to whole ticks, with the step (at least `least`,
// 1 for what counts): a range of one value or none gets a width of its own.
export function niceRange(low, high, count = 5, least = 0) {
  if (!(high > low)) {
    const spread = Math.abs(low) > 0 ? Math.abs(low) * 0.1 : 1;
    low -= spread;
    high += spread;
  }
  const step = Math.max(least, niceStep(high - low, count));
  return { low: Math.floor(low / step + 1e-9) * step, high: Math.ceil(high / step - 1e-9) * step, step: step };
}

// The ticks of `range`, their numbers with the decimal mark `mark`.
function ticks(range, mark) {
  const out = [];
  const decimals = Math.max(0, -Math.floor(Math.log10(range.step) + 1e-9));
  for (let n = 0; ; ++n) {
    const value = range.low + n * range.step;
    if (value > range.high + range.step * 1e-6) break;
    out.push({ value: value, text: value.toFixed(decimals).replace('.', mark || '.') });
  }
  return out;
}

export function escapeXml(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// About how wide `text` is at `size` pixels in a sans-serif font.
function textWidth(text, size) {
  return text.length * size * 0.56;
}

// `text` in lines no wider than `width` pixels at `size`; "\n" breaks one.
export function wrap(text, width, size) {
  const most = Math.max(10, Math.floor(width / (size * 0.56)));
  const lines = [];
  for (const paragraph of String(text).split('\n')) {
    let line = '';
    for (const word of paragraph.split(' ')) {
      if (line && line.length + 1 + word.length > most) {
        lines.push(line);
        line = word;
      } else {
        line = line ? line + ' ' + word : word;
      }
    }
    lines.push(line);
  }
  return lines;
}

function textLines(lines, x, y, size, attributes) {
  return lines.map((line, n) =>
    '<text x="' + x + '" y="' + (y + n * Math.round(size * 1.3)) + '" font-size="' + size + '"' + attributes + '>' +
    escapeXml(line) + '</text>').join('');
}

function stroke(item) {
  return ' fill="none" stroke="' + item.color + '" stroke-width="' + (item.width || 1.5) + '"' +
    (item.dash ? ' stroke-dasharray="' + item.dash + '"' : '') + ' stroke-linejoin="round"';
}

// The legend's entries in rows no wider than `width`, each { x, row, item }.
function legendRows(items, width) {
  const entries = [];
  let x = 0;
  let row = 0;
  for (const item of items) {
    const w = 30 + textWidth(item.name, TEXT) + 18;
    if (x > 0 && x + w > width) {
      x = 0;
      row += 1;
    }
    entries.push({ x: x, w: w, row: row, item: item });
    x += w;
  }
  return entries;
}

function legend(items, left, right, top) {
  const rows = legendRows(items, right - left);
  let svg = '';
  const rowCount = rows.length ? rows[rows.length - 1].row + 1 : 0;
  for (let row = 0; row < rowCount; ++row) {
    const inRow = rows.filter((e) => e.row === row);
    const used = inRow.reduce((sum, e) => sum + e.w, 0);
    const start = left + (right - left - used) / 2;
    for (const e of inRow) {
      const x = start + e.x;
      const y = top + row * 20 + 10;
      const item = e.item;
      if (item.kind === 'marks') {
        svg += '<circle cx="' + (x + 12) + '" cy="' + y + '" r="3" fill="' + item.color + '"/>';
      } else if (item.kind === 'bars') {
        svg += '<rect x="' + (x + 4) + '" y="' + (y - 6) + '" width="18" height="12" fill="' + item.color + '" fill-opacity="0.6" stroke="#333" stroke-width="0.5"/>';
      } else {
        svg += '<line x1="' + x + '" y1="' + y + '" x2="' + (x + 24) + '" y2="' + y + '"' + stroke(item) + '/>';
      }
      svg += '<text x="' + (x + 30) + '" y="' + (y + 4) + '" font-size="' + TEXT + '">' + escapeXml(item.name) + '</text>';
    }
  }
  return { svg: svg, height: rowCount * 20 };
}

const round = (v) => Math.round(v * 10) / 10;

function drawItem(item, px, py) {
  if (item.kind === 'line') {
    let points = '';
    for (let n = 0; n < item.xs.length; ++n) points += (n ? ' ' : '') + round(px(item.xs[n])) + ',' + round(py(item.ys[n]));
    return '<polyline class="series" points="' + points + '"' + stroke(item) + '/>';
  }
  if (item.kind === 'band') {
    let points = '';
    for (let n = 0; n < item.xs.length; ++n) points += round(px(item.xs[n])) + ',' + round(py(item.highs[n])) + ' ';
    for (let n = item.xs.length - 1; n >= 0; --n) points += round(px(item.xs[n])) + ',' + round(py(item.lows[n])) + ' ';
    return '<polygon class="band" points="' + points.trim() + '" fill="' + item.color + '" fill-opacity="0.25" stroke="none"/>';
  }
  if (item.kind === 'marks') {
    let d = '';
    for (let n = 0; n < item.xs.length; ++n) d += 'M' + round(px(item.xs[n])) + ' ' + round(py(item.ys[n])) + 'h0';
    return '<path class="marks" d="' + d + '" stroke="' + item.color + '" stroke-width="5" stroke-linecap="round" fill="none"/>';
  }
  let bars = '';
  for (let n = 0; n < item.ys.length; ++n) {
    if (!(item.ys[n] > 0)) continue;
    const x = px(item.lefts[n]);
    const top = py(item.ys[n]);
    bars += '<rect class="bar" x="' + round(x) + '" y="' + round(top) + '" width="' + round(px(item.rights[n]) - x) +
            '" height="' + round(py(0) - top) + '"/>';
  }
  return '<g fill="' + item.color + '" fill-opacity="0.6" stroke="#333" stroke-width="0.5">' + bars + '</g>';
}

export function chart(spec, width, height) {
  const titleLines = wrap(spec.title, width - 2 * PAD, TITLE);
  const captionLines = wrap(spec.caption, width - 2 * PAD, SMALL);
  const xTicks = ticks(spec.x, spec.mark);
  const yTicks = ticks(spec.y, spec.mark);
  const named = spec.items.filter((item) => item.name);

  const line = Math.round(TEXT * 1.3);
  const legendTop = PAD + titleLines.length * Math.round(TITLE * 1.3) + 4;
  const drawnLegend = legend(named, PAD, width - PAD, legendTop);
  const top = legendTop + drawnLegend.height + 10;
  const xLabelLines = wrap(spec.x.label, width - 2 * PAD - 60, TEXT);
  const below = captionLines.length * Math.round(SMALL * 1.3) + (1 + xLabelLines.length) * line + 12;
  // No height given: the frame as high as half the width, at least 160.
  if (!height) height = Math.round(top + Math.max(160, width / 2) + below + PAD);
  const bottom = height - PAD - below;
  // The y axis's label along the frame, in as many lines as it needs.
  const yLabelLines = wrap(spec.y.label, bottom - top, TEXT);
  const yTickWidth = Math.max(...yTicks.map((t) => textWidth(t.text, TEXT)));
  const left = Math.round(PAD + yLabelLines.length * line + 6 + yTickWidth + 8);
  const right = width - PAD - 10;
  const px = (x) => left + ((x - spec.x.low) / (spec.x.high - spec.x.low)) * (right - left);
  const py = (y) => bottom - ((y - spec.y.low) / (spec.y.high - spec.y.low)) * (bottom - top);
  const clip = spec.id + '-frame';

  let svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' + height + '" viewBox="0 0 ' + width +
    ' ' + height + '" role="img" aria-labelledby="' + spec.id + '-title" font-family="' + escapeXml(FONT) + '" fill="#000">';
  svg += '<title id="' + spec.id + '-title">' + escapeXml(spec.title.replace(/\n/g, ' ')) + '</title>';
  svg += '<rect width="' + width + '" height="' + height + '" fill="#fff"/>';
  svg += textLines(titleLines, width / 2, PAD + TITLE, TITLE, ' text-anchor="middle" font-weight="bold"');
  svg += drawnLegend.svg;
  svg += '<g stroke="#ddd" stroke-width="1">';
  for (const t of xTicks) svg += '<line x1="' + round(px(t.value)) + '" y1="' + top + '" x2="' + round(px(t.value)) + '" y2="' + bottom + '"/>';
  for (const t of yTicks) svg += '<line x1="' + left + '" y1="' + round(py(t.value)) + '" x2="' + right + '" y2="' + round(py(t.value)) + '"/>';
  svg += '</g>';
  svg += '<g font-size="' + TEXT + '">';
  for (const t of xTicks) svg += '<text x="' + round(px(t.value)) + '" y="' + (bottom + TEXT + 4) + '" text-anchor="middle">' + t.text + '</text>';
  for (const t of yTicks) svg += '<text x="' + (left - 6) + '" y="' + round(py(t.value) + 4) + '" text-anchor="end">' + t.text + '</text>';
  svg += '</g>';
  svg += '<clipPath id="' + clip + '"><rect x="' + left + '" y="' + top + '" width="' + (right - left) + '" height="' + (bottom - top) + '"/></clipPath>';
  svg += '<g clip-path="url(#' + clip + ')">' + spec.items.map((item) => drawItem(item, px, py)).join('') + '</g>';
  svg += '<rect x="' + left + '" y="' + top + '" width="' + (right - left) + '" height="' + (bottom - top) + '" fill="none" stroke="#000"/>';
  svg += textLines(xLabelLines, (left + right) / 2, bottom + 2 * TEXT + 10, TEXT, ' text-anchor="middle"');
  svg += '<g transform="translate(' + (PAD + TEXT) + ' ' + round((top + bottom) / 2) + ') rotate(-90)">' +
         textLines(yLabelLines, 0, 0, TEXT, ' text-anchor="middle"') + '</g>';
  svg += textLines(captionLines, width / 2, height - PAD - (captionLines.length - 1) * Math.round(SMALL * 1.3), SMALL,
                   ' text-anchor="middle" fill="#333"');
  return svg + '</svg>';
}
