// Colours: 8-bit RGB tints, 8-bit RGBA and float RGBA.
#pragma once

#include <cstdint>

namespace tarnel {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    // Only declared here, since Color3B is still incomplete inside its own body; the definitions
    // follow the struct.
    static const Color3B WHITE;
    static const Color3B BLACK;
};
// inline lets every source file that includes this header share one definition.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace tarnel
