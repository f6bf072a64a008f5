// Command-line reading: the show's positional rules and the tool-mode options.
#include "app/cli/args.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Builds an argv whose element 0 is the program name, so parseOptions sees the test's arguments
// from index 1 on. The pointers come from the caller's strings, which stay alive for the whole
// call.
ParseResult parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"velmora"};
    for (const auto& arg : args) argv.push_back(arg.c_str());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

// One expectation for readIntArgument; a value of nullopt means the text must be refused.
struct IntCase {
    std::string text;
    std::optional<int32_t> value;
};

// Leading whitespace is skipped and one sign is allowed. Digits are then read up to the first
// non-digit, and the rest is ignored, so "800abc" gives 800 and "12 34" gives 12. Leading zeros do
// not count against the range, but any value outside int32 is refused rather than wrapped:
// "2147483648" gives nullopt. A sign with no digit right after it ("-", "+-5", "- 5") is refused
// too.
TEST(ReadIntArgument, ReadsLikeTheShowAlwaysHas) {
    const IntCase cases[] = {
        {"800", 800},
        {"800abc", 800},
        {"  \t\n42", 42},
        {"+7", 7},
        {"-3", -3},
        {"007", 7},
        {"12 34", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"000000000000000000002147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"- 5", std::nullopt},
        {"x800", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readIntArgument(c.text), c.value) << '"' << c.text << '"';
    }
}

// readSize is strict where readIntArgument is lenient. It takes exactly WIDTHxHEIGHT with a
// lowercase x, no spaces and no trailing text, and each side from 1 to 16384. So "1x16384" passes
// while "16385x1" fails.
TEST(ReadSize, AcceptsPositiveWidthByHeightOnly) {
    EXPECT_EQ(readSize("320x240"), std::make_pair(320, 240));
    EXPECT_EQ(readSize("1x16384"), std::make_pair(1, 16384));
    for (const char* bad : {"", "320", "320x", "x240", "0x240", "320x0", "-320x240", "320x240x2",
                            "320X240", " 320x240", "320x240 ", "16385x1", "99999999999x1"}) {
        EXPECT_FALSE(readSize(bad).has_value()) << '"' << bad << '"';
    }
}

// The width, height and full-screen flag expected once the positional arguments in args are
// parsed.
struct PositionalCase {
    std::vector<std::string> args;
    int32_t width;
    int32_t height;
    bool fullscreen;
};

// With fewer than two positionals, the default 1920x1080 full screen stays. The third positional
// is read by readIntArgument, and only a zero turns full screen off: "1" and "-1" keep it, while
// "0abc" and "+0" both read as 0.
TEST(ParseOptions, PositionalArgumentsFollowTheShowsTable) {
    const PositionalCase cases[] = {
        {{}, 1920, 1080, true},
        {{"640"}, 1920, 1080, true},
        // A single argument is never read, so not even a bad one stops the show.
        {{"abc"}, 1920, 1080, true},
        {{"800", "600"}, 800, 600, true},
        {{"800", "600", "0"}, 800, 600, false},
        {{"800", "600", "1"}, 800, 600, true},
        {{"800", "600", "-1"}, 800, 600, true},
        {{"800", "600", "0abc"}, 800, 600, false},
        {{"800abc", " 600", "+0"}, 800, 600, false},
        // The fourth and later arguments are ignored, whatever they hold.
        {{"800", "600", "0", "junk", "-5"}, 800, 600, false},
        // Options may stand before, between or after the positionals.
        {{"--seed", "1", "800", "600", "0"}, 800, 600, false},
        {{"800", "--seed", "1", "600", "0"}, 800, 600, false},
        {{"800", "600", "0", "--seed", "1"}, 800, 600, false},
    };
    // ASSERT stops at the first case that fails to parse, so the field checks never dereference an
    // empty optional.
    for (const auto& c : cases) {
        const ParseResult result = parse(c.args);
        ASSERT_TRUE(result.options.has_value()) << ::testing::PrintToString(c.args) << result.error;
        EXPECT_EQ(result.options->width, c.width) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.options->height, c.height) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.options->fullscreen, c.fullscreen) << ::testing::PrintToString(c.args);
        // Full screen renders at the desktop's size only when no size was read.
        EXPECT_EQ(result.options->sizeGiven, c.args.size() >= 2)
            << ::testing::PrintToString(c.args);
    }
}

// A file dropped on the program is its one argument: a song, song image or MIDI
// file that exists plays as --song; anything else leaves the show as it was.
TEST(ParseOptions, ALoneSongFileArgumentPlaysThatSong) {
    // A scratch folder in gtest's temp directory, so the existence checks run against real files.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "dropped_song_args";
    // A directory with a song's extension, to show that a folder named like a song is still
    // refused.
    std::filesystem::create_directories(dir / "folder.mid");
    // Each file holds a single byte "x". The accepted cases show that a lone file is taken by name
    // and existence alone, not by its contents.
    for (const char* name : {"a.song", "b.BIN", "c.Mid", "d.midi", "e.txt", "800"}) {
        std::ofstream(dir / name) << "x";
    }
    const auto at = [&](const char* name) { return (dir / name).string(); };
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> song;
    };
    // Extensions match regardless of case (".BIN", ".Mid"), and options standing before the file
    // do not stop it from being taken.
    const Case cases[] = {
        {{at("a.song")}, at("a.song")},
        {{at("b.BIN")}, at("b.BIN")},
        {{at("c.Mid")}, at("c.Mid")},
        {{at("d.midi")}, at("d.midi")},
        {{"--seed", "3", at("a.song")}, at("a.song")},
        {{"--start", "5", at("c.Mid")}, at("c.Mid")},
        {{at("e.txt")}, std::nullopt},             // not a song's name
        {{at("missing.mid")}, std::nullopt},       // no such file
        {{at("folder.mid")}, std::nullopt},        // a folder
        {{at("800")}, std::nullopt},               // a number's name
        {{"--song", at("a.song"), at("c.Mid")}, at("a.song")},  // --song wins
    };
    for (const Case& c : cases) {
        const ParseResult result = parse(c.args);
        ASSERT_TRUE(result.options.has_value()) << ::testing::PrintToString(c.args) << result.error;
        EXPECT_EQ(result.options->songPath, c.song) << ::testing::PrintToString(c.args);
        // A lone file is not counted as a positional size, so full screen keeps the desktop's
        // size.
        EXPECT_FALSE(result.options->sizeGiven) << ::testing::PrintToString(c.args);
    }
    // Two numbers are still WIDTH HEIGHT, even beside a dropped file's name.
    const ParseResult sized = parse({"640", "360", "0"});
    ASSERT_TRUE(sized.options.has_value());
    EXPECT_EQ(sized.options->songPath, std::nullopt);
    EXPECT_EQ(sized.options->width, 640);
    // Removed so that later runs start from the same files.
    std::filesystem::remove_all(dir);
}

// scaleGiven records only whether --scale appeared. "--scale 1" sets it even though 1.0 is also
// the default value (see the --start block below).
TEST(ParseOptions, OnlyAGivenScaleTurnsTheShowsOwnChoiceOff) {
    for (const auto& [args, given] : std::vector<std::pair<std::vector<std::string>, bool>>{
             {{}, false}, {{"--scale", "1"}, true}, {{"--scale", "0.5", "640", "360"}, true}}) {
        const ParseResult result = parse(args);
        ASSERT_TRUE(result.options.has_value()) << result.error;
        EXPECT_EQ(result.options->scaleGiven, given) << ::testing::PrintToString(args);
    }
}

// Ranges pinned by the cases: --seed takes 0 to 4294967295, and --scale refuses 0.09, 1.5 and nan
// but accepts 0.1 and 1. --av-offset takes whole milliseconds, so 12.5 is refused and -40
// accepted. --frame needs --out, modes cannot be combined, and --seconds 0.00001 is refused as
// well as 0.
TEST(ParseOptions, BadArgumentsGiveOneUsageLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"abc", "600"},
        {"800", ""},
        {"800", "600", "x"},
        {"2147483648", "600"},
        {"800", "-2147483649"},
        {"0", "600"},
        {"800", "-600"},
        {"--bogus"},
        {"800", "600", "--bogus"},
        {"-x"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--size", "0x10"},
        {"--size", "wide"},
        {"--frame", "1"},
        {"--out", "a.png"},
        {"--frame", "-1", "--out", "a.png"},
        {"--frame", "nan", "--out", "a.png"},
        {"--frame", "1", "--out", "a.png", "--wav", "a.wav"},
        {"--events", "--video", "a.mkv"},
        {"--start", "1", "--events"},
        {"--seconds", "3"},
        {"--wav", "a.wav", "--seconds", "0"},
        {"--wav", "a.wav", "--seconds", "inf"},
        {"--fps", "30"},
        {"--wav", "a.wav", "--fps", "30"},
        {"--frame", "1", "--out", "a.png", "--fps", "0"},
        {"--video", "a.mkv", "--fps", "0"},
        {"--video", "a.mkv", "--from", "5", "--to", "5"},
        {"--start", "-2"},
        {"--dev", "--wav", "a.wav"},
        {"--dev", "tree", "--start", "3"},
        {"--dev", "--frame", "1", "--out", "a.png"},
        {"--frame", "", "--out", "a.png"},
        {"--seed", ""},
        {"--wav", "a.wav", "--seed", " "},
        {"--wav", "a.wav", "--seconds", "0.00001"},
        {"--scale", "0"},
        {"--scale", "1.5"},
        {"--scale", "nan"},
        {"--scale", "0.09"},
        {"--scale", "half"},
        {"--av-offset", "12.5"},
        {"--av-offset", "2147483648"},
        {"--wav", "a.wav", "--av-offset", "20"},
        {"--frame", "1", "--out", "a.png", "--stats"},
        {"--events", "--scale", "0.5"},
    };
    for (const auto& args : cases) {
        const ParseResult result = parse(args);
        EXPECT_FALSE(result.options.has_value()) << ::testing::PrintToString(args);
        EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(args);
        // On failure, output stays empty; everything goes to error.
        EXPECT_TRUE(result.output.empty()) << ::testing::PrintToString(args);
        // One line: the reason, then the usage.
        EXPECT_EQ(result.error.rfind("velmora: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(kUsageLine), std::string::npos) << result.error;
        // This passes only when the first newline is the last character. An empty error would also
        // satisfy it, but the rfind check just above already rules that out.
        EXPECT_EQ(result.error.find('\n'), result.error.size() - 1) << result.error;
    }
}

// An option that would be silently ignored is refused, naming it and where it belongs.
TEST(ParseOptions, AnOptionTheModeDoesNotReadIsNamed) {
    // The arguments, and the text the refusal must contain.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The refusal names the unused option and, when other modes take it, lists them in
    // parentheses. Positional WIDTH HEIGHT counts as an option here, and a mode-less command line
    // is called "the live show".
    const Case cases[] = {
        {{"--wav", "a.wav", "--size", "8x8"},
         "--size is not used by --wav (it goes with --frame, --video)"},
        {{"--events", "--fps", "30"}, "--fps is not used by --events"},
        {{"--frame", "1", "--out", "a.png", "--seconds", "2"}, "--seconds is not used by --frame"},
        {{"--export-song", "a.bin", "800", "600"}, "WIDTH HEIGHT is not used by --export-song"},
        {{"--out", "a.png"}, "--out is not used by the live show (it goes with --frame)"},
        {{"--fps", "30"}, "--fps is not used by the live show"},
    };
    // Only a substring is matched, so the shared "velmora: " prefix and the usage line are left to
    // the test above.
    for (const Case& c : cases) {
        const ParseResult result = parse(c.args);
        EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(c.args);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

// One command line can be reused across modes: every mode takes --seed.
TEST(ParseOptions, EveryModeTakesSeed) {
    // The smallest valid argument list of each mode, the positional live show included.
    const std::vector<std::string> modes[] = {
        {"--frame", "1", "--size", "8x8", "--out", "a.png"},
        {"--wav", "a.wav"},
        {"--events"},
        {"--export-song", "a.bin"},
        {"--video", "a.mkv", "--size", "8x8"},
        {"--start", "3"},
        {"320", "240", "0"},
    };
    // args is taken by value, so appending --seed leaves the table's entries unchanged for the
    // other iterations.
    for (std::vector<std::string> args : modes) {
        args.insert(args.end(), {"--seed", "7"});
        const ParseResult result = parse(args);
        ASSERT_TRUE(result.options) << ::testing::PrintToString(args) << ": " << result.error;
        EXPECT_EQ(result.options->seed, 7u) << ::testing::PrintToString(args);
    }
}

TEST(ParseOptions, HelpGoesToStandardOutputWithStatusZero) {
    for (const char* flag : {"--help", "-h"}) {
        // The flag comes after valid positionals, so help is honoured wherever it stands.
        const ParseResult result = parse({"800", "600", flag});
        EXPECT_FALSE(result.options.has_value());
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_TRUE(result.error.empty());
        EXPECT_NE(result.output.find("--frame"), std::string::npos);
        EXPECT_NE(result.output.find("--video"), std::string::npos);
    }
}

TEST(ParseOptions, VersionIsOneLineOnStandardOutputWithStatusZero) {
    // Alone, or among the options of a mode that would otherwise run.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"--wav", "out.wav", "--version"}}) {
        // The second list would run --wav without --version; the flag still wins.
        const ParseResult result = parse(args);
        EXPECT_FALSE(result.options.has_value());
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_TRUE(result.error.empty());
        // A single line starting "velmora ", checked the same way as the error line above.
        EXPECT_EQ(result.output.rfind("velmora ", 0), 0u) << result.output;
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
    }
    // The help text also advertises --version.
    EXPECT_NE(parse({"--help"}).output.find("--version"), std::string::npos);
}

TEST(ParseOptions, ToolModeOptionsReachTheRecord) {
    {
        // Whitespace around option values (" 12.5", "160x90 ", "\t25\n") is accepted here,
        // although readSize alone refuses spaces. --song takes "s.txt", an extension that a lone
        // dropped file may not have.
        const auto r = parse({"--frame", " 12.5", "--size", "160x90 ", "--out", "a.png", "--song",
                              "s.txt", "--fps", "\t25\n"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->frameSeconds, 12.5);
        EXPECT_EQ(r.options->fps, 25);
        EXPECT_EQ(r.options->sizeWidth, 160);
        EXPECT_EQ(r.options->sizeHeight, 90);
        EXPECT_EQ(r.options->outPath, "a.png");
        EXPECT_EQ(r.options->songPath, "s.txt");
        EXPECT_FALSE(r.options->wavPath);
        EXPECT_FALSE(r.options->startSeconds);
    }
    {
        // The "--opt=value" form works, and the seed reaches its upper bound 4294967295 without
        // being refused.
        const auto r = parse({"--wav=out.wav", "--seconds", "3 ", "--seed", " 4294967295 "});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->wavPath, "out.wav");
        EXPECT_EQ(r.options->seconds, 3.0);
        EXPECT_EQ(r.options->seed, 4294967295u);
        EXPECT_FALSE(r.options->frameSeconds);
    }
    {
        const auto r = parse(
            {"--video", "v.mkv", "--size", "320x180", "--fps", "30", "--from", "0", "--to", "4"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->videoPath, "v.mkv");
        EXPECT_EQ(r.options->fps, 30);
        EXPECT_EQ(r.options->fromSeconds, 0.0);
        EXPECT_EQ(r.options->toSeconds, 4.0);
    }
    {
        // Without --fps, the fps field defaults to 60.
        const auto r = parse({"--events"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_TRUE(r.options->events);
        EXPECT_EQ(r.options->fps, 60);
    }
    {
        const auto r = parse({"--export-song", "song.bin"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->exportSongPath, "song.bin");
        EXPECT_FALSE(r.options->events);
    }
    {
        // Defaults when nothing sets them: scale 1.0, no A/V offset, no stats.
        const auto r = parse({"--start", "30", "320", "240", "0"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->startSeconds, 30.0);
        EXPECT_EQ(r.options->width, 320);
        EXPECT_FALSE(r.options->fullscreen);
        EXPECT_EQ(r.options->scale, 1.0);
        EXPECT_EQ(r.options->avOffsetMs, 0);
        EXPECT_FALSE(r.options->stats);
    }
    {
        const auto r =
            parse({"--scale", "0.1", "--av-offset", "-40", "--stats", "640", "360", "0"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->scale, 0.1);
        EXPECT_EQ(r.options->avOffsetMs, -40);
        EXPECT_TRUE(r.options->stats);
        EXPECT_EQ(r.options->width, 640);
    }
    {
        // --dev takes an optional DIR; a number after it is the width.
        struct DevCase {
            std::vector<std::string> args;
            const char* dir;
            int32_t width;
        };
        // As the cases show, the word after --dev becomes DIR only when it is neither an option
        // nor a number. So "--dev 320 240 0" leaves DIR empty with width 320, while "./320" is
        // taken as DIR and 200 then becomes the width.
        const DevCase cases[] = {
            {{"--dev"}, "", 1920},
            {{"--dev", "/src/velmora"}, "/src/velmora", 1920},
            {{"--dev", "tree", "320", "240", "0"}, "tree", 320},
            {{"--dev", "320", "240", "0"}, "", 320},
            {{"320", "240", "0", "--dev"}, "", 320},
            {{"--dev", "./320", "200", "100"}, "./320", 200},
            {{"--dev", "--song", "s.song", "200", "100", "0"}, "", 200},
        };
        for (const DevCase& c : cases) {
            const auto r = parse(c.args);
            ASSERT_TRUE(r.options) << r.error;
            ASSERT_TRUE(r.options->devDir) << c.args.front();
            EXPECT_EQ(*r.options->devDir, c.dir);
            EXPECT_EQ(r.options->width, c.width);
        }
        // Without --dev, devDir is absent, which differs from the empty DIR of a bare --dev.
        EXPECT_FALSE(parse({"320", "240", "0"}).options->devDir);
    }
    {
        // The "=" form also works for --scale.
        const auto r = parse({"--frame", "1", "--out", "a.png", "--scale=0.25"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->scale, 0.25);
    }
}

}  // namespace
}  // namespace velmora
