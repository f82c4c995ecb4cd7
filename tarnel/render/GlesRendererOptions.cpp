/*
 * Turns a comma-separated list of names into switches and back. Both directions go through
 * switchesOf, which refers to the option fields in the order of the name table, so a name and its
 * switch share one index. A new shortcut therefore needs the same position in both.
 */
#include "tarnel/render/GlesRendererOptions.h"

#include <array>
#include <functional>

namespace tarnel {
namespace {

// In the order of kGlesShortcutNames.
std::array<std::reference_wrapper<bool>, 7> switchesOf(GlesRendererOptions& options) {
    return {options.trimQuads,      options.pointSprites, options.opaqueBatches, options.whiteBatches,
            options.backdropCopies, options.hideCovered,  options.depthCovers};
}

}  // namespace

std::optional<GlesRendererOptions> parseGlesShortcuts(std::string_view list) {
    if (list == "all") return GlesRendererOptions{};
    GlesRendererOptions options = GlesRendererOptions::none();
    if (list == "none") return options;
    auto switches = switchesOf(options);
    for (bool more = true; more;) {
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        // Without a comma, substr has taken the whole rest and this is the last name. An empty
        // list or a trailing comma yields an empty name, which is refused as unknown.
        more = comma != std::string_view::npos;
        if (more) list.remove_prefix(comma + 1);
        bool known = false;
        for (size_t i = 0; i < switches.size(); ++i) {
            if (name == kGlesShortcutNames[i]) {
                switches[i].get() = true;
                known = true;
            }
        }
        if (!known) return std::nullopt;
    }
    return options;
}

std::string describeGlesShortcuts(const GlesRendererOptions& options) {
    // switchesOf needs an object it may change, hence the copy.
    GlesRendererOptions copy = options;
    const auto switches = switchesOf(copy);
    std::string names;
    for (size_t i = 0; i < switches.size(); ++i) {
        if (!switches[i].get()) continue;
        if (!names.empty()) names += ',';
        names += kGlesShortcutNames[i];
    }
    return names.empty() ? "none" : names;
}

}  // namespace tarnel
