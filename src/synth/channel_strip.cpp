// Channel strip. All sends are taken after the effects; the reverb and delay
// sends follow the output level, the aux sends do not, so a channel muted in the
// master can still feed other channels.
#include "synth/channel_strip.h"

#include <algorithm>

#include "synth/dsp.h"
#include "dsp/finite.h"
#include "synth/patch.h"

namespace velmora {

namespace {

constexpr uint32_t kChannelDelayMask = 2047;
constexpr uint32_t kStageSlice = 16;

// dst += src * gain over count samples.
inline void mixInto(float* dst, const float* src, uint32_t count, float gain) {
    for (uint32_t i = 0; i < count; ++i) dst[i] += src[i] * gain;
}

}  // namespace

void ChannelStrip::reset(float* delayLeft, float* delayRight) {
    shaper.reset();
    delay.init(delayLeft, delayRight, kChannelDelayMask);
    compressor.initialState();
    dcBlocker1.reset();
    dcBlocker2.reset();
}

void ChannelStrip::setup(const float* q) {
    using namespace channelparam;
    outputLevel = q[kOutputLevel] / 128.0f * 0.6f;
    reverbSend = q[kReverbSend] / 128.0f * 0.6f * outputLevel;
    delaySend = q[kDelaySend] / 128.0f * 0.6f * outputLevel;
    aux1Send = q[kAux1Send] / 128.0f * 0.6f;
    aux2Send = q[kAux2Send] / 128.0f * 0.6f;
    aux1Return = q[kAux1Return] / 128.0f;
    aux2Return = q[kAux2Return] / 128.0f;
    effectOrder = dsp::roundToInt(q[kEffectOrder]);
    shaper.setup(q[kShaper], q[kShaper + 1], q[kShaper + 2], q[kShaper + 3]);
    delay.setup(q + kDelay, kChannelDelayTimeStep);
    compressor.setup(q + kCompressor);
    bassShelf.setup(q[kBassShelf]);
}

void ChannelStrip::clearState() {
    dcBlocker1.reset();
    bassShelf.clearState();
    shaper.reset();
    dcBlocker2.reset();
    delay.init(delay.leftLine, delay.rightLine, delay.mask);
    compressor.clearState();
}

bool ChannelStrip::process(float* channel, uint32_t frameCount, const MixBuses& buses) {
    const uint32_t samples = 2 * frameCount;
    if (aux1Return != 0.0f) mixInto(channel, buses.aux1, samples, aux1Return);
    if (aux2Return != 0.0f) mixInto(channel, buses.aux2, samples, aux2Return);
    // The stages take short slices in turn. Each stage's recursion is bound by
    // its latency, not by arithmetic: within a slice the CPU already works on
    // the next stage's first frames while the last stage's are still coming.
    // With nothing between them the two DC blockers share one walk.
    const bool blockersMeet = compressor.isOff() && bassShelf.enabled == 0 &&
                              (shaper.type & 15) == 0 && effectOrder == 0;
    for (uint32_t start = 0; start < frameCount; start += kStageSlice) {
        const uint32_t n = std::min(kStageSlice, frameCount - start);
        float* slice = channel + 2 * start;
        if (blockersMeet) {
            StereoDcBlocker::processPair(dcBlocker1, dcBlocker2, slice, n);
            delay.processChannel(slice, n);
            continue;
        }
        dcBlocker1.process(slice, n);
        compressor.process(slice, n);
        bassShelf.process(slice, n);
        if (effectOrder == 0) {
            shaper.processStereo(slice, n);
            dcBlocker2.process(slice, n);
            delay.processChannel(slice, n);
        } else {
            delay.processChannel(slice, n);
            shaper.processStereo(slice, n);
            dcBlocker2.process(slice, n);
        }
    }
    // A NaN stays in every recursion it reaches and so shows in the block, or
    // in a later one when it comes round a delay line. Only the bit crusher can
    // hide one (it turns NaN into a number): behind it the states before it are
    // read too.
    const bool finite =
        allFinite(channel, samples) &&
        ((shaper.type & 15) != kBitCrusher ||
         (dcBlocker1.stateIsFinite() && compressor.stateIsFinite() && bassShelf.stateIsFinite()));
    if (!finite) {
        clearState();
        std::fill_n(channel, samples, 0.0f);
    }
    if (reverbSend != 0.0f) {
        for (uint32_t i = 0; i < frameCount; ++i) {
            buses.reverb[i] += (channel[2 * i] + channel[2 * i + 1]) * reverbSend;
        }
    }
    if (delaySend != 0.0f) {
        for (uint32_t i = 0; i < frameCount; ++i) {
            buses.delay[i] += (channel[2 * i] + channel[2 * i + 1]) * delaySend;
        }
    }
    if (aux1Send != 0.0f) mixInto(buses.aux1, channel, samples, aux1Send);
    if (aux2Send != 0.0f) mixInto(buses.aux2, channel, samples, aux2Send);
    mixInto(buses.master, channel, samples, outputLevel);
    return finite;
}

}  // namespace velmora
