// The browser build's own PNG decoder and inflater, run natively against libpng and zlib: the
// same pixels for every colour type, depth, filter and interlacing; the same refusals for
// broken files; no crash on any truncation or flipped byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tarnel/platform/web/Inflate.h"
#include "tarnel/platform/web/PngDecoder.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {
namespace {

using Bytes = std::vector<uint8_t>;

// The shifts run 24, 16, 8, 0, so the highest byte goes out first, the order PNG uses for its
// numbers: 8193 becomes 00 00 20 01.
void putBigEndian32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the body alone, while the checksum covers type and body together, which is why
// the two are joined in one buffer first. An empty body is valid: IEND gets length 0 and a
// checksum over its four type letters.
void putChunk(Bytes& out, const char* type, const Bytes& body) {
    putBigEndian32(out, static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian32(out, static_cast<uint32_t>(::crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// Packs everything in one deflate call. The window bits also choose the wrapper: 9 to 15 write a
// zlib stream, and adding 16 (31) writes gzip.
Bytes zlibCompress(const Bytes& raw, int level, int strategy = Z_DEFAULT_STRATEGY, int windowBits = 15) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
    // The buffer must hold the whole result, because a single Z_FINISH call returns Z_STREAM_END
    // only when the output fits.
    Bytes out(deflateBound(&stream, static_cast<uLong>(raw.size())) + 64);
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One picture for makePng. The colour is PNG's own number: 0 gray, 2 RGB, 3 palette, 4 gray with
// alpha, 6 RGBA. Transparency belongs only with 0, 2 and 3, since the types with an alpha channel
// may not carry tRNS.
struct PngCase {
    const char* name;
    uint8_t colour;
    uint8_t depth;
    bool interlaced;
    int width;
    int height;
    bool transparency;  // tRNS: palette alphas, or a gray / RGB key that occurs in the picture
    int level = 6;      // zlib level of the pixel data
};

// A picture of `c` with seeded samples, each row with its own filter (0..4 in turn).
Bytes makePng(const PngCase& c) {
    // Seeded from the case itself, so a failing case gives the same file on every run.
    std::mt19937 random(static_cast<unsigned>(c.width * 131 + c.height * 7 + c.colour * 3 + c.depth));
    const int channels = c.colour == 2 ? 3 : c.colour == 4 ? 2 : c.colour == 6 ? 4 : 1;
    const int bitsPerPixel = channels * c.depth;
    // Filters look back by whole bytes, to the same byte of the pixel on the left: 6 for 16-bit
    // RGB. Pixels smaller than a byte use 1, the byte before.
    const int stride = std::max(1, bitsPerPixel / 8);
    const unsigned maxSample = (1u << c.depth) - 1;
    const int paletteSize = c.colour == 3 ? std::min(256, 1 << c.depth) - 1 : 0;  // one index past the end occurs

    Bytes raw;
    int filter = 0;
    // Appends one picture, or one interlace pass, as filtered rows with their filter byte in
    // front. Each pass starts with a zero row above it, while the filter number carries on from
    // pass to pass, so that small passes do not all begin with filter 0.
    auto addPass = [&](int width, int height) {
        // An empty pass must add nothing, not even filter bytes. A 1 x 1 interlaced picture has
        // data in its first pass only.
        if (width <= 0 || height <= 0) return;
        // Rows start on a byte boundary, so the bits are rounded up: 13 one-bit pixels take 2
        // bytes.
        const size_t rowBytes = (static_cast<size_t>(width) * bitsPerPixel + 7) / 8;
        Bytes previous(rowBytes, 0);
        for (int y = 0; y < height; ++y) {
            Bytes row(rowBytes, 0);
            for (int i = 0; i < width * channels; ++i) {
                // Few distinct values, so that keys and palette entries repeat.
                unsigned value = random() % 5 == 0 ? 0 : random() & maxSample;
                if (c.width == 256 && c.depth == 16) value = static_cast<unsigned>(y * 256 + i);  // every value once
                if (c.depth == 16) {
                    row[i * 2] = static_cast<uint8_t>(value >> 8);
                    row[i * 2 + 1] = static_cast<uint8_t>(value);
                } else if (c.depth == 8) {
                    row[i] = static_cast<uint8_t>(value);
                } else {
                    // Small samples fill a byte from its high bits down. At depth 2 the second
                    // sample starts at bit 2 and is shifted left by 8 - 2 - 2 = 4. OR is enough
                    // because the row starts zeroed.
                    const size_t bit = static_cast<size_t>(i) * c.depth;
                    row[bit / 8] |= static_cast<uint8_t>(value << (8 - c.depth - bit % 8));
                }
            }
            Bytes filtered(rowBytes);
            for (size_t i = 0; i < rowBytes; ++i) {
                // Predictions use the unfiltered bytes, as the decoder will have restored them by
                // then; outside the picture they count as zero.
                const int left = i >= static_cast<size_t>(stride) ? row[i - stride] : 0;
                const int up = previous[i];
                const int upLeft = i >= static_cast<size_t>(stride) ? previous[i - stride] : 0;
                int predicted = 0;
                if (filter == 1) predicted = left;
                if (filter == 2) predicted = up;
                if (filter == 3) predicted = (left + up) / 2;
                // The Paeth filter takes the neighbour nearest to left + up - upLeft, and ties go
                // to left, then up. With left 10, up 20 and upLeft 15 the estimate is 15, so
                // upLeft is taken.
                if (filter == 4) {
                    const int p = left + up - upLeft;
                    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                    predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                }
                // The difference wraps modulo 256, and the decoder's addition wraps back: 3 - 5 is
                // stored as 254.
                filtered[i] = static_cast<uint8_t>(row[i] - predicted);
            }
            raw.push_back(static_cast<uint8_t>(filter));
            raw.insert(raw.end(), filtered.begin(), filtered.end());
            filter = (filter + 1) % 5;
            previous = row;
        }
    };
    if (c.interlaced) {
        // Adam7 passes as first column, first row, column step and row step.
        const int starts[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : starts) {
            // Rounds up the number of columns and rows a pass reaches. For width 5 the second
            // pass, from column 4 in steps of 8, has (5 - 4 + 7) / 8 = 1 column; for width 3 it
            // has 0.
            addPass((c.width - p[0] + p[2] - 1) / p[2], (c.height - p[1] + p[3] - 1) / p[3]);
        }
    } else {
        addPass(c.width, c.height);
    }

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    putBigEndian32(header, static_cast<uint32_t>(c.width));
    putBigEndian32(header, static_cast<uint32_t>(c.height));
    // After the two sizes come depth, colour type, compression 0, filter method 0 and the
    // interlace flag, 13 bytes in all.
    header.insert(header.end(), {c.depth, c.colour, 0, 0, static_cast<uint8_t>(c.interlaced ? 1 : 0)});
    putChunk(png, "IHDR", header);
    if (c.colour == 3) {
        Bytes palette;
        for (int i = 0; i < paletteSize * 3; ++i) palette.push_back(static_cast<uint8_t>(random()));
        putChunk(png, "PLTE", palette);
    }
    if (c.transparency) {
        Bytes trns;
        if (c.colour == 3) {
            // Fewer alphas than palette entries: three entries get two alphas, and the last one
            // must come out opaque.
            for (int i = 0; i < paletteSize / 2 + 1; ++i) trns.push_back(static_cast<uint8_t>(random()));
        } else {
            // Zero occurs in every picture (one sample in five), so the key is met.
            trns.assign(c.colour == 0 ? 2 : 6, 0);
        }
        putChunk(png, "tRNS", trns);
    }
    // A chunk that does not affect the pixels; the decoder has to step over it.
    putChunk(png, "tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
    const Bytes packed = zlibCompress(raw, c.level);
    // Pixel data split over two chunks, as encoders do for big pictures.
    const size_t half = packed.size() / 2;
    // The cut falls anywhere in the zlib stream, so a decoder must treat both bodies as one
    // stream.
    putChunk(png, "IDAT", Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(half)));
    putChunk(png, "IDAT", Bytes(packed.begin() + static_cast<std::ptrdiff_t>(half), packed.end()));
    putChunk(png, "IEND", {});
    return png;
}

// The names become test names, so they must be unique and hold only letters, digits and
// underscores.
const PngCase kCases[] = {
    {"gray1", 0, 1, false, 13, 7, false},       {"gray2_key", 0, 2, false, 9, 5, true},
    {"gray4", 0, 4, true, 11, 9, false},        {"gray8_key", 0, 8, false, 17, 6, true},
    {"gray16_every_value", 0, 16, false, 256, 256, false},
    {"gray16_key_interlaced", 0, 16, true, 10, 10, true},
    {"rgb8", 2, 8, false, 15, 8, false},        {"rgb8_key_interlaced", 2, 8, true, 9, 11, true},
    {"rgb16", 2, 16, false, 7, 5, true},        {"palette1", 3, 1, false, 19, 3, false},
    {"palette2_alpha", 3, 2, true, 5, 5, true}, {"palette4", 3, 4, false, 6, 6, true},
    {"palette8_alpha", 3, 8, true, 33, 17, true},
    {"gray_alpha8", 4, 8, false, 12, 4, false}, {"gray_alpha16", 4, 16, true, 8, 9, false},
    {"rgba8", 6, 8, false, 31, 19, false},      {"rgba8_interlaced_1x1", 6, 8, true, 1, 1, false},
    {"rgba8_interlaced_3x2", 6, 8, true, 3, 2, false},
    {"rgba8_stored", 6, 8, false, 40, 3, false, 0},
    {"rgba16", 6, 16, false, 9, 7, false},
};

class PngDecoderMatchesLibpng : public testing::TestWithParam<PngCase> {};

TEST_P(PngDecoderMatchesLibpng, SamePixels) {
    const Bytes png = makePng(GetParam());
    const auto reference = decodePng(png, GetParam().name);
    ASSERT_TRUE(reference.has_value());
    std::string why;
    const auto ours = decodePngPixels(png, why);
    ASSERT_TRUE(ours.has_value()) << why;
    EXPECT_EQ(ours->width, reference->width);
    EXPECT_EQ(ours->height, reference->height);
    EXPECT_FALSE(ours->premultiplied);
    // Stops the test on unequal sizes, because the loop below indexes both buffers by one of them.
    ASSERT_EQ(ours->rgba.size(), reference->rgba.size());
    // The size stands for "no difference"; the loop ends at the first byte that differs.
    size_t firstDifference = ours->rgba.size();
    for (size_t i = 0; i < ours->rgba.size() && firstDifference == ours->rgba.size(); ++i) {
        if (ours->rgba[i] != reference->rgba[i]) firstDifference = i;
    }
    // The message is evaluated only on failure, when firstDifference is a valid index.
    EXPECT_EQ(firstDifference, ours->rgba.size())
        << "pixel " << firstDifference / 4 << " channel " << firstDifference % 4 << ": ours "
        << int(ours->rgba[firstDifference]) << ", libpng " << int(reference->rgba[firstDifference]);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PngDecoderMatchesLibpng, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Offset of a chunk's type in `png`.
size_t chunkAt(const Bytes& png, const char* type) {
    // Starts behind the 8-byte signature, with `at` on a chunk's length field; the type lies 4
    // bytes further.
    for (size_t at = 8; at + 8 <= png.size();) {
        if (std::memcmp(png.data() + at + 4, type, 4) == 0) return at + 4;
        // A chunk takes 12 bytes besides its body: length, type and checksum, 4 each.
        at += 12 + (static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    }
    ADD_FAILURE() << "no " << type;
    return 0;
}

// Each entry spoils its own copy of a good file. Both decoders must refuse it, and the browser's
// must also give a reason.
TEST(PngDecoder, RefusesWhatLibpngRefuses) {
    const Bytes good = makePng({"rgba", 6, 8, false, 12, 12, false});
    struct Broken {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    const std::vector<Broken> broken = {
        {"not a PNG", [](Bytes& png) { png[1] = 'Q'; }},
        {"cut in the pixel data", [](Bytes& png) { png.resize(chunkAt(png, "IDAT") + 20); }},
        {"no end chunk", [](Bytes& png) { png.resize(png.size() - 12); }},
        {"pixel data checksum", [](Bytes& png) { png[chunkAt(png, "IDAT") + 6] ^= 0x40; }},
        {"header checksum", [](Bytes& png) { png[8 + 4 + 4 + 12] ^= 1; }},
        {"too wide for the engine", [](Bytes& png) {
             png[16] = 0, png[17] = 0, png[18] = 0x20, png[19] = 0x01;  // 8193
             // The checksum is made right again over the type and 13 header bytes, from offset 12,
             // and stored at 29. Otherwise the file would be refused for its checksum and the
             // width never tested.
             const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + 12, 17));
             for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
         }},
        {"bad colour type", [](Bytes& png) {
             // Offset 25 is the colour type, after signature, length, type, both sizes and depth;
             // PNG has no type 5.
             png[25] = 5;
             const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + 12, 17));
             for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
         }},
    };
    for (const Broken& b : broken) {
        Bytes png = good;
        b.spoil(png);
        std::string why;
        EXPECT_FALSE(decodePngPixels(png, why).has_value()) << b.what;
        EXPECT_FALSE(why.empty()) << b.what;
        EXPECT_FALSE(decodePng(png, b.what).has_value()) << "libpng takes it too: " << b.what;
    }
}

TEST(PngDecoder, RefusesBrokenPixelStreams) {
    // Pixel data whose zlib stream is broken inside, with correct chunk checksums.
    const PngCase c{"gray8", 0, 8, false, 16, 16, false};
    const Bytes good = makePng(c);
    // Bytes 0 and 1 are the zlib header, byte 5 lies in the packed data behind it.
    for (size_t flip : {size_t{0}, size_t{1}, size_t{5}}) {
        Bytes png = good;
        const size_t idat = chunkAt(png, "IDAT");
        png[idat + 4 + flip] ^= 0xff;
        // Reads the length in front of the type, as the checksum covers the type and that many
        // bytes and is stored right after them.
        const uint32_t length = static_cast<uint32_t>(png[idat - 4]) << 24 | png[idat - 3] << 16 |
                                png[idat - 2] << 8 | png[idat - 1];
        const uint32_t crc = static_cast<uint32_t>(::crc32(0, png.data() + idat, 4 + length));
        for (int i = 0; i < 4; ++i) png[idat + 4 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        std::string why;
        EXPECT_FALSE(decodePngPixels(png, why).has_value()) << "flipped byte " << flip;
    }
}

TEST(PngDecoder, NeverCrashesOnCutOrFlippedBytes) {
    const Bytes good = makePng({"palette", 3, 4, true, 9, 9, true});
    // Stops short of the full size, so each prefix lacks something, if only the last byte of
    // IEND's checksum, and must be refused.
    for (size_t length = 0; length < good.size(); ++length) {
        std::string why;
        EXPECT_FALSE(decodePngPixels(std::span(good.data(), length), why).has_value()) << length;
    }
    for (size_t at = 8; at < good.size(); ++at) {
        Bytes png = good;
        png[at] ^= 0x5a;
        std::string why;
        (void)decodePngPixels(png, why);  // refused or decoded: only memory safety is at stake
    }
}

// The same size gives the same bytes. The compressible kind repeats a 12-letter phrase, with about
// one letter in seven raised by one so that matches break off; the other kind is noise.
Bytes sampleBytes(size_t size, bool compressible) {
    std::mt19937 random(static_cast<unsigned>(size));
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) {
        data[i] = compressible ? static_cast<uint8_t>("belvaro spa "[i % 12] + (random() % 7 == 0)) : random();
    }
    return data;
}

TEST(Inflate, UnpacksWhatZlibPacks) {
    struct Packing {
        const char* name;
        int level;
        int strategy;
        int windowBits;  // 15 zlib, 31 gzip
        InflateWrapper wrapper;
    };
    const Packing packings[] = {
        {"zlib stored", 0, Z_DEFAULT_STRATEGY, 15, InflateWrapper::Zlib},
        {"zlib fixed codes", 6, Z_FIXED, 15, InflateWrapper::Zlib},
        {"zlib best", 9, Z_DEFAULT_STRATEGY, 15, InflateWrapper::Detect},
        {"zlib small window", 6, Z_DEFAULT_STRATEGY, 9, InflateWrapper::Zlib},
        {"gzip fast", 1, Z_DEFAULT_STRATEGY, 31, InflateWrapper::Gzip},
        {"gzip runs", 6, Z_RLE, 31, InflateWrapper::Detect},
    };
    for (const Packing& p : packings) {
        // Empty and one-byte input are the edge cases; 70000 exceeds both the 32 KB window and the
        // 65535 bytes one stored block can hold.
        for (size_t size : {size_t{0}, size_t{1}, size_t{70000}}) {
            for (bool compressible : {false, true}) {
                const Bytes data = sampleBytes(size, compressible);
                const Bytes packed = zlibCompress(data, p.level, p.strategy, p.windowBits);
                const auto out = inflateStream(packed, p.wrapper, 1u << 20);
                ASSERT_TRUE(out.has_value()) << p.name << " " << size;
                EXPECT_TRUE(*out == data) << p.name << " " << size;
                // For size 0 the limit size - 1 would wrap round to the largest size_t and refuse
                // nothing.
                if (size > 0) {
                    EXPECT_FALSE(inflateStream(packed, p.wrapper, size - 1).has_value())
                        << p.name << ": over the limit is refused";
                }
            }
        }
    }
}

TEST(Inflate, GzipHeaderFieldsAndBrokenChecks) {
    const Bytes data = sampleBytes(5000, true);
    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
    char name[] = "picture.png";
    char comment[] = "from a particle designer";
    // One gzip subfield: a two-letter id, its length 3 with the low byte first, then three bytes.
    Bytef extra[] = {'a', 'b', 3, 0, 1, 2, 3};
    gz_header header{};
    header.name = reinterpret_cast<Bytef*>(name);
    header.comment = reinterpret_cast<Bytef*>(comment);
    header.extra = extra;
    header.extra_len = sizeof extra;
    header.hcrc = 1;
    // Has to come before the first deflate call, which writes the header. zlib keeps the pointer,
    // so header, name, comment and extra must live until then. With the header checksum, the
    // fields make the reader skip 48 bytes beyond the fixed ten.
    ASSERT_EQ(deflateSetHeader(&stream, &header), Z_OK);
    Bytes packed(deflateBound(&stream, static_cast<uLong>(data.size())) + 128);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);

    const auto out = inflateStream(packed, InflateWrapper::Detect, 1u << 20);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(*out == data);

    // A gzip stream ends with a 4-byte CRC and a 4-byte length, low bytes first. Offset 8 is the
    // CRC's first byte; offset 2 is the length's third, so the flip turns 5000 into 70536.
    const struct {
        const char* what;
        size_t fromEnd;
    } spoilt[] = {{"CRC", 8}, {"length", 2}};
    for (const auto& s : spoilt) {
        Bytes broken = packed;
        broken[broken.size() - s.fromEnd] ^= 1;
        EXPECT_FALSE(inflateStream(broken, InflateWrapper::Gzip, 1u << 20).has_value()) << s.what;
    }
    Bytes cut = packed;
    // Leaves the packed data whole and five of the eight trailer bytes, so only the missing end
    // can cause the refusal.
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(inflateStream(cut, InflateWrapper::Gzip, 1u << 20).has_value());
    Bytes zlibBroken = zlibCompress(data, 6);
    zlibBroken.back() ^= 1;  // Adler-32
    EXPECT_FALSE(inflateStream(zlibBroken, InflateWrapper::Zlib, 1u << 20).has_value());
}

}  // namespace
}  // namespace tarnel
