/*
 * Reads a framebuffer into a tightly packed RGBA image, bottom row first as GL delivers it, and
 * flips the rows in place for callers that want the top row first.
 */
#include "tarnel/render/gles/GlPixels.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace tarnel {

Image readFramebufferBottomUp(uint32_t framebuffer, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    // Widened before multiplying, so large sizes do not overflow int.
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

Image readFramebufferTopDown(uint32_t framebuffer, int width, int height) {
    Image image = readFramebufferBottomUp(framebuffer, width, height);
    flipRows(image);
    return image;
}

void flipRows(Image& image) {
    const size_t stride = static_cast<size_t>(image.width) * 4;
    // Swaps rows from both ends inwards: with 5 rows, 0 and 4, then 1 and 3, while row 2 stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.rgba.begin() + top * stride, image.rgba.begin() + (top + 1) * stride,
                         image.rgba.begin() + bottom * stride);
    }
}

}  // namespace tarnel
