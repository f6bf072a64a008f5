// Synthesizer engine: message parsing, voice allocation and stealing, the
// block scheduler, output copies, block lengths and the floating-point mode.
#include "synth/synth.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <functional>
#include <string>

#include "synth_fixture.h"

namespace velmora::test {
namespace {

// Programs of the test bank.
constexpr uint8_t kPoly8 = 0;
constexpr uint8_t kPoly1 = 1;
constexpr uint8_t kPoly64 = 2;
constexpr uint8_t kPoly0 = 3;
constexpr uint8_t kPoly2 = 4;

// The order must match the kPoly constants above, since each constant is a program number and so
// an index into this bank.
std::vector<PatchBuilder> testPatches() {
    return {PatchBuilder(), PatchBuilder().polyphony(1), PatchBuilder().polyphony(64),
            PatchBuilder().polyphony(0), PatchBuilder().polyphony(2)};
}

// Note-on bytes for 64 notes 0..63 on channel 0 under running status.
std::vector<uint8_t> fillAllVoices() {
    // Program kPoly64 is selected first so that 64 voices are allowed; note n then lands on voice
    // n with stamp n, which the stealing cases rely on.
    std::vector<uint8_t> bytes = {0xC0, kPoly64, 0x90};
    for (uint8_t n = 0; n < 64; ++n) bytes.insert(bytes.end(), {n, 100});
    return bytes;
}

struct MessageCase {
    const char* name;
    std::vector<std::vector<uint8_t>> streams;  // each sent in its own call
    std::function<void(const Synth&)> check;
};

class SynthMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SynthMessages, HandlersAndAllocation) {
    SynthFixture f(testPatches());
    // send appends 0xFD, so each stream ends a call; running status can still carry over into the
    // next stream.
    for (const auto& stream : GetParam().streams) f.send(stream);
    GetParam().check(*f.synth);
}

// Works on a const Synth; index 16 is the total over all channels.
int32_t countOn(const Synth& s, int channel) {
    int32_t counts[17];
    s.voiceCounts(counts);
    return counts[channel];
}

const MessageCase kMessageCases[] = {
    {"DataByteBeforeAnyStatusEndsTheCall",
     {{60, 100, 0x90, 62, 100}},
     [](const Synth& s) { EXPECT_EQ(countOn(s, 16), 0); }},
    {"RunningStatusWithinACall",
     {{0x90, 60, 100, 64, 100}},
     [](const Synth& s) {
         EXPECT_EQ(countOn(s, 0), 2);
         EXPECT_EQ(s.voiceInfo(0).note, 60);
         EXPECT_EQ(s.voiceInfo(1).note, 64);
     }},
    {"RunningStatusAcrossCalls",
     {{0x90, 60, 100, 64, 100}, {62, 100}},
     [](const Synth& s) {
         // The third note uses the 0x90 status left by the first call and takes stamp 2, after
         // stamps 0 and 1.
         EXPECT_EQ(countOn(s, 0), 3);
         EXPECT_EQ(s.voiceInfo(2).note, 62);
         EXPECT_EQ(s.voiceInfo(2).stamp, 2u);
     }},
    {"VelocityZeroReleases",
     {{0x93, 60, 100}, {0x93, 60, 0}},
     [](const Synth& s) {
         EXPECT_EQ(s.voiceInfo(0).channel, 3);
         EXPECT_EQ(s.voiceInfo(0).gate, 0);
     }},
    {"NoteOffReleasesOnlyTheLowestMatchingVoice",
     {{0x90, 60, 100, 60, 100}, {0x80, 60, 0}},
     [](const Synth& s) {
         // Both voices hold note 60 on channel 0; the note-off releases voice 0 and leaves voice 1
         // gated.
         EXPECT_EQ(s.voiceInfo(0).gate, 0);
         EXPECT_EQ(s.voiceInfo(1).gate, 1);
     }},
    {"NoteOffOfAnotherChannelReleasesNothing",
     {{0x90, 60, 100}, {0x81, 60, 0}},
     [](const Synth& s) { EXPECT_EQ(s.voiceInfo(0).gate, 1); }},
    {"Polyphony1StealsTheSoundingVoice",
     {{0xC1, kPoly1, 0x91, 60, 100, 0x91, 62, 100}},
     [](const Synth& s) {
         // Voice 0 is reused for note 62 and voice 1 stays unused (channel -1): the steal takes
         // the channel's own voice rather than a free record.
         EXPECT_EQ(countOn(s, 1), 1);
         EXPECT_EQ(s.voiceInfo(0).note, 62);
         EXPECT_EQ(s.voiceInfo(0).gate, 1);
         EXPECT_EQ(s.voiceInfo(1).channel, -1);
     }},
    {"Polyphony1StealsTheReleasedVoice",
     {{0xC1, kPoly1, 0x90, 50, 100, 0x91, 60, 100, 0x81, 60, 0, 0x91, 62, 100}},
     [](const Synth& s) {
         // Voice 0 holds channel 0's note 50; channel 1's released voice 1 is reused for note 62
         // instead of the free voice 2.
         EXPECT_EQ(s.voiceInfo(1).note, 62);
         EXPECT_EQ(s.voiceInfo(1).channel, 1);
         EXPECT_EQ(s.voiceInfo(2).channel, -1);
     }},
    {"AtPolyphonyTheChannelsOldestVoiceIsStolen",
     {{0xC0, kPoly2, 0x90, 60, 100, 62, 100, 64, 100}},
     [](const Synth& s) {
         // Notes 60 and 62 fill voices 0 and 1; note 64 replaces voice 0, whose stamp 0 is the
         // older of the two.
         EXPECT_EQ(s.voiceInfo(0).note, 64);
         EXPECT_EQ(s.voiceInfo(1).note, 62);
         EXPECT_EQ(countOn(s, 0), 2);
     }},
    {"AllBusyStealsTheOldestReleasedVoice",
     {fillAllVoices(), {0x80, 10, 0, 0x80, 5, 0}, {0x91, 70, 100}},
     [](const Synth& s) {
         // Notes 10 and 5 are released in that order, yet voice 5 is taken because stamp 5 is
         // older than stamp 10; channel 0 keeps 63 voices, with the released voice 10 still
         // counted.
         EXPECT_EQ(s.voiceInfo(5).channel, 1);
         EXPECT_EQ(s.voiceInfo(5).note, 70);
         EXPECT_EQ(s.voiceInfo(10).channel, 0);
         EXPECT_EQ(countOn(s, 0), 63);
     }},
    {"AllBusyStealsTheOldestVoiceOverall",
     {fillAllVoices(), {0x91, 70, 100}},
     [](const Synth& s) {
         // No voice is released, so voice 0 with stamp 0 is taken, and the 65th note gets stamp
         // 64.
         EXPECT_EQ(s.voiceInfo(0).channel, 1);
         EXPECT_EQ(s.voiceInfo(0).stamp, 64u);
     }},
    {"ProgramChangeToTheSameProgramOnlyClearsControllers",
     {{0xB0, 1, 50, 6, 60, 7, 90, 0x90, 60, 100, 0xC0, kPoly8}},
     [](const Synth& s) {
         // Program 0 already belongs to channel 0, so the note plays on; controllers 1 and 6
         // (slots 0 and 5) are cleared, while controller 7 in slot 6 keeps 90.
         EXPECT_EQ(countOn(s, 0), 1);
         const ChannelControls& c = s.channelControls(0);
         EXPECT_EQ(c.controllers[0], 0);
         EXPECT_EQ(c.controllers[5], 0);
         EXPECT_EQ(c.controllers[6], 90);
     }},
    {"ProgramChangeToAnotherProgramCutsTheChannel",
     {{0xB0, 2, 50, 0x90, 60, 100, 0x91, 61, 100, 0xC0, kPoly1 | 0x80}},
     [](const Synth& s) {
         // The byte after 0xC0 is 0x81, but it is taken as data with its top bit dropped, giving
         // program kPoly1; channel 0's voices stop counting while channel 1's voice remains.
         EXPECT_EQ(countOn(s, 0), 0);
         EXPECT_EQ(countOn(s, 1), 1);
         EXPECT_EQ(s.voiceInfo(0).gate, 1);  // the record keeps its state
         EXPECT_EQ(s.channelControls(0).program, kPoly1);
         EXPECT_EQ(s.channelControls(0).controllers[1], 0);
         // Slot 6 (controller 7) returns to 127 when the program changes to another program.
         EXPECT_EQ(s.channelControls(0).controllers[6], 127);
     }},
    {"Controller120FreesTheChannelAtOnce",
     {{0x90, 60, 100, 62, 100, 0x91, 60, 100, 0xB0, 120, 0}},
     [](const Synth& s) {
         // Controller 120 on channel 0 drops its two voices from the count at once; channel 1's
         // voice stays.
         EXPECT_EQ(countOn(s, 0), 0);
         EXPECT_EQ(countOn(s, 1), 1);
     }},
    {"Controllers123To127ReleaseTheChannel",
     {{0x90, 60, 100, 62, 100, 0x91, 60, 100, 0xB0, 127, 0}},
     [](const Synth& s) {
         // Controller 127 only releases: voices 0 and 1 lose their gate but still count until
         // their envelopes end.
         EXPECT_EQ(s.voiceInfo(0).gate, 0);
         EXPECT_EQ(s.voiceInfo(1).gate, 0);
         EXPECT_EQ(s.voiceInfo(2).gate, 1);
         EXPECT_EQ(countOn(s, 0), 2);
     }},
    {"ControllersOutside1To7AreNotStored",
     {{0xB2, 8, 99, 0xB2, 0, 99, 0xB2, 3, 42}},
     [](const Synth& s) {
         // Controllers 8 and 0 are dropped; controller 3 lands in slot 2, and slot 6 keeps its
         // default of 127.
         const ChannelControls& c = s.channelControls(2);
         EXPECT_EQ(c.controllers[2], 42);
         EXPECT_EQ(c.controllers[0], 0);
         EXPECT_EQ(c.controllers[6], 127);
     }},
    {"IgnoredStatusesConsumeTheirDataBytes",
     {{0xA0, 60, 1, 0xD0, 60, 0xE0, 60, 1, 0x90, 60, 100}},
     [](const Synth& s) {
         // The note plays as note 60 only if 0xA0 and 0xE0 each consume two data bytes and 0xD0
         // consumes one.
         EXPECT_EQ(countOn(s, 0), 1);
         EXPECT_EQ(s.voiceInfo(0).note, 60);
     }},
    {"PolyphonyZeroPlaysNothingAndChangesNothing",
     {{0xC0, kPoly0, 0x90, 60, 100}, {0x91, 61, 100}},
     [](const Synth& s) {
         // Channel 1's note takes voice 0 with stamp 0, so the refused note on channel 0 used
         // neither a voice nor a stamp.
         EXPECT_EQ(countOn(s, 0), 0);
         EXPECT_EQ(s.voiceInfo(0).channel, 1);
         EXPECT_EQ(s.voiceInfo(0).stamp, 0u);  // the refused note took no stamp
     }},
    {"DataBytesAfterASystemStatusAreSkipped",
     {{0xF0, 1, 2, 3, 0x90, 60, 100, 0xF8, 5}},
     [](const Synth& s) {
         // The bytes 1, 2 and 3 after 0xF0 and the 5 after 0xF8 are skipped rather than read as
         // data for a running status.
         EXPECT_EQ(countOn(s, 0), 1);
         EXPECT_EQ(s.voiceInfo(0).note, 60);
     }},
    {"ResetMessageReinitialises",
     {{0xB0, 7, 20, 0x90, 60, 100, 0xFF}},
     [](const Synth& s) {
         // The reset removes the voice and returns controller 7 (slot 6) from 20 to 127.
         EXPECT_EQ(countOn(s, 16), 0);
         EXPECT_EQ(s.channelControls(0).controllers[6], 127);
     }},
};

// Each case takes its name field as its name in the test output.
INSTANTIATE_TEST_SUITE_P(Cases, SynthMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

// The same synth is taken back to a snapshot of its record between the two
// variants, so both start from identical bytes; afterwards the records (speech
// state included) and the rendered output must be identical too.
TEST(Synth, VelocityZeroIsExactlyANoteOff) {
    // Channels 0 and 15 check both ends of the status byte's channel nibble.
    for (uint8_t channel : {0, 15}) {
        SynthFixture f(testPatches());
        f.send({static_cast<uint8_t>(0x90 | channel), 60, 100, 64, 90});
        f.render(300);
        using Bytes = std::vector<unsigned char>;
        // The whole Synth object is copied as raw bytes, so equality compares every byte of its
        // state, and the memcpy below puts the snapshot back.
        auto record = [&f] {
            const auto* p = reinterpret_cast<const unsigned char*>(f.synth.get());
            return Bytes(p, p + sizeof(Synth));
        };
        const Bytes snapshot = record();

        // Controller 0 does nothing; it only leaves the same running status in both.
        f.send({static_cast<uint8_t>(0x90 | channel), 60, 0, 0xB0, 0, 0});
        const Bytes afterZeroVelocity = record();
        const std::vector<float> outZeroVelocity = f.render(1000);

        std::memcpy(static_cast<void*>(f.synth.get()), snapshot.data(), sizeof(Synth));
        // Velocity 77 on the note-off must have no effect, since the state must match the
        // velocity-0 note-on exactly.
        f.send({static_cast<uint8_t>(0x80 | channel), 60, 77, 0xB0, 0, 0});
        EXPECT_TRUE(record() == afterZeroVelocity) << "channel " << int(channel);
        EXPECT_EQ(f.render(1000), outZeroVelocity) << "channel " << int(channel);
        EXPECT_EQ(f.synth->voiceInfo(0).gate, 0);
    }
}

TEST(Synth, ReleasedVoiceIsFreedWhenItsEnvelopeEnds) {
    SynthFixture f(testPatches());  // release byte 0: off at the first release tick
    f.send({0x90, 60, 100, 60, 100});
    f.render(128);
    f.send({0x80, 60, 0});
    // Both voices play note 60; the note-off releases only voice 0, which still counts until the
    // next block runs its release.
    EXPECT_EQ(f.voicesOn(0), 2);
    f.render(128);
    // One 128-frame block later the release has ended, and voice 0 is free.
    EXPECT_EQ(f.voicesOn(0), 1);
    EXPECT_EQ(f.synth->voiceInfo(0).channel, -1);
}

TEST(Synth, SilentBetweenInitAndSetGlobals) {
    SynthFixture f(testPatches(), 44100, /*applyGlobals=*/false);
    // Notes on channels 0 and 5 render only exact zeros until setGlobals is called.
    f.send({0x90, 60, 127, 0x95, 72, 127});
    const std::vector<float> out = f.render(2000);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    f.synth->setGlobals(f.globals.bytes.data());
    EXPECT_GT(peakOf(f.render(2000)), 0.1f);
}

TEST(Synth, ResetMessageSilencesUntilGlobalsReturn) {
    SynthFixture f(testPatches());
    f.send({0x90, 60, 127});
    EXPECT_GT(peakOf(f.render(1024)), 0.1f);
    // 0xFF comes first in this stream, so the note after it still gets a voice, yet the output
    // stays zero because globals are not applied again.
    f.send({0xFF, 0x90, 60, 127});
    EXPECT_EQ(f.voicesOn(0), 1);
    for (float v : f.render(1024)) ASSERT_EQ(v, 0.0f);
}

TEST(Synth, ThousandFramesComputeEightBlocks) {
    SynthFixture f(testPatches());
    // 1000 frames at 128 frames per block take 8 blocks, or 1024 frames, which leaves 24 computed
    // frames waiting to be played.
    EXPECT_LT(peakOf(f.render(1000)), 1e-4f);
    f.send({0x90, 72, 127});
    const std::vector<float> out = f.render(24 + 128);
    // The first 24 frames are the rest of the eighth block, computed before the note.
    EXPECT_LT(peakOf(out, 0, 2 * 24), 1e-4f);
    EXPECT_GT(peakOf(out, 2 * 24), 0.05f);
}

// Voices are made ahead of their channel's turn when they can share filter
// lanes; one whose oscillator plays an aux bus must still wait for the lower
// channels' sends of the same block, even with a matching partner voice.
TEST(Synth, AuxBusOscillatorHearsLowerChannelsInTheSameBlock) {
    const PatchBuilder sender =
        PatchBuilder().channel(channelparam::kOutputLevel, 0).channel(channelparam::kAux1Send, 127);
    const PatchBuilder listener = PatchBuilder().oscillator(0, 6, 127);
    for (const bool partner : {false, true}) {
        SynthFixture f({sender, listener});
        // The sender plays on channel 3 and the listener on channel 7, so the aux send comes from
        // a lower channel.
        std::vector<uint8_t> bytes = {0xC3, 0, 0x93, 72, 127, 0xC7, 1, 0x97, 60, 127};
        // A silent voice with the sender's patch on channel 9: the same filters.
        if (partner) bytes.insert(bytes.end(), {0xC9, 0, 0x99, 48, 127});
        f.send(bytes);
        // A peak within the first block shows that the listener heard that block's send.
        EXPECT_GT(peakOf(f.render(128)), 0.01f) << "partner " << partner;
    }
}

// The strip is set up again only when its parameters change: a controller that
// moves the output level mid-note must still be heard at once, both ways.
TEST(Synth, ChannelStripFollowsItsParametersFromBlockToBlock) {
    SynthFixture f({PatchBuilder().channel(channelparam::kOutputLevel, 0).route(7, 127, 59)});
    f.send({0x90, 60, 100});
    // Each level is the peak of blocks 30 to 39 of a 40-block render, measured after 2*128*30
    // interleaved samples, so the change has settled.
    const float full = peakOf(f.render(128 * 40), 2 * 128 * 30);
    f.send({0xB0, 7, 32});
    const float quiet = peakOf(f.render(128 * 40), 2 * 128 * 30);
    f.send({0xB0, 7, 127});
    const float back = peakOf(f.render(128 * 40), 2 * 128 * 30);
    EXPECT_GT(full, 0.05f);
    // Controller 7 at 32 must give between 10% and 50% of the full peak, and 127 must come back to
    // within 5% of it.
    EXPECT_LT(quiet, full * 0.5f);
    EXPECT_GT(quiet, full * 0.1f);
    EXPECT_NEAR(back, full, full * 0.05f);
}

// A compressor, master or channel, in any mode and set up for the first time
// (the channel's at its first note, here 5 s in) passes a note's first 10 ms at
// unity gain: a quiet sine far below the threshold sounds as it does with the
// compressor off, instead of fading in from silence.
TEST(Synth, CompressorsPassTheFirstNoteAtUnityGainInEveryMode) {
    struct Mode {
        uint8_t mode, stereo;
    };
    const Mode modes[] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}};
    // The synth renders 5 s of silence before the note, then 441 frames, which is 10 ms at 44100;
    // the result is the RMS over both channels' 882 samples.
    auto firstTenMs = [](const PatchBuilder& patch, const GlobalBytes& globals) {
        SynthFixture f({patch});
        f.synth->setGlobals(globals.bytes.data());
        f.render(5 * 44100);
        f.send({0x90, 69, 100});
        const std::vector<float> out = f.render(441);
        double sum = 0.0;
        for (float v : out) sum += double(v) * v;
        return std::sqrt(sum / double(out.size()));
    };
    const PatchBuilder plain = PatchBuilder().channel(channelparam::kOutputLevel, 40);
    // The plain patch with default GlobalBytes gives the reference level against which each mode
    // is judged.
    const double reference = firstTenMs(plain, GlobalBytes());
    ASSERT_GT(reference, 0.01);
    constexpr int kMaster = GlobalParams::kCompressor;
    for (const Mode& m : modes) {
        PatchBuilder channel = plain;
        channel.channel(channelparam::kCompressor, m.mode)
            .channel(channelparam::kCompressor + 1, m.stereo)
            .channel(channelparam::kCompressor + 4, 127)  // threshold far above the sine
            .channel(channelparam::kCompressor + 6, 64)
            .channel(channelparam::kCompressor + 7, 64);
        GlobalBytes master;
        // The master compressor gets the same settings through the global bytes at kCompressor and
        // its offsets.
        master.set(kMaster, m.mode).set(kMaster + 1, m.stereo).set(kMaster + 4, 127);
        master.set(kMaster + 6, 64).set(kMaster + 7, 64);
        const double viaChannel = firstTenMs(channel, GlobalBytes());
        const double viaMaster = firstTenMs(plain, master);
        // 1 dB: the lookahead's one frame of delay is all that may differ.
        EXPECT_NEAR(20.0 * std::log10(viaChannel / reference), 0.0, 1.0)
            << "channel compressor mode " << int(m.mode) << " stereo " << int(m.stereo);
        EXPECT_NEAR(20.0 * std::log10(viaMaster / reference), 0.0, 1.0)
            << "master compressor mode " << int(m.mode) << " stereo " << int(m.stereo);
    }
}

TEST(Synth, OutputIsTheSameWhateverTheCallSizesAndLayout) {
    SynthFixture whole(testPatches()), pieces(testPatches()), planar(testPatches());
    for (SynthFixture* f : {&whole, &pieces, &planar}) f->send({0x90, 60, 100, 67, 80});
    const std::vector<float> expected = whole.render(1000);

    // The buffer is prefilled with 0.25 and rendered with add set to 1, so each sample must equal
    // the expected one plus 0.25.
    std::vector<float> chunked(2 * 1000, 0.25f);
    uint32_t at = 0;
    // The sizes sum to 1000 and include a zero-frame call in the middle.
    for (uint32_t size : {1u, 7u, 120u, 300u, 0u, 572u}) {
        pieces.synth->render(chunked.data() + 2 * at, size, nullptr, /*add=*/1);
        at += size;
    }
    ASSERT_EQ(at, 1000u);
    std::vector<float> left(1000, 0.0f), right(1000, 0.0f);
    // Planar layout: left and right go to separate buffers, overwriting them.
    planar.synth->render(left.data(), 1000, right.data(), 0);
    for (uint32_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(chunked[2 * i], expected[2 * i] + 0.25f) << i;
        ASSERT_EQ(chunked[2 * i + 1], expected[2 * i + 1] + 0.25f) << i;
        ASSERT_EQ(left[i], expected[2 * i]) << i;
        ASSERT_EQ(right[i], expected[2 * i + 1]) << i;
    }
}

struct BlockLengthCase {
    uint32_t sampleRate;
    uint32_t blockLength;
};

class SynthBlockLength : public ::testing::TestWithParam<BlockLengthCase> {};

TEST_P(SynthBlockLength, FollowsTheSampleRate) {
    SynthFixture f(testPatches(), GetParam().sampleRate);
    // Block length grows with the rate, from 128 at 44100 to 279 at 96000.
    EXPECT_EQ(f.synth->blockLength(), GetParam().blockLength);
    // A block is served whole: a message after one frame waits for the next block.
    f.render(1);
    f.send({0x90, 72, 127});
    const std::vector<float> out = f.render(2 * GetParam().blockLength);
    EXPECT_LT(peakOf(out, 0, 2 * (GetParam().blockLength - 1)), 1e-4f);
    EXPECT_GT(peakOf(out, 2 * GetParam().blockLength), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Rates, SynthBlockLength,
                         ::testing::Values(BlockLengthCase{44100, 128}, BlockLengthCase{48000, 140},
                                           BlockLengthCase{22050, 64}, BlockLengthCase{88200, 256},
                                           BlockLengthCase{96000, 279}),
                         [](const auto& info) { return std::to_string(info.param.sampleRate); });

TEST(Synth, ProgramsAndSizeAreReported) {
    SynthFixture f(testPatches());
    // 0xCF takes 0x82 as its data byte, masked to program kPoly64 on channel 15.
    f.send({0xC3, kPoly2, 0xCF, kPoly64 | 0x80});
    int32_t programs[16];
    f.synth->channelPrograms(programs);
    EXPECT_EQ(programs[3], kPoly2);
    EXPECT_EQ(programs[15], kPoly64);  // the data byte is used without its top bit
    EXPECT_EQ(programs[0], 0);
    // The reported size must equal sizeof(Synth) and stay at most 3 MiB.
    EXPECT_EQ(Synth::stateSize(), sizeof(Synth));
    EXPECT_LE(Synth::stateSize(), 3u * 1024u * 1024u);
}

TEST(Synth, MetersFollowTheOutput) {
    SynthFixture f(testPatches());
    f.send({0x92, 60, 127});
    f.render(4096);
    float l, r, ml, mr;
    f.synth->channelLevel(2, &l, &r);
    f.synth->masterLevel(&ml, &mr);
    EXPECT_GT(l, 0.3f);
    EXPECT_FLOAT_EQ(l, r);  // centre pan
    EXPECT_GT(ml, 0.1f);
    f.synth->channelLevel(3, &l, &r);
    EXPECT_EQ(l, 0.0f);
    // Meter mode 1 reads a mean square, so a sine with an amplitude under 1 reads between 0.05 and
    // 0.5 here.
    f.synth->setMeterMode(1);
    f.render(128);
    f.synth->channelLevel(2, &l, &r);
    EXPECT_GT(l, 0.05f);
    EXPECT_LT(l, 0.5f);  // mean square of a sine of amplitude < 1
}

TEST(Synth, MetersTurnedOffReadZeroAndLeaveTheSoundAlone) {
    SynthFixture metered(testPatches()), unmetered(testPatches());
    // Meters that are off must change no sample: both fixtures render the same notes, and the
    // outputs must match exactly.
    unmetered.synth->setMetersOn(false);
    for (SynthFixture* f : {&metered, &unmetered}) f->send({0x92, 60, 127});
    const std::vector<float> a = metered.render(4096);
    const std::vector<float> b = unmetered.render(4096);
    EXPECT_EQ(a, b);
    float l, r;
    unmetered.synth->channelLevel(2, &l, &r);
    EXPECT_EQ(l, 0.0f);
    unmetered.synth->masterLevel(&l, &r);
    EXPECT_EQ(r, 0.0f);
    // Once the meters are back on, readings return after 1024 more frames.
    unmetered.synth->setMetersOn(true);
    unmetered.render(1024);
    unmetered.synth->channelLevel(2, &l, &r);
    EXPECT_GT(l, 0.3f);
}

TEST(Synth, RestoresTheCallersFloatingPointMode) {
    SynthFixture reference(testPatches()), f(testPatches());
    reference.send({0x90, 60, 100});
    f.send({0x90, 60, 100});
    reference.render(512);
    f.render(512);
    // Both fixtures rendered 512 frames under the default rounding; only f then renders under
    // FE_UPWARD.
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    f.send({0x90, 64, 100});
    reference.send({0x90, 64, 100});
    std::vector<float> out(2 * 512);
    f.synth->render(out.data(), 512, nullptr, 0);
    const int roundingAfter = std::fegetround();
    // Rounding is restored before the reference renders, so equal outputs show that render ignored
    // the caller's mode, and roundingAfter shows that it gave the mode back.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(roundingAfter, FE_UPWARD);
    EXPECT_EQ(out, reference.render(512));
}

}  // namespace
}  // namespace velmora::test
