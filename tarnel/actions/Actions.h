// Every action in one include, for code that builds action trees.
//
//   #include "tarnel/actions/Actions.h"
//   node->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3f, 1)), CallFunc::create(done)));
#pragma once

#include "tarnel/actions/Action.h"
#include "tarnel/actions/Animate.h"
#include "tarnel/actions/Animation.h"
#include "tarnel/actions/CompositeActions.h"
#include "tarnel/actions/EaseActions.h"
#include "tarnel/actions/FadeTintActions.h"
#include "tarnel/actions/InstantActions.h"
#include "tarnel/actions/MoveActions.h"
#include "tarnel/actions/ScaleRotateActions.h"
