// Reading framebuffers back into Images, shared by the EGL context and the renderer.
//
//   Image shot = readFramebufferTopDown(fbo, 1280, 720);   // rows top-down
#pragma once

#include <cstddef>
#include <cstdint>

#include "tarnel/render/Image.h"

namespace tarnel {

// RGBA rows as glReadPixels gives them (bottom row first); the previous binding is restored.
Image readFramebufferBottomUp(uint32_t framebuffer, int width, int height);
// The same with rows flipped to top-down, as Image expects.
Image readFramebufferTopDown(uint32_t framebuffer, int width, int height);
// Reverses the row order in place.
void flipRows(Image& image);

}  // namespace tarnel
