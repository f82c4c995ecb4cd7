// What Animate needs from a node: a picture that can be swapped for another texture.
//
// A node class that shows a texture also derives from TextureSwappable; Animate finds it
// with dynamic_cast and leaves other nodes alone (with one log line).
//
//   class Sprite : public Node, public TextureSwappable { ... };
//   sprite->runAction(Animate::create(walkAnimation));
#pragma once

namespace tarnel {

class Texture2D;

class TextureSwappable {
public:
    virtual ~TextureSwappable() = default;
    // Shows the whole of `texture`.
    virtual void setTexture(Texture2D* texture) = 0;
    virtual Texture2D* getTexture() const = 0;
};

}  // namespace tarnel
