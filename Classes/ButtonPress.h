// The squeeze a tapped button gives, and the pulse the corner buttons use to ask for a tap.
// Scales are in points; `peak` and `grown` are multiples of the design scale s.
//
//   playButton_->runAction(buttonPress(0.1f, 1.3f, design::rx(), design::ry()));
//   homeButton_->runAction(cornerPulse(3, 1.2f));
#pragma once

namespace tarnel {
class Action;
}

// To peak x s, then back to (restX, restY), `step` seconds each.
tarnel::Action* buttonPress(float step, float peak, float restX, float restY);

// For ever: wait, shrink to s in 0.2 s, grow to grown x s in 0.3 s.
tarnel::Action* cornerPulse(float wait, float grown);
