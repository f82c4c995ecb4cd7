// The root of what is on screen: window-sized, placed by its bottom-left corner.
//
//   Scene* scene = Scene::create();
//   scene->addChild(MyLayer::create());
//   Director::instance().runWithScene(scene);
#pragma once

#include "tarnel/scene/Node.h"

namespace tarnel {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // The scene's name in traces: the class of its first child layer (transitions name themselves).
    virtual std::string traceName() const;
    // Transition scenes answer true: the director then leaves entering and leaving of the
    // scenes they hold to them.
    virtual bool isTransition() const { return false; }

protected:
    Scene() = default;
};

}  // namespace tarnel
