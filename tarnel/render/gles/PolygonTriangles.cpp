/*
 * Cuts a simple polygon into triangles whose inner edges have the least total length, joins those
 * triangles into four-corner pieces, and measures the edges of such pieces for costing. The cut is
 * a dynamic programme over runs of corners: it marks which corner pairs may be joined inside the
 * polygon, finds the best split of each run, shortest runs first, and reads the triangles back
 * from the recorded splits. Triangles carry exact copies of the input corners, and both pairing
 * and measuring depend on that, since they match corners by exact float equality.
 */
#include "tarnel/render/gles/PolygonTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace tarnel {
namespace {

// Twice the signed area of triangle o, a, b, positive when it turns counter-clockwise (y up).
// Widening to double before subtracting keeps digits that float products would lose.
double cross(Vec2 o, Vec2 a, Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool samePoint(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// Signs of turns closer to zero than this are taken as straight: polygons here span at most a few
// thousand texels, where float corners are good to about 1e-4.
double straightBelow(const std::vector<Vec2>& points) {
    // This is the largest coordinate, not the polygon's width, so corners far from the origin get
    // a looser limit; starting at 1 keeps the limit above zero for tiny polygons. The limit is in
    // the units of cross: corners reaching 2000 give 1e-7 * 2000 * 2000 = 0.4.
    float extent = 1;
    for (const Vec2& p : points) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    return 1e-7 * double(extent) * extent;
}

// Holds one polygon, turned counter-clockwise so that its inside lies left of each side; inCone
// gives wrong answers without that.
class Triangulator {
public:
    explicit Triangulator(std::vector<Vec2> polygon) : p_(std::move(polygon)), n_(p_.size()) {
        eps_ = straightBelow(p_);
        double twice = 0;
        for (size_t i = 0; i < n_; ++i) twice += cross({0, 0}, p_[i], p_[(i + 1) % n_]);
        if (twice < 0) std::reverse(p_.begin(), p_.end());  // counter-clockwise from here on
    }

    std::vector<Triangle> run() {
        if (n_ < 3 || !simple()) return {};
        constexpr float kNone = std::numeric_limits<float>::infinity();
        // weight at (i, j) is the least inner length within corners i to j. It leaves out edge i-j
        // itself, which the enclosing run adds, so each inner edge counts once. split is the
        // corner completing the triangle on i-j, or n_ for none.
        std::vector<float> weight(n_ * n_, 0.0f);
        std::vector<size_t> split(n_ * n_, n_);
        auto at = [&](size_t i, size_t j) -> size_t { return i * n_ + j; };
        std::vector<char> usable(n_ * n_, 0);
        for (size_t i = 0; i < n_; ++i) {
            for (size_t j = i + 1; j < n_; ++j) usable[at(i, j)] = isSide(i, j) || diagonal(i, j);
        }
        // Inner length of the best cut of the part of the polygon from corner i to corner j.
        for (size_t gap = 2; gap < n_; ++gap) {
            // Both parts of a run span a smaller gap, so their weights are already settled here.
            for (size_t i = 0; i + gap < n_; ++i) {
                const size_t j = i + gap;
                float best = kNone;
                if (usable[at(i, j)]) {
                    for (size_t k = i + 1; k < j; ++k) {
                        if (!usable[at(i, k)] || !usable[at(k, j)]) continue;
                        const float w = weight[at(i, k)] + weight[at(k, j)] + innerLength(i, k) + innerLength(k, j);
                        // A part without a cut weighs infinity and can never win. Ties keep the
                        // first k: in a 10 by 10 square, k = 1 and k = 2 both cost 14.14, and k =
                        // 1 stays.
                        if (w < best) {
                            best = w;
                            split[at(i, j)] = k;
                        }
                    }
                }
                weight[at(i, j)] = best;
            }
        }
        // Corners 0 to n_ - 1 are the whole polygon, closed by the side between them.
        if (split[at(0, n_ - 1)] == n_) return {};
        std::vector<Triangle> triangles;
        std::vector<std::pair<size_t, size_t>> open{{0, n_ - 1}};
        while (!open.empty()) {
            const auto [i, j] = open.back();
            open.pop_back();
            if (j - i < 2) continue;
            const size_t k = split[at(i, j)];
            if (k == n_) return {};  // cannot happen once the whole polygon has a cut
            triangles.push_back({p_[i], p_[k], p_[j]});
            open.emplace_back(i, k);
            open.emplace_back(k, j);
        }
        return triangles;
    }

private:
    bool isSide(size_t i, size_t j) const { return j == i + 1 || (i == 0 && j == n_ - 1); }
    float innerLength(size_t i, size_t j) const { return isSide(i, j) ? 0.0f : distance(p_[i], p_[j]); }

    // Strict: a corner within eps_ of the line fails here but passes leftOn, so picking one or the
    // other decides how straight corners count.
    bool left(Vec2 a, Vec2 b, Vec2 c) const { return cross(a, b, c) > eps_; }
    bool leftOn(Vec2 a, Vec2 b, Vec2 c) const { return cross(a, b, c) > -eps_; }

    // Whether segments ab and cd meet anywhere, ends included.
    bool meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) const {
        const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
        if (((d1 > eps_ && d2 < -eps_) || (d1 < -eps_ && d2 > eps_)) &&
            ((d3 > eps_ && d4 < -eps_) || (d3 < -eps_ && d4 > eps_)))
            return true;
        auto onSegment = [&](Vec2 s, Vec2 e, Vec2 q, double turn) {
            // A straight turn only puts q on the endless line through s and e; the range tests
            // keep it between the two ends.
            return std::abs(turn) <= eps_ && std::min(s.x, e.x) <= q.x && q.x <= std::max(s.x, e.x) &&
                   std::min(s.y, e.y) <= q.y && q.y <= std::max(s.y, e.y);
        };
        return onSegment(a, b, c, d1) || onSegment(a, b, d, d2) || onSegment(c, d, a, d3) || onSegment(c, d, b, d4);
    }

    bool simple() const {
        for (size_t i = 0; i < n_; ++i) {
            for (size_t j = i + 1; j < n_; ++j) {
                const bool neighbours = j == i + 1 || (i == 0 && j == n_ - 1);
                if (neighbours) {
                    // Neighbouring sides share a corner and must not fold back over each other.
                    const size_t first = j == i + 1 ? i : j, middle = (first + 1) % n_, last = (first + 2) % n_;
                    const double turn = cross(p_[first], p_[middle], p_[last]);
                    const Vec2 a = p_[first], b = p_[middle], c = p_[last];
                    // The dot product of the two sides tells a straight corner from a fold. (0,0),
                    // (4,0), (10,0) gives 4 * 6 = 24 and is allowed; (0,0), (10,0), (4,0) gives 10
                    // * -6 = -60 and is refused.
                    const double along = (double(b.x) - a.x) * (double(c.x) - b.x) + (double(b.y) - a.y) * (double(c.y) - b.y);
                    if (std::abs(turn) <= eps_ && along < 0) return false;
                    continue;
                }
                if (meet(p_[i], p_[(i + 1) % n_], p_[j], p_[(j + 1) % n_])) return false;
            }
        }
        return true;
    }

    // Whether corner j lies inside the angle the polygon makes at corner i.
    bool inCone(size_t i, size_t j) const {
        const Vec2 a = p_[i], b = p_[j], before = p_[(i + n_ - 1) % n_], after = p_[(i + 1) % n_];
        if (leftOn(before, a, after)) return left(a, b, before) && left(b, a, after);  // convex corner
        // At a reflex corner the outside angle is the smaller one, so the test is for not lying in
        // that.
        return !(leftOn(a, b, after) && leftOn(b, a, before));
    }

    // A segment between two corners that runs inside the polygon, touching no side but at its ends.
    bool diagonal(size_t i, size_t j) const {
        // Both ends are tested, as a segment can start inside the angle at i and still reach j
        // from outside.
        if (!inCone(i, j) || !inCone(j, i)) return false;
        for (size_t k = 0; k < n_; ++k) {
            const size_t next = (k + 1) % n_;
            // Sides ending at i or j share that corner with the segment, so meet would report each
            // of them; the cone tests deal with those sides instead.
            if (k == i || k == j || next == i || next == j) continue;
            if (meet(p_[i], p_[j], p_[k], p_[next])) return false;
        }
        return true;
    }

    // Must stay declared before n_: members are initialised in this order, and n_ takes its value
    // from p_.
    std::vector<Vec2> p_;
    size_t n_;
    double eps_ = 0;
};

}  // namespace

// Works on a copy, since the constructor may reverse the corners. The triangles come out
// counter-clockwise for either input winding.
std::vector<Triangle> minimumEdgeTriangles(const std::vector<Vec2>& polygon) {
    return Triangulator(polygon).run();
}

std::vector<std::array<Vec2, 4>> pairedQuads(const std::vector<Triangle>& triangles) {
    const size_t n = triangles.size();
    // Neighbours across shared edges, and which corners of each the edge leaves out.
    struct Link {
        size_t other;
        int ownApex, otherApex;
    };
    std::vector<std::vector<Link>> links(n);
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 1; b < n; ++b) {
            int shared = 0, apexA = -1, apexB = -1;
            bool inB[3] = {false, false, false};
            for (int i = 0; i < 3; ++i) {
                bool found = false;
                for (int j = 0; j < 3; ++j) {
                    if (samePoint(triangles[a][i], triangles[b][j])) {
                        found = true;
                        inB[j] = true;
                    }
                }
                if (found) {
                    ++shared;
                } else {
                    apexA = i;
                }
            }
            // One common corner is only a touch; the apexes mean something just when exactly two
            // corners match.
            if (shared != 2) continue;
            for (int j = 0; j < 3; ++j) {
                if (!inB[j]) apexB = j;
            }
            links[a].push_back({b, apexA, apexB});
            links[b].push_back({a, apexB, apexA});
        }
    }
    // Leaves first: on a tree of triangles that pairs as many as can be.
    std::vector<char> paired(n, 0);
    std::vector<size_t> free(n);
    // Counts the neighbours not yet paired. A triangle with one left has no choice of partner, so
    // it goes first: in a chain A-B-C-D, taking D with C leaves B for A, while starting with B and
    // C would strand both ends.
    for (size_t t = 0; t < n; ++t) free[t] = links[t].size();
    std::vector<size_t> ready;
    for (size_t t = 0; t < n; ++t) {
        if (free[t] <= 1) ready.push_back(t);
    }
    std::vector<std::array<Vec2, 4>> quads;
    auto take = [&](size_t t) {
        paired[t] = 1;
        for (const Link& link : links[t]) {
            if (!paired[link.other] && --free[link.other] <= 1) ready.push_back(link.other);
        }
    };
    for (size_t pass = 0; pass < 2; ++pass) {
        while (!ready.empty()) {
            const size_t t = ready.back();
            ready.pop_back();
            // A triangle can be queued again each time its count drops, so it may turn up here
            // after being paired.
            if (paired[t]) continue;
            const Link* partner = nullptr;
            for (const Link& link : links[t]) {
                if (!paired[link.other]) partner = &link;
            }
            if (!partner) {
                if (free[t] > 1) continue;
                const Triangle& lone = triangles[t];
                quads.push_back({lone[0], lone[1], lone[2], lone[2]});
                take(t);
                continue;
            }
            const Triangle& own = triangles[t];
            const Triangle& other = triangles[partner->other];
            // p and q are the ends of the shared edge. Putting them in the tl and br places makes
            // that edge the diagonal, and both halves then wind the same way.
            const Vec2 p = own[(partner->ownApex + 1) % 3], q = own[(partner->ownApex + 2) % 3];
            quads.push_back({own[partner->ownApex], q, p, other[partner->otherApex]});
            const size_t otherIndex = partner->other;
            take(t);
            take(otherIndex);
        }
        // Not a tree (cannot come from one polygon's cut): whatever is left, one at a time.
        for (size_t t = 0; t < n; ++t) {
            if (!paired[t]) {
                free[t] = 0;
                ready.push_back(t);
            }
        }
    }
    return quads;
}

EdgeLengths edgeLengthsOf(const std::vector<std::array<Vec2, 4>>& quads) {
    using Edge = std::pair<std::pair<float, float>, std::pair<float, float>>;
    std::vector<Edge> edges;
    EdgeLengths lengths;
    auto add = [&](Vec2 a, Vec2 b, Vec2 c) {
        if (std::abs(cross(a, b, c)) <= 1e-9) return;  // empty
        ++lengths.triangles;
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            auto one = std::pair{from.x, from.y}, two = std::pair{to.x, to.y};
            // The two triangles on an edge may run along it in opposite directions; ordering the
            // ends makes both copies equal, so sorting puts them side by side.
            if (two < one) std::swap(one, two);
            edges.emplace_back(one, two);
        }
    };
    for (const auto& q : quads) {
        add(q[0], q[1], q[2]);
        add(q[2], q[1], q[3]);
    }
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        while (j < edges.size() && edges[j] == edges[i]) ++j;
        const float length = std::hypot(edges[i].first.first - edges[i].second.first,
                                         edges[i].first.second - edges[i].second.second);
        // A run of equal edges adds its length once. A 10 by 10 square in two triangles gives six
        // edges, five of them distinct: outer 40, inner 14.14. Edges that overlap only in part do
        // not match and count as outer.
        if (j - i > 1) {
            lengths.inner += length;
        } else {
            lengths.outer += length;
        }
        i = j;
    }
    return lengths;
}

}  // namespace tarnel
