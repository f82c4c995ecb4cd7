// What FlipX and FlipY need from a node: a picture that can be mirrored.
//
// A node class that can mirror its content also derives from Flippable; the flip actions
// find it with dynamic_cast and leave other nodes alone (with one log line).
//
//   class Sprite : public Node, public Flippable { ... setFlippedX(bool) override; ... };
//   sprite->runAction(FlipX::create(true));
#pragma once

namespace tarnel {

class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlippedX(bool flipped) = 0;
    virtual void setFlippedY(bool flipped) = 0;
};

}  // namespace tarnel
