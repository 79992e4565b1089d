// The picture and the panel as large as whole multiples of their pixels
// allow, and the controls where they cost no step of it: the scale, the
// arrangement of the panel (beside the picture, below it, or hidden) and
// the place of the controls (a class of #app: page.css) for the window's
// size, set on the canvases.  A window too small for one device pixel a
// picture pixel gets the picture smoothly scaled down, the panel below it,
// and the readings in words beside them (readings.js): never a picture
// with rows and columns dropped.
import { HEIGHT, PANEL_WIDTH, WIDTH } from './picture.js';

// Where the controls go: beside the stage, or below it; in full screen
// also over the picture, when only that gives it a larger scale.
const PLACES = ['beside', 'below'];
const GAP = 8;  // CSS pixels between the stage and the controls (page.css)
const SHOWN_MS = 3000;  // the controls over the picture stay this long after a touch

let panelShown = true;  // the panel button (or P) hides and shows it, as Tab in the window
let hideControls = 0;

// The largest whole number of device pixels per picture pixel at which
// the picture (and the panel, when shown, beside it or below it) fits
// `width` x `height` device pixels, or scale 0 when not even one does.
export function arrange(width, height, withPanel) {
  // The panel beside the picture, or below it where that fits larger.
  const arrangements = [{ stacked: false, width: withPanel ? WIDTH + PANEL_WIDTH : WIDTH, height: HEIGHT }];
  if (withPanel) arrangements.push({ stacked: true, width: WIDTH, height: 2 * HEIGHT });
  let chosen = { stacked: false, scale: 0 };
  for (const a of arrangements) {
    const whole = Math.floor(Math.min(width / a.width, height / a.height));
    if (whole > chosen.scale) chosen = { stacked: a.stacked, scale: whole };
  }
  return chosen;
}

// The scale for `width` x `height` device pixels: a whole one where the
// picture and the panel fit at one or more; else the picture alone at up
// to one, smoothly scaled where below it (never below half the width's
// scale, however little height is left), the panel apart from it (split:
// below the controls).
export function scaleFor(width, height, withPanel) {
  const whole = arrange(width, height, withPanel);
  if (whole.scale >= 1) return { stacked: whole.stacked, scale: whole.scale, smooth: false, split: false };
  const across = Math.min(1, width / WIDTH);
  const scale = Math.max(0.5 * across, Math.min(across, height / HEIGHT));
  return { stacked: true, scale: scale, smooth: scale < 1, split: withPanel };
}

function fullScreen() {
  return Boolean(document.fullscreenElement);
}

// Sizes the canvases for the window as it is now, trying each place of
// the controls and keeping the one that gives the picture the largest
// scale (at a tie, the first that keeps the panel by the picture).
export function fit() {
  const app = document.getElementById('app');
  const side = document.getElementById('side');
  const ratio = window.devicePixelRatio || 1;
  const width = document.documentElement.clientWidth;
  const height = window.innerHeight;
  const places = fullScreen() ? PLACES.concat(['over']) : PLACES;
  let best = null;
  for (const place of places) {
    setPlace(app, place, false);
    let w = width;
    let h = height;
    if (place === 'beside') w -= side.offsetWidth + GAP;
    else if (place === 'below') h -= side.offsetHeight + GAP;
    const fitted = scaleFor(Math.max(1, w) * ratio, Math.max(1, h) * ratio, panelShown);
    // The panel beside or below the picture beats it apart, at one scale.
    const better = !best || fitted.scale > best.scale * (1 + 1e-9) ||
                   (fitted.scale > best.scale * (1 - 1e-9) && best.split && !fitted.split);
    if (better) best = Object.assign({ place: place }, fitted);
  }
  setPlace(app, best.place, best.split);
  app.dataset.scale = String(best.scale);
  const stage = document.getElementById('stage');
  stage.classList.toggle('stacked', best.stacked);
  stage.classList.toggle('smooth', best.smooth);
  document.getElementById('panel').hidden = !panelShown;
  for (const id of ['picture', 'panel']) {
    const canvas = document.getElementById(id);
    canvas.style.width = (canvas.width * best.scale) / ratio + 'px';
    canvas.style.height = (canvas.height * best.scale) / ratio + 'px';
  }
}

function setPlace(app, place, split) {
  for (const other of PLACES.concat(['over'])) app.classList.toggle(other, other === place);
  app.classList.toggle('split', split);
}

export function panelIsShown() {
  return panelShown;
}

// The panel shown or hidden, as the run's panel key left it.
export function showPanel(shown) {
  if (shown === panelShown) return;
  panelShown = shown;
  document.getElementById('panel-toggle').setAttribute('aria-pressed', shown ? 'true' : 'false');
  fit();
}

// The controls over the picture, in full screen, shown for a while.
function showControls() {
  const app = document.getElementById('app');
  if (!app.classList.contains('over')) return;
  app.classList.add('controls-shown');
  clearTimeout(hideControls);
  hideControls = setTimeout(() => app.classList.remove('controls-shown'), SHOWN_MS);
}

// Fits now, and again whenever the window changes size or goes to full
// screen and back.  What the controls come to hold as the run goes on (a
// notice, more files) makes the page longer, not the picture smaller: the
// scale holds still while the window does.
export function keepFitting() {
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  for (const event of ['pointermove', 'pointerdown', 'touchstart']) {
    document.addEventListener(event, showControls, { passive: true });
  }
  fit();
}
