// A session's recording is on disk as it goes, so a crash leaves it whole up to the crash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/headless/SessionRecorder.h"
#include "tarnel/base/Log.h"

namespace headless {
namespace {

// Writes recordings into a folder of the test's own and reads the files back while the recorder is
// still open, so text held in a buffer would show up as missing. A recorder gets its files through
// addFile, then start writes the header, and touches, other inputs and frame ticks follow, each
// with the current frame number. A frames line holds the gap since the last line written, and
// finish closes the session.
class SessionRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder; leftovers under the same id are removed first.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("recorder-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string read(const std::string& name) const {
        // Opens the file afresh on each call and gives an empty string if it is not there.
        std::ifstream in(dir_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

const tarnel::Size kWin(568, 320);
const tarnel::Size kFrame(1136, 640);

TEST_F(SessionRecorderTest, EachInputIsOnDiskWhenItHappensAndFramesAtLeastEverySecond) {
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.addFile(path("a.txt")));
    recorder.start("--seed 4 --window 1136x640 --lang fr");
    EXPECT_EQ(read("a.txt"), "# args: --seed 4 --window 1136x640 --lang fr\nrecording\n");

    // The view point (568, 320) in a 1136x640 frame is its centre and is written as layout (512,
    // 384). Finger 0 is left out of the line while finger 2 is named. The second touch falls on
    // the same frame, so no frames line separates them.
    recorder.touch(3, "down", {0, 568, 320}, kWin, kFrame);
    recorder.touch(3, "down", {2, 0, 640}, kWin, kFrame);
    recorder.input(5, "back");
    EXPECT_EQ(read("a.txt"), "# args: --seed 4 --window 1136x640 --lang fr\nrecording\n"
                             "frames 3\ndown 512 384\ndown 0 0 2\nframes 2\nback\n");

    // The last line was written at frame 5. Frame 64 is 59 frames later and writes nothing, while
    // frame 65 makes it 60 and brings the line.
    recorder.frameDone(64);
    EXPECT_EQ(read("a.txt").find("frames 59"), std::string::npos) << "less than a second since the last line";
    recorder.frameDone(65);
    EXPECT_NE(read("a.txt").find("back\nframes 60\n"), std::string::npos);

    recorder.touch(70, "move", {1, NAN, 3}, kWin, kFrame);  // the director drops such a point
    recorder.finish(80);
    // The dropped touch at frame 70 must not move the count either: the last gap is 80 - 65 = 15,
    // not 10.
    EXPECT_TRUE(read("a.txt").ends_with("back\nframes 60\nframes 15\n# end of the session\n")) << read("a.txt");
    recorder.input(90, "back");
    EXPECT_TRUE(read("a.txt").ends_with("# end of the session\n")) << "nothing after the end";
}

TEST_F(SessionRecorderTest, TheLastSessionBecomesThePreviousOne) {
    EXPECT_EQ(sessionFileIn(dir_.string()), path(kLastSessionFile));
    EXPECT_FALSE(std::filesystem::exists(path(kPreviousSessionFile)));
    std::ofstream(path(kLastSessionFile)) << "first\n";
    std::ofstream(path(kPreviousSessionFile)) << "older\n";
    // Asking for the session file is what moves the old one aside: "first" becomes the previous
    // session, replacing "older", and the returned path is free for a new recording.
    EXPECT_EQ(sessionFileIn(dir_.string()), path(kLastSessionFile));
    EXPECT_EQ(read(kPreviousSessionFile), "first\n");
    EXPECT_FALSE(std::filesystem::exists(path(kLastSessionFile)));
}

TEST_F(SessionRecorderTest, AFileThatCannotBeMadeIsLoggedAndTheOthersGoOn) {
    SessionRecorder recorder;
    std::vector<std::string> logged;
    const tarnel::LogSink previous = tarnel::setLogSink([&](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(recorder.addFile(path("no/such/folder/a.txt")));
    // The old sink is put back before the checks, since the lambda refers to a local list that
    // must not be used after the test ends.
    tarnel::setLogSink(previous);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("no/such/folder/a.txt"), std::string::npos);
    EXPECT_FALSE(recorder.recording());
    ASSERT_TRUE(recorder.addFile(path("b.txt")));
    recorder.start("--seed 1");
    recorder.input(0, "back");
    // An input on frame 0 has no gap before it, so no "frames 0" line is written.
    EXPECT_EQ(read("b.txt"), "# args: --seed 1\nrecording\nback\n");
}

}  // namespace
}  // namespace headless
