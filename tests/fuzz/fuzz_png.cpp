// libFuzzer target: PNG decoding must refuse bad data with a log line, never crash or over-read.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "tarnel/base/Log.h"
#include "tarnel/render/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process; refusals are expected on almost every input and would flood the
    // output.
    static const bool quiet = [] {
        tarnel::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const auto image = tarnel::decodePng(std::span<const uint8_t>(data, size), "fuzz.png");
    if (image) {
        // A refused image is fine, but an accepted one must have sides from 1 to the limit and
        // exactly four bytes a pixel: 2 by 3 needs 24. The cast makes the product a size_t before
        // it can overflow an int.
        const bool consistent = image->width > 0 && image->height > 0 && image->width <= tarnel::kMaxImageSide &&
                                image->height <= tarnel::kMaxImageSide &&
                                image->rgba.size() == static_cast<size_t>(image->width) * image->height * 4;
        if (!consistent) std::abort();
    }
    return 0;
}
