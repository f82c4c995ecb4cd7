// A parent draws its children from records it keeps between frames; a record that outlived a
// change of its child would draw the child as it was. Each case changes a sprite after it was
// drawn and expects the next frame to equal that of a tree built in the changed state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {
namespace {

using test::EngineTest;
using test::QuadRecorder;

class DrawRecordTest : public EngineTest {};

// Floats are compared exactly: a record has to give the very values that a fresh computation
// gives, so arithmetic that differs in rounding between the two ways fails here.
bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}
// Corners are compared place by place, so a flipped picture, which covers the same area with its
// texture coordinates swapped, counts as different.
bool sameQuad(const Quad& a, const Quad& b) {
    return sameVertex(a.bl, b.bl) && sameVertex(a.br, b.br) && sameVertex(a.tl, b.tl) && sameVertex(a.tr, b.tr);
}

// The size assertions guard the indexing below them. A failed one leaves only this helper, not the
// calling test, which goes on to its next case. Comparing batch by batch also catches a wrong
// drawing order where textures differ, even if every quad is right.
void expectSameFrame(const QuadRecorder& actual, const QuadRecorder& expected) {
    ASSERT_EQ(actual.batches.size(), expected.batches.size());
    for (size_t i = 0; i < actual.batches.size(); ++i) {
        SCOPED_TRACE("batch " + std::to_string(i));
        const QuadRecorder::Batch& a = actual.batches[i];
        const QuadRecorder::Batch& e = expected.batches[i];
        EXPECT_EQ(a.texture, e.texture);
        EXPECT_EQ(a.blend, e.blend);
        EXPECT_EQ(a.shader, e.shader);
        ASSERT_EQ(a.quads.size(), e.quads.size());
        for (size_t q = 0; q < a.quads.size(); ++q) EXPECT_TRUE(sameQuad(a.quads[q], e.quads[q])) << "quad " << q;
    }
}

// The textures every tree of a case shares, so that frames can be compared by texture.
struct Pictures {
    // Held by reference, so a step that clears the pool does not free them. The sizes all differ,
    // so a texture coordinate worked out for one picture is wrong for another.
    RefPtr<Texture2D> plain{test::whiteTexture(8, 8)};
    RefPtr<Texture2D> other{test::whiteTexture(16, 4)};
    RefPtr<Texture2D> forSiblings{test::whiteTexture(2, 2)};
    RefPtr<Texture2D> forParent{test::whiteTexture(3, 3)};
};

// root: first (a turned sprite) holding before (z -1), sprite (z 0) and after (z 1); second
// holding one.
struct Tree {
    // Only the root is owned here. The plain pointers below are borrowed from the tree and hold
    // good while their node stays in it, so a step that frees a node must not leave its pointer in
    // use.
    RefPtr<Node> root;
    Sprite* first = nullptr;
    Node* second = nullptr;
    Sprite* sprite = nullptr;
    Sprite* before = nullptr;
    Sprite* after = nullptr;
    Pictures* pictures = nullptr;

    // The pictures are kept by address and must outlive the tree. The parent is turned and the
    // sprite scaled and moved, so a record that lost part of either transform would show. The
    // sprite's texture differs from that of its siblings, so a change in their order changes the
    // batches too.
    explicit Tree(Pictures& p) : root(Node::create()), pictures(&p) {
        first = Sprite::createWithTexture(p.forParent.get());
        first->setPosition({100, 60});
        first->setRotation(30);
        second = Node::create();
        second->setPosition({300, 40});
        root->addChild(first);
        root->addChild(second);
        const auto sibling = [&](Vec2 at) {
            Sprite* s = Sprite::createWithTexture(p.forSiblings.get());
            s->setPosition(at);
            return s;
        };
        before = sibling({-5, 0});
        after = sibling({5, 0});
        sprite = Sprite::createWithTexture(p.plain.get());
        sprite->setPosition({20, 10});
        sprite->setScale(1.5f);
        first->addChild(before, -1);
        first->addChild(sprite, 0);
        first->addChild(after, 1);
        second->addChild(sibling({0, 0}));
    }

    // Each call records into a new recorder, so anything carried over from an earlier frame lives
    // in the nodes themselves.
    QuadRecorder draw() const {
        QuadRecorder recorder;
        recorder.beginFrame({}, {}, {});
        root->visit(recorder, AffineTransform::identity());
        return recorder;
    }
};

TEST_F(DrawRecordTest, EveryChangeToADrawnSpriteShowsInTheNextFrame) {
    using Step = std::function<void(Tree&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;  // a frame is drawn after each in the cached tree
    };
    const auto moveToSecond = [](Tree& t) {
        // The extra reference carries the sprite between its two parents, as removal gives up the
        // hold of the first one. At z -1 it is then drawn before the child that second already
        // has.
        t.sprite->retain();
        t.sprite->removeFromParent();
        t.second->addChild(t.sprite, -1);
        t.sprite->release();
    };
    const Case cases[] = {
        {"moved", {[](Tree& t) { t.sprite->setPosition({40, 30}); }}},
        {"turned", {[](Tree& t) { t.sprite->setRotation(45); }}},
        {"scaled", {[](Tree& t) { t.sprite->setScale(0.5f, 2.0f); }}},
        {"anchor moved", {[](Tree& t) { t.sprite->setAnchorPoint({0, 1}); }}},
        {"placed by its corner", {[](Tree& t) { t.sprite->setIgnoreAnchorPointForPosition(true); }}},
        {"retinted", {[](Tree& t) { t.sprite->setColor({200, 10, 30}); }}},
        {"faded", {[](Tree& t) { t.sprite->setOpacity(90); }}},
        {"hidden", {[](Tree& t) { t.sprite->setVisible(false); }}},
        {"hidden, then shown", {[](Tree& t) { t.sprite->setVisible(false); },
                                [](Tree& t) { t.sprite->setVisible(true); }}},
        {"new texture", {[](Tree& t) { t.sprite->setTexture(t.pictures->other.get()); }}},
        {"texture taken away", {[](Tree& t) { t.sprite->setTexture(static_cast<Texture2D*>(nullptr)); }}},
        {"texture rect", {[](Tree& t) { t.sprite->setTextureRect(Rect(2, 1, 4, 3)); }}},
        {"empty texture rect, then a real one", {[](Tree& t) { t.sprite->setTextureRect(Rect(0, 0, 0, 3)); },
                                                 [](Tree& t) { t.sprite->setTextureRect(Rect(1, 1, 5, 5)); }}},
        {"flipped across", {[](Tree& t) { t.sprite->setFlippedX(true); }}},
        {"flipped upside down", {[](Tree& t) { t.sprite->setFlippedY(true); }}},
        {"blend", {[](Tree& t) { t.sprite->setBlendFunc(BlendFunc::additive()); }}},
        {"content size", {[](Tree& t) { t.sprite->setContentSize({3, 12}); }}},
        // The rect stays in texels, so its texture coordinates change with the picture's size.
        {"picture resized under it", {[](Tree& t) { t.pictures->plain->updatePixels(test::whiteImage(32, 16)); }}},
        {"z below its parent", {[](Tree& t) { t.sprite->setLocalZOrder(-2); }}},
        {"z below its parent, still after its earlier sibling", {[](Tree& t) { t.sprite->setLocalZOrder(-1); }}},
        {"z after its later sibling", {[](Tree& t) { t.sprite->setLocalZOrder(1); }}},
        {"sibling's z before it", {[](Tree& t) { t.after->setLocalZOrder(0); },
                                   [](Tree& t) { t.before->setLocalZOrder(0); }}},
        {"given a child", {[](Tree& t) {
             // The child is placed in the sprite's own space, so it follows the sprite's scale as
             // well as the parent's turn.
             Sprite* child = Sprite::createWithTexture(t.pictures->other.get());
             child->setPosition({1, 2});
             t.sprite->addChild(child);
         }}},
        {"given two children below it, a frame apart",
         {[](Tree& t) { t.sprite->addChild(Sprite::createWithTexture(t.pictures->other.get()), -1); },
          [](Tree& t) { t.sprite->addChild(Sprite::createWithTexture(t.pictures->forSiblings.get()), -1); }}},
        {"given a child, then left bare", {[](Tree& t) { t.sprite->addChild(Sprite::create()); },
                                           [](Tree& t) { t.sprite->removeAllChildren(); }}},
        {"a sibling added on top, then both moved",
         {[](Tree& t) { t.first->addChild(Sprite::createWithTexture(t.pictures->other.get()), 4); },
          [](Tree& t) {
              // The added sprite is the last child in both trees: in the cached one, already drawn
              // since, because z 4 is the highest, and in the fresh one, not drawn yet, because it
              // was added last. A lower z could make the same step move different sprites.
              t.first->getChildren().back()->setPosition({-3, 2});
              t.sprite->setPosition({3, -2});
          }}},
        {"a sibling added below the others",
         {[](Tree& t) { t.first->addChild(Sprite::createWithTexture(t.pictures->other.get()), -4); }}},
        {"moved to another parent", {moveToSecond}},
        {"moved to another parent, then moved", {moveToSecond, [](Tree& t) { t.sprite->setPosition({7, 7}); }}},
        {"removed and freed", {[](Tree& t) {
             t.sprite->removeFromParent();
             // Removal gives up only the parent's hold; clearing the pool drops the reference left
             // from creation. The next draw then runs with the sprite gone, so a record still
             // pointing at it would be read after the free.
             AutoreleasePool::instance().clear();
             t.sprite = nullptr;
         }}},
        {"a sibling removed, then the sprite moved", {[](Tree& t) { t.before->removeFromParent(); },
                                                      [](Tree& t) { t.sprite->setPosition({1, 1}); }}},
        {"all children of its parent removed, one added back", {[](Tree& t) {
             // Held across the removal, which would otherwise leave the sprite with no parent to
             // keep it. The parent ends up with one child where it had three, so records matched
             // by place alone would be wrong.
             t.sprite->retain();
             t.first->removeAllChildren();
             t.first->addChild(t.sprite);
             t.sprite->release();
         }}},
        {"its parent moved", {[](Tree& t) { t.first->setPosition({0, 0}); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures cachedPictures;
        Tree cached(cachedPictures);
        // This first frame makes the records, so that the first step already has something to
        // outdate.
        cached.draw();
        for (const Step& step : c.steps) {
            step(cached);
            cached.draw();
        }
        // Nothing changes between the last step's own frame and this one, so what is compared is
        // the drawing after the change has settled into the records.
        const QuadRecorder cachedFrame = cached.draw();

        // The fresh tree needs pictures of its own because one case resizes a picture: with shared
        // ones, its step would act on the cached tree's texture again.
        Pictures freshPictures;
        Tree fresh(freshPictures);
        // All steps run before the first draw, so this tree has no record from any state but the
        // last.
        for (const Step& step : c.steps) step(fresh);
        QuadRecorder freshFrame = fresh.draw();
        // The two trees have textures of their own; compare the frames with the cached tree's.
        for (QuadRecorder::Batch& batch : freshFrame.batches) {
            // Only the pointers are swapped for their counterparts, which keeps the comparison by
            // texture strict: a batch with the wrong picture still differs. A texture that is none
            // of the four stays as it is.
            if (batch.texture == freshPictures.plain.get()) batch.texture = cachedPictures.plain.get();
            else if (batch.texture == freshPictures.other.get()) batch.texture = cachedPictures.other.get();
            else if (batch.texture == freshPictures.forSiblings.get()) batch.texture = cachedPictures.forSiblings.get();
            else if (batch.texture == freshPictures.forParent.get()) batch.texture = cachedPictures.forParent.get();
        }
        expectSameFrame(cachedFrame, freshFrame);
        // Emptied after each case so that its nodes and textures do not pile up; the trees still
        // in scope hold what they need.
        AutoreleasePool::instance().clear();
    }
}

// A class of its own may draw in its own way: its parent never draws it from a record.
class CountingSprite : public Sprite {
public:
    static CountingSprite* create(Texture2D* texture) {
        auto* sprite = new CountingSprite();
        sprite->initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
        sprite->autorelease();
        return sprite;
    }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        // Counted here and not by quads: if the parent drew this sprite from a record, the quad
        // would still appear, but the count would stand still.
        ++draws;
        Sprite::draw(renderer, nodeToWorld);
    }
    int draws = 0;
};

TEST_F(DrawRecordTest, SpritesOfAClassOfTheirOwnDrawThroughTheirOwnDraw) {
    RefPtr<Node> parent(Node::create());
    CountingSprite* counting = CountingSprite::create(test::whiteTexture(4, 4));
    parent->addChild(Sprite::createWithTexture(test::whiteTexture(2, 2)));
    parent->addChild(counting);
    QuadRecorder recorder;
    // One frame would prove little, since there is no earlier one to have left a record. The
    // second and third are those in which a record could take the place of the call.
    for (int frame = 0; frame < 3; ++frame) {
        recorder.beginFrame({}, {}, {});
        parent->visit(recorder, AffineTransform::identity());
        EXPECT_EQ(recorder.allQuads().size(), 2u);
    }
    EXPECT_EQ(counting->draws, 3);
}

TEST_F(DrawRecordTest, BlendFactorsAndPictureSizesOfAnySizeDrawAsSet) {
    struct Case {
        const char* name;
        BlendFunc blend;
        int pixelsWide;
    };
    // The values are chosen to change if stored in 16 bits: the factors 0x18302 and 0x10303 would
    // become 0x8302 and 0x0303, and a width of 70000 would become 4464.
    const Case cases[] = {
        {"the usual", BlendFunc::premultiplied(), 4},
        {"a factor past 16 bits", BlendFunc{0x18302u, 0x10303u}, 4},
        {"a picture wider than 16 bits count", BlendFunc::additive(), 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> parent(Node::create());
        Sprite* sprite = Sprite::createWithTexture(test::whiteTexture(c.pixelsWide, 1), Rect(0, 0, 2, 1));
        sprite->setBlendFunc(c.blend);
        parent->addChild(sprite);
        QuadRecorder recorder;
        // The second frame can draw from what the first one kept, so a value cut short on its way
        // into a record shows there.
        for (int frame = 0; frame < 2; ++frame) {
            recorder.beginFrame({}, {}, {});
            parent->visit(recorder, AffineTransform::identity());
            ASSERT_EQ(recorder.batches.size(), 1u);
            EXPECT_EQ(recorder.batches[0].blend, c.blend);
            // The rect is 2 texels wide from the left side, so its right side is at 2 / width: 0.5
            // for a width of 4, about 0.0000286 for 70000. A width cut to 4464 would give about
            // 0.000448.
            EXPECT_FLOAT_EQ(recorder.batches[0].quads[0].tr.u, 2.0f / static_cast<float>(c.pixelsWide));
        }
        AutoreleasePool::instance().clear();
    }
}

// Drawing never changes the tree in the game, but a visit that does must still draw each child
// at most once, never one that left, and the next frame as the tree then stands.
class Meddler : public Node {
public:
    static Meddler* create() {
        auto* meddler = new Meddler();
        meddler->autorelease();
        return meddler;
    }
    // Done once, at the next draw.
    void whenDrawn(std::function<void()> onDraw) { onDraw_ = std::move(onDraw); }
    void draw(Renderer&, const AffineTransform&) override {
        // The function is moved out and the member emptied before the call, so the change happens
        // once and the following frame shows its result undisturbed. The meddler draws nothing,
        // and so has no number in the expected orders.
        if (onDraw_) std::exchange(onDraw_, nullptr)();
    }

private:
    std::function<void()> onDraw_;
};

// Its texture is a new one, not among the test's numbered pictures, which is how an added sprite
// comes to be reported as -1.
Sprite* oneTexelSprite() { return Sprite::createWithTexture(test::whiteTexture(1, 1)); }

TEST_F(DrawRecordTest, AVisitThatChangesItsSiblingsMidFrame) {
    struct Case {
        const char* name;
        std::function<void(Node& parent, std::vector<Sprite*>& sprites)> change;
        // Sprites by number (-1 the one the change adds), in the order drawn this frame and the next.
        std::vector<int> thisFrame;
        // Differs from thisFrame where sorting had to wait. A sprite added at z -5 sits at the end
        // of the children for now and is drawn last; the next frame sorts it to the front.
        std::vector<int> nextFrame;
    };
    // Removing an earlier sibling, traced: the children are 0, 1, meddler, 2, 3 and the meddler
    // draws at index 2. Without 0 they are 1, meddler, 2, 3, so the walk's next index, 3, holds
    // sprite 3. Sprite 2 has slipped to index 2 and is missed until the next frame, which gives 0,
    // 1, 3 and then 1, 2, 3.
    const Case cases[] = {
        {"removes a later sibling, which is freed",
         [](Node&, std::vector<Sprite*>& s) {
             s[2]->removeFromParent();
             // Frees the sprite while the parent is still walking its children, so the walk must
             // not touch it again, not even to ask whether it is visible.
             AutoreleasePool::instance().clear();
         },
         {0, 1, 3}, {0, 1, 3}},
        // The walk goes on by index: the child that moved up into the place drawn last waits.
        {"removes an earlier sibling",
         [](Node&, std::vector<Sprite*>& s) { s[0]->removeFromParent(); }, {0, 1, 3}, {1, 2, 3}},
        // Added last, it is reached in this frame too.
        {"adds a sibling",
         [](Node& parent, std::vector<Sprite*>&) { parent.addChild(oneTexelSprite(), -5); },
         {0, 1, 2, 3, -1}, {-1, 0, 1, 2, 3}},
        {"adds a sibling on top",
         [](Node& parent, std::vector<Sprite*>&) { parent.addChild(oneTexelSprite(), 5); },
         {0, 1, 2, 3, -1}, {0, 1, 2, 3, -1}},
        {"adds a sibling on top and hides it",
         [](Node& parent, std::vector<Sprite*>&) {
             // Hidden only after it was added, so its visibility has to be read when the walk
             // reaches it, not when it joins.
             Sprite* added = oneTexelSprite();
             parent.addChild(added, 5);
             added->setVisible(false);
         },
         {0, 1, 2, 3}, {0, 1, 2, 3}},
        // The order holds for the rest of this frame and changes with the next.
        {"sends a later sibling first",
         [](Node&, std::vector<Sprite*>& s) { s[3]->setLocalZOrder(-1); }, {0, 1, 2, 3}, {3, 0, 1, 2}},
        {"sends a later sibling last",
         [](Node&, std::vector<Sprite*>& s) { s[2]->setLocalZOrder(9); }, {0, 1, 2, 3}, {0, 1, 3, 2}},
        {"hides a later sibling",
         [](Node&, std::vector<Sprite*>& s) { s[3]->setVisible(false); }, {0, 1, 2}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> parent(Node::create());
        std::vector<Sprite*> sprites;
        std::vector<Texture2D*> pictures;
        for (int i = 0; i < 4; ++i) {
            // One texture for each sprite, so that a recorded texture tells which sprite was
            // drawn. These pointers are only compared, never followed, as a case may free the
            // sprite that used one.
            pictures.push_back(test::whiteTexture(1, 1));
            sprites.push_back(Sprite::createWithTexture(pictures.back()));
            sprites.back()->setPosition({static_cast<float>(i), 0});
        }
        // 0 and 1 before the meddler, 2 and 3 after it; all at z 0.
        parent->addChild(sprites[0]);
        parent->addChild(sprites[1]);
        // The meddler stands in the middle, so a change can hit siblings already drawn in this
        // frame as well as those still to come.
        Meddler* meddler = Meddler::create();
        parent->addChild(meddler);
        parent->addChild(sprites[2]);
        parent->addChild(sprites[3]);

        QuadRecorder recorder;
        const auto frame = [&] {
            recorder.beginFrame({}, {}, {});
            parent->visit(recorder, AffineTransform::identity());
            std::vector<int> order;
            for (Texture2D* texture : recorder.textures()) {
                const auto it = std::find(pictures.begin(), pictures.end(), texture);
                // The index in the list is the sprite's number, and a texture not found there
                // gives -1.
                order.push_back(it == pictures.end() ? -1 : static_cast<int>(it - pictures.begin()));
            }
            return order;
        };
        frame();  // the records are made
        // Armed only after the first frame, so the change strikes while the parent is drawing with
        // records already made.
        meddler->whenDrawn([&] { c.change(*parent, sprites); });
        // The two calls must stay in this order: the first sets off the change, and the second
        // sees the tree it left behind.
        EXPECT_EQ(frame(), c.thisFrame);
        EXPECT_EQ(frame(), c.nextFrame);
        AutoreleasePool::instance().clear();
    }
}

}  // namespace
}  // namespace tarnel
