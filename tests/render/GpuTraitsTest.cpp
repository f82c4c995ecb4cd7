#include <gtest/gtest.h>

#include "tarnel/render/gles/GpuTraits.h"

namespace tarnel {
namespace {

TEST(GpuTraitsTest, OnlyKnownImmediateModeGpusAreHandedWorkEarly) {
    struct Case {
        const char* renderer;
        const char* vendor;
        bool early;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", true},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", "AMD", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Intel", true},
        {"Mali-G52 MC2", "ARM", false},
        {"Adreno (TM) 610", "Qualcomm", false},
        {"PowerVR Rogue GE8320", "Imagination Technologies", false},
        {"ANGLE (Samsung Xclipse 920) on Vulkan", "AMD", false},  // tiled even when AMD-made
        {"FD618", "freedreno", false},
        {"", "", false},
        {"Some Future GPU", "Nobody", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gpuTraitsFor(c.renderer, c.vendor).drawsAsSubmitted, c.early) << c.renderer;
    }
}

}  // namespace
}  // namespace tarnel
