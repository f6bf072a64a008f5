// The show's song as compiled into the program: its layout, its first records,
// its grid, and when the player sends its events.
#include "song/show_song.h"

#include <gtest/gtest.h>

#include <memory>

#include "music/song_player.h"
#include "song/song_image.h"

namespace velmora {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ShowSongTest, LayoutAndSectionSizes) {
    ASSERT_EQ(kShowSongSize, 8341u);
    SongLayout song;
    std::string error;
    ASSERT_TRUE(readSongImage(kShowSong, kShowSongSize, song, &error)) << error;
    EXPECT_EQ(song.endOffset, 8341u);
    EXPECT_EQ(song.ticksPerQuarter, 128u);
    EXPECT_EQ(song.lengthTicks, 78319u);
    ASSERT_EQ(song.tempo.count, 1u);
    EXPECT_EQ(Bytes(kShowSong + 12, kShowSong + 22),
              (Bytes{0x00, 0x00, 0x00, 0x3F, 0xAB, 0x05, 0x00, 0x04, 0x04, 0x08}));

    struct Channel {
        int channel;
        uint32_t notes;
        uint32_t firstTick;
        uint8_t note;
        uint8_t program;
    };
    const Channel played[] = {{4, 1407, 3007, 36, 1}, {6, 53, 1, 39, 2}, {11, 48, 8269, 45, 3}};
    for (int c = 0; c < kChannelCount; ++c) {
        const ChannelStreams& streams = song.channels[c];
        const Channel* expected = nullptr;
        for (const Channel& p : played) {
            if (p.channel == c) expected = &p;
        }
        if (expected == nullptr) {
            EXPECT_EQ(streams.notes.count, 0u) << c;
            continue;
        }
        EXPECT_EQ(streams.notes.count, expected->notes) << c;
        EXPECT_EQ(streams.notes.delta(0), expected->firstTick) << c;
        EXPECT_EQ(streams.notes.byte(3, 0), expected->note) << c;
        // Program at ticks 0 and 1, both the same.
        ASSERT_EQ(streams.program.count, 2u) << c;
        EXPECT_EQ(streams.program.delta(0), 0u);
        EXPECT_EQ(streams.program.delta(1), 1u);
        EXPECT_EQ(streams.program.byte(3, 0), expected->program);
        EXPECT_EQ(streams.program.byte(3, 1), 0);
        ASSERT_EQ(streams.bend.count, 1u);
        EXPECT_EQ(streams.bend.delta(0), 1u);
        EXPECT_EQ(streams.bend.byte(3, 0), 0);
        EXPECT_EQ(streams.bend.byte(4, 0), 64);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(streams.controllers[k].count, 0u) << c << " " << k;
        const uint8_t values[2] = {12, 100};
        for (int k = 5; k < 7; ++k) {
            ASSERT_EQ(streams.controllers[k].count, 1u);
            EXPECT_EQ(streams.controllers[k].delta(0), 1u);
            EXPECT_EQ(streams.controllers[k].byte(3, 0), values[k - 5]);
        }
    }

    EXPECT_EQ(song.globalsSize, 23u);
    ASSERT_EQ(song.bankSize, 424u);
    const uint32_t offsets[] = {16, 124, 226, 328};
    const int routes[] = {6, 4, 4, 2};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(readU32(song.bank + 4 * p), offsets[p]);
        EXPECT_EQ(song.bank[offsets[p] + 89], routes[p]);
        // Every patch routes controller 7 to the output level at full amount.
        bool levelRoute = false;
        for (int r = 0; r < routes[p]; ++r) {
            const uint8_t* route = song.bank + offsets[p] + 90 + 3 * r;
            levelRoute |= route[0] == 7 && route[1] == 127 && route[2] == 59;
        }
        EXPECT_TRUE(levelRoute) << p;
    }
    ASSERT_EQ(song.speechSize, 85u);
    EXPECT_EQ(readU32(song.speechBase), 1u);
    EXPECT_EQ(readU32(song.speechBase + 4), 8u);
    EXPECT_STREQ(song.texts[0],
                 "!DHAX_ !kwIH_k !br4AH_UHn !fAA_ks !jAH_mps !OW!vER_ !DHAX_ !lEY!zIY_ !dAA_g ");
}

TEST(ShowSongTest, FirstDrumRecordsAsStored) {
    SongLayout song;
    ASSERT_TRUE(readSongImage(kShowSong, kShowSongSize, song));
    const StreamRef& notes = song.channels[4].notes;
    const uint8_t expected[3][5] = {{191, 11, 0, 36, 100}, {47, 0, 0, 0, 156}, {0, 0, 0, 1, 100}};
    for (uint32_t i = 0; i < 3; ++i) {
        for (uint32_t j = 0; j < 5; ++j)
            EXPECT_EQ(notes.data[j * 1407 + i], expected[i][j]) << i << j;
    }
}

// The player on the show's song, recording each buffer it sends and its frame.
struct ShowPlayer {
    struct Sent {
        Bytes bytes;
        uint64_t frame;
    };
    ShowPlayer() {
        player->setMessageObserver(
            [](void* context, const uint8_t* messages, size_t length, uint64_t frame) {
                static_cast<ShowPlayer*>(context)->sent.push_back(
                    Sent{Bytes(messages, messages + length), frame});
            },
            this);
        player->setUnitsPerSecond(1000);
        player->setNoteCapture(true);
        EXPECT_TRUE(player->load(kShowSong, kShowSongSize, 44100));
    }
    std::unique_ptr<SongPlayer> player = std::make_unique<SongPlayer>();
    std::vector<Sent> sent;
};

TEST(ShowSongTest, NoteTimesAreTheTimesOfTheFramesTheyAreHeardOn) {
    // Before the fix the times were those of a 32nd-note grid and ran ahead of
    // the sound: the first kick read 8684 ms and the first lead note 23962.
    ShowPlayer show;
    show.player->seek(0);
    std::vector<float> frames(2 * 4096);
    while (show.player->state() == PlayState::Playing) show.player->render(frames.data(), 4096);
    const std::vector<NoteEvent> events = show.player->takeNoteEvents();
    std::vector<uint64_t> noteFrames;  // one per note, from the buffers as sent
    for (const ShowPlayer::Sent& s : show.sent) {
        uint8_t status = 0;
        for (size_t i = 0; i + 1 < s.bytes.size();) {
            if (s.bytes[i] & 0x80) status = s.bytes[i++];
            const int dataBytes = (status & 0xF0) == 0xC0 ? 1 : 2;
            if ((status & 0xF0) == 0x90) noteFrames.push_back(s.frame);
            i += dataBytes;
        }
    }
    ASSERT_EQ(noteFrames.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(events[i].timeMs, static_cast<int64_t>(noteFrames[i] * 1000 / 44100)) << i;
    }
    const auto first = [&](int channel, int note) {
        for (const NoteEvent& e : events)
            if (e.channel == channel && e.note == note && e.velocity > 0) return e.timeMs;
        return int64_t{-1};
    };
    EXPECT_EQ(first(4, 36), 8727);  // tick 3007: frame 384895, 8727.8 ms
    EXPECT_EQ(first(11, 45), 24000);
}

TEST(ShowSongTest, FirstEventsGoOutOnTheirFrames) {
    ShowPlayer show;
    show.player->seek(0);
    // 163839879 / 1280000 frames per tick.
    EXPECT_EQ(show.player->tickRate(), 44100u * 5000u);  // 500000 us per quarter until tick 0
    std::vector<float> frames(2 * 4096);
    for (int i = 0; i < 100; ++i) show.player->render(frames.data(), 4096);
    EXPECT_EQ(show.player->tickRate(), 163839879u);
    ASSERT_GE(show.sent.size(), 3u);
    EXPECT_EQ(show.sent[0].frame, 0u);
    EXPECT_EQ(show.sent[0].bytes, (Bytes{0xC4, 1, 0xC6, 2, 0xCB, 3, 0xFD}));
    // Tick 1, 127 frames on: each channel's program again before its controllers,
    // bend and (channel 6) the pad's first note.
    EXPECT_EQ(show.sent[1].frame, 127u);
    EXPECT_EQ(show.sent[1].bytes,
              (Bytes{0xC4, 1, 0xB4, 6, 12, 7, 100, 0xE4, 0, 64,                //
                     0xC6, 2, 0xB6, 6, 12, 7, 100, 0xE6, 0, 64, 0x96, 39, 90,  //
                     0xCB, 3, 0xBB, 6, 12, 7, 100, 0xEB, 0, 64, 0xFD}));
    // 3006 ticks later: 384767 frames and the carried one.
    EXPECT_EQ(show.sent[2].frame, 127u + 384768u);
    // The drums' first kick, and the pad's new chord on the same tick.
    EXPECT_EQ(show.sent[2].bytes, (Bytes{0x94, 36, 100, 0x96, 39, 0, 39, 90, 0xFD}));
}

TEST(ShowSongTest, SilentRunCapturesEveryNoteAndTheLastFallsOnItsFrame) {
    ShowPlayer show;
    show.player->seek(300000);
    EXPECT_EQ(show.player->state(), PlayState::Ended);
    EXPECT_EQ(show.sent.back().frame, 10024824u);
    // One buffer per event tick: ticks 0 and 1 and the 1004 ticks of the kicks.
    EXPECT_EQ(show.sent.size(), 1006u);
    const std::vector<NoteEvent> events = show.player->takeNoteEvents();
    ASSERT_EQ(events.size(), 1508u);
    int counts[3] = {};  // channel 4 note 36, channel 4 note 37, channel 11
    const NoteEvent* firstDrum = nullptr;
    const NoteEvent* firstLeadOff = nullptr;
    for (const NoteEvent& e : events) {
        if (e.channel == 4) {
            ++counts[e.note - 36];
            EXPECT_TRUE(e.velocity == 100 || e.velocity == 0);
            if (firstDrum == nullptr) firstDrum = &e;
        }
        if (e.channel == 11) {
            ++counts[2];
            if (e.velocity == 0 && firstLeadOff == nullptr) firstLeadOff = &e;
        }
    }
    EXPECT_EQ(counts[0], 1004);
    EXPECT_EQ(counts[1], 403);
    EXPECT_EQ(counts[2], 48);
    ASSERT_NE(firstDrum, nullptr);
    EXPECT_EQ(firstDrum->timeMs, 8727);
    ASSERT_NE(firstLeadOff, nullptr);
    EXPECT_EQ(firstLeadOff->timeMs, 26189);
    // The pad's first note is on tick 1, 127 frames in.
    EXPECT_EQ(events.front(), (NoteEvent{6, 39, 90, 2}));
    EXPECT_EQ(events.back().timeMs, 227320);  // frame 10024824
}

}  // namespace
}  // namespace velmora
