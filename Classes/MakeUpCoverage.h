// The invisible coverage markers of one make-up step and the regions they form: which markers
// the tool's hit rectangle has touched, each region's count, and which regions a move finished.
// Plain data in and out, so the rules are read and tested without a scene.
//
//   MakeUpCoverage coverage;
//   coverage.load(points, {25, 10, 20, 25, 20}, {8, 10.4f});
//   MakeUpCoverage::Pass pass = coverage.cover(hitRect);
//   for (int i = 0; i < pass.coveredCount; ++i) hideMarker(pass.covered[i]);
//   for (int i = 0; i < pass.finishedCount; ++i) sparkle(pass.finished[i]);
//   if (coverage.isComplete()) ...
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tarnel/base/Geometry.h"

class MakeUpCoverage {
public:
    static constexpr int kMaxMarkers = 100;
    static constexpr int kMaxRegions = 5;

    // What one pass changed, in marker order.
    struct Pass {
        int coveredCount = 0;
        std::array<int, kMaxMarkers> covered{};    // markers covered by this pass (0-based)
        int finishedCount = 0;
        std::array<int, kMaxRegions> finished{};   // regions finished by this pass (0-based)
    };

    // Replaces the markers with `points`, grouped into consecutive regions of `regionSizes`;
    // every marker starts uncovered and takes a box of `markerSize` centred on its point.
    // Refused (false, one log line, nothing loaded) when the sizes do not add up to the points,
    // a region is empty, or there are too many markers or regions.
    bool load(std::span<const tarnel::Vec2> points, std::span<const int> regionSizes, tarnel::Size markerSize);
    void clear();

    // Covers every uncovered marker whose box the hit rectangle touches (touching edges count);
    // a region is finished once, by the pass that covers its last marker.
    Pass cover(const tarnel::Rect& hit);

    int markerCount() const { return static_cast<int>(points_.size()); }
    int regionCount() const { return static_cast<int>(regionSizes_.size()); }
    int coveredCount() const { return coveredTotal_; }
    bool isCovered(int marker) const;
    tarnel::Vec2 markerPoint(int marker) const;
    tarnel::Rect markerBox(int marker) const;
    int regionOf(int marker) const;
    int regionSize(int region) const;
    // Covered markers of the region.
    int counter(int region) const;
    bool isRegionFinished(int region) const;
    // Every region finished (false while nothing is loaded).
    bool isComplete() const;

private:
    std::vector<tarnel::Vec2> points_;
    std::vector<uint8_t> covered_;
    std::vector<uint8_t> regionOfMarker_;
    std::vector<int> regionSizes_;
    std::vector<int> counters_;
    tarnel::Size markerSize_;
    int coveredTotal_ = 0;
    int finishedTotal_ = 0;
};
