// The headless runner's script lines: what each command means and how bad lines are refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless/ScriptCommand.h"
#include "app/headless/ScriptReader.h"

namespace headless {
namespace {

// Checks the script language at two levels. parseScriptLine turns one line into a command or an
// error, or into neither for a blank or comment line. ScriptReader pulls commands from a stream
// through next, which gives nothing both at the end and at a bad line, so failed and endedMidLine
// tell the cases apart. Reading the first line ahead must not swallow it, and line numbers count
// every line in the stream, blank ones and comments included.
struct BadLine {
    const char* text;
    const char* message;  // part of the error the author reads
};

TEST(HeadlessScript, BadLinesAreRefusedWithAReason) {
    // The number of arguments is judged before their values: "down 1e" gets the usage text, not a
    // complaint about the number. Names are case-sensitive, so "Tap" is unknown. "nan" and "inf"
    // are refused as numbers before any range is considered, and coordinates have to fit a float.
    const BadLine cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"Tap 1 2", "unknown command \"Tap\""},
        {"wait", "expected: wait SECONDS"},
        {"wait 1 2", "expected: wait SECONDS"},
        {"wait soon", "not a number: \"soon\""},
        {"wait -1", "between 0 and 3600"},
        {"wait 3601", "between 0 and 3600"},
        {"wait nan", "not a number"},
        {"wait inf", "not a number"},
        {"frames 1.5", "not a whole number: \"1.5\""},
        {"frames -3", "frames: N must be between 0"},
        {"tap 10", "expected: tap X Y"},
        {"tap 10 20 30", "expected: tap X Y"},
        {"tap 10 y", "not a number: \"y\""},
        {"down 1e", "expected: down X Y [FINGER]"},
        {"move 1,2 3", "not a number: \"1,2\""},
        {"tap nan 5", "not a number: \"nan\""},
        {"up 1 1e400", "not a number: \"1e400\""},
        {"tap 1e39 20", "not a number: \"1e39\""},  // a double, but no float
        {"drag 1 2 -1e300 4", "not a number: \"-1e300\""},
        {"up 1 2 3 4", "expected: up X Y [FINGER]"},
        {"down 1 2 -1", "FINGER must be between 0 and 99"},
        {"move 1 2 100", "FINGER must be between 0 and 99"},
        {"cancel 1 2 1.5", "not a whole number: \"1.5\""},
        {"cancel 1", "expected: cancel X Y [FINGER]"},
        {"recording now", "expected: recording"},
        {"drag 1 2 3", "expected: drag X1 Y1 X2 Y2 [STEPS]"},
        {"drag 1 2 3 4 5 6", "expected: drag X1 Y1 X2 Y2 [STEPS]"},
        {"drag 1 2 3 4 0", "STEPS must be between 1"},
        {"drag 1 2 3 4 2.5", "not a whole number"},
        {"back now", "expected: back"},
        {"surface 1", "expected: surface"},
        {"quit 0", "expected: quit"},
        {"host", "expected: host NAME [ARG]"},
        {"host ScaleMyView", "needs its argument"},
        {"host AdColonyVideoShown 1", "takes no argument"},
        {"host scaleMyView 3", "unknown host callback \"scaleMyView\""},
        {"host ScaleMyView 1 2", "expected: host NAME [ARG]"},
        {"shot", "expected: shot FILE"},
        {"shot a.png b.png", "expected: shot FILE"},
    };
    for (const BadLine& bad : cases) {
        SCOPED_TRACE(bad.text);
        ScriptLine line = parseScriptLine(bad.text);
        EXPECT_FALSE(line.command.has_value());
        // Looks for a part of the message only, so the wording around it can change without
        // breaking the table.
        EXPECT_NE(line.error.find(bad.message), std::string::npos) << line.error;
    }
}

TEST(HeadlessScript, WaitStepsRoundedSixtiethsOfASecond) {
    // Seconds are multiplied by 60 and rounded to the nearest frame: 0.01 gives 0.6 and so 1,
    // 0.008 gives 0.48 and so 0, and 1.9917 gives 119.502 and so 120. Cutting off the fraction
    // would fail the first and last of these.
    const struct {
        const char* text;
        int64_t frames;
    } cases[] = {
        {"wait 2", 120}, {"wait 2.5", 150}, {"wait 0.01", 1}, {"wait 0.008", 0}, {"wait 0", 0},
        {"wait 1.9917", 120}, {"frames 7", 7}, {"frames 0", 0}, {"frames +3", 3},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        ScriptLine line = parseScriptLine(entry.text);
        ASSERT_TRUE(line.command.has_value()) << line.error;
        // wait and frames end up as the same kind of command, so whoever runs them only has to
        // deal with a frame count.
        EXPECT_EQ(line.command->kind, CommandKind::Frames);
        EXPECT_EQ(line.command->frames, entry.frames);
    }
}

TEST(HeadlessScript, PointsStepsAndArgumentsAreKept) {
    // Spaces before the command and a comment after it are both dropped, leaving two arguments.
    ScriptLine tap = parseScriptLine("  tap 512 384.5  # the play button");
    ASSERT_TRUE(tap.command);
    EXPECT_EQ(tap.command->kind, CommandKind::Tap);
    EXPECT_EQ(tap.command->from, tarnel::Vec2(512, 384.5f));

    ScriptLine drag = parseScriptLine("drag 10 20 30 -40");
    ASSERT_TRUE(drag.command);
    EXPECT_EQ(drag.command->from, tarnel::Vec2(10, 20));
    // Points outside the layout are accepted, here a negative y, so a drag can end beyond the
    // edge.
    EXPECT_EQ(drag.command->to, tarnel::Vec2(30, -40));
    // Ten steps are used when the line names none.
    EXPECT_EQ(drag.command->steps, 10);
    EXPECT_EQ(parseScriptLine("drag 10 20 30 40 3").command->steps, 3);

    ScriptLine scale = parseScriptLine("host ScaleMyView 99");
    ASSERT_TRUE(scale.command);
    EXPECT_EQ(scale.command->callback, HostCallback::ScaleMyView);
    EXPECT_EQ(scale.command->argument, "99");
    // The lower-case first letter belongs to this callback's name; this one is accepted without an
    // argument, unlike ScaleMyView.
    EXPECT_EQ(parseScriptLine("host isAdColonyAdAvailable").command->callback, HostCallback::IsAdColonyAdAvailable);
    // shot keeps its file name in the same argument field that host uses for its value.
    EXPECT_EQ(parseScriptLine("shot out/title.png").command->argument, "out/title.png");
}

TEST(HeadlessScript, FingerEventsNameTheirFingerOrUseFingerZero) {
    // The finger is optional and falls back to 0. Its largest allowed value, 99, is tried here, as
    // is a number with a leading plus.
    const struct {
        const char* text;
        CommandKind kind;
        int finger;
    } cases[] = {
        {"down 1 2", CommandKind::Down, 0},  {"down 1 2 3", CommandKind::Down, 3},
        {"move 1 2 +7", CommandKind::Move, 7}, {"up 1 2 99", CommandKind::Up, 99},
        {"cancel 1 2", CommandKind::Cancel, 0}, {"cancel 1 2 1", CommandKind::Cancel, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        ScriptLine line = parseScriptLine(entry.text);
        ASSERT_TRUE(line.command.has_value()) << line.error;
        EXPECT_EQ(line.command->kind, entry.kind);
        EXPECT_EQ(line.command->finger, entry.finger);
        // All four finger commands keep their point in from, the field that tap and the start of a
        // drag also use.
        EXPECT_EQ(line.command->from, tarnel::Vec2(1, 2));
    }
}

TEST(HeadlessScript, BlankAndCommentLinesAreNeitherCommandsNorErrors) {
    // The lone "\r" is what remains of an empty line in a file with Windows line ends.
    for (const char* text : {"", "   ", "\t", "# tap 1 2", "   # only a note", "\r"}) {
        SCOPED_TRACE(text);
        ScriptLine line = parseScriptLine(text);
        EXPECT_FALSE(line.command.has_value());
        EXPECT_TRUE(line.error.empty());
    }
}

TEST(HeadlessScript, ReaderStopsAtTheFirstBadLineAndNamesIt) {
    std::istringstream script("# demo\n\nwait 1\r\ntap 1 2\nfly away\nwait 2\n");
    ScriptReader reader(script);
    int commands = 0;
    while (reader.next()) ++commands;
    EXPECT_EQ(commands, 2);
    ASSERT_TRUE(reader.failed());
    EXPECT_EQ(reader.errorText(), "line 5: unknown command \"fly\"");
    // A failed reader stays stopped: "wait 2" still follows in the stream but is not returned.
    EXPECT_FALSE(reader.next().has_value());
}

TEST(HeadlessScript, ReaderEndsCleanlyWithoutATrailingNewline) {
    // Without a "recording" line the last line runs even if its newline is missing, as in a script
    // typed by hand; the next test shows the opposite rule for recordings.
    std::istringstream script("frames 3\nback");
    ScriptReader reader(script);
    ASSERT_TRUE(reader.next());
    auto last = reader.next();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->kind, CommandKind::Back);
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.failed());
}

TEST(HeadlessScript, ARecordingCutOffMidLineEndsBeforeThatLine) {
    // "frames 3" cut to "frames" would be a bad line, "back" cut to "ba" too, and "frames 12"
    // cut to "frames 1" would run the wrong count: a last line without its newline never runs.
    for (const char* cut : {"frames", "ba", "frames 1", "down 1 2 3"}) {
        SCOPED_TRACE(cut);
        std::istringstream script(std::string("# args: --seed 2\nrecording\nframes 3\n") + cut);
        ScriptReader reader(script);
        // firstLine also returns a comment line, which is how the args can be read before any
        // command runs.
        EXPECT_EQ(reader.firstLine(), "# args: --seed 2");
        // next passes over the args comment, so the first command is the recording mark that turns
        // on the stricter rule for the last line.
        ASSERT_EQ(reader.next()->kind, CommandKind::Recording);
        ASSERT_EQ(reader.next()->frames, 3);
        EXPECT_FALSE(reader.next());
        EXPECT_TRUE(reader.endedMidLine());
        // A cut-off end is not an error: the reader just ends, and endedMidLine is the only sign
        // of it.
        EXPECT_FALSE(reader.failed());
        // The unfinished line is counted although it never runs: args, recording, frames 3, then
        // the cut line.
        EXPECT_EQ(reader.lineNumber(), 4);
    }
    std::istringstream whole("recording\nframes 3\n");
    ScriptReader reader(whole);
    while (reader.next()) {
    }
    // The same kind of recording with its last newline in place must not be reported as cut.
    EXPECT_FALSE(reader.endedMidLine());
}

TEST(HeadlessScript, TheFirstLineReadAheadIsStillRun) {
    std::istringstream script("tap 1 2\nback\n");
    ScriptReader reader(script);
    EXPECT_EQ(reader.firstLine(), "tap 1 2");
    EXPECT_EQ(reader.next()->kind, CommandKind::Tap);
    EXPECT_EQ(reader.next()->kind, CommandKind::Back);
    EXPECT_EQ(reader.lineNumber(), 2);
    std::istringstream empty("");
    ScriptReader none(empty);
    // An empty stream gives an empty first line and then no command.
    EXPECT_EQ(none.firstLine(), "");
    EXPECT_FALSE(none.next());
}

}  // namespace
}  // namespace headless
