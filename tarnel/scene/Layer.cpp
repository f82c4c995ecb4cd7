/*
 * Keeps a node's touch and Back key registrations in step with its settings and with whether it is
 * running, and draws the single-colour variant. The touch setters and onEnter/onExit lead to
 * updateTouchRegistration, which compares what is wanted with touchRegistered_ and registers or
 * unregisters only on a difference. The Back key has no such flag: the code adds or removes the
 * delegate when the setting or the running state changes. LayerColor adds a size and a colour at
 * init and submits one untextured quad when drawn.
 */
#include "tarnel/scene/Layer.h"

#include "tarnel/core/Director.h"
#include "tarnel/render/Renderer.h"

namespace tarnel {

// The caller gets an autoreleased pointer, so it must be added to a parent or retained to outlive
// the pool. A failed init deletes the layer and returns null.
Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Subclasses must call this first and stop on false. The size is read from the window once, here.
bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().getWinSize());
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Layer::~Layer() {
    // Normally undone on exit; a layer freed while registered must not stay behind.
    if (!Director::isAlive()) return;
    // Reached only while the Director lives, since layers may be freed during shutdown after it
    // has gone.
    Director& director = Director::instance();
    if (touchRegistered_) director.getTouchDispatcher().removeDelegate(this);
    // No flag records the key registration, so the dispatcher itself is asked.
    if (director.getKeypadDispatcher().hasDelegate(this)) director.getKeypadDispatcher().removeDelegate(this);
}

// --- Touch -----------------------------------------------------------------------------------

void Layer::setTouchEnabled(bool enabled) {
    // Before the layer runs this only stores the wish; onEnter then registers.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    updateTouchRegistration();
}

// The dispatcher receives the settings at registration, so a registered layer is taken out and put
// back to apply a new mode. An unregistered one just keeps the value for its next registration.
// The priority and swallowing setters work the same way.
void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    if (touchRegistered_) {
        unregisterFromTouchDispatcher();
        updateTouchRegistration();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchRegistered_) {
        unregisterFromTouchDispatcher();
        updateTouchRegistration();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (touchRegistered_) {
        unregisterFromTouchDispatcher();
        updateTouchRegistration();
    }
}

// Runs through updateTouchRegistration, which sets touchRegistered_ afterwards. An override must
// add this layer to the touch dispatcher, because unregistering later removes it from there.
void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& dispatcher = Director::instance().getTouchDispatcher();
    if (touchMode_ == TouchMode::OneByOne) {
        dispatcher.addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    } else {
        dispatcher.addStandardDelegate(this, touchPriority_);
    }
}

// Does nothing when not registered, so it can be called repeatedly.
void Layer::unregisterFromTouchDispatcher() {
    if (!touchRegistered_) return;
    Director::instance().getTouchDispatcher().removeDelegate(this);
    touchRegistered_ = false;
}

// Wanted means both enabled and running. Repeated calls in the same state change nothing, so the
// layer is never added twice by this path.
void Layer::updateTouchRegistration() {
    const bool wanted = touchEnabled_ && running_;
    if (wanted && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    } else if (!wanted && touchRegistered_) {
        unregisterFromTouchDispatcher();
    }
}

// --- Back key --------------------------------------------------------------------------------

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    // While not running only the setting changes; onEnter adds the delegate later.
    if (!running_) return;
    KeypadDispatcher& keypad = Director::instance().getKeypadDispatcher();
    if (enabled) {
        keypad.addDelegate(this);
    } else {
        keypad.removeDelegate(this);
    }
}

// --- Life ------------------------------------------------------------------------------------

void Layer::onEnter() {
    // Register before the children do, so they come first among equal priorities.
    running_ = true;
    // Needs running_ already set, since the check inside reads it.
    updateTouchRegistration();
    if (keypadEnabled_) Director::instance().getKeypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Cleared first so that updateTouchRegistration sees the layer as no longer wanted and
    // unregisters it. The touchEnabled_ setting survives, so entering again registers anew.
    running_ = false;
    updateTouchRegistration();
    if (keypadEnabled_) Director::instance().getKeypadDispatcher().removeDelegate(this);
    Node::onExit();
}

// --- LayerColor ------------------------------------------------------------------------------

LayerColor* LayerColor::create(const Color4B& color) { return create(color, -1, -1); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->init(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    // The qualified call matters: LayerColor::init() without arguments calls this overload, so a
    // virtual call here would recurse without end.
    if (!Layer::init()) return false;
    // A negative size means the window's.
    const Size win = Director::instance().getWinSize();
    // Each side is decided on its own: create(color, -1, 50) gives a strip as wide as the window
    // and 50 high. A size of 0 is kept as 0.
    setContentSize(Size(width < 0 ? win.width : width, height < 0 ? win.height : height));
    // The colour is split: red, green and blue go to the node's colour and alpha becomes its
    // opacity, so both can be changed later.
    color_ = Color3B{color.r, color.g, color.b};
    opacity_ = color.a;
    return true;
}

// The corners are transformed here, so the renderer receives world positions. The texture
// coordinates stay 0 because no texture is passed.
void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color4B c = displayColor();
    const float w = contentSize_.width;
    const float h = contentSize_.height;
    const auto corner = [&](float x, float y) {
        const Vec2 p = nodeToWorld.apply(Vec2(x, y));
        return Vertex{p.x, p.y, 0, 0, c};
    };
    // The corner order is (0, 0), (w, 0), (0, h), (w, h), row by row and not around the outline.
    const Quad quad{corner(0, 0), corner(w, 0), corner(0, h), corner(w, h)};
    renderer.submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&quad, 1});
}

}  // namespace tarnel
