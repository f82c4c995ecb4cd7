/*
 * Carries one run of the game from set-up to exit code, with no window. run() settles the options,
 * sets the engine up, lets the monkey, the demo or the script drive the game, and tears everything
 * down again. Inputs are recorded first and then handed to the Director or the application, so a
 * recording keeps the order the game saw. Frames are stepped in stepFrames alone, which also
 * presents them and tells the recorder. The engine's objects are shared by the whole process, so
 * the order in setUp and tearDown matters.
 */
#include "app/headless/HeadlessRunner.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <system_error>

#include "app/headless/HeadlessDisplay.h"
#include "app/headless/Monkey.h"
#include "app/headless/ScriptReader.h"
#include "app/headless/ViewMapping.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Random.h"
#include "tarnel/base/Trace.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/NotificationCenter.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/UserDefault.h"

#ifndef BELVARO_HEADLESS_RESOURCES
// A relative fallback, found from the working directory, for builds that define no folder.
#define BELVARO_HEADLESS_RESOURCES "Resources"
#endif
#ifndef BELVARO_SOURCE_RESOURCES
// When both fallbacks apply they name the same folder, and defaultResourcePaths lists it once.
#define BELVARO_SOURCE_RESOURCES "Resources"
#endif

namespace headless {
namespace {

// The game is given this step whatever the clock says, so 60 frames are one game second on a slow
// machine too.
constexpr float kStep = 1.0f / 60;

// These are the script's own command words, so a recorded touch can be read back as a command.
// There is no default label, which lets a compiler warn when a phase is added.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Down: return "down";
        case TouchPhase::Move: return "move";
        case TouchPhase::Up: return "up";
        case TouchPhase::Cancel: return "cancel";
    }
    return "down";
}

// The names a script's host command uses; a recording is replayed by them.
const char* callbackName(HostCallback callback) {
    switch (callback) {
        case HostCallback::ScaleMyView: return "ScaleMyView";
        case HostCallback::IsAdColonyAdAvailable: return "isAdColonyAdAvailable";
        case HostCallback::AdColonyVideoShown: return "AdColonyVideoShown";
    }
    return "ScaleMyView";
}

// Gives an empty path when the folder cannot be made.
std::filesystem::path makeTemporaryFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "belvaro-headless-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so it needs the string's own buffer, and pattern
    // then names the new folder.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

std::vector<std::string> defaultResourcePaths() {
    std::vector<std::string> paths;
    std::error_code error;
    for (const char* dir : {BELVARO_HEADLESS_RESOURCES, BELVARO_SOURCE_RESOURCES}) {
        // The comparison is made only once a first folder is in the list, and keeps one folder
        // reached by two names from being searched twice.
        if (std::filesystem::is_directory(dir, error) &&
            (paths.empty() || !std::filesystem::equivalent(paths.back(), dir, error)))
            paths.emplace_back(dir);
    }
    // The list is never empty: without an existing folder the build's path is kept anyway.
    if (paths.empty()) paths.emplace_back(BELVARO_HEADLESS_RESOURCES);
    return paths;
}

HeadlessRunner::HeadlessRunner(Options options, AppBinding binding)
    : options_(std::move(options)), binding_(std::move(binding)) {}

// Covers an exception that leaves run() early; after a normal run tearDown has nothing left to do
// and returns at once.
HeadlessRunner::~HeadlessRunner() { tearDown(); }

bool HeadlessRunner::setUp() {
    // Set before the first step that can fail, so tearDown also undoes a set-up that stopped
    // halfway.
    setUpDone_ = true;
    // Seeded before the application exists, so numbers drawn during its start repeat as well.
    tarnel::Random::instance().seed(options_.seed);

    auto& files = tarnel::FileUtils::instance();
    // A folder given with --resources replaces the default ones, it is not added to them.
    files.setSearchPaths(options_.resources.empty() ? defaultResourcePaths()
                                                    : std::vector<std::string>{options_.resources});
    std::string writable = options_.writable;
    if (writable.empty()) {
        // Only a folder made here goes into the member, and tearDown deletes what the member
        // names. A --writable folder is therefore left alone.
        temporaryWritable_ = makeTemporaryFolder();
        if (temporaryWritable_.empty()) {
            tarnel::log("headless: cannot make a temporary writable folder");
            return false;
        }
        writable = temporaryWritable_.string();
    } else {
        std::error_code error;
        // The result is not looked at, since the test that follows decides: a folder that already
        // exists is fine, a plain file of that name is not.
        std::filesystem::create_directories(writable, error);
        if (!std::filesystem::is_directory(writable, error)) {
            tarnel::log("headless: cannot use %s as the writable folder", writable.c_str());
            return false;
        }
    }
    files.setWritablePath(writable);
    // Settings are read from the folder just set, not from an earlier one.
    tarnel::UserDefault::instance().reset();

    host_.setStringAnswer("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", options_.language);
    // The engine is handed plain pointers to members, so tearDown has to take them back before
    // this object goes.
    tarnel::setHost(&host_);
    tarnel::setAudio(&audio_);

    // The summary takes in each line, printed or not. The sink holds this, so it must be removed
    // before the runner goes.
    tarnel::setTraceSink([this](const std::string& line) {
        summary_.noteTrace(line);
        if (!options_.events) return;
        std::printf("%.3f %s\n", tarnel::Director::instance().getEventTime(), line.c_str());
        // Flushed line by line, so the last events before a crash or the monkey's abort are not
        // lost in the buffer.
        std::fflush(stdout);
    });

    display_ = std::make_unique<HeadlessDisplay>(options_.windowWidth, options_.windowHeight, options_.shortcuts);
    // A record file that cannot be added does not stop the run. The script's first line has been
    // applied by now, so the recording notes the values really in force.
    if (!options_.record.empty() && recorder_.addFile(options_.record)) recorder_.start(replayArgs());

    // As the native init's first surface: the view first, then the delegate, then run.
    tarnel::Director::instance().setFrameSize(
        {static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)});
    app_ = binding_.createApplication();
    // The application is kept when its run() fails; the caller's tearDown releases it.
    if (!app_ || app_->run() != 0) {
        tarnel::log("headless: %s did not start", binding_.name.c_str());
        return false;
    }
    return true;
}

void HeadlessRunner::tearDown() {
    if (!setUpDone_) return;
    setUpDone_ = false;
    // The recording and the summary need the Director's frame count, so both are finished before
    // it is reset.
    recorder_.finish(tarnel::Director::instance().getTotalFrames());
    if (options_.summary) {
        std::fflush(stdout);
        std::fputs(summary_.text(tarnel::Director::instance().getTotalFrames()).c_str(), stderr);
    }
    // What the engine does while shutting down is not part of the run's events.
    tarnel::setTraceSink({});
    // The Director and the application go first, while the renderer, the audio and the host are
    // still there for what they do on the way out.
    tarnel::Director::reset();
    app_.reset();
    display_.reset();
    tarnel::setAudio(nullptr);
    tarnel::setHost(nullptr);
    tarnel::UserDefault::instance().reset();
    if (!temporaryWritable_.empty()) {
        std::error_code error;
        // The form with an error code does not throw on a file-system failure, which matters
        // because the destructor comes through here.
        std::filesystem::remove_all(temporaryWritable_, error);
        temporaryWritable_.clear();
    }
    tarnel::FileUtils::instance().reset();
}

// With the defaults this gives "--seed 1 --window 1280x720 --lang en". The resource folder is
// added only when one was named, and a replay merely logs it.
std::string HeadlessRunner::replayArgs() const {
    std::string args = "--seed " + std::to_string(options_.seed) + " --window " + std::to_string(options_.windowWidth) +
                       "x" + std::to_string(options_.windowHeight) + " --lang " + options_.language;
    if (!options_.resources.empty()) args += " --resources " + options_.resources;
    return args;
}

int HeadlessRunner::run(std::istream* script) {
    std::optional<ScriptReader> reader;
    if (script) {
        // The reader comes before setUp, because the script's first line may change the seed,
        // window and language that setUp uses.
        reader.emplace(*script);
        applyScriptArgs(reader->firstLine(), options_);
    }
    if (!setUp()) {
        tearDown();
        return 1;
    }
    int exitCode = 0;
    if (options_.monkey > 0) {
        // Random play always ends with the summary, asked for or not, and takes precedence over a
        // script stream.
        options_.summary = true;
        exitCode = Monkey(*this, options_.seed).play(options_.monkey);
    } else if (!reader) {
        stepFrames(kDemoFrames);
    } else {
        while (auto command = reader->next()) {
            if (!execute(*command)) break;
        }
        // The loop ends alike at quit, at the end and at a bad line; failed() tells the bad line
        // apart.
        if (reader->failed()) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", reader->errorText().c_str());
            exitCode = 2;
        } else if (reader->endedMidLine()) {
            // A cut-off recording counts as played, so the exit code stays 0.
            tarnel::log("replay: the recording stops in the middle of line %d (cut off, as by a crash); "
                        "it was replayed up to there",
                        reader->lineNumber());
        }
    }
    tearDown();
    return exitCode;
}

void HeadlessRunner::stepFrames(int64_t count) {
    auto& director = tarnel::Director::instance();
    for (int64_t i = 0; i < count; ++i) {
        // The frame count is compared around the loop call to learn whether it drew. The recorder
        // is told in either case, with the same count again when nothing was drawn.
        const uint64_t before = director.getTotalFrames();
        director.mainLoop(kStep);
        // Only a frame that was drawn is finished; in the background nothing is.
        if (director.getTotalFrames() != before) display_->present();
        recorder_.frameDone(director.getTotalFrames());
    }
}

// Tap and drag do not come through here; they step their own frames even after a recording line.
void HeadlessRunner::frameAfterInput() {
    if (!replaying_) stepFrames(1);
}

// Takes view points, as the monkey picks them; script points come through touchAt. Each call
// carries one finger, and the span over the parameter is valid only during the call.
void HeadlessRunner::touch(TouchPhase phase, tarnel::TouchPoint viewPoint) {
    auto& director = tarnel::Director::instance();
    recorder_.touch(director.getTotalFrames(), phaseName(phase), viewPoint, director.getWinSize(),
                    director.getFrameSize());
    const std::span<const tarnel::TouchPoint> points(&viewPoint, 1);
    switch (phase) {
        case TouchPhase::Down: director.handleTouchesBegin(points); break;
        case TouchPhase::Move: director.handleTouchesMove(points); break;
        case TouchPhase::Up: director.handleTouchesEnd(points); break;
        case TouchPhase::Cancel: director.handleTouchesCancel(points); break;
    }
}

void HeadlessRunner::touchAt(TouchPhase phase, tarnel::Vec2 layoutPoint, int finger) {
    auto& director = tarnel::Director::instance();
    const tarnel::Vec2 view = layoutToView(layoutPoint, director.getWinSize(), director.getFrameSize());
    touch(phase, {finger, view.x, view.y});
}

void HeadlessRunner::back() {
    auto& director = tarnel::Director::instance();
    recorder_.input(director.getTotalFrames(), "back");
    director.handleBackKey();
}

// The application must have been created, so this belongs between a successful setUp and tearDown.
void HeadlessRunner::background() {
    recorder_.input(tarnel::Director::instance().getTotalFrames(), "background");
    app_->applicationDidEnterBackground();
}

void HeadlessRunner::foreground() {
    recorder_.input(tarnel::Director::instance().getTotalFrames(), "foreground");
    app_->applicationWillEnterForeground();
}

void HeadlessRunner::surface() {
    auto& director = tarnel::Director::instance();
    recorder_.input(director.getTotalFrames(), "surface");
    // Native init's second branch: the GL state comes back, no scene is rebuilt.
    display_->recreateSurface();
    director.getNotificationCenter().postNotification("event_come_to_foreground");
}

void HeadlessRunner::host(HostCallback which, const std::string& argument) {
    auto& director = tarnel::Director::instance();
    std::string line = std::string("host ") + callbackName(which);
    if (which == HostCallback::ScaleMyView) line += " " + argument;
    recorder_.input(director.getTotalFrames(), line);
    // The callback and the argument are copied into the task, so it does not depend on this call's
    // variables when it runs. An empty callback is passed over.
    director.runOnGameThread([callback = binding_.hostCallback, which, argument] {
        if (callback) callback(which, argument);
    });
}

bool HeadlessRunner::execute(const ScriptCommand& command) {
    switch (command.kind) {
        case CommandKind::Frames: stepFrames(command.frames); break;
        // The frame between down and up lets the game see the press before it is lifted.
        case CommandKind::Tap:
            touchAt(TouchPhase::Down, command.from, 0);
            stepFrames(1);
            touchAt(TouchPhase::Up, command.from, 0);
            stepFrames(1);
            break;
        case CommandKind::Down:
            touchAt(TouchPhase::Down, command.from, command.finger);
            frameAfterInput();
            break;
        case CommandKind::Move:
            touchAt(TouchPhase::Move, command.from, command.finger);
            frameAfterInput();
            break;
        case CommandKind::Up:
            touchAt(TouchPhase::Up, command.from, command.finger);
            frameAfterInput();
            break;
        case CommandKind::Cancel:
            touchAt(TouchPhase::Cancel, command.from, command.finger);
            frameAfterInput();
            break;
        case CommandKind::Drag: {
            touchAt(TouchPhase::Down, command.from, 0);
            stepFrames(1);
            // Starts at 1 because the down was already sent at the start point. From x 100 to 200
            // in 4 steps the moves land on 125, 150, 175 and 200. With no steps the finger is
            // lifted at the end point without a move.
            for (int i = 1; i <= command.steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(command.steps);
                touchAt(TouchPhase::Move, command.from + (command.to - command.from) * t, 0);
                stepFrames(1);
            }
            touchAt(TouchPhase::Up, command.to, 0);
            stepFrames(1);
            break;
        }
        case CommandKind::Back:
            back();
            frameAfterInput();
            break;
        case CommandKind::Background: background(); break;
        case CommandKind::Foreground: foreground(); break;
        case CommandKind::Surface: surface(); break;
        case CommandKind::Host:
            host(command.callback, command.argument);
            frameAfterInput();
            break;
        // A shot that fails does not stop the script or change the exit code.
        case CommandKind::Shot: display_->writeShot(command.argument); break;
        case CommandKind::Quit: return false;
        // Holds for the rest of the run; nothing switches it back.
        case CommandKind::Recording: replaying_ = true; break;
    }
    return true;
}

}  // namespace headless
