/*
 * Builds button scale actions, reading the design scale once at the time of the call.
 */
#include "ButtonPress.h"

#include "GameState.h"
#include "tarnel/actions/Actions.h"

tarnel::Action* buttonPress(float step, float peak, float restX, float restY) {
    const float s = design::s();
    // Only peak is multiplied by s; restX and restY are used as given, so the caller passes them
    // already in points.
    return tarnel::Sequence::create({tarnel::ScaleTo::create(step, peak * s), tarnel::ScaleTo::create(step, restX, restY)});
}

tarnel::Action* cornerPulse(float wait, float grown) {
    const float s = design::s();
    return tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::DelayTime::create(wait), tarnel::ScaleTo::create(0.2f, s), tarnel::ScaleTo::create(0.3f, grown * s)}));
}
