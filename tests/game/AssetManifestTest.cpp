// The manifest against the build's resource folder and against what the game asks for.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "GameTest.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/scene/ParticleConfig.h"
#include "tarnel/scene/SkeletonData.h"

namespace {

namespace fs = std::filesystem;

// Two folders: the files kept in the source tree, and the complete set the build puts together,
// which may hold placeholders for pictures the source tree lacks.
const fs::path kSourceResources = fs::path(BELVARO_SOURCE_DIR) / "Resources";
const fs::path kBuiltResources = fs::path(BELVARO_BINARY_DIR) / "Resources";

// A file that cannot be opened gives an empty string, so the failure shows up in whichever parser
// gets the text.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> readBytes(const fs::path& path) {
    const std::string text = readText(path);
    return {text.begin(), text.end()};
}

// Width and height stay 0 when the manifest gives no size.
struct Entry {
    std::string name, kind;
    int width = 0, height = 0;
};

// Parsed once and shared by all the tests. A missing or broken manifest gives an empty list
// instead of an exception, so a test that loops over it must first check that it holds something.
const std::vector<Entry>& manifest() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        const auto json = nlohmann::json::parse(readText(kSourceResources / "manifest.json"), nullptr, false);
        if (json.is_discarded()) return out;
        for (const auto& group : json["groups"]) {
            for (const auto& item : group["entries"]) {
                // An entry without a kind counts as an image.
                Entry e{item.value("name", ""), item.value("kind", "image")};
                if (item.contains("size")) {
                    e.width = item["size"][0].get<int>();
                    e.height = item["size"][1].get<int>();
                }
                out.push_back(e);
            }
        }
        return out;
    }();
    return entries;
}

std::set<std::string> manifestNames() {
    std::set<std::string> names;
    for (const Entry& e : manifest()) names.insert(e.name);
    return names;
}

TEST(AssetManifest, EveryEntryIsBuiltAndReads) {
    // Stops here on an empty list, since the loop below would otherwise pass without checking
    // anything.
    ASSERT_GT(manifest().size(), 100u) << "Resources/manifest.json is missing or unreadable";
    for (const Entry& e : manifest()) {
        SCOPED_TRACE(e.name);
        if (e.kind == "sound") continue;  // the recording and silent backends never open them
        const fs::path built = kBuiltResources / e.name;
        ASSERT_TRUE(fs::is_regular_file(built)) << "not in the build's resource folder";
        if (e.kind == "image") {
            const auto image = tarnel::decodePng(readBytes(built), e.name);
            ASSERT_TRUE(image.has_value());
            // A placeholder keeps the canvas the game's layout was measured for.
            if (!fs::exists(kSourceResources / e.name)) {
                EXPECT_EQ(image->width, e.width);
                EXPECT_EQ(image->height, e.height);
            }
        } else if (e.kind == "particles") {
            const auto config = tarnel::parseParticleConfig(readText(built), e.name);
            ASSERT_TRUE(config.has_value());
            // The particle list names its own texture, which must be in the manifest too or the
            // emitter would have nothing to draw.
            EXPECT_TRUE(manifestNames().count(config->textureFileName)) << "texture " << config->textureFileName;
        } else if (e.kind == "skeleton-json") {
            // Takes off the five characters of ".json", so "a.json" is paired with "a.atlas".
            const std::string stem = e.name.substr(0, e.name.size() - 5);
            const auto data = tarnel::parseSkeleton(readText(built), readText(kBuiltResources / (stem + ".atlas")), e.name);
            ASSERT_TRUE(data.has_value());
            // Looked up by exact name, so a skeleton that parses but lacks one of these still
            // fails.
            for (const char* animation : {"Ideal_EB", "Ideal2_EB", "Ideal2"}) {
                EXPECT_NE(data->findAnimation(animation), nullptr) << animation;
            }
            for (const auto& page : data->atlas.pages) EXPECT_TRUE(manifestNames().count(page.name)) << page.name;
        }
    }
}

// A burst must end so the system can go once it has played out; a stream runs until stopped.
TEST(AssetManifest, ParticleListsEndWhereTheGameExpectsThemTo) {
    const struct {
        const char* list;
        bool finite;
    } cases[] = {
        {"ToolCompleteParticle.plist", true}, {"PhaseCompleteParticle.plist", true}, {"pimple_parti.plist", true},
        {"TapPartical.plist", true},          {"SkyParticle.plist", false},         {"Steam.plist", false},
        {"shower_view1_particle.plist", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const auto config = tarnel::parseParticleConfig(readText(kSourceResources / c.list), c.list);
        ASSERT_TRUE(config.has_value());
        // A positive duration means a burst; zero or less means a stream without an end.
        EXPECT_EQ(config->duration > 0, c.finite);
        EXPECT_GT(config->maxParticles, 0);
        // Asks for more than one particle over the burst, or over one second if it is shorter or
        // endless. At 50 a second for 0.1 s, the check uses 50 * 1.
        EXPECT_GT(config->emissionRate * std::max(config->duration, 1.0f), 1.0f);
    }
}

// The reverse of the first test: from the files on disk to the manifest. It looks at the top level
// of the folder only and passes over the manifest itself.
TEST(AssetManifest, EveryHandAuthoredFileIsListed) {
    const auto names = manifestNames();
    for (const auto& file : fs::directory_iterator(kSourceResources)) {
        const std::string name = file.path().filename().string();
        if (name != "manifest.json") {
            EXPECT_TRUE(names.count(name)) << name << " is in Resources/ but not in the manifest";
        }
    }
}

// Runs every screen the game has, with the built resources, and collects every name it asks for.
class AssetWalkTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Replaces the search paths with the built folder alone, so assets are looked up where the
        // finished game has them.
        tarnel::FileUtils::instance().setSearchPaths({kBuiltResources.string()});
        audio.setFileObserver([this](const std::string& file) { sounds.push_back(file); });
    }

    // Scales a point measured on a 1024 by 768 layout to the 568 by 320 one the game uses, each
    // axis by its own factor. (512, 384) becomes (284, 160).
    static tarnel::Vec2 design(float x, float y) { return {x * 568.0f / 1024, y * 320.0f / 768}; }
    // Rounds to the nearest whole frame at 60 a second: 2.5 s is 150 frames.
    static void seconds(float s) { stepFrames(static_cast<int>(s * 60 + 0.5f)); }
    // Moves one finger through the points, with two frames after each move so the game can react
    // along the way. The list must not be empty, as its first point starts the touch and its last
    // one ends it. Points are converted to view coordinates, which the touch handlers take.
    static void drag(std::initializer_list<tarnel::Vec2> designPoints) {
        std::vector<tarnel::TouchPoint> fingers;
        for (const tarnel::Vec2& p : designPoints) {
            const tarnel::Vec2 view = director().convertToUI(design(p.x, p.y));
            fingers.push_back({1, view.x, view.y});
        }
        director().handleTouchesBegin({&fingers.front(), 1});
        for (size_t i = 1; i < fingers.size(); ++i) {
            director().handleTouchesMove({&fingers[i], 1});
            stepFrames(2);
        }
        director().handleTouchesEnd({&fingers.back(), 1});
        stepFrames(1);
    }

    // Names the game asked for that the manifest lacks.
    std::vector<std::string> unlisted() const {
        // Gathers names from three places: pictures, sounds, and log lines about particle or
        // skeleton files that could not be read. The set removes repeats, so each missing name is
        // reported once.
        const auto names = manifestNames();
        std::set<std::string> asked(pictures.begin(), pictures.end());
        asked.insert(sounds.begin(), sounds.end());
        // "particles: cannot read NAME", "skeleton: cannot read atlas NAME" and the like.
        for (const std::string& line : logLines) {
            for (const std::string prefix : {"particles: cannot read ", "skeleton: cannot read "}) {
                const size_t at = line.find(prefix);
                if (at == std::string::npos) continue;
                std::string name = line.substr(at + prefix.size());
                // An atlas line has the word before the name: "skeleton: cannot read atlas
                // a.atlas" leaves "atlas a.atlas", and cutting six characters gives "a.atlas".
                if (name.rfind("atlas ", 0) == 0) name.erase(0, 6);
                if (!name.empty()) asked.insert(name);
            }
        }
        std::vector<std::string> missing;
        for (const std::string& name : asked) {
            if (!names.count(name)) missing.push_back(name);
        }
        return missing;
    }

    std::vector<std::string> sounds;
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += "\n  \"" + n + "\"";
    return out;
}

// Walks through the game in one go, so each tap depends on the screen the one before it led to.
// The waits cover loading and transitions, during which a tap would be lost. Nothing is checked on
// the way; only the names collected are judged at the end.
TEST_F(AssetWalkTest, EveryScreenLoadsOnlyListedAssets) {
    startGame();
    seconds(2.5f);  // splash, then the title screen
    seconds(10.5f);  // one idle-animation change of the princesses
    tapAt(design(148, 700));  // language popup
    seconds(0.5f);
    tapAt(design(605, 201));  // English: a new title screen
    seconds(1);
    tapAt(design(48, 700));  // voice off and on
    tapAt(design(48, 700));
    tapAt(design(938, 195));  // music off and on
    tapAt(design(938, 195));
    seconds(5.5f);
    tapAt(design(743, 539));  // the title voice
    tapAt(design(767, 263));  // play: the level building
    seconds(5);
    // Where the five rooms stand in the level building, in design coordinates.
    const tarnel::Vec2 rooms[] = {{409, 607}, {672, 603}, {406, 362}, {663, 360}, {413, 98}};
    for (const tarnel::Vec2& room : rooms) {
        tapAt(design(room.x, room.y));
        seconds(3);
        // The spa: paint, rinse and page through every tool page.
        drag({{254, 147}, {400, 450}, {520, 520}, {620, 400}, {460, 330}});
        drag({{512, 138}, {520, 560}, {520, 600}, {520, 620}});
        // The tap turns to the next page of tools, then the same five drags are tried on it. They
        // start at different spots because the tools do not lie in the same place on every page.
        for (int page = 0; page < 4; ++page) {
            tapAt(design(960, 125));
            seconds(0.6f);
            drag({{225, 140}, {440, 530}, {600, 530}});
            drag({{532, 160}, {500, 420}, {580, 300}});
            drag({{833, 140}, {530, 393}});
            drag({{195, 160}, {436, 460}});
            drag({{350, 158}, {520, 420}, {520, 430}});
        }
        seconds(4.5f);
        tapAt(design(60, 700));  // the setting panel unfolds
        seconds(1);
        // Goes back to the level building, where the next round's tap expects to find its room.
        director().handleBackKey();
        seconds(2);
    }
    tapAt(design(148, 701));  // the level screen's language popup, then home
    seconds(0.5f);
    director().handleBackKey();
    tapAt(design(48, 701));
    seconds(2);

    // A walk that got stuck on an early screen would ask for few names and find none missing, so a
    // minimum number of pictures is required first.
    EXPECT_GT(pictures.size(), 50u);
    const auto missing = unlisted();
    EXPECT_TRUE(missing.empty()) << "the game loads names the manifest lacks:" << joined(missing);
}

}  // namespace
