/*
 * Turns one line of script text into a command or an error message, touching no state outside the
 * call. The line loses its comment, is split into words, and the first word picks a branch that
 * checks the argument count, then each argument's form and range. Results leave through ok or
 * fail, so a line never carries both a command and an error. Optional arguments that are left out
 * keep the defaults set in ScriptCommand.
 */
#include "app/headless/ScriptCommand.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace headless {
namespace {

// The words are views into `text`, so they are valid only while the caller's characters are.
// Anything kept in a ScriptCommand must be copied into a string.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r') ++end;
        // After trailing blanks `end` equals `at`, and this test keeps an empty word out of the
        // list.
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<double> toNumber(std::string_view word) {
    double value = 0;
    // from_chars refuses a leading '+'; allow it, scripts are written by hand.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up, so "12abc" is refused. from_chars also accepts "inf" and
    // "nan", which the finite test turns away; a value out of range, such as "1e400", comes back
    // as an error.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Works like toNumber but for whole numbers: "2.5" is refused because reading stops at the dot,
// and a value too large for int64_t is an error instead of wrapping.
std::optional<int64_t> toInteger(std::string_view word) {
    int64_t value = 0;
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

ScriptLine fail(std::string message) { return ScriptLine{std::nullopt, std::move(message)}; }

ScriptLine ok(ScriptCommand command) { return ScriptLine{std::move(command), {}}; }

std::string quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// Reads words[first..] as points; the count was already checked.
std::optional<std::string> readPoints(const std::vector<std::string_view>& words, size_t first, tarnel::Vec2* points,
                                      size_t count) {
    // Words alternate x and y: for two points, i = 0 and 1 fill points[0], i = 2 and 3 fill
    // points[1]. The result is the error text, so nullopt means success.
    for (size_t i = 0; i < count * 2; ++i) {
        auto value = toNumber(words[first + i]);
        // Points are floats: a double past their range would not convert.
        if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) {
            return "not a number: " + quoted(words[first + i]);
        }
        float& slot = (i % 2 == 0) ? points[i / 2].x : points[i / 2].y;
        slot = static_cast<float>(*value);
    }
    return std::nullopt;
}

std::string usageOf(std::string_view name) {
    if (name == "wait") return "wait SECONDS";
    if (name == "frames") return "frames N";
    if (name == "drag") return "drag X1 Y1 X2 Y2 [STEPS]";
    if (name == "host") return "host NAME [ARG]";
    if (name == "shot") return "shot FILE";
    if (name == "tap") return "tap X Y";
    if (name == "down" || name == "move" || name == "up" || name == "cancel") return std::string(name) + " X Y [FINGER]";
    // Commands without arguments have no entry above; their usage is the bare name.
    return std::string(name);
}

}  // namespace

// llround takes halves away from zero: 0.5 s gives 30 frames, 0.01 s (0.6 of a frame) gives 1, and
// 0.008 s (0.48) gives 0.
int64_t framesForSeconds(double seconds) { return std::llround(seconds * 60.0); }

ScriptLine parseScriptLine(std::string_view line) {
    // The cut is made at the first '#' wherever it stands, even inside a word, so a file name or
    // host argument cannot contain one.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = splitWords(line);
    if (words.empty()) return {};

    const std::string_view name = words[0];
    const size_t args = words.size() - 1;
    // Holds `name` by reference and is called only after the line is known to have a first word.
    auto wrongCount = [&] { return fail("wrong number of arguments, expected: " + usageOf(name)); };
    ScriptCommand command;

    if (name == "wait" || name == "frames") {
        if (args != 1) return wrongCount();
        if (name == "wait") {
            auto seconds = toNumber(words[1]);
            if (!seconds) return fail("not a number: " + quoted(words[1]));
            // The limit is tested as a double before framesForSeconds converts it, because llround
            // has no defined result for a value that does not fit. 3600 * 60 is 216000, exactly
            // kMaxScriptFrames, so a full hour still passes.
            if (*seconds < 0 || *seconds * 60 > static_cast<double>(kMaxScriptFrames))
                return fail("wait: SECONDS must be between 0 and 3600");
            command.frames = framesForSeconds(*seconds);
        } else {
            auto frames = toInteger(words[1]);
            if (!frames) return fail("not a whole number: " + quoted(words[1]));
            if (*frames < 0 || *frames > kMaxScriptFrames)
                return fail("frames: N must be between 0 and " + std::to_string(kMaxScriptFrames));
            command.frames = *frames;
        }
        command.kind = CommandKind::Frames;
        return ok(command);
    }

    if (name == "tap") {
        if (args != 2) return wrongCount();
        // A single point is passed as an array of one; readPoints then reads words[1] and
        // words[2], which the count check above guarantees.
        if (auto error = readPoints(words, 1, &command.from, 1)) return fail(*error);
        command.kind = CommandKind::Tap;
        return ok(command);
    }

    if (name == "down" || name == "move" || name == "up" || name == "cancel") {
        if (args != 2 && args != 3) return wrongCount();
        if (auto error = readPoints(words, 1, &command.from, 1)) return fail(*error);
        if (args == 3) {
            auto finger = toInteger(words[3]);
            if (!finger) return fail("not a whole number: " + quoted(words[3]));
            // The range is checked while the value is still 64 bits wide; narrowing first could
            // turn a huge number into a valid-looking finger.
            if (*finger < 0 || *finger > kMaxFinger)
                return fail(std::string(name) + ": FINGER must be between 0 and " + std::to_string(kMaxFinger));
            command.finger = static_cast<int>(*finger);
        }
        command.kind = name == "down"   ? CommandKind::Down
                       : name == "move" ? CommandKind::Move
                       : name == "up"   ? CommandKind::Up
                                        : CommandKind::Cancel;
        return ok(command);
    }

    if (name == "drag") {
        if (args != 4 && args != 5) return wrongCount();
        // readPoints needs its points side by side in memory, and `from` and `to` are not
        // neighbours in ScriptCommand, hence this array.
        tarnel::Vec2 points[2];
        if (auto error = readPoints(words, 1, points, 2)) return fail(*error);
        command.from = points[0];
        command.to = points[1];
        if (args == 5) {
            auto steps = toInteger(words[5]);
            if (!steps) return fail("not a whole number: " + quoted(words[5]));
            // At least one step is required, so "drag 0 0 10 10 0" is an error, while leaving
            // STEPS out keeps the default of 10.
            if (*steps < 1 || *steps > kMaxDragSteps)
                return fail("drag: STEPS must be between 1 and " + std::to_string(kMaxDragSteps));
            command.steps = static_cast<int>(*steps);
        }
        command.kind = CommandKind::Drag;
        return ok(command);
    }

    struct Bare {
        std::string_view name;
        CommandKind kind;
    };
    // A new command without arguments needs only a row here, besides its CommandKind; one with
    // arguments needs its own branch and a line in usageOf.
    static constexpr Bare bare[] = {{"back", CommandKind::Back},       {"background", CommandKind::Background},
                                    {"foreground", CommandKind::Foreground}, {"surface", CommandKind::Surface},
                                    {"quit", CommandKind::Quit},             {"recording", CommandKind::Recording}};
    for (const Bare& entry : bare) {
        if (name != entry.name) continue;
        // Extra words are an error, not ignored: "back 2" reports the expected usage.
        if (args != 0) return wrongCount();
        command.kind = entry.kind;
        return ok(command);
    }

    if (name == "host") {
        if (args < 1 || args > 2) return wrongCount();
        command.kind = CommandKind::Host;
        // Callback names are matched exactly, including case. Each branch checks its own argument
        // count, since the test above only limits it to none or one.
        const std::string_view callback = words[1];
        if (callback == "ScaleMyView") {
            if (args != 2) return fail("host ScaleMyView needs its argument: host ScaleMyView ARG");
            command.callback = HostCallback::ScaleMyView;
            command.argument = std::string(words[2]);
            return ok(command);
        }
        if (callback == "isAdColonyAdAvailable" || callback == "AdColonyVideoShown") {
            if (args != 1) return fail("host " + std::string(callback) + " takes no argument");
            command.callback = callback == "isAdColonyAdAvailable" ? HostCallback::IsAdColonyAdAvailable
                                                                   : HostCallback::AdColonyVideoShown;
            return ok(command);
        }
        return fail("unknown host callback " + quoted(callback) +
                    " (known: ScaleMyView, isAdColonyAdAvailable, AdColonyVideoShown)");
    }

    if (name == "shot") {
        if (args != 1) return wrongCount();
        command.kind = CommandKind::Shot;
        // The name is a single word, so it cannot contain blanks; the copy lets it outlive the
        // script line.
        command.argument = std::string(words[1]);
        return ok(command);
    }

    return fail("unknown command " + quoted(name));
}

}  // namespace headless
