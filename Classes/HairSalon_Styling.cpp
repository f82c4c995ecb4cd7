// The salon's styling tools: comb, dryer, straightener, curler, soft curler and the colour spray.
#include "GameState.h"
#include "HairSalon.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr float kPuffSeconds = 0.15f;

}  // namespace

void HairSalon::CombMethod(Vec2 p) {
    probe_->setPosition(p);
    // The comb needs the start of the drag as well as the current point, unlike the other tools
    // here.
    model_.comb(p, drag_start);
}

void HairSalon::BlowerMethod(Vec2 p) { model_.blow(p); }

void HairSalon::StraightMethod(Vec2 p) {
    probe_->setPosition(p);
    // The straightener and both curlers take the same path and differ just in the style they hand
    // over.
    model_.restyle(p, salon_hair::Style::Straight);
}

void HairSalon::CurlMethod(Vec2 p) {
    probe_->setPosition(p);
    model_.restyle(p, salon_hair::Style::Curly);
}

void HairSalon::SoftCurlMethod(Vec2 p) {
    probe_->setPosition(p);
    model_.restyle(p, salon_hair::Style::SoftCurly);
}

void HairSalon::ColorMethod(Vec2 p) {
    const float s = design::s();
    // The model returns the numbers of the strands it coloured; each gets a puff of its own, all
    // at p.
    for (int i : model_.colour(p, paint_colour)) {
        // Read after colour() has run, so the puff takes the colour the strand has now, not
        // paint_colour directly.
        const salon_hair::Strand& st = model_.strand(i);
        auto* puff = tarnel::Sprite::create("HairParticleImage.png");
        puff->setPosition(p);
        puff->setScale(s);
        puff->setColor(st.colour);
        addChild(puff, st.z + 1);
        puff->runAction(tarnel::FadeOut::create(kPuffSeconds));
        // Removes the puff once the fade of the same length is over.
        puff->runAction(tarnel::Sequence::create(
            {tarnel::DelayTime::create(kPuffSeconds), tarnel::CallFuncN::create([this](tarnel::Node* n) { RemoveChildSeq(n); })}));
    }
}
