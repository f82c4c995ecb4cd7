/*
 * Checks how gpuTraitsFor reads a renderer string and a vendor string into the two flags
 * drawsAsSubmitted and rastersInSoftware, one table row for each pair.
 */
#include <gtest/gtest.h>

#include "tarnel/render/gles/GpuTraits.h"

namespace tarnel {
namespace {

TEST(GpuTraitsTest, OnlyKnownImmediateModeGpusAreHandedWorkEarlyAndOnlySoftwareOnesKeepBackdrops) {
    struct Case {
        const char* renderer;
        const char* vendor;
        bool early;
        bool software = false;
    };
    // Rows without a fourth value expect no software rastering. Empty and unfamiliar names expect
    // both flags false, so an unlisted GPU is not handed work early. The Xclipse row shares its
    // vendor string with the Radeon row but expects the opposite, so the vendor alone can't
    // decide.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", true, true},
        {"Google SwiftShader", "Google Inc.", true, true},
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
        const GpuTraits traits = gpuTraitsFor(c.renderer, c.vendor);
        EXPECT_EQ(traits.drawsAsSubmitted, c.early) << c.renderer;
        EXPECT_EQ(traits.rastersInSoftware, c.software) << c.renderer;
    }
}

}  // namespace
}  // namespace tarnel
