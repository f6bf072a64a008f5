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
    ASSERT_EQ(kShowSongSize, 28317u);
    SongLayout song;
    std::string error;
    ASSERT_TRUE(readSongImage(kShowSong, kShowSongSize, song, &error)) << error;
    EXPECT_EQ(song.endOffset, 28317u);
    EXPECT_EQ(song.ticksPerQuarter, 128u);
    EXPECT_EQ(song.lengthTicks, 38415u);  // 111.5 s: the show's end
    // A pickup bar of three beats, then 4/4 from tick 384, at one tempo.
    ASSERT_EQ(song.tempo.count, 2u);
    // The two records as stored: ticks 0 and 384, 371519 us per quarter both, 3/4 then
    // 4/4, the spare byte 8.
    EXPECT_EQ(Bytes(kShowSong + 12, kShowSong + 32),
              (Bytes{0x00, 0x80, 0x00, 0x01, 0x00, 0x00, 0x3F, 0xAB, 0x05, 0x00,  //
                     0x3F, 0xAB, 0x05, 0x00, 0x03, 0x04, 0x04, 0x04, 0x08, 0x08}));

    struct Channel {
        int channel;
        uint32_t notes;  // note records, note-offs included
        uint32_t firstTick;
        uint8_t note;
        uint8_t program;
        uint32_t levels;  // controller 7 records: one a section the channel plays in
    };
    const Channel played[] = {{2, 825, 2432, 36, 1, 7},   {3, 1356, 896, 84, 0, 8},
                              {4, 757, 2432, 36, 4, 7},   {5, 1266, 4480, 42, 5, 7},
                              {6, 908, 0, 55, 2, 8},      {11, 249, 8064, 45, 3, 6},
                              {15, 22, 20352, 63, 6, 1}};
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
        // One program, at tick 0; no pitch bend.
        ASSERT_EQ(streams.program.count, 1u) << c;
        EXPECT_EQ(streams.program.delta(0), 0u);
        EXPECT_EQ(streams.program.byte(3, 0), expected->program) << c;
        EXPECT_EQ(streams.bend.count, 0u) << c;
        // Controllers 1 to 6 unused; controller 7 (the level) from tick 0 on.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(streams.controllers[k].count, 0u) << c << " " << k;
        ASSERT_EQ(streams.controllers[6].count, expected->levels) << c;
        EXPECT_EQ(streams.controllers[6].delta(0), 0u) << c;
    }

    EXPECT_EQ(song.globalsSize, 23u);
    ASSERT_EQ(song.bankSize, 730u);
    const uint32_t offsets[] = {28, 133, 235, 334, 436, 538, 637};
    const int routes[] = {5, 4, 3, 4, 4, 3, 1};
    for (int p = 0; p < 7; ++p) {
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
    // The first kick at tick 2432 (bar 6), its note-off 47 ticks later, and the
    // half-time snare 209 ticks after that: deltas of time, note and velocity.
    const uint8_t expected[3][5] = {{128, 9, 0, 36, 100}, {47, 0, 0, 0, 156}, {209, 0, 0, 1, 100}};
    ASSERT_EQ(notes.count, 757u);
    for (uint32_t i = 0; i < 3; ++i) {
        for (uint32_t j = 0; j < 5; ++j)
            EXPECT_EQ(notes.data[j * 757 + i], expected[i][j]) << i << j;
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
    // the sound (by 44 ms on the first kick of the song of the time).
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
    EXPECT_EQ(first(4, 36), 7058);   // tick 2432: frame 311295, 7058.8 ms
    EXPECT_EQ(first(11, 45), 23405);  // tick 8064: frame 1032191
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
    // Tick 0: each channel's program and level, and the pad's first chord (C minor).
    EXPECT_EQ(show.sent[0].bytes,
              (Bytes{0xC2, 1, 0xB2, 7, 82,  0xC3, 0, 0xB3, 7, 18,  0xC4, 4, 0xB4, 7, 76,  //
                     0xC5, 5, 0xB5, 7, 56,  0xC6, 2, 0xB6, 7, 64,                          //
                     0x96, 55, 76, 60, 76, 63, 76, 67, 76,                                  //
                     0xCB, 3, 0xBB, 7, 64,  0xCF, 6, 0xBF, 7, 34, 0xFD}));
    // Tick 384, bar 2: the change to 4/4 at the same tempo, and nothing else.
    // 383 ticks after tick 1: 49023.96 frames.
    EXPECT_EQ(show.sent[1].frame, 127u + 49024u);
    EXPECT_EQ(show.sent[1].bytes, (Bytes{0xFD}));
    // Tick 896, bar 3: the keys' first bell tone.
    EXPECT_EQ(show.sent[2].frame, 114687u);
    EXPECT_EQ(show.sent[2].bytes, (Bytes{0x93, 84, 70, 0xFD}));
}

TEST(ShowSongTest, SilentRunCapturesEveryNoteAndTheLastFallsOnItsFrame) {
    ShowPlayer show;
    show.player->seek(300000);
    EXPECT_EQ(show.player->state(), PlayState::Ended);
    EXPECT_EQ(show.sent.back().frame, 4793340u);
    // One buffer per tick that holds an event.
    EXPECT_EQ(show.sent.size(), 2922u);
    const std::vector<NoteEvent> events = show.player->takeNoteEvents();
    ASSERT_EQ(events.size(), 5383u);
    int counts[3] = {};  // channel 4 note 36, channel 4 note 37, channel 11
    const NoteEvent* firstDrum = nullptr;
    const NoteEvent* firstLeadOff = nullptr;
    for (const NoteEvent& e : events) {
        if (e.channel == 4) {
            // The picture reads the kit's two notes as the two slots of its table.
            ASSERT_TRUE(e.note == 36 || e.note == 37) << e.note;
            ++counts[e.note - 36];
            EXPECT_TRUE(e.velocity == 100 || e.velocity == 0);
            if (firstDrum == nullptr) firstDrum = &e;
        }
        if (e.channel == 11) {
            // One note number, so every note is slot 0's; the velocity is the pitch,
            // two steps a semitone, so an odd one would sound between two notes.
            ASSERT_EQ(e.note, 45);
            EXPECT_EQ(e.velocity % 2, 0) << "at " << e.timeMs << " ms";
            ++counts[2];
            if (e.velocity == 0 && firstLeadOff == nullptr) firstLeadOff = &e;
        }
    }
    EXPECT_EQ(counts[0], 436);
    EXPECT_EQ(counts[1], 321);
    EXPECT_EQ(counts[2], 249);
    ASSERT_NE(firstDrum, nullptr);
    EXPECT_EQ(firstDrum->timeMs, 7058);
    ASSERT_NE(firstLeadOff, nullptr);
    EXPECT_EQ(firstLeadOff->timeMs, 24856);
    // The pad's first chord is on tick 0; the last event is the open hat's end.
    EXPECT_EQ(events.front(), (NoteEvent{6, 55, 76, 0}));
    EXPECT_EQ(events.back().timeMs, 108692);  // frame 4793340
}

}  // namespace
}  // namespace velmora
