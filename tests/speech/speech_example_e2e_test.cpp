// The speech example end to end: the song compiler accepts it and the real
// executable renders it to a WAV file that speaks only once its notes begin.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class SpeechExample : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("VELMORA_SOURCE_DIR");
        const char* binary = std::getenv("VELMORA_BINARY_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(binary, nullptr);
        song_ = fs::path(source) / "examples" / "speech.song";
        binary_ = binary;
        folder_ = fs::path(::testing::TempDir()) /
                  ("speech_e2e_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    int run(const fs::path& program, const std::string& arguments) {
        const std::string command = "timeout -k 5 120 '" + program.string() + "' " + arguments +
                                    " >'" + (folder_ / "stdout").string() + "' 2>'" +
                                    (folder_ / "stderr").string() + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path song_;
    fs::path binary_;
    fs::path folder_;
};

TEST_F(SpeechExample, Compiles) {
    const fs::path image = folder_ / "speech.img";
    ASSERT_EQ(run(binary_ / "tools" / "velmora-songc",
                  "'" + song_.string() + "' -o '" + image.string() + "'"),
              0);
    EXPECT_GT(fs::file_size(image), 0u);
}

// Root mean square of the left channel from fromS to toS seconds.
double rms(const std::vector<short>& frames, double fromS, double toS) {
    const size_t from = static_cast<size_t>(fromS * 44100.0);
    const size_t to = std::min(static_cast<size_t>(toS * 44100.0), frames.size() / 2);
    double sum = 0.0;
    for (size_t n = from; n < to; ++n) sum += static_cast<double>(frames[2 * n]) * frames[2 * n];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

TEST_F(SpeechExample, RendersSpeechOnceTheNotesBegin) {
    const fs::path wav = folder_ / "speech.wav";
    ASSERT_EQ(run(binary_ / "src" / "app" / "velmora",
                  "--song '" + song_.string() + "' --wav '" + wav.string() + "' --seconds 10"),
              0);

    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    ASSERT_EQ(info.channels, 2);
    ASSERT_EQ(info.samplerate, 44100);
    std::vector<short> frames(static_cast<size_t>(info.frames) * 2);
    ASSERT_EQ(sf_readf_short(file, frames.data(), info.frames), info.frames);
    sf_close(file);
    ASSERT_GE(info.frames, 44100 * 9);

    // Nothing sounds before the first note (tick 128, 0.5 s); "quick" and "brown"
    // are spoken at 1.25 to 1.75 s and 2.25 to 2.9 s; after "dog" the text rests
    // on the pause before its next "!", so the channel falls silent although the
    // voice is still in its release.
    EXPECT_LT(rms(frames, 0.0, 0.45), 1.0);
    EXPECT_GT(rms(frames, 1.25, 1.75), 300.0);
    EXPECT_GT(rms(frames, 2.25, 2.9), 300.0);
    EXPECT_LT(rms(frames, 9.3, 10.0), 2.0);
}

}  // namespace
}  // namespace velmora
