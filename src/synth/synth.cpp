// The synthesizer frame: initialisation, global parameters, the block scheduler
// (control pass, then audio pass through voices, strips and the master chain),
// the output copy and the meters.
#include "synth/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/finite.h"
#include "dsp/float_mode.h"
#include "synth/params.h"
#include "synth/patch.h"
#include "synth/voice_lanes.h"

namespace velmora {

namespace {

constexpr float kPeakMeterDecay = 0.9999f;

}  // namespace

void Synth::init(const uint8_t* patchBank, uint32_t sampleRate) {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    sampleRate_ = sampleRate;
    dsp::setSampleRate(sampleRate);
    speech_.setSampleRate(sampleRate);
    patchBank_ = patchBank;
    for (int v = 0; v < kVoices; ++v) {
        voiceChannel_[v] = -1;
        voices_[v].reset();
    }
    for (int c = 0; c < kChannels; ++c) {
        channelControls_[c].controllers[6] = 127;
        channelStrips_[c].reset(channelDelayLines_[c][0], channelDelayLines_[c][1]);
    }
    reverb_.reset();
    globalDelay_.init(globalDelayLines_[0], globalDelayLines_[1], kGlobalDelayLength - 1);
    speech_.init();
    masterCompressor_.initialState();
    masterDcBlocker_.reset();
}

void Synth::copyStateFrom(const Synth& other) {
    if (&other == this) return;
    std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
    // The only pointers into the record itself: the delay units' lines.
    globalDelay_.leftLine = globalDelayLines_[0];
    globalDelay_.rightLine = globalDelayLines_[1];
    for (int c = 0; c < kChannels; ++c) {
        channelStrips_[c].delay.leftLine = channelDelayLines_[c][0];
        channelStrips_[c].delay.rightLine = channelDelayLines_[c][1];
    }
}

void Synth::setGlobals(const uint8_t* globals) {
    for (int i = 0; i < kGlobalParams; ++i) globalParams_[i] = static_cast<float>(globals[i]);
    const float* g = globalParams_;
    reverb_.setup(g + GlobalParams::kReverb);
    globalDelay_.setup(g + GlobalParams::kDelay, kGlobalDelayTimeStep);
    masterToneFilter_.setup(g[GlobalParams::kToneHighPass], g[GlobalParams::kToneLowPass]);
    masterCompressor_.setup(g + GlobalParams::kCompressor);
}

// ---------------------------------------------------------------------------
// Output

void Synth::render(float* out, uint32_t frames, float* outRight, int32_t add) {
    if (frames == 0) return;
    FloatModeScope floatMode;
    const uint32_t length = dsp::gRate.blockLength;
    // The block length is process-wide: a later init of another synth at a
    // lower rate can leave more frames pending here than a block now holds.
    // Start a fresh block rather than read in front of the buffer.
    if (framesLeft_ > length) framesLeft_ = 0;
    while (frames > 0) {
        if (framesLeft_ == 0) {
            computeBlock();
            framesLeft_ = length;
        }
        const uint32_t m = std::min(framesLeft_, frames);
        const float* src = masterBuffer_ + 2 * (length - framesLeft_);
        if (outRight == nullptr) {
            if (add) {
                for (uint32_t i = 0; i < 2 * m; ++i) out[i] += src[i];
            } else {
                std::memcpy(out, src, sizeof(float) * 2 * m);
            }
            out += 2 * m;
        } else {
            if (add) {
                for (uint32_t i = 0; i < m; ++i) {
                    out[i] += src[2 * i];
                    outRight[i] += src[2 * i + 1];
                }
            } else {
                for (uint32_t i = 0; i < m; ++i) {
                    out[i] = src[2 * i];
                    outRight[i] = src[2 * i + 1];
                }
            }
            out += m;
            outRight += m;
        }
        framesLeft_ -= m;
        frames -= m;
    }
}

// ---------------------------------------------------------------------------
// One block

void Synth::computeBlock() {
    controlPass();
    audioPass(dsp::gRate.blockLength);
}

void Synth::controlPass() {
    const PatchBank bank(patchBank_);
    for (int v = 0; v < kVoices; ++v) {
        const int channel = voiceChannel_[v];
        if (channel < 0) continue;
        Voice& voice = voices_[v];
        const Patch patch = bank.patch(channelControls_[channel].program);
        voiceParameterPass(patch, voice, channelControls_[channel].controllers, voiceParams_[v]);
        voice.setup(voiceParams_[v]);
        voice.update();
        if (voice.ampEnvelope.state == Envelope::kOff) voiceChannel_[v] = -1;
    }
    for (int c = 0; c < kChannels; ++c) {
        const Patch patch = bank.patch(channelControls_[c].program);
        channelParameterPass(patch, voices_[channelLastVoice_[c]], channelControls_[c].controllers,
                             channelParams_[c]);
        // A strip's setup depends only on its parameters and the sample rate (the
        // compressor clears its state only when its mode changes), so the same
        // inputs as last block would leave it exactly as it is.
        const uint32_t rate = dsp::gRate.sampleRate;
        if (stripSetupRate_[c] != rate ||
            std::memcmp(stripSetupParams_[c], channelParams_[c], sizeof(channelParams_[c])) != 0) {
            channelStrips_[c].setup(channelParams_[c]);
            std::memcpy(stripSetupParams_[c], channelParams_[c], sizeof(channelParams_[c]));
            stripSetupRate_[c] = rate;
        }
    }
    speech_.tick();
}

void Synth::audioPass(uint32_t frames) {
    const uint32_t samples = 2 * frames;
    std::fill_n(masterBuffer_, samples, 0.0f);
    std::fill_n(reverbBus_, frames, 0.0f);
    std::fill_n(delayBus_, frames, 0.0f);
    std::fill_n(auxBus1_, samples, 0.0f);
    std::fill_n(auxBus2_, samples, 0.0f);

    // The active voices of every channel in index order, gathered in one scan.
    int8_t channelVoices[kChannels][kVoices];
    int channelVoiceCount[kChannels] = {};
    for (int v = 0; v < kVoices; ++v) {
        const int channel = voiceChannel_[v];
        if (channel >= 0)
            channelVoices[channel][channelVoiceCount[channel]++] = static_cast<int8_t>(v);
    }

    // A voice that plays no aux bus depends on nothing another channel writes in
    // this block: such voices are made up front, grouped across channels by how
    // they filter, two groups' filters in one walk; only their mixes wait for
    // their channel's turn.
    bool prepared[kVoices] = {};
    Voice* groupVoices[kVoices][kFilterLanes];
    float* groupOut[kVoices][kFilterLanes];
    int groupSize[kVoices];
    int groups = 0;
    for (int v = 0; v < kVoices; ++v) {
        if (voiceChannel_[v] < 0 || prepared[v] || voices_[v].readsAuxBuses()) continue;
        Voice** lane = groupVoices[groups];
        float** out = groupOut[groups];
        lane[0] = &voices_[v];
        out[0] = preparedVoices_[v];
        prepared[v] = true;
        int group = 1;
        for (int w = v + 1; w < kVoices && group < kFilterLanes; ++w) {
            if (voiceChannel_[w] < 0 || prepared[w] || voices_[w].readsAuxBuses()) continue;
            lane[group] = &voices_[w];
            if (!voicesShareLanes(lane, group + 1)) continue;
            out[group] = preparedVoices_[w];
            prepared[w] = true;
            ++group;
        }
        groupSize[groups++] = group;
    }
    for (int g = 0; g < groups; g += 2) {
        const VoiceGroup a{groupVoices[g], groupSize[g], groupOut[g]};
        if (g + 1 == groups) {
            prepareVoiceLanes(a.voices, a.count, frames, auxBus1_, auxBus2_, a.out);
        } else {
            const VoiceGroup b{groupVoices[g + 1], groupSize[g + 1], groupOut[g + 1]};
            prepareVoiceLanes(a, b, frames, auxBus1_, auxBus2_);
        }
    }

    const MixBuses buses{masterBuffer_, reverbBus_, delayBus_, auxBus1_, auxBus2_};
    for (int c = 0; c < kChannels; ++c) {
        if (channelVoiceCount[c] == 0) {
            channelMeters_[c][0] = 0.0f;
            channelMeters_[c][1] = 0.0f;
            continue;
        }
        std::fill_n(channelBuffer_, samples, 0.0f);
        // Voices in index order: a prepared one is mixed; a run of the others
        // renders in groups of up to four, side by side when their filters match.
        const int count = channelVoiceCount[c];
        int i = 0;
        while (i < count) {
            const int v = channelVoices[c][i];
            if (prepared[v]) {
                // A run of made voices is mixed in one walk.
                Voice* made[kVoices];
                const float* signal[kVoices];
                int run = 0;
                while (i < count && prepared[channelVoices[c][i]]) {
                    const int w = channelVoices[c][i++];
                    made[run] = &voices_[w];
                    signal[run++] = preparedVoices_[w];
                }
                mixVoices(made, signal, run, frames, channelBuffer_);
                continue;
            }
            Voice* lane[kFilterLanes];
            int group = 0;
            while (i < count && group < kFilterLanes && !prepared[channelVoices[c][i]]) {
                lane[group++] = &voices_[channelVoices[c][i++]];
            }
            // A voice alone takes the lanes too: its two filters then run side by side.
            if (voicesShareLanes(lane, group)) {
                renderVoiceLanes(lane, group, frames, auxBus1_, auxBus2_, channelBuffer_);
            } else {
                for (int l = 0; l < group; ++l) {
                    renderVoiceLanes(&lane[l], 1, frames, auxBus1_, auxBus2_, channelBuffer_);
                }
            }
        }
        // What the ended voice left in the buffer (a NaN, or the huge values
        // an exploding recursion passed through first) goes with the block.
        if (endNonFiniteVoices(channelVoices[c], count)) std::fill_n(channelBuffer_, samples, 0.0f);
        if (c == kSpeechChannel) speech_.render(channelBuffer_, frames);
        if (!channelStrips_[c].process(channelBuffer_, frames, buses)) {
            ++nonFiniteResets_.strips;
        }
        if (!metersOff_) updateMeter(channelMeters_[c], channelBuffer_, frames);
    }

    reverb_.process(reverbBus_, masterBuffer_, frames);
    globalDelay_.processGlobal(delayBus_, masterBuffer_, frames);
    // The DC blocker and the tone filter in one walk, then the compressor, over
    // short slices in turn: the compressor's recursions overlap the filters'.
    constexpr uint32_t kMasterSlice = 16;
    for (uint32_t start = 0; start < frames; start += kMasterSlice) {
        const uint32_t n = std::min(kMasterSlice, frames - start);
        float* slice = masterBuffer_ + 2 * start;
        // Local copies keep the recursions in registers.
        StereoDcBlocker dc = masterDcBlocker_;
        ToneFilter tone = masterToneFilter_;
        const float pole = dsp::gRate.dcPole;
        for (uint32_t i = 0; i < n; ++i) {
            float& left = slice[2 * i];
            float& right = slice[2 * i + 1];
            dc.step(left, right, pole);
            tone.step(left, right);
        }
        masterDcBlocker_ = dc;
        masterToneFilter_ = tone;
        masterCompressor_.process(slice, n);
    }
    guardMaster(frames);
    if (!metersOff_) updateMeter(masterMeter_, masterBuffer_, frames);
}

bool Synth::endNonFiniteVoices(const int8_t* voices, int count) {
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        const int v = voices[i];
        if (!voices_[v].hasNonFiniteState()) continue;
        voices_[v].silence();
        voiceChannel_[v] = -1;
        ++nonFiniteResets_.voices;
        ended = true;
    }
    return ended;
}

void Synth::guardMaster(uint32_t frames) {
    // Every master recursion feeds the block (the DC blocker and the tone
    // filter run on every sample), so a NaN in any of them shows there.
    if (allFinite(masterBuffer_, 2 * frames)) return;
    reverb_.clear();
    globalDelay_.init(globalDelayLines_[0], globalDelayLines_[1], kGlobalDelayLength - 1);
    masterDcBlocker_.reset();
    masterToneFilter_.clearState();
    masterCompressor_.clearState();
    std::fill_n(masterBuffer_, 2 * frames, 0.0f);
    ++nonFiniteResets_.master;
}

void Synth::updateMeter(float* meter, const float* frames, uint32_t frameCount) const {
    if (meterMode_ == 0) {
        float left = meter[0], right = meter[1];
        for (uint32_t i = 0; i < frameCount; ++i) {
            left = std::max(left, std::fabs(frames[2 * i])) * kPeakMeterDecay;
            right = std::max(right, std::fabs(frames[2 * i + 1])) * kPeakMeterDecay;
        }
        meter[0] = left;
        meter[1] = right;
        return;
    }
    float left = 0.0f, right = 0.0f;
    for (uint32_t i = 0; i < frameCount; ++i) {
        left += frames[2 * i] * frames[2 * i];
        right += frames[2 * i + 1] * frames[2 * i + 1];
    }
    meter[0] = left / static_cast<float>(frameCount);
    meter[1] = right / static_cast<float>(frameCount);
}

// ---------------------------------------------------------------------------
// Queries

void Synth::setMeterMode(int32_t mode) {
    meterMode_ = mode;
}

void Synth::setMetersOn(bool on) {
    metersOff_ = !on;
    if (on) return;
    std::memset(channelMeters_, 0, sizeof(channelMeters_));
    std::memset(masterMeter_, 0, sizeof(masterMeter_));
}

void Synth::channelLevel(int32_t channel, float* left, float* right) const {
    *left = channelMeters_[channel][0];
    *right = channelMeters_[channel][1];
}

void Synth::masterLevel(float* left, float* right) const {
    *left = masterMeter_[0];
    *right = masterMeter_[1];
}

void Synth::voiceCounts(int32_t* out17) const {
    for (int i = 0; i < 17; ++i) out17[i] = 0;
    for (int v = 0; v < kVoices; ++v) {
        if (voiceChannel_[v] >= 0) {
            out17[voiceChannel_[v]] += 1;
            out17[16] += 1;
        }
    }
}

void Synth::channelPrograms(int32_t* out16) const {
    for (int c = 0; c < kChannels; ++c) out16[c] = channelControls_[c].program;
}

VoiceInfo Synth::voiceInfo(int voice) const {
    return VoiceInfo{voiceChannel_[voice], voices_[voice].note, voices_[voice].gate,
                     voiceStamp_[voice]};
}

uint32_t Synth::stateSize() {
    return sizeof(Synth);
}

uint32_t Synth::blockLength() const {
    return dsp::gRate.blockLength;
}

}  // namespace velmora
