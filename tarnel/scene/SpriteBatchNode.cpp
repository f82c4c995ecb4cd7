/*
 * Gathers the quads of a tree of sprites into one buffer and submits them with one texture and one
 * blend function. addChild checks direct children against the batch's texture; visit then starts
 * the walk, and collectQuads carries each node's world transform down to its children while
 * appending quads. The order of the buffer is the drawing order, so the walk has to follow the
 * z-order.
 */
#include "tarnel/scene/SpriteBatchNode.h"

#include "tarnel/base/Log.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    // Not yet autoreleased at this point, so a failed batch is deleted directly.
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!Node::init()) return false;
    texture_ = texture;
    quads_.reserve(capacity);
    return true;
}

void SpriteBatchNode::addChild(Node* child) {
    // Both short forms go through the three-argument one, so its texture check covers them.
    if (child) addChild(child, child->getLocalZOrder(), child->getTag());
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->getTag());
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || !texture_ || sprite->getTexture() != texture_.get()) {
        log("sprite batch: refused a child that is not a sprite of %s",
            texture_ ? texture_->getSourcePath().c_str() : "(no texture)");
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_ || !texture_) return;
    // Clearing keeps the vector's storage, so later frames need no new allocation unless the
    // sprites outgrow it.
    quads_.clear();
    const AffineTransform nodeToWorld = parentToWorld.after(nodeToParentTransform());
    for (Node* child : getChildren()) {
        if (child->isVisible()) collectQuads(*child, nodeToWorld.after(child->nodeToParentTransform()));
    }
    if (!quads_.empty()) renderer.submitQuads(texture_.get(), blendFunc_, ShaderKind::TextureColor, quads_);
}

// Same order as Node::visit: negative z first, then the sprite, then the rest.
void SpriteBatchNode::collectQuads(const Node& node, const AffineTransform& nodeToWorld) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    bool ownDone = false;
    auto addOwn = [&] {
        // The texture is tested again because nested children never passed through this batch's
        // addChild, and a sprite can change its picture after joining. A node that fails adds no
        // quad, but its children are still walked.
        if (!ownDone && sprite && sprite->getTexture() == texture_.get() && !sprite->getContentSize().isEmpty())
            quads_.push_back(sprite->quadFor(nodeToWorld));
        ownDone = true;
    };
    for (Node* child : node.getChildren()) {
        // Relies on the children being sorted by z: with -1, 0 and 2, the node's own quad lands
        // between -1 and 0.
        if (child->getLocalZOrder() >= 0) addOwn();
        if (child->isVisible()) collectQuads(*child, nodeToWorld.after(child->nodeToParentTransform()));
    }
    // Covers a node with no children or only negative ones; otherwise ownDone makes it do nothing.
    addOwn();
}

}  // namespace tarnel
