// A particle list's packed embedded picture, unpacked without zlib (the browser build has none).
#include "tarnel/platform/web/Inflate.h"
#include "tarnel/scene/ParticleInflate.h"

namespace tarnel {

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed, size_t maxBytes) {
    return inflateStream(packed, InflateWrapper::Detect, maxBytes);
}

}  // namespace tarnel
