// Many sprites of one texture drawn in a single submitQuads call.
//
// Children must be sprites of the batch's texture (others are refused with a log line).
// Their z-order, transforms, visibility, opacity and tint behave as for ordinary sprites;
// sprites nested under those sprites are drawn too.
//
//   auto* stars = SpriteBatchNode::create("star.png", 32);
//   for (int i = 0; i < 10; ++i) stars->addChild(Sprite::createWithTexture(stars->getTexture()));
#pragma once

#include <string>
#include <vector>

#include "tarnel/base/RefPtr.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

class Sprite;

class SpriteBatchNode : public Node {
public:
    // Through the texture cache; an unusable file gives a batch that draws nothing.
    // `capacity` is how many sprites to reserve room for.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = 29);
    bool initWithTexture(Texture2D* texture, size_t capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    SpriteBatchNode() = default;

private:
    void collectQuads(const Node& node, const AffineTransform& nodeToWorld);

    RefPtr<Texture2D> texture_;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    std::vector<Quad> quads_;  // reused every frame
};

}  // namespace tarnel
