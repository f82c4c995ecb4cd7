// The GLES renderer's shortcuts, one switch each. A shortcut changes how fast a frame is drawn,
// never what it shows: a test draws the same frames with every switch on and with every one off
// and holds them to be equal. Switching one off is how to tell whether it is at fault.
//
//   GlesRendererOptions options;                   // every shortcut on
//   options.trimQuads = false;
//   renderer->setOptions(options);
//   auto parsed = parseGlesShortcuts("trim,points");  // the ones on; "all" or "none" also work
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

struct GlesRendererOptions {
    bool trimQuads = true;       // quads shrunk to the texels that can show (QuadTrimmer); faded-out ones left out
    bool pointSprites = true;    // small upright squares drawn as points (PointSprites)
    bool opaqueBatches = true;   // a batch that hides what is under it drawn with blending off
    bool whiteBatches = true;    // a batch in plain white drawn without multiplying by its colour
    bool backdropCopies = true;  // a backdrop over the whole window, once it repeats, from a copy at window size;
                                 // the frame's clear left out under one (GL ES 3)
    bool hideCovered = true;     // the window's quads under later opaque pictures (or out of view) left out or cut (HiddenQuads)
    bool depthCovers = true;     // opaque parts of the window's pictures drawn into depth first, so what they hide is not
                                 // shaded; where that pays (DepthPassPlan)

    static constexpr GlesRendererOptions none() { return {false, false, false, false, false, false, false}; }
    bool operator==(const GlesRendererOptions&) const = default;
};

// The names the switches go by on command lines, in field order.
inline constexpr std::string_view kGlesShortcutNames[] = {"trim", "points", "opaque", "white", "backdrop", "hidden", "depth"};

// "all", "none", or names joined by commas: the shortcuts switched on, the others off.
// Nothing for an unknown name.
std::optional<GlesRendererOptions> parseGlesShortcuts(std::string_view list);
// The names of the shortcuts that are on, joined by commas ("none" when none is).
std::string describeGlesShortcuts(const GlesRendererOptions& options);

}  // namespace tarnel
