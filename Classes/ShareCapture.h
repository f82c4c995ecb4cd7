// The picture a stage shares: the stage layer drawn at full height, without the nodes it asks to
// leave out, into a design-sized (568 x 320) picture with alpha, saved whole or not at all.
//
//   if (captureStageToFile(*stage, {shareButton, menuButton}, "Image_Save.png")) demoClass::Open_Share_Sheet();
#pragma once

#include <string>
#include <vector>

namespace tarnel {
class Node;
}

// Hides `leaveOut` (each gets back the visibility it had), sets the stage's y-scale to 1 while
// it is drawn (the host may have squeezed it) and gives it back, then writes `file` to the
// writable folder through a temporary file. True only when the whole file was written.
bool captureStageToFile(tarnel::Node& stage, const std::vector<tarnel::Node*>& leaveOut, const std::string& file);
