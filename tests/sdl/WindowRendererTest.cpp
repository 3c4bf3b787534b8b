#include <gtest/gtest.h>

#include <string_view>

#include "backends/sdl/WindowRenderer.h"

namespace {

TEST(WindowRenderer, TellsOpenGlOnTheCpuFromAGpu) {
    struct Case {
        std::string_view glRenderer;
        bool onTheCpu;
    };
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
             Case{"softpipe", true},
             Case{"Software Rasterizer", true},
             Case{"Mesa X11 swrast", true},
             Case{"Google SwiftShader", true},
             Case{"Microsoft Basic Render Driver", true},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
             // Built with LLVM, yet a GPU.
             Case{"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
             Case{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
             Case{"", false},
         })
        EXPECT_EQ(backends::IsSoftwareRasteriser(c.glRenderer), c.onTheCpu) << c.glRenderer;
}

}  // namespace
