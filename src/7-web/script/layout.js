// The picture and the panel as large as whole multiples of their pixels
// allow, and the controls where they cost no step of it: the scale, the
// arrangement of the panel (beside the picture, below it, or hidden) and
// the place of the controls (a class of #app: page.css) for the window's
// size, set on the canvases.  Where a whole scale would leave the picture
// small in its room (less than about two thirds of the width: a phone's
// screen of three device pixels a CSS pixel, a large window at one), it is
// scaled smoothly to fill the room instead, and so is a window too small
// for one device pixel a picture pixel, the panel then below the controls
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

// The largest number of device pixels per picture pixel at which the
// picture (and the panel, when shown, beside it or below it) fits `width` x
// `height` device pixels: a whole one (scale 0 when not even one fits),
// or with `smooth` any.  `shown` is the width of what stands side by side.
export function arrange(width, height, withPanel, smooth = false) {
  // The panel beside the picture, or below it where that fits larger.
  const arrangements = [{ stacked: false, width: withPanel ? WIDTH + PANEL_WIDTH : WIDTH, height: HEIGHT }];
  if (withPanel) arrangements.push({ stacked: true, width: WIDTH, height: 2 * HEIGHT });
  let chosen = { stacked: false, scale: 0, shown: 0 };
  for (const a of arrangements) {
    const fits = Math.min(width / a.width, height / a.height);
    const scale = smooth ? fits : Math.floor(fits);
    if (scale > chosen.scale) chosen = { stacked: a.stacked, scale: scale, shown: a.width * scale };
  }
  return chosen;
}

// What fills less than this share of its room's width is scaled to fill it.
const FILLED = 0.65;

// The scale for `width` x `height` device pixels, `ratio` of them a CSS
// pixel.  A whole one, crisp, where the picture and the panel fill their
// room's width at one or more (the picture alone must, where that is less
// than one CSS pixel a picture pixel: the panel beside it is then too small
// to read).  Else smooth: the picture and the panel together, where they
// reach at least one CSS pixel a picture pixel (the panel's letters as
// large as at the desktop's scale 1); else the picture alone, fit to the
// width, up to its height (never below half the width's scale, however
// little height is left), the panel apart from it (split: below the
// controls), crisp where a whole scale of it fills the width, and only
// where it fills the width or nothing else fits.
export function scaleFor(width, height, withPanel, ratio = 1) {
  const whole = arrange(width, height, withPanel);
  const crisp = (a) => ({ stacked: a.stacked, scale: a.scale, split: false });
  const fills = whole.scale >= ratio ? whole.shown : WIDTH * whole.scale;
  if (whole.scale >= 1 && fills >= FILLED * width) return crisp(whole);
  const together = arrange(width, height, withPanel, true);
  if (withPanel && together.scale >= ratio && together.scale > whole.scale) {
    return { stacked: together.stacked, scale: together.scale, split: false };
  }
  const across = width / WIDTH;
  const alone = Math.max(0.5 * Math.min(1, across), Math.min(across, height / HEIGHT));
  // A whole scale stays where the picture alone would not fill the width
  // either: it would only leave the panel.
  if (alone <= whole.scale || (whole.scale >= 1 && WIDTH * alone < FILLED * width)) return crisp(whole);
  const wholeAlone = Math.floor(alone);
  if (wholeAlone >= 1 && WIDTH * wholeAlone >= FILLED * width) {
    return { stacked: true, scale: wholeAlone, split: withPanel };
  }
  return { stacked: true, scale: alone, split: withPanel };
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
    const fitted = scaleFor(Math.max(1, w) * ratio, Math.max(1, h) * ratio, panelShown, ratio);
    // The panel beside or below the picture beats it apart, at one scale.
    const better = !best || fitted.scale > best.scale * (1 + 1e-9) ||
                   (fitted.scale > best.scale * (1 - 1e-9) && best.split && !fitted.split);
    if (better) best = Object.assign({ place: place }, fitted);
  }
  setPlace(app, best.place, best.split);
  app.dataset.scale = String(best.scale);
  document.getElementById('stage').classList.toggle('stacked', best.stacked);
  document.getElementById('panel').hidden = !panelShown;
  // Apart from the picture, the panel takes the page's width up to one CSS
  // pixel a pixel, so that its letters read as at the desktop's scale 1.
  const apart = Math.min(width * ratio / PANEL_WIDTH, ratio);
  const scales = { picture: best.scale, panel: best.split ? Math.max(best.scale, apart) : best.scale };
  for (const [id, scale] of Object.entries(scales)) {
    const canvas = document.getElementById(id);
    canvas.classList.toggle('smooth', scale !== Math.round(scale));
    canvas.style.width = (canvas.width * scale) / ratio + 'px';
    canvas.style.height = (canvas.height * scale) / ratio + 'px';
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
