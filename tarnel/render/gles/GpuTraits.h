// What the renderer needs to know about the GPU behind the current context, from the names the
// driver reports.
//
// Tile-based GPUs (every phone GPU) render a frame once all of it is known; flushing in the
// middle makes them write their tiles out and read them back. GPUs and software rasterisers
// that draw as commands arrive gain from being handed finished batches early instead, so they
// work while the CPU is still building the rest of the frame. Unknown names count as tiled.
// Software rasterisers also pay for every texel they filter, so backdrops are kept at window size.
#pragma once

#include <string_view>

namespace tarnel {

struct GpuTraits {
    bool drawsAsSubmitted = false;   // immediate-mode: early flushes overlap CPU and GPU work
    bool rastersInSoftware = false;  // the CPU shades every pixel
};

GpuTraits gpuTraitsFor(std::string_view renderer, std::string_view vendor);

}  // namespace tarnel
