// The WebAssembly module that holds the run (7-web/page_api.h), and the
// little its C API needs from JavaScript: strings in its memory, and the
// module's own CRC-32 for the page's archives.
import { inflate } from './inflate.js';

let M = null;
let captured = null;  // where the module's lines on stderr go, while captureErrors runs

// The module's code, from the page's data block #module-code.
function moduleCode() {
  const block = document.getElementById('module-code');
  const text = atob(block.textContent);
  const packed = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
  return inflate(packed, Number(block.dataset.size));
}

// Loads the module (its script, inside the page, defines
// createParticulas; its code is inside too, packed); resolves to it.
export function loadModule() {
  let code;
  try {
    code = moduleCode();
  } catch (error) {
    return Promise.reject(error);
  }
  return createParticulas({
    wasmBinary: code,
    print: (text) => console.log(text),
    printErr: (text) => (captured ? captured.push(text) : console.error(text)),
  }).then((module) => {
    M = module;
    return module;
  });
}

// The module, once loaded: its exports (M._page_*), its memory and its
// in-memory file system (M.FS).
export function wasm() {
  return M;
}

// `use`'s result for a pointer to `text` as a C string, freed after.
export function withString(text, use) {
  const size = M.lengthBytesUTF8(text) + 1;
  const at = M._malloc(size);
  M.stringToUTF8(text, at, size);
  try {
    return use(at);
  } finally {
    M._free(at);
  }
}

// `use`'s result, the lines the module writes on stderr meanwhile pushed
// onto `lines` rather than to the console: each is written whole as its
// newline comes, within the call.
export function captureErrors(lines, use) {
  captured = lines;
  try {
    return use();
  } finally {
    captured = null;
  }
}

// The CRC-32 of `bytes` as ZIP and PNG have it: the one the module's PNG
// writer uses, so that the program has one.
export function crc32(bytes) {
  const at = M._malloc(Math.max(bytes.length, 1));
  try {
    // Read after the allocation, which may have grown the memory.
    M.HEAPU8.set(bytes, at);
    return M._page_crc32(at, bytes.length) >>> 0;
  } finally {
    M._free(at);
  }
}
