// A window-sized node that can take touches and the Back key.
//
// With touch enabled, a running layer registers with the touch dispatcher: all-at-once at
// priority 0 by default, or one-by-one (setTouchMode). With the Back key enabled it
// registers with the keypad dispatcher. Registration happens on entering the running scene
// (or at once when switched on while running) and is undone on leaving.
//
//   class Title : public Layer {
//       bool init() override { if (!Layer::init()) return false; setTouchEnabled(true); return true; }
//       void onTouchesBegan(const std::vector<Touch*>& touches) override { ... }
//       void onBackPressed() override { ... }
//   };
#pragma once

#include "tarnel/core/KeypadDispatcher.h"
#include "tarnel/core/TouchDispatcher.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

enum class TouchMode : uint8_t { AllAtOnce, OneByOne };

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // One-by-one mode only.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;
    // Registers with the touch dispatcher as configured; subclasses (menus) may override.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

private:
    void updateTouchRegistration();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
    bool touchRegistered_ = false;
};

// A layer filled with one colour (drawn with the colour-only shader).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init(const Color4B& color, float width, float height);
    bool init() override { return init(Color4B{0, 0, 0, 0}, -1, -1); }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

}  // namespace tarnel
