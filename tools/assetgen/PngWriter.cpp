/*
 * Encodes a surface into bytes in memory, compares bytes with the file on disk and replaces that
 * file through a temporary one when they differ. The parent folder must exist, since no step here
 * creates it.
 */
#include "PngWriter.h"

#include <filesystem>
#include <fstream>

namespace assetgen {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<unsigned char> encodePng(cairo_surface_t* surface) {
    std::vector<unsigned char> bytes;
    cairo_surface_flush(surface);
    // Cairo hands over the data in pieces, so a failure can leave part of a picture; clearing
    // makes an empty vector the sign of failure.
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeIfChanged(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> old;
    if (readFile(path, old) && old == bytes) return true;
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    // The inner block has closed the stream by now. Writing went to the temporary, so a failed
    // write above leaves the old file as it was.
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace assetgen
