// Song source compiler: reads the text form line by line into song data and
// encodes it. Two passes: the first reads the song section (time division and
// tempo map, which bar:beat:tick times need), the second everything else.
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "formats/song_bars.h"
#include "formats/song_names.h"
#include "formats/song_source.h"
#include "formats/song_source_checks.h"
#include "song/song_limits.h"

namespace velmora {
namespace {

// Cap on the events that play statements expand from patterns, with an empty repetition counted as
// one; play checks it before it adds them.
constexpr uint64_t kMaxEvents = 4000000;
// Below this a tempo is surely beats per minute written where microseconds per
// quarter belong: 10000 us is 6000 beats per minute.
constexpr uint32_t kFewestLikelyMicros = 10000;
// Turns microseconds per quarter into beats per minute and back: 120 written as a tempo is
// 60000000 / 120 = 500000 beats per minute, and the warning suggests 500000 microseconds for 120
// beats per minute.
constexpr uint64_t kMicrosPerMinute = 60000000;

// Which handler statement() calls for a line; None holds until the first section keyword, and a
// statement there fails.
enum class Section { None, Song, Globals, Patch, Bank, Speech, Pattern, Channel, Tail };

enum class Stream { Note, Program, Bend, Controller };

// The meaning of a and b depends on the stream: a note and its velocity (0 ends the note), a
// program, the low and high bend bytes, or a controller value in a. line is where the event was
// written, or the play line that expanded it.
struct Event {
    Stream stream;
    int controller;  // 0..6 for controllers 1..7
    uint32_t tick;
    uint8_t a;
    uint8_t b;
    int line;
};

struct Pattern {
    uint32_t length = 0;
    std::vector<Event> events;  // ticks from the pattern's start
};

// Thrown by fail and tokenize and caught in parseSongSource; warnings reuse the same pair. A line
// of 0 gives a message with no line number.
struct ParseError {
    int line;
    std::string message;
};

struct Token {
    std::string text;
    // Lets a quoted word such as "patch" be told apart from the keyword: a quoted first word never
    // starts a section, and number and time refuse quoted arguments.
    bool quoted = false;
};

// Splits a line into words and quoted strings; `#` outside quotes ends it.
std::vector<Token> tokenize(std::string_view line, int lineNumber) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token{"", true};
            ++i;
            for (;;) {
                if (i >= line.size()) throw ParseError{lineNumber, "string has no closing quote"};
                const char d = line[i++];
                if (d == '"') break;
                if (d != '\\') {
                    token.text += d;
                    continue;
                }
                if (i >= line.size()) throw ParseError{lineNumber, "string ends in a backslash"};
                const char e = line[i++];
                // Only \\, \" and \xHH are escapes; any other letter after a backslash fails
                // rather than being kept.
                if (e == '\\' || e == '"') {
                    token.text += e;
                } else if (e == 'x' && i + 2 <= line.size() &&
                           std::isxdigit(static_cast<unsigned char>(line[i])) &&
                           std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                    // Exactly two hex digits are read, so the value is 0..255 and fits a char.
                    token.text +=
                        static_cast<char>(std::stoi(std::string(line.substr(i, 2)), nullptr, 16));
                    i += 2;
                } else {
                    throw ParseError{lineNumber,
                                     std::string("unknown escape \\") + e + " in string"};
                }
            }
            tokens.push_back(std::move(token));
        } else {
            const size_t start = i;
            // A bare word also stops at a quote, so abc"d" gives the word abc and then the quoted
            // d.
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
                   line[i] != '#' && line[i] != '"') {
                ++i;
            }
            tokens.push_back(Token{std::string(line.substr(start, i - start)), false});
        }
    }
    return tokens;
}

class Parser {
public:
    // The lines are views into text, so text must outlive the parser, as it does within
    // parseSongSource. A CR before each LF is dropped, so CRLF files parse the same as LF files,
    // and a final newline adds one empty line.
    explicit Parser(std::string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = text.find('\n', start);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            std::string_view line = text.substr(start, stop - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }

    // The order is needed: the song section must be read and its tempo map resolved into bars_
    // before the second pass turns any bar:beat:tick event time into ticks, wherever the song
    // section appears in the file.
    SongData run() {
        pass(true);
        finishTempoMap();
        pass(false);
        return finish();
    }

    // Mistakes that still compile, in line order: (line, message).
    const std::vector<ParseError>& warnings() const { return warnings_; }

private:
    // ---- Passes and sections ----

    void pass(bool songOnly) {
        // Both passes tokenize every line and track sections the same way, so a syntax error or a
        // statement outside any section fails in the first pass, before any event is read.
        section_ = Section::None;
        for (size_t i = 0; i < lines_.size(); ++i) {
            line_ = static_cast<int>(i) + 1;
            tokens_ = tokenize(lines_[i], line_);
            if (tokens_.empty()) continue;
            if (startSection(songOnly)) continue;
            if (section_ == Section::None) {
                fail("'" + word(0) + "' outside any section" +
                     nearestNamesHint(word(0), {"song", "globals", "patch", "bank", "speech",
                                                "pattern", "channel", "tail"}));
            }
            // The first pass runs only song statements and the second pass runs all the others, so
            // each statement is read exactly once.
            if ((section_ == Section::Song) == songOnly) statement();
        }
        // Stores the last patch, which no later section keyword closes.
        if (!songOnly) closePatch();
    }

    bool startSection(bool songOnly) {
        static const std::map<std::string, Section> kSections = {
            {"song", Section::Song},       {"globals", Section::Globals},
            {"patch", Section::Patch},     {"bank", Section::Bank},
            {"speech", Section::Speech},   {"pattern", Section::Pattern},
            {"channel", Section::Channel}, {"tail", Section::Tail}};
        if (tokens_[0].quoted) return false;
        const auto found = kSections.find(tokens_[0].text);
        if (found == kSections.end()) return false;
        // Any section keyword ends an open patch and stores it, which is how patches_ grows; the
        // first pass never opens one.
        if (!songOnly) closePatch();
        section_ = found->second;
        // In the first pass only the section kind is tracked; section arguments are checked in the
        // second pass.
        if (songOnly) return true;
        switch (section_) {
            case Section::Patch: {
                expectArgs(1, "patch PROGRAM");
                const uint32_t program = number(1, 0, 255, "program");
                // The program number is the patch's position in patches_, so patches must come as
                // 0, 1, 2 and so on with none skipped.
                if (program != patches_.size()) {
                    fail("patch " + std::to_string(program) + " should be patch " +
                         std::to_string(patches_.size()) +
                         ": patches are numbered from 0 in order");
                }
                if (rawBank_) fail("patch sections and a bank section cannot be mixed");
                // Every patch starts as kPatchHeaderSize zero bytes; named bytes overwrite them
                // and routes are appended after them.
                patch_ = std::vector<uint8_t>(kPatchHeaderSize, 0);
                patchLine_ = line_;
                break;
            }
            case Section::Bank:
                expectArgs(0, "bank");
                if (!patches_.empty()) fail("patch sections and a bank section cannot be mixed");
                rawBank_ = true;
                break;
            case Section::Pattern: {
                expectArgs(2, "pattern NAME LENGTH");
                const std::string name = word(1);
                if (patterns_.count(name) != 0) fail("pattern '" + name + "' is defined twice");
                // patterns_ is a std::map, whose elements do not move as more are inserted, so
                // pattern_ stays valid while later patterns are defined.
                Pattern& pattern = patterns_[name];
                pattern.length = number(2, 1, 0xFFFFFFFF, "pattern length");
                pattern_ = &pattern;
                break;
            }
            case Section::Channel:
                expectArgs(1, "channel NUMBER");
                channel_ = static_cast<int>(number(1, 0, 15, "channel"));
                // Keeps the first section line of each channel (0 means none yet, since lines
                // count from 1) for the error about a channel without notes.
                if (channelLine_[channel_] == 0) channelLine_[channel_] = line_;
                break;
            default:
                // The remaining sections (song, globals, speech, tail) take no arguments on their
                // keyword line.
                expectArgs(0, tokens_[0].text.c_str());
                break;
        }
        return true;
    }

    void statement() {
        switch (section_) {
            case Section::Song:
                songStatement();
                break;
            case Section::Globals:
                globalsStatement();
                break;
            case Section::Patch:
                patchStatement();
                break;
            case Section::Bank:
                bytesStatement(song_.bank, "bank");
                break;
            case Section::Speech:
                speechStatement();
                break;
            case Section::Tail:
                bytesStatement(song_.tail, "tail");
                break;
            case Section::Pattern:
                eventStatement(pattern_->events, true);
                break;
            case Section::Channel:
                eventStatement(events_[channel_], false);
                break;
            case Section::None:
                break;
        }
    }

    // ---- song ----

    void songStatement() {
        const std::string& key = word(0);
        if (key == "ticks_per_quarter") {
            expectArgs(1, "ticks_per_quarter N");
            // This is read in the first pass, before finishTempoMap builds the bar lines from it,
            // so a tempo time written in bars uses it however early in the section it stands.
            song_.ticksPerQuarter = number(1, 1, 0xFFFFFFFF, "ticks per quarter");
        } else if (key == "length") {
            expectArgs(1, "length TIME");
            // Only the line and text are kept: the length may be bar:beat:tick, and without it
            // finish uses the last event, so it is resolved there.
            length_ = line_;
            lengthToken_ = tokens_[1].text;
        } else if (key == "tempo") {
            if (tokens_.size() != 4 && tokens_.size() != 5) {
                fail("expected: tempo TIME MICROSECONDS_PER_QUARTER NUMERATOR/DENOMINATOR [SPARE]");
            }
            const std::string& signature = tokens_[3].text;
            const size_t slash = signature.find('/');
            if (slash == std::string::npos) fail("time signature '" + signature + "' is not N/D");
            TempoChange tempo;
            tempo.microsPerQuarter = number(2, 0, 0xFFFFFFFF, "microseconds per quarter");
            const std::string tempoError = tempoProblem(tempo.microsPerQuarter);
            // Tempos refused by tempoProblem fail; a tempo that is merely implausibly small only
            // warns.
            if (!tempoError.empty()) fail(tempoError);
            if (tempo.microsPerQuarter < kFewestLikelyMicros) {
                const uint32_t micros = tempo.microsPerQuarter;
                warn("tempo of " + std::to_string(micros) + " microseconds per quarter is " +
                     std::to_string(kMicrosPerMinute / micros) +
                     " beats per minute; the tempo is in microseconds per quarter: for " +
                     std::to_string(micros) + " beats per minute write " +
                     std::to_string(kMicrosPerMinute / micros));
            }
            tempo.numerator =
                static_cast<uint8_t>(numberText(signature.substr(0, slash), 1, 255, "numerator"));
            tempo.denominator = static_cast<uint8_t>(
                numberText(signature.substr(slash + 1), 1, 255, "denominator"));
            // The arithmetic is integer: 1/8 gives 4 / 8 = 0 and fails, while 2/8 gives 1 and
            // passes.
            if (tempo.numerator * 4 / tempo.denominator == 0) {
                fail("time signature " + signature + " has less than one quarter per bar");
            }
            tempo.spare = tokens_.size() == 5
                              ? static_cast<uint8_t>(number(4, 0, 255, "spare byte"))
                              : TempoChange::kDefaultSpare;
            // Parallel to song_.tempos by index; the time text is resolved only in finishTempoMap,
            // once all signatures are known.
            tempoTokens_.push_back({line_, tokens_[1].text});
            song_.tempos.push_back(tempo);
        } else {
            fail("unknown song setting '" + key + "'" +
                 nearestNamesHint(key, {"ticks_per_quarter", "length", "tempo"}));
        }
    }

    // Tempo times may use bar:beat:tick themselves: they are resolved in order,
    // each against the signatures above it, so tempo lines go in time order (which
    // also keeps the bar lines a list that only grows).
    void finishTempoMap() {
        bars_ = BarLines(song_.ticksPerQuarter);
        for (size_t i = 0; i < song_.tempos.size(); ++i) {
            line_ = tempoTokens_[i].first;
            TempoChange& tempo = song_.tempos[i];
            // Resolved against bars_ holding only the signatures above this one, so a
            // bar:beat:tick time here counts bars by the earlier tempo lines.
            tempo.tick = timeText(tempoTokens_[i].second, false);
            if (i > 0 && tempo.tick < song_.tempos[i - 1].tick) {
                fail("tempo at tick " + std::to_string(tempo.tick) +
                     " comes before the one above it (tick " +
                     std::to_string(song_.tempos[i - 1].tick) + "); tempo lines go in time order");
            }
            // Added only after the order check, because BarLines::add needs ticks that do not
            // decrease.
            bars_.add(tempo.tick, tempo.numerator, tempo.denominator);
        }
        // Patterns count bars from their start with the song's first signature.
        patternBars_ = BarLines(song_.ticksPerQuarter);
        // Without a tempo at tick 0, patternBars_ keeps BarLines' default 4/4.
        if (!song_.tempos.empty() && song_.tempos[0].tick == 0) {
            const TempoChange& first = song_.tempos[0];
            patternBars_.add(0, first.numerator, first.denominator);
        }
    }

    // ---- globals, patches, bytes, speech ----

    void globalsStatement() {
        // The first globals statement fills the named bytes with zeros, so extra bytes always land
        // after them, each extra line after the ones above it.
        if (song_.globals.empty()) song_.globals.assign(kGlobalParamCount, 0);
        const std::string& key = word(0);
        if (key == "extra") {
            for (size_t i = 1; i < tokens_.size(); ++i) {
                song_.globals.push_back(static_cast<uint8_t>(number(i, 0, 255, "extra byte")));
            }
            return;
        }
        const auto index = globalParamIndex(key);
        // A patch name in the globals section gets a message naming the right section instead of a
        // list of near names.
        if (!index && patchParamIndex(key)) {
            fail("'" + key + "' is a patch parameter: it belongs in a patch section");
        }
        if (!index) {
            fail("unknown global parameter '" + key + "'" +
                 nearestNamesHint(key, with(globalParamNames(), "extra")));
        }
        expectArgs(1, (key + " VALUE").c_str());
        song_.globals[*index] = static_cast<uint8_t>(number(1, 0, 127, key.c_str()));
    }

    void patchStatement() {
        const std::string& key = word(0);
        if (key == "route") {
            expectArgs(3, "route SOURCE AMOUNT DESTINATION");
            // A source is a name from the table or a number 0..255, so sources without names can
            // still be written.
            const uint8_t source =
                byteOrName(1, modSourceIndex(word(1)), "modulation source", modSourceNames());
            const uint8_t amount = static_cast<uint8_t>(number(2, 0, 255, "route amount"));
            const auto param = patchParamIndex(word(3));
            const uint8_t destination = byteOrName(
                3, param ? std::optional<uint8_t>(static_cast<uint8_t>(*param)) : std::nullopt,
                "route destination", patchParamNames());
            // Byte 89 of the patch holds the route count and is a single byte, so 255 routes is
            // the limit.
            if (patch_[89] == 255) fail("a patch holds at most 255 routes");
            // The bytes are appended as source, amount, destination, the order that
            // silentPatchProblem's route check reads.
            patch_.insert(patch_.end(), {source, amount, destination});
            ++patch_[89];
            return;
        }
        const auto index = patchParamIndex(key);
        if (!index && globalParamIndex(key) && !patchParamIndex(key)) {
            fail("'" + key + "' is a global parameter: it belongs in the globals section");
        }
        if (!index) {
            fail("unknown patch parameter '" + key + "'" +
                 nearestNamesHint(key, with(patchParamNames(), "route")));
        }
        expectArgs(1, (key + " VALUE").c_str());
        patch_[*index] = static_cast<uint8_t>(number(1, 0, 127, key.c_str()));
    }

    void closePatch() {
        // patchLine_ is 0 when no patch is open, so a section keyword after a non-patch section
        // stores nothing.
        if (patchLine_ == 0) return;
        if (const std::string problem = silentPatchProblem(patch_); !problem.empty()) {
            // The warning points at the patch keyword line, and patches_.size() before the push is
            // this patch's program number.
            warnAt(patchLine_,
                   "patch " + std::to_string(patches_.size()) + " can make no sound: " + problem);
        }
        patches_.push_back(std::move(patch_));
        patch_.clear();
        patchLine_ = 0;
    }

    void bytesStatement(std::vector<uint8_t>& out, const char* section) {
        if (word(0) != "bytes")
            fail(std::string("a ") + section + " section holds only 'bytes' lines");
        for (size_t i = 1; i < tokens_.size(); ++i) {
            const std::string& text = tokens_[i].text;
            // Each byte is exactly two hex digits: "0a" is read, but "a" or "0x0a" fails.
            if (text.size() != 2 || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
                !std::isxdigit(static_cast<unsigned char>(text[1]))) {
                fail("'" + text + "' is not a hex byte");
            }
            out.push_back(static_cast<uint8_t>(std::stoi(text, nullptr, 16)));
        }
    }

    void speechStatement() {
        speechLine_ = line_;
        const std::string& key = word(0);
        if (key == "text") {
            expectArgs(1, "text \"PHONEMES\"");
            if (!tokens_[1].quoted) fail("a text is written in double quotes");
            if (tokens_[1].text.find('\0') != std::string::npos)
                fail("a text cannot hold a NUL byte");
            if (!rawSpeech_.empty() || speechSizeLine_ != 0)
                fail("texts cannot be mixed with bytes or size");
            texts_.push_back(tokens_[1].text);
            if (const std::string problem = speechTextProblem(tokens_[1].text); !problem.empty())
                warn(problem);
            // Only the line is recorded here; finish reports too many texts once every line has
            // been read, at the first text past the last slot.
            if (texts_.size() == kTextSlots + 1) firstTextTooManyLine_ = line_;
        } else if (key == "bytes") {
            if (!texts_.empty()) fail("texts cannot be mixed with bytes");
            bytesStatement(rawSpeech_, "speech");
        } else if (key == "size") {
            expectArgs(1, "size N");
            if (!texts_.empty()) fail("texts cannot be mixed with size");
            song_.speechSize = number(1, 0, 0xFFFFFFFF, "speech size");
            speechSizeLine_ = line_;
        } else {
            fail("unknown speech setting '" + key + "'" +
                 nearestNamesHint(key, {"text", "bytes", "size"}));
        }
    }

    // ---- events ----

    void eventStatement(std::vector<Event>& out, bool relative) {
        const std::string& key = word(0);
        if (key == "play") {
            // Only channels may play patterns, so pattern expansion is a single level.
            if (relative) fail("patterns cannot play patterns");
            play();
            return;
        }
        Event e{Stream::Note, 0, 0, 0, 0, line_};
        if (key == "note") {
            expectArgs(3, "note TIME NOTE VELOCITY");
            e.a = static_cast<uint8_t>(number(2, 0, 127, "note"));
            e.b = static_cast<uint8_t>(number(3, 0, 127, "velocity"));
        } else if (key == "hit") {
            expectArgs(4, "hit TIME NOTE VELOCITY LENGTH");
            e.a = static_cast<uint8_t>(number(2, 0, 127, "note"));
            // Velocity starts at 1 because a hit writes its own note-off. hit 0 36 100 47 gives
            // note 0 36 100 and note 47 36 0.
            e.b = static_cast<uint8_t>(number(3, 1, 127, "velocity"));
            e.tick = time(1, relative);
            const uint32_t length = number(4, 0, 0xFFFFFFFF, "length");
            // Written as a subtraction so that tick + length cannot wrap a uint32.
            if (length > 0xFFFFFFFF - e.tick) fail("note ends past the last tick");
            out.push_back(e);
            Event off = e;
            off.tick = e.tick + length;
            // With length 0 the off follows the on at the same tick; finish's stable sort keeps
            // that order.
            off.b = 0;
            out.push_back(off);
            return;
        } else if (key == "program") {
            expectArgs(2, "program TIME PROGRAM");
            e.stream = Stream::Program;
            e.a = static_cast<uint8_t>(number(2, 0, 127, "program"));
        } else if (key == "bend") {
            expectArgs(3, "bend TIME LOW HIGH");
            e.stream = Stream::Bend;
            e.a = static_cast<uint8_t>(number(2, 0, 127, "bend low byte"));
            e.b = static_cast<uint8_t>(number(3, 0, 127, "bend high byte"));
        } else if (key == "controller") {
            expectArgs(3, "controller TIME NUMBER VALUE");
            e.stream = Stream::Controller;
            // Stored 0..6 as the index into the seven controller streams.
            e.controller = static_cast<int>(number(2, 1, 7, "controller number")) - 1;
            e.a = static_cast<uint8_t>(number(3, 0, 127, "controller value"));
        } else {
            fail("unknown event '" + key + "'" +
                 nearestNamesHint(key, {"note", "hit", "program", "bend", "controller", "play"}));
        }
        // The time is read after the other arguments, so a wrong argument count fails before the
        // time is examined.
        e.tick = time(1, relative);
        out.push_back(e);
    }

    void play() {
        if (tokens_.size() < 3) fail("expected: play PATTERN TIME [times N] [every TICKS]");
        const auto found = patterns_.find(word(1));
        if (found == patterns_.end()) fail("pattern '" + word(1) + "' is not defined above");
        const Pattern& pattern = found->second;
        // The start is in song bars even though the pattern's own event times count from its
        // start.
        const uint64_t start = time(2, false);
        uint64_t times = 1;
        // By default repetitions follow each other with no gap: a 512-tick pattern played 3 times
        // from 0 starts at 0, 512 and 1024.
        uint64_t every = pattern.length;
        for (size_t i = 3; i < tokens_.size(); i += 2) {
            if (i + 1 >= tokens_.size()) fail("'" + word(i) + "' needs a value");
            if (word(i) == "times") {
                times = number(i + 1, 1, 1000000, "times");
            } else if (word(i) == "every") {
                every = number(i + 1, 1, 0xFFFFFFFF, "every");
            } else {
                fail("unknown play option '" + word(i) + "'");
            }
        }
        // Repetition makes small sources large; a song file from outside must not
        // be able to ask for unbounded memory or time. A repetition of an empty
        // pattern costs a step as well, so it counts as one event.
        const uint64_t expansion = std::max<uint64_t>(pattern.events.size(), 1) * times;
        // Comparing against the remaining room rather than adding keeps eventCount_ at or below
        // kMaxEvents without any overflow.
        if (expansion > kMaxEvents - eventCount_) {
            fail("the song would hold more than " + std::to_string(kMaxEvents) + " events");
        }
        eventCount_ += expansion;
        for (uint64_t r = 0; r < times; ++r) {
            for (Event e : pattern.events) {
                // Computed in 64 bits: times is at most 1000000 and every below 2^32, so the
                // product cannot overflow before the range check.
                const uint64_t tick = start + r * every + e.tick;
                if (tick > 0xFFFFFFFE) fail("pattern '" + word(1) + "' plays past the last tick");
                e.tick = static_cast<uint32_t>(tick);
                // Expanded events carry the play line, so errors about them point at the play
                // statement.
                e.line = line_;
                events_[channel_].push_back(e);
            }
        }
    }

    // ---- finishing ----

    // The source line of each event of a channel, stream by stream, for the
    // messages about gaps found once the streams are sorted.
    struct StreamLines {
        // Parallel to the channel's streams: entry i is the source line of event i in that stream
        // after sorting.
        std::vector<int> notes;
        std::vector<int> programs;
        std::vector<int> bends;
        std::array<std::vector<int>, kControllerCount> controllers;
    };

    SongData finish() {
        if (song_.globals.empty()) song_.globals.assign(kGlobalParamCount, 0);
        // A raw bank is stored as written; otherwise the bank is laid out from the patch sections.
        if (!rawBank_) song_.bank = layOutBank(patches_);
        // Raw speech bytes or an explicit size are stored as written; texts are laid out only when
        // neither was given.
        if (!rawSpeech_.empty() || speechSizeLine_ != 0) {
            song_.speech = rawSpeech_;
        } else {
            song_.speech = layOutSpeech(texts_);
            if (texts_.size() > kTextSlots) {
                line_ = firstTextTooManyLine_;
                fail("more than 256 speech texts");
            }
        }
        // The size field of a larger block asks for the default texts: the block
        // would be skipped, not read.
        if (speechSizeLine_ == 0 && song_.speech.size() > kMaxSpeechSize) {
            line_ = speechLine_;
            fail("speech block of " + std::to_string(song_.speech.size()) +
                 " bytes is larger than " + std::to_string(kMaxSpeechSize) +
                 ": the player would use the default texts instead");
        }
        // A size the player reads as a block must have the block's bytes: the size
        // field is followed by that many bytes, and none follow the speech section.
        if (speechSizeLine_ != 0 && *song_.speechSize >= 1 && *song_.speechSize <= kMaxSpeechSize &&
            *song_.speechSize > rawSpeech_.size()) {
            line_ = speechSizeLine_;
            fail("speech size " + std::to_string(*song_.speechSize) + " asks for a block of " +
                 std::to_string(*song_.speechSize) + " bytes and the section holds " +
                 std::to_string(rawSpeech_.size()) + " (give its bytes, or a size above " +
                 std::to_string(kMaxSpeechSize) + " for the default texts)");
        }
        // The default length is the latest tick of any tempo or event.
        uint32_t last = 0;
        for (const TempoChange& t : song_.tempos) last = std::max(last, t.tick);
        for (int c = 0; c < kChannelCount; ++c) {
            std::vector<Event>& events = events_[c];
            // Sorting by tick only, with a stable sort, keeps same-tick events in written order,
            // as the source format promises; splitting into streams afterwards keeps that order
            // within each stream.
            std::stable_sort(events.begin(), events.end(),
                             [](const Event& x, const Event& y) { return x.tick < y.tick; });
            ChannelData& channel = song_.channels[c];
            StreamLines lines;
            auto put = [](std::vector<SongEvent>& stream, std::vector<int>& streamLines,
                          const Event& e) {
                stream.push_back(SongEvent{e.tick, e.a, e.b});
                streamLines.push_back(e.line);
            };
            for (const Event& e : events) {
                last = std::max(last, e.tick);
                switch (e.stream) {
                    case Stream::Note:
                        put(channel.notes, lines.notes, e);
                        break;
                    case Stream::Program:
                        // Programs are checked against the patch sections only; a raw bank's patch
                        // count is not known here.
                        if (!rawBank_ && e.a >= patches_.size()) {
                            line_ = e.line;
                            fail("program " + std::to_string(e.a) +
                                 " has no patch (the bank holds " +
                                 std::to_string(patches_.size()) + ")");
                        }
                        put(channel.programs, lines.programs, e);
                        break;
                    case Stream::Bend:
                        put(channel.bends, lines.bends, e);
                        break;
                    case Stream::Controller:
                        put(channel.controllers[e.controller], lines.controllers[e.controller], e);
                        break;
                }
            }
            // A channel's events are kept only with its notes, so events without any note fail
            // rather than being dropped.
            if (channel.notes.empty() && !events.empty()) {
                line_ = channelLine_[c];
                fail("channel " + std::to_string(c) +
                     " has events but no notes; a channel without notes carries no events");
            }
            // Gaps are checked after sorting, since only then are neighbours in a stream adjacent
            // in time.
            checkGaps(channel.notes, lines.notes);
            checkGaps(channel.programs, lines.programs);
            checkGaps(channel.bends, lines.bends);
            for (int k = 0; k < kControllerCount; ++k)
                checkGaps(channel.controllers[k], lines.controllers[k]);
        }
        song_.lengthTicks = last;
        // Errors from the length text, and from the grid check below, point at the length line;
        // with no length line, line_ is 0 and the message has no line number.
        line_ = length_;
        if (length_ != 0) {
            // A plain number may be up to 0xFFFFFFFF here, one more than timeText allows for event
            // times.
            song_.lengthTicks = lengthToken_.find(':') == std::string::npos
                                    ? numberText(lengthToken_, 0, 0xFFFFFFFF, "length")
                                    : timeText(lengthToken_, false);
        }
        GridCount grid(song_.ticksPerQuarter);
        uint32_t tempoTick = 0;
        for (const TempoChange& t : song_.tempos) {
            // GridCount receives the distance from each tempo to the one before, the first
            // measured from tick 0; tempo ticks do not decrease, so the subtraction does not wrap.
            grid.addTempo(t.tick - tempoTick);
            tempoTick = t.tick;
        }
        const std::string gridError = grid.problem(song_.lengthTicks);
        if (!gridError.empty()) fail(gridError);
        return std::move(song_);
    }

    void checkGaps(const std::vector<SongEvent>& stream, const std::vector<int>& lines) {
        uint32_t previous = 0;
        for (size_t i = 0; i < stream.size(); ++i) {
            // The first event's gap is measured from tick 0, and the stream is sorted, so the
            // unsigned difference cannot wrap.
            if (stream[i].tick - previous > 0xFFFFFF) {
                line_ = lines[i];
                fail("event at tick " + std::to_string(stream[i].tick) +
                     " is more than 16777215 ticks after the one before it in its stream");
            }
            previous = stream[i].tick;
        }
    }

    // ---- words, numbers, times ----

    [[noreturn]] void fail(const std::string& message) { throw ParseError{line_, message}; }
    void warn(const std::string& message) { warnAt(line_, message); }
    void warnAt(int line, const std::string& message) { warnings_.push_back({line, message}); }

    const std::string& word(size_t i) const { return tokens_[i].text; }

    void expectArgs(size_t count, const char* form) {
        // count excludes the keyword: "note TIME NOTE VELOCITY" needs count 3 and four tokens in
        // all.
        if (tokens_.size() != count + 1) fail(std::string("expected: ") + form);
    }

    uint32_t number(size_t i, uint64_t min, uint64_t max, const char* what) {
        if (tokens_[i].quoted) fail(std::string(what) + " must be a number");
        return numberText(tokens_[i].text, min, max, what);
    }

    uint32_t numberText(const std::string& text, uint64_t min, uint64_t max, const char* what) {
        uint64_t value = 0;
        // At most 10 digits keeps the value below 10^10, so the uint64 cannot overflow. A leading
        // zero still counts: "00000000001" fails even though it is 1.
        if (text.empty() || text.size() > 10)
            fail(std::string(what) + " '" + text + "' is not a number");
        for (char c : text) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                fail(std::string(what) + " '" + text + "' is not a number");
            }
            value = value * 10 + static_cast<uint64_t>(c - '0');
        }
        // Every max passed is at most 0xFFFFFFFF, so a value that passes fits the uint32 cast
        // below.
        if (value < min || value > max) {
            fail(std::string(what) + " must be " + std::to_string(min) + ".." +
                 std::to_string(max) + ", not " + text);
        }
        return static_cast<uint32_t>(value);
    }

    uint8_t byteOrName(size_t i, std::optional<uint8_t> named, const char* what,
                       const std::vector<std::string_view>& names) {
        if (named) return *named;
        // A word that starts with a digit is taken as a number; any other unnamed word fails with
        // the nearest names.
        if (!word(i).empty() && std::isdigit(static_cast<unsigned char>(word(i)[0]))) {
            return static_cast<uint8_t>(number(i, 0, 255, what));
        }
        // fail never returns, so no value is needed after it.
        fail(std::string("unknown ") + what + " '" + word(i) + "'" +
             nearestNamesHint(word(i), names));
    }

    // Adds a section keyword such as route or extra to the candidates, so a misspelt keyword gets
    // a hint too.
    static std::vector<std::string_view> with(std::vector<std::string_view> names,
                                              std::string_view more) {
        names.push_back(more);
        return names;
    }

    uint32_t time(size_t i, bool relative) {
        if (tokens_[i].quoted) fail("a time must be ticks or bar:beat:tick");
        return timeText(tokens_[i].text, relative);
    }

    // Ticks, or bar:beat:tick with bar and beat from 1. Absolute bars follow the
    // time signatures of the tempo map; in a pattern they count from its start
    // with the song's first signature.
    uint32_t timeText(const std::string& text, bool relative) {
        const size_t first = text.find(':');
        // Plain ticks are capped at 0xFFFFFFFE, the same bound the bar:beat:tick path and play
        // use.
        if (first == std::string::npos) return numberText(text, 0, 0xFFFFFFFE, "time");
        const size_t second = text.find(':', first + 1);
        if (second == std::string::npos) fail("time '" + text + "' is not bar:beat:tick");
        const uint64_t bar = numberText(text.substr(0, first), 1, 0xFFFFFFFF, "bar");
        const uint64_t beat =
            numberText(text.substr(first + 1, second - first - 1), 1, 0xFFFFFFFF, "beat");
        const uint64_t tick = numberText(text.substr(second + 1), 0, 0xFFFFFFFF, "tick");
        const BarLines& bars = relative ? patternBars_ : bars_;
        const uint64_t result = bars.tickOf(bar, beat, tick);
        // In 4/4 at 128 ticks per quarter, "1:5:0" reaches tick 512, so the message adds that the
        // time it reaches is 2:1:0; when that tick is past the last one, nothing is added.
        if (beat > bars.beatsInBar(bar)) {
            const std::string meant =
                result > 0xFFFFFFFE ? std::string() : bars.positionOf(result).text();
            fail("beat " + std::to_string(beat) + " of time '" + text + "' is past the " +
                 std::to_string(bars.beatsInBar(bar)) + " beats of bar " + std::to_string(bar) +
                 (meant.empty() ? std::string() : ": the time it reaches is " + meant));
        }
        // This also catches UINT64_MAX, which tickOf returns for a time beyond its range.
        if (result > 0xFFFFFFFE) fail("time '" + text + "' lies past the last tick");
        return static_cast<uint32_t>(result);
    }

    std::vector<std::string_view> lines_;
    int line_ = 0;
    std::vector<Token> tokens_;
    Section section_ = Section::None;
    SongData song_;
    std::vector<std::pair<int, std::string>> tempoTokens_;
    // Replaced in finishTempoMap with the song's ticks per quarter before any time is resolved.
    BarLines bars_{1};  // of the tempo lines resolved so far
    // Used for bar times inside patterns; finishTempoMap gives it the song's first signature when
    // one stands at tick 0.
    BarLines patternBars_{1};
    int length_ = 0;
    std::string lengthToken_;
    std::vector<std::vector<uint8_t>> patches_;
    std::vector<uint8_t> patch_;
    int patchLine_ = 0;
    bool rawBank_ = false;
    std::vector<std::string> texts_;
    std::vector<uint8_t> rawSpeech_;
    int speechSizeLine_ = 0;
    int speechLine_ = 0;            // the latest statement of the speech section
    int firstTextTooManyLine_ = 0;  // the text past the last slot
    std::map<std::string, Pattern> patterns_;
    Pattern* pattern_ = nullptr;
    int channel_ = 0;
    int channelLine_[kChannelCount] = {};
    std::vector<Event> events_[kChannelCount];
    uint64_t eventCount_ = 0;  // events played from patterns, and empty repetitions
    std::vector<ParseError> warnings_;
};

}  // namespace

// Warnings are passed on only when parsing succeeds, and song is assigned only then; on a failure
// the error alone is set.
bool parseSongSource(std::string_view text, const std::string& fileName, SongData& song,
                     std::string* error, std::vector<std::string>* warnings) {
    try {
        Parser parser(text);
        song = parser.run();
        if (warnings != nullptr) {
            for (const ParseError& w : parser.warnings()) {
                warnings->push_back(fileName + ":" + std::to_string(w.line) +
                                    ": warning: " + w.message);
            }
        }
        return true;
    } catch (const ParseError& e) {
        if (error != nullptr) {
            *error =
                fileName + ":" + (e.line > 0 ? std::to_string(e.line) + ":" : "") + " " + e.message;
        }
        return false;
    }
}

bool compileSongSource(std::string_view text, const std::string& fileName,
                       std::vector<uint8_t>& image, std::string* error,
                       std::vector<std::string>* warnings) {
    SongData song;
    if (!parseSongSource(text, fileName, song, error, warnings)) return false;
    // An empty bank can come from a source with no patch sections and no bank bytes.
    if (song.bank.empty()) {
        // Said in the author's words: the image's message is about an offset table.
        if (error != nullptr) {
            *error = fileName +
                     ": the song has no patch: add a patch section (`patch 0` and its bytes) for "
                     "the channels' programs to play";
        }
        return false;
    }
    std::string problem;
    std::vector<uint8_t> out;
    SongLayout layout;
    if (!encodeSong(song, out, &problem)) {
        if (error != nullptr) *error = fileName + ": " + problem;
        return false;
    }
    // The encoded image is read back with the same reader that loadSongFile uses, so an image is
    // returned only when that reader accepts it; image is left untouched on every failure.
    if (!readSongImage(out.data(), out.size(), layout, &problem)) {
        // Byte offsets in an image the author never sees tell nothing: the words do.
        const size_t words = problem.find(": ");
        if (error != nullptr) *error = fileName + ": " + problem.substr(words + 2);
        return false;
    }
    image = std::move(out);
    return true;
}

}  // namespace velmora
