// Encodes a cairo picture as PNG bytes and writes files only when their bytes change, so an
// unchanged asset keeps its time stamp and nothing downstream rebuilds.
//
//   std::vector<unsigned char> png = encodePng(surface);
//   writeIfChanged("build/Resources/next.png", png);
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

std::vector<unsigned char> encodePng(cairo_surface_t* surface);
// True when the file now holds `bytes` (written or already equal).
bool writeIfChanged(const std::string& path, const std::vector<unsigned char>& bytes);
bool readFile(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace assetgen
