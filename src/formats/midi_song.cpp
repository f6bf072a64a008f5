// Conversion between songs and MIDI files, and the count of what each direction
// has to leave out.
#include "formats/midi_song.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "formats/channel_order.h"
#include "music/song_image.h"
#include "music/song_limits.h"

namespace velmora {
namespace {

constexpr uint8_t kDefaultClocksPerClick = 24;  // a metronome click every quarter
constexpr uint8_t kDefaultThirtySecondsPerQuarter = 8;
constexpr uint32_t kMaxMidiTempo = 0xFFFFFF;  // three bytes in a tempo event
constexpr char kTempoTrackName[] = "tempo map";

std::string channelTrackName(int channel) { return "channel " + std::to_string(channel); }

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
    std::vector<TempoChange> take() { return std::move(records_); }

private:
    struct Flags {
        bool tempo = false;
        bool signature = false;
    };

    TempoChange& recordAt(uint32_t tick, bool Flags::*kind) {
        if (records_.empty() || records_.back().tick != tick || flags_.back().*kind) {
            TempoChange next = records_.empty() ? TempoChange{} : records_.back();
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

std::string metaKind(uint8_t type) {
    switch (type) {
        case 0x00: return "sequence numbers";
        case 0x01: return "text events";
        case 0x02: return "copyright notices";
        case 0x03: return "track names";
        case 0x04: return "instrument names";
        case 0x05: return "lyrics";
        case 0x06: return "markers";
        case 0x07: return "cue points";
        case 0x20: return "channel prefixes";
        case 0x21: return "port numbers";
        case 0x54: return "SMPTE offsets";
        case 0x59: return "key signatures";
        case 0x7F: return "sequencer-specific events";
    }
    char text[40];
    std::snprintf(text, sizeof text, "meta events of type 0x%02X", type);
    return text;
}

// Track names this converter writes itself, and the empty text events that
// split over-long delta times, carry nothing worth reporting.
bool isOwnFiller(const MidiEvent& e) {
    if (e.bytes.empty()) return e.type == 0x01 || e.type == kMetaTrackName;
    if (e.type != kMetaTrackName) return false;
    if (e.bytes == kTempoTrackName) return true;
    for (int c = 0; c < kChannelCount; ++c) {
        if (e.bytes == channelTrackName(c)) return true;
    }
    return false;
}

// Programs the bank has patches for: its offset table's length.
uint32_t bankPrograms(const std::vector<uint8_t>& bank) {
    return bank.size() < 4 ? 0 : readU32(bank.data()) / 4;
}

class SongBuilder {
public:
    SongBuilder(SongData& song, DroppedEvents& dropped)
        : song_(song), dropped_(dropped), programs_(bankPrograms(song.bank)) {}

    void add(const MidiEvent& e) {
        if (e.status == kMidiMeta) {
            meta(e);
        } else if (e.status == kMidiSysEx || e.status == kMidiSysExContinued) {
            dropped_.add("SysEx messages");
        } else {
            message(e);
        }
    }

    std::vector<TempoChange> tempos() { return tempoMap_.take(); }

private:
    void meta(const MidiEvent& e) {
        const auto* b = reinterpret_cast<const uint8_t*>(e.bytes.data());
        if (e.type == kMetaTempo) {
            const uint32_t micros = e.bytes.size() == 3 ? (b[0] << 16 | b[1] << 8 | b[2]) : 0;
            if (e.bytes.size() != 3) {
                dropped_.add("tempo events not 3 bytes long");
            } else if (!tempoProblem(micros).empty()) {
                dropped_.add("tempo events outside " + std::to_string(kMinMicrosPerQuarter) +
                             " to " + std::to_string(kMaxMicrosPerQuarter) +
                             " microseconds per quarter");
            } else {
                tempoMap_.tempo(e.tick, micros);
            }
        } else if (e.type == kMetaTimeSignature) {
            if (e.bytes.size() < 4) {
                dropped_.add("time signatures shorter than 4 bytes");
            } else if (b[1] > 7) {
                dropped_.add("time signatures with a denominator above 128");
            } else if (b[0] * 4 / (1 << b[1]) == 0) {
                // The song counts bars in whole quarters.
                dropped_.add("time signatures under a quarter note per bar");
            } else {
                tempoMap_.signature(e.tick, b[0], static_cast<uint8_t>(1 << b[1]), b[3]);
            }
        } else if (!isOwnFiller(e)) {
            dropped_.add(metaKind(e.type));
        }
    }

    void message(const MidiEvent& e) {
        const int c = e.status & 0x0F;
        ChannelData& channel = song_.channels[c];
        switch (e.status & 0xF0) {
            case kMidiNoteOn:
                if (e.data2 != 0) {
                    channel.notes.push_back({e.tick, e.data1, e.data2});
                    held_[c][e.data1] += 1;
                    break;
                }
                [[fallthrough]];  // velocity 0 is a note-off, as in the song
            case kMidiNoteOff:
                channel.notes.push_back({e.tick, e.data1, 0});
                if (held_[c][e.data1] > 0) held_[c][e.data1] -= 1;
                break;
            case kMidiProgram:
                if (e.data1 < programs_) {
                    channel.programs.push_back({e.tick, e.data1, 0});
                } else {
                    // A song selects only programs its bank holds.
                    dropped_.add("program changes beyond the bank's " + std::to_string(programs_) +
                                 " patches");
                }
                break;
            case kMidiPitchBend:
                channel.bends.push_back({e.tick, e.data1, e.data2});
                break;
            case kMidiController:
                controller(e, channel);
                break;
            case kMidiPolyPressure:
                dropped_.add("polyphonic aftertouch events");
                break;
            case kMidiChannelPressure:
                dropped_.add("channel aftertouch events");
                break;
        }
    }

    void controller(const MidiEvent& e, ChannelData& channel) {
        const int number = e.data1;
        if (number >= 1 && number <= kControllerCount) {
            channel.controllers[number - 1].push_back({e.tick, e.data2, 0});
            return;
        }
        if (number == 120 || number >= 123) {
            // The song has no stream for these; the notes they end are ended one by one.
            if (number == 120) dropped_.add("all-sound-off events (played as note-offs)");
            const int c = e.status & 0x0F;
            for (int note = 0; note < 128; ++note) {
                if (held_[c][note] == 0) continue;
                channel.notes.push_back({e.tick, static_cast<uint8_t>(note), 0});
                held_[c][note] = 0;
            }
            return;
        }
        dropped_.add("controller " + std::to_string(number) + " events");
    }

    SongData& song_;
    DroppedEvents& dropped_;
    uint32_t programs_;
    TempoMapBuilder tempoMap_;
    std::array<std::array<uint32_t, 128>, kChannelCount> held_{};
};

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
    return {static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

int log2Exact(uint32_t value) {
    for (int i = 0; i < 8; ++i) {
        if (value == (1u << i)) return i;
    }
    return -1;
}

MidiTrack tempoTrack(const SongData& song, DroppedEvents& dropped) {
    MidiTrack track;
    track.events.push_back(midiMeta(0, kMetaTrackName, kTempoTrackName));
    for (const TempoChange& t : song.tempos) {
        if (t.microsPerQuarter == 0 || t.microsPerQuarter > kMaxMidiTempo) {
            dropped.add("tempos of 0 or above 16777215 microseconds per quarter");
        } else {
            track.events.push_back(midiMeta(t.tick, kMetaTempo, bigEndian24(t.microsPerQuarter)));
        }
        const int power = log2Exact(t.denominator);
        if (power < 0 || t.numerator == 0) {
            dropped.add("time signatures with a denominator that is not a power of two");
        } else {
            const std::string bytes = {static_cast<char>(t.numerator), static_cast<char>(power),
                                       static_cast<char>(kDefaultClocksPerClick),
                                       static_cast<char>(t.spare)};
            track.events.push_back(midiMeta(t.tick, kMetaTimeSignature, bytes));
        }
    }
    track.endTick = song.lengthTicks;
    return track;
}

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

void DroppedEvents::add(const std::string& kind, uint64_t count) { counts_[kind] += count; }

uint64_t DroppedEvents::count(const std::string& kind) const {
    const auto it = counts_.find(kind);
    return it == counts_.end() ? 0 : it->second;
}

std::string DroppedEvents::summary() const {
    std::string line;
    for (const auto& [kind, count] : counts_) {
        if (!line.empty()) line += ", ";
        line += std::to_string(count) + " " + kind;
    }
    return line;
}

bool songFromMidi(const MidiFile& midi, const SongData& patches, SongData& song,
                  DroppedEvents& dropped, std::string* error) {
    struct Placed {
        uint32_t tick;
        const MidiEvent* event;
    };
    std::vector<Placed> merged;
    uint32_t length = 0;
    for (const MidiTrack& track : midi.tracks) {
        for (const MidiEvent& e : track.events) merged.push_back({e.tick, &e});
        length = std::max(length, track.endTick);
    }
    // Tracks were appended in file order, so on one tick the earlier track comes first.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Placed& x, const Placed& y) { return x.tick < y.tick; });

    SongData result = patches;
    result.ticksPerQuarter = midi.ticksPerQuarter;
    result.lengthTicks = length;
    for (ChannelData& channel : result.channels) channel = ChannelData{};
    SongBuilder builder(result, dropped);
    for (const Placed& p : merged) builder.add(*p.event);
    result.tempos = builder.tempos();
    dropEventsOfSilentChannels(result, dropped);

    std::vector<uint8_t> image;
    std::string why;
    SongLayout layout;
    if (!encodeSong(result, image, &why) ||
        !readSongImage(image.data(), image.size(), layout, &why)) {
        if (error != nullptr) *error = "the song format cannot hold this file: " + why;
        return false;
    }
    song = std::move(result);
    return true;
}

bool midiFromSong(const SongData& song, MidiFile& midi, DroppedEvents& dropped,
                  std::string* error) {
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
    for (int c = 0; c < kChannelCount; ++c) {
        if (!song.channels[c].notes.empty()) result.tracks.push_back(channelTrack(song, c, dropped));
    }
    midi = std::move(result);
    return true;
}

}  // namespace velmora
