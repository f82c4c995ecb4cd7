// The salon's care tools: shampoo (bubbles on the hair), shower (rinses bubbles, turns strands
// down and leaves drops), towel (wipes bubbles and drops, smooths along the drag) and hair oil
// (grows cut and shaved strands back).
#include "GameState.h"
#include "HairSalon.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Random.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Sprite.h"
#include "tarnel/scene/SpriteBatchNode.h"

using tarnel::Vec2;

namespace {

// u = r / 4294967295 (0..1) and r / 2^32 (0..1 exclusive), from a fresh random number each.
float unitClosed() { return static_cast<float>(tarnel::Random::instance().next()) / 4294967295.0f; }
float unitOpen() { return static_cast<float>(static_cast<double>(tarnel::Random::instance().next()) / 4294967296.0); }
float growSeconds() { return 0.3f + 0.3f * unitClosed(); }

// Removes every child of `batch` whose box meets `box`; at most `limit` of them, first added first.
void removeMeeting(tarnel::SpriteBatchNode* batch, const tarnel::Rect& box, size_t limit) {
    std::vector<tarnel::Node*> doomed;
    for (tarnel::Node* child : batch->getChildren()) {
        if (doomed.size() >= limit) break;
        if (child->boundingBox().intersectsRect(box)) doomed.push_back(child);
    }
    for (tarnel::Node* child : doomed) batch->removeChild(child, true);
}

}  // namespace

void HairSalon::Shampoo_Method(Vec2 p) {
    shampooHand_->setPosition(p);
    if (model_.shampooTarget(p, 768 * design::ry()) < 0) return;
    makeBubble(Vec2(p.x - static_cast<float>(I5_Width), p.y));
}

void HairSalon::makeBubble(Vec2 at) {
    // The batch holds up to 500: a head full of lather takes no more.
    if (bubbles_->getChildrenCount() >= static_cast<size_t>(kBatchCapacity)) return;
    const float s = design::s();
    auto* bubble = tarnel::Sprite::createWithTexture(bubbles_->getTexture());
    bubble->setPosition(at);
    bubble->setScale(0);
    const float t1 = growSeconds();
    const float t2 = growSeconds();
    bubble->runAction(tarnel::RepeatForever::create(
        tarnel::Sequence::create({tarnel::ScaleTo::create(t1, 0.9f * s), tarnel::ScaleTo::create(t2, 0.7f * s)})));
    bubbles_->addChild(bubble, 0, bubble_tag++);
}

void HairSalon::Shower_Method(Vec2 p) {
    const float ry = design::ry();
    showerHead_->setPosition(p);
    probe_->setPosition(Vec2(p.x - 120 * ry, p.y + 11 * ry));
    probe_->setScale(2 * design::s());
    emitAt(showerParticles_, Vec2(p.x - 140 * ry, p.y + 105 * ry));
    const tarnel::Rect probe = probe_->boundingBox();
    // Bubbles are in the batch in the order of their tags: the first one met goes.
    removeMeeting(bubbles_, probe, 1);
    for (const salon_hair::Rinsed& rinsed : model_.shower(probe)) {
        if (rinsed.drop) makeDrop(rinsed.strand);
    }
}

void HairSalon::makeDrop(int strand) {
    if (drops_->getChildrenCount() >= static_cast<size_t>(kBatchCapacity)) return;
    const float s = design::s();
    const Vec2 root = model_.strand(strand).root;
    const float h = model_.pictureSize().height;
    auto* drop = tarnel::Sprite::createWithTexture(drops_->getTexture());
    drop->setPosition(Vec2(root.x, root.y - unitOpen() * h * design::ry()));
    drop->setScale(0);
    const float grow = growSeconds();
    const float rest = unitOpen();
    const float settle = growSeconds();
    drop->runAction(tarnel::Sequence::create({tarnel::ScaleTo::create(grow, 0.9f * s), tarnel::ScaleTo::create(settle, rest * s)}));
    drops_->addChild(drop, 0, drop_tag++);
}

void HairSalon::Towel_Method(Vec2 p) {
    towel_->setPosition(p);
    model_.comb(p, drag_start);
    const tarnel::Rect box = towel_->boundingBox();
    removeMeeting(bubbles_, box, SIZE_MAX);
    removeMeeting(drops_, box, SIZE_MAX);
}

void HairSalon::HairOilMethod(Vec2 p) {
    emitAt(oilParticles_, p);
    probe_->setPosition(p);
    model_.oil(p, probe_->boundingBox());
}
