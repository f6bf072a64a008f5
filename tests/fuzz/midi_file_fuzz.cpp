// libFuzzer target for MIDI files from outside the program: the reader (which
// must refuse with the byte where a file goes wrong, and whose files our writer
// must write back as they were read), and the conversion into a song, whose
// source must compile back to the same song and whose MIDI file must convert
// back to it without losing anything.
#include <string>
#include <vector>

#include "formats/midi_file.h"
#include "formats/midi_song.h"
#include "formats/song_source.h"
#include "fuzz_check.h"
#include "song/song_data.h"

using velmora::fuzz::failWith;

namespace {

// Two patches, so that program changes beyond the bank are met too.
velmora::SongData patchSong() {
    std::vector<uint8_t> patch(velmora::kPatchHeaderSize, 0);
    patch[88] = 1;
    velmora::SongData song;
    song.globals.assign(23, 0);
    song.bank = velmora::layOutBank({patch, patch});
    song.speech = velmora::layOutSpeech({" "});
    return song;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    // An exact-size copy, so any read past the end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    MidiFile midi;
    std::string error;
    if (!readMidiFile(bytes.data(), bytes.size(), midi, &error)) {
        if (error.rfind("bad MIDI file at byte ", 0) != 0) failWith("refusal without a byte", error);
        return 0;
    }
    const std::vector<uint8_t> written = writeMidiFile(midi);
    MidiFile reread;
    if (!readMidiFile(written.data(), written.size(), reread, &error)) failWith("reread", error);
    MidiFile played = midi;  // what follows an End of Track is not written back
    for (MidiTrack& track : played.tracks) track.eventsAfterEnd = 0;
    if (!(reread == played)) failWith("write and read", "the file read back differs");

    static const SongData patches = patchSong();
    // The General MIDI maps place every event somewhere or count it.
    SongData mapped;
    MidiReport report;
    if (!songFromMidi(midi, patches, MidiMaps::generalMidiFile(), mapped, report, &error)) {
        if (error.find("the song format cannot hold") == std::string::npos)
            failWith("mapped conversion refused", error);
    } else if (formatReport(report, "", false).empty()) {
        failWith("report", "no report");
    }
    SongData song;
    DroppedEvents dropped;
    if (!songFromMidi(midi, patches, song, dropped, &error)) {
        if (error.find("the song format cannot hold") == std::string::npos)
            failWith("conversion refused", error);
        return 0;
    }
    SourceStyle style;
    style.barComments = true;
    SongData compiled;
    if (!parseSongSource(writeSongSource(song, style), "converted", compiled, &error))
        failWith("source", error);
    if (!(compiled == song)) failWith("source", "song -> source -> song differs");

    MidiFile out;
    DroppedEvents lost;
    if (!midiFromSong(song, out, lost, &error)) failWith("to MIDI", error);
    if (!lost.empty()) failWith("to MIDI dropped", lost.summary());
    const std::vector<uint8_t> outBytes = writeMidiFile(out);
    MidiFile outRead;
    if (!readMidiFile(outBytes.data(), outBytes.size(), outRead, &error)) failWith("our file", error);
    SongData back;
    if (!songFromMidi(outRead, patches, back, lost, &error)) failWith("back", error);
    if (!lost.empty()) failWith("back dropped", lost.summary());
    if (!(back == song)) failWith("round trip", "song -> MIDI -> song differs");
    return 0;
}
