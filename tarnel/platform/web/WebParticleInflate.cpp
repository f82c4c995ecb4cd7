// A particle list's packed embedded picture, unpacked by a JS library (tarnel_codec: fflate).
#include <cstdlib>

#include "tarnel/platform/web/WebBridge.h"
#include "tarnel/scene/ParticleInflate.h"

namespace tarnel {

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed, size_t maxBytes) {
    size_t length = 0;
    auto* bytes = static_cast<uint8_t*>(tarnel_web_inflate(packed.data(), packed.size(), maxBytes, &length));
    if (!bytes) return std::nullopt;
    std::vector<uint8_t> out(bytes, bytes + length);
    std::free(bytes);
    return out;
}

}  // namespace tarnel
