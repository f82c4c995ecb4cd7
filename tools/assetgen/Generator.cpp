/*
 * Turns a manifest into a filled output folder and a report of what happened. One pass over the
 * entries copies those that have a real file and queues the pictures that have none; files in the
 * resource folder that no entry names follow. Worker threads then draw the queue, each picture on
 * its own cairo surface, sharing one queue index and one error list. After the join the lists are
 * sorted, the result is settled from the error list and placeholders.txt is written.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "Frame.h"
#include "Manifest.h"
#include "PngWriter.h"
#include "RecipeRegistry.h"

namespace assetgen {
namespace fs = std::filesystem;
namespace {

// Draws one placeholder picture and writes it; an empty string on success, else the reason.
std::string drawPicture(const ManifestEntry& entry, const GeneratorOptions& options) {
    const Recipe* recipe = recipes().find(entry.recipe);
    if (!recipe) return entry.name + ": no recipe \"" + entry.recipe + "\"";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
    cairo_t* cr = cairo_create(surface);
    Frame frame;
    frame.resourceDir = options.resources;
    std::string error;
    if (setUpFrame(frame, cr, entry, error)) {
        (*recipe)(frame);
        // A cairo context keeps its first error and ignores later drawing, so one check after the
        // recipe covers all its calls, and also a surface that could not be created.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) error = entry.name + ": " + cairo_status_to_string(cairo_status(cr));
    }
    cairo_destroy(cr);
    if (error.empty()) {
        const auto png = encodePng(surface);
        if (png.empty() || !writeIfChanged((fs::path(options.output) / entry.name).string(), png)) {
            error = entry.name + ": cannot write the picture";
        }
    }
    cairo_surface_destroy(surface);
    return error;
}

bool copyIfChanged(const fs::path& from, const fs::path& to) {
    std::vector<unsigned char> bytes;
    return readFile(from.string(), bytes) && writeIfChanged(to.string(), bytes);
}

}  // namespace

std::string GeneratorReport::summary() const {
    std::ostringstream out;
    // Two fixed decimals touch the seconds alone, since the counts are integers: 0.4187 prints as
    // 0.42.
    out.precision(2);
    out << std::fixed << "assetgen: " << entries << " entries, " << (drawn + silentSounds) << " placeholders ("
        << drawn << " pictures drawn, " << silentSounds << " sounds not made yet), " << copied << " real files";
    if (extras) out << ", " << extras << " files not in the manifest";
    out << ", " << seconds << " s";
    return out.str();
}

GeneratorReport generateAssets(const GeneratorOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    GeneratorReport report;
    std::string error;
    const auto manifest = readManifest(options.manifest, error);
    if (!manifest) {
        report.ok = false;
        report.errors.push_back(error);
        return report;
    }
    std::error_code ec;
    fs::create_directories(options.output, ec);
    report.entries = static_cast<int>(manifest->entries.size());

    const fs::path resources(options.resources);
    // Points into manifest->entries, which stays unchanged and alive until the function returns,
    // so the workers may read through these pointers.
    std::vector<const ManifestEntry*> toDraw;
    std::set<std::string> named;
    for (const ManifestEntry& entry : manifest->entries) {
        named.insert(entry.name);
        const fs::path real = resources / entry.name;
        const fs::path target = fs::path(options.output) / entry.name;
        // The order of the tests is the priority: a hand-authored file, then the entry's source,
        // then a placeholder.
        if (fs::is_regular_file(real)) {
            if (!copyIfChanged(real, target)) report.errors.push_back(entry.name + ": cannot copy");
            ++report.copied;
        } else if (!entry.source.empty()) {
            if (!copyIfChanged(entry.source, target)) report.errors.push_back(entry.name + ": cannot copy " + entry.source);
            ++report.copied;
        } else if (entry.kind == AssetKind::Image) {
            toDraw.push_back(&entry);
        } else if (entry.kind == AssetKind::Sound) {
            ++report.silentSounds;
            report.placeholders.push_back(entry.name + "\tsound (not made yet)");
        } else {
            // The other kinds have no placeholder, so a missing file becomes an error and the
            // report is not ok.
            report.errors.push_back(entry.name + ": a hand-authored " + kindName(entry.kind) + " file is missing from " +
                                    options.resources);
        }
    }

    // Files people put in Resources/ that the manifest does not list still reach the game.
    for (const auto& file : fs::directory_iterator(resources, ec)) {
        const std::string name = file.path().filename().string();
        if (!file.is_regular_file() || name == "manifest.json" || named.count(name)) continue;
        copyIfChanged(file.path(), fs::path(options.output) / name);
        ++report.extras;
    }

    std::atomic<size_t> next{0};
    std::mutex errorsMutex;
    auto worker = [&] {
        // Each fetch of next hands out an index once, so no picture is drawn twice. With 3
        // pictures and 8 workers, three fetches find work and each worker's last one ends its
        // loop.
        for (size_t i = next++; i < toDraw.size(); i = next++) {
            const std::string failure = drawPicture(*toDraw[i], options);
            if (!failure.empty()) {
                std::lock_guard lock(errorsMutex);
                report.errors.push_back(failure);
            }
        }
    };
    (void)recipes();  // built once before the workers share it
    std::vector<std::thread> threads;
    // A thread count of zero or less still gives one worker, so the queue is emptied.
    const int count = std::clamp(options.threads, 1, 64);
    for (int i = 0; i < count; ++i) threads.emplace_back(worker);
    // The workers hold references to locals of this function, and report.errors is read below
    // without the lock, so all of them must end first.
    for (auto& thread : threads) thread.join();

    for (const ManifestEntry* entry : toDraw) report.placeholders.push_back(entry->name + "\timage (" + entry->recipe + ")");
    std::sort(report.placeholders.begin(), report.placeholders.end());
    report.drawn = static_cast<int>(toDraw.size());
    // Workers finish in varying order; sorting keeps the messages in the same order from run to
    // run.
    std::sort(report.errors.begin(), report.errors.end());
    report.ok = report.errors.empty();

    std::string list;
    for (const std::string& line : report.placeholders) list += line + "\n";
    writeIfChanged((fs::path(options.output) / "placeholders.txt").string(),
                   std::vector<unsigned char>(list.begin(), list.end()));
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace assetgen
