/*
 * Checks particle effects at three levels: property lists parsed into a ParticleConfig, a
 * ParticleEmitter stepped by hand with a fixed time step, and a ParticleSystem node run in a scene
 * and drawn into a QuadRecorder. Each level feeds the next, so a parsing failure tends to show up
 * in the later tests as well. The expected counts and positions are worked out from frame counts
 * at 60 per second. The tests touch process-wide state (search paths, log sink, random generator,
 * texture cache), so the parsing and emitter tests put back the search paths and log sink they
 * replace.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "TestSupport.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Random.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/ParticleConfig.h"
#include "tarnel/scene/ParticleEmitter.h"
#include "tarnel/scene/ParticleSystem.h"

namespace tarnel {
namespace {

// One simulated frame in seconds: 30 steps make half a second and 60 make one, which is how the
// frame counts below turn into expected ages and positions.
constexpr float kStep = 1.0f / 60;
// Relative to the search path, not to the working directory.
const std::string kFixtures = "particles/";

// Collects log lines for as long as it is in scope. The sink captures this, so the object has to
// stay where it was built until its destructor has put the former sink back.
struct CapturedLog {
    std::vector<std::string> lines;
    // setLogSink hands back the sink it replaces, which is kept here for the destructor. lines is
    // declared first so that it already exists when the new sink can first write to it.
    LogSink previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    ~CapturedLog() { setLogSink(previous); }
};

// Lists are read through FileUtils, from the fixture folder.
class ParticleFiles : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::instance().setSearchPaths({BELVARO_TEST_FIXTURES}); }
    // The FileUtils instance is shared by the whole process, so the fixture path must not leak
    // into tests that run later.
    void TearDown() override { FileUtils::instance().reset(); }
};
using ParticleConfigTest = ParticleFiles;
using ParticleEmitterTest = ParticleFiles;

// Puts the entries into the dict without escaping, so callers must pass well-formed key and value
// pairs. An empty string gives a valid list with no keys.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// Takes many small steps instead of one long one, so births, deaths and the end of emission fall
// on the same frames as in a 60 Hz game loop.
void run(ParticleEmitter& emitter, int frames) {
    for (int i = 0; i < frames; ++i) emitter.update(kStep);
}

// One particle, born on the first frame, with the given extra keys.
ParticleEmitter single(const std::string& entries) {
    // A rate of 1000 per second makes about 16 particles due in a 1/60 s frame, and maxParticles
    // cuts that to one. The single particle is therefore born on frame one, and its age can be
    // read from the frame count.
    auto config = parseParticleConfig(
        plist("<key>maxParticles</key><integer>1</integer><key>emissionRate</key><real>1000</real>" + entries), "one");
    // ASSERT_TRUE cannot be used in a function that returns a value. A failed parse is recorded
    // here, and value_or lets the test go on with defaults instead of dereferencing an empty
    // optional.
    EXPECT_TRUE(config);
    ParticleEmitter emitter(config.value_or(ParticleConfig{}));
    emitter.setPosition(Vec2(0, 0));
    return emitter;
}

// --- Reading lists --------------------------------------------------------------------------

TEST_F(ParticleConfigTest, FixtureListReadsItsKeys) {
    CapturedLog log;
    auto config = loadParticleConfig(kFixtures + "sparkle.plist");
    ASSERT_TRUE(config);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(config->emitterMode, EmitterMode::Gravity);
    EXPECT_EQ(config->positionType, PositionType::Grouped);
    EXPECT_EQ(config->maxParticles, 20);
    EXPECT_FLOAT_EQ(config->duration, 0.5f);
    EXPECT_FLOAT_EQ(config->emissionRate, 10);
    EXPECT_EQ(config->gravity, Vec2(0, -50));
    EXPECT_EQ(config->sourcePosition, Vec2(160, 240));
    // The outer parentheses stop the preprocessor from treating the commas inside the braces as
    // separators between macro arguments.
    EXPECT_EQ(config->startColor, (Color4F{1, 0.5f, 0, 1}));
    EXPECT_EQ(config->endColor, (Color4F{0, 0.5f, 1, 0}));
    EXPECT_EQ(config->blendFunc, (BlendFunc{blend::ONE, blend::ONE}));
    EXPECT_EQ(config->textureFileName, "dot.png");
    // This list names a picture file, so nothing is embedded; ring.plist below covers the opposite
    // case.
    EXPECT_TRUE(config->texturePng.empty());
}

TEST_F(ParticleConfigTest, EmbeddedPictureIsUnpackedAndRateDerivedFromLife) {
    auto config = loadParticleConfig(kFixtures + "ring.plist");
    ASSERT_TRUE(config);
    std::ifstream png(std::string(BELVARO_TEST_FIXTURES) + "/particles/dot.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The config holds the bytes of the PNG file, not decoded pixels, so they can be
    // compared with dot.png directly.
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    EXPECT_EQ(config->texturePng, expected);
    EXPECT_EQ(config->emitterMode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(config->emissionRate, 5.0f / 2.0f);  // maxParticles / particleLifespan
    EXPECT_EQ(config->endSize, kSameAsStart);
}

TEST_F(ParticleConfigTest, EmptyListTakesDefaultsQuietly) {
    CapturedLog log;
    auto config = parseParticleConfig(plist(""), "empty.plist");
    ASSERT_TRUE(config);
    // A missing key is not a fault: defaults are taken without a log line, unlike the wrong values
    // in the next test.
    EXPECT_TRUE(log.lines.empty());
    const ParticleConfig defaults;
    EXPECT_EQ(config->maxParticles, defaults.maxParticles);
    EXPECT_EQ(config->blendFunc, defaults.blendFunc);
    EXPECT_FLOAT_EQ(config->duration, kDurationForever);
    // With no rate in the list, it is derived from the default pool size and lifespan, just as
    // ring.plist gets 5 / 2 = 2.5 per second.
    EXPECT_FLOAT_EQ(config->emissionRate, defaults.maxParticles / defaults.life);
}

// One malformed list and what must still hold after parsing it. check is a plain function pointer,
// so the lambdas given for it cannot capture anything.
struct FaultyCase {
    const char* what;
    std::string entries;
    void (*check)(const ParticleConfig&);
};

TEST_F(ParticleConfigTest, FaultyValuesFallBackWithOneLogLine) {
    // A bad value costs only its own setting, never the whole list. Counts are clamped to the
    // nearer limit (99999 to kMaxParticlesLimit, -3 to 0), wrong types take the default, and the
    // two blend factors fall back together when the pair contains an unknown one.
    const FaultyCase cases[] = {
        {"string for a number", "<key>speed</key><string>fast</string><key>angle</key><real>10</real>",
         [](const ParticleConfig& c) {
             EXPECT_FLOAT_EQ(c.speed, ParticleConfig{}.speed);
             // The key after the faulty one must still be read, so parsing may not stop at the
             // first bad value.
             EXPECT_FLOAT_EQ(c.angle, 10);
         }},
        {"two wrong types, still one line", "<key>speed</key><true/><key>gravityx</key><array/>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.gravity, Vec2()); }},
        {"too many particles", "<key>maxParticles</key><integer>99999</integer>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, kMaxParticlesLimit); }},
        {"negative particles", "<key>maxParticles</key><integer>-3</integer>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 0); }},
        {"negative lifespan", "<key>particleLifespan</key><real>-2</real>",
         [](const ParticleConfig& c) {
             EXPECT_FLOAT_EQ(c.life, 0);
             // A lifespan of -2 becomes 0, and the derived rate must then be 0 as well instead of
             // a division by zero.
             EXPECT_FLOAT_EQ(c.emissionRate, 0);
         }},
        {"blend factor GL does not know", "<key>blendFuncSource</key><integer>770</integer>"
                                          "<key>blendFuncDestination</key><integer>12345</integer>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.blendFunc, ParticleConfig{}.blendFunc); }},
        {"unknown emitter type", "<key>emitterType</key><integer>4</integer>",
         [](const ParticleConfig& c) { EXPECT_EQ(c.emitterMode, EmitterMode::Gravity); }},
        {"texture name is a number", "<key>textureFileName</key><real>3</real>",
         [](const ParticleConfig& c) { EXPECT_TRUE(c.textureFileName.empty()); }},
        {"embedded picture is no gzip", "<key>textureImageData</key><string>aGVsbG8=</string>",
         [](const ParticleConfig& c) { EXPECT_TRUE(c.texturePng.empty()); }},
    };
    for (const FaultyCase& faulty : cases) {
        // A new sink for each case starts the count at zero. The expected single line is per list,
        // not per faulty key: the second case has two wrong types and still logs once.
        CapturedLog log;
        auto config = parseParticleConfig(plist(faulty.entries), "faulty.plist");
        ASSERT_TRUE(config) << faulty.what;
        EXPECT_EQ(log.lines.size(), 1u) << faulty.what;
        faulty.check(*config);
    }
}

// Without a readable dict at the root there is no config at all, in contrast to faulty values,
// which still give a usable one.
TEST_F(ParticleConfigTest, UnreadableListsGiveNothingAndOneLogLine) {
    const std::pair<const char*, std::string> cases[] = {
        {"no dict", "<plist><array/></plist>"},
        {"not xml", "{\"maxParticles\": 3}"},
    };
    for (const auto& [what, bytes] : cases) {
        CapturedLog log;
        EXPECT_FALSE(parseParticleConfig(bytes, "broken.plist")) << what;
        EXPECT_EQ(log.lines.size(), 1u) << what;
    }
    CapturedLog log;
    EXPECT_FALSE(loadParticleConfig(kFixtures + "missing.plist"));
    ASSERT_EQ(log.lines.size(), 1u);
    // The message has to name the file, or a broken list could not be traced from the log.
    EXPECT_NE(log.lines[0].find("missing.plist"), std::string::npos);
}

// --- Simulation -----------------------------------------------------------------------------

TEST_F(ParticleEmitterTest, FixtureBurstEmitsForItsDurationThenFinishes) {
    auto config = loadParticleConfig(kFixtures + "sparkle.plist");
    ASSERT_TRUE(config);
    ParticleEmitter emitter(*config);
    // 29 frames are about 0.483 s, so the births at 0.1, 0.2, 0.3 and 0.4 s have happened and the
    // one at 0.5 s has not.
    run(emitter, 29);
    EXPECT_TRUE(emitter.isActive());
    EXPECT_EQ(emitter.particleCount(), 4u);  // one every 0.1 s
    // Frame 30 reaches 0.5 s, where the fifth birth and the end of the duration coincide. The
    // particle due at that moment must still be emitted.
    run(emitter, 1);
    EXPECT_FALSE(emitter.isActive());  // 0.5 s passed
    EXPECT_EQ(emitter.particleCount(), 5u);
    run(emitter, 30);
    EXPECT_EQ(emitter.particleCount(), 5u);  // no more after the duration
    // At 1.0 s the oldest particle, born at 0.1 s, still has 0.1 s to live. Inactive means no more
    // births; finished also needs an empty pool.
    EXPECT_FALSE(emitter.isFinished());
    // Now 95 frames, about 1.58 s, which is past the last death at 1.5 s.
    run(emitter, 35);  // the last one, born at 0.5 s, lived 1 s
    EXPECT_EQ(emitter.particleCount(), 0u);
    EXPECT_TRUE(emitter.isFinished());
}

TEST_F(ParticleEmitterTest, StopKeepsLiveParticlesAndResetStartsAgain) {
    ParticleEmitter emitter(single("<key>particleLifespan</key><real>1</real>"));
    run(emitter, 1);
    emitter.stop();
    EXPECT_FALSE(emitter.isActive());
    // Half of the one-second lifespan, so the particle must survive the stop.
    run(emitter, 30);
    EXPECT_EQ(emitter.particleCount(), 1u);
    EXPECT_FALSE(emitter.isFinished());
    // Reset differs from stop in dropping live particles at once and making the emitter active
    // again.
    emitter.reset();
    EXPECT_EQ(emitter.particleCount(), 0u);
    EXPECT_TRUE(emitter.isActive());
    run(emitter, 1);
    EXPECT_EQ(emitter.particleCount(), 1u);
}

TEST_F(ParticleEmitterTest, PoolNeverExceedsTotalParticles) {
    ParticleEmitter emitter(single("<key>particleLifespan</key><real>10</real>"));
    emitter.setTotalParticles(3);
    // One long step makes 5000 particles due at 1000 per second. With a lifespan of 10 s none
    // expires to make room, so only the limit of 3 can hold the count down.
    emitter.update(5.0f);
    EXPECT_EQ(emitter.particleCount(), 3u);
    emitter.setTotalParticles(kMaxParticlesLimit + 5);
    EXPECT_EQ(emitter.getTotalParticles(), kMaxParticlesLimit);
}

TEST_F(ParticleEmitterTest, GravityModeMovesByVelocityAndAcceleration) {
    ParticleEmitter emitter(single("<key>particleLifespan</key><real>2</real><key>angle</key><real>90</real>"
                                   "<key>speed</key><real>60</real><key>gravityx</key><real>-30</real>"));
    // Must come before the first update, because a particle takes the emitter position as its
    // origin at birth.
    emitter.setPosition(Vec2(10, 20));
    run(emitter, 30);
    ASSERT_EQ(emitter.particleCount(), 1u);
    const Particle& p = emitter.particles()[0];
    EXPECT_NEAR(p.velocity.x, -15, 1e-3);  // -30 px/s² for half a second
    EXPECT_NEAR(p.velocity.y, 60, 1e-3);
    // Angle 90 points along positive y, so 60 px/s for half a second adds 30.
    EXPECT_NEAR(p.position().y, 20 + 30, 1e-2);
    // Exact motion gives -0.5 * 30 * 0.5² = -3.75. The bound is looser because stepping gives a
    // slightly different sum depending on whether velocity or position is advanced first.
    EXPECT_LT(p.position().x, 10 - 3);
    EXPECT_EQ(p.origin, Vec2(10, 20));
}

TEST_F(ParticleEmitterTest, SizeColourAndSpinReachHalfWayAtHalfLife) {
    ParticleEmitter emitter(single(
        "<key>particleLifespan</key><real>1</real>"
        "<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>2</real>"
        "<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>90</real>"
        "<key>startColorRed</key><real>1</real><key>finishColorRed</key><real>0</real>"
        "<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>0.5</real>"));
    // Half of the one-second life, so each value should be midway: size (8 + 2) / 2 = 5, rotation
    // 45, red 0.5, alpha (1 + 0.5) / 2 = 0.75.
    run(emitter, 30);
    ASSERT_EQ(emitter.particleCount(), 1u);
    const Particle& p = emitter.particles()[0];
    EXPECT_NEAR(p.size, 5, 1e-3);
    EXPECT_NEAR(p.rotation, 45, 1e-2);
    // displayColor is not multiplied by alpha; otherwise red would be 0.5 * 0.75 = 0.375 here.
    EXPECT_NEAR(p.displayColor().r, 0.5f, 1e-3);
    EXPECT_NEAR(p.displayColor().a, 0.75f, 1e-3);
}

TEST_F(ParticleEmitterTest, RadiusModeCirclesWhileTheRadiusShrinks) {
    auto config = loadParticleConfig(kFixtures + "ring.plist");
    ASSERT_TRUE(config);
    // At the list's own 2.5 per second the first birth would come only after 0.4 s, and the angle
    // and radius at 60 frames would not be those of a one-second-old particle.
    config->emissionRate = 1000;  // the first particle on the first frame
    config->maxParticles = 1;
    ParticleEmitter emitter(*config);
    run(emitter, 60);
    ASSERT_EQ(emitter.particleCount(), 1u);
    // Born at angle 0, radius 50; a quarter turn a second; 50 -> 10 over 2 s.
    const Vec2 offset = emitter.particles()[0].offset;
    EXPECT_NEAR(offset.x, 0, 0.05);
    EXPECT_NEAR(offset.y, 30, 0.05);
}

TEST_F(ParticleEmitterTest, SeededVariancesRepeatAndStayInRange) {
    // 6000 per second makes 100 particles due in one frame, so the pool of 50 fills in a single
    // update and all of them have the same age.
    const std::string spread = "<key>maxParticles</key><integer>50</integer><key>emissionRate</key><real>6000</real>"
                               "<key>particleLifespan</key><real>1</real><key>particleLifespanVariance</key><real>0.5</real>"
                               "<key>startParticleSize</key><real>10</real><key>startParticleSizeVariance</key><real>4</real>";
    auto config = parseParticleConfig(plist(spread), "spread");
    ASSERT_TRUE(config);
    auto sample = [&] {
        // Reseeding the shared generator at the start of every run is what makes the two samples
        // comparable.
        Random::instance().seed(42);
        ParticleEmitter emitter(*config);
        emitter.update(kStep);
        std::vector<float> lives;
        for (const Particle& p : emitter.particles()) {
            // The update that creates a particle also ages it by one step, so the step is added
            // back before checking the drawn lifespan against 1 ± 0.5.
            EXPECT_GE(p.timeToLive + kStep, 0.5f);
            EXPECT_LE(p.timeToLive + kStep, 1.5f);
            EXPECT_GE(p.size, 6.0f);
            EXPECT_LE(p.size, 14.0f);
            lives.push_back(p.timeToLive);
        }
        return lives;
    };
    const std::vector<float> first = sample();
    EXPECT_EQ(first.size(), 50u);
    EXPECT_EQ(first, sample());
    // Without this, an emitter that ignored the variances would pass: equal lifespans are in range
    // and repeat too.
    EXPECT_NE(first.front(), first.back());
}

// --- The node ---------------------------------------------------------------------------------

using test::QuadRecorder;

// The midpoint of two opposite corners, which is the centre even when the quad is rotated.
Vec2 centreOf(const Quad& quad) { return Vec2((quad.bl.x + quad.tr.x) / 2, (quad.bl.y + quad.tr.y) / 2); }

class ParticleSystemTest : public test::FixtureFilesTest {};

TEST_F(ParticleSystemTest, FinishedSystemWithAutoRemoveLeavesItsParent) {
    Layer* layer = Layer::create();
    auto* kept = ParticleSystem::create("particles/sparkle.plist");
    auto* removed = ParticleSystem::create("particles/sparkle.plist");
    removed->setAutoRemoveOnFinish(true);
    layer->addChild(kept);
    layer->addChild(removed);
    runSceneWith(layer);
    EXPECT_EQ(removed->getPosition(), Vec2(160, 240));  // the list's source position
    // Just past the 0.5 s duration: emission is over but five particles are alive, so auto-removal
    // must wait.
    stepFrames(31);
    EXPECT_FALSE(removed->isActive());
    EXPECT_EQ(removed->getParticleCount(), 5u);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    // 101 frames in all, about 1.68 s, by which time the last particle has died at 1.5 s. removed
    // is not touched from here on, as its parent no longer holds it.
    stepFrames(70);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren()[0], kept);
    EXPECT_EQ(kept->getParticleCount(), 0u);
}

// A list that cannot be loaded still yields a node, so callers can add it to a scene and run it
// without a null check.
TEST_F(ParticleSystemTest, BrokenListGivesAnEmptySystemThatDrawsNothing) {
    auto* system = ParticleSystem::create("particles/absent.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isEmpty());
    EXPECT_EQ(logLines.size(), 1u);
    runSceneWith(system);
    stepFrames(10);
    QuadRecorder recorder;
    system->visit(recorder, AffineTransform::identity());
    EXPECT_TRUE(recorder.batches.empty());
}

TEST_F(ParticleSystemTest, DrawsTexturedQuadsWithPremultipliedBlending) {
    auto* system = ParticleSystem::create("particles/sparkle.plist");
    ASSERT_TRUE(system->getTexture());  // dot.png beside the list
    runSceneWith(system);
    // 12 frames are 0.2 s, enough for the births at 0.1 and 0.2 s. Both quads must arrive in one
    // batch.
    stepFrames(12);
    QuadRecorder recorder;
    system->visit(recorder, AffineTransform::identity());
    ASSERT_EQ(recorder.batches.size(), 1u);
    EXPECT_EQ(recorder.batches[0].texture, system->getTexture());
    EXPECT_EQ(recorder.batches[0].shader, ShaderKind::TextureColor);
    EXPECT_EQ(recorder.batches[0].quads.size(), 2u);
    EXPECT_EQ(recorder.batches[0].blend, (BlendFunc{blend::ONE, blend::ONE}));
}

// The embedded picture is unpacked and decoded once per list, not once per system.
TEST_F(ParticleSystemTest, SystemsOfOneListShareItsEmbeddedPicture) {
    auto* first = ParticleSystem::create(kFixtures + "ring.plist");
    auto* second = ParticleSystem::create(kFixtures + "ring.plist");
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());

    // Another list whose picture has the same (empty) name keeps its own.
    const std::filesystem::path other = std::filesystem::temp_directory_path() / ("ring-copy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(other);
    std::filesystem::copy_file(std::string(BELVARO_TEST_FIXTURES) + "/particles/ring.plist", other / "copy.plist",
                               std::filesystem::copy_options::overwrite_existing);
    // The fixture folder stays in the list because ring.plist is loaded again below.
    FileUtils::instance().setSearchPaths({BELVARO_TEST_FIXTURES, other.string()});
    auto* copy = ParticleSystem::create("copy.plist");
    ASSERT_NE(copy->getTexture(), nullptr);
    // The two lists have identical contents, so the cache has to tell embedded pictures apart by
    // the list they came from, not by picture name or bytes.
    EXPECT_NE(copy->getTexture(), first->getTexture());
    std::filesystem::remove_all(other);

    // An emptied cache is no reason to go without: the list is unpacked again.
    TextureCache::instance().removeAllTextures();
    auto* later = ParticleSystem::create(kFixtures + "ring.plist");
    ASSERT_NE(later->getTexture(), nullptr);
    EXPECT_NE(later->getTexture(), first->getTexture());
}

// A config whose one particle is born on the first frame and outlives the test. The tests rely on
// the default motion settings leaving it where it was born, so any displacement they see comes
// from moving a node.
ParticleConfig stillParticle(PositionType type, const std::string& texture) {
    ParticleConfig config;
    config.maxParticles = 1;
    config.emissionRate = 1000;
    config.life = 10;
    config.startSize = 4;
    config.positionType = type;
    config.sourcePosition = Vec2(100, 100);
    config.textureFileName = texture;
    return config;
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhileGroupedOnesFollow) {
    const std::pair<PositionType, Vec2> cases[] = {
        {PositionType::Free, Vec2(100, 100)},
        {PositionType::Relative, Vec2(100, 100)},
        {PositionType::Grouped, Vec2(200, 100)},
    };
    for (const auto& [type, expected] : cases) {
        // Each type gets a fresh scene, so a system from the previous round cannot take part.
        resetDirector();
        auto* system = ParticleSystem::createWithConfig(stillParticle(type, ""));
        runSceneWith(system);
        stepFrames(1);
        // The particle was born at (100, 100) before this move, so only the grouped one shifts by
        // 100. Free and Relative agree here because no parent moves; the next test covers a moving
        // parent.
        system->setPosition(Vec2(200, 100));
        stepFrames(1);
        QuadRecorder recorder;
        system->visit(recorder, AffineTransform::identity());
        ASSERT_EQ(recorder.batches.size(), 1u);
        EXPECT_TRUE(centreOf(recorder.batches[0].quads[0]).fuzzyEquals(expected, 1e-3f)) << static_cast<int>(type);
    }
}

TEST_F(ParticleSystemTest, RelativeParticlesFollowTheParentButNotTheSystem) {
    Layer* holder = Layer::create();
    auto* system = ParticleSystem::createWithConfig(stillParticle(PositionType::Relative, ""));
    holder->addChild(system);
    runSceneWith(holder);
    stepFrames(1);
    holder->setPosition(Vec2(50, 0));
    stepFrames(1);
    const Particle& p = system->emitter().particles()[0];
    // particlePositionInNode answers in the system's own space, hence the conversion to world
    // space. The parent's move of 50 carries the particle from x 100 to 150, where a free one
    // would have stayed at 100.
    EXPECT_TRUE(system->convertToWorldSpace(system->particlePositionInNode(p)).fuzzyEquals(Vec2(150, 100), 1e-3f));
}

TEST_F(ParticleSystemTest, MissingPictureDrawsPlainColourSquares) {
    auto* system = ParticleSystem::createWithConfig(stillParticle(PositionType::Grouped, "nowhere.png"));
    // The failure is reported when the system is created, before anything is drawn.
    EXPECT_TRUE(hasLogContaining("nowhere.png"));
    runSceneWith(system);
    stepFrames(1);
    QuadRecorder recorder;
    system->visit(recorder, AffineTransform::identity());
    ASSERT_EQ(recorder.batches.size(), 1u);
    EXPECT_EQ(recorder.batches[0].texture, nullptr);
    EXPECT_EQ(recorder.batches[0].shader, ShaderKind::ColorOnly);
    const Quad& q = recorder.batches[0].quads[0];
    // Without a picture the square still takes its side from startSize, which is 4.
    EXPECT_FLOAT_EQ(q.tr.x - q.bl.x, 4);
}

// The colours already carry their alpha. A source-alpha factor would apply it twice, so red 1 at
// alpha 0.5 would add 0.25 instead of 0.5.
TEST_F(ParticleSystemTest, StraightAlphaSourceFactorBecomesOneForPremultipliedColours) {
    ParticleConfig config = stillParticle(PositionType::Grouped, "");
    config.blendFunc = BlendFunc::additive();
    auto* system = ParticleSystem::createWithConfig(config);
    runSceneWith(system);
    stepFrames(1);
    QuadRecorder recorder;
    system->visit(recorder, AffineTransform::identity());
    ASSERT_EQ(recorder.batches.size(), 1u);
    EXPECT_EQ(recorder.batches[0].blend, (BlendFunc{blend::ONE, blend::ONE}));
}

TEST_F(ParticleSystemTest, StopAndResetDriveTheEmitter) {
    auto* system = ParticleSystem::createWithConfig(stillParticle(PositionType::Grouped, ""));
    runSceneWith(system);
    // Stopped before the first frame, so no particle may ever appear, despite a rate that would
    // fill the pool at once.
    system->stopSystem();
    stepFrames(5);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    stepFrames(1);
    EXPECT_EQ(system->getParticleCount(), 1u);
    // Resizing through the node also clears the live particle, so the count drops from 1 to 0
    // without a frame being stepped.
    system->setTotalParticles(3);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getTotalParticles(), 3);
}

}  // namespace
}  // namespace tarnel
