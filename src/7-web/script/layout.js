// The picture and the panel as large as whole multiples of their pixels
// allow: the scale and the arrangement (the panel beside the picture,
// below it, or hidden by Tab) for the window's size, set on the canvases.
import { HEIGHT, PANEL_WIDTH, WIDTH } from './picture.js';

const BARS = ['top', 'controls', 'files'];  // what the picture shares the window's height with

let panelShown = true;  // Tab hides and shows it, as in the window

// The largest whole number of device pixels per picture pixel at which
// the picture (and the panel, when shown, beside it or below it) fits
// `width` x `height` device pixels.  Never fewer than one, which would lose
// rows and columns of the picture, unless the window is too narrow even
// for that: the page then scrolls down rather than across.
export function arrange(width, height, withPanel) {
  // The panel beside the picture, or below it where that fits larger.
  const arrangements = [{ stacked: false, width: withPanel ? WIDTH + PANEL_WIDTH : WIDTH, height: HEIGHT }];
  if (withPanel) arrangements.push({ stacked: true, width: WIDTH, height: 2 * HEIGHT });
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
  return { stacked: chosen.stacked, scale: scale };
}

// Sizes the canvases for the window as it is now.
export function fit() {
  const ratio = window.devicePixelRatio || 1;
  let taken = 0;
  for (const id of BARS) taken += document.getElementById(id).offsetHeight;
  const width = document.documentElement.clientWidth * ratio;
  const height = Math.max(1, window.innerHeight - taken) * ratio;
  const { stacked, scale } = arrange(width, height, panelShown);
  document.getElementById('stage').classList.toggle('stacked', stacked);
  document.getElementById('panel').hidden = !panelShown;
  for (const id of ['picture', 'panel']) {
    const canvas = document.getElementById(id);
    canvas.style.width = (canvas.width * scale) / ratio + 'px';
    canvas.style.height = (canvas.height * scale) / ratio + 'px';
  }
}

export function panelIsShown() {
  return panelShown;
}

// The panel shown or hidden, as the run's Tab left it.
export function showPanel(shown) {
  if (shown === panelShown) return;
  panelShown = shown;
  fit();
}

// Fits now, and again whenever the window or a bar changes size: a notice
// that takes a second line takes room from the picture.
export function keepFitting() {
  window.addEventListener('resize', fit);
  if (typeof ResizeObserver === 'function') {
    const watcher = new ResizeObserver(fit);
    for (const id of BARS) watcher.observe(document.getElementById(id));
  }
  fit();
}
