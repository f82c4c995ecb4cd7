// Repeats an action a number of times that may stand for "as long as the scene is shown".
//
// Counts such as 1316134911 or 2147483647 passes last for decades. An engine Repeat (and any
// Sequence holding one) that long measures its inner boundaries with a slack proportional to
// its whole length, which blurs every pass and every step before it. Past a day of total time
// the repeat runs for ever instead, which no player can tell apart, and it is started on its
// own once the lead-in is over rather than inside the sequence.
//
//   arrow->runAction(longRepeat(Sequence::create(grow, shrink), 1316134911));
//   hand->runAction(afterLeadIn(hand, {DelayTime::create(0.01f), FadeIn::create(0)}, slide, 2147483647));
#pragma once

#include <vector>

#include "tarnel/actions/CompositeActions.h"
#include "tarnel/actions/InstantActions.h"
#include "tarnel/base/RefPtr.h"

inline constexpr double kLongRepeatSeconds = 24 * 60 * 60;

inline bool isLongRepeat(const tarnel::FiniteTimeAction* action, unsigned times) {
    return action && static_cast<double>(action->getDuration()) * times > kLongRepeatSeconds;
}

// `action` repeated `times` times, or for ever when that would outlast a day.
inline tarnel::ActionInterval* longRepeat(tarnel::FiniteTimeAction* action, unsigned times) {
    if (isLongRepeat(action, times)) return tarnel::RepeatForever::create(action);
    return tarnel::Repeat::create(action, times);
}

// The lead-in steps, then `action` repeated `times` times on `target` (which runs the result).
// A long repeat starts as an action of its own on the frame after the lead-in ends.
inline tarnel::Sequence* afterLeadIn(tarnel::Node* target, std::vector<tarnel::FiniteTimeAction*> leadIn,
                                     tarnel::FiniteTimeAction* action, unsigned times) {
    if (!isLongRepeat(action, times)) {
        leadIn.push_back(tarnel::Repeat::create(action, times));
        return tarnel::Sequence::create(leadIn);
    }
    tarnel::RefPtr<tarnel::FiniteTimeAction> pass(action);
    leadIn.push_back(tarnel::CallFunc::create([target, pass] {
        target->runAction(tarnel::RepeatForever::create(pass->clone()));
    }));
    return tarnel::Sequence::create(leadIn);
}
