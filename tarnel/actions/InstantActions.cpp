/*
 * Applies one-shot changes to a node, each in a single update call that ignores the time it is
 * given. The arguments of create are kept as fields by init, and update reads them together with
 * target_. Clones, and the reverses defined here, are built through create from those fields
 * alone, so no running state is carried over. Updates that change a node do nothing while target_
 * is null.
 */
#include "tarnel/actions/InstantActions.h"

#include "tarnel/actions/Flippable.h"
#include "tarnel/base/Log.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

// --- Visibility --------------------------------------------------------------------------------

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
// Show and Hide reverse into each other, which is why both return the base type here and not their
// own.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    // The state is read when the action fires, so two toggles in a row leave the node as it was.
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

// --- Callbacks ---------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}
bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}
void CallFunc::update(float) {
    // A copy: the call may stop and free this action.
    if (auto function = function_) function();
}
CallFunc* CallFunc::clone() const { return create(function_); }
CallFunc* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>(std::move(function));
}
bool CallFuncN::init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
}
// Unlike the node-changing actions, this still calls out when target_ is null, so the function
// must cope with a null node.
void CallFuncN::update(float) {
    if (auto function = function_) function(target_);
}
CallFuncN* CallFuncN::clone() const { return create(function_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }

// --- Place, flips, removal ---------------------------------------------------------------------

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

namespace {
// Flippable is not a base of Node, so the cast has to cross to a sibling base of the real object
// at run time. A null target returns quietly; only a node of the wrong kind is logged.
Flippable* flippableOf(Node* target) {
    if (!target) return nullptr;
    auto* flippable = dynamic_cast<Flippable*>(target);
    if (!flippable) log("actions: %s cannot be flipped, flip ignored", nodeClassName(*target).c_str());
    return flippable;
}
}  // namespace

FlipX* FlipX::create(bool flipped) { return createAutoreleased<FlipX>(flipped); }
bool FlipX::init(bool flipped) {
    flipped_ = flipped;
    return true;
}
void FlipX::update(float) {
    if (Flippable* flippable = flippableOf(target_)) flippable->setFlippedX(flipped_);
}
FlipX* FlipX::clone() const { return create(flipped_); }
// The opposite flag, not the earlier state: FlipX(true) on a node already mirrored changes
// nothing, yet its reverse unmirrors it.
FlipX* FlipX::reverse() const { return create(!flipped_); }

FlipY* FlipY::create(bool flipped) { return createAutoreleased<FlipY>(flipped); }
bool FlipY::init(bool flipped) {
    flipped_ = flipped;
    return true;
}
void FlipY::update(float) {
    if (Flippable* flippable = flippableOf(target_)) flippable->setFlippedY(flipped_);
}
FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    // Removal may drop the last reference to the node, so nothing after this call touches it.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

}  // namespace tarnel
