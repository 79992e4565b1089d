// The picture's canvas and the panel's beside it, painted from the colour
// numbers the module keeps with its 16-colour palette.
import { wasm } from './wasm.js';
import { ended, hasRun, panelAt, pass, pictureAt } from './run.js';

export const WIDTH = 640;
export const HEIGHT = 480;
export const PANEL_WIDTH = 320;

const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

let palette = null;  // colour number -> the canvas's pixel word
let picture = null;
let panel = null;
let paintedPass = -1;
let panelPainted = 0;  // when the panel was last drawn

// A canvas painted from the module's colour numbers.
function surface(id, width, height) {
  const canvas = document.getElementById(id);
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(width, height);
  return { canvas: canvas, context: context, image: image, pixels: new Uint32Array(image.data.buffer) };
}

// The canvases and the palette, once the module is there.
export function startPainting() {
  picture = surface('picture', WIDTH, HEIGHT);
  panel = surface('panel', PANEL_WIDTH, HEIGHT);
  palette = new Uint32Array(16);
  for (let colour = 0; colour < 16; ++colour) {
    const rgb = wasm()._page_palette(colour) >>> 0;
    const r = (rgb >>> 16) & 255, g = (rgb >>> 8) & 255, b = rgb & 255;
    palette[colour] = littleEndian ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0
                                   : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
  }
}

function paintFrom(target, at, count) {
  const colours = wasm().HEAPU8.subarray(at, at + count);
  const pixels = target.pixels;
  for (let n = 0; n < count; ++n) pixels[n] = palette[colours[n] & 15];
  target.context.putImageData(target.image, 0, 0);
}

export function paint() {
  if (!hasRun()) return;
  paintFrom(picture, pictureAt(), WIDTH * HEIGHT);
  paintedPass = pass();
}

// Whether the run has moved since the picture was last painted.
export function pictureStale() {
  return pass() !== paintedPass;
}

// A new run's picture is painted whatever its pass.
export function forgetPicture() {
  paintedPass = -1;
}

// The panel, as the window presents it: with each picture shown, and
// often enough that the pace reached stays current.  A run's last panel
// is drawn even while hidden, and then held as its last picture is.
export function paintPanel(now, shown) {
  if (!hasRun() || (!shown && !ended())) return;
  panelPainted = now;
  paintFrom(panel, panelAt(), PANEL_WIDTH * HEIGHT);
}

export function panelPaintedAt() {
  return panelPainted;
}
