// Packed particle pictures through zlib.
#include "tarnel/scene/ParticleInflate.h"

#include <zlib.h>

namespace tarnel {

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed, size_t maxBytes) {
    z_stream stream{};
    // Window bits of 15 allow the largest window, and adding 32 makes zlib tell gzip from zlib by
    // the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Checked after each chunk, so the buffer passes the limit by at most one chunk before the
        // work is given up.
        if (out.size() > maxBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        // Input used up with room left in the chunk means a truncated stream; a full chunk may
        // have more output waiting.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace tarnel
