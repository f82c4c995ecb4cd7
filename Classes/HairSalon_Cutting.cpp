// The salon's cutting tools: scissors, trimmer and razor, and the pieces that fall and fade.
#include "GameState.h"
#include "HairSalon.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Random.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr float kFallSeconds = 0.5f;
constexpr float kRazorProbe = 3;

}  // namespace

void HairSalon::SccisorMethod(Vec2 p) {
    probe_->setPosition(p);
    // pieces_ is a member reused by all three cutting tools; emptied here so that pieces of an
    // earlier touch do not fall again.
    pieces_.clear();
    model_.scissors(p, pieces_);
    for (const salon_hair::Piece& piece : pieces_) ParticleGenerator(piece, p);
}

void HairSalon::TrimmerMethod(Vec2 p) {
    probe_->setPosition(p);
    pieces_.clear();
    model_.trimmer(p, pieces_);
    for (const salon_hair::Piece& piece : pieces_) ParticleGenerator(piece, p);
}

void HairSalon::RazorMethod(Vec2 p) {
    const float s = design::s();
    probe_->setPosition(p);
    // Enlarged just long enough to measure the razor's wider reach; the scale is back at s before
    // the model runs.
    probe_->setScale(kRazorProbe * s);
    const tarnel::Rect wide = probe_->boundingBox();
    probe_->setScale(s);
    pieces_.clear();
    model_.razor(p, wide, pieces_);
    for (const salon_hair::Piece& piece : pieces_) ParticleGenerator(piece, p);
}

// The piece is a new sprite that starts at the touch point p, so the strand's own sprite is left
// as it is. The texture rectangle is passed along because the texture may be the whole atlas.
void HairSalon::ParticleGenerator(const salon_hair::Piece& piece, Vec2 p) {
    tarnel::Sprite* strand = strands_[static_cast<size_t>(piece.strand)];
    // The strand's picture as it shows now (its style and flutter frame).
    auto* fall = strand->getTexture() ? tarnel::Sprite::createWithTexture(strand->getTexture(), strand->getTextureRect())
                                      : tarnel::Sprite::create();
    fall->setPosition(p);
    fall->setScale(piece.scaleX, piece.scaleY);
    fall->setColor(piece.colour);
    addChild(fall, piece.z);
    // An end angle of 0 to 359 degrees, so pieces of one cut turn differently.
    const auto turn = static_cast<float>(tarnel::Random::instance().next() % 360);
    fall->runAction(tarnel::Spawn::create({tarnel::FadeOut::create(kFallSeconds),
                                           tarnel::MoveTo::create(kFallSeconds, Vec2(p.x, p.y - 100 * design::ry())),
                                           tarnel::RotateTo::create(kFallSeconds, turn)}));
    // Waits as long as the fade, fall and turn take, then removes the piece; both must keep using
    // kFallSeconds.
    fall->runAction(tarnel::Sequence::create(
        {tarnel::DelayTime::create(kFallSeconds), tarnel::CallFuncN::create([this](tarnel::Node* n) { RemoveChildSeq(n); })}));
}
