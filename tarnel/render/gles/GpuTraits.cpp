/*
 * Sorts a GPU into tiled, software or immediate-mode by searching its two driver strings for known
 * words, ignoring case. The lists are tried in turn and the first hit in either string decides, so
 * their order is part of the result.
 */
#include "tarnel/render/gles/GpuTraits.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tarnel {
namespace {

bool mentions(std::string_view text, std::string_view word) {
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 must arrive
    // as unsigned char.
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::string haystack(text.size(), '\0');
    std::transform(text.begin(), text.end(), haystack.begin(), lower);
    std::string needle(word.size(), '\0');
    std::transform(word.begin(), word.end(), needle.begin(), lower);
    return haystack.find(needle) != std::string::npos;
}

}  // namespace

GpuTraits gpuTraitsFor(std::string_view renderer, std::string_view vendor) {
    // Tilers first: some report a desktop-sounding vendor (an AMD-based phone GPU, say).
    static constexpr std::string_view kTilers[] = {"mali", "immortalis", "adreno", "powervr", "apple",
                                                    "videocore", "vivante", "xclipse", "maleoon", "lima",
                                                    "panfrost", "freedreno", "etnaviv", "v3d"};
    for (std::string_view name : kTilers) {
        if (mentions(renderer, name) || mentions(vendor, name)) return {};
    }
    // Must stay ahead of the immediate-mode list: a software rasteriser whose strings also contain
    // "intel" or "amd" would otherwise return with rastersInSoftware false.
    static constexpr std::string_view kSoftware[] = {"llvmpipe", "softpipe", "swiftshader"};
    for (std::string_view name : kSoftware) {
        if (mentions(renderer, name) || mentions(vendor, name)) {
            return {.drawsAsSubmitted = true, .rastersInSoftware = true};
        }
    }
    static constexpr std::string_view kImmediate[] = {"geforce", "nvidia", "radeon", "amd", "intel"};
    for (std::string_view name : kImmediate) {
        if (mentions(renderer, name) || mentions(vendor, name)) return {.drawsAsSubmitted = true};
    }
    // Two empty strings end here too, as no listed word is found in them: both flags stay false.
    return {};
}

}  // namespace tarnel
