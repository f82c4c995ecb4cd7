// Synchronous PNG decoding and inflating for the browser build, where the game asks for a picture
// and needs its pixels now: fast-png and fflate, bundled by esbuild into the global tarnelCodec.
// The results follow the native decoder (libpng with expand, scale_16, gray_to_rgb, add_alpha):
// straight RGBA8, palettes and gray expanded, tRNS as alpha, 16-bit samples rounded to 8.
import { decode } from 'fast-png';
import { Gunzip, Unzlib, zlibSync } from 'fflate';

// Pushing the input a slice at a time lets a stream that unpacks too far be stopped early.
const kInflateSlice = 16384;

// gzip when it starts with the gzip magic, else zlib; {bytes}, or {error} when broken or over maxBytes.
function inflate(packed, maxBytes) {
  const chunks = [];
  let total = 0;
  let ended = false;
  const gzip = packed.length >= 2 && packed[0] === 0x1f && packed[1] === 0x8b;
  const onData = (chunk, final) => {
    total += chunk.length;
    if (total > maxBytes) throw new RangeError(`unpacks to more than ${maxBytes} bytes`);
    chunks.push(chunk);
    if (final) ended = true;
  };
  const stream = gzip ? new Gunzip(onData) : new Unzlib(onData);
  try {
    for (let at = 0; at < packed.length; at += kInflateSlice) {
      stream.push(packed.subarray(at, at + kInflateSlice), at + kInflateSlice >= packed.length);
    }
  } catch (error) {
    return { error: String(error && error.message ? error.message : error) };
  }
  if (!ended) return { error: 'the stream is cut short' };
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) { out.set(chunk, at); at += chunk.length; }
  // fflate leaves the checks to its caller; zlib, which the native build uses, makes them.
  const tail = new DataView(packed.buffer, packed.byteOffset, packed.byteLength);
  if (gzip) {
    if (packed.length < 18 || tail.getUint32(packed.length - 8, true) !== crc32(out) ||
        tail.getUint32(packed.length - 4, true) !== (total >>> 0)) {
      return { error: 'the gzip check or length does not match' };
    }
  } else if (packed.length < 6 || tail.getUint32(packed.length - 4) !== adler32(out)) {
    return { error: 'the zlib check does not match' };
  }
  return { bytes: out };
}

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xffffffff;
  for (let i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function adler32(bytes) {
  let a = 1;
  let b = 0;
  for (let i = 0; i < bytes.length;) {
    for (const end = Math.min(bytes.length, i + 5552); i < end; ++i) { a += bytes[i]; b += a; }
    a %= 65521;
    b %= 65521;
  }
  return ((b << 16) | a) >>> 0;
}

// Samples at the picture's depth brought to 8 bits, as libpng's expand and scale_16 do.
function toEightBits(depth) {
  if (depth === 16) return (value) => Math.floor((value * 255 + 32767) / 65535);
  if (depth === 8) return (value) => value;
  const top = (1 << depth) - 1;
  return (value) => Math.floor((value * 255) / top);
}

// The sample at `index` of a row packed at `depth` bits (or one element per sample at 8 and 16).
function sampleReader(data, depth, bytesPerRow) {
  if (depth >= 8) return (row, index) => data[row * bytesPerRow + index];
  const perByte = 8 / depth;
  const mask = (1 << depth) - 1;
  return (row, index) => {
    const byte = data[row * bytesPerRow + Math.floor(index / perByte)];
    return (byte >> (8 - depth * (1 + (index % perByte)))) & mask;
  };
}

// {width, height, rgba} or {error}.
function decodePng(bytes) {
  let png;
  try {
    png = decode(bytes, { checkCrc: true });
  } catch (error) {
    return { error: String(error && error.message ? error.message : error) };
  }
  return toRgba(png);
}

// fast-png's result as straight RGBA8, or {error}.
function toRgba(png) {
  const { width, height, depth, channels, data } = png;
  // fast-png lays out interlaced pictures of under 8 bits a sample one byte a pixel, which is
  // not their packing: refused rather than shown wrong.
  const rowSamples = width * channels;
  const bytesPerRow = depth < 8 ? Math.ceil((rowSamples * depth) / 8) : rowSamples;
  if (data.length !== bytesPerRow * height) return { error: 'interlaced pictures under 8 bits a sample are not read' };
  const plain = !png.palette && !(png.transparency && png.transparency.length) && depth === 8;
  if (plain && channels === 4) return { width, height, rgba: data };
  if (plain && channels === 3) {
    const rgba = new Uint8Array(width * height * 4);
    for (let from = 0, out = 0; out < rgba.length; from += 3, out += 4) {
      rgba[out] = data[from]; rgba[out + 1] = data[from + 1]; rgba[out + 2] = data[from + 2]; rgba[out + 3] = 255;
    }
    return { width, height, rgba };
  }
  const sample = sampleReader(data, depth, bytesPerRow);
  const eight = toEightBits(depth);
  const rgba = new Uint8Array(width * height * 4);
  const palette = png.palette;
  const key = png.transparency;  // gray or red, green, blue at the picture's depth
  const keyed = !palette && key && key.length === (channels === 1 ? 1 : 3) && (channels === 1 || channels === 3);
  for (let y = 0, out = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x, out += 4) {
      const first = x * channels;
      if (palette) {
        const entry = palette[sample(y, first)];
        if (!entry) return { error: 'a pixel names a colour the palette does not have' };
        rgba[out] = entry[0]; rgba[out + 1] = entry[1]; rgba[out + 2] = entry[2];
        rgba[out + 3] = entry.length > 3 ? entry[3] : 255;
        continue;
      }
      if (channels <= 2) {
        const gray = sample(y, first);
        rgba[out] = rgba[out + 1] = rgba[out + 2] = eight(gray);
        rgba[out + 3] = channels === 2 ? eight(sample(y, first + 1)) : (keyed && gray === key[0] ? 0 : 255);
      } else {
        const r = sample(y, first), g = sample(y, first + 1), b = sample(y, first + 2);
        rgba[out] = eight(r); rgba[out + 1] = eight(g); rgba[out + 2] = eight(b);
        rgba[out + 3] = channels === 4 ? eight(sample(y, first + 3))
                      : (keyed && r === key[0] && g === key[1] && b === key[2] ? 0 : 255);
      }
    }
  }
  return { width, height, rgba };
}

// A made-up picture decoded a few times while the pack downloads: the first pictures the game asks
// for then meet compiled code instead of a cold interpreter (several times faster on the first
// frame's picture).
function warmUp() {
  const width = 256;
  const height = 128;
  const rows = new Uint8Array(height * (1 + width * 3));
  for (let y = 0, at = 0; y < height; ++y) {
    rows[at++] = y % 5;  // every filter type
    for (let x = 0; x < width * 3; ++x) rows[at++] = (x * 7 + y * 13 + ((x * y) >> 5)) & 0xff;
  }
  const chunk = (type, body) => {
    const out = new Uint8Array(12 + body.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, body.length);
    for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
    out.set(body, 8);
    return out;
  };
  const header = new Uint8Array(13);
  new DataView(header.buffer).setUint32(0, width);
  new DataView(header.buffer).setUint32(4, height);
  header.set([8, 2, 0, 0, 0], 8);
  const parts = [new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                 chunk('IDAT', zlibSync(rows)), chunk('IEND', new Uint8Array(0))];
  const png = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  parts.reduce((at, part) => { png.set(part, at); return at + part.length; }, 0);
  for (let i = 0; i < 4; ++i) toRgba(decode(png));  // no CRCs written, none checked
}

globalThis.tarnelCodec = { decodePng, inflate, warmUp };
