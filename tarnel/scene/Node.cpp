#include "tarnel/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "tarnel/actions/Action.h"
#include "tarnel/actions/ActionManager.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/core/Touch.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/DrawRecord.h"

namespace tarnel {
namespace {
Scheduler& scheduler() { return Director::instance().getScheduler(); }
ActionManager& actionManager() { return Director::instance().getActionManager(); }

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

Node::~Node() {
    // Nothing may call back into a freed node. One that holds nothing in either costs no call.
    if ((scheduleRecord_ || actionEntry_) && Director::isAlive()) {
        scheduler().unscheduleAllForTarget(this);
        actionManager().removeAllActionsFromTarget(this);
    }
    if (!childList_) return;
    for (Node* child : childList_->nodes) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- Tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        log("node: addChild with a null child ignored");
        return;
    }
    addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("node: addChild with a null child ignored");
        return;
    }
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("node: addChild with a null child ignored");
        return;
    }
    if (child->parent_) {
        log("node: %s already has a parent; addChild ignored", nodeClassName(*child).c_str());
        return;
    }
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("node: adding %s would make a cycle; ignored", nodeClassName(*child).c_str());
            return;
        }
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->arrival_ = takeArrival();
    child->parent_ = this;
    std::vector<Node*>& list = mutableChildren();
    ChildList& children = *childList_;
    const bool recordsWereInOrder = children.recordsInOrder;
    // The usual case, a child on top of the others: the list stays sorted, and so do the records.
    const bool staysSorted = !childrenNeedSort_ && (list.empty() || list.back()->localZOrder_ <= localZOrder);
    childListChanging();
    list.push_back(child);
    drawChanged();  // no longer a leaf
    if (!staysSorted) {
        childrenNeedSort_ = true;
    } else if (recordsWereInOrder && children.records.size() + 1 == list.size()) {
        child->drawSlot_ = static_cast<uint32_t>(children.records.size());
        children.records.emplace_back();  // stale: filled when first drawn
        if (localZOrder < 0) children.negativeCount = list.size();
        children.recordsInOrder = true;
    }
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    sortChildrenIfNeeded();
    for (Node* child : children()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children();
}

const std::vector<Node*>& Node::noChildren() {
    static const std::vector<Node*> none;
    return none;
}

std::vector<Node*>& Node::mutableChildren() {
    if (!childList_) childList_ = std::make_unique<ChildList>();
    return childList_->nodes;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // An exit that removes the child again lets the list's hold go before this removal is done.
    const RefPtr<Node> hold(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit handlers may have changed the list; find the child again.
    std::vector<Node*>& list = mutableChildren();
    const auto it = std::find(list.begin(), list.end(), child);
    if (it == list.end() || child->parent_ != this) return;
    childListChanging();
    list.erase(it);
    child->parent_ = nullptr;
    child->release();
    if (list.empty()) drawChanged();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::childListChanging() {
    drawOrderChanged();
    LeavingChildren* leaving = childList_->leaving;
    if (!leaving || leaving->retained) return;
    // Before anything leaves the list and may be freed: every child being removed is still in it.
    for (Node* child : leaving->nodes) child->retain();
    leaving->retained = true;
}

void Node::forEachChildOf(std::vector<Node*> snapshot, void (*call)(Node*)) {
    if (snapshot.empty()) return;
    // Callbacks may change the tree. Until one changes this node's list, the list holds every
    // child of the snapshot alive; the first change retains them all (an outer walk of the same
    // list first). Children that left are skipped. The node itself stays alive to the end, since
    // the walk is marked in its list.
    const bool hold = getReferenceCount() > 0;  // not while being freed
    if (hold) retain();
    LeavingChildren walk{std::move(snapshot)};
    ChildList& list = *childList_;
    childListChanging();
    LeavingChildren* const outer = std::exchange(list.leaving, &walk);
    for (Node* child : walk.nodes) {
        if (child->parent_ == this) call(child);
    }
    list.leaving = outer;
    if (walk.retained) {
        for (Node* child : walk.nodes) child->release();
    }
    if (hold) release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (children().empty()) return;
    // Every child leaves first, then the list is emptied in one pass: erasing them one by one
    // from the front would cost the square of their number.
    LeavingChildren leaving{children()};
    // While no callback changes the list, it holds every child alive; the first change retains
    // them all (an outer removal of all children included, when callbacks remove all again).
    ChildList& list = *childList_;
    childListChanging();
    LeavingChildren* const outer = std::exchange(list.leaving, &leaving);
    for (Node* child : leaving.nodes) {
        // An earlier child's exit may have taken this one away.
        if (child->parent_ != this) continue;
        if (child->running_) child->onExit();
        if (cleanup && child->parent_ == this) child->cleanup();
    }
    list.leaving = outer;
    if (!leaving.retained) {
        // No callback added or took away a child (the usual case): every child goes, and no pass
        // needs to find out which. Children that live on are let go at once; those freed go
        // after every child is out.
        childListChanging();
        list.nodes.clear();
        std::vector<Node*> freed;
        for (Node* child : leaving.nodes) {
            child->parent_ = nullptr;
            if (child->getReferenceCount() > 1) {
                child->release();
            } else {
                freed.push_back(child);
            }
        }
        for (Node* child : freed) child->release();
        drawChanged();
        return;
    }
    // Children the callbacks added stay; those they took away are already gone.
    for (Node* child : leaving.nodes) child->leaving_ = child->parent_ == this;
    childListChanging();
    std::erase_if(list.nodes, [](const Node* child) { return child->leaving_; });
    for (Node* child : leaving.nodes) {
        if (!child->leaving_) continue;
        child->leaving_ = false;
        child->parent_ = nullptr;
        child->release();
    }
    for (Node* child : leaving.nodes) child->release();
    if (list.nodes.empty()) drawChanged();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        log("node: reorderChild of a node that is not a child ignored");
        return;
    }
    // A reordered child goes after its new equals, as if just added.
    child->localZOrder_ = localZOrder;
    child->arrival_ = takeArrival();
    childrenNeedSort_ = true;
    drawOrderChanged();
}

uint32_t Node::takeArrival() {
    mutableChildren();
    uint32_t& next = childList_->nextArrival;
    if (next == UINT32_MAX) {
        // Numbers given out over a long life run out; the children keep their order, renumbered.
        const std::vector<Node*> byArrival = childrenByArrival();
        next = 0;
        for (Node* child : byArrival) child->arrival_ = next++;
    }
    return next++;
}

namespace {
// Children with the key they sort by, read once each: sorting then compares in one array instead of
// visiting every child's memory again on each comparison.
struct SortEntry {
    int z;
    uint32_t arrival;
    Node* node;
};
}  // namespace

void Node::sortChildren() const {
    childrenNeedSort_ = false;
    if (!childList_) return;
    std::vector<Node*>& list = childList_->nodes;
    std::vector<SortEntry> entries;
    entries.reserve(list.size());
    for (Node* child : list) entries.push_back({child->localZOrder_, child->arrival_, child});
    // Arrivals are unique among siblings, so this order is total.
    const auto before = [](const SortEntry& a, const SortEntry& b) {
        return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
    };
    if (std::is_sorted(entries.begin(), entries.end(), before)) return;
    std::sort(entries.begin(), entries.end(), before);
    for (size_t i = 0; i < entries.size(); ++i) list[i] = entries[i].node;
    drawOrderChanged();
}

// --- Transform -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformChanged();
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformChanged();
}
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    transformChanged();
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();  // the anchor is a fraction of it
}
void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
    transformChanged();
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformChanged();
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformChanged();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

// --- Look ------------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
    drawChanged();
}
void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    drawChanged();
}
void Node::setColor(const Color3B& color) {
    color_ = color;
    drawChanged();
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::setName(std::string name) {
    if (name.empty()) {
        name_.reset();
    } else {
        name_ = std::make_unique<std::string>(std::move(name));
    }
}

const std::string& Node::getName() const {
    static const std::string none;
    return name_ ? *name_ : none;
}

// --- Space conversion ------------------------------------------------------------------------

void Node::updateTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    // The anchor is the pivot of scale and rotation; unless ignored it is also what sits at position.
    const Vec2 pivot = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
    if (scaleX_ != 1 || scaleY_ != 1) t = AffineTransform::scale(scaleX_, scaleY_).after(t);
    if (rotation_ != 0) t = AffineTransform::rotationClockwise(rotation_).after(t);
    toParent_ = AffineTransform::translation(pivot.x, pivot.y).after(t);
    transformDirty_ = false;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) {
        log("node: convertTouchToNodeSpace with a null touch");
        return Vec2();
    }
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

// --- Life in the running scene ---------------------------------------------------------------

std::vector<Node*> Node::childrenByArrival() const {
    const std::vector<Node*>& list = children();
    const auto earlier = [](const Node* a, const Node* b) { return a->arrival_ < b->arrival_; };
    // Usually already so (equal z everywhere): a copy then.
    if (std::is_sorted(list.begin(), list.end(), earlier)) return list;
    std::vector<Node*> byArrival;
    byArrival.reserve(list.size());
    // Arrivals are unique below nextArrival(): while they are not much sparser than the children,
    // putting each child at its number orders them all in one pass.
    if (nextArrival() <= 4 * list.size() + 64) {
        std::vector<Node*> slots(nextArrival(), nullptr);
        for (Node* child : list) slots[child->arrival_] = child;
        for (Node* child : slots) {
            if (child) byArrival.push_back(child);
        }
        return byArrival;
    }
    std::vector<SortEntry> entries;
    entries.reserve(list.size());
    for (Node* child : list) entries.push_back({0, child->arrival_, child});
    std::sort(entries.begin(), entries.end(),
              [](const SortEntry& a, const SortEntry& b) { return a.arrival < b.arrival; });
    for (const SortEntry& entry : entries) byArrival.push_back(entry.node);
    return byArrival;
}

void Node::onEnter() {
    running_ = true;
    resumeSchedulerAndActions();
    if (!childList_) return;
    // Children in the order they were added, not in drawing order.
    forEachChildOf(childrenByArrival(), [](Node* child) {
        if (!child->running_) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    if (!childList_) return;
    forEachChildOf(childrenByArrival(), [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    if (!childList_) return;  // a leaf: no snapshot to take
    forEachChildOf(childrenByArrival(), [](Node* child) {
        if (child->running_) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (!childList_) return;
    forEachChildOf(children(), [](Node* child) { child->cleanup(); });
}

// --- Drawing ---------------------------------------------------------------------------------

namespace {
// A frame walks nodes scattered over memory, one after the other: asking for the next few while
// this one is drawn hides most of the wait for them. A node's hot fields (a sprite's included)
// lie in its first four cache lines.
constexpr size_t kVisitPrefetchAhead = 8;
void prefetchNode(const Node* node) {
    const auto* bytes = reinterpret_cast<const char*>(node);
    for (int line = 0; line < 4; ++line) __builtin_prefetch(bytes + line * 64);
}
}  // namespace

void Node::drawChanged() {
    if (!parent_) return;
    ChildList& siblings = *parent_->childList_;
    // Out of order, the slot may be another child's: harmless, every record is filled again.
    if (drawSlot_ < siblings.records.size()) siblings.records[drawSlot_].stale = true;
}

void Node::drawOrderChanged() const {
    if (childList_) childList_->recordsInOrder = false;
}

bool Node::describeDraw(DrawRecord& record) const {
    // A bare node with no children draws nothing; a subclass may draw, so it is visited.
    if (typeid(*this) != typeid(Node) || !children().empty()) return false;
    record.kind = DrawRecord::Kind::Nothing;
    return true;
}

namespace {
void fillRecord(DrawRecord& record, const Node& child) {
    record.stale = false;
    if (!child.describeDraw(record)) record.kind = DrawRecord::Kind::Visit;
}
}  // namespace

void Node::fillDrawRecords() {
    ChildList& list = *childList_;
    const std::vector<Node*>& nodes = list.nodes;
    list.records.resize(nodes.size());
    list.negativeCount = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i + kVisitPrefetchAhead < nodes.size()) prefetchNode(nodes[i + kVisitPrefetchAhead]);
        Node* child = nodes[i];
        child->drawSlot_ = static_cast<uint32_t>(i);
        fillRecord(list.records[i], *child);
        if (child->localZOrder_ < 0) list.negativeCount = i + 1;
    }
    list.recordsInOrder = true;
}

size_t Node::visitRecords(Renderer& renderer, const AffineTransform& toWorld, size_t i, bool negativeOnly) {
    ChildList& list = *childList_;
    // Read afresh each step: a child's visit may change the list, which ends the walk here.
    while (list.recordsInOrder && i < (negativeOnly ? list.negativeCount : list.records.size())) {
        if (i + kVisitPrefetchAhead < list.records.size()) {
            const DrawRecord& ahead = list.records[i + kVisitPrefetchAhead];
            if (ahead.kind == DrawRecord::Kind::Visit || ahead.stale) prefetchNode(list.nodes[i + kVisitPrefetchAhead]);
        }
        // In order, the record's child is the child at the same index; read only when needed.
        const size_t k = i++;
        DrawRecord& record = list.records[k];
        if (record.stale) fillRecord(record, *list.nodes[k]);
        switch (record.kind) {
        case DrawRecord::Kind::Nothing:
            break;
        case DrawRecord::Kind::Quad: {
            // The picture's size can change under the sprite (a reload); its corners follow it.
            const Texture2D& texture = *record.texture;
            if (record.forWide != texture.getPixelsWide() || record.forHigh != texture.getPixelsHigh()) {
                fillRecord(record, *list.nodes[k]);
                if (record.kind != DrawRecord::Kind::Quad) break;
            }
            const Quad quad = record.quadUnder(toWorld.after(record.toParent));
            renderer.submitQuads(record.texture, record.blend(), ShaderKind::TextureColor, {&quad, 1});
            break;
        }
        case DrawRecord::Kind::Visit:
            list.nodes[k]->visit(renderer, toWorld);
            break;
        }
    }
    return i;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    const AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
    if (!childList_) {
        draw(renderer, toWorld);
        return;
    }
    // Drawing never changes the tree (game code runs in updates, timers and input); should a
    // visit change it even so, the rest of the walk goes by the list as it then stands, by index
    // and read afresh, so it cannot step outside it.
    const std::vector<Node*>& list = childList_->nodes;
    if (!childList_->recordsInOrder) fillDrawRecords();
    size_t i = visitRecords(renderer, toWorld, 0, true);
    if (!childList_->recordsInOrder) {
        for (; i < list.size() && list[i]->localZOrder_ < 0; ++i) list[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    i = visitRecords(renderer, toWorld, i, false);
    // Only when a visit changed the list: in order, the records ended where it does.
    for (; i < list.size(); ++i) list[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

// --- Actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("node: runAction with a null action ignored");
        return nullptr;
    }
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    if (actionEntry_) actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) actionManager().removeAction(action);
}

void Node::stopActionsThatCallOut() {
    if (actionEntry_) actionManager().removeActionsFromTargetIf(this, [](const Action& a) { return a.callsOut(); });
}

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actionManager().getNumberOfRunningActionsInTarget(this); }

// --- Timers ----------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler().scheduleNodeUpdate(*this, priority, !running_);
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float dt) {}

void Node::schedule(std::function<void(float)> callback, const ScheduleKey& key, float interval, unsigned repeat,
                    float delay) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, const ScheduleKey& key, float delay) {
    scheduler().scheduleOnce(std::move(callback), this, key, delay, !running_);
}

void Node::unschedule(const ScheduleKey& key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(const ScheduleKey& key) const { return scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
    if (scheduleRecord_) scheduler().unscheduleAllForTarget(this);
    updateScheduled_ = false;
}

void Node::pauseSchedulerAndActions() {
    // A node with nothing scheduled needs no pause: what it schedules while not running starts
    // paused anyway. Leaving a scene then costs no bookkeeping for it.
    if (scheduleRecord_) {
        Scheduler& timers = scheduler();
        if (timers.hasAnythingFor(this)) timers.pauseTarget(this);
    }
    if (actionEntry_) actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    if (scheduleRecord_) scheduler().resumeTarget(this);
    if (actionEntry_) actionManager().resumeTarget(this);
}

std::string nodeClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Strip namespaces (and enclosing classes) outside any template arguments.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace tarnel
