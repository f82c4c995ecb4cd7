// What long-play tools read from the live scene: live object counts and where it can be touched.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "tarnel/actions/CompositeActions.h"
#include "tarnel/actions/MoveActions.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/SceneCensus.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {
namespace {

class SceneCensusTest : public test::EngineTest {};

// With the anchor at the lower left corner, the position is that corner too, so the box given is
// the area the sprite covers in its parent's space. The parent holds the sprite; the returned
// pointer is only borrowed.
Sprite* spriteAt(Node* parent, Rect box) {
    auto* sprite = Sprite::createWithTexture(test::whiteTexture(static_cast<int>(box.size.width),
                                                                static_cast<int>(box.size.height)));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(box.origin);
    parent->addChild(sprite);
    return sprite;
}

TEST_F(SceneCensusTest, LiveCountsFollowWhatIsMadeRunAndFreed) {
    stepFrames(1);
    // Later counts are compared with this baseline as differences, so what already lives in the
    // process does not disturb them.
    const LiveCounts before = liveCounts();
    auto* layer = Layer::create();
    Sprite* sprite = spriteAt(layer, {10, 10, 20, 20});
    runSceneWith(layer);
    sprite->runAction(RepeatForever::create(MoveBy::create(1, {5, 0})));
    sprite->scheduleOnce([](float) {}, "later", 3);
    layer->scheduleUpdate();
    // One frame lets the layer's scene run without ending anything: the timer is due after 3 s, or
    // 180 frames, and the action repeats forever.
    stepFrames(1);

    const LiveCounts running = liveCounts();
    EXPECT_EQ(running.nodes, before.nodes + 3);  // scene, layer, sprite
    EXPECT_EQ(running.textures, before.textures + 1);
    // The repeat and the move inside it count as one action, since only the outer one was given to
    // the node.
    EXPECT_EQ(running.actions, before.actions + 1);
    // The waiting one-shot is one timer and the layer's per-frame update is the other.
    EXPECT_EQ(running.timers, before.timers + 2);

    const LiveCounts shown = countsOnShow(*director().getRunningScene());
    EXPECT_EQ(shown.nodes, 3u);
    EXPECT_EQ(shown.actions, 1u);
    EXPECT_EQ(shown.timers, 2u) << "the per-frame update is the screen's too";
    // The sprite's own texture comes on top of those held by the texture cache, hence the 1 beside
    // the cache's size.
    EXPECT_EQ(shown.textures, 1u + TextureCache::instance().size());

    runSceneWith(nullptr);
    // Replacing the scene once more and running two frames leaves time for the old tree, its
    // texture, action and timers to go before the counts are read.
    director().replaceScene(Scene::create());
    stepFrames(2);
    const LiveCounts after = liveCounts();
    EXPECT_EQ(after.nodes, before.nodes + 1) << "only the new scene";
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.actions, before.actions);
    EXPECT_EQ(after.timers, before.timers);
}

TEST_F(SceneCensusTest, TouchTargetsAreTheVisibleSpritesAndItemsOnTheWindow) {
    auto* layer = Layer::create();
    spriteAt(layer, {0, 0, 568, 320});                     // the backdrop
    spriteAt(layer, {100, 100, 40, 30});                   // a button
    spriteAt(layer, {550, 300, 40, 40});                   // half off the window: clipped
    spriteAt(layer, {700, 100, 40, 40});                   // off the window: none
    spriteAt(layer, {200, 200, 40, 40})->setVisible(false);
    auto* hidden = Node::create();
    hidden->setVisible(false);
    layer->addChild(hidden);
    spriteAt(hidden, {300, 200, 40, 40});                  // under a hidden parent
    spriteAt(layer, {400, 10, 40, 40})->setScale(0);       // shrunk away

    // The items are placed around the middle of the window: 568 / 2 = 284, so they are probed at x
    // = 184 and x = 384, at half the height, 160.
    auto* enabled = MenuItemSprite::create(Sprite::createWithTexture(test::whiteTexture(30, 30)), nullptr, {});
    auto* disabled = MenuItemSprite::create(Sprite::createWithTexture(test::whiteTexture(30, 30)), nullptr, {});
    disabled->setEnabled(false);
    enabled->setPosition({-100, 0});
    disabled->setPosition({100, 0});
    layer->addChild(Menu::create({enabled, disabled}));
    runSceneWith(layer);
    stepFrames(1);

    const auto targets = touchTargets(*director().getRunningScene(), test::kDesignSize);
    // The backdrop contains every probed point, so targets that fill the window are passed over.
    // The result points into the list of targets and is null where nothing is hit.
    auto find = [&](Vec2 inside) -> const TouchTarget* {
        for (const TouchTarget& target : targets)
            if (!target.fillsWindow && target.box.containsPoint(inside)) return &target;
        return nullptr;
    };
    ASSERT_NE(find({110, 110}), nullptr);
    EXPECT_FALSE(find({110, 110})->menuItem);
    ASSERT_NE(find({560, 310}), nullptr);
    // The 40 by 40 box is cut at the window's edges: 568 - 550 = 18 wide and 320 - 300 = 20 high.
    EXPECT_EQ(find({560, 310})->box, Rect(550, 300, 18, 20));
    EXPECT_EQ(find({210, 210}), nullptr);
    EXPECT_EQ(find({310, 210}), nullptr);
    EXPECT_EQ(find({420, 30}), nullptr);
    ASSERT_NE(find({184, 160}), nullptr);
    EXPECT_TRUE(find({184, 160})->menuItem);
    ASSERT_NE(find({384, 160}), nullptr);
    EXPECT_FALSE(find({384, 160})->menuItem) << "a disabled item is only a picture";
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(), [](const TouchTarget& t) { return t.fillsWindow; }), 1);
}

}  // namespace
}  // namespace tarnel
