/*
 * Exercises the shared FileUtils object against real temporary folders: lookups along the search
 * paths, refusal of names that would leave their folder, and atomic writes into the writable
 * folder. The fixture builds two search folders and a writable one for each test, and resets the
 * object before and after, since its paths would otherwise carry over into the next test. Scoped
 * log and trace captures count the lines a call produces, so a refusal is checked by its result
 * and by how much it reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "tarnel/platform/FileUtils.h"

namespace tarnel {
namespace {

using testing::CapturedLog;
using testing::CapturedTrace;
using testing::TempDir;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.reset();
        first.write("inner/a.txt", "first a");
        second.write("a.txt", "second a");
        second.write("b.txt", "second b");
        first.write("secret.txt", "outside the search path");
        // A directory with a file's name, so that the lookup has to tell the two apart.
        std::filesystem::create_directories(first.path() / "inner" / "folder.txt");
        // Only the inner folder of first is searched, which puts secret.txt one step above a
        // search folder: it can be reached by climbing out, never by a plain name.
        files.setSearchPaths({(first.path() / "inner").string(), second.str()});
        files.setWritablePath(writable.str());
    }
    void TearDown() override { files.reset(); }

    FileUtils& files = FileUtils::instance();
    TempDir first, second, writable;
};

TEST_F(FileUtilsTest, TheFirstSearchPathHoldingTheFileWins) {
    // a.txt lies in both folders and the earlier one wins; b.txt lies only in the second, so the
    // search has to go on past the first.
    EXPECT_EQ(files.fullPathForFilename("a.txt"), (first.path() / "inner" / "a.txt").string());
    EXPECT_EQ(files.fullPathForFilename("b.txt"), (second.path() / "b.txt").string());
    EXPECT_EQ(files.getStringFromFile("a.txt"), "first a");
    EXPECT_EQ(files.getStringFromFile("b.txt"), "second b");
    const auto bytes = files.getDataFromFile("b.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second b");
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAreNotFoundQuietly) {
    CapturedLog log;
    // Three ways to miss: no such file, a folder of that name, and a path that would resolve from
    // first, which is not searched yet.
    for (const char* name : {"missing.txt", "folder.txt", "inner/a.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_FALSE(files.isFileExist(name));
        EXPECT_FALSE(files.getDataFromFile(name));
        EXPECT_FALSE(files.getStringFromFile(name));
    }
    EXPECT_TRUE(log.lines.empty());
    files.addSearchPath(first.str());
    // The path was added after the failed lookups above and takes effect without a reset.
    EXPECT_TRUE(files.isFileExist("secret.txt"));
}

TEST_F(FileUtilsTest, NamesThatWouldLeaveTheirFolderAreRefusedWithOneLogLine) {
    // Backslashes count as separators here, and names that end at a folder are refused too. The
    // explicit length 10 keeps the zero byte inside the name (5 + 1 + 4 characters); a C call
    // would stop there and see a.txt, a file that does exist.
    const std::vector<std::string> refused = {
        "",
        "/etc/passwd",
        (first.path() / "secret.txt").string(),
        "../secret.txt",
        "..",
        "x/../../secret.txt",
        "x/..",
        "..\\secret.txt",
        "x\\..\\..\\secret.txt",
        std::string("a.txt\0.png", 10),
        "shots/",
        "shots/.",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(::testing::PrintToString(name));
        {
            // Each call gets a capture of its own, so a silent refusal cannot be made up for by
            // another call that logs twice.
            CapturedLog log;
            EXPECT_EQ(files.fullPathForFilename(name), "");
            EXPECT_EQ(log.lines.size(), 1u);
        }
        {
            CapturedLog log;
            EXPECT_FALSE(files.getDataFromFile(name));
            EXPECT_EQ(log.lines.size(), 1u);
        }
        {
            CapturedLog log;
            CapturedTrace trace;
            EXPECT_FALSE(files.writeFileAtomically(name, std::string_view("overwritten")));
            EXPECT_EQ(files.writableFilePath(name), "");
            EXPECT_FALSE(files.removeWritableFile(name));
            // One line for each of the write, the path query and the removal.
            EXPECT_EQ(log.lines.size(), 3u);
            EXPECT_TRUE(trace.lines.empty());
        }
    }
    // One refused name is the absolute path of this very file, so a write or removal that got
    // through would show here.
    EXPECT_EQ(first.read("secret.txt"), "outside the search path");
}

TEST_F(FileUtilsTest, OrdinaryNamesWithDotsAreAccepted) {
    // Two dots matter only as a whole path component: "a..b.txt", "..hidden" and "..." merely
    // contain them.
    for (const char* name : {"a.txt", "sub/a.txt", "./a.txt", "a..b.txt", "sub/..hidden", "...", "a//b"}) {
        EXPECT_TRUE(FileUtils::isSafeName(name)) << name;
    }
}

TEST_F(FileUtilsTest, AnAtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    CapturedTrace trace;
    // Longer than the new text, so a write in place that forgot to truncate would leave a tail
    // behind.
    writable.write("save.txt", "old contents that are longer");
    ASSERT_TRUE(files.writeFileAtomically("save.txt", std::string_view("new")));
    // The shots folder does not exist yet; the write has to make it.
    ASSERT_TRUE(files.writeFileAtomically("shots/1.png", std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(writable.read("save.txt"), "new");
    EXPECT_EQ(writable.read("shots/1.png"), std::string("\1\2\3"));
    EXPECT_FALSE(writable.exists("save.txt.tmp"));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"file save.txt", "file shots/1.png"}));
    EXPECT_EQ(files.getDataFromWritableFile("save.txt"), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(files.writableFilePath("save.txt"), (writable.path() / "save.txt").string());
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileWhole) {
    struct Case {
        const char* what;
        // Runs once the old file is in place and dir is the writable folder, and spoils one
        // condition the write depends on.
        void (*breakIt)(FileUtils&, const TempDir&);
    };
    const Case cases[] = {
        {"temporary name taken by a folder",
         [](FileUtils&, const TempDir& dir) { dir.write("save.txt.tmp/blocker", "x"); }},
        {"writable folder is a file",
         [](FileUtils& f, const TempDir& dir) { f.setWritablePath((dir.path() / "save.txt").string()); }},
        {"no writable folder", [](FileUtils& f, const TempDir&) { f.setWritablePath(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("save.txt", "old");
        files.setWritablePath(dir.str());
        c.breakIt(files, dir);
        // Captured only after the breakage, so the single line counted comes from the write
        // itself.
        CapturedLog log;
        CapturedTrace trace;
        EXPECT_FALSE(files.writeFileAtomically("save.txt", std::string_view("new")));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(trace.lines.empty());
        // Read through dir, because FileUtils may no longer point at that folder.
        EXPECT_EQ(dir.read("save.txt"), "old");
    }
}

TEST_F(FileUtilsTest, APipeWhereAFileShouldBeIsRefusedWithoutWaitingForAWriter) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a reader
    // that does not check the file type would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo((writable.path() / "UserDefault.json").c_str(), 0600), 0);
    CapturedLog log;
    EXPECT_FALSE(files.getDataFromWritableFile("UserDefault.json"));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(FileUtilsTest, RemovingAWritableFile) {
    writable.write("old.txt", "x");
    EXPECT_TRUE(files.removeWritableFile("old.txt"));
    EXPECT_FALSE(writable.exists("old.txt"));
    // The second removal finds nothing and says so through its result.
    EXPECT_FALSE(files.removeWritableFile("old.txt"));
}

}  // namespace
}  // namespace tarnel
