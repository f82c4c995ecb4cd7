/*
 * Turns a PNG held in memory into an 8-bit RGBA picture in a single call. PngReader first walks
 * the chunks, filling in the header, palette and transparency and joining the compressed pixel
 * pieces; only once the end chunk is reached are those inflated. Each pass is then handled row by
 * row: the filter is undone in place, samples are brought to 8 bits, and pixels go to their final
 * position. The header has to be read first, because palette, transparency and row sizes are all
 * interpreted through it. A failure leaves its reason in the caller's string.
 */
#include "tarnel/platform/web/PngDecoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "tarnel/platform/web/Inflate.h"

namespace tarnel {
namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

enum ColourType : uint8_t { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6 };

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    unsigned depth = 0;
    unsigned colour = 0;
    bool interlaced = false;

    unsigned channels() const {
        switch (colour) {
            case kRgb: return 3;
            case kGrayAlpha: return 2;
            case kRgba: return 4;
            // Gray and palette pixels both carry one sample; for a palette it is an index, not a
            // colour.
            default: return 1;
        }
    }
    unsigned bitsPerPixel() const { return channels() * depth; }
    // Rows end on a whole byte, so the bit count is rounded up: 10 pixels of 1 bit take (10 + 7) /
    // 8 = 2 bytes.
    size_t rowBytes(uint32_t pixels) const { return (static_cast<size_t>(pixels) * bitsPerPixel() + 7) / 8; }
};

// A palette picture uses the alpha list, a gray or RGB one the key. Palette entries at or past
// `paletteAlphaCount` are opaque.
struct Transparency {
    std::array<uint8_t, 256> paletteAlpha{};
    size_t paletteAlphaCount = 0;
    bool hasKey = false;
    std::array<uint16_t, 3> key{};  // gray in [0], or red, green, blue
};

struct Pass {
    uint32_t x0, y0, dx, dy;
};
// The Adam7 passes, in the order their rows follow one another in the data. Together they visit
// each pixel of an 8 by 8 tile once: 1 + 1 + 2 + 4 + 8 + 16 + 32 = 64.
constexpr std::array<Pass, 7> kAdam7{{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
// A picture without interlacing is treated as one pass over everything, so pixels() needs no
// separate path for it.
constexpr Pass kWhole{0, 0, 1, 1};

uint32_t readBigEndian32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// How many columns or rows of a side a pass touches, rounded up. For a side of 10, start 4 and
// step 8 this is (10 - 4 + 7) / 8 = 1, which is position 4 alone. A side that ends at or before
// the start gives 0; testing that first keeps the unsigned subtraction from wrapping.
uint32_t passSide(uint32_t side, uint32_t start, uint32_t step) {
    return side > start ? (side - start + step - 1) / step : 0;
}

bool validDepth(unsigned colour, unsigned depth) {
    switch (colour) {
        case kGray: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case kPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case kRgb:
        case kGrayAlpha:
        case kRgba: return depth == 8 || depth == 16;
        default: return false;
    }
}

// Picks whichever of left (a), up (b) and upper left (c) lies nearest to a + b - c. With 10, 20
// and 15 the estimate is 15, so c wins. Ties go to a, then b; the encoder used the same order, and
// another one would corrupt this byte and those predicted from it.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter in place; `previous` is the row above, unfiltered (null for the first).
bool unfilter(unsigned type, uint8_t* row, const uint8_t* previous, size_t length, size_t stride) {
    // Additions wrap at 256 by design, as the filters work modulo 256. Going left to right matters
    // for types 1, 3 and 4, which need the byte one `stride` back already restored. Neighbours
    // outside the picture count as zero, hence type 1 starting at `stride` and type 2 doing
    // nothing on a first row.
    switch (type) {
        case 0: return true;
        case 1:
            for (size_t i = stride; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - stride]);
            return true;
        case 2:
            if (previous) {
                for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
            }
            return true;
        case 3:
            for (size_t i = 0; i < length; ++i) {
                const unsigned left = i >= stride ? row[i - stride] : 0;
                const unsigned up = previous ? previous[i] : 0;
                // The sum is taken in unsigned, not in a byte, so its ninth bit survives: 200 and
                // 100 average to 150.
                row[i] = static_cast<uint8_t>(row[i] + (left + up) / 2);
            }
            return true;
        case 4:
            for (size_t i = 0; i < length; ++i) {
                const int left = i >= stride ? row[i - stride] : 0;
                const int up = previous ? previous[i] : 0;
                const int upLeft = previous && i >= stride ? previous[i - stride] : 0;
                row[i] = static_cast<uint8_t>(row[i] + paeth(left, up, upLeft));
            }
            return true;
        default: return false;
    }
}

// One sample of an unfiltered row, at its own depth.
unsigned sampleAt(const uint8_t* row, size_t index, unsigned depth) {
    if (depth == 8) return row[index];
    if (depth == 16) return static_cast<unsigned>(row[index * 2]) << 8 | row[index * 2 + 1];
    const size_t bit = index * depth;
    // Samples below 8 bits are packed from the high end of each byte. At depth 2, index 5 starts
    // at bit 10, so the shift is 8 - 2 - 2 = 4 and the sample is bits 5 and 4 of byte 1.
    const unsigned shift = 8 - depth - static_cast<unsigned>(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << depth) - 1);
}

// A sample brought to 8 bits: low depths stretched over 0..255, 16 bits rounded down to 8.
uint8_t toEight(unsigned value, unsigned depth) {
    switch (depth) {
        case 1: return static_cast<uint8_t>(value * 255);
        case 2: return static_cast<uint8_t>(value * 85);
        case 4: return static_cast<uint8_t>(value * 17);
        // Rounds to the nearest value instead of taking the high byte: 0x8100 becomes 128, not
        // 129. The largest product, 65535 * 255, still fits in 32 bits.
        case 16: return static_cast<uint8_t>((value * 255 + 32767) / 65535);
        default: return static_cast<uint8_t>(value);
    }
}

// Serves for one read(), since `packed_` only grows. It holds a view of the data and a reference
// to the reason string, so both must outlive it.
class PngReader {
public:
    PngReader(std::span<const uint8_t> data, std::string& why) : data_(data), why_(why) {}

    std::optional<Image> read() {
        if (data_.size() < kSignature.size() || std::memcmp(data_.data(), kSignature.data(), kSignature.size()) != 0) {
            return fail("not a PNG");
        }
        if (!readChunks()) return std::nullopt;
        return pixels();
    }

private:
    std::optional<Image> fail(const char* reason) {
        why_ = reason;
        return std::nullopt;
    }
    bool refuse(const char* reason) {
        why_ = reason;
        return false;
    }

    bool readChunks() {
        size_t at = kSignature.size();
        bool sawHeader = false;
        for (;;) {
            // A chunk is 12 bytes plus its body: length, type and checksum take 4 each. `at` never
            // passes the end of the data, so the subtraction cannot wrap, and this test must
            // precede the one below, which subtracts 12 more.
            if (data_.size() - at < 12) return refuse("truncated data");
            const uint32_t length = readBigEndian32(data_.data() + at);
            if (length > 0x7fffffffu || data_.size() - at - 12 < length) return refuse("truncated data");
            const uint8_t* type = data_.data() + at + 4;
            const std::span<const uint8_t> body = data_.subspan(at + 8, length);
            // The checksum covers the type and the body but not the length, and is stored right
            // behind the body.
            const bool intact = crc32Of(data_.subspan(at + 4, 4 + length)) == readBigEndian32(body.data() + length);
            // Bit 0x20 makes an ASCII letter lower case; a lower-case first letter marks a chunk
            // that a decoder may skip. Damage there does not refuse the picture.
            const bool critical = (type[0] & 0x20) == 0;
            at += 12 + length;
            if (critical && !intact) return refuse("a chunk's checksum is wrong");
            if (!sawHeader) {
                if (std::memcmp(type, "IHDR", 4) != 0) return refuse("the header does not come first");
                if (!header(body)) return false;
                sawHeader = true;
            } else if (std::memcmp(type, "PLTE", 4) == 0) {
                if (!palette(body)) return false;
            } else if (std::memcmp(type, "tRNS", 4) == 0) {
                // With a damaged tRNS the picture is still decoded, just without that
                // transparency.
                if (intact) transparency(body);
            } else if (std::memcmp(type, "IDAT", 4) == 0) {
                if (header_.colour == kPalette && paletteCount_ == 0) return refuse("no palette before the pixels");
                // All IDAT bodies form one zlib stream that may be cut at any byte, so they are
                // joined before inflating.
                packed_.insert(packed_.end(), body.begin(), body.end());
            } else if (std::memcmp(type, "IEND", 4) == 0) {
                if (packed_.empty()) return refuse("no pixel data");
                return true;
            } else if (critical) {
                return refuse("an unknown critical chunk");
            }
        }
    }

    bool header(std::span<const uint8_t> body) {
        if (body.size() != 13) return refuse("a broken header");
        header_.width = readBigEndian32(body.data());
        header_.height = readBigEndian32(body.data() + 4);
        header_.depth = body[8];
        header_.colour = body[9];
        if (body[10] != 0 || body[11] != 0 || body[12] > 1) return refuse("an unknown compression, filter or interlace");
        header_.interlaced = body[12] == 1;
        if (!validDepth(header_.colour, header_.depth)) return refuse("an unknown colour type or bit depth");
        // Bounding both sides here also keeps the later casts to int in range.
        if (header_.width == 0 || header_.height == 0 || header_.width > static_cast<uint32_t>(kMaxImageSide) ||
            header_.height > static_cast<uint32_t>(kMaxImageSide)) {
            return refuse("a size over the limit");
        }
        return true;
    }

    bool palette(std::span<const uint8_t> body) {
        // The upper bound protects the copy into `palette_`, which has room for 256 entries of 3
        // bytes.
        if (body.size() % 3 != 0 || body.size() > 3 * 256 || body.empty()) return refuse("a broken palette");
        if (header_.colour != kPalette) return true;  // a suggestion for true-colour pictures, unused
        paletteCount_ = body.size() / 3;
        std::memcpy(palette_.data(), body.data(), body.size());
        return true;
    }

    void transparency(std::span<const uint8_t> body) {
        if (header_.colour == kPalette) {
            // If no palette has been read yet its size is unknown, so the cap is the capacity of
            // the alpha table.
            const size_t count = std::min(body.size(), paletteCount_ ? paletteCount_ : size_t{256});
            std::memcpy(transparency_.paletteAlpha.data(), body.data(), count);
            transparency_.paletteAlphaCount = count;
        } else if (header_.colour == kGray && body.size() == 2) {
            transparency_.hasKey = true;
            transparency_.key[0] = static_cast<uint16_t>(body[0] << 8 | body[1]);
        } else if (header_.colour == kRgb && body.size() == 6) {
            transparency_.hasKey = true;
            for (size_t c = 0; c < 3; ++c) transparency_.key[c] = static_cast<uint16_t>(body[c * 2] << 8 | body[c * 2 + 1]);
        }
    }

    bool keyMatches(unsigned channel, unsigned value) const {
        // The key is stored as 16 bits at any depth. At depth 4 a key of 0x0013 is cut to 3 and
        // matches sample 3, while at depth 8 the same key matches only 0x13.
        const unsigned key = transparency_.key[channel];
        // Low depths compare within their own bits, as the native decoder does.
        return header_.depth < 8 ? (key & ((1u << header_.depth) - 1)) == value : key == value;
    }

    // The key is compared with the raw sample, before toEight(): two 16-bit values may reduce to
    // the same byte while only one of them is the transparent colour.
    void putPixel(Image& image, const uint8_t* row, uint32_t index, uint32_t x, uint32_t y) const {
        uint8_t* out = image.pixel(static_cast<int>(x), static_cast<int>(y));
        const unsigned depth = header_.depth;
        switch (header_.colour) {
            case kGray: {
                const unsigned gray = sampleAt(row, index, depth);
                out[0] = out[1] = out[2] = toEight(gray, depth);
                out[3] = transparency_.hasKey && keyMatches(0, gray) ? 0 : 255;
                break;
            }
            case kGrayAlpha:
                out[0] = out[1] = out[2] = toEight(sampleAt(row, index * 2, depth), depth);
                out[3] = toEight(sampleAt(row, index * 2 + 1, depth), depth);
                break;
            case kRgb: {
                // Stays true only if all three channels match, so a pixel sharing one or two
                // channels with the key remains opaque.
                bool keyed = transparency_.hasKey;
                for (unsigned c = 0; c < 3; ++c) {
                    const unsigned value = sampleAt(row, index * 3 + c, depth);
                    keyed = keyed && keyMatches(c, value);
                    out[c] = toEight(value, depth);
                }
                out[3] = keyed ? 0 : 255;
                break;
            }
            case kRgba:
                for (unsigned c = 0; c < 4; ++c) out[c] = toEight(sampleAt(row, index * 4 + c, depth), depth);
                break;
            case kPalette: {
                const unsigned entry = sampleAt(row, index, depth);
                // An index past the palette is black, as in the native decoder.
                for (unsigned c = 0; c < 3; ++c) out[c] = entry < paletteCount_ ? palette_[entry * 3 + c] : 0;
                out[3] = entry < transparency_.paletteAlphaCount ? transparency_.paletteAlpha[entry] : 255;
                break;
            }
        }
    }

    // One unfiltered row of a pass into the picture; 8-bit colour without a key, the usual case,
    // is copied straight.
    void putRow(Image& image, const uint8_t* row, uint32_t width, const Pass& pass, uint32_t y) const {
        // `y` and `x` count within the pass. In the fourth Adam7 pass, row 1 and column 1 land at
        // y = 0 + 1 * 4 = 4 and x = 2 + 1 * 4 = 6.
        const uint32_t outY = pass.y0 + y * pass.dy;
        const bool plain = header_.depth == 8 && (header_.colour == kRgba || (header_.colour == kRgb && !transparency_.hasKey));
        if (!plain) {
            for (uint32_t x = 0; x < width; ++x) putPixel(image, row, x, pass.x0 + x * pass.dx, outY);
            return;
        }
        const bool alpha = header_.colour == kRgba;
        const size_t channels = alpha ? 4 : 3;
        uint8_t* out = image.pixel(static_cast<int>(pass.x0), static_cast<int>(outY));
        // The distance in output bytes between neighbouring pixels of the pass: 4 for a whole
        // picture, 32 where dx is 8.
        const size_t step = static_cast<size_t>(pass.dx) * 4;
        for (uint32_t x = 0; x < width; ++x, row += channels, out += step) {
            out[0] = row[0];
            out[1] = row[1];
            out[2] = row[2];
            out[3] = alpha ? row[3] : 255;
        }
    }

    std::optional<Image> pixels() {
        const std::span<const Pass> passes = header_.interlaced ? std::span<const Pass>(kAdam7)
                                                                : std::span<const Pass>(&kWhole, 1);
        size_t expected = 0;
        for (const Pass& pass : passes) {
            const uint32_t width = passSide(header_.width, pass.x0, pass.dx);
            const uint32_t height = passSide(header_.height, pass.y0, pass.dy);
            // Each row has one filter byte ahead of its pixels, and an empty pass contributes
            // nothing, not even filter bytes. A 10 by 10 picture of 1-bit gray without interlacing
            // needs (2 + 1) * 10 = 30 bytes.
            if (width && height) expected += (header_.rowBytes(width) + 1) * height;
        }
        // Trailing bytes past the picture are tolerated, within reason.
        auto raw = inflateStream(packed_, InflateWrapper::Zlib, expected + (1u << 16));
        if (!raw) return fail("the pixel data is broken");
        // This guarantees that the row loop below, which advances by the same sizes as the sum
        // above, stays inside `raw`.
        if (raw->size() < expected) return fail("not enough pixel data");

        Image image;
        try {
            image.width = static_cast<int>(header_.width);
            image.height = static_cast<int>(header_.height);
            image.rgba.resize(static_cast<size_t>(header_.width) * header_.height * 4);
        } catch (const std::bad_alloc&) {
            return fail("out of memory");
        }
        // Filters work on bytes, reaching back one whole pixel, or one byte when pixels are
        // smaller: 8 for 16-bit RGBA, 1 for 1-bit gray.
        const size_t stride = std::max(1u, header_.bitsPerPixel() / 8);
        uint8_t* at = raw->data();
        for (const Pass& pass : passes) {
            const uint32_t width = passSide(header_.width, pass.x0, pass.dx);
            const uint32_t height = passSide(header_.height, pass.y0, pass.dy);
            if (!width || !height) continue;
            const size_t length = header_.rowBytes(width);
            // Reset for each pass, because the first row of a pass has no row above it to predict
            // from.
            const uint8_t* previous = nullptr;
            for (uint32_t y = 0; y < height; ++y) {
                uint8_t* row = at + 1;
                if (!unfilter(at[0], row, previous, length, stride)) return fail("an unknown row filter");
                putRow(image, row, width, pass, y);
                // Points into `raw`, where the row now lies unfiltered, which is the form the next
                // row's filter expects.
                previous = row;
                at += length + 1;
            }
        }
        return image;
    }

    std::span<const uint8_t> data_;
    std::string& why_;
    Header header_;
    std::array<uint8_t, 3 * 256> palette_{};
    size_t paletteCount_ = 0;
    Transparency transparency_;
    std::vector<uint8_t> packed_;
};

}  // namespace

std::optional<Image> decodePngPixels(std::span<const uint8_t> data, std::string& why) {
    // Catches failed allocations outside the guarded resize in pixels(), such as the growth of the
    // joined pixel data.
    try {
        return PngReader(data, why).read();
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        return std::nullopt;
    }
}

}  // namespace tarnel
