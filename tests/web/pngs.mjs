// Small PNG files made byte by byte for the browser tests (filter None, one IDAT).
import { crc32, deflateSync } from 'node:zlib';

export function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  Buffer.from(body).copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

// `rows` are arrays of samples at colorType/depth, packed MSB first below 8 bits; `extra` are
// chunks before IDAT (PLTE, tRNS).
export function png({ width, height, colorType, depth, rows, extra = [] }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([depth, colorType, 0, 0, 0], 8);
  const lines = rows.map((samples) => {
    const bytes = depth === 16 ? Buffer.alloc(samples.length * 2) : Buffer.alloc(Math.ceil((samples.length * depth) / 8));
    samples.forEach((value, i) => {
      if (depth === 16) bytes.writeUInt16BE(value, i * 2);
      else if (depth === 8) bytes[i] = value;
      else bytes[Math.floor((i * depth) / 8)] |= value << (8 - depth - ((i * depth) % 8));
    });
    return Buffer.concat([Buffer.from([0]), bytes]);
  });
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        ...extra, chunk('IDAT', deflateSync(Buffer.concat(lines))), chunk('IEND', Buffer.alloc(0))]);
}
