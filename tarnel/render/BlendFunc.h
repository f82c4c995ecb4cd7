// GL blend factors as plain numbers (the particle property lists store them this way too).
#pragma once

#include <cstdint>

namespace tarnel {

namespace blend {
inline constexpr uint32_t ZERO = 0;
inline constexpr uint32_t ONE = 1;
inline constexpr uint32_t SRC_COLOR = 0x0300;
inline constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t SRC_ALPHA = 0x0302;
inline constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t DST_ALPHA = 0x0304;
inline constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t DST_COLOR = 0x0306;
inline constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
// True for the factors GL ES 2 accepts in glBlendFunc.
bool isValidFactor(uint32_t factor);
}  // namespace blend

struct BlendFunc {
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;

    // The default for premultiplied textures.
    static constexpr BlendFunc premultiplied() { return {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc straightAlpha() { return {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {blend::SRC_ALPHA, blend::ONE}; }
    static constexpr BlendFunc disabled() { return {blend::ONE, blend::ZERO}; }
};

}  // namespace tarnel
