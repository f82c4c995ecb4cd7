#include "IrisTransition.h"

#include "tarnel/actions/CompositeActions.h"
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
    picture->runAction(tarnel::Sequence::create({
        tarnel::ScaleTo::create(half, 1.0f),
        tarnel::CallFunc::create([this] { hideOutShowIn(); }),
        tarnel::ScaleTo::create(half, kOpenScale),
        tarnel::CallFunc::create([this] { finish(); }),
    }));
}

void IrisTransition::onExit() {
    tarnel::TransitionScene::onExit();
    removeChildByTag(kPictureTag, false);
}
