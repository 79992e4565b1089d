// Inflates raw deflate data (RFC 1951), as the build packs the module's
// code into the page (7-web/pack_code.mjs): the WebAssembly module is over
// half the page's bytes as plain base64, and packed well under half that.
// Written here rather than taken from the browser's DecompressionStream,
// which some browsers that run the module lack: the page runs wherever
// WebAssembly with SIMD does, and its module loads the same everywhere.
//
// A block is stored (its bytes as they are), or Huffman-coded with the
// fixed codes or with codes it gives first; each code is canonical, so its
// lengths alone define it.  Bits come least significant first.

// The lengths 3 to 258 and distances 1 to 32768 a match may have: each
// code's smallest value and the extra bits that add to it.
const LENGTH_EXTRA = [];
const LENGTH_BASE = [];
const DISTANCE_EXTRA = [];
const DISTANCE_BASE = [];
for (let code = 0, base = 3; code < 28; code++) {
  LENGTH_EXTRA.push(code < 4 ? 0 : (code >> 2) - 1);
  LENGTH_BASE.push(base);
  base += 1 << LENGTH_EXTRA[code];
}
LENGTH_EXTRA.push(0);
LENGTH_BASE.push(258);
for (let code = 0, base = 1; code < 30; code++) {
  DISTANCE_EXTRA.push(code < 2 ? 0 : (code >> 1) - 1);
  DISTANCE_BASE.push(base);
  base += 1 << DISTANCE_EXTRA[code];
}
// The order in which a block gives the lengths of its code-length code.
const LENGTHS_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

// The canonical code of `lengths` (a length a symbol, 0 for none): how
// many codes each length has, and the symbols in the order of their codes.
function huffman(lengths) {
  const counts = new Uint16Array(16);
  for (const length of lengths) counts[length]++;
  counts[0] = 0;
  const next = new Uint16Array(16);
  for (let length = 1; length < 16; length++) next[length] = next[length - 1] + counts[length - 1];
  const symbols = new Uint16Array(lengths.length);
  lengths.forEach((length, symbol) => {
    if (length) symbols[next[length]++] = symbol;
  });
  return { counts, symbols };
}

function fixedCodes() {
  const literals = [];
  for (let symbol = 0; symbol < 288; symbol++) literals.push(symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8);
  return { literals: huffman(literals), distances: huffman(new Array(30).fill(5)) };
}

// The `size` bytes that `data` (a Uint8Array) inflates to; throws where
// the data is not deflate or inflates to another size.
export function inflate(data, size) {
  const out = new Uint8Array(size);
  let at = 0;
  let read = 0;
  let held = 0;
  let heldBits = 0;
  function fail(what) {
    throw new Error('the module\'s packed code is damaged: ' + what);
  }
  function bits(count) {
    while (heldBits < count) {
      if (read >= data.length) fail('it ends early');
      held |= data[read++] << heldBits;
      heldBits += 8;
    }
    const value = held & ((1 << count) - 1);
    held >>>= count;
    heldBits -= count;
    return value;
  }
  // A symbol of `code`, a bit at a time: the codes of each length follow
  // those of the length before, so `value`, the code read so far less the
  // first code of its length, is either one of this length or longer.
  function symbol(code) {
    let value = 0;
    let index = 0;
    for (let length = 1; length < 16; length++) {
      value = (value << 1) | bits(1);
      const count = code.counts[length];
      if (value < count) return code.symbols[index + value];
      index += count;
      value -= count;
    }
    return fail('a code that has no symbol');
  }
  function stored() {
    // The block starts at the next byte, with its length and its complement.
    held = 0;
    heldBits = 0;
    if (read + 4 > data.length) fail('it ends early');
    const length = data[read] | (data[read + 1] << 8);
    if ((length ^ (data[read + 2] | (data[read + 3] << 8))) !== 0xffff) fail('a stored block\'s length');
    read += 4;
    if (read + length > data.length || at + length > size) fail('a stored block too long');
    out.set(data.subarray(read, read + length), at);
    read += length;
    at += length;
  }
  function givenCodes() {
    const literalCount = bits(5) + 257;
    const distanceCount = bits(5) + 1;
    const lengthCodeCount = bits(4) + 4;
    const lengthLengths = new Array(19).fill(0);
    for (let i = 0; i < lengthCodeCount; i++) lengthLengths[LENGTHS_ORDER[i]] = bits(3);
    const lengthCode = huffman(lengthLengths);
    const lengths = [];
    while (lengths.length < literalCount + distanceCount) {
      const s = symbol(lengthCode);
      if (s < 16) {
        lengths.push(s);
      } else {
        if (s === 16 && !lengths.length) fail('a repeat with nothing before it');
        const repeated = s === 16 ? lengths[lengths.length - 1] : 0;
        const times = s === 16 ? 3 + bits(2) : s === 17 ? 3 + bits(3) : 11 + bits(7);
        for (let i = 0; i < times; i++) lengths.push(repeated);
      }
    }
    if (lengths.length > literalCount + distanceCount) fail('too many code lengths');
    return { literals: huffman(lengths.slice(0, literalCount)), distances: huffman(lengths.slice(literalCount)) };
  }
  function coded(codes) {
    for (;;) {
      const s = symbol(codes.literals);
      if (s < 256) {
        if (at >= size) fail('more bytes than the module has');
        out[at++] = s;
      } else if (s === 256) {
        return;
      } else {
        if (s > 285) fail('a length code out of range');
        const length = LENGTH_BASE[s - 257] + bits(LENGTH_EXTRA[s - 257]);
        const d = symbol(codes.distances);
        if (d > 29) fail('a distance code out of range');
        const distance = DISTANCE_BASE[d] + bits(DISTANCE_EXTRA[d]);
        if (distance > at) fail('a distance before the start');
        if (at + length > size) fail('more bytes than the module has');
        // Byte by byte: a match may overlap the bytes it makes.
        for (let i = 0; i < length; i++, at++) out[at] = out[at - distance];
      }
    }
  }
  let last = 0;
  while (!last) {
    last = bits(1);
    const type = bits(2);
    if (type === 0) stored();
    else if (type === 1) coded(fixedCodes());
    else if (type === 2) coded(givenCodes());
    else fail('a block of no type');
  }
  if (at !== size) fail(at + ' bytes, not ' + size);
  return out;
}
