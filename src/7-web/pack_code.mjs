// Packs the WebAssembly module's code for the page: deflated (raw, at the
// highest level), then base64, which the page's script inflates
// (script/inflate.js).  Run by the build (src/7-web/CMakeLists.txt):
//
//   node pack_code.mjs particulas-web.wasm OUT
import fs from 'node:fs';
import zlib from 'node:zlib';

const [code, out] = process.argv.slice(2);
const packed = zlib.deflateRawSync(fs.readFileSync(code), { level: 9 });
fs.writeFileSync(out, packed.toString('base64'));
