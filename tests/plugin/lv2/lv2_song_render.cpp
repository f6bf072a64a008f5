// A bare LV2 host without lilv, for systems that have none (Windows under
// Wine): loads the instrument's library, gives it a song file as its bank, feeds
// it the messages the song player sends and writes what it plays as a 16-bit WAV
// file, the same bytes `velmora --song SONG --wav OUT --seconds S` writes. It
// checks the render against the player's in the same process too.
//
//   lv2_song_render LIBRARY SONG OUT.wav SECONDS BLOCK
//
// The ports are taken by index (0 MIDI in, 1 notify, 2 and 3 audio out, 4
// seed): this host reads no .ttl file, the lilv host test does.
#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "formats/song_file.h"
#include "formats/wav_file.h"
#include "tests/plugin/lv2/player_messages.h"

namespace {

using velmora::test::TimedMessage;

// URIs mapped so far; a URI's URID is its index plus one, so the first URI gets 1, the second 2,
// and 0 is never handed out.
std::vector<std::string> gUris;

// Linear search, so a URI mapped twice gets the same URID; a URI not yet seen is appended and gets
// the new size as its URID. The handle is ignored because the table is global.
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
    for (size_t i = 0; i < gUris.size(); ++i) {
        if (gUris[i] == uri) return static_cast<LV2_URID>(i + 1);
    }
    gUris.emplace_back(uri);
    return static_cast<LV2_URID>(gUris.size());
}

// Work the plugin schedules during run, and the answers its work sends back; the run lambda in
// main drains both after each block.
std::deque<std::vector<uint8_t>> gRequests;
std::deque<std::vector<uint8_t>> gResponses;

// Copies the bytes so the request outlives this call; it is worked only after run returns.
LV2_Worker_Status scheduleWork(LV2_Worker_Schedule_Handle, uint32_t size, const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    gRequests.emplace_back(bytes, bytes + size);
    return LV2_WORKER_SUCCESS;
}

// Copies each answer for delivery after the next block's run, not during the work call.
LV2_Worker_Status respond(LV2_Worker_Respond_Handle, uint32_t size, const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    gResponses.emplace_back(bytes, bytes + size);
    return LV2_WORKER_SUCCESS;
}

// Sends every plugin message to stderr after the program's prefix, whatever its type.
int logVprintf(LV2_Log_Handle, LV2_URID, const char* format, va_list args) {
    std::fputs("lv2_song_render: plugin: ", stderr);
    return std::vfprintf(stderr, format, args);
}

// Variadic form of the log callback, forwarded to logVprintf with the same arguments.
int logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = logVprintf(handle, type, format, args);
    va_end(args);
    return n;
}

// Returns null if the library does not load or lacks lv2_descriptor. The module is never closed,
// so the plugin's code stays loaded for the whole process.
LV2_Descriptor_Function loadDescriptor(const char* library) {
#ifdef _WIN32
    HMODULE module = LoadLibraryA(library);
    if (module == nullptr) return nullptr;
    // Through void*: a FARPROC is no function type of the descriptor's.
    return reinterpret_cast<LV2_Descriptor_Function>(
        reinterpret_cast<void*>(GetProcAddress(module, "lv2_descriptor")));
#else
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than partway
    // through a render.
    void* module = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<LV2_Descriptor_Function>(dlsym(module, "lv2_descriptor"));
#endif
}

// Returns 1 so main can write return fail(...) and exit with an error.
int fail(const std::string& message) {
    std::fprintf(stderr, "lv2_song_render: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return fail("usage: lv2_song_render LIBRARY SONG OUT.wav SECONDS BLOCK");
    const std::string song = argv[2];
    // Seconds become frames at 44100 Hz, rounded: 2.5 gives 110250.0, plus 0.5, truncated to
    // 110250. Text that is no number reads as 0 and is refused below.
    const uint64_t frames = static_cast<uint64_t>(std::atof(argv[4]) * 44100.0 + 0.5);
    const uint32_t blockSize = static_cast<uint32_t>(std::atoi(argv[5]));
    if (frames == 0 || blockSize == 0) return fail("SECONDS and BLOCK must be above 0");

    std::string error;
    const auto image = velmora::loadSongFile(song, error);
    if (!image) return fail(error);
    // The player renders the same frame count, so its samples and the plugin's can be compared one
    // by one at the end.
    const velmora::test::PlayerRender player =
        velmora::test::renderWithPlayer(image->data(), image->size(), frames);

    const LV2_Descriptor_Function descriptorOf = loadDescriptor(argv[1]);
    if (descriptorOf == nullptr) return fail(std::string("cannot load ") + argv[1]);
    // Only the library's first plugin, index 0, is used.
    const LV2_Descriptor* descriptor = descriptorOf(0);
    if (descriptor == nullptr) return fail("the library holds no plugin");

    // The callbacks use globals, so every handle is null. The feature list must end in null.
    LV2_URID_Map map{nullptr, mapUri};
    LV2_Worker_Schedule schedule{nullptr, scheduleWork};
    LV2_Log_Log log{nullptr, logPrintf, logVprintf};
    const LV2_Feature mapFeature{LV2_URID__map, &map};
    const LV2_Feature scheduleFeature{LV2_WORKER__schedule, &schedule};
    const LV2_Feature logFeature{LV2_LOG__log, &log};
    const LV2_Feature* features[] = {&mapFeature, &scheduleFeature, &logFeature, nullptr};
    // The bundle path is empty because this host reads no bundle files.
    LV2_Handle plugin = descriptor->instantiate(descriptor, 44100.0, "", features);
    if (plugin == nullptr) return fail("the plugin did not instantiate");
    const auto* worker =
        static_cast<const LV2_Worker_Interface*>(descriptor->extension_data(LV2_WORKER__interface));

    // 8-byte aligned atom buffers.
    std::vector<uint64_t> control(8192);
    // Sized in 64-bit words: 8192 words give the control sequence 65536 bytes, and 2048 give
    // notify 16384.
    std::vector<uint64_t> notify(2048);
    std::vector<float> left(blockSize), right(blockSize);
    float seed = 1.0f;
    descriptor->connect_port(plugin, 0, control.data());
    descriptor->connect_port(plugin, 1, notify.data());
    descriptor->connect_port(plugin, 2, left.data());
    descriptor->connect_port(plugin, 3, right.data());
    descriptor->connect_port(plugin, 4, &seed);
    descriptor->activate(plugin);

    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &map);
    const LV2_URID midiEvent = mapUri(nullptr, LV2_MIDI__MidiEvent);
    std::vector<float> out;
    out.reserve(2 * frames);
    // Runs one block with the events forge left in control; the worker runs after.
    auto run = [&](uint32_t length, bool keep) {
        // Before each run, notify is reset to an empty Chunk offering the whole buffer minus its
        // header (16384 - 8 = 16376 bytes). This host never reads what the plugin writes there.
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(notify.data());
        sequence->atom.type = mapUri(nullptr, LV2_ATOM__Chunk);
        sequence->atom.size = static_cast<uint32_t>(notify.size() * 8 - sizeof(LV2_Atom));
        descriptor->run(plugin, length);
        // Blocks run with keep false, the bank-setting ones, add nothing to out, so out holds
        // exactly the song's frames.
        if (keep) {
            for (uint32_t i = 0; i < length; ++i) {
                out.push_back(left[i]);
                out.push_back(right[i]);
            }
        }
        // Answers to work done after the previous block are delivered after this block's run, and
        // then new requests are worked. So a request from block n reaches the plugin as an answer
        // after block n+1.
        for (const auto& response : gResponses) {
            worker->work_response(plugin, static_cast<uint32_t>(response.size()), response.data());
        }
        gResponses.clear();
        while (!gRequests.empty()) {
            const std::vector<uint8_t> request = std::move(gRequests.front());
            gRequests.pop_front();
            worker->work(plugin, respond, nullptr, static_cast<uint32_t>(request.size()),
                         request.data());
        }
    };
    // Each block's events are forged from the start of control, overwriting the last block's. A
    // sequence unit of 0 stamps events in frames.
    auto startSequence = [&](LV2_Atom_Forge_Frame& frame) {
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(control.data()),
                                  control.size() * 8);
        lv2_atom_forge_sequence_head(&forge, &frame, 0);
    };

    // The song file as the bank, through the host's file property.
    LV2_Atom_Forge_Frame sequenceFrame, objectFrame;
    // The first block carries a patch:Set of the plugin's bank property to the song's path, at
    // frame 0.
    startSequence(sequenceFrame);
    lv2_atom_forge_frame_time(&forge, 0);
    lv2_atom_forge_object(&forge, &objectFrame, 0, mapUri(nullptr, LV2_PATCH__Set));
    lv2_atom_forge_key(&forge, mapUri(nullptr, LV2_PATCH__property));
    const std::string bankUri = std::string(descriptor->URI) + "#bank";
    lv2_atom_forge_urid(&forge, mapUri(nullptr, bankUri.c_str()));
    lv2_atom_forge_key(&forge, mapUri(nullptr, LV2_PATCH__value));
    lv2_atom_forge_path(&forge, song.c_str(), static_cast<uint32_t>(song.size()));
    lv2_atom_forge_pop(&forge, &objectFrame);
    lv2_atom_forge_pop(&forge, &sequenceFrame);
    // The plugin schedules the load during this run, and the worker runs it right after.
    run(64, false);
    startSequence(sequenceFrame);
    lv2_atom_forge_pop(&forge, &sequenceFrame);
    // An empty block, after which the load's answer is delivered, so the bank is in place before
    // the song's first frame.
    run(64, false);

    // A system reset, then the player's messages at their frames.
    std::vector<TimedMessage> messages = {{0, {0xFF}}};
    messages.insert(messages.end(), player.messages.begin(), player.messages.end());
    // Index of the first message not yet sent. Messages are taken in order, so their frames must
    // not decrease.
    size_t next = 0;
    for (uint64_t done = 0; done < frames;) {
        // Full blocks, then the remainder: 110250 frames in blocks of 1000 give 110 blocks and a
        // last one of 250.
        const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(blockSize, frames - done));
        startSequence(sequenceFrame);
        // A message goes into the block holding its frame, at offset frame minus done: frame 1500
        // with blocks of 1000 lands in the second block at 500.
        for (; next < messages.size() && messages[next].frame < done + length; ++next) {
            const TimedMessage& m = messages[next];
            lv2_atom_forge_frame_time(&forge, static_cast<int64_t>(m.frame - done));
            lv2_atom_forge_atom(&forge, static_cast<uint32_t>(m.bytes.size()), midiEvent);
            // Writes the bytes and pads the event to 8 bytes.
            lv2_atom_forge_write(&forge, m.bytes.data(), static_cast<uint32_t>(m.bytes.size()));
        }
        lv2_atom_forge_pop(&forge, &sequenceFrame);
        run(length, true);
        done += length;
    }
    // The descriptor may omit deactivate, so it is called only when present.
    if (descriptor->deactivate != nullptr) descriptor->deactivate(plugin);
    descriptor->cleanup(plugin);

    const std::vector<int16_t> pcm = velmora::test::toPcm16(out);
    std::FILE* file = std::fopen(argv[3], "wb");
    if (file == nullptr) return fail(std::string("cannot write ") + argv[3]);
    const auto header = velmora::wavHeader(44100, 2, static_cast<uint32_t>(frames));
    // Counts as written only if both the header and the samples went out. The file is closed even
    // when writing failed.
    const bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                         velmora::writePcm16LittleEndian(file, pcm.data(), pcm.size());
    if (std::fclose(file) != 0 || !written) return fail(std::string("cannot write ") + argv[3]);

    // Finds the first differing sample; samples are interleaved, so sample 7 is frame 3.
    size_t first = 0;
    while (first < pcm.size() && pcm[first] == player.pcm[first]) ++first;
    if (first != pcm.size()) {
        return fail("the plugin's render differs from the player's from frame " +
                    std::to_string(first / 2));
    }
    std::printf("lv2_song_render: %s: %llu frames in blocks of %u, the player's samples\n",
                song.c_str(), static_cast<unsigned long long>(frames), blockSize);
    return 0;
}
