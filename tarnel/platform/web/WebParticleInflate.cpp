// The browser build has no zlib: a packed embedded particle picture is refused with a log
// line (the game's particle lists name their picture files instead), and the list falls back
// to its texture file as for any unusable embedded picture.
#include "tarnel/base/Log.h"
#include "tarnel/scene/ParticleInflate.h"

namespace tarnel {

std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed, size_t) {
    log("particles: a packed embedded picture (%zu bytes) cannot be unpacked in the browser build", packed.size());
    return std::nullopt;
}

}  // namespace tarnel
