// The synthesizer's MIDI input: the byte-stream parser with running status, and
// the note, controller and program handlers with voice allocation and stealing.
#include <cstdint>

#include "dsp/float_mode.h"
#include "synth/params.h"
#include "synth/patch.h"
#include "synth/synth.h"

namespace velmora {

namespace {

constexpr uint8_t kTerminator = 0xFD;
constexpr uint8_t kReset = 0xFF;

inline bool isStatus(uint8_t byte) {
    return (byte & 0x80) != 0;
}

}  // namespace

void Synth::processMessages(const uint8_t* messages) {
    FloatModeScope floatMode;
    const uint8_t* cursor = messages;
    for (;;) {
        const uint8_t byte = *cursor;
        if (isStatus(byte)) {
            if (byte == kTerminator) return;
            runningStatus_ = byte;
            ++cursor;
        }
        if ((runningStatus_ & 0x80) == 0) return;
        const int channel = static_cast<int>(runningStatus_ & 0x0F);
        switch (runningStatus_ >> 4) {
            case 0x8:
                noteOff(channel, cursor[0]);
                cursor += 2;
                break;
            case 0x9:
                if (cursor[1] == 0) {
                    noteOff(channel, cursor[0]);
                } else {
                    noteOn(channel, cursor[0], cursor[1]);
                }
                cursor += 2;
                break;
            case 0xB:
                controller(channel, cursor[0], cursor[1]);
                cursor += 2;
                break;
            case 0xC:
                programChange(channel, cursor[0]);
                cursor += 1;
                break;
            case 0xA:
            case 0xE:
                cursor += 2;
                break;
            case 0xD:
                cursor += 1;
                break;
            default:  // system statuses
                if (runningStatus_ == kReset) {
                    // The count of non-finite resets covers the whole render.
                    const NonFiniteResets resets = nonFiniteResets_;
                    init(patchBank_, sampleRate_);
                    nonFiniteResets_ = resets;
                }
                // A system message carries no data here; stray data bytes after
                // one are skipped up to the next status byte or the terminator.
                while (!isStatus(*cursor)) ++cursor;
                break;
        }
    }
}

void Synth::noteOff(int channel, int note) {
    if (channel == kSpeechChannel) speech_.noteOff();
    for (int v = 0; v < kVoices; ++v) {
        if (voiceChannel_[v] == channel && voices_[v].note == note && voices_[v].gate != 0) {
            voices_[v].release();
            return;
        }
    }
}

int Synth::allocateVoice(int channel, uint32_t polyphony) const {
    uint32_t count = 0;
    for (int v = 0; v < kVoices; ++v) count += (voiceChannel_[v] == channel) ? 1u : 0u;

    // Smallest stamp among the voices that pass the filter; the first in index
    // order wins a tie. -1 when none passes.
    auto oldest = [this](auto accept) {
        int best = -1;
        for (int v = 0; v < kVoices; ++v) {
            if (accept(v) && (best < 0 || voiceStamp_[v] < voiceStamp_[best])) best = v;
        }
        return best;
    };

    if (count < polyphony) {
        for (int v = 0; v < kVoices; ++v) {
            if (voiceChannel_[v] < 0) return v;
        }
        const int released = oldest([this](int v) { return voices_[v].gate == 0; });
        if (released >= 0) return released;
        return oldest([](int) { return true; });
    }
    const int released = oldest(
        [this, channel](int v) { return voiceChannel_[v] == channel && voices_[v].gate == 0; });
    if (released >= 0) return released;
    return oldest([this, channel](int v) { return voiceChannel_[v] == channel; });
}

void Synth::noteOn(int channel, int note, int velocity) {
    const Patch patch = PatchBank(patchBank_).patch(channelControls_[channel].program);
    const uint32_t polyphony = patch.polyphony();
    // A patch that allows no voice plays nothing: the note changes no state at all.
    if (polyphony == 0) return;
    if (channel == kSpeechChannel) speech_.noteOn();

    const int v = allocateVoice(channel, polyphony);
    voiceChannel_[v] = channel;
    channelLastVoice_[channel] = static_cast<uint32_t>(v);
    voiceStamp_[v] = noteCounter_;
    noteCounter_ += 1;

    Voice& voice = voices_[v];
    voiceParameterPass(patch, voice, channelControls_[channel].controllers, voiceParams_[v]);
    voice.setup(voiceParams_[v]);
    voice.noteOn(note, velocity);
}

void Synth::controller(int channel, int number, int value) {
    if (number >= 1 && number <= 7) {
        channelControls_[channel].controllers[number - 1] = static_cast<uint8_t>(value);
        if (channel == kSpeechChannel) speech_.controller(number, value);
    } else if (number == 120) {
        // All sound off: the channel's voices stop at once.
        for (int v = 0; v < kVoices; ++v) {
            if (voiceChannel_[v] == channel) {
                voices_[v].reset();
                voiceChannel_[v] = -1;
            }
        }
    } else if (number >= 123 && number <= 127) {
        // All notes off.
        if (channel == kSpeechChannel) speech_.noteOff();
        for (int v = 0; v < kVoices; ++v) {
            if (voiceChannel_[v] == channel) voices_[v].release();
        }
    }
}

void Synth::programChange(int channel, int data) {
    const uint8_t program = static_cast<uint8_t>(data & 0x7F);
    ChannelControls& controls = channelControls_[channel];
    if (program != controls.program) {
        controls.program = program;
        // The channel's voices are cut at once; their records keep their state.
        for (int v = 0; v < kVoices; ++v) {
            if (voiceChannel_[v] == channel) voiceChannel_[v] = -1;
        }
    }
    for (int k = 0; k < 6; ++k) controls.controllers[k] = 0;
}

}  // namespace velmora
