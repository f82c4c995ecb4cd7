// The browser build's picture decoder as bundled (BUILD_WEB_DIR/tarnel_codec.js), run in Node:
// every PNG colour type and depth comes out as the native decoder gives it (libpng with expand,
// scale_16, gray_to_rgb and add_alpha: straight RGBA8, tRNS as alpha), broken files are refused
// with a reason, and packed streams unpack as zlib packs them, within their limit.
//   node --test tests/web/codec.test.mjs   with BELVARO_WEB_BUILD_DIR set (default build-web)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { deflateSync, gzipSync } from 'node:zlib';
import { chunk, png } from './pngs.mjs';

const buildDir = process.env.BELVARO_WEB_BUILD_DIR || 'build-web';
vm.runInThisContext(readFileSync(path.join(buildDir, 'tarnel_codec.js'), 'utf8'));
const codec = globalThis.tarnelCodec;

const u16 = (...values) => {
  const out = Buffer.alloc(values.length * 2);
  values.forEach((v, i) => out.writeUInt16BE(v, i * 2));
  return out;
};

// Two pixels a row, two rows; `rgba` is what libpng hands the native build for the same file.
const cases = [
  { name: 'gray 1 bit', colorType: 0, depth: 1, rows: [[0, 1], [1, 0]],
    rgba: [0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255] },
  { name: 'gray 2 bits', colorType: 0, depth: 2, rows: [[1, 2], [3, 0]],
    rgba: [85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255, 0, 0, 0, 255] },
  { name: 'gray 4 bits with a tRNS key', colorType: 0, depth: 4, rows: [[5, 15], [0, 5]], extra: [chunk('tRNS', u16(5))],
    rgba: [85, 85, 85, 0, 255, 255, 255, 255, 0, 0, 0, 255, 85, 85, 85, 0] },
  { name: 'gray 16 bits rounded', colorType: 0, depth: 16, rows: [[0x8080, 0x807f], [0xffff, 0x0080]],
    rgba: [128, 128, 128, 255, 128, 128, 128, 255, 255, 255, 255, 255, 0, 0, 0, 255] },
  { name: 'gray and alpha 8 bits', colorType: 4, depth: 8, rows: [[10, 20, 30, 40], [50, 60, 70, 80]],
    rgba: [10, 10, 10, 20, 30, 30, 30, 40, 50, 50, 50, 60, 70, 70, 70, 80] },
  { name: 'RGB 8 bits', colorType: 2, depth: 8, rows: [[1, 2, 3, 4, 5, 6], [7, 8, 9, 10, 11, 12]],
    rgba: [1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255] },
  { name: 'RGB 8 bits with a tRNS key', colorType: 2, depth: 8, rows: [[1, 2, 3, 4, 5, 6], [1, 2, 4, 1, 2, 3]],
    extra: [chunk('tRNS', u16(1, 2, 3))], rgba: [1, 2, 3, 0, 4, 5, 6, 255, 1, 2, 4, 255, 1, 2, 3, 0] },
  { name: 'RGB 16 bits', colorType: 2, depth: 16, rows: [[0xffff, 0, 0x1234, 1, 2, 3], [0, 0, 0, 0xff00, 0xff00, 0xff00]],
    rgba: [255, 0, 18, 255, 0, 0, 0, 255, 0, 0, 0, 255, 254, 254, 254, 255] },
  { name: 'palette 2 bits with tRNS shorter than PLTE', colorType: 3, depth: 2, rows: [[0, 1], [2, 1]],
    extra: [chunk('PLTE', Buffer.from([255, 0, 0, 0, 255, 0, 0, 0, 255])), chunk('tRNS', Buffer.from([128]))],
    rgba: [255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255] },
  { name: 'palette 8 bits', colorType: 3, depth: 8, rows: [[1, 0], [0, 1]],
    extra: [chunk('PLTE', Buffer.from([9, 8, 7, 6, 5, 4]))], rgba: [6, 5, 4, 255, 9, 8, 7, 255, 9, 8, 7, 255, 6, 5, 4, 255] },
  { name: 'RGBA 8 bits', colorType: 6, depth: 8, rows: [[1, 2, 3, 4, 5, 6, 7, 8], [9, 10, 11, 12, 13, 14, 15, 16]],
    rgba: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16] },
  { name: 'RGBA 16 bits', colorType: 6, depth: 16, rows: [[0xffff, 0x8000, 0, 0x7fff, 0, 0, 0, 0], [1, 1, 1, 1, 0xfffe, 0xfffe, 0xfffe, 0xfffe]],
    rgba: [255, 128, 0, 127, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255] },
];

test('every colour type and depth decodes as the native decoder gives it', () => {
  for (const kind of cases) {
    const picture = codec.decodePng(png({ width: 2, height: 2, ...kind }));
    assert.equal(picture.error, undefined, `${kind.name}: ${picture.error}`);
    assert.deepEqual([picture.width, picture.height], [2, 2], kind.name);
    assert.deepEqual([...picture.rgba], kind.rgba, kind.name);
  }
});

test('a picture of the pack decodes to its own size', () => {
  const picture = codec.decodePng(readFileSync(path.join(buildDir, 'icon.png')));
  assert.equal(picture.error, undefined);
  assert.equal(picture.rgba.length, picture.width * picture.height * 4);
  assert.ok(picture.rgba.some((value, i) => i % 4 === 3 && value === 255), 'some of it is opaque');
});

test('broken files are refused with a reason, never thrown', () => {
  const good = png({ width: 2, height: 2, ...cases[5] });
  const flipped = Buffer.from(good);
  flipped[good.length - 20] ^= 0xff;  // inside IDAT: its CRC no longer matches
  const badIndex = png({ width: 2, height: 2, colorType: 3, depth: 8, rows: [[0, 5], [0, 0]],
                         extra: [chunk('PLTE', Buffer.from([1, 2, 3]))] });
  for (const [what, bytes] of [['cut short', good.subarray(0, good.length - 30)], ['a broken CRC', flipped],
                               ['not a PNG', Buffer.from('GIF89a not a picture at all')], ['empty', Buffer.alloc(0)],
                               ['an index past the palette', badIndex]]) {
    const picture = codec.decodePng(bytes);
    assert.equal(typeof picture.error, 'string', what);
    assert.ok(picture.error.length > 0, what);
  }
});

test('packed streams unpack as zlib packs them, and no further than their limit', () => {
  const plain = Buffer.from('particle picture '.repeat(5000));
  for (const [what, packed] of [['gzip', gzipSync(plain)], ['zlib', deflateSync(plain)]]) {
    const result = codec.inflate(packed, plain.length);
    assert.equal(result.error, undefined, what);
    assert.deepEqual(Buffer.from(result.bytes), plain, what);
    assert.match(codec.inflate(packed, plain.length - 1).error, /more than/, `${what} over its limit`);
    assert.ok(codec.inflate(packed.subarray(0, packed.length - 8), plain.length).error, `${what} cut short`);
    const wrongCheck = Buffer.from(packed);
    wrongCheck[packed.length - (what === 'gzip' ? 8 : 1)] ^= 1;
    assert.match(codec.inflate(wrongCheck, plain.length).error, /check/, `${what} with a wrong check`);
  }
  assert.ok(codec.inflate(Buffer.from('not packed at all'), 1000).error, 'garbage');
});
