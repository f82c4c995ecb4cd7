/*
 * Decodes and encodes PNG through libpng, with memory in place of a file. Each entry point checks
 * its input, creates the libpng structs, runs readPng or writePng, and destroys the structs before
 * it looks at the outcome. A PngSession links the callbacks to the entry point: it carries the
 * bytes one way or the other and the error text. When libpng fails, onError fills that text and
 * jumps back to the setjmp, which turns the failure into a false return and one log line.
 */
#include "tarnel/render/ImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "tarnel/base/Log.h"

namespace tarnel {
namespace {

// Ancillary chunks (text, ICC profiles) never need more than this; libpng refuses bigger ones.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;

// Lives in the caller of the setjmp functions, so its contents survive a longjmp.
struct PngSession {
    // Decoding uses input and offset, encoding uses output; the session owns neither buffer, so
    // both must outlive the libpng calls.
    std::span<const uint8_t> input;
    size_t offset = 0;
    std::vector<uint8_t>* output = nullptr;
    // A fixed array lets the error path store its message without allocating.
    char error[160] = {};
};

// libpng requires that an error handler does not return, so this one ends in a jump. The message
// is copied into the session first, cut to 159 characters if it is longer.
void onError(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->error, sizeof session->error, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // warnings do not stop a usable picture

void readBytes(png_structp png, png_bytep into, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    // The offset never passes the end of the input, so the subtraction cannot wrap, whereas adding
    // length to the offset could.
    if (session->input.size() - session->offset < length) png_error(png, "truncated data");
    std::memcpy(into, session->input.data() + session->offset, length);
    session->offset += length;
}

void writeBytes(png_structp png, png_bytep from, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    session->output->insert(session->output->end(), from, from + length);
}

void flushNothing(png_structp) {}

// Only the png calls may longjmp out of these; the vectors they fill belong to the caller, and no
// object with a destructor is created between setjmp and a possible longjmp.
bool readPng(png_structp png, png_infop info, PngSession& session, Image& image, std::vector<png_bytep>& rows) {
    // Returns zero when first called and nonzero when onError jumps back, so this one line handles
    // errors from all the libpng calls below.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &session, readBytes);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // Refused from the header alone, before any pixel memory exists.
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(kMaxImageSide) ||
        height > static_cast<png_uint_32>(kMaxImageSide)) {
        std::snprintf(session.error, sizeof session.error, "size %u x %u is over the limit of %d", width, height,
                      kMaxImageSide);
        return false;
    }

    // Everything becomes 8-bit RGBA: palettes and low-depth gray expanded, 16 bits scaled down.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The filler is added only to pictures that have no alpha channel by now; transparency from a
    // palette or a tRNS chunk was already expanded into real alpha.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // The conversions must be set before this call; after it, png_get_rowbytes reports the size of
    // the converted rows.
    png_read_update_info(png, info);
    // The row pointers below are width * 4 bytes apart, so a longer row would run into the next
    // one, and the last row past the end of the buffer.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        std::snprintf(session.error, sizeof session.error, "unexpected pixel layout");
        return false;
    }

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // This may throw when memory runs out; decodePng catches that, so the libpng structs are still
    // destroyed.
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads on to the end of the file, so a PNG cut off after its pixel data is refused too.
    png_read_end(png, nullptr);
    return true;
}

bool writePng(png_structp png, png_infop info, PngSession& session, const Image& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &session, writeBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

// Straight alpha from premultiplied: colour divided back by alpha, rounded.
Image unpremultiplied(const Image& image) {
    Image straight = image;
    for (size_t i = 0; i + 3 < straight.rgba.size(); i += 4) {
        const unsigned alpha = straight.rgba[i + 3];
        if (alpha == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            // Alpha 0 has no colour to recover and would divide by zero, so it gives black.
            // Otherwise half of alpha is added for rounding: 50 at alpha 128 is (12750 + 64) / 128
            // = 100. Colour above its alpha would pass 255, as 200 at alpha 100 gives 510, hence
            // the cap on the next line.
            const unsigned value = alpha == 0 ? 0 : (straight.rgba[i + c] * 255u + alpha / 2) / alpha;
            straight.rgba[i + c] = static_cast<uint8_t>(value > 255 ? 255 : value);
        }
    }
    straight.premultiplied = false;
    return straight;
}

}  // namespace

std::optional<Image> decodePng(std::span<const uint8_t> data, const std::string& nameForLog) {
    // The length is tested first because the signature check reads 8 bytes.
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
        log("image: %s is not a PNG", nameForLog.c_str());
        return std::nullopt;
    }
    PngSession session;
    session.input = data;
    Image image;
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        log("image: %s: out of memory", nameForLog.c_str());
        return std::nullopt;
    }
    bool ok = false;
    try {
        ok = readPng(png, info, session, image, rows);
    } catch (const std::bad_alloc&) {
        std::snprintf(session.error, sizeof session.error, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        log("image: cannot decode %s: %s", nameForLog.c_str(), session.error);
        return std::nullopt;
    }
    return image;
}

bool encodePng(const Image& image, std::vector<uint8_t>& out) {
    // The row pointers below trust width and height, so a buffer of another size could be read
    // past its end. Testing empty() first also keeps negative sides out of the size_t product.
    if (image.empty() || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log("image: cannot encode a %d x %d picture with %zu bytes", image.width, image.height, image.rgba.size());
        return false;
    }
    // Only a premultiplied picture is copied; otherwise source refers to the caller's image
    // itself. The row pointers point into source, so straight has to live until writing is done.
    const Image straight = image.premultiplied ? unpremultiplied(image) : Image{};
    const Image& source = image.premultiplied ? straight : image;

    std::vector<png_bytep> rows(static_cast<size_t>(source.height));
    for (int y = 0; y < source.height; ++y) {
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(source.pixel(0, y));  // libpng only reads them
    }
    // Encoding goes to a local vector that is moved out only on success, so a failure leaves the
    // caller's buffer as it was.
    std::vector<uint8_t> encoded;
    PngSession session;
    session.output = &encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        log("image: out of memory while encoding");
        return false;
    }
    const bool ok = writePng(png, info, session, source, rows);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        log("image: cannot encode: %s", session.error);
        return false;
    }
    out = std::move(encoded);
    return true;
}

}  // namespace tarnel
