// The LV2 instrument in a host: the player's samples whatever the block sizes,
// banks loaded and reloaded by the worker, state, resets and sample rates.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/patch/patch.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "formats/song_file.h"
#include "song/show_song.h"
#include "tests/plugin/lv2/lv2_host.h"
#include "tests/plugin/lv2/player_messages.h"

namespace velmora::test {
namespace {

constexpr double kRate = 44100.0;

std::string sourcePath(const std::string& relative) {
    const char* root = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/" + relative;
}

std::filesystem::path scratchFolder(const std::string& name) {
    const char* tmp = std::getenv("TEST_TMPDIR");
    auto folder = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") / ("lv2_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes text and moves the file's time on, so a change shows even within the
// file system's time resolution.
void writeText(const std::filesystem::path& path, const std::string& text) {
    static auto when = std::filesystem::file_time_type::clock::now();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    when += std::chrono::seconds(2);
    std::filesystem::last_write_time(path, when);
}

std::vector<uint8_t> patchSet(Lv2World& world, const std::string& path) {
    std::vector<uint8_t> buffer(256 + path.size());
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, world.mapFeature());
    lv2_atom_forge_set_buffer(&forge, buffer.data(), buffer.size());
    LV2_Atom_Forge_Frame frame;
    const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(world.plugin()));
    lv2_atom_forge_object(&forge, &frame, 0, world.map(LV2_PATCH__Set));
    lv2_atom_forge_key(&forge, world.map(LV2_PATCH__property));
    lv2_atom_forge_urid(&forge, world.map((uri + "#bank").c_str()));
    lv2_atom_forge_key(&forge, world.map(LV2_PATCH__value));
    lv2_atom_forge_path(&forge, path.c_str(), static_cast<uint32_t>(path.size()));
    lv2_atom_forge_pop(&forge, &frame);
    buffer.resize(sizeof(LV2_Atom) + reinterpret_cast<LV2_Atom*>(buffer.data())->size);
    return buffer;
}

// A chord on channels 0 and 2, held for half a second, then released.
std::vector<TimedMessage> chord(uint64_t at) {
    return {{at, {0xC0, 0}},
            {at, {0x90, 60, 100}},
            {at, {0x90, 64, 90}},
            {at, {0xC2, 2}},
            {at, {0x92, 48, 110}},
            {at + 22050, {0x80, 60, 0}},
            {at + 22050, {0x90, 64, 0}},
            {at + 22050, {0x82, 48, 0}}};
}

double peak(const std::vector<float>& frames, size_t from = 0) {
    double level = 0.0;
    for (size_t i = from; i < frames.size(); ++i)
        level = std::max(level, std::fabs(double{frames[i]}));
    return level;
}

// ---- The player's samples ----

// Sets the bank to path through the host's file property and lets the worker
// load it; the next block reports it: 192 frames.
void chooseBank(Lv2World& world, Lv2Instance& instance, const std::string& path) {
    instance.sendObjectAndRun(patchSet(world, path), 64);
    instance.runWorker();
    std::vector<float> out;
    instance.render(128, {64}, {}, out);
}

struct Song {
    const char* name;
    std::string path;
    uint64_t frames;  // how much of it is compared
};

std::vector<Song> songs() {
    // The show's song as the image compiled into the program, as a file.
    const auto folder = scratchFolder("songs");
    const auto show = folder / "show.bin";
    std::ofstream(show, std::ios::binary)
        .write(reinterpret_cast<const char*>(kShowSong),
               static_cast<std::streamsize>(kShowSongSize));
    // Voices whose LFOs step at random: they sound as `--seed 1` only when the
    // instrument draws the seeds the show's start does.
    const auto randomSteps = folder / "random_steps.song";
    writeText(randomSteps,
              "song\n  ticks_per_quarter 96\n  tempo 0 500000 4/4 8\n"
              "globals\n  master_low_pass 127\n  delay_wet 64\n  delay_feedback 64\n"
              "  delay_mod_phase 64\n"
              "patch 0\n  pan 64\n  transpose 76\n  osc1_waveform 3\n  osc1_coarse 64\n"
              "  osc1_fine 64\n  osc1_level 120\n  amp_env_sustain 127\n  amp_env_gain 127\n"
              "  output_level 110\n  delay_wet 64\n  delay_feedback 64\n  delay_mod_phase 64\n"
              "  lfo1_waveform 4\n  lfo1_rate 100\n  lfo1_polarity 2\n  lfo1_amount 100\n"
              "  route lfo1 127 osc1_fine\n  polyphony 4\n"
              "channel 0\n  program 0 0\n  note 0 60 100\n  note 96 64 100\n  note 192 67 100\n"
              "  note 384 60 0\n  note 384 64 0\n  note 384 67 0\n");
    // All of the show's song (111.5 s) and of the song with speech, with some tail.
    return {{"the show's song", show.string(), 112 * 44100},
            {"speech.song", sourcePath("examples/speech.song"), 20 * 44100},
            {"random_steps.song", randomSteps.string(), 4 * 44100}};
}

// Host block sizes: fixed ones, and a reproducible random mix from 1 to 5000.
std::vector<std::vector<uint32_t>> blockSchedules() {
    std::vector<uint32_t> mix;
    std::mt19937 random(31);
    std::uniform_int_distribution<uint32_t> size(1, 5000);
    for (int i = 0; i < 997; ++i) mix.push_back(size(random));
    return {{1}, {64}, {128}, {1000}, {4096}, mix};
}

// The song's file as the bank, then a system reset and the player's messages
// from there: the song as a musician would replay it from a sequencer.
TEST(Lv2Instrument, RendersThePlayersSamplesWhateverTheHostsBlocks) {
    Lv2World world;
    for (const Song& song : songs()) {
        std::string error;
        const auto image = loadSongFile(song.path, error);
        ASSERT_TRUE(image) << error;
        const PlayerRender player = renderWithPlayer(image->data(), image->size(), song.frames);
        ASSERT_EQ(player.pcm.size(), 2 * song.frames);
        ASSERT_FALSE(player.messages.empty());
        for (const auto& blocks : blockSchedules()) {
            SCOPED_TRACE(std::string(song.name) + ", blocks of " + std::to_string(blocks[0]) +
                         (blocks.size() > 1 ? " and a random mix" : ""));
            Lv2Instance instance(world, kRate);
            ASSERT_TRUE(instance.valid());
            instance.activate();
            chooseBank(world, instance, song.path);
            ASSERT_EQ(instance.reportedBank(), song.path);
            const uint64_t start = instance.position();
            std::vector<TimedMessage> messages = {{start, {0xFF}}};
            for (TimedMessage m : player.messages) {
                m.frame += start;
                messages.push_back(std::move(m));
            }
            std::vector<float> out;
            out.reserve(2 * song.frames);
            instance.render(song.frames, blocks, messages, out);
            const std::vector<int16_t> pcm = toPcm16(out);
            ASSERT_EQ(pcm.size(), player.pcm.size());
            size_t first = 0;
            while (first < pcm.size() && pcm[first] == player.pcm[first]) ++first;
            EXPECT_EQ(first, pcm.size()) << "first difference at frame " << first / 2;
        }
    }
}

// ---- Resets and messages a host may send ----

std::vector<float> renderMessages(Lv2World& world, const std::vector<TimedMessage>& messages,
                                  uint64_t frames, double rate = kRate) {
    Lv2Instance instance(world, rate);
    EXPECT_TRUE(instance.valid());
    instance.activate();
    std::vector<float> out;
    instance.render(frames, {512}, messages, out);
    return out;
}

TEST(Lv2Instrument, SystemResetStartsAfreshAndNeverFallsSilent) {
    Lv2World world;
    // Notes, a reset with a note still held, then the same chord again: after the
    // reset the instrument sounds exactly as a fresh one playing that chord.
    std::vector<TimedMessage> messages = chord(0);
    messages.push_back({30000, {0x90, 72, 100}});
    messages.push_back({44100, {0xFF}});
    for (TimedMessage m : chord(0)) {
        m.frame += 44100;
        messages.push_back(m);
    }
    const std::vector<float> withReset = renderMessages(world, messages, 88200);
    const std::vector<float> fresh = renderMessages(world, chord(0), 44100);
    const std::vector<float> after(withReset.begin() + 2 * 44100, withReset.end());
    EXPECT_GT(peak(after), 0.01);
    EXPECT_EQ(after, fresh);
}

TEST(Lv2Instrument, AllNotesOffKeepsTheBanksGlobalsSoLaterNotesSound) {
    Lv2World world;
    std::vector<TimedMessage> messages = chord(0);
    for (int channel = 0; channel < 16; ++channel) {
        messages.push_back({30000, {static_cast<uint8_t>(0xB0 | channel), 123, 0}});
        messages.push_back({30000, {static_cast<uint8_t>(0xB0 | channel), 120, 0}});
    }
    for (TimedMessage m : chord(0)) {
        m.frame += 44100;
        messages.push_back(m);
    }
    const std::vector<float> out = renderMessages(world, messages, 88200);
    EXPECT_GT(peak(out, 2 * 44100), 0.01);
}

TEST(Lv2Instrument, IgnoresMessagesItCannotPlay) {
    Lv2World world;
    const std::vector<float> clean = renderMessages(world, chord(0), 44100);
    // Each of these, slipped in before the chord, must change nothing: programs
    // the bank lacks, truncated or overlong messages, data bytes with the top bit
    // set, system messages other than reset.
    const std::vector<std::vector<uint8_t>> ignored = {
        {0xC0, 5},       {0xC0, 127}, {0x90, 60}, {0x90, 60, 100, 1}, {0x90, 0x80, 100},
        {0xB0, 7, 0x90}, {0xF8},      {0xFE},     {0xF0, 1, 2, 0xF7}, {},
    };
    for (const auto& bytes : ignored) {
        std::vector<TimedMessage> messages = {{0, bytes}};
        for (const TimedMessage& m : chord(0)) messages.push_back(m);
        EXPECT_EQ(renderMessages(world, messages, 44100), clean)
            << "message of " << bytes.size() << " bytes starting "
            << (bytes.empty() ? 0 : bytes[0]);
    }
}

// ---- Sample rates ----

// The fundamental of a steady tone from its rising zero crossings, interpolated.
double frequencyOf(const std::vector<float>& frames, double rate, size_t from) {
    double first = -1.0;
    double last = 0.0;
    int crossings = 0;
    for (size_t i = from + 2; i < frames.size(); i += 2) {
        const float a = frames[i - 2];
        const float b = frames[i];
        if (a < 0.0f && b >= 0.0f) {
            const double at = (i / 2 - 1) + a / (a - b);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

TEST(Lv2Instrument, PlaysInTuneAtOtherSampleRates) {
    Lv2World world;
    const auto folder = scratchFolder("rates");
    // A held sine with no effects: note 69 is 440 Hz.
    writeText(folder / "sine.song",
              "song\n  ticks_per_quarter 96\n  tempo 0 500000 4/4 8\n"
              "globals\n  master_low_pass 127\n  delay_wet 64\n  delay_feedback 64\n"
              "  delay_mod_phase 64\n"
              "patch 0\n  pan 64\n  transpose 76\n  osc1_waveform 3\n  osc1_coarse 64\n"
              "  osc1_fine 64\n  osc1_level 120\n  amp_env_sustain 127\n  amp_env_gain 127\n"
              "  output_level 110\n  delay_wet 64\n  delay_feedback 64\n  delay_mod_phase 64\n"
              "  polyphony 1\n");
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        Lv2Instance instance(world, rate);
        ASSERT_TRUE(instance.valid());
        instance.activate();
        chooseBank(world, instance, (folder / "sine.song").string());
        std::vector<float> out;
        ASSERT_EQ(instance.reportedBank(), (folder / "sine.song").string());
        const uint64_t start = instance.position();
        out.clear();
        instance.render(static_cast<uint64_t>(rate), {256}, {{start, {0x90, 69, 100}}}, out);
        const double hz = frequencyOf(out, rate, static_cast<size_t>(rate / 5) * 2);
        EXPECT_NEAR(1200.0 * std::log2(hz / 440.0), 0.0, 1.0) << hz << " Hz";
    }
    // Rates whose synthesizer block would not fit its buffers are refused.
    EXPECT_FALSE(Lv2Instance(world, 192000.0).valid());
}

// ---- Banks: loading, reloading, state ----

// A quarter of a second of audio (the file watch's period), then a block after
// which the worker runs, one in which its answer lands and one that reports
// it: 11217 frames.
void letTheWatchLook(Lv2Instance& instance, const std::vector<uint8_t>& object = {}) {
    std::vector<float> out;
    instance.render(11025, {64}, {}, out);
    instance.sendObjectAndRun(object, 64);
    instance.runWorker();
    instance.render(128, {64}, {}, out);
}

// A system reset and a chord: from here the sound depends only on the bank and seed.
std::vector<float> playChord(Lv2Instance& instance) {
    std::vector<TimedMessage> messages = {{instance.position(), {0xFF}}};
    for (const TimedMessage& m : chord(instance.position())) messages.push_back(m);
    std::vector<float> out;
    instance.render(44100, {256}, messages, out);
    return out;
}

std::string withSofterKeys(const std::string& bank) {
    std::string changed = bank;
    const std::string from = "osc1_level 90";
    changed.replace(changed.find(from), from.size(), "osc1_level 30");
    return changed;
}

TEST(Lv2Instrument, ReloadsAChangedBankFileAndKeepsTheOldOneWhenItBreaks) {
    Lv2World world;
    const auto folder = scratchFolder("reload");
    const std::string original = readText(sourcePath("examples/sequencer_bank.song"));
    const std::string edited = withSofterKeys(original);
    for (const char* name : {"watched.song", "chosen.song", "unchanged.song"}) {
        writeText(folder / name, original);
    }
    writeText(folder / "edited.song", edited);
    // Three instances with the same history: the first hears its file edited on
    // disk, the second is given the edited bank by the host at the same block,
    // the third keeps the original.
    Lv2Instance watched(world, kRate), chosen(world, kRate), unchanged(world, kRate);
    for (auto [instance, name] : {std::pair{&watched, "watched.song"},
                                  {&chosen, "chosen.song"},
                                  {&unchanged, "unchanged.song"}}) {
        ASSERT_TRUE(instance->valid());
        instance->activate();
        chooseBank(world, *instance, (folder / name).string());
        EXPECT_EQ(instance->reportedBank(), (folder / name).string());
    }
    EXPECT_TRUE(watched.logged().empty());

    writeText(folder / "watched.song", edited);
    letTheWatchLook(watched);
    letTheWatchLook(chosen, patchSet(world, (folder / "edited.song").string()));
    letTheWatchLook(unchanged);
    EXPECT_EQ(watched.reportedBank(), (folder / "watched.song").string());
    EXPECT_EQ(chosen.reportedBank(), (folder / "edited.song").string());
    const std::vector<float> heard = playChord(watched);
    EXPECT_EQ(heard, playChord(chosen));
    EXPECT_NE(heard, playChord(unchanged));

    // A broken file is reported once, naming it, and the bank in play stays.
    writeText(folder / "watched.song", "song\n  ticks_per_quarter 96\npatch 0\n  no_such_byte 3\n");
    for (int look = 0; look < 2; ++look) {
        for (Lv2Instance* instance : {&watched, &chosen, &unchanged}) letTheWatchLook(*instance);
    }
    ASSERT_EQ(watched.logged().size(), 1u) << "a broken file is reported once per write";
    EXPECT_NE(watched.logged()[0].find(folder / "watched.song"), std::string::npos)
        << watched.logged()[0];
    EXPECT_TRUE(chosen.logged().empty());

    // A file chosen in the host that is no song, or is missing, keeps it too.
    writeText(folder / "notes.txt", "not a song");
    for (Lv2Instance* instance : {&watched, &chosen, &unchanged}) {
        chooseBank(world, *instance, (folder / "notes.txt").string());
        chooseBank(world, *instance, (folder / "missing.song").string());
    }
    EXPECT_EQ(watched.logged().size(), 3u);
    EXPECT_EQ(watched.reportedBank(), (folder / "watched.song").string());
    EXPECT_EQ(chosen.reportedBank(), (folder / "edited.song").string());
    EXPECT_EQ(playChord(watched), playChord(chosen));
}

TEST(Lv2Instrument, StateKeepsTheBanksBytesAndRestoresExactly) {
    Lv2World world;
    const auto folder = scratchFolder("state");
    const auto path = folder / "bank.song";
    writeText(path, withSofterKeys(readText(sourcePath("examples/sequencer_bank.song"))));

    Lv2Instance saved(world, kRate);
    saved.setSeed(7);
    saved.activate();
    chooseBank(world, saved, path.string());
    const std::string session = saved.saveState(scratchFolder("state_session").string());
    ASSERT_FALSE(session.empty());

    // The file is gone: the session plays what it saved, from the bytes it kept.
    std::filesystem::remove(path);
    Lv2Instance restored(world, kRate);
    ASSERT_TRUE(restored.restoreState(session));
    EXPECT_EQ(restored.seed(), 7.0f);
    restored.activate();
    std::vector<float> out;
    restored.render(128, {64}, {}, out);
    EXPECT_EQ(restored.reportedBank(), path.string());
    EXPECT_TRUE(restored.logged().empty());
    const std::vector<float> expected = playChord(saved);
    EXPECT_EQ(playChord(restored), expected);

    // A fresh instance on the built-in bank plays the original keys: the state
    // carried the edit.
    Lv2Instance fresh(world, kRate);
    fresh.setSeed(7);
    fresh.activate();
    fresh.render(128, {64}, {}, out);
    EXPECT_NE(playChord(fresh), expected);
}

}  // namespace
}  // namespace velmora::test
