/*
 * Counts engine objects and lists touchable boxes by reading the scene tree without changing it.
 * liveCounts asks process-wide counters, while countsOnShow walks a single tree, hidden nodes
 * included, so nodes alive outside that tree show up as the difference between the two node
 * counts. touchTargets uses a walk of its own, because it has to stop at invisible nodes and clip
 * each box to the window.
 */
#include "tarnel/scene/SceneCensus.h"

#include <algorithm>
#include <unordered_set>

#include "tarnel/actions/ActionManager.h"
#include "tarnel/base/LiveCounter.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {
namespace {

// A box covering this share of the window or more is taken for a backdrop.
constexpr float kFillsWindow = 0.6f;

template <typename Visit>
void walk(const Node& node, const Visit& visit) {
    visit(node);
    for (const Node* child : node.getChildren()) walk(*child, visit);
}

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    // Boxes that only touch along an edge count as apart. The x ranges 0..10 and 5..20 meet in
    // 5..10, a width of 5.
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

void collectTargets(const Node& node, const Rect& window, std::vector<TouchTarget>& out) {
    // Returning here drops the whole subtree, so a visible child of a hidden node is not listed.
    if (!node.isVisible()) return;
    const Size size = node.getContentSize();
    const auto* item = dynamic_cast<const MenuItem*>(&node);
    const bool sprite = dynamic_cast<const Sprite*>(&node) != nullptr;
    if ((item || sprite) && size.width > 0 && size.height > 0) {
        const Rect box = intersection(node.nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height)), window);
        if (box.size.width > 0 && box.size.height > 0) {
            const auto* menu = item ? dynamic_cast<const Menu*>(node.getParent()) : nullptr;
            TouchTarget target;
            target.box = box;
            // The menu must be the item's direct parent. Otherwise the item is still listed, with
            // menuItem false.
            target.menuItem = item && item->isEnabled() && menu && menu->isEnabled();
            // The clipped area is what counts: in a 1000 x 500 window the limit is 300000, so a
            // visible part of 800 x 400 (320000) is marked.
            target.fillsWindow = box.size.width * box.size.height >= kFillsWindow * window.size.width * window.size.height;
            out.push_back(target);
        }
    }
    for (const Node* child : node.getChildren()) collectTargets(*child, window, out);
}

}  // namespace

LiveCounts liveCounts() {
    auto& director = Director::instance();
    LiveCounts counts;
    counts.nodes = LiveCounter<Node>::live();
    counts.textures = LiveCounter<Texture2D>::live();
    counts.actions = director.getActionManager().getNumberOfRunningActions();
    counts.timers = director.getScheduler().getTimerCount() + director.getScheduler().getUpdateCount();
    return counts;
}

LiveCounts countsOnShow(const Node& root) {
    auto& director = Director::instance();
    LiveCounts counts;
    // A set, so that a texture shared by several sprites is added once.
    std::unordered_set<const Texture2D*> textures;
    walk(root, [&](const Node& node) {
        ++counts.nodes;
        counts.actions += director.getActionManager().getNumberOfRunningActionsInTarget(&node);
        counts.timers += director.getScheduler().getTimerCountForTarget(&node);
        if (const auto* sprite = dynamic_cast<const Sprite*>(&node); sprite && sprite->getTexture())
            textures.insert(sprite->getTexture());
    });
    counts.textures = textures.size() + TextureCache::instance().size();
    return counts;
}

std::vector<TouchTarget> touchTargets(const Node& root, Size winSize) {
    std::vector<TouchTarget> targets;
    collectTargets(root, Rect(0, 0, winSize.width, winSize.height), targets);
    return targets;
}

}  // namespace tarnel
