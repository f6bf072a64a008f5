// Sets real synthesizer units up from a song's bytes and reports their
// coefficients as musical figures.
#include "patch_description.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "synth/channel_strip.h"
#include "synth/compressor.h"
#include "synth/dsp.h"
#include "synth/patch.h"
#include "synth/reverb.h"
#include "synth/stereo_delay.h"
#include "synth/tone_filter.h"
#include "synth/voice.h"

namespace velmora {

namespace {

// Every figure assumes this rate. Both public entry points set the synthesizer to it before any
// unit is set up.
constexpr uint32_t kSampleRate = 44100;
constexpr double kRate = kSampleRate;
// M_PI is not standard C++ (mingw gives it only on request).
constexpr double kPi = 3.14159265358979323846;

// Formats into a 512-byte stack buffer, so one call appends at most 511 characters. vsnprintf cuts
// longer output and still ends it with a terminator.
void appendf(std::string& out, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// Amplitude ratio to dB: 0.5 gives -6.0, and 0 gives -inf, which printf writes as "-inf".
double decibels(double gain) {
    return 20.0 * std::log10(gain);
}

// Time to fall 60 dB for a factor applied once every `period` seconds.
double secondsTo60dB(double factor, double period) {
    // Falling 60 dB takes n steps with factor^n = 10^-3, so n = 3 / -log10(factor). A factor of
    // 0.9 every 10 ms takes 65.6 steps, 0.656 s. A factor of 1 or more never falls and gives
    // INFINITY.
    if (factor <= 0.0) return period;  // gone after one step
    return factor < 1.0 ? 3.0 * period / -std::log10(factor) : INFINITY;
}

// Time constant in ms of a one-pole smoother moving `step` of the way per sample.
double smoothingMs(double step) {
    // The remaining distance shrinks by 1 - step each sample, so the time constant is -1 / ln(1 -
    // step) samples. A step of 0.001 gives 999.5 samples, 22.7 ms. A step of 1 or more lands at
    // once and gives 0.
    return step >= 1.0 ? 0.0 : 1000.0 / (kRate * -std::log(1.0 - step));
}

// Corner of a one-pole low-pass s += c * (x - s) running at the sample rate.
double onePoleCornerHz(double c) {
    // Matches the pole at 1 - c to exp(-2π f / rate). c = 0.1 gives 0.10536 × 44100 / 2π, about
    // 739.5 Hz.
    return c >= 1.0 ? INFINITY : -std::log(1.0 - c) * kRate / (2.0 * kPi);
}

// Tuned frequency of a state-variable recursion with coefficient F run `oversampling` times a
// sample.
double stateVariableHz(double F, int oversampling) {
    // Inverts F = 2 sin(π f / (oversampling × rate)). Clamping F / 2 at 1 caps the result at half
    // the oversampled rate. F = 0.1 with oversampling 2 gives 88200 / π × asin(0.05), about 1404
    // Hz.
    return oversampling * kRate / kPi * std::asin(std::min(F / 2.0, 1.0));
}

// Gain of a copy of the filter for a sine of `hz` after it settles; 0 Hz is a
// constant and half the sample rate a signal of alternating signs. The input is
// quiet (-36 dBFS) because the ladder's last stage saturates near full scale: the
// figure is the small-signal response.
constexpr float kProbeLevel = 1.0f / 64.0f;

double filterGain(const Filter& setUp, double hz) {
    // Works on a copy, so the described voice's filter is left as it was, and resets the copy so
    // every probe starts alike.
    Filter filter = setUp;
    filter.reset();
    const auto input = [hz](int i) {
        if (hz == 0.0) return kProbeLevel;
        // A sine sampled at half the rate would be sin(π i), all zeros, so that frequency is
        // probed with alternating signs instead.
        if (hz >= kRate / 2.0) return i % 2 == 0 ? kProbeLevel : -kProbeLevel;
        return kProbeLevel * static_cast<float>(std::sin(2.0 * kPi * hz * i / kRate));
    };
    // Settle for at least 4096 samples, then measure at least two cycles.
    const int settle = std::max(4096, static_cast<int>(4.0 * kRate / std::max(hz, 1.0)));
    const int measure = std::max(8192, static_cast<int>(2.0 * kRate / std::max(hz, 1.0)));
    double in = 0.0, out = 0.0;
    for (int i = 0; i < settle + measure; ++i) {
        const float x = input(i);
        float y = x;
        filter.process(&y, &y, 1);
        if (i >= settle) {
            in += static_cast<double>(x) * x;
            out += static_cast<double>(y) * y;
        }
    }
    return std::sqrt(out / in);
}

// The frequency where a low- or high-pass copy of the filter is 3 dB under its
// pass band (its gain for a constant, or at half the sample rate), searched
// between 2 Hz and half the sample rate.
double filterCornerHz(const Filter& filter, bool highPass) {
    double low = 2.0, high = kRate / 2.0;
    // Pass-band gain over √2 is the -3 dB level. The pass band is measured at 0 Hz for a low-pass
    // and at half the rate for a high-pass.
    const double reference = filterGain(filter, highPass ? high : 0.0) / std::sqrt(2.0);
    // Bisection on a log scale: the 13.4 octaves from 2 Hz to 22050 Hz halve each step, under a
    // millionth of an octave after 24 steps.
    for (int i = 0; i < 24; ++i) {
        const double middle = std::sqrt(low * high);
        const bool passes = filterGain(filter, middle) >= reference;
        (passes != highPass ? low : high) = middle;
    }
    // A filter that never drops 3 dB converges to half the rate, which describeFilters then
    // reports as having no corner.
    return std::sqrt(low * high);
}

// Indexed by the mode's low three bits, so every byte value finds an entry. LFO waves 5 to 7 all
// read as saw.
const char* kOscillatorModes[8] = {"off",   "triangle-saw",   "pulse",     "sine",
                                   "noise", "phase-mod sine", "aux bus 1", "aux bus 2"};
const char* kFilterModes[8] = {"off",   "low-pass", "band-pass",       "high-pass",
                               "notch", "all",      "ladder low-pass", "ladder high-pass"};
const char* kLfoWaves[8] = {"saw",         "triangle", "square", "sine",
                            "random step", "saw",      "saw",    "saw"};

void describeOscillators(std::string& out, const Voice& voice) {
    for (int n = 0; n < 3; ++n) {
        // A copy, because its note is set and updatePitch is called on it while the voice is
        // const.
        Oscillator o = voice.oscillators[n];
        const int mode = o.waveform & 7;
        appendf(out, "  oscillator %d: %s%s", n + 1, kOscillatorModes[mode],
                (o.flags & 1) ? " (multiplies)" : "");
        if (mode == 0) {
            out += "\n";
            continue;
        }
        // Pitch is taken for note 69 plus the voice's transpose, so the printed Hz includes the
        // transpose.
        o.note = 69.0f + voice.transpose;
        o.updatePitch();
        appendf(out, ", tune %+.1f cents (note 69 plays %.2f Hz), level %.1f dB",
                100.0 * o.pitchOffset, o.increment * kRate / 4294967296.0, decibels(o.level));
        if (mode == 1 || mode == 2) {
            appendf(out, ", width %.1f %%", 100.0 * (o.width / 4294967296.0));
        }
        if (mode == 4) {
            appendf(out, ", noise band %.1f Hz, Q %.2f", stateVariableHz(o.noiseCutoff, 1),
                    1.0 / o.noiseDamping);
        }
        out += "\n";
    }
}

void describeFilters(std::string& out, const Voice& voice) {
    static const char* kRouting[3] = {"filter 1 only", "serial", "parallel"};
    for (int n = 0; n < 2; ++n) {
        const Filter& f = voice.filters[n];
        const int mode = f.mode & 7;
        appendf(out, "  filter %d: %s", n + 1, kFilterModes[mode]);
        // Corners are searched only for modes 1, 3, 6 and 7. Modes 3 and 7 are searched as
        // high-passes.
        if (mode == 1 || mode == 3 || mode >= 6) {
            const double corner = filterCornerHz(f, mode == 3 || mode == 7);
            // A corner within 1 % of half the rate means the search found no edge.
            if (corner < 0.99 * kRate / 2.0) {
                appendf(out, ", -3 dB at %.1f Hz", corner);
            } else {
                appendf(out, ", -3 dB at none below %.0f Hz", kRate / 2.0);
            }
        }
        // The state-variable modes are tuned with oversampling 2, and their Q is the reciprocal of
        // damping.
        if (mode >= 1 && mode <= 5) {
            appendf(out, ", tuned to %.1f Hz, Q %.2f", stateVariableHz(f.cutoff, 2),
                    1.0 / f.damping);
        }
        if (mode >= 6) appendf(out, ", resonance feedback %.3f", f.ladderK);
        out += "\n";
    }
    // Routing 0 is filter 1 only and 2 is parallel; any other value counts as serial.
    const int routing = voice.filterRouting == 0 ? 0 : voice.filterRouting == 2 ? 2 : 1;
    appendf(out, "  filter routing: %s", kRouting[routing]);
    if (routing == 2) {
        appendf(out, ", filter 1 %.1f dB, filter 2 %.1f dB", decibels(voice.filter1Gain),
                decibels(voice.filter2Gain));
    }
    out += "\n";
}

void describeEnvelope(std::string& out, const char* name, const Envelope& e) {
    // Envelopes are timed in blocks, each lasting blockLength / rate seconds.
    const double block = dsp::gRate.blockLength / kRate;
    // The level climbs attackStep per block up to 128, so a step of 4 takes 32 blocks.
    const double attackBlocks = std::ceil(128.0 / e.attackStep);
    const double slope = decibels(e.slopeFactor) / block;
    appendf(out,
            "  %s envelope: attack %.1f ms, decay to -60 dB %.1f ms, sustain %.1f dB, "
            "slope %+.2f dB/s, release to -60 dB %.1f ms, gain %.1f dB\n",
            name, 1000.0 * attackBlocks * block, 1000.0 * secondsTo60dB(e.decayFactor, block),
            decibels(e.sustainLevel / 128.0), slope, 1000.0 * secondsTo60dB(e.releaseFactor, block),
            decibels(e.gain));
}

void describeLfo(std::string& out, int n, const Lfo& l, double beatSeconds) {
    // The phase advances once per block, and 2^32 is a full cycle. At 0.5 s a beat, a 0.5 Hz LFO
    // lasts 2 s, printed as 4 beats. A stopped LFO prints inf beats.
    const double hz = l.phaseStep / 4294967296.0 * kRate / dsp::gRate.blockLength;
    appendf(out,
            "  LFO %d: %s, %.3f Hz (a cycle is %.3f beats), start %.0f degrees, amount %+.1f "
            "offset %+.1f parameter units%s%s\n",
            n, kLfoWaves[l.waveform & 7], hz, hz > 0.0 ? 1.0 / hz / beatSeconds : INFINITY,
            360.0 * (l.startPhase / 4294967296.0), l.amount, l.offset,
            l.keySync ? ", key sync" : "", l.oneShot ? ", one shot" : "");
}

void describeDelay(std::string& out, const char* name, const StereoDelay& d, double beatSeconds) {
    // A zero wet level is reported only as off.
    if (d.wet == 0.0f) {
        appendf(out, "  %s: off\n", name);
        return;
    }
    const double left = d.timeLeft / kRate, right = d.timeRight / kRate;
    // Negative wet prints as its magnitude plus "inverted". The right phase offset is read as
    // signed, so it falls between -180 and +180 degrees.
    appendf(out,
            "  %s: wet %.1f dB%s, dry %.1f dB, feedback %+.1f %%, time left %.1f ms (%.3f "
            "beats), right %.1f ms (%.3f beats), modulation %.3f Hz, depth %.2f ms, right "
            "phase %+.0f degrees\n",
            name, decibels(std::fabs(d.wet)), d.wet < 0.0f ? " inverted" : "", decibels(d.dry),
            100.0 * d.feedback, 1000.0 * left, left / beatSeconds, 1000.0 * right,
            right / beatSeconds, d.modulationStep * kRate / 4294967296.0,
            1000.0 * d.modulationDepth / kRate,
            360.0 * static_cast<int32_t>(d.modulationPhaseOffset) / 4294967296.0);
}

void describeCompressor(std::string& out, const char* name, const Compressor& c) {
    static const char* kModes[4] = {"peak linked", "RMS linked", "peak per side", "RMS per side"};
    // An off compressor still reports its lookahead delay.
    if (c.isOff()) {
        appendf(out, "  %s: off, lookahead delay %.2f ms\n", name, 1000.0 * c.lookahead / kRate);
        return;
    }
    const double threshold = 1.0 / c.thresholdReciprocal;
    // The gain the detector asks for at twice the threshold (6 dB over it).
    const double overBy6dB = 1.0 / (1.0 + c.ratio);
    appendf(out,
            "  %s: %s, threshold %.1f dBFS, ratio %.3f (gain %.1f dB at 6 dB over), attack "
            "%.2f ms, release %.2f ms, lookahead delay %.2f ms, output gain %.1f dB\n",
            name, kModes[c.mode & 3], decibels(threshold), c.ratio, decibels(overBy6dB),
            smoothingMs(c.attack), smoothingMs(c.release), 1000.0 * c.lookahead / kRate,
            decibels(c.outputGain));
}

const char* sourceName(uint8_t source) {
    static const char* kNames[12] = {"velocity",     "controller 1", "controller 2", "controller 3",
                                     "controller 4", "controller 5", "controller 6", "controller 7",
                                     "amp envelope", "mod envelope", "LFO 1",        "LFO 2"};
    // Sources 0 to 11 have names; every higher value is reported as key tracking.
    return source < 12 ? kNames[source] : "key tracking";
}

void describeProgramInto(std::string& out, const Patch& patch, double beatSeconds) {
    float voiceParams[voiceparam::kCount];
    // Each patch byte becomes a float parameter, and Voice::setup turns them into the coefficients
    // the figures below read.
    for (int i = 0; i < voiceparam::kCount; ++i) voiceParams[i] = patch.byte(i);
    auto voice = std::make_unique<Voice>();
    voice->setup(voiceParams);
    appendf(out, "  polyphony %d, pan left %.1f dB right %.1f dB, transpose %+.0f semitones\n",
            patch.polyphony(), decibels(voice->panLeft), decibels(voice->panRight),
            voice->transpose);
    describeOscillators(out, *voice);
    describeFilters(out, *voice);
    appendf(out, "  shaper: type %d, drive %d, amount %d, extra %d (bytes)\n",
            patch.byte(voiceparam::kShaper), patch.byte(voiceparam::kShaper + 1),
            patch.byte(voiceparam::kShaper + 2), patch.byte(voiceparam::kShaper + 3));
    describeEnvelope(out, "amp", voice->ampEnvelope);
    describeEnvelope(out, "mod", voice->modEnvelope);
    describeLfo(out, 1, voice->lfo1, beatSeconds);
    describeLfo(out, 2, voice->lfo2, beatSeconds);

    float channelParams[channelparam::kCount];
    // The strip's parameters are the kCount bytes starting at kFirstByte.
    for (int i = 0; i < channelparam::kCount; ++i) {
        channelParams[i] = patch.byte(channelparam::kFirstByte + i);
    }
    auto strip = std::make_unique<ChannelStrip>();
    // Initial state comes before setup, in the same order describeGlobals uses.
    strip->compressor.initialState();
    strip->setup(channelParams);
    appendf(out,
            "  channel: output %.1f dB, reverb send %.1f dB, delay send %.1f dB, aux sends "
            "%.1f / %.1f dB, aux returns %.1f / %.1f dB, effect order %d\n",
            decibels(strip->outputLevel), decibels(strip->reverbSend), decibels(strip->delaySend),
            decibels(strip->aux1Send), decibels(strip->aux2Send), decibels(strip->aux1Return),
            decibels(strip->aux2Return), strip->effectOrder);
    const BassShelf& s = strip->bassShelf;
    if (s.enabled != 0) {
        // The biquad's gain at 0 Hz, (b0 + b1 + b2) / (1 + a1 + a2), is printed as the shelf's
        // boost.
        appendf(out, "  bass shelf: +%.1f dB below 150 Hz\n",
                decibels((s.b0 + s.b1 + s.b2) / (1.0 + s.a1 + s.a2)));
    } else {
        out += "  bass shelf: off\n";
    }
    describeDelay(out, "channel delay", strip->delay, beatSeconds);
    describeCompressor(out, "channel compressor", strip->compressor);
    for (int r = 0; r < patch.routeCount(); ++r) {
        const ModRoute route = patch.route(r);
        // The amount byte is centred on 64: 0 gives -1.000, 64 gives 0 and 127 gives +0.984.
        appendf(out, "  route %d: %s to byte %d, %+.3f units per unit\n", r + 1,
                sourceName(route.source), route.destination, (route.amount - 64) / 64.0);
    }
}

void describeGlobals(std::string& out, const uint8_t* bytes, double beatSeconds) {
    float g[GlobalParams::kCount];
    GlobalParams::toFloats(bytes, g);
    auto reverb = std::make_unique<Reverb>();
    reverb->reset();
    reverb->setup(g + GlobalParams::kReverb);
    // The longest comb holds the tail longest.
    const double tail = secondsTo60dB(reverb->combGain[Reverb::kCombs - 1],
                                      Reverb::kLineLength[Reverb::kCombs - 1] / kRate);
    appendf(out,
            "  reverb: tail to -60 dB %.2f s, damping corner %.0f Hz, output high-pass %.1f Hz, "
            "input %.1f dB\n",
            tail, onePoleCornerHz(reverb->damping), onePoleCornerHz(reverb->highPass),
            decibels(reverb->inputGain));
    // Two 32768-sample lines for the delay to be set up over. describeDelay reads only its
    // settings, so the lines live just for this call.
    std::vector<float> lines(2 * 32768);
    StereoDelay delay{};
    delay.init(lines.data(), lines.data() + 32768, 32767);
    delay.setup(g + GlobalParams::kDelay, kGlobalDelayTimeStep);
    describeDelay(out, "global delay", delay, beatSeconds);
    ToneFilter tone{};
    tone.setup(g[GlobalParams::kToneHighPass], g[GlobalParams::kToneLowPass]);
    appendf(out, "  master tone: high-pass %.1f Hz, ", onePoleCornerHz(tone.highPass));
    // A coefficient of exactly 1 follows the input, for which onePoleCornerHz would give infinity.
    if (tone.lowPass == 1.0f) {
        out += "low-pass bypassed\n";
    } else {
        appendf(out, "low-pass %.0f Hz\n", onePoleCornerHz(tone.lowPass));
    }
    auto compressor = std::make_unique<Compressor>();
    compressor->initialState();
    compressor->setup(g + GlobalParams::kCompressor);
    describeCompressor(out, "master compressor", *compressor);
}

}  // namespace

std::string describeProgram(const Patch& patch, double beatSeconds) {
    // Set first, so every setup below computes coefficients for 44100 Hz.
    dsp::setSampleRate(kSampleRate);
    std::string out;
    describeProgramInto(out, patch, beatSeconds);
    return out;
}

std::string describeSong(const SongLayout& layout) {
    dsp::setSampleRate(kSampleRate);
    // The first tempo entry, in microseconds a beat, else 0.5 s. 500000 µs prints as 120.00 bpm.
    const double beatSeconds = layout.tempo.count > 0 ? layout.tempoMicros(0) / 1e6 : 0.5;
    std::string out;
    out += "(patch bytes as written, before any modulation route)\n";
    appendf(out, "sample rate %u Hz, block %u frames (%.2f ms), first tempo %.2f bpm\n",
            kSampleRate, dsp::gRate.blockLength, 1000.0 * dsp::gRate.blockLength / kRate,
            60.0 / beatSeconds);
    out += "globals\n";
    describeGlobals(out, layout.globals, beatSeconds);
    const PatchBank bank(layout.bank);
    // Banks shorter than four bytes give no programs instead of a read past their end.
    const uint32_t programs = layout.bankSize >= 4 ? readLe32(layout.bank) / 4 : 0;
    for (uint32_t p = 0; p < programs; ++p) {
        appendf(out, "program %u\n", p);
        describeProgramInto(out, bank.patch(p), beatSeconds);
    }
    return out;
}

}  // namespace velmora
