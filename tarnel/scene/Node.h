// The scene-graph node: transform, look, children, actions and timers.
//
// A child's position is in its parent's space, whose origin is the parent's bottom-left
// corner. Children draw in z order (equal z in the order added); a negative z draws
// before the parent. A node is "running" while it is part of the running scene.
//
//   auto* n = Node::create();
//   n->setPosition(Vec2(100, 50));
//   n->setScale(0.5f);
//   parent->addChild(n, 2, kTagBadge);
//   n->runAction(RotateBy::create(1.0f, 90));
//   n->scheduleOnce(&MyLayer::later, 0.5f);   // members of a Node subclass
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/base/LiveCounter.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/SlotPool.h"
#include "tarnel/scene/DrawRecord.h"

namespace tarnel {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;
struct ActionTargetEntry;
struct ScheduleTargetRecord;

// Identifies a scheduled callback: the same key on the same target is the same callback.
using ScheduleKey = std::string;

// A key for a member function, so scheduling &T::f twice names one callback.
template <typename T>
ScheduleKey scheduleKeyFor(void (T::*method)(float)) {
    char bytes[sizeof(method)];
    std::memcpy(bytes, &method, sizeof(method));
    ScheduleKey key = "member:";
    static const char* hex = "0123456789abcdef";
    for (char c : bytes) {
        key += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
        key += hex[static_cast<unsigned char>(c) & 0xf];
    }
    return key;
}

inline constexpr unsigned kRepeatForever = 0xfffffffeu;
inline constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    // Nodes made together lie together (see SlotPool): a walk over the children in the order they
    // were added walks memory forwards, and a free is a bit cleared, not a trip through malloc.
    static void* operator new(size_t bytes) {
        return SlotPool::kEnabled ? nodeSlotPool().allocate(bytes) : ::operator new(bytes);
    }
    static void operator delete(void* node, size_t bytes) noexcept {
        if constexpr (SlotPool::kEnabled) {
            nodeSlotPool().deallocate(node, bytes);
        } else {
            ::operator delete(node);
        }
    }

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- Tree -------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // First child with the tag, or null.
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z, then order of adding).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children().size(); }
    Node* getParent() const { return parent_; }
    // `cleanup` stops the child's actions and timers (and its children's).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);

    // --- Transform --------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised: (0, 0) bottom-left, (1, 1) top-right of the content rectangle.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // Scenes and layers are placed by their bottom-left corner; the anchor stays the pivot.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- Look -------------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }

    virtual void setLocalZOrder(int localZOrder);
    void setZOrder(int z) { setLocalZOrder(z); }
    int getLocalZOrder() const { return localZOrder_; }
    int getZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name);
    const std::string& getName() const;

    // --- Space conversion -------------------------------------------------------------------
    // Kept until the position, anchor, content size, scale or rotation changes.
    const AffineTransform& nodeToParentTransform() const {
        if (transformDirty_) updateTransform();
        return toParent_;
    }
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle after this node's transform, in the parent's space (children do not count).
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // --- Life in the running scene ----------------------------------------------------------
    // A parent enters before its children; children in the order they were added.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and timers of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Drawing ----------------------------------------------------------------------------
    // Draws children with negative z, then this node, then the rest; nothing when hidden.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node's own content; `nodeToWorld` is its full transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // Fills `record` so the parent can draw this node from it until it changes; false when only
    // a visit draws it right (it has children, or its class draws or visits in a way of its own).
    virtual bool describeDraw(DrawRecord& record) const;

    // --- Actions ----------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    // Stops the actions that may still call out of the engine (Action::callsOut).
    void stopActionsThatCallOut();
    Action* getActionByTag(int tag) const;
    // Actions not yet done.
    size_t getNumberOfRunningActions() const;

    // --- Timers -----------------------------------------------------------------------------
    // update(dt) every frame, lower priority values first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Repeats `repeat` more times after the first call (kRepeatForever for ever); interval 0 = every frame.
    void schedule(std::function<void(float)> callback, const ScheduleKey& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // Once, after `delay` seconds (0: next frame). While a call with the same key is pending,
    // asking again keeps that one call at its first due time.
    void scheduleOnce(std::function<void(float)> callback, const ScheduleKey& key, float delay);
    void unschedule(const ScheduleKey& key);
    bool isScheduled(const ScheduleKey& key) const;
    void unscheduleAllCallbacks();

    template <typename T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        schedule(bindMember(method), scheduleKeyFor(method), interval, repeat, delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleOnce(bindMember(method), scheduleKeyFor(method), delay);
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) {
        unschedule(scheduleKeyFor(method));
    }
    template <typename T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(scheduleKeyFor(method));
    }

    // Pauses / resumes both timers and actions of this node.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    Node() = default;

    // Orders children by z, then by arrival; called lazily before drawing and lookups.
    void sortChildrenIfNeeded() const {
        if (childrenNeedSort_) sortChildren();
    }
    // Premultiplied vertex colour for this node's own opacity and tint.
    Color4B displayColor() const {
        // Most nodes are opaque, and (c * 255 + 127) / 255 is c.
        if (opacity_ == 255) return Color4B{color_.r, color_.g, color_.b, 255};
        const auto premultiply = [this](uint8_t c) { return static_cast<uint8_t>((c * opacity_ + 127) / 255); };
        return Color4B{premultiply(color_.r), premultiply(color_.g), premultiply(color_.b), opacity_};
    }

    // Tells the parent that what describeDraw gives has changed: every setter of what it reads
    // calls this.
    void drawChanged();

    template <typename T>
    std::function<void(float)> bindMember(void (T::*method)(float)) {
        T* self = static_cast<T*>(this);
        return [self, method](float dt) { (self->*method)(dt); };
    }

    // Read freely by subclasses; changed only through the setters, which keep the cached
    // transform and the parent's draw record in step. What a frame reads of a node it visits
    // comes in its first 64 bytes (with Ref's vptr and count): flags, look, z, cached transform,
    // children and size. A leaf's children list is a null pointer and the flags are bits.
    bool visible_ : 1 = true;
    mutable bool childrenNeedSort_ : 1 = false;
    mutable bool transformDirty_ : 1 = true;
    bool running_ : 1 = false;
    bool ignoreAnchorPointForPosition_ : 1 = false;

private:
    bool leaving_ : 1 = false;  // marked while removeAllChildren takes it out
    bool updateScheduled_ : 1 = false;

protected:
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    int localZOrder_ = 0;
    mutable AffineTransform toParent_;

private:
    // Out of line: most nodes are leaves. Kept once made, with the arrival counter, which only
    // a parent needs.
    // The children a removal of all or a walk of callbacks is going through, retained only once a
    // callback changes the list.
    struct LeavingChildren {
        std::vector<Node*> nodes;
        bool retained = false;
    };
    struct ChildList {
        std::vector<Node*> nodes;  // retained
        // One a child, in the order of `nodes`, while `recordsInOrder`; a change of the list (but
        // for a child added on top) or of a child's z clears that, and the next visit fills them.
        std::vector<DrawRecord> records;
        size_t negativeCount = 0;  // of the records, those of children with z < 0
        bool recordsInOrder = false;
        uint32_t nextArrival = 0;
        LeavingChildren* leaving = nullptr;  // while removing all children or walking them
    };
    mutable std::unique_ptr<ChildList> childList_;

protected:
    Size contentSize_;
    Vec2 position_;
    Vec2 anchorPoint_{0.5f, 0.5f};
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    int tag_ = kInvalidTag;

    // The children in drawing order once sorted; empty for a leaf.
    const std::vector<Node*>& children() const { return childList_ ? childList_->nodes : noChildren(); }

private:
    void sortChildren() const;
    void updateTransform() const;
    void transformChanged() {
        transformDirty_ = true;
        drawChanged();
    }
    // The list's order or a child's z changed: the records no longer hold.
    void drawOrderChanged() const;
    void fillDrawRecords();
    // Draws the children from their records, from `i` on: those with z < 0 only, or all the rest.
    // Returns the index reached; short of the end when a child's visit changed the list.
    size_t visitRecords(Renderer& renderer, const AffineTransform& toWorld, size_t i, bool negativeOnly);
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    // Called before a child is added to or taken from the list.
    void childListChanging();
    // The next number in this node's order of arrival, renumbering the children when it runs out.
    uint32_t takeArrival();
    // Calls `call` for each child of the snapshot still a child when its turn comes.
    void forEachChildOf(std::vector<Node*> snapshot, void (*call)(Node*));
    // The children as they arrived, for enter and exit calls.
    std::vector<Node*> childrenByArrival() const;
    static const std::vector<Node*>& noChildren();
    // The list to change, made on first need.
    std::vector<Node*>& mutableChildren();
    uint32_t nextArrival() const { return childList_ ? childList_->nextArrival : 0; }

    // The action manager and the scheduler keep what they hold for this node here, so a node's
    // calls into them look nothing up; null while they hold nothing for it.
    friend class ActionManager;
    friend class Scheduler;
    ActionTargetEntry* actionEntry_ = nullptr;
    ScheduleTargetRecord* scheduleRecord_ = nullptr;

    Node* parent_ = nullptr;
    uint32_t arrival_ = 0;  // order among siblings, for equal z
    uint32_t drawSlot_ = 0;  // this node's record in the parent's list, while it is in order
    std::unique_ptr<std::string> name_;  // few nodes have one
    [[no_unique_address]] LiveCounter<Node> live_;  // how many nodes exist (leak checks)
};

// The class name of a node without namespaces ("MainScreen"), for traces and logs.
std::string nodeClassName(const Node& node);

}  // namespace tarnel
