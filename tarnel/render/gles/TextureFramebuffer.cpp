/*
 * Creates a texture and framebuffer as a pair and deletes them as one, so a failed creation leaves
 * no GL objects behind.
 */
#include "tarnel/render/gles/TextureFramebuffer.h"

#include <GLES2/gl2.h>

namespace tarnel {

// `out` is written only on success and its old names are not deleted, so pass an empty one.
uint32_t makeTextureFramebuffer(int width, int height, TextureFramebuffer& out) {
    TextureFramebuffer made;
    glGenTextures(1, &made.texture);
    glBindTexture(GL_TEXTURE_2D, made.texture);
    // The default minifying filter reads mipmaps, and with only level 0 present the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null pixels allocate storage with undefined contents; draw or clear before reading.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &made.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, made.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made.texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        out = made;
    } else {
        deleteTextureFramebuffer(made);
    }
    return status;
}

void deleteTextureFramebuffer(TextureFramebuffer& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) glDeleteTextures(1, &target.texture);
    target = {};
}

}  // namespace tarnel
