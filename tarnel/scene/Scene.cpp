/*
 * Builds window-sized scene nodes and picks the name a scene carries in traces.
 */
#include "tarnel/scene/Scene.h"

#include "tarnel/core/Director.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().getWinSize());
    // With the anchor ignored for placement, position (0, 0) puts the scene's bottom-left corner
    // at the origin, although the anchor itself is at the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

std::string Scene::traceName() const {
    for (const Node* child : getChildren()) {
        if (dynamic_cast<const Layer*>(child)) return nodeClassName(*child);
    }
    return nodeClassName(*this);
}

}  // namespace tarnel
