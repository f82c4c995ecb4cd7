// libFuzzer target: the settings file, read, saved and read again. Whatever the file held, the
// saved file is one whole JSON object and a second save writes it unchanged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/UserDefault.h"

namespace {

// Built on its first call, which comes before the exit handler is registered. Exit runs in reverse
// order, so the handler can still use the path.
std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        tarnel::setLogSink([](const std::string&) {});
        // The process id keeps fuzzers running side by side out of each other's settings.
        folder() = std::filesystem::temp_directory_path() / ("fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder());
        tarnel::FileUtils::instance().setWritablePath(folder().string());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return true;
    }();
    (void)ready;
    const auto file = folder() / tarnel::UserDefault::kFileName;
    {
        // The inner block closes the stream, so every byte is in the file before the store reads
        // it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto& settings = tarnel::UserDefault::instance();
    // Drops what the previous input left in memory; the first getter below then loads this one.
    settings.reset();
    (void)settings.getIntegerForKey("MyMultiLanguageID");
    (void)settings.getBoolForKey("IsLocalAppLanguage");
    (void)settings.hasValueForKey("Scale_Ratio");
    // Must succeed even when the input was corrupt.
    if (!settings.flush()) std::abort();
    const std::string saved = readAll(file);
    // With exceptions off, bad text gives a discarded value, which is not an object either.
    const auto root = nlohmann::json::parse(saved, nullptr, false);
    if (!root.is_object()) std::abort();
    settings.reset();
    (void)settings.getFloatForKey("Scale_Ratio");
    // Compares bytes, so a change in key order or number format between two saves also counts as a
    // failure.
    if (!settings.flush() || readAll(file) != saved) std::abort();
    return 0;
}
