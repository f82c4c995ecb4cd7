// A colour texture with a framebuffer that draws into it: off-screen frames and backdrop copies.
//
//   TextureFramebuffer target;
//   if (const auto status = makeTextureFramebuffer(1280, 720, target); status != GL_FRAMEBUFFER_COMPLETE) ...
#pragma once

#include <cstdint>

namespace tarnel {

struct TextureFramebuffer {
    uint32_t texture = 0;
    uint32_t framebuffer = 0;
};

// An RGBA width x height texture (nearest sampling, clamped at the edges) and a framebuffer on it,
// left bound. Returns the framebuffer's status; unless it is complete both are deleted again, `out`
// stays empty and the caller binds its own framebuffer back.
uint32_t makeTextureFramebuffer(int width, int height, TextureFramebuffer& out);
// Deletes both (the context must be current) and empties `target`.
void deleteTextureFramebuffer(TextureFramebuffer& target);

}  // namespace tarnel
