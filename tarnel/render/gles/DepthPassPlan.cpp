/*
 * Adds up, batch by batch, how many drawn pixels lie under later covers, then weighs the shading
 * spared against the price of a depth pass. addDrawn gathers into pending_, endBatch moves that
 * into layers_, and addCover credits hidden pixels to both, so a cover counts only what was added
 * before it. decide turns the sums into the flags that tests and keepsCover index; clear has to
 * come before the next group, or its sums pile onto the old ones.
 */
#include "tarnel/render/gles/DepthPassPlan.h"

#include <algorithm>

#include "tarnel/render/gles/ShadedArea.h"

namespace tarnel {
namespace {

double areaOf(const Rect& r) { return static_cast<double>(r.size.width) * r.size.height; }

// Of `pixels` spread evenly over `bounds`, those inside `box`.
double spreadUnder(const Rect& bounds, double pixels, const Rect& box) {
    // Either side comes out negative when the rectangles lie apart, hence the checks below. For
    // 1000 pixels over 100 x 100, a box overlapping 50 x 100 of it gets 500.
    const float w = std::min(bounds.getMaxX(), box.getMaxX()) - std::max(bounds.getMinX(), box.getMinX());
    const float h = std::min(bounds.getMaxY(), box.getMaxY()) - std::max(bounds.getMinY(), box.getMinY());
    const double whole = areaOf(bounds);
    return w > 0 && h > 0 && whole > 0 ? pixels * (static_cast<double>(w) * h / whole) : 0.0;
}

}  // namespace

void DepthPassPlan::clear() {
    layers_.clear();
    pending_ = {};
    covers_.clear();
    tests_.clear();
    keeps_.clear();
    on_ = false;
    gain_ = 0;
}

void DepthPassPlan::addDrawn(const Rect& bounds, double pixels) {
    if (pixels <= 0) return;
    pending_.bounds = pending_.pixels > 0 ? unionOf(pending_.bounds, bounds) : bounds;
    pending_.pixels += pixels;
}

void DepthPassPlan::endBatch() {
    // A batch that drew nothing is pushed too, so that indices here stay those of the caller's
    // batches.
    layers_.push_back(pending_);
    pending_ = {};
}

double DepthPassPlan::pixelsUnder(const Rect& box) const {
    double pixels = spreadUnder(pending_.bounds, pending_.pixels, box);
    for (const Layer& layer : layers_) pixels += spreadUnder(layer.bounds, layer.pixels, box);
    return pixels;
}

void DepthPassPlan::addCover(const Rect& box, double area, double pixels, uint32_t order) {
    // What lies under the box, thinned to the share of it the cover fills.
    const double whole = areaOf(box);
    const double share = whole > 0 ? std::min(1.0, area / whole) : 0.0;
    // Overlapping covers each add their full share, so hidden can exceed the layer's pixels;
    // decide caps it.
    pending_.hidden += share * spreadUnder(pending_.bounds, pending_.pixels, box);
    for (Layer& layer : layers_) layer.hidden += share * spreadUnder(layer.bounds, layer.pixels, box);
    covers_.push_back({box, pixels, order});
}

void DepthPassPlan::decide(std::span<const uint32_t> firstOrder, std::span<const double> shading, double windowPixels) {
    on_ = false;
    gain_ = 0;
    const size_t count = std::min({layers_.size(), firstOrder.size(), shading.size()});
    tests_.assign(layers_.size(), 0);
    keeps_.assign(covers_.size(), 0);
    if (covers_.empty()) return;
    double gain = -costs_.clearPerPixel * windowPixels;
    for (size_t b = 0; b < count; ++b) {
        const Layer& layer = layers_[b];
        // With default costs, 10000 pixels of which 3000 are hidden, at shading 1.0, save 3000 and
        // pay 1000: the test goes on and gain rises by 2000.
        const double saved = shading[b] * std::min(layer.hidden, layer.pixels);
        const double paid = costs_.testPerPixel * layer.pixels;
        if (saved > paid && saved > 0) {
            tests_[b] = 1;
            gain += saved - paid;
        }
    }
    // A cover earns only over a tested batch that was begun before its picture.
    bool any = false;
    for (size_t c = 0; c < covers_.size(); ++c) {
        const Cover& cover = covers_[c];
        for (size_t b = 0; b < count && !keeps_[c]; ++b) {
            keeps_[c] = tests_[b] && firstOrder[b] < cover.order && layers_[b].bounds.intersectsRect(cover.bounds);
        }
        if (keeps_[c]) {
            gain -= costs_.perCover + costs_.coverPerPixel * cover.pixels;
            any = true;
        }
    }
    on_ = any && gain > 0;
    gain_ = on_ ? gain : 0;
}

}  // namespace tarnel
