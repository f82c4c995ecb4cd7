/*
 * Builds a run's closing report from two sources: screen names collected during the run, and
 * counts read at the moment text is called. noteTrace feeds the list and uses reached to keep each
 * name once, in first-seen order. The live counts are a snapshot, so text describes the scene
 * running at that call.
 */
#include "app/headless/RunSummary.h"

#include <sys/resource.h>

#include <algorithm>

#include "tarnel/core/Director.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/SceneCensus.h"

namespace headless {

void RunSummary::noteTrace(const std::string& line) {
    constexpr std::string_view kScene = "scene ";
    // The prefix includes the space, so a line starting "scenery" is ignored.
    if (!line.starts_with(kScene)) return;
    std::string name = line.substr(kScene.size());
    if (!reached(name)) screens_.push_back(std::move(name));
}

bool RunSummary::reached(const std::string& screen) const {
    return std::find(screens_.begin(), screens_.end(), screen) != screens_.end();
}

std::string RunSummary::text(uint64_t frames) const {
    std::string out = "screens reached:";
    for (const std::string& screen : screens_) out += " " + screen;
    const tarnel::LiveCounts live = tarnel::liveCounts();
    out += "\nlive nodes " + std::to_string(live.nodes) + ", textures " + std::to_string(live.textures) + ", actions " +
           std::to_string(live.actions) + ", timers " + std::to_string(live.timers);
    // Without a running scene the "on show" part is left out.
    if (const tarnel::Scene* scene = tarnel::Director::instance().getRunningScene()) {
        const tarnel::LiveCounts shown = tarnel::countsOnShow(*scene);
        out += " (on show: nodes " + std::to_string(shown.nodes) + ", textures " + std::to_string(shown.textures) +
               ", actions " + std::to_string(shown.actions) + ", timers " + std::to_string(shown.timers) + ")";
    }
    // Whole-number division rounds down: 2047 KiB prints as 1 MB.
    out += "\nframes " + std::to_string(frames) + ", peak memory " + std::to_string(peakMemoryKiB() / 1024) + " MB\n";
    return out;
}

uint64_t peakMemoryKiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0) return 0;
    return static_cast<uint64_t>(usage.ru_maxrss);  // KiB on Linux
}

}  // namespace headless
