// Helpers for the platform and picture tests: a fresh folder per test, captured log and
// trace lines, and small PNG fixtures written at test time.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tarnel/base/Color.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel::testing {

// A new empty directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        // The counter separates directories made within one process, and the process id separates
        // test programs running side by side. Being atomic, it also serves threads that create
        // directories at once.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tarnel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a run that crashed may have left a directory of this name
        // behind. Clearing it first keeps the start empty.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed removal is reported here instead of thrown; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    void write(const std::string& name, const std::string& bytes) const {
        // An output stream creates no directories, so a name like "a/b.txt" needs "a" made first.
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }
    // A file that can't be opened reads as an empty string; exists() tells it from an empty file.
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

struct CapturedLog {
    std::vector<std::string> lines;
    // Declared after lines, so the vector is already constructed when the sink that appends to it
    // is installed.
    LogSink previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    ~CapturedLog() { setLogSink(previous); }
};

struct CapturedTrace {
    std::vector<std::string> lines;
    TraceSink previous = setTraceSink([this](const std::string& line) { lines.push_back(line); });
    // Each capture puts back the sink it found, so nested captures must end in reverse order.
    ~CapturedTrace() { setTraceSink(previous); }
};

// A straight-alpha picture of one colour.
inline Image solidImage(int width, int height, Color4B color) {
    Image image;
    image.width = width;
    image.height = height;
    // The cast comes first so the whole product is computed in size_t; 20 by 10 pixels give 800
    // bytes.
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = color.r;
        image.rgba[i + 1] = color.g;
        image.rgba[i + 2] = color.b;
        image.rgba[i + 3] = color.a;
    }
    return image;
}

inline std::vector<uint8_t> pngBytes(const Image& image) {
    std::vector<uint8_t> png;
    encodePng(image, png);
    return png;
}

}  // namespace tarnel::testing
