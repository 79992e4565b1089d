// The page's inflater (src/7-web/script/inflate.js) against node's zlib:
// every kind of block zlib writes, at the edges a block can have, gives
// back the bytes deflated; damaged data is refused, never taken for code.
// With the site built (PARTICULAS_SITE), the page's own packed code too.
//
//   node --test tests/web/inflate_test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import zlib from 'node:zlib';

const here = path.dirname(new URL(import.meta.url).pathname);
const source = fs.readFileSync(path.join(here, '../../src/7-web/script/inflate.js'), 'utf8');
const { inflate } = await import('data:text/javascript,' + encodeURIComponent(source));

// Bytes of a fixed seed, so that a failure shows again.
function noise(length, seed) {
  const bytes = new Uint8Array(length);
  for (let i = 0, x = seed; i < length; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  return bytes;
}

// Text with repeats near and far: matches of every length and distance.
function text(length) {
  const words = ['pressure ', 'volume ', 'temperature ', 'piston ', 'particles ', '\n'];
  let made = '';
  for (let i = 0; made.length < length; i++) made += words[(i * 7 + (i >> 5)) % words.length] + (i % 97);
  return new TextEncoder().encode(made.slice(0, length));
}

const cases = [
  { name: 'nothing', data: new Uint8Array(0) },
  { name: 'one byte', data: new Uint8Array([42]) },
  { name: 'short text: the fixed codes', data: new TextEncoder().encode('an ideal gas, an ideal gas') },
  { name: 'text: codes the block gives', data: text(100000) },
  { name: 'stored blocks, over 64 KiB', data: noise(150000, 1), options: { level: 0 } },
  { name: 'noise: stored or coded', data: noise(70000, 2) },
  { name: 'one byte repeated: distance 1, length 258', data: new Uint8Array(70000).fill(7) },
  { name: 'repeats 32 KiB back', data: (() => { const n = noise(32768, 3); const d = new Uint8Array(3 * 32768); d.set(n); d.set(n, 32768); d.set(n, 65536); return d; })() },
  { name: 'fixed codes only', data: text(50000), options: { strategy: zlib.constants.Z_FIXED } },
  { name: 'Huffman codes only', data: text(50000), options: { strategy: zlib.constants.Z_HUFFMAN_ONLY } },
  { name: 'runs only', data: text(50000), options: { strategy: zlib.constants.Z_RLE } },
  { name: 'many small blocks', data: text(200000), options: { level: 1, memLevel: 1 } },
];

test('inflates what zlib deflates', () => {
  for (const c of cases) {
    const packed = zlib.deflateRawSync(c.data, { level: 9, ...c.options });
    assert.deepEqual(inflate(packed, c.data.length), c.data, c.name);
  }
});

test('refuses damaged data and a size that is not the data\'s', () => {
  const data = text(20000);
  const packed = zlib.deflateRawSync(data, { level: 9 });
  const refused = [
    { name: 'cut short', packed: packed.subarray(0, packed.length >> 1), size: data.length },
    { name: 'nothing', packed: new Uint8Array(0), size: data.length },
    { name: 'a size too large', packed, size: data.length + 1 },
    { name: 'a size too small', packed, size: data.length - 1 },
    { name: 'a block of type 3', packed: new Uint8Array([0x07, 0, 0]), size: 0 },
    { name: 'a stored block whose length lies', packed: new Uint8Array([0x01, 2, 0, 0, 0, 1, 2]), size: 2 },
    // Fixed codes: a match of length 3 (code 257) at distance 1 as the
    // block's first thing, then the block's end (256).
    { name: 'a distance before the start', packed: new Uint8Array([0x03, 0x02, 0x00]), size: 3 },
  ];
  for (const r of refused) {
    assert.throws(() => inflate(r.packed, r.size), /packed code is damaged/, r.name);
  }
});

test('the page\'s own packed code inflates to its size, a WebAssembly module', { skip: !process.env.PARTICULAS_SITE }, () => {
  const page = fs.readFileSync(path.join(process.env.PARTICULAS_SITE, 'index.html'), 'latin1');
  const block = /<script id="module-code" type="application\/octet-stream" data-size="(\d+)">([A-Za-z0-9+/=]+)<\/script>/.exec(page);
  assert.ok(block, 'the page has no block of packed code');
  const code = inflate(Buffer.from(block[2], 'base64'), Number(block[1]));
  assert.ok(WebAssembly.validate(code), 'the inflated code is not a valid WebAssembly module');
});
