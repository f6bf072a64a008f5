// The player's messages and render, taken the way `velmora --wav` renders.
#include "tests/plugin/lv2/player_messages.h"

#include "music/music.h"
#include "dsp/pcm16.h"
#include "music/song_player.h"
#include "music/soundtrack.h"
#include "synth/lfo_seed.h"

namespace velmora::test {

namespace {

// Bytes after the status byte of a channel message.
size_t dataBytes(uint8_t status) {
    const uint8_t kind = status >> 4;
    return kind == 0xC || kind == 0xD ? 1 : 2;
}

void recordMessages(void* context, const uint8_t* buffer, size_t length, uint64_t frame) {
    auto& messages = *static_cast<std::vector<TimedMessage>*>(context);
    uint8_t status = 0;
    size_t i = 0;
    // Running status holds inside one buffer; 0xFD ends it.
    while (i < length && buffer[i] != 0xFD) {
        if (buffer[i] & 0x80) status = buffer[i++];
        std::vector<uint8_t> bytes{status};
        for (size_t j = 0; j < dataBytes(status); ++j) bytes.push_back(buffer[i++]);
        messages.push_back(TimedMessage{frame, std::move(bytes)});
    }
}

}  // namespace

PlayerRender renderWithPlayer(const uint8_t* image, size_t size, uint64_t frames) {
    PlayerRender render;
    setLfoSeed(1);
    Music music(image, size);
    music.start(false);
    // Only from here: the start's silent pre-scan sends messages too.
    music.player().setMessageObserver(recordMessages, &render.messages);
    SoundtrackLength length;
    length.frames = frames;
    renderSoundtrack(music.player(), length, [&](const int16_t* samples, uint32_t count) {
        render.pcm.insert(render.pcm.end(), samples, samples + 2 * size_t{count});
        return true;
    });
    music.player().setMessageObserver(nullptr, nullptr);
    return render;
}

std::vector<int16_t> toPcm16(const std::vector<float>& frames) {
    std::vector<int16_t> pcm(frames.size());
    convertToPcm16(frames.data(), pcm.data(), frames.size(), kPcm16Gain);
    return pcm;
}

}  // namespace velmora::test
