/*
 * Turns float samples into a RIFF file: a 44-byte header, then the samples in order. Every number
 * goes out low byte first, whatever the host's byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {
namespace {

void put32(std::ofstream& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

void put16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first eight bytes, so 100 samples (200 data bytes) give 236.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second at two bytes per mono sample: 44100 gives 88200.
    put32(out, static_cast<uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps +1 inside int16_t; 0.5 becomes 16384.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        put16(out, static_cast<uint16_t>(value));
    }
    return static_cast<bool>(out);
}

}  // namespace soundgen
