/*
 * Checks the PNG codec in both directions: pictures made in memory are encoded, decoded and
 * compared, while damaged or oversized data must be refused with a single log line naming the
 * source. The helpers supply the input: known pixels, files in other pixel formats written by
 * libpng itself, and a bare header with a valid checksum. Whether colours are already multiplied
 * by alpha travels in the image's premultiplied flag, which the encoder has to honour for the
 * round trips to come out right.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {
namespace {

using testing::CapturedLog;
using testing::pngBytes;
using testing::solidImage;

Color4B pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Each pixel different, with opaque, half and fully transparent alpha.
Image patterned() {
    Image image = solidImage(3, 2, {});
    // The third colour keeps full blue under zero alpha, so a codec that drops the colour of
    // invisible pixels fails the round trip.
    const Color4B colors[6] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                               {10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 254}};
    for (int i = 0; i < 6; ++i) {
        // Row by row: index 4 lands at x 1, y 1.
        uint8_t* p = image.pixel(i % 3, i / 3);
        p[0] = colors[i].r, p[1] = colors[i].g, p[2] = colors[i].b, p[3] = colors[i].a;
    }
    return image;
}

// A PNG written through libpng's simple API in another pixel format.
std::vector<uint8_t> encodeAs(png_uint_32 format, int width, int height, const void* pixels,
                              const void* colormap = nullptr, png_uint_32 colormapEntries = 0) {
    png_image image{};
    // libpng refuses a png_image whose version field is not filled in.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = colormapEntries;
    png_alloc_size_t size = 0;
    // Without a buffer the call only reports the size needed; the second call writes into a buffer
    // of that size. A row stride of 0 lets libpng work out tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap));
    bytes.resize(size);
    return bytes;
}

// Signature and an IHDR chunk claiming the given size, nothing else.
std::vector<uint8_t> headerOnly(uint32_t width, uint32_t height) {
    // The last four bytes are the chunk's length, 13: two four-byte sides and five single bytes.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        // PNG numbers are big-endian, so the top byte goes first: 100000 is 0x000186A0 and becomes
        // 00 01 86 A0.
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(v >> shift));
    }
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The checksum covers the chunk's type and data but not its length, which is why the chunk is
    // built apart from the bytes before it. Being correct, it leaves the decoder no reason to
    // reject the header as damaged.
    const uLong crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
    png.insert(png.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(crc >> shift));
    return png;
}

TEST(ImageCodec, StraightPixelsSurviveARoundTrip) {
    const Image original = patterned();
    std::vector<uint8_t> png;
    ASSERT_TRUE(encodePng(original, png));
    const auto decoded = decodePng(png, "pattern.png");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_FALSE(decoded->premultiplied);
    // Compared byte for byte: straight alpha passes through PNG without any rounding.
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(ImageCodec, PremultiplyAndEncodeUndoEachOther) {
    Image image = solidImage(1, 1, {255, 128, 0, 128});
    premultiplyAlpha(image);
    EXPECT_TRUE(image.premultiplied);
    // 255 * 128 / 255 is 128, and 128 * 128 / 255 is 64.25, rounded to 64.
    EXPECT_EQ(pixelAt(image, 0, 0), (Color4B{128, 64, 0, 128}));
    premultiplyAlpha(image);  // already done: unchanged
    EXPECT_EQ(pixelAt(image, 0, 0), (Color4B{128, 64, 0, 128}));

    const auto decoded = decodePng(pngBytes(image), "premultiplied.png");
    ASSERT_TRUE(decoded);
    const Color4B back = pixelAt(*decoded, 0, 0);
    // Dividing the alpha back out cannot restore what rounding lost: 64 * 255 / 128 is 127.5,
    // hence the tolerance of one step.
    EXPECT_NEAR(back.r, 255, 1);
    EXPECT_NEAR(back.g, 128, 1);
    EXPECT_EQ(back.b, 0);
    EXPECT_EQ(back.a, 128);
}

TEST(ImageCodec, OtherPixelFormatsComeOutAsRgba8) {
    const uint8_t gray[2] = {0, 200};
    // These samples are linear light, and only the extremes are used because 0 and 65535 map to 0
    // and 255 whatever the transfer curve does in between.
    const uint16_t wide[2 * 3] = {65535, 0, 0, 0, 0, 65535};
    const uint8_t indices[2] = {0, 1};
    // The second entry is fully transparent and still has to keep its colour.
    const uint8_t palette[2 * 4] = {10, 20, 30, 255, 40, 50, 60, 0};
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        Color4B first, second;
    };
    const Case cases[] = {
        {"8-bit gray", encodeAs(PNG_FORMAT_GRAY, 2, 1, gray), {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"16-bit rgb", encodeAs(PNG_FORMAT_LINEAR_RGB, 2, 1, wide), {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"palette with transparency", encodeAs(PNG_FORMAT_RGBA_COLORMAP, 2, 1, indices, palette, 2),
         {10, 20, 30, 255}, {40, 50, 60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = decodePng(c.png, c.what);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->rgba.size(), 2u * 4);
        EXPECT_EQ(pixelAt(*decoded, 0, 0), c.first);
        EXPECT_EQ(pixelAt(*decoded, 1, 0), c.second);
    }
}

TEST(ImageCodec, TruncatedDataIsRefusedWithOneLogLineNamingTheFile) {
    const std::vector<uint8_t> png = pngBytes(solidImage(16, 16, {9, 9, 9, 255}));
    // The cuts fall after the signature (8), inside the header chunk (20), right after it (8 + 4 +
    // 4 + 13 + 4 = 33), in the middle, one byte before the 12-byte end chunk, and one byte before
    // the end. Even a file lacking only its last checksum byte is refused.
    for (size_t length : {size_t{8}, size_t{20}, size_t{33}, png.size() / 2, png.size() - 13, png.size() - 1}) {
        SCOPED_TRACE(length);
        CapturedLog log;
        EXPECT_FALSE(decodePng(std::span(png.data(), length), "cut.png"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("cut.png"), std::string::npos);
    }
}

TEST(ImageCodec, GarbageIsRefusedWithOneLogLine) {
    // A fixed seed gives the same noise on each run.
    std::minstd_rand random(11);
    std::vector<uint8_t> noise(1000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    std::vector<uint8_t> signatureThenNoise = headerOnly(4, 4);
    // Keeps the 8 signature bytes and drops the header, so that the noise stands where the first
    // chunk should be.
    signatureThenNoise.resize(8);
    signatureThenNoise.insert(signatureThenNoise.end(), noise.begin(), noise.end());
    std::vector<uint8_t> badCrc = pngBytes(solidImage(4, 4, {}));
    // 8 signature, 4 length, 4 type and 13 data bytes come before offset 29; the rest of the
    // picture stays valid.
    badCrc[29] ^= 0xff;  // inside the IHDR CRC
    const std::vector<std::vector<uint8_t>> inputs = {
        {}, {'h', 'e', 'l', 'l', 'o'}, noise, signatureThenNoise, badCrc, headerOnly(4, 4),
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        CapturedLog log;
        EXPECT_FALSE(decodePng(inputs[i], "junk.png"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("junk.png"), std::string::npos);
    }
}

TEST(ImageCodec, PicturesOverTheSideLimitAreRefusedFromTheHeader) {
    struct Case {
        uint32_t width, height;
    };
    // 100000 x 100000 would need 40 GB: refusing it must not try to allocate that.
    for (const Case c : {Case{100000, 100000}, Case{kMaxImageSide + 1, 1}, Case{1, kMaxImageSide + 1}, Case{0, 5}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CapturedLog log;
        EXPECT_FALSE(decodePng(headerOnly(c.width, c.height), "huge.png"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("huge.png"), std::string::npos);
    }
    // The limit is inclusive: a side of exactly kMaxImageSide still decodes.
    const auto widest = decodePng(pngBytes(solidImage(kMaxImageSide, 1, {1, 2, 3, 4})), "widest.png");
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->width, kMaxImageSide);
}

TEST(ImageCodec, EncodingRefusesAnInconsistentPicture) {
    Image shortBuffer = solidImage(2, 2, {});
    // A 2 x 2 picture needs 16 bytes; this leaves 15, and an encoder that trusted the sides would
    // read past the end.
    shortBuffer.rgba.pop_back();
    std::vector<uint8_t> out;
    CapturedLog log;
    EXPECT_FALSE(encodePng(Image{}, out));
    EXPECT_FALSE(encodePng(shortBuffer, out));
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace tarnel
