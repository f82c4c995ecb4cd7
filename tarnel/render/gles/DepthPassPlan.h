// Whether drawing opaque parts into depth first pays for one group of the window's batches, and
// where: a guess from what the renderer knows anyway (each batch's bounds and pixels, each
// cover's bounds and pixels), made before anything is drawn.
//
// The depth pass costs the covers (a fixed price each for setting up and binning its triangles,
// plus its pixels), the depth clear, and a depth read for every pixel of each batch drawn with
// the test on. It saves the shading of the pixels of earlier batches a cover hides. Per batch:
// the test goes on only where what later covers hide in it is worth more than reading depth over
// all of it; covers that meet no tested batch drawn before them are left out; and when what is
// left saves less than it costs, there is no depth pass at all.
//
//   DepthPassPlan plan;                                      // per group of kept window batches
//   plan.addDrawn(bounds, pixels);  ...  plan.endBatch();   // as each batch is gathered
//   if (plan.pixelsUnder(box) >= ...) plan.addCover(box, area, pixels, order);
//   plan.decide(batchFirstOrders, batchShading, windowPixels);
//   plan.tests(b), plan.keepsCover(c), plan.on()
//
// The weights are a software rasteriser's, measured in its instructions; phones' tile GPUs test
// depth in tile memory before shading, so for them the rule errs on the side of no depth pass.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tarnel/base/Geometry.h"

namespace tarnel {

// Prices in the cost of shading one blended, filtered, tinted pixel.
struct DepthPassCosts {
    double testPerPixel = 0.1;    // reading depth for a pixel drawn with the test on
    double coverPerPixel = 0.25;  // a pixel written into depth alone
    double perCover = 130;        // a cover's two triangles: set up, binned, and the front end's vertex work
    double clearPerPixel = 0.02;  // the depth clear, over the window

    // Every cover drawn, every batch a later cover may hide tested: for proving the depth pass's pixels.
    static constexpr DepthPassCosts none() { return {0, 0, 0, 0}; }
};

class DepthPassPlan {
public:
    void setCosts(const DepthPassCosts& costs) { costs_ = costs; }
    const DepthPassCosts& costs() const { return costs_; }
    void clear();

    // Pixels the batch being gathered draws inside `bounds` (design points).
    void addDrawn(const Rect& bounds, double pixels);
    bool gathering() const { return pending_.pixels > 0; }
    // The batch being gathered is done (it may have drawn nothing).
    void endBatch();
    size_t batches() const { return layers_.size(); }

    // Pixels drawn so far under `box`, each batch's taken as spread evenly over its bounds.
    double pixelsUnder(const Rect& box) const;
    // A cover filling `area` (design points) of `box`, `pixels` on screen, of the picture drawn
    // `order`-th: what lies under it so far is what it may hide.
    void addCover(const Rect& box, double area, double pixels, uint32_t order);
    size_t covers() const { return covers_.size(); }

    // `firstOrder[b]`: the order of batch b's first picture; `shading[b]`: what a pixel of it costs
    // to shade (0 when hiding it saves nothing, as for a backdrop copied in).
    void decide(std::span<const uint32_t> firstOrder, std::span<const double> shading, double windowPixels);
    bool on() const { return on_; }
    bool tests(size_t batch) const { return on_ && tests_[batch]; }
    bool keepsCover(size_t cover) const { return on_ && keeps_[cover]; }
    // What the decision expects to save, less what it costs (in shaded pixels); 0 when off.
    double gain() const { return gain_; }

private:
    struct Layer {
        Rect bounds;
        double pixels = 0;
        double hidden = 0;  // of them, under later covers
    };
    struct Cover {
        Rect bounds;
        double pixels = 0;
        uint32_t order = 0;
    };
    DepthPassCosts costs_;
    std::vector<Layer> layers_;
    Layer pending_;
    std::vector<Cover> covers_;
    std::vector<char> tests_, keeps_;
    bool on_ = false;
    double gain_ = 0;
};

}  // namespace tarnel
