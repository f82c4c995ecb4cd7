// When something that is due after `due` seconds happens.
//
// With fixed 1/60 s steps, a thing due after d seconds happens on the frame at which
// the elapsed steps reach round(d * 60). Comparing with half a step of slack gives exactly
// that, and keeps float sums of 1/60 from drifting a frame late.
#pragma once

namespace tarnel {

constexpr bool timeReached(double elapsed, double due, double step) { return elapsed + step * 0.5 > due; }

// Tolerance for comparing normalised action progress against inner boundaries.
inline constexpr double kProgressEpsilon = 1e-6;

}  // namespace tarnel
