#include "tarnel/render/gles/OpaqueInteriors.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

namespace tarnel {
namespace {

using Run = SafeSamples::Run;

// Appends the runs of set flags in `flags` (stride apart) and closes the lane.
void addRuns(const uint8_t* flags, int count, ptrdiff_t stride, std::vector<Run>& runs,
             std::vector<uint32_t>& starts) {
    int first = -1;
    for (int k = 0; k <= count; ++k) {
        const bool set = k < count && flags[k * stride] != 0;
        if (set && first < 0) first = k;
        if (!set && first >= 0) {
            runs.push_back({first, k});
            first = -1;
        }
    }
    starts.push_back(static_cast<uint32_t>(runs.size()));
}

SafeSamples fromPairs(int width, int height, const std::vector<uint8_t>& pairs) {
    SafeSamples samples;
    samples.width = width;
    samples.height = height;
    samples.rowStart.push_back(0);
    for (int j = 0; j < height; ++j) {
        addRuns(pairs.data() + static_cast<size_t>(j) * width, width, 1, samples.rowRuns, samples.rowStart);
    }
    samples.columnStart.push_back(0);
    for (int i = 0; i < width; ++i) addRuns(pairs.data() + i, height, width, samples.columnRuns, samples.columnStart);
    if (samples.rowRuns.empty()) samples = {};
    return samples;
}

// One lane of pairs (a row, or a column when transposed): what it allows across, over which
// stretch along.
struct Lane {
    float lo = 0, hi = 0;        // across
    float start = 0, end = 0;    // along
};

struct Found {
    std::vector<TexelQuad> quads;
    float area = 0;
};

// The trapezoid over lanes [first, last): its sides as straight lines from end to end, moved in
// until every lane allows them, or the rectangle every lane allows where that is larger.
bool fitBand(std::span<const Lane> lanes, bool transposed, TexelQuad& out, float& area) {
    const Lane& a = lanes.front();
    const Lane& b = lanes.back();
    const float qa = a.start, qb = b.end, length = qb - qa;
    if (length <= 0) return false;
    const float leftSlope = (b.lo - a.lo) / length, rightSlope = (b.hi - a.hi) / length;
    float leftShift = -INFINITY, rightShift = INFINITY, lo = -INFINITY, hi = INFINITY;
    for (const Lane& lane : lanes) {
        for (const float q : {lane.start, lane.end}) {
            leftShift = std::max(leftShift, lane.lo - (a.lo + leftSlope * (q - qa)));
            rightShift = std::min(rightShift, lane.hi - (a.hi + rightSlope * (q - qa)));
        }
        lo = std::max(lo, lane.lo);
        hi = std::min(hi, lane.hi);
    }
    const float leftA = a.lo + leftShift, leftB = a.lo + leftSlope * length + leftShift;
    const float rightA = a.hi + rightShift, rightB = a.hi + rightSlope * length + rightShift;
    const float trapezoid = rightA >= leftA && rightB >= leftB ? (rightA - leftA + rightB - leftB) / 2 * length : 0;
    const float rectangle = hi > lo ? (hi - lo) * length : 0;
    if (trapezoid <= 0 && rectangle <= 0) return false;
    float corners[4][2];  // across, along: bl, br, tl, tr
    if (trapezoid >= rectangle) {
        const float c[4][2] = {{leftA, qa}, {rightA, qa}, {leftB, qb}, {rightB, qb}};
        std::copy(&c[0][0], &c[0][0] + 8, &corners[0][0]);
        area = trapezoid;
    } else {
        const float c[4][2] = {{lo, qa}, {hi, qa}, {lo, qb}, {hi, qb}};
        std::copy(&c[0][0], &c[0][0] + 8, &corners[0][0]);
        area = rectangle;
    }
    for (int k = 0; k < 4; ++k) {
        out[k] = transposed ? Vec2(corners[k][1], corners[k][0]) : Vec2(corners[k][0], corners[k][1]);
    }
    return true;
}

// Shapes made of bands along lanes: rows (x across, y along) or, transposed, columns.
Found alongLanes(int laneCount, const std::vector<uint32_t>& starts, const std::vector<Run>& runs, float p0, float p1,
                 float q0, float q1, float margin, bool transposed) {
    // Each lane's widest run inside the rectangle; consecutive lanes that overlap make a stretch.
    std::vector<Lane> lanes;
    std::vector<Lane> best;
    float bestArea = 0, area = 0;
    auto endStretch = [&] {
        if (area > bestArea) {
            bestArea = area;
            best = lanes;
        }
        lanes.clear();
        area = 0;
    };
    const int first = std::max(0, static_cast<int>(std::floor(q0 - 0.5f)));
    const int last = std::min(laneCount, static_cast<int>(std::ceil(q1 - 0.5f)));
    for (int j = first; j < last; ++j) {
        Lane lane;
        lane.start = std::max(j + 0.5f, q0 + margin);
        lane.end = std::min(j + 1.5f, q1 - margin);
        float width = 0;
        for (uint32_t r = starts[j]; r < starts[j + 1]; ++r) {
            const float lo = std::max(runs[r].first + 0.5f, p0) + margin;
            const float hi = std::min(runs[r].last + 0.5f, p1) - margin;
            if (hi - lo > width) {
                width = hi - lo;
                lane.lo = lo;
                lane.hi = hi;
            }
        }
        const bool usable = width > 0 && lane.end > lane.start;
        if (!usable || (!lanes.empty() && (lane.lo >= lanes.back().hi || lane.hi <= lanes.back().lo))) {
            endStretch();
            if (!usable) continue;
        }
        lanes.push_back(lane);
        area += width * (lane.end - lane.start);
    }
    endStretch();
    if (best.empty()) return {};
    // The stretch's ends are where safe samples stop: the margin short of them too.
    best.front().start += margin;
    best.back().end -= margin;
    if (best.size() == 1 && best.front().end <= best.front().start) return {};

    // One band, or a few where the outline bends: each more costs a quad to draw.
    Found found;
    float bestScore = 0;
    const int most = std::min<int>(4, static_cast<int>(best.size()));
    for (int bands = 1; bands <= most; ++bands) {
        Found tried;
        for (int k = 0; k < bands; ++k) {
            const size_t from = best.size() * k / bands, to = best.size() * (k + 1) / bands;
            TexelQuad quad;
            float bandArea = 0;
            if (!fitBand(std::span<const Lane>(best).subspan(from, to - from), transposed, quad, bandArea)) continue;
            tried.quads.push_back(quad);
            tried.area += bandArea;
        }
        const float score = tried.area * (1.0f - 0.04f * static_cast<float>(bands - 1));
        if (score > bestScore) {
            bestScore = score;
            found = std::move(tried);
        }
    }
    return found;
}

}  // namespace

SafeSamples SafeSamples::of(const Image& image) {
    const int w = image.width - 1, h = image.height - 1;
    if (w <= 0 || h <= 0) return {};
    std::vector<uint8_t> opaque(static_cast<size_t>(image.width) * image.height);
    for (size_t k = 0; k < opaque.size(); ++k) opaque[k] = image.rgba[k * 4 + 3] == 255;
    std::vector<uint8_t> pairs(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j) {
        const uint8_t* top = opaque.data() + static_cast<size_t>(j) * image.width;
        const uint8_t* below = top + image.width;
        uint8_t* out = pairs.data() + static_cast<size_t>(j) * w;
        for (int i = 0; i < w; ++i) out[i] = top[i] & top[i + 1] & below[i] & below[i + 1];
    }
    return fromPairs(w, h, pairs);
}

SafeSamples SafeSamples::opaque(int pictureWidth, int pictureHeight) {
    const int w = pictureWidth - 1, h = pictureHeight - 1;
    if (w <= 0 || h <= 0) return {};
    return fromPairs(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 1));
}

std::vector<TexelQuad> interiorShapes(const SafeSamples& samples, const Rect& rect, float margin) {
    if (samples.empty()) return {};
    const float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    Found rows = alongLanes(samples.height, samples.rowStart, samples.rowRuns, x0, x1, y0, y1, margin, false);
    Found columns = alongLanes(samples.width, samples.columnStart, samples.columnRuns, y0, y1, x0, x1, margin, true);
    return columns.area > rows.area ? std::move(columns.quads) : std::move(rows.quads);
}

const SafeSamples& OpaqueInteriors::samplesFor(Texture2D& texture) {
    if (const auto found = samples_.find(texture.contentVersion); found != samples_.end()) return found->second;
    // Pictures change and come and go: what is kept stays bounded.
    if (samples_.size() >= 512) {
        samples_.clear();
        shapes_.clear();
    }
    SafeSamples& samples = samples_[texture.contentVersion];
    if (texture.isOpaque()) {
        samples = SafeSamples::opaque(texture.getPixelsWide(), texture.getPixelsHigh());
    } else if (texture.coverage().known()) {  // the CPU pixels are what is drawn
        const bool uploaded = texture.gpuName != 0 && texture.uploadedVersion == texture.contentVersion;
        if (const Image* image = texture.pixels()) samples = SafeSamples::of(*image);
        if (uploaded) texture.dropPixelsIfReloadable();  // read again only for this
    }
    return samples;
}

bool OpaqueInteriors::coversOf(Texture2D& texture, const Quad& quad, std::vector<Quad>& out) {
    const Vertex &bl = quad.bl, &br = quad.br, &tl = quad.tl, &tr = quad.tr;
    // One affine map from texture coordinates to positions: a parallelogram in both.
    const float ex = br.x - bl.x, ey = br.y - bl.y, fx = tl.x - bl.x, fy = tl.y - bl.y;
    const float eu = br.u - bl.u, ev = br.v - bl.v, fu = tl.u - bl.u, fv = tl.v - bl.v;
    const float size = std::abs(ex) + std::abs(ey) + std::abs(fx) + std::abs(fy);
    if (std::abs(bl.x + ex + fx - tr.x) + std::abs(bl.y + ey + fy - tr.y) > size * 1e-5f + 1e-4f) return false;
    if (std::abs(bl.u + eu + fu - tr.u) + std::abs(bl.v + ev + fv - tr.v) > 1e-6f) return false;
    // Sides along the texture's axes, so the picture rectangle is what the quad shows.
    if ((eu != 0 && ev != 0) || (fu != 0 && fv != 0)) return false;
    const float det = eu * fv - ev * fu;
    if (det == 0 || size == 0) return false;

    const SafeSamples& samples = samplesFor(texture);
    if (samples.empty()) return false;
    const float w = static_cast<float>(texture.getPixelsWide()), h = static_cast<float>(texture.getPixelsHigh());
    const float u0 = std::min({bl.u, br.u, tl.u}), u1 = std::max({bl.u, br.u, tl.u});
    const float v0 = std::min({bl.v, br.v, tl.v}), v1 = std::max({bl.v, br.v, tl.v});
    const Key key{texture.contentVersion, u0, v0, u1, v1};
    auto found = shapes_.find(key);
    if (found == shapes_.end()) {
        if (shapes_.size() >= kMaxShapes) shapes_.clear();  // rectangles that keep changing (a bar filling up)
        // A sixteenth of a texel, and what float interpolation may miss over the picture.
        const float margin = 1.0f / 16 + std::max(w, h) * 0x1p-18f;
        const Rect rect(u0 * w, v0 * h, (u1 - u0) * w, (v1 - v0) * h);
        found = shapes_.emplace(key, interiorShapes(samples, rect, margin)).first;
    }
    if (found->second.empty()) return false;
    for (const TexelQuad& shape : found->second) {
        Quad cover{};
        Vertex* corners[4] = {&cover.bl, &cover.br, &cover.tl, &cover.tr};
        for (int k = 0; k < 4; ++k) {
            const float du = shape[k].x / w - bl.u, dv = shape[k].y / h - bl.v;
            const float alpha = (du * fv - dv * fu) / det, beta = (eu * dv - ev * du) / det;
            corners[k]->x = bl.x + alpha * ex + beta * fx;
            corners[k]->y = bl.y + alpha * ey + beta * fy;
        }
        out.push_back(cover);
    }
    return true;
}

void OpaqueInteriors::forget(uint64_t contentVersion) {
    if (samples_.erase(contentVersion) == 0) return;
    std::erase_if(shapes_, [contentVersion](const auto& entry) { return entry.first.version == contentVersion; });
}

}  // namespace tarnel
