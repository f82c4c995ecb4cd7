// Choosing a hair-salon tool as a child does: paging the tool panel with its arrows until the
// tool's page shows, then tapping its icon (the colour spray's page has no icon to tap).
#pragma once

class HairSalon;

namespace benchsupport {

void chooseSalonTool(HairSalon& salon, int tool);

}  // namespace benchsupport
