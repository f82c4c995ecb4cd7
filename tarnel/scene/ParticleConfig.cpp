/*
 * Turns property-list data into a ParticleConfig, starting from the struct's defaults and
 * overwriting what the list supplies in usable form. The entry points form a chain: loading a file
 * hands its bytes to the parser, which hands the root dict to particleConfigFromPlist. There a
 * Reader looks up keys and gathers complaints in a vector local to that call, which is joined into
 * one log line at the end. Plain floats go through a table, while enums, counts, blend factors and
 * the picture have their own checks. Order matters: the fallback emission rate is derived from the
 * particle count and lifespan after both have been clamped.
 */
#include "tarnel/scene/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/Plist.h"
#include "tarnel/scene/ParticleInflate.h"

namespace tarnel {
namespace {

// Upper limit handed to inflateBytes for an embedded picture: 16 shifted left by 20 is 16,777,216
// bytes, or 16 MiB.
constexpr size_t kMaxEmbeddedPictureBytes = 16u << 20;

// One row of the table below. A new float setting needs just a new row, because the loop in
// particleConfigFromPlist treats the rows alike.
struct FloatKey {
    const char* key;
    const char* otherSpelling;  // editors disagree on a few names
    // Returns a reference to the target inside the given config. A function is used because a
    // plain pointer to member cannot reach nested floats such as gravity.x; the lambdas capture
    // nothing, so they convert to this pointer type.
    float& (*field)(ParticleConfig&);
};

// Every float the list can carry, with where it goes.
const FloatKey kFloatKeys[] = {
    {"duration", nullptr, [](ParticleConfig& c) -> float& { return c.duration; }},
    {"particleLifespan", nullptr, [](ParticleConfig& c) -> float& { return c.life; }},
    {"particleLifespanVariance", nullptr, [](ParticleConfig& c) -> float& { return c.lifeVar; }},
    {"angle", nullptr, [](ParticleConfig& c) -> float& { return c.angle; }},
    {"angleVariance", nullptr, [](ParticleConfig& c) -> float& { return c.angleVar; }},
    {"speed", nullptr, [](ParticleConfig& c) -> float& { return c.speed; }},
    {"speedVariance", nullptr, [](ParticleConfig& c) -> float& { return c.speedVar; }},
    {"gravityx", nullptr, [](ParticleConfig& c) -> float& { return c.gravity.x; }},
    {"gravityy", nullptr, [](ParticleConfig& c) -> float& { return c.gravity.y; }},
    {"radialAcceleration", nullptr, [](ParticleConfig& c) -> float& { return c.radialAccel; }},
    {"radialAccelVariance", "radialAccelerationVariance",
     [](ParticleConfig& c) -> float& { return c.radialAccelVar; }},
    {"tangentialAcceleration", nullptr, [](ParticleConfig& c) -> float& { return c.tangentialAccel; }},
    {"tangentialAccelVariance", "tangentialAccelerationVariance",
     [](ParticleConfig& c) -> float& { return c.tangentialAccelVar; }},
    {"maxRadius", nullptr, [](ParticleConfig& c) -> float& { return c.startRadius; }},
    {"maxRadiusVariance", nullptr, [](ParticleConfig& c) -> float& { return c.startRadiusVar; }},
    {"minRadius", nullptr, [](ParticleConfig& c) -> float& { return c.endRadius; }},
    {"minRadiusVariance", nullptr, [](ParticleConfig& c) -> float& { return c.endRadiusVar; }},
    {"rotatePerSecond", nullptr, [](ParticleConfig& c) -> float& { return c.rotatePerSecond; }},
    {"rotatePerSecondVariance", nullptr, [](ParticleConfig& c) -> float& { return c.rotatePerSecondVar; }},
    {"startParticleSize", nullptr, [](ParticleConfig& c) -> float& { return c.startSize; }},
    {"startParticleSizeVariance", nullptr, [](ParticleConfig& c) -> float& { return c.startSizeVar; }},
    {"finishParticleSize", nullptr, [](ParticleConfig& c) -> float& { return c.endSize; }},
    {"finishParticleSizeVariance", "FinishParticleSizeVariance",
     [](ParticleConfig& c) -> float& { return c.endSizeVar; }},
    {"rotationStart", nullptr, [](ParticleConfig& c) -> float& { return c.startSpin; }},
    {"rotationStartVariance", nullptr, [](ParticleConfig& c) -> float& { return c.startSpinVar; }},
    {"rotationEnd", nullptr, [](ParticleConfig& c) -> float& { return c.endSpin; }},
    {"rotationEndVariance", nullptr, [](ParticleConfig& c) -> float& { return c.endSpinVar; }},
    {"startColorRed", nullptr, [](ParticleConfig& c) -> float& { return c.startColor.r; }},
    {"startColorGreen", nullptr, [](ParticleConfig& c) -> float& { return c.startColor.g; }},
    {"startColorBlue", nullptr, [](ParticleConfig& c) -> float& { return c.startColor.b; }},
    {"startColorAlpha", nullptr, [](ParticleConfig& c) -> float& { return c.startColor.a; }},
    {"startColorVarianceRed", nullptr, [](ParticleConfig& c) -> float& { return c.startColorVar.r; }},
    {"startColorVarianceGreen", nullptr, [](ParticleConfig& c) -> float& { return c.startColorVar.g; }},
    {"startColorVarianceBlue", nullptr, [](ParticleConfig& c) -> float& { return c.startColorVar.b; }},
    {"startColorVarianceAlpha", nullptr, [](ParticleConfig& c) -> float& { return c.startColorVar.a; }},
    {"finishColorRed", nullptr, [](ParticleConfig& c) -> float& { return c.endColor.r; }},
    {"finishColorGreen", nullptr, [](ParticleConfig& c) -> float& { return c.endColor.g; }},
    {"finishColorBlue", nullptr, [](ParticleConfig& c) -> float& { return c.endColor.b; }},
    {"finishColorAlpha", nullptr, [](ParticleConfig& c) -> float& { return c.endColor.a; }},
    {"finishColorVarianceRed", nullptr, [](ParticleConfig& c) -> float& { return c.endColorVar.r; }},
    {"finishColorVarianceGreen", nullptr, [](ParticleConfig& c) -> float& { return c.endColorVar.g; }},
    {"finishColorVarianceBlue", nullptr, [](ParticleConfig& c) -> float& { return c.endColorVar.b; }},
    {"finishColorVarianceAlpha", nullptr, [](ParticleConfig& c) -> float& { return c.endColorVar.a; }},
    {"sourcePositionx", nullptr, [](ParticleConfig& c) -> float& { return c.sourcePosition.x; }},
    {"sourcePositiony", nullptr, [](ParticleConfig& c) -> float& { return c.sourcePosition.y; }},
    {"sourcePositionVariancex", nullptr, [](ParticleConfig& c) -> float& { return c.sourcePositionVar.x; }},
    {"sourcePositionVariancey", nullptr, [](ParticleConfig& c) -> float& { return c.sourcePositionVar.y; }},
};

// Collects what was wrong with a list so it costs one log line.
class Reader {
public:
    // Keeps references to both arguments, so the dict and the vector must outlive the reader.
    Reader(const PlistValue& dict, std::vector<std::string>& problems) : dict_(dict), problems_(problems) {}

    // The first spelling wins when both are present. Null means that neither was found, which
    // callers treat as "keep the default" and not as a problem.
    const PlistValue* lookup(const char* key, const char* otherSpelling = nullptr) const {
        const PlistValue* value = dict_.find(key);
        if (!value && otherSpelling) value = dict_.find(otherSpelling);
        return value;
    }

    // A finite number under the key, or nothing (a wrong type is noted).
    std::optional<double> number(const char* key, const char* otherSpelling = nullptr) {
        const PlistValue* value = lookup(key, otherSpelling);
        if (!value) return std::nullopt;
        // Finiteness is tested after narrowing to float, since that is how most values are stored:
        // 1e39 is finite as a double but exceeds the float range of about 3.4e38, so it is
        // refused.
        if (!value->isNumber() || !std::isfinite(static_cast<float>(value->number()))) {
            // The message names the first spelling even if the value was found under the other
            // one.
            problems_.push_back(std::string(key) + " is not a usable number");
            return std::nullopt;
        }
        // Returned as a double so that callers can check for whole numbers and ranges before they
        // narrow it.
        return value->number();
    }

    // Same contract as number(): a missing key is silent, a wrong type is noted, and both give
    // nullopt.
    std::optional<std::string> string(const char* key) {
        const PlistValue* value = lookup(key);
        if (!value) return std::nullopt;
        if (!value->isString()) {
            problems_.push_back(std::string(key) + " is not a string");
            return std::nullopt;
        }
        return value->text();
    }

    void note(std::string problem) { problems_.push_back(std::move(problem)); }

private:
    const PlistValue& dict_;
    std::vector<std::string>& problems_;
};

// Compares as doubles, so a fraction or a negative number matches no factor. The caller relies on
// this before it casts to uint32_t.
bool isBlendFactor(double factor) {
    static constexpr uint32_t kFactors[] = {
        blend::ZERO,          blend::ONE,       blend::SRC_COLOR,           blend::ONE_MINUS_SRC_COLOR,
        blend::SRC_ALPHA,     blend::ONE_MINUS_SRC_ALPHA, blend::DST_ALPHA, blend::ONE_MINUS_DST_ALPHA,
        blend::DST_COLOR,     blend::ONE_MINUS_DST_COLOR};
    return std::find(std::begin(kFactors), std::end(kFactors), factor) != std::end(kFactors);
}

bool hasPngSignature(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test must come first, because std::equal reads eight bytes from the start of the
    // vector without knowing its end.
    return bytes.size() >= 8 && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

// Fills texturePng from raw data or from base64 text, holding either a PNG as it is or a
// compressed one. On any failure texturePng stays empty and the rest of the config is unaffected.
void readEmbeddedPicture(Reader& reader, ParticleConfig& config) {
    const PlistValue* value = reader.lookup("textureImageData");
    if (!value) return;
    std::optional<std::vector<uint8_t>> packed;
    if (value->kind() == PlistValue::Kind::Data) {
        packed = value->data();
    } else if (value->isString()) {
        // An empty string counts as "no picture", so it returns without a note.
        if (value->text().empty()) return;
        packed = decodeBase64(value->text());
    }
    if (!packed) {
        reader.note("textureImageData is not base64");
        return;
    }
    // Checked before inflating, so a PNG that was stored without the extra compression is taken
    // directly.
    if (hasPngSignature(*packed)) {
        config.texturePng = std::move(*packed);
        return;
    }
    auto png = inflateBytes(*packed, kMaxEmbeddedPictureBytes);
    // The signature is checked again on the inflated bytes, since data can unpack correctly and
    // still not be a PNG.
    if (!png || !hasPngSignature(*png)) {
        reader.note("textureImageData is not a packed PNG");
        return;
    }
    config.texturePng = std::move(*png);
}

}  // namespace

ParticleConfig particleConfigFromPlist(const PlistValue& dict, const std::string& nameForLog, EmbeddedPicture picture) {
    ParticleConfig config;
    std::vector<std::string> problems;
    Reader reader(dict, problems);

    // A key that is missing or unusable yields no value, which leaves the member initializer from
    // ParticleConfig in place.
    for (const FloatKey& entry : kFloatKeys) {
        if (auto value = reader.number(entry.key, entry.otherSpelling)) entry.field(config) = static_cast<float>(*value);
    }

    if (auto type = reader.number("emitterType")) {
        // Compared before the cast, so 0.5 is refused instead of being truncated to 0. The
        // accepted numbers are the enumerator values of EmitterMode.
        if (*type == 0 || *type == 1) {
            config.emitterMode = static_cast<EmitterMode>(static_cast<int>(*type));
        } else {
            reader.note("emitterType is neither 0 nor 1");
        }
    }
    if (auto type = reader.number("positionType")) {
        if (*type == 0 || *type == 1 || *type == 2) {
            config.positionType = static_cast<PositionType>(static_cast<int>(*type));
        } else {
            reader.note("positionType is not 0, 1 or 2");
        }
    }
    if (auto count = reader.number("maxParticles")) {
        // Clamping happens while the value is still a double, because converting one outside the
        // int range is undefined. With the limit of 10000, 250.7 becomes 250, 20000 becomes 10000
        // and -5 becomes 0, and each of these is noted.
        const double clamped = std::clamp(std::trunc(*count), 0.0, static_cast<double>(kMaxParticlesLimit));
        if (clamped != *count) reader.note("maxParticles clamped to " + std::to_string(static_cast<int>(clamped)));
        config.maxParticles = static_cast<int>(clamped);
    }
    // Must run before the emission rate is derived below, which divides by life.
    if (config.life < 0) {
        reader.note("negative particleLifespan clamped to 0");
        config.life = 0;
    }
    // Folds every negative duration into the one marker value, so -5 is stored as -1. This is not
    // noted as a problem.
    if (config.duration < 0) config.duration = kDurationForever;

    if (auto rate = reader.number("emissionRate")) {
        config.emissionRate = std::max(0.0f, static_cast<float>(*rate));
    } else {
        // Rate that keeps the pool about full: 200 particles living 4 seconds give 50 per second.
        // A zero life gives a rate of 0 instead of a division by zero. An emissionRate of the
        // wrong type ends up here too.
        config.emissionRate = config.life > 0 ? static_cast<float>(config.maxParticles) / config.life : 0.0f;
    }

    const auto src = reader.number("blendFuncSource");
    const auto dst = reader.number("blendFuncDestination");
    // One factor is enough; the missing one is taken from the default blend function. Both are
    // then checked as a pair, so one bad factor leaves the whole default pair in place.
    if (src || dst) {
        const BlendFunc fallback = ParticleConfig{}.blendFunc;
        const double s = src.value_or(fallback.src), d = dst.value_or(fallback.dst);
        if (isBlendFactor(s) && isBlendFactor(d)) {
            config.blendFunc = {static_cast<uint32_t>(s), static_cast<uint32_t>(d)};
        } else {
            reader.note("blend factors are not GL blend factors");
        }
    }

    if (auto name = reader.string("textureFileName")) config.textureFileName = *name;
    // With Skip the key is not even looked up, so texturePng stays empty and a broken picture is
    // not reported.
    if (picture == EmbeddedPicture::Unpack) readEmbeddedPicture(reader, config);

    if (!problems.empty()) {
        // Joins the notes with "; " in the order they were found, leaving out the separator before
        // the first.
        std::string joined;
        for (const std::string& problem : problems) joined += (joined.empty() ? "" : "; ") + problem;
        log("particles: %s: %s (defaults used)", nameForLog.c_str(), joined.c_str());
    }
    return config;
}

std::optional<ParticleConfig> parseParticleConfig(std::string_view bytes, const std::string& nameForLog,
                                                  EmbeddedPicture picture) {
    // A parse failure is passed on without a log call here; parsePlist receives the name for its
    // own use.
    auto root = parsePlist(bytes, nameForLog);
    if (!root) return std::nullopt;
    if (!root->isDict()) {
        log("particles: %s holds no dict", nameForLog.c_str());
        return std::nullopt;
    }
    return particleConfigFromPlist(*root, nameForLog, picture);
}

std::optional<ParticleConfig> loadParticleConfig(const std::string& file, EmbeddedPicture picture) {
    const auto bytes = FileUtils::instance().getStringFromFile(file);
    if (!bytes) {
        log("particles: cannot read %s", file.c_str());
        return std::nullopt;
    }
    // The view refers to the string held by bytes, which lives until this call returns.
    return parseParticleConfig(*bytes, file, picture);
}

}  // namespace tarnel
