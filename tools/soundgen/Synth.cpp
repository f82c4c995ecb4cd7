/*
 * Computes effects and the music loop as mono float samples. synthesiseEffect seeds one Noise from
 * the recipe and hands it to the function for the recipe's family, which mixes sweeps, bells and
 * filtered noise into a Buffer; synthesiseMusic builds its loop from bells alone. The add
 * functions sum into the buffer, so layers may overlap and exceed 1 until normalise scales the
 * finished result. The Noise object is shared by reference through a whole effect, so an extra or
 * moved draw changes what follows it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace soundgen {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// xorshift32: the same numbers on every machine.
class Noise {
public:
    // A state of 0 would stay 0 for good under shifts and XORs, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // -1..1
    float white() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 23) - 1.f; }
    // lo..hi
    float range(float lo, float hi) { return lo + (hi - lo) * (white() * 0.5f + 0.5f); }

private:
    uint32_t state_;
};

class LowPass {
public:
    // The factor is the share of the gap to the input closed per sample. For 900 Hz at 44100
    // samples a second it is about 0.12.
    LowPass(float cutoffHz, int rate) : a_(1.f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate))) {}
    // The output is remembered between calls, so samples must be fed in order and each signal
    // needs its own filter.
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

class HighPass {
public:
    HighPass(float cutoffHz, int rate) : low_(cutoffHz, rate) {}
    // What the low-pass filter removes is what remains here.
    float operator()(float x) { return x - low_(x); }

private:
    LowPass low_;
};

struct Buffer {
    int rate;
    std::vector<float> samples;
    Buffer(int sampleRate, float seconds)
        : rate(sampleRate), samples(static_cast<size_t>(seconds * static_cast<float>(sampleRate)), 0.f) {}
    // Negative times become index 0, since converting a negative float to size_t is undefined. The
    // result may lie past the end, so callers also check samples.size().
    size_t at(float seconds) const { return static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(rate)); }
    float time(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

// Attack then exponential decay with time constant `decay`.
float pluckEnvelope(float t, float attack, float decay) {
    // Climbs in a straight line to 1 during the attack; one `decay` later the level is about 0.37.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Rises over `fade` seconds at both ends of a `length`-second sound.
float edgeEnvelope(float t, float length, float fade) {
    // With length 1.2 and fade 0.08, the level at 0.04 s is 0.5. Times outside the sound give 0.
    return std::clamp(std::min(t, length - t) / fade, 0.f, 1.f);
}

// A bell-like tone: a sine and a soft inharmonic partial, added at `start`.
void addBell(Buffer& out, float start, float frequency, float gain, float decay) {
    for (size_t i = out.at(start); i < out.samples.size(); ++i) {
        const float t = out.time(i) - start;
        const float env = pluckEnvelope(t, 0.004f, decay);
        // Stops once the tail is inaudible, about 9.2 decays after the attack. The test on t is
        // needed because the envelope also starts at 0, which would otherwise end the loop at the
        // first sample.
        if (env < 1e-4f && t > 0.01f) break;
        out.samples[i] += gain * env *
                          (std::sin(kTwoPi * frequency * t) + 0.3f * std::sin(kTwoPi * frequency * 2.76f * t));
    }
}

// A sine sliding exponentially from f0 to f1 over its length.
void addSweep(Buffer& out, float start, float length, float f0, float f1, float gain, float decay) {
    float phase = 0;
    const size_t end = std::min(out.samples.size(), out.at(start + length));
    for (size_t i = out.at(start); i < end; ++i) {
        const float t = out.time(i) - start;
        // The slide covers equal pitch ratios in equal times: halfway from 160 to 70 Hz it is at
        // about 106 Hz. Both frequencies must be above 0.
        const float f = f0 * std::pow(f1 / f0, t / length);
        // The phase is summed step by step because the frequency changes; multiplying the current
        // frequency by t would give the wrong pitch.
        phase += kTwoPi * f / static_cast<float>(out.rate);
        // The edge envelope brings the sweep to 0 at its end, where a decay cut short would click.
        out.samples[i] += gain * pluckEnvelope(t, 0.003f, decay) * edgeEnvelope(t, length, 0.004f) * std::sin(phase);
    }
}

// Band-limited noise shaped by `envelope(t)`.
template <typename Envelope>
void addNoise(Buffer& out, Noise& noise, float start, float length, float lowHz, float highHz, float gain,
              Envelope envelope) {
    // The filters are created per call, so each burst starts from silence with no trace of the one
    // before.
    HighPass high(lowHz, out.rate);
    LowPass low(highHz, out.rate);
    const size_t end = std::min(out.samples.size(), out.at(start + length));
    for (size_t i = out.at(start); i < end; ++i) {
        const float t = out.time(i) - start;
        // One noise value is drawn per sample even where the envelope is 0. The high-pass and
        // low-pass in turn leave the band between lowHz and highHz.
        out.samples[i] += gain * envelope(t) * low(high(noise.white()));
    }
}

void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // A silent buffer is left alone, which avoids dividing by 0. Otherwise quiet sounds are raised
    // as well as loud ones lowered: a loudest sample of 1.4 with peak 0.7 halves everything.
    if (loudest <= 0) return;
    for (float& s : samples) s *= peak / loudest;
}

// --- Families

Buffer click(const SoundRecipe& recipe, Noise& noise, int rate) {
    Buffer out(rate, 0.09f);
    const float pitch = recipe.variant == "button" ? noise.range(900, 1200) : noise.range(1500, 2100);
    addSweep(out, 0, 0.08f, pitch, pitch * 0.7f, 1.f, 0.012f);
    addNoise(out, noise, 0, 0.006f, 2000, 9000, 0.5f, [](float t) { return 1.f - t / 0.006f; });
    return out;
}

Buffer sparkle(Noise& noise, int rate) {
    Buffer out(rate, 1.0f);
    // Rising notes of a major pentatonic, high up.
    constexpr float kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    // Gives 7 to 12 notes. The last can start at about 0.58 s at the latest, inside the one-second
    // buffer.
    const int count = 7 + static_cast<int>(noise.next() % 6);
    for (int n = 0; n < count; ++n) {
        const float start = 0.05f * static_cast<float>(n) + noise.range(0, 0.03f);
        // Each note may skip up to two steps ahead, and 10 is the last index of kScale, so the
        // highest note is two octaves above 1046.5 Hz.
        const int step = std::min(10, n + static_cast<int>(noise.next() % 3));
        const float frequency = 1046.5f * std::pow(2.f, kScale[step] / 12.f);
        addBell(out, start, frequency, 0.35f, 0.09f + noise.range(0, 0.05f));
    }
    return out;
}

Buffer water(const SoundRecipe& recipe, Noise& noise, int rate) {
    if (recipe.variant == "spray") {
        Buffer out(rate, 0.6f);
        addNoise(out, noise, 0, 0.6f, 3000, 12000, 1.f, [](float t) { return pluckEnvelope(t, 0.02f, 0.2f); });
        return out;
    }
    if (recipe.variant == "steam") {
        Buffer out(rate, 1.5f);
        addNoise(out, noise, 0, 1.5f, 1500, 9000, 1.f,
                 [](float t) { return std::sin(std::numbers::pi_v<float> * t / 1.5f); });
        return out;
    }
    Buffer out(rate, 1.4f);
    addNoise(out, noise, 0, 1.4f, 300, 4000, 0.8f, [](float t) {
        // The second factor swings between 0.6 and 1 seven times a second, so the flow is not a
        // flat hiss.
        return edgeEnvelope(t, 1.4f, 0.15f) * (0.8f + 0.2f * std::sin(kTwoPi * 7.f * t));
    });
    // Drops landing.
    for (int d = 0; d < 24; ++d) addSweep(out, noise.range(0.05f, 1.3f), 0.03f, noise.range(1500, 3500),
                                          noise.range(600, 1200), 0.25f, 0.01f);
    return out;
}

Buffer swish(const SoundRecipe& recipe, Noise& noise, int rate) {
    const bool fine = recipe.variant == "comb" || recipe.variant == "brush" || recipe.variant == "powder";
    const float strokes = recipe.variant == "towel" || recipe.variant == "rub" || recipe.variant == "shampoo" ? 3.f : 2.f;
    const float length = 0.8f;
    Buffer out(rate, length);
    addNoise(out, noise, 0, length, fine ? 1500.f : 400.f, fine ? 8000.f : 3000.f, 1.f, [=](float t) {
        // The absolute sine has one hump per stroke: 3 strokes in 0.8 s last about 0.27 s each.
        // The power of 1.5 narrows the humps and so widens the pauses.
        return edgeEnvelope(t, length, 0.03f) * std::pow(std::abs(std::sin(std::numbers::pi_v<float> * strokes * t / length)), 1.5f);
    });
    if (recipe.variant == "comb") {
        // Fourteen ticks, 0.05 s apart from 0.05 to 0.7 s, stand for the teeth of the comb.
        for (int tick = 0; tick < 14; ++tick) addSweep(out, 0.05f + 0.05f * static_cast<float>(tick), 0.01f, 4000, 3000, 0.3f, 0.004f);
    }
    if (recipe.variant == "mask") addSweep(out, 0, length, 180, 120, 0.15f, 0.5f);  // something soft and squishy
    return out;
}

Buffer motor(const SoundRecipe& recipe, Noise& noise, int rate) {
    const bool buzz = recipe.variant == "trimmer" || recipe.variant == "razer" || recipe.variant == "razor";
    const float length = 1.2f;
    Buffer out(rate, length);
    const float hum = buzz ? noise.range(120, 170) : noise.range(85, 110);
    LowPass tone(buzz ? 2500.f : 900.f, rate);
    float phase = 0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const float t = out.time(i);
        // Here the phase counts whole cycles, not radians; its fractional part becomes a sawtooth
        // from -1 to 1 on the next line.
        phase += hum / static_cast<float>(rate);
        const float saw = 2.f * (phase - std::floor(phase)) - 1.f;
        const float wobble = 1.f + 0.15f * std::sin(kTwoPi * 9.f * t);
        out.samples[i] += 0.6f * edgeEnvelope(t, length, 0.08f) * wobble * tone(saw);
    }
    // The motors that do not buzz get a layer of rushing air over the hum.
    if (!buzz) addNoise(out, noise, 0, length, 200, 5000, 0.5f, [=](float t) { return edgeEnvelope(t, length, 0.1f); });
    return out;
}

Buffer snip(Noise& noise, int rate) {
    Buffer out(rate, 0.45f);
    // Two strokes 0.2 s apart, each a short noise burst followed 0.01 s later by a metallic ring.
    for (float at : {0.02f, 0.22f}) {
        addNoise(out, noise, at, 0.05f, 2500, 11000, 1.f, [](float t) { return pluckEnvelope(t, 0.001f, 0.012f); });
        addSweep(out, at + 0.01f, 0.04f, 3200, 2600, 0.4f, 0.01f);
    }
    return out;
}

Buffer pop(const SoundRecipe& recipe, Noise& noise, int rate) {
    Buffer out(rate, 0.18f);
    // Picking something out slides up from 300 to 900 Hz; the other pops fall from 900 to 250 Hz.
    const bool upward = recipe.variant == "pick out";
    addSweep(out, 0, 0.16f, upward ? 300.f : 900.f, upward ? 900.f : 250.f, 1.f, 0.05f);
    addNoise(out, noise, 0, 0.01f, 1000, 6000, 0.4f, [](float t) { return 1.f - t / 0.01f; });
    return out;
}

Buffer thud(Noise& noise, int rate) {
    Buffer out(rate, 0.25f);
    addSweep(out, 0, 0.22f, 160, 70, 1.f, 0.06f);
    addNoise(out, noise, 0, 0.05f, 100, 1200, 0.5f, [](float t) { return pluckEnvelope(t, 0.002f, 0.015f); });
    return out;
}

Buffer rip(Noise& noise, int rate) {
    Buffer out(rate, 0.4f);
    // Crackles coming faster, over a tearing hiss.
    addNoise(out, noise, 0, 0.4f, 1500, 7000, 0.5f, [](float t) { return t / 0.4f * edgeEnvelope(t, 0.4f, 0.02f); });
    for (int c = 0; c < 40; ++c) {
        // The square root squeezes the crackles together: the first gap is about 0.06 s and the
        // last about 0.005 s. The final one starts near 0.375 s, so it fits in the buffer.
        const float at = 0.38f * std::sqrt(static_cast<float>(c) / 40.f);
        addNoise(out, noise, at, 0.004f, 2000, 10000, 0.8f, [](float) { return 1.f; });
    }
    return out;
}

Buffer chime(Noise& noise, int rate) {
    Buffer out(rate, 0.7f);
    const float root = noise.range(700, 900);
    addBell(out, 0, root, 0.5f, 0.15f);
    // The second bell enters while the first still rings, at 1.26 times its frequency, roughly a
    // major third higher.
    addBell(out, 0.12f, root * 1.26f, 0.5f, 0.2f);
    return out;
}

}  // namespace

std::vector<float> synthesiseEffect(const SoundRecipe& recipe, int sampleRate) {
    Noise noise(recipe.seed);
    Buffer out = [&] {
        switch (recipe.family) {
            case EffectFamily::Click: return click(recipe, noise, sampleRate);
            case EffectFamily::Sparkle: return sparkle(noise, sampleRate);
            case EffectFamily::Water: return water(recipe, noise, sampleRate);
            case EffectFamily::Swish: return swish(recipe, noise, sampleRate);
            case EffectFamily::Motor: return motor(recipe, noise, sampleRate);
            case EffectFamily::Snip: return snip(noise, sampleRate);
            case EffectFamily::Pop: return pop(recipe, noise, sampleRate);
            case EffectFamily::Thud: return thud(noise, sampleRate);
            case EffectFamily::Rip: return rip(noise, sampleRate);
            case EffectFamily::Chime: break;
        }
        return chime(noise, sampleRate);
    }();
    normalise(out.samples, 0.7f);  // headroom: MP3 overshoots the peak a little
    // The samples are a member of a local, which a plain return would copy; the move hands the
    // vector over.
    return std::move(out.samples);
}

std::vector<float> synthesiseMusic(int sampleRate) {
    // Four bars of 4/4 at 96 beats a minute over C, A minor, F, G; a soft bell melody, round bass.
    constexpr float kBeat = 60.f / 96.f;
    constexpr int kBars = 4;
    // A beat lasts 0.625 s, so sixteen beats make a loop of 10 s.
    Buffer out(sampleRate, kBeat * 4 * kBars);
    constexpr float kBass[kBars] = {130.81f, 110.00f, 87.31f, 98.00f};
    // Semitones above C5 per eighth note, -1 for a rest; the last bar leaves room for the tails.
    constexpr int kMelody[kBars][8] = {
        {0, 4, 7, 4, 9, 7, 4, 2}, {0, 4, 9, 7, 4, 2, 0, -1}, {5, 9, 12, 9, 7, 5, 4, 2}, {7, 11, 14, 11, 7, -1, -1, -1}};
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = kBeat * 4 * static_cast<float>(bar);
        for (int beat : {0, 2}) addBell(out, barStart + kBeat * static_cast<float>(beat), kBass[bar], 0.35f, 0.5f);
        for (int eighth = 0; eighth < 8; ++eighth) {
            if (kMelody[bar][eighth] < 0) continue;
            // Twelve semitones double the frequency, so 12 in the table gives 1046.5 Hz. Rests
            // were skipped above, since -1 would sound as a note just below C5.
            const float frequency = 523.25f * std::pow(2.f, static_cast<float>(kMelody[bar][eighth]) / 12.f);
            // Eighth notes are 0.3125 s apart but ring much longer, so neighbouring notes blend.
            addBell(out, barStart + kBeat * 0.5f * static_cast<float>(eighth), frequency, 0.25f, 0.25f);
        }
    }
    // The loop ends where it starts: tails fade out over the last beat.
    const size_t fadeFrom = out.at(out.time(out.samples.size()) - kBeat);
    // A straight ramp from 1 at about 9.375 s down to nearly 0 at the last sample, so the jump
    // back to the start does not click.
    for (size_t i = fadeFrom; i < out.samples.size(); ++i)
        out.samples[i] *= static_cast<float>(out.samples.size() - i) / static_cast<float>(out.samples.size() - fadeFrom);
    normalise(out.samples, 0.6f);
    return std::move(out.samples);
}

}  // namespace soundgen
