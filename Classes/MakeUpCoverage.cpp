/*
 * Counts how much of a set of point markers a moving hit rectangle has reached, region by region.
 * load checks its input and fills parallel arrays: one entry per marker in points_, covered_ and
 * regionOfMarker_, one per region in regionSizes_ and counters_. cover then sets flags and raises
 * the counters and totals that the queries read. A covered marker stays covered until clear or the
 * next load.
 */
#include "MakeUpCoverage.h"

#include <numeric>

#include "tarnel/base/Log.h"

bool MakeUpCoverage::load(std::span<const tarnel::Vec2> points, std::span<const int> regionSizes,
                          tarnel::Size markerSize) {
    // Cleared before the checks, so a refused load also drops the previous set.
    clear();
    const int total = std::accumulate(regionSizes.begin(), regionSizes.end(), 0);
    bool regionsUsable = !regionSizes.empty() && regionSizes.size() <= static_cast<size_t>(kMaxRegions);
    for (int size : regionSizes) regionsUsable = regionsUsable && size > 0;
    // These limits keep the writes in cover inside the fixed arrays of Pass, and each region index
    // within a uint8_t.
    if (!regionsUsable || total != static_cast<int>(points.size()) || total > kMaxMarkers) {
        tarnel::log("make-up coverage: %zu markers in %zu regions of %d cannot be loaded", points.size(),
                    regionSizes.size(), total);
        return false;
    }
    points_.assign(points.begin(), points.end());
    covered_.assign(points_.size(), 0);
    regionSizes_.assign(regionSizes.begin(), regionSizes.end());
    counters_.assign(regionSizes_.size(), 0);
    regionOfMarker_.reserve(points_.size());
    // Sizes {2, 3} give regionOfMarker_ 0, 0, 1, 1, 1.
    for (size_t region = 0; region < regionSizes_.size(); ++region) {
        regionOfMarker_.insert(regionOfMarker_.end(), static_cast<size_t>(regionSizes_[region]),
                               static_cast<uint8_t>(region));
    }
    markerSize_ = markerSize;
    return true;
}

void MakeUpCoverage::clear() {
    points_.clear();
    covered_.clear();
    regionOfMarker_.clear();
    regionSizes_.clear();
    counters_.clear();
    coveredTotal_ = 0;
    finishedTotal_ = 0;
}

MakeUpCoverage::Pass MakeUpCoverage::cover(const tarnel::Rect& hit) {
    Pass pass;
    for (size_t i = 0; i < points_.size(); ++i) {
        // Skipping covered markers keeps a second pass over the same spot from raising a counter
        // again.
        if (covered_[i] || !hit.intersectsRect(markerBox(static_cast<int>(i)))) continue;
        covered_[i] = 1;
        ++coveredTotal_;
        pass.covered[static_cast<size_t>(pass.coveredCount++)] = static_cast<int>(i);
        const size_t region = regionOfMarker_[i];
        // The counter rises by one per marker and no loaded region is empty, so equality is met
        // once.
        if (++counters_[region] == regionSizes_[region]) {
            ++finishedTotal_;
            pass.finished[static_cast<size_t>(pass.finishedCount++)] = static_cast<int>(region);
        }
    }
    return pass;
}

bool MakeUpCoverage::isCovered(int marker) const {
    return marker >= 0 && marker < markerCount() && covered_[static_cast<size_t>(marker)] != 0;
}

tarnel::Vec2 MakeUpCoverage::markerPoint(int marker) const {
    return marker >= 0 && marker < markerCount() ? points_[static_cast<size_t>(marker)] : tarnel::Vec2();
}

// A marker out of range gets a box around the default point from markerPoint.
tarnel::Rect MakeUpCoverage::markerBox(int marker) const {
    const tarnel::Vec2 p = markerPoint(marker);
    return {p.x - markerSize_.width / 2, p.y - markerSize_.height / 2, markerSize_.width, markerSize_.height};
}

int MakeUpCoverage::regionOf(int marker) const {
    return marker >= 0 && marker < markerCount() ? regionOfMarker_[static_cast<size_t>(marker)] : -1;
}

int MakeUpCoverage::regionSize(int region) const {
    return region >= 0 && region < regionCount() ? regionSizes_[static_cast<size_t>(region)] : 0;
}

int MakeUpCoverage::counter(int region) const {
    return region >= 0 && region < regionCount() ? counters_[static_cast<size_t>(region)] : 0;
}

bool MakeUpCoverage::isRegionFinished(int region) const {
    return region >= 0 && region < regionCount() && counters_[static_cast<size_t>(region)] == regionSize(region);
}

bool MakeUpCoverage::isComplete() const { return regionCount() > 0 && finishedTotal_ == regionCount(); }
