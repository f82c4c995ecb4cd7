/*
 * Reads a text atlas line by line into pages and regions, and works out texture coordinates for a
 * region. AtlasReader keeps the region being read in region_; property lines fill it, or the
 * latest page when no region is open, and the next name, a blank line or the end of the text
 * closes it through finishRegion, which checks it and stores it. The first error ends the reading
 * and refuses the whole atlas, with one log line.
 */
#include "tarnel/scene/SkeletonAtlas.h"

#include <charconv>
#include <cmath>

#include "tarnel/base/Log.h"

namespace tarnel {
namespace {

// Largest size of a number the atlas may hold, 1048576 either way. It also keeps the cast of a
// region's index within the range of int.
constexpr float kMaxCoordinate = 1 << 20;

// The result is a view into `text`, not a copy. Text of nothing but blanks gives an empty view.
std::string_view trim(std::string_view text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Gives at least one value, even for empty text, so callers may read values[0] unchecked. "2, 4"
// gives "2" and "4", and a trailing comma adds an empty value.
std::vector<std::string_view> splitValues(std::string_view text) {
    std::vector<std::string_view> values;
    while (true) {
        const size_t comma = text.find(',');
        values.push_back(trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return values;
}

std::optional<float> toNumber(std::string_view text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px" is refused. from_chars also accepts "inf" and
    // "nan", which the isfinite test turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > kMaxCoordinate) {
        return std::nullopt;
    }
    return value;
}

class AtlasReader {
public:
    explicit AtlasReader(const std::string& name) : name_(name) {}

    std::optional<SkeletonAtlas> read(std::string_view text) {
        if (text.size() > kMaxAtlasBytes) return fail("larger than " + std::to_string(kMaxAtlasBytes) + " bytes");
        // Tells a page name from a region name, as both are lines without a colon. The first name
        // in the text, and the first after a blank line, is a page; names that follow are regions
        // of that page.
        bool expectPage = true;
        while (!text.empty() && error_.empty()) {
            const size_t newline = text.find('\n');
            const std::string_view line = trim(text.substr(0, newline));
            // Without a last newline the rest of the text is consumed, which ends the loop.
            text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
            ++lineNumber_;
            if (line.empty()) {
                finishRegion();
                expectPage = true;
                continue;
            }
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                finishRegion();
                if (expectPage) {
                    // The name doubles as the path until the loader sets another one.
                    atlas_.pages.push_back({std::string(line), std::string(line), {}, false});
                    expectPage = false;
                } else {
                    region_ = AtlasRegion{};
                    region_->name = std::string(line);
                    // The region belongs to the page named last. There is one by now, because the
                    // first name read becomes a page.
                    region_->page = static_cast<int>(atlas_.pages.size()) - 1;
                }
                continue;
            }
            if (atlas_.pages.empty()) return fail("a property before any page name");
            // A property straight after a blank line carries on with the latest page, so the next
            // name is a region again.
            expectPage = false;
            const std::string_view key = trim(line.substr(0, colon));
            const std::vector<std::string_view> values = splitValues(line.substr(colon + 1));
            if (region_) {
                regionProperty(key, values);
            } else {
                pageProperty(key, values);
            }
        }
        // The last region has no following line to close it. After an error this can do no more
        // than repeat the complaint, as lineError keeps the first message.
        finishRegion();
        if (!error_.empty()) return fail(error_);
        if (atlas_.pages.empty()) return fail("no pages");
        return std::move(atlas_);
    }

private:
    std::optional<SkeletonAtlas> fail(const std::string& message) {
        log("atlas: %s: %s", name_.c_str(), message.c_str());
        return std::nullopt;
    }

    // Keeps the first error, which makes the loop in read stop. For a fault found by finishRegion,
    // the number is that of the line that closed the region.
    void lineError(const std::string& message) {
        if (error_.empty()) error_ = "line " + std::to_string(lineNumber_) + ": " + message;
    }

    // The first `count` values as numbers; false (and an error) when they are not.
    bool numbers(std::string_view key, const std::vector<std::string_view>& values, size_t count, float* out) {
        // Values beyond `count` are ignored. On failure `out` may be partly filled, so callers use
        // it only when the answer is true.
        if (values.size() < count) {
            lineError(std::string(key) + " needs " + std::to_string(count) + " numbers");
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            const auto value = toNumber(values[i]);
            if (!value) {
                lineError(std::string(key) + " has a bad number '" + std::string(values[i]) + "'");
                return false;
            }
            out[i] = *value;
        }
        return true;
    }

    void pageProperty(std::string_view key, const std::vector<std::string_view>& values) {
        AtlasPage& page = atlas_.pages.back();
        float n[2] = {};
        if (key == "size") {
            if (numbers(key, values, 2, n)) page.size = Size(n[0], n[1]);
        } else if (key == "pma") {
            page.premultiplied = values[0] == "true";
        }
        // format, filter, repeat and scale do not change how the engine samples pages.
    }

    void regionProperty(std::string_view key, const std::vector<std::string_view>& values) {
        AtlasRegion& region = *region_;
        float n[4] = {};
        if (key == "rotate") {
            // A quarter turn is the one rotation regionUVs can undo, so other angles such as 180
            // refuse the atlas.
            if (values[0] == "true" || values[0] == "90") {
                region.rotated = true;
            } else if (values[0] == "false" || values[0] == "0") {
                region.rotated = false;
            } else {
                lineError("unsupported rotate '" + std::string(values[0]) + "'");
            }
        } else if (key == "xy") {
            // The comma operator puts both assignments under the `if`. A flag is needed because
            // (0, 0) is a valid position and cannot stand for "not given".
            if (numbers(key, values, 2, n)) region.position = Vec2(n[0], n[1]), hasPosition_ = true;
        } else if (key == "size") {
            if (numbers(key, values, 2, n)) region.size = Size(n[0], n[1]), hasSize_ = true;
        } else if (key == "bounds") {
            if (numbers(key, values, 4, n)) {
                region.position = Vec2(n[0], n[1]);
                region.size = Size(n[2], n[3]);
                hasPosition_ = hasSize_ = true;
            }
        } else if (key == "orig") {
            if (numbers(key, values, 2, n)) region.original = Size(n[0], n[1]), hasOriginal_ = true;
        } else if (key == "offset") {
            if (numbers(key, values, 2, n)) region.offset = Vec2(n[0], n[1]);
        } else if (key == "offsets") {
            if (numbers(key, values, 4, n)) {
                region.offset = Vec2(n[0], n[1]);
                region.original = Size(n[2], n[3]);
                hasOriginal_ = true;
            }
        } else if (key == "index") {
            if (numbers(key, values, 1, n)) region.index = static_cast<int>(n[0]);
        }
        // split, pad and unknown keys are for nine-patches and tools; ignored.
    }

    void finishRegion() {
        if (!region_) return;
        // The region is taken out and the flags are reset before the checks, so that an early
        // return leaves nothing behind for the next region.
        AtlasRegion region = std::move(*region_);
        region_.reset();
        const bool complete = hasPosition_ && hasSize_;
        const bool sane = region.size.width >= 0 && region.size.height >= 0;
        // Without blank borders on record, the packed size is the full size.
        if (!hasOriginal_) region.original = region.size;
        hasPosition_ = hasSize_ = hasOriginal_ = false;
        if (!complete) return lineError("region '" + region.name + "' has no position or size");
        if (!sane) return lineError("region '" + region.name + "' has a negative size");
        const Size page = atlas_.pages[static_cast<size_t>(region.page)].size;
        // A turned region swaps its sides in the page: 30 x 50 takes up 50 x 30, and at x = 0 it
        // would not fit a page 40 wide. Pages of unknown size skip the test.
        const float packedWide = region.rotated ? region.size.height : region.size.width;
        const float packedHigh = region.rotated ? region.size.width : region.size.height;
        if (!page.isEmpty() && (region.position.x < 0 || region.position.y < 0 ||
                                region.position.x + packedWide > page.width ||
                                region.position.y + packedHigh > page.height)) {
            return lineError("region '" + region.name + "' lies outside its page");
        }
        atlas_.regions.push_back(std::move(region));
    }

    // A reference, so the caller's string must outlive the reader; parseAtlas uses the reader
    // within a single expression.
    const std::string& name_;
    SkeletonAtlas atlas_;
    std::optional<AtlasRegion> region_;
    bool hasPosition_ = false, hasSize_ = false, hasOriginal_ = false;
    int lineNumber_ = 0;
    std::string error_;
};

}  // namespace

const AtlasRegion* SkeletonAtlas::findRegion(std::string_view name) const {
    // The first of several regions with the same name wins. The pointer leads into `regions` and
    // is invalid once that vector reallocates.
    for (const AtlasRegion& region : regions) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

std::optional<SkeletonAtlas> parseAtlas(std::string_view text, const std::string& nameForLog) {
    return AtlasReader(nameForLog).read(text);
}

RegionUVs regionUVs(const AtlasRegion& region, Size pageSize) {
    // Avoids dividing by zero when the page size is unknown.
    if (pageSize.isEmpty()) return {};
    const float packedWide = region.rotated ? region.size.height : region.size.width;
    const float packedHigh = region.rotated ? region.size.width : region.size.height;
    // On a 100 x 200 page, an upright 30 x 40 region at (10, 20) gives u 0.1 to 0.4 and v 0.1 to
    // 0.3. Turned, it covers 40 x 30 instead, so u runs to 0.5 and v to 0.25, and the picture's
    // bottom-left corner lies at (0.5, 0.25).
    const float u0 = region.position.x / pageSize.width;
    const float v0 = region.position.y / pageSize.height;
    const float u1 = (region.position.x + packedWide) / pageSize.width;
    const float v1 = (region.position.y + packedHigh) / pageSize.height;
    if (!region.rotated) return {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    // Turned a quarter counter-clockwise: the picture's top edge runs up the left side of the packed box.
    return {{u1, v1}, {u1, v0}, {u0, v1}, {u0, v0}};
}

}  // namespace tarnel
