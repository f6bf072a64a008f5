// Conversion between songs and MIDI files, and the count of what each direction
// has to leave out.
#include "formats/midi_song.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "formats/channel_order.h"
#include "song/song_image.h"
#include "song/song_limits.h"

namespace velmora {
namespace {

constexpr uint8_t kDefaultClocksPerClick = 24;  // a metronome click every quarter
// The spare byte the first tempo record starts from, in both directions.
constexpr uint8_t kDefaultThirtySecondsPerQuarter = TempoChange::kDefaultSpare;
constexpr uint32_t kMaxMidiTempo = 0xFFFFFF;  // three bytes in a tempo event
// Written as the first track's name and recognized on reading by isOwnFile and isOwnFiller.
constexpr char kTempoTrackName[] = "tempo map";
constexpr int kSustainPedal = 64;  // the controller number

// For example, 3 gives "channel 3". Writing and recognition both use this function, so the two
// texts cannot differ.
std::string channelTrackName(int channel) {
    return "channel " + std::to_string(channel);
}

// Builds the song's tempo records from tempo and time-signature events. A MIDI
// file keeps the two apart; a song record holds both, so events on one tick share
// a record, and a second event of the same kind on that tick starts another one
// (the way a song with two records on one tick is written out).
class TempoMapBuilder {
public:
    void tempo(uint32_t tick, uint32_t micros) {
        recordAt(tick, &Flags::tempo).microsPerQuarter = micros;
    }
    void signature(uint32_t tick, uint8_t numerator, uint8_t denominator, uint8_t spare) {
        TempoChange& record = recordAt(tick, &Flags::signature);
        record.numerator = numerator;
        record.denominator = denominator;
        record.spare = spare;
    }
    // Moves the records out; flags_ is not cleared, so this is called once, at the end.
    std::vector<TempoChange> take() { return std::move(records_); }

private:
    struct Flags {
        bool tempo = false;
        bool signature = false;
    };

    // Reuses the last record when it is on this tick and has not yet taken this kind. Otherwise it
    // starts a new record copied from the last one, so a signature-only record keeps the tempo
    // before it. For example, a tempo then a signature at tick 0 share one record, while a second
    // tempo at tick 0 starts a new one. The events arrive in tick order from the merged list.
    TempoChange& recordAt(uint32_t tick, bool Flags::*kind) {
        if (records_.empty() || records_.back().tick != tick || flags_.back().*kind) {
            TempoChange next = records_.empty() ? TempoChange{} : records_.back();
            // Only the very first record starts from TempoChange's defaults; it also takes the
            // default spare byte.
            if (records_.empty()) next.spare = kDefaultThirtySecondsPerQuarter;
            next.tick = tick;
            records_.push_back(next);
            flags_.push_back({});
        }
        flags_.back().*kind = true;
        return records_.back();
    }

    std::vector<TempoChange> records_;
    std::vector<Flags> flags_;
};

// Gives plural names for the report's counts. Types not listed are shown in hex.
std::string metaKind(uint8_t type) {
    switch (type) {
        case 0x00:
            return "sequence numbers";
        case 0x01:
            return "text events";
        case 0x02:
            return "copyright notices";
        case 0x03:
            return "track names";
        case 0x04:
            return "instrument names";
        case 0x05:
            return "lyrics";
        case 0x06:
            return "markers";
        case 0x07:
            return "cue points";
        case 0x20:
            return "channel prefixes";
        case 0x21:
            return "port numbers";
        case 0x54:
            return "SMPTE offsets";
        case 0x59:
            return "key signatures";
        case 0x7F:
            return "sequencer-specific events";
    }
    char text[40];
    std::snprintf(text, sizeof text, "meta events of type 0x%02X", type);
    return text;
}

// Track names this converter writes itself, and the empty text events that
// split over-long delta times, carry nothing worth reporting.
bool isOwnFiller(const MidiEvent& e) {
    // An empty text event or an empty track name is filler of any origin.
    if (e.bytes.empty()) return e.type == 0x01 || e.type == kMetaTrackName;
    if (e.type != kMetaTrackName) return false;
    if (e.bytes == kTempoTrackName) return true;
    // Any of the names channelTrackName gives for a song channel.
    for (int c = 0; c < kChannelCount; ++c) {
        if (e.bytes == channelTrackName(c)) return true;
    }
    return false;
}

// Meta events that name or annotate: nothing to hear is lost with them.
bool carriesNothingToHear(uint8_t type) {
    // Types 0x00 to 0x07 are the text kinds. 0x20, 0x59 and 0x7F are also only counted as not
    // kept, while other types, such as 0x21 and 0x54, count as dropped.
    return type <= 0x07 || type == 0x20 || type == 0x59 || type == 0x7F;
}

// Programs the bank has patches for: its offset table's length.
uint32_t bankPrograms(const std::vector<uint8_t>& bank) {
    // The first offset in the table is the table's own length in bytes, so dividing by 4 gives the
    // entry count. A bank shorter than 4 bytes has no programs.
    return bank.size() < 4 ? 0 : readU32(bank.data()) / 4;
}

// What each patch of the bank is fit for. A patch that turns velocity into pitch
// (a route from velocity to a transpose or tune byte) plays an ordinary melody
// out of tune; a kit (key tracking routed to an oscillator's waveform) is one
// instrument per note.
struct BankFitness {
    uint32_t programs = 0;
    std::vector<const char*> unfit;  // why a program is no melodic instrument, or null
    std::vector<bool> kit;

    // Each patch's route count is read at byte 89, and its routes as three-byte groups from byte
    // 90, stopping at the patch's end. A route with amount 64 is skipped. When several routes
    // match, the later route's reason wins, and the kit mark stays once set.
    explicit BankFitness(const std::vector<uint8_t>& bank) : programs(bankPrograms(bank)) {
        unfit.assign(programs, nullptr);
        kit.assign(programs, false);
        const auto patches = splitBank(bank);
        // If the bank does not split, every program stays plain.
        if (!patches) return;
        // Only programs that are both in the offset table and among the split patches are
        // examined; any others stay plain.
        for (uint32_t p = 0; p < programs && p < patches->size(); ++p) {
            const std::vector<uint8_t>& patch = (*patches)[p];
            const size_t routes = patch.size() > 89 ? patch[89] : 0;
            for (size_t r = 0; r < routes && 90 + 3 * r + 2 < patch.size(); ++r) {
                const uint8_t source = patch[90 + 3 * r];
                const uint8_t amount = patch[90 + 3 * r + 1];
                const uint8_t target = patch[90 + 3 * r + 2];
                if (amount == 64) continue;
                const bool pitch = target == 1 || target == 4 || target == 5 || target == 10 ||
                                   target == 11 || target == 16 || target == 17;
                const bool waveform = target == 2 || target == 8 || target == 14;
                if (source == 0 && pitch) unfit[p] = "turns velocity into pitch";
                if (source >= 12 && waveform) {
                    unfit[p] = "is a kit (one instrument per note)";
                    kit[p] = true;
                }
            }
        }
    }

    // True for programs inside the bank's offset table, whether or not they are fit for melodies.
    bool has(int program) const {
        return program >= 0 && static_cast<uint32_t>(program) < programs;
    }
    bool plain(int program) const { return has(program) && unfit[program] == nullptr; }
    // The first plain program: where melodies go when their own choice does not fit.
    int fallback() const {
        for (uint32_t p = 0; p < programs; ++p) {
            if (unfit[p] == nullptr) return static_cast<int>(p);
        }
        // When no program is plain, the fallback is 0, even though 0 is unfit.
        return 0;
    }
    // Called after has or plain has refused the program, to word the problem for the report.
    std::string whyNot(int program) const {
        if (!has(program)) {
            return "the bank has no program " + std::to_string(program);
        }
        return "program " + std::to_string(program) + " " + unfit[program];
    }
};

// The kit's program: the one the patch song plays its own channel 4 with, or else
// the bank's first kit.
std::optional<uint8_t> kitProgram(const SongData& patches, const BankFitness& bank) {
    const ChannelData& kit = patches.channels[kSongKitChannel];
    // The patch song's channel 4 counts only if it plays notes and its first program is one the
    // bank holds.
    if (!kit.notes.empty() && !kit.programs.empty() && bank.has(kit.programs.front().a)) {
        return kit.programs.front().a;
    }
    for (uint32_t p = 0; p < bank.programs; ++p) {
        if (bank.kit[p]) return static_cast<uint8_t>(p);
    }
    return std::nullopt;
}

// A file --to-midi wrote: a tempo track and channel tracks under our names.
bool isOwnFile(const MidiFile& midi) {
    // Requires format 1 and a track-name meta event first in every track: "tempo map" in track 0
    // and a name starting with "channel " in the rest. The channel number itself is not checked.
    if (midi.format != 1 || midi.tracks.empty()) return false;
    for (size_t t = 0; t < midi.tracks.size(); ++t) {
        const auto& events = midi.tracks[t].events;
        if (events.empty() || events.front().status != kMidiMeta ||
            events.front().type != kMetaTrackName) {
            return false;
        }
        const std::string& name = events.front().bytes;
        if (t == 0 ? name != kTempoTrackName : name.rfind("channel ", 0) != 0) return false;
    }
    return true;
}

// The tick is copied for sorting. The pointer points into the MidiFile, which must outlive the
// list.
struct Placed {
    uint32_t tick;
    const MidiEvent* event;
};

bool isNoteOn(const MidiEvent& e) {
    // A note-on with velocity 0 is a note-off, as MIDI defines it.
    return (e.status & 0xF0) == kMidiNoteOn && e.data2 != 0;
}

// Call order: plan with the merged events, then add for each event in that same order, then finish
// with the length, then tempos. plan fills each channel's note count and song channel, which
// message relies on.
class SongBuilder {
public:
    SongBuilder(SongData& song, const MidiMaps& maps, const SongData& patches, MidiReport& report)
        : song_(song), maps_(maps), report_(report), bank_(song.bank) {
        report_.generalMidi = maps.generalMidi;
        report_.drumNotes = maps.drumNotes;
        if (maps.drums) {
            // An explicit --drum-program wins over the patch song's kit. With drums off, kit_
            // stays empty and the drum notes have nowhere to go.
            kit_ = maps.drumProgram ? maps.drumProgram : kitProgram(patches, bank_);
        }
        // A kit program the bank lacks is dropped, and the reason is kept for the warning in plan.
        if (kit_ && !bank_.has(*kit_)) {
            kitProblem_ = "the bank has no program " + std::to_string(*kit_) + " for the kit";
            kit_.reset();
        }
    }

    // Decides where each MIDI channel plays before any event is placed.
    void plan(const std::vector<Placed>& merged) {
        // Marks a program change that comes before the channel's first note-on in merged order,
        // since notes is still 0 at that point.
        std::array<bool, kMidiChannels> programBeforeNote{};
        for (const Placed& p : merged) {
            const MidiEvent& e = *p.event;
            if (e.status >= 0xF0) continue;
            const int m = e.status & 0x0F;
            MidiChannelReport& channel = report_.channels[m];
            if (isNoteOn(e)) {
                ++channel.notes;
            } else if ((e.status & 0xF0) == kMidiProgram && channel.notes == 0) {
                programBeforeNote[m] = true;
            }
        }
        // A drum channel exists only when reading General MIDI with drums on; otherwise channel 10
        // is ordinary.
        drumChannel_ = maps_.drums && maps_.generalMidi ? kMidiDrumChannel : -1;
        placeChannels();
        // A General MIDI channel that plays before choosing a program plays program 0.
        for (int m = 0; m < kMidiChannels; ++m) {
            const int s = report_.channels[m].songChannel;
            if (s < 0 || report_.channels[m].notes == 0) continue;
            if (m == drumChannel_) {
                if (kit_) {
                    // The kit program goes onto the drum channel's song channel at tick 0 and is
                    // reported under key -1.
                    impliedPrograms_.push_back({s, *kit_});
                    report_.channels[m].programs[-1] = {*kit_, "the kit", "", 1};
                }
            } else if (maps_.generalMidi && !programBeforeNote[m]) {
                const ProgramChoice choice = chooseProgram(0);
                ProgramChoice& seen = report_.channels[m].programs[0];
                seen = choice;
                seen.uses = 1;
                impliedPrograms_.push_back({s, static_cast<uint8_t>(choice.program)});
            }
        }
        // The warning is given only when the drum channel actually has notes.
        if (drumChannel_ >= 0 && report_.channels[drumChannel_].notes > 0 && !kit_) {
            report_.warnings.push_back(
                (kitProblem_.empty() ? "the patches have no kit (nothing on their channel 4)"
                                     : kitProblem_) +
                ", so the drums are left out; name the kit's program with --drum-program");
        }
    }

    void add(const MidiEvent& e) {
        if (e.status == kMidiMeta) {
            meta(e);
        } else if (e.status == kMidiSysEx || e.status == kMidiSysExContinued) {
            report_.dropped.add("SysEx messages");
        } else {
            message(e);
        }
    }

    // Inserts the implied programs ahead of the programs that add placed. For hanging notes it
    // adds note-offs at lengthTicks only when reading General MIDI; otherwise they are only
    // counted.
    void finish(uint32_t lengthTicks) {
        for (const auto& [s, program] : impliedPrograms_) {
            auto& programs = song_.channels[s].programs;
            // Inserted at the front so that tick 0 comes before the ticks add appended, keeping
            // the list in time order.
            programs.insert(programs.begin(), {0, program, 0});
        }
        for (int m = 0; m < kMidiChannels; ++m) {
            const int s = report_.channels[m].songChannel;
            for (int note = 0; note < 128; ++note) {
                // held_ rises only in message, for channels with a song channel, so s is a valid
                // channel wherever count is non-zero.
                const uint32_t count = held_[m][note];
                if (count == 0) continue;
                report_.channels[m].hanging += count;
                if (!maps_.generalMidi) continue;
                for (uint32_t i = 0; i < count; ++i) {
                    song_.channels[s].notes.push_back({lengthTicks, static_cast<uint8_t>(note), 0});
                }
            }
        }
        report_.hangingEnded = maps_.generalMidi;
    }

    std::vector<TempoChange> tempos() { return tempoMap_.take(); }

private:
    // Places channels in three passes: explicit --channel-map entries first, then the drum channel
    // onto song channel 4, then every remaining default channel onto its own number or the lowest
    // free one.
    void placeChannels() {
        std::array<bool, kChannelCount> taken{};
        auto& channels = report_.channels;
        for (int m = 0; m < kMidiChannels; ++m) {
            // Channels without note-ons are never placed and keep kMapDrop, so their other events
            // are counted as dropped later.
            if (maps_.channels[m] == kMapDefault || channels[m].notes == 0) continue;
            channels[m].songChannel = maps_.channels[m];
            if (maps_.channels[m] == kMapDrop) {
                channels[m].placement = "by --channel-map";
                continue;
            }
            channels[m].placement = taken[maps_.channels[m]]
                                        ? "by --channel-map, shared with another MIDI channel"
                                        : "by --channel-map";
            // Marked even when shared, so that default channels avoid song channels that explicit
            // entries use.
            taken[maps_.channels[m]] = true;
        }
        // The drum channel takes channel 4 only if its own entry is the default and no explicit
        // entry took 4; otherwise it is placed in the last pass.
        if (drumChannel_ >= 0 && channels[drumChannel_].notes > 0 &&
            maps_.channels[drumChannel_] == kMapDefault && !taken[kSongKitChannel]) {
            channels[drumChannel_].songChannel = kSongKitChannel;
            channels[drumChannel_].placement =
                "the drum channel, on the kit's channel, whose notes 36 and 37 drive the beams";
            taken[kSongKitChannel] = true;
        }
        // Song channel 15 is held back only when reading General MIDI without --speech.
        const bool speech = maps_.speech || !maps_.generalMidi;
        for (int m = 0; m < kMidiChannels; ++m) {
            MidiChannelReport& channel = channels[m];
            // Skips explicit entries, silent channels and channels already placed, such as the
            // drum channel on 4.
            if (maps_.channels[m] != kMapDefault || channel.notes == 0 ||
                channel.songChannel != kMapDrop || !channel.placement.empty()) {
                continue;
            }
            // True for MIDI channel 16 when channel 15 must not speak.
            const bool speaks = m == kSongSpeechChannel && !speech;
            if (!speaks && !taken[m]) {
                channel.songChannel = m;
                channel.placement = "as in the file";
                taken[m] = true;
                continue;
            }
            int free = -1;
            // A free channel is untaken, is not a held-back speech channel, and is not the own
            // number of another default MIDI channel with notes; the drum channel's number counts
            // as free. For example, with drums on MIDI 10 at 4 and MIDI 1 to 9 all playing, MIDI 5
            // moves to 9.
            for (int s = 0; s < kChannelCount && free < 0; ++s) {
                const bool used = taken[s] || (s == kSongSpeechChannel && !speech);
                if (!used && (s >= kMidiChannels || channels[s].notes == 0 ||
                              maps_.channels[s] != kMapDefault || s == drumChannel_)) {
                    free = s;
                }
            }
            const std::string why = speaks ? "song channel 15 speaks (--speech plays it there)"
                                    : m == kSongKitChannel && drumChannel_ >= 0
                                        ? "song channel 4 is the kit's"
                                        : "song channel " + std::to_string(m) + " is taken";
            // With no free channel, songChannel stays kMapDrop and the channel is left out.
            if (free < 0) {
                channel.placement = why + " and no channel is free";
                continue;
            }
            channel.songChannel = free;
            channel.placement = "moved: " + why;
            taken[free] = true;
        }
        for (int m = 0; m < kMidiChannels; ++m) {
            // Only the General MIDI drum channel is marked, wherever it was placed.
            if (m == drumChannel_) channels[m].drums = true;
        }
    }

    // Tries three sources in order: a --program-map entry, which only needs to exist in the bank;
    // then, outside General MIDI, the file's number as is; then the family's role, whose value
    // (keys 0 to lead 3) must be a plain program. A refused choice plays the fallback and keeps
    // the reason as its problem.
    ProgramChoice chooseProgram(uint8_t program) const {
        ProgramChoice choice;
        const int mapped = maps_.programs[program];
        if (mapped != kMapDefault) {
            if (bank_.has(mapped)) return {mapped, "by --program-map", "", 0};
            return {bank_.fallback(), "by --program-map", bank_.whyNot(mapped), 0};
        }
        if (!maps_.generalMidi) {
            if (bank_.has(program)) return {program, "as in the file", "", 0};
            return {bank_.fallback(), "as in the file", bank_.whyNot(program), 0};
        }
        const Role role = roleOf(program);
        const int wanted = static_cast<int>(role);
        const std::string family = std::string(generalMidiFamily(program)) + ": " + roleName(role);
        if (bank_.plain(wanted)) return {wanted, family, "", 0};
        return {bank_.fallback(), family, bank_.whyNot(wanted), 0};
    }

    void meta(const MidiEvent& e) {
        const auto* b = reinterpret_cast<const uint8_t*>(e.bytes.data());
        if (e.type == kMetaTempo) {
            // Three big-endian bytes; any other length gives 0 and is dropped below.
            const uint32_t micros = e.bytes.size() == 3 ? (b[0] << 16 | b[1] << 8 | b[2]) : 0;
            if (e.bytes.size() != 3) {
                report_.dropped.add("tempo events not 3 bytes long");
            } else if (!tempoProblem(micros).empty()) {
                report_.dropped.add("tempo events outside " + std::to_string(kMinMicrosPerQuarter) +
                                    " to " + std::to_string(kMaxMicrosPerQuarter) +
                                    " microseconds per quarter");
            } else {
                tempoMap_.tempo(e.tick, micros);
            }
        } else if (e.type == kMetaTimeSignature) {
            if (e.bytes.size() < 4) {
                report_.dropped.add("time signatures shorter than 4 bytes");
            } else if (b[1] > 7) {
                report_.dropped.add("time signatures with a denominator above 128");
            } else if (b[0] * 4 / (1 << b[1]) == 0) {
                // The song counts bars in whole quarters.
                report_.dropped.add("time signatures under a quarter note per bar");
            } else {
                // The fourth byte is stored as the record's spare.
                tempoMap_.signature(e.tick, b[0], static_cast<uint8_t>(1 << b[1]), b[3]);
                if (b[2] != kDefaultClocksPerClick) {
                    // A sequencer's metronome setting: the song has no byte for it.
                    report_.notKept.add(
                        "metronome clicks other than every 24 MIDI clocks "
                        "(written back as 24)");
                }
            }
        } else if (isOwnFiller(e)) {
            // Our own names come back on their own.
        } else if (carriesNothingToHear(e.type)) {
            report_.notKept.add(metaKind(e.type));
        } else {
            report_.dropped.add(metaKind(e.type));
        }
    }

    // Counts the drop both for the channel's lines and for the file-wide summary.
    void drop(int m, const std::string& kind) {
        report_.channels[m].dropped.add(kind);
        report_.dropped.add(kind);
    }

    void message(const MidiEvent& e) {
        const int m = e.status & 0x0F;
        MidiChannelReport& from = report_.channels[m];
        // A channel that was left out counts its events under one of two kinds, depending on
        // whether it had notes.
        if (from.songChannel < 0) {
            if (from.notes > 0) {
                drop(m, "events of a channel left out");
            } else {
                report_.dropped.add("events on channels without notes");
            }
            return;
        }
        ChannelData& channel = song_.channels[from.songChannel];
        const bool drums = m == drumChannel_;
        switch (e.status & 0xF0) {
            case kMidiNoteOn:
            case kMidiNoteOff: {
                int note = e.data1;
                const bool on = isNoteOn(e);
                if (drums) {
                    // The drum map turns the file's note into a kit note; without a kit, every
                    // drum note is dropped.
                    note = kit_ ? maps_.drumNotes[e.data1] : kMapDrop;
                    if (note == kMapDrop) {
                        // Only note-ons are counted; their note-offs are skipped without a count.
                        if (on) {
                            from.unmappedDrums[e.data1] += 1;
                            report_.dropped.add("drum notes without a kit note");
                        }
                        return;
                    }
                    if (on) from.kitNotes[e.data1] += 1;
                }
                const uint8_t n = static_cast<uint8_t>(note);
                if (on) {
                    channel.notes.push_back({e.tick, n, e.data2});
                    // held_ is keyed by MIDI channel and the mapped note, so a drum note-off
                    // matches its own mapped note-on.
                    held_[m][n] += 1;
                } else {
                    // Velocity 0 is a note-off, as in the song.
                    channel.notes.push_back({e.tick, n, 0});
                    // A note-off with nothing held is still written, but the count does not go
                    // below zero.
                    if (held_[m][n] > 0) held_[m][n] -= 1;
                }
                break;
            }
            case kMidiProgram:
                if (drums) {
                    // The drum channel keeps the kit chosen in plan.
                    report_.notKept.add("kit changes on the drum channel (the kit stays)");
                    break;
                }
                program(m, e, channel);
                break;
            case kMidiPitchBend:
                // The two data bytes are kept as the file has them.
                channel.bends.push_back({e.tick, e.data1, e.data2});
                from.bends += 1;
                break;
            case kMidiController:
                controller(m, e, channel);
                break;
            case kMidiPolyPressure:
                drop(m, "polyphonic aftertouch events");
                break;
            case kMidiChannelPressure:
                drop(m, "channel aftertouch events");
                break;
        }
    }

    // Each use of a file program overwrites its reported choice with the latest one, while uses
    // keeps adding up.
    void program(int m, const MidiEvent& e, ChannelData& channel) {
        const ProgramChoice choice = chooseProgram(e.data1);
        ProgramChoice& seen = report_.channels[m].programs[e.data1];
        const uint64_t uses = seen.uses + 1;
        seen = choice;
        seen.uses = uses;
        // Only when reading as is, without a --program-map entry, for a program beyond the bank.
        if (!maps_.generalMidi && !bank_.has(e.data1) && maps_.programs[e.data1] == kMapDefault) {
            // A song selects only programs its bank holds.
            report_.dropped.add("program changes beyond the bank's " +
                                std::to_string(bank_.programs) + " patches (played as program " +
                                std::to_string(choice.program) + ")");
        }
        channel.programs.push_back({e.tick, static_cast<uint8_t>(choice.program), 0});
    }

    void controller(int m, const MidiEvent& e, ChannelData& channel) {
        const int number = e.data1;
        // Controllers 1 to kControllerCount go into stream number - 1. Controller 0 falls through
        // to the generic drop.
        if (number >= 1 && number <= kControllerCount) {
            channel.controllers[number - 1].push_back({e.tick, e.data2, 0});
            return;
        }
        // 120 and 123 to 127 end the held notes; 121 and 122 fall through to the generic drop.
        // Only 120 is reported.
        if (number == 120 || number >= 123) {
            // The song has no stream for these: every note they end is ended with
            // a note-off of its own, since the synthesizer starts a voice for each
            // note-on and a note-off releases one.
            if (number == 120) report_.notKept.add("all-sound-off events (played as note-offs)");
            for (int note = 0; note < 128; ++note) {
                // Writes one note-off per note-on still held and brings the count down to 0.
                for (; held_[m][note] > 0; --held_[m][note]) {
                    channel.notes.push_back({e.tick, static_cast<uint8_t>(note), 0});
                }
            }
            return;
        }
        if (number == kSustainPedal) {
            drop(m,
                 "sustain pedal events (controller 64: notes end at their note-off, not at "
                 "the pedal's release)");
            return;
        }
        drop(m, "controller " + std::to_string(number) + " events");
    }

    SongData& song_;
    const MidiMaps& maps_;
    MidiReport& report_;
    BankFitness bank_;
    std::optional<uint8_t> kit_;
    std::string kitProblem_;
    int drumChannel_ = -1;
    std::vector<std::pair<int, uint8_t>> impliedPrograms_;
    TempoMapBuilder tempoMap_;
    // Note-ons still waiting for a note-off, by MIDI channel and note.
    std::array<std::array<uint32_t, 128>, kMidiChannels> held_{};
};

// Empties every channel without notes and counts its programs, bends and controller values as
// dropped.
void dropEventsOfSilentChannels(SongData& song, DroppedEvents& dropped) {
    for (ChannelData& channel : song.channels) {
        if (!channel.notes.empty()) continue;
        size_t count = channel.programs.size() + channel.bends.size();
        for (const auto& stream : channel.controllers) count += stream.size();
        // A channel without notes has no streams at all in a song image.
        if (count > 0) dropped.add("events on channels without notes", count);
        channel = ChannelData{};
    }
}

std::string bigEndian24(uint32_t value) {
    // The low three bytes, big-endian; tempoTrack refuses values above 0xFFFFFF first.
    return {static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Returns 0 to 7 for denominators 1 to 128, and -1 for any other value.
int log2Exact(uint32_t value) {
    for (int i = 0; i < 8; ++i) {
        if (value == (1u << i)) return i;
    }
    return -1;
}

// Each record writes only what changed from the record before (the first from
// what a reader assumes: 120 beats per minute in 4/4), so a sequencer sees no
// repeated tempo or signature; a record that changes nothing keeps its tempo
// event, so that reading the file back gives the same records. A record on the
// tick of the one before reads back as a record of its own only when its first
// event is of a kind that one wrote: it writes that kind first, even unchanged.
MidiTrack tempoTrack(const SongData& song, DroppedEvents& dropped) {
    MidiTrack track;
    track.events.push_back(midiMeta(0, kMetaTrackName, kTempoTrackName));
    TempoChange before;
    before.spare = kDefaultThirtySecondsPerQuarter;
    bool wroteTempo = false, wroteSignature = false;  // by the record before, on its tick
    for (size_t i = 0; i < song.tempos.size(); ++i) {
        const TempoChange& t = song.tempos[i];
        bool newSignature = t.numerator != before.numerator ||
                            t.denominator != before.denominator || t.spare != before.spare;
        // A record that changes neither still writes its tempo, so that reading it back makes a
        // record again.
        bool newTempo = t.microsPerQuarter != before.microsPerQuarter || !newSignature;
        const bool sameTick = i > 0 && t.tick == before.tick;
        // On a new tick, what the record before wrote no longer matters.
        if (!sameTick) wroteTempo = wroteSignature = false;
        // After a signature-only record on this tick, a second signature makes TempoMapBuilder
        // start a new record; a tempo alone would merge into the previous one.
        if (sameTick && wroteSignature && !wroteTempo) newSignature = true;
        if (sameTick && wroteTempo && !wroteSignature) newTempo = true;
        before = t;
        std::vector<MidiEvent> events;
        bool tempoWritten = false, signatureWritten = false;
        // MIDI's tempo has three bytes and the song reader refuses 0, so such tempos are counted
        // and not written.
        if (newTempo && (t.microsPerQuarter == 0 || t.microsPerQuarter > kMaxMidiTempo)) {
            dropped.add("tempos of 0 or above 16777215 microseconds per quarter");
        } else if (newTempo) {
            events.push_back(midiMeta(t.tick, kMetaTempo, bigEndian24(t.microsPerQuarter)));
            tempoWritten = true;
        }
        const int power = log2Exact(t.denominator);
        // A numerator of 0 is refused along with a denominator that is not a power of two.
        if (newSignature && (power < 0 || t.numerator == 0)) {
            dropped.add("time signatures with a denominator that is not a power of two");
        } else if (newSignature) {
            // Numerator, power of two, the default 24 clocks per click, then the spare byte.
            const std::string bytes = {static_cast<char>(t.numerator), static_cast<char>(power),
                                       static_cast<char>(kDefaultClocksPerClick),
                                       static_cast<char>(t.spare)};
            events.push_back(midiMeta(t.tick, kMetaTimeSignature, bytes));
            signatureWritten = true;
        }
        // After a record that wrote only its signature, this one's signature goes first.
        if (sameTick && wroteSignature && !wroteTempo && events.size() == 2) {
            std::swap(events[0], events[1]);
        }
        track.events.insert(track.events.end(), events.begin(), events.end());
        // Remembered for the next record on the same tick.
        wroteTempo = tempoWritten;
        wroteSignature = signatureWritten;
    }
    track.endTick = song.lengthTicks;
    return track;
}

// Writes the channel's streams merged in play order, with the channel number in the status's low
// bits. Notes are always written as note-ons, so a song note-off with velocity 0 becomes a note-on
// with velocity 0. Values above 127 cannot be MIDI data bytes and are counted instead.
MidiTrack channelTrack(const SongData& song, int c, DroppedEvents& dropped) {
    MidiTrack track;
    track.events.push_back(midiMeta(0, kMetaTrackName, channelTrackName(c)));
    for (const ChannelRecord& r : recordsInPlayOrder(song.channels[c])) {
        const SongEvent& e = r.event;
        switch (r.stream) {
            case ChannelStream::Program:
                if (e.a > 127) {
                    dropped.add("program changes above 127");
                } else {
                    track.events.push_back(midiMessage(e.tick, kMidiProgram | c, e.a));
                }
                break;
            case ChannelStream::Controller:
                if (e.a > 127) {
                    dropped.add("controller values above 127");
                } else {
                    track.events.push_back(midiMessage(e.tick, kMidiController | c,
                                                       static_cast<uint8_t>(r.controller), e.a));
                }
                break;
            case ChannelStream::Bend:
                if (e.a > 127 || e.b > 127) {
                    dropped.add("pitch bends with a data byte above 127");
                } else {
                    track.events.push_back(midiMessage(e.tick, kMidiPitchBend | c, e.a, e.b));
                }
                break;
            case ChannelStream::Note:
                if (e.a > 127 || e.b > 127) {
                    dropped.add("notes with a number or velocity above 127");
                } else {
                    track.events.push_back(midiMessage(e.tick, kMidiNoteOn | c, e.a, e.b));
                }
                break;
        }
    }
    track.endTick = song.lengthTicks;
    return track;
}

}  // namespace

bool songFromMidi(const MidiFile& midi, const SongData& patches, const MidiMaps& chosen,
                  SongData& song, MidiReport& report, std::string* error) {
    MidiMaps maps = chosen;
    // An own file is read with the song's own channels and programs, and with channel 15 speaking.
    if (maps.generalMidi && maps.ownFilesAsWritten && isOwnFile(midi)) {
        // Our own files hold the song's channels and programs, not General MIDI's.
        maps.generalMidi = false;
        maps.speech = true;
        report.ownFile = true;
    }
    std::vector<Placed> merged;
    uint32_t length = 0;
    report.format = midi.format;
    report.tracks = midi.tracks.size();
    report.ticksPerQuarter = midi.ticksPerQuarter;
    for (const MidiTrack& track : midi.tracks) {
        for (const MidiEvent& e : track.events) merged.push_back({e.tick, &e});
        // The song's length is the latest end among all the tracks.
        length = std::max(length, track.endTick);
        if (track.eventsAfterEnd > 0) {
            report.dropped.add("events after an End of Track", track.eventsAfterEnd);
        }
    }
    // Tracks were appended in file order, so on one tick the earlier track comes first.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Placed& x, const Placed& y) { return x.tick < y.tick; });

    // Copying the patch song keeps its bank and other data; all its channels are then cleared.
    SongData result = patches;
    result.ticksPerQuarter = midi.ticksPerQuarter;
    result.lengthTicks = length;
    report.lengthTicks = length;
    for (ChannelData& channel : result.channels) channel = ChannelData{};
    SongBuilder builder(result, maps, patches, report);
    builder.plan(merged);
    for (const Placed& p : merged) builder.add(*p.event);
    // The pointers are not needed after this, so the list's memory is freed.
    merged = {};
    builder.finish(length);
    result.tempos = builder.tempos();
    dropEventsOfSilentChannels(result, report.dropped);

    std::vector<uint8_t> image;
    std::string why;
    SongLayout layout;
    // The song is replaced only if it encodes and its image reads back. On failure the song is
    // untouched, though the report is already filled.
    if (!encodeSong(result, image, &why) ||
        !readSongImage(image.data(), image.size(), layout, &why)) {
        if (error != nullptr) *error = "the song format cannot hold this file: " + why;
        return false;
    }
    song = std::move(result);
    return true;
}

bool songFromMidi(const MidiFile& midi, const SongData& patches, SongData& song,
                  DroppedEvents& dropped, std::string* error) {
    MidiReport report;
    // Reads as written and returns only the drop counts.
    const bool ok = songFromMidi(midi, patches, MidiMaps::asIs(), song, report, error);
    dropped = report.dropped;
    return ok;
}

bool midiFromSong(const SongData& song, MidiFile& midi, DroppedEvents& dropped,
                  std::string* error) {
    // A MIDI time division has 15 bits, because the top bit selects SMPTE.
    if (song.ticksPerQuarter == 0 || song.ticksPerQuarter > kMaxMidiTicksPerQuarter) {
        if (error != nullptr) {
            *error = std::to_string(song.ticksPerQuarter) +
                     " ticks per quarter do not fit a MIDI file (1 to 32767)";
        }
        return false;
    }
    MidiFile result;
    result.format = 1;
    result.ticksPerQuarter = static_cast<uint16_t>(song.ticksPerQuarter);
    result.tracks.push_back(tempoTrack(song, dropped));
    // The tempo track always comes first; only channels with notes get a track.
    for (int c = 0; c < kChannelCount; ++c) {
        if (!song.channels[c].notes.empty())
            result.tracks.push_back(channelTrack(song, c, dropped));
    }
    midi = std::move(result);
    return true;
}

}  // namespace velmora
