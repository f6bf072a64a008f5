// The song player: what it sends on which frame, running status, the frame
// arithmetic, seeking, and the captured note events.
#include "music/song_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "song/song_data.h"
#include "song_fixture.h"

namespace velmora {
namespace {

using testing::encodeOrFail;
using testing::makeSong;
using Bytes = std::vector<uint8_t>;

struct Sent {
    Bytes bytes;
    uint64_t frame;
};

// A player on a song, with every message buffer it sends recorded.
class PlayerFixture {
public:
    explicit PlayerFixture(const SongData& song) : image_(encodeOrFail(song)) {
        player->setMessageObserver(
            [](void* context, const uint8_t* messages, size_t length, uint64_t frame) {
                static_cast<PlayerFixture*>(context)->sent.push_back(
                    Sent{Bytes(messages, messages + length), frame});
            },
            this);
        player->setUnitsPerSecond(1000);
        // What these tests read: every note sent.
        player->setNoteCapture(true);
        std::string error;
        EXPECT_TRUE(player->load(image_.data(), image_.size(), 44100, &error)) << error;
    }
    // Renders frames in calls of at most chunk frames.
    void render(uint64_t frames, uint32_t chunk = 1000) {
        std::vector<float> buffer(2 * size_t{chunk});
        while (frames > 0) {
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, chunk));
            player->render(buffer.data(), n);
            frames -= n;
        }
    }
    void runToEnd() {
        while (player->loaded() && player->state() == PlayState::Playing) player->processTick();
    }

    std::unique_ptr<SongPlayer> player = std::make_unique<SongPlayer>();
    std::vector<Sent> sent;

private:
    Bytes image_;
};

SongData songWithChannel(int c, const ChannelData& channel, uint32_t lengthTicks = 1024) {
    SongData song = makeSong();
    song.lengthTicks = lengthTicks;
    song.channels[c] = channel;
    return song;
}

TEST(SongPlayerTest, OneTickIsOneBufferInStreamOrderWithRunningStatus) {
    ChannelData c;
    c.notes = {{5, 60, 100}, {5, 62, 90}, {10, 60, 0}, {10, 64, 80}};
    c.programs = {{5, 0, 0}};
    c.controllers[0] = {{5, 10, 0}};
    c.controllers[6] = {{5, 100, 0}};
    c.bends = {{5, 1, 64}};
    PlayerFixture f(songWithChannel(3, c));
    f.player->seek(0);
    f.runToEnd();
    ASSERT_EQ(f.sent.size(), 2u);
    // Program, controllers 1..7, pitch bend, then every note of the tick; the note
    // status is written once.
    EXPECT_EQ(f.sent[0].bytes,
              (Bytes{0xC3, 0, 0xB3, 1, 10, 7, 100, 0xE3, 1, 64, 0x93, 60, 100, 62, 90, 0xFD}));
    // A new buffer starts without running status: its first message carries the
    // status byte again. The note-off and note-on of one tick share the buffer.
    EXPECT_EQ(f.sent[1].bytes, (Bytes{0x93, 60, 0, 64, 80, 0xFD}));
    EXPECT_EQ(f.player->state(), PlayState::Ended);
}

TEST(SongPlayerTest, ChannelsGoOutInIndexOrderEachWithItsStatus) {
    SongData song = makeSong();
    song.lengthTicks = 10;
    song.channels[9].notes = {{0, 40, 1}};
    song.channels[1].notes = {{0, 41, 2}};
    song.channels[1].controllers[2] = {{0, 5, 0}};
    PlayerFixture f(song);
    f.player->seek(0);
    f.player->processTick();
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0].bytes, (Bytes{0xB1, 3, 5, 0x91, 41, 2, 0x99, 40, 1, 0xFD}));
}

TEST(SongPlayerTest, TwoRecordsOfOneControllerOnOneTickGoOutInTwoCallsOnOneFrame) {
    ChannelData c;
    c.notes = {{0, 60, 100}, {300, 60, 0}};
    c.controllers[1] = {{128, 10, 0}, {128, 20, 0}};
    PlayerFixture f(songWithChannel(0, c));
    f.player->seek(0);
    f.render(60000);
    ASSERT_EQ(f.sent.size(), 4u);
    EXPECT_EQ(f.sent[1].bytes, (Bytes{0xB0, 2, 10, 0xFD}));
    EXPECT_EQ(f.sent[2].bytes, (Bytes{0xB0, 2, 20, 0xFD}));
    // 128 ticks at the default 500000 us per quarter: half a second.
    EXPECT_EQ(f.sent[1].frame, 22050u);
    EXPECT_EQ(f.sent[2].frame, 22050u);
}

TEST(SongPlayerTest, DefaultTempoAndTempoChangeSetFramesPerTick) {
    struct Case {
        const char* name;
        std::vector<TempoChange> tempos;
        std::vector<uint64_t> frames;  // of the events at ticks 0, 64, 128, 192, 256
    };
    const Case cases[] = {
        // No tempo record: 500000 us per quarter, 172.265625 frames per tick.
        {"no tempo record", {}, {0, 11025, 22050, 33075, 44100}},
        // From tick 128 on a quarter lasts 250000 us: 64 ticks are 5512.5 frames,
        // the carried half frame lands on the next interval.
        {"tempo change at 128",
         {{0, 500000, 4, 4, 0}, {128, 250000, 4, 4, 0}},
         {0, 11025, 22050, 27562, 33075}},
    };
    for (const Case& k : cases) {
        ChannelData c;
        for (uint32_t tick = 0; tick <= 256; tick += 64) c.notes.push_back({tick, 60, 100});
        SongData song = songWithChannel(0, c, 256);
        song.tempos = k.tempos;
        PlayerFixture f(song);
        f.player->seek(0);
        f.render(50000, 777);
        ASSERT_EQ(f.sent.size(), k.frames.size()) << k.name;
        for (size_t i = 0; i < k.frames.size(); ++i) {
            EXPECT_EQ(f.sent[i].frame, k.frames[i]) << k.name << " event " << i;
        }
        EXPECT_EQ(f.player->state(), PlayState::Ended) << k.name;
    }
}

TEST(SongPlayerTest, SeekZeroSendsTickZeroBeforeTheFirstFrame) {
    ChannelData c;
    c.notes = {{0, 60, 100}, {1, 60, 0}};
    c.programs = {{0, 0, 0}};
    PlayerFixture f(songWithChannel(2, c));
    f.player->seek(0);
    EXPECT_TRUE(f.sent.empty());
    EXPECT_EQ(f.player->state(), PlayState::Playing);
    std::vector<float> frames(2 * 1, 1.0f);
    f.player->render(frames.data(), 1);
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0].frame, 0u);
    EXPECT_EQ(f.sent[0].bytes, (Bytes{0xC2, 0, 0x92, 60, 100, 0xFD}));
}

TEST(SongPlayerTest, SeekSendsEverythingBeforeTheTargetAndLeavesTheRestToRender) {
    ChannelData c;
    c.notes = {{0, 60, 100}, {64, 60, 0}, {128, 62, 100}, {256, 62, 0}};
    PlayerFixture f(songWithChannel(0, c, 256));
    // 500 ms is frame 22050, exactly the frame of tick 128.
    f.player->seek(500);
    ASSERT_EQ(f.sent.size(), 2u);
    EXPECT_EQ(f.player->samplesToNextEvent(), 0u);
    EXPECT_EQ(f.player->state(), PlayState::Playing);
    EXPECT_EQ(f.player->takeNoteEvents().size(), 2u);
    f.render(1);
    ASSERT_EQ(f.sent.size(), 3u);
    EXPECT_EQ(f.sent[2].frame, 22050u);
    EXPECT_EQ(f.sent[2].bytes, (Bytes{0x90, 62, 100, 0xFD}));
    f.render(22050);
    EXPECT_EQ(f.sent.size(), 4u);
    EXPECT_EQ(f.sent[3].frame, 44100u);
}

TEST(SongPlayerTest, SeekBeyondTheEndProcessesEveryEventAndEnds) {
    ChannelData c;
    c.notes = {{0, 60, 100}, {64, 60, 0}, {128, 62, 100}, {256, 62, 0}};
    PlayerFixture f(songWithChannel(0, c, 256));
    f.player->seek(100000);
    EXPECT_EQ(f.player->state(), PlayState::Ended);
    EXPECT_TRUE(f.player->loaded());
    EXPECT_EQ(f.sent.size(), 4u);
    EXPECT_EQ(f.sent.back().frame, 44100u);
    EXPECT_EQ(f.player->takeNoteEvents().size(), 4u);
}

// The exact frame of a tick through a tempo map, worked out as one sum of
// ticks x microseconds per quarter: frames = sum x 44100 / (tpq x 10^6).
uint64_t exactFrameOf(uint32_t tick, const SongData& song) {
    unsigned __int128 sum = 0;  // ticks x microseconds per quarter
    uint32_t from = 0;
    uint32_t micros = 500000;
    for (const TempoChange& t : song.tempos) {
        if (t.tick >= tick) break;
        sum += static_cast<unsigned __int128>(t.tick - from) * micros;
        from = t.tick;
        micros = t.microsPerQuarter;
    }
    sum += static_cast<unsigned __int128>(tick - from) * micros;
    return static_cast<uint64_t>(sum * 44100 / (uint64_t{song.ticksPerQuarter} * 1000000));
}

TEST(SongPlayerTest, CapturesEveryNoteAtTheExactTimeOfItsTick) {
    // Sequencer divisions, signatures whose bars are not whole quarters, and
    // tempo maps dense enough to change between any two notes.
    struct Case {
        const char* name;
        uint32_t ticksPerQuarter;
        uint32_t noteEvery;  // ticks between notes
        std::vector<TempoChange> tempos;
    };
    std::vector<TempoChange> every64th;  // at 480 per quarter: a 64th note is 30 ticks
    for (uint32_t tick = 0; tick < 9000; tick += 30) {
        every64th.push_back({tick, tick % 60 == 0 ? 400000u : 437500u, 4, 4, 0});
    }
    std::vector<TempoChange> everyTick;
    for (uint32_t tick = 0; tick < 1400; ++tick) everyTick.push_back({tick, 500000, 4, 4, 0});
    const Case cases[] = {
        {"96 per quarter", 96, 24, {{0, 500000, 4, 4, 0}, {960, 300000, 4, 4, 0}}},
        {"192 per quarter", 192, 48, {{0, 371519, 4, 4, 0}, {3840, 650000, 3, 4, 0}}},
        {"384 per quarter", 384, 96, {{0, 371519, 4, 4, 0}}},
        {"480 per quarter", 480, 120, {{0, 500000, 4, 4, 0}, {7200, 428571, 6, 8, 0}}},
        {"960 per quarter", 960, 240, {{0, 600000, 4, 4, 0}, {19200, 250000, 4, 4, 0}}},
        {"7/8 at 128 per quarter", 128, 32, {{0, 500000, 7, 8, 0}, {2240, 450000, 5, 8, 0}}},
        {"a tempo every 64th note", 480, 45, every64th},
        {"the same tempo on every tick", 96, 7, everyTick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongData song = makeSong();
        song.ticksPerQuarter = c.ticksPerQuarter;
        song.tempos = c.tempos;
        ChannelData channel;
        uint32_t tick = 0;
        for (int i = 0; i < 200; ++i, tick += c.noteEvery) {
            channel.notes.push_back({tick, static_cast<uint8_t>(40 + i % 2), 100});
        }
        song.channels[2] = channel;
        song.lengthTicks = tick;
        PlayerFixture f(song);
        f.player->seek(0);
        f.render(exactFrameOf(tick, song) + 1, 4096);
        const std::vector<NoteEvent> events = f.player->takeNoteEvents();
        ASSERT_EQ(events.size(), channel.notes.size());
        // The buffers that carry a note, in order: the frames the sound has them on.
        std::vector<uint64_t> noteFrames;
        for (const Sent& s : f.sent) {
            if (s.bytes.front() == 0x92) noteFrames.push_back(s.frame);
        }
        ASSERT_EQ(noteFrames.size(), events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            const uint64_t frame = exactFrameOf(channel.notes[i].tick, song);
            ASSERT_EQ(noteFrames[i], frame) << "note " << i;
            ASSERT_EQ(events[i].timeMs, static_cast<int64_t>(frame * 1000 / 44100)) << "note " << i;
        }
        // A silent run from the start captures the same times.
        f.player->seek(0);
        f.runToEnd();
        EXPECT_EQ(f.player->takeNoteEvents(), events);
    }
}

TEST(SongPlayerTest, HandsCapturedNotesOverOnce) {
    ChannelData c;
    // At the default tempo a tick lasts 172.27 frames: tick 16 is frame 2756.25.
    c.notes = {{0, 60, 100}, {16, 60, 0}, {40, 61, 7}, {640, 61, 0}};
    PlayerFixture f(songWithChannel(5, c, 640));
    f.player->seek(0);
    f.runToEnd();
    const std::vector<NoteEvent> expected = {
        {5, 60, 100, 0}, {5, 60, 0, 62}, {5, 61, 7, 156}, {5, 61, 0, 2500}};
    EXPECT_EQ(f.player->takeNoteEvents(), expected);
    EXPECT_TRUE(f.player->takeNoteEvents().empty());
    // Seeking again does not clear what was captured since the last take.
    f.player->seek(0);
    f.runToEnd();
    f.player->seek(0);
    f.runToEnd();
    EXPECT_EQ(f.player->takeNoteEvents().size(), 8u);
    // With the capture off (as a live output plays) nothing is kept, rendered
    // or scanned, and turning it on again captures from there.
    f.player->setNoteCapture(false);
    f.player->seek(0);
    f.render(4000);
    f.runToEnd();
    EXPECT_TRUE(f.player->takeNoteEvents().empty());
    f.player->setNoteCapture(true);
    f.player->seek(0);
    f.runToEnd();
    EXPECT_EQ(f.player->takeNoteEvents(), expected);
}

TEST(SongPlayerTest, OverfullTickGoesOutInSeveralBuffersOnOneFrame) {
    ChannelData c;
    for (int i = 0; i < 2100; ++i) c.notes.push_back({7, static_cast<uint8_t>(i % 128), 100});
    PlayerFixture f(songWithChannel(0, c, 7));
    f.player->seek(0);
    f.render(2000);
    ASSERT_GE(f.sent.size(), 2u);
    Bytes notes;
    for (const Sent& s : f.sent) {
        EXPECT_LE(s.bytes.size(), SongPlayer::kMessageBufferSize);
        EXPECT_EQ(s.bytes.front(), 0x90);
        EXPECT_EQ(s.bytes.back(), 0xFD);
        EXPECT_EQ(s.frame, f.sent.front().frame);
        notes.insert(notes.end(), s.bytes.begin() + 1, s.bytes.end() - 1);
    }
    ASSERT_EQ(notes.size(), 4200u);
    for (int i = 0; i < 2100; ++i) {
        ASSERT_EQ(notes[2 * i], i % 128);
        ASSERT_EQ(notes[2 * i + 1], 100);
    }
    EXPECT_EQ(f.player->takeNoteEvents().size(), 2100u);
}

TEST(SongPlayerTest, SilentAndInertUnlessLoadedAndPlaying) {
    ChannelData c;
    c.notes = {{0, 60, 100}, {64, 60, 0}};
    PlayerFixture f(songWithChannel(0, c, 64));
    std::vector<float> frames(64, NAN);
    f.player->render(frames.data(), 32);  // loaded, stopped
    for (float v : frames) ASSERT_EQ(v, 0.0f);
    f.player->processTick();
    EXPECT_TRUE(f.sent.empty());
    f.player->render(nullptr, 32);

    f.player->seek(0);
    f.player->stop();
    EXPECT_EQ(f.player->state(), PlayState::Stopped);
    f.player->render(frames.data(), 32);
    EXPECT_TRUE(f.sent.empty());

    f.player->unload();
    EXPECT_FALSE(f.player->loaded());
    f.player->seek(0);
    EXPECT_EQ(f.player->state(), PlayState::Stopped);
    std::fill(frames.begin(), frames.end(), NAN);
    f.player->render(frames.data(), 32);
    for (float v : frames) ASSERT_EQ(v, 0.0f);
}

TEST(SongPlayerTest, FailedLoadLeavesThePlayerUnloaded) {
    SongData song = makeSong();
    song.globals.assign(16385, 0);
    const Bytes image = encodeOrFail(song);
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    std::string error;
    EXPECT_FALSE(player->load(image.data(), image.size(), 44100, &error));
    EXPECT_NE(error.find("globals block of 16385"), std::string::npos) << error;
    EXPECT_FALSE(player->loaded());
    player->seek(0);
    EXPECT_EQ(player->state(), PlayState::Stopped);
}

TEST(SongPlayerTest, SeekNeedsATimeUnit) {
    ChannelData c;
    c.notes = {{0, 60, 100}};
    PlayerFixture f(songWithChannel(0, c, 0));
    f.player->setUnitsPerSecond(0);
    f.player->seek(10);
    EXPECT_EQ(f.player->state(), PlayState::Stopped);
}

}  // namespace
}  // namespace velmora
