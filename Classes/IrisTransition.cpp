#include "IrisTransition.h"

#include "tarnel/actions/CompositeActions.h"
#include "tarnel/actions/FadeTintActions.h"
#include "tarnel/actions/InstantActions.h"
#include "tarnel/actions/ScaleRotateActions.h"
#include "tarnel/core/Director.h"
#include "tarnel/scene/Sprite.h"

IrisTransition* IrisTransition::create(float duration, tarnel::Scene* incoming) {
    auto* transition = new IrisTransition();
    if (!transition->initWithDuration(duration, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void IrisTransition::onEnter() {
    tarnel::TransitionScene::onEnter();

    const tarnel::Size win = tarnel::Director::instance().getWinSize();
    auto* picture = tarnel::Sprite::create(kPicture);
    picture->setPosition(tarnel::Vec2(win.width / 2, win.height / 2));
    picture->setScale(kOpenScale);
    if (getInScene()) getInScene()->setVisible(false);
    addChild(picture, 2, kPictureTag);

    const float half = getDuration() / 2;
    addLid(picture, half);
    picture->runAction(tarnel::Sequence::create({
        tarnel::ScaleTo::create(half, 1.0f),
        tarnel::CallFunc::create([this] { hideOutShowIn(); }),
        tarnel::ScaleTo::create(half, kOpenScale),
        tarnel::CallFunc::create([this] { finish(); }),
    }));
}

// Scaling alone cannot shut the hole: a hole wide enough to clear the window at 17 is still
// 1/17 of that at 1. So a lid cut from the picture's own surround fades in over the hole while
// the hole shrinks from 3 times its size, is whole at 1 (the swap), and fades out as it reopens.
void IrisTransition::addLid(tarnel::Sprite* picture, float half) {
    tarnel::Texture2D* texture = picture->getTexture();
    const tarnel::Size size = picture->getContentSize();
    if (!texture || size.width < 2 * kLidSample || size.height < 2 * kLidSample) return;
    auto* lid = tarnel::Sprite::createWithTexture(texture, tarnel::Rect(kLidSample, kLidSample, kLidSample, kLidSample));
    if (!lid) return;
    lid->setPosition(tarnel::Vec2(size.width / 2, size.height / 2));
    lid->setScale(kLidCover * size.height / kLidSample);
    lid->setOpacity(0);
    picture->addChild(lid, 1, kLidTag);
    // The picture's scale falls linearly from 17 to 1 over `half`: it is 3 at 7/8 of it.
    const float fadeFrom = half * (kOpenScale - kLidFromScale) / (kOpenScale - 1);
    lid->runAction(tarnel::Sequence::create({
        tarnel::DelayTime::create(fadeFrom),
        tarnel::FadeTo::create(half - fadeFrom, 255),
        tarnel::FadeTo::create(half - fadeFrom, 0),
    }));
}

void IrisTransition::onExit() {
    tarnel::TransitionScene::onExit();
    removeChildByTag(kPictureTag, false);
}
