// The LV2 wrapper of the instrument: ports, the bank file property, the worker
// that reads banks and watches their file, state, and the descriptor a host loads.
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/core/lv2_util.h>
#include <lv2/log/logger.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugin/lv2/denormal_mode.h"
#include "plugin/lv2/instrument.h"
#include "plugin/lv2/instrument_bank.h"
#include "plugin/lv2/plugin_uris.h"

namespace velmora {
namespace {

// Port indices as the host numbers them in connectPort; the seed port is a float control input
// that seed() turns into an integer once per block.
enum Port : uint32_t { kControl = 0, kNotify = 1, kOutLeft = 2, kOutRight = 3, kSeed = 4 };

constexpr uint32_t kMaxSeed = 16777215;  // every integer up to here is exact in a float port
// A bank file is looked at four times a second of audio.
constexpr uint32_t kChecksPerSecond = 4;
// The longest path a work message carries; longer paths load, but are not watched.
constexpr size_t kMaxWorkPath = 2048;

// Every URI is mapped once here, in the constructor, so run() and the worker compare integers and
// never call the host's map function.
struct Uris {
    LV2_URID atomPath, atomChunk, atomUrid, atomObject, atomBlank, atomSequence;
    LV2_URID midiEvent, patchSet, patchGet, patchProperty, patchValue;
    LV2_URID bank, bankBytes;

    explicit Uris(LV2_URID_Map* map) {
        auto m = [map](const char* uri) { return map->map(map->handle, uri); };
        atomPath = m(LV2_ATOM__Path);
        atomChunk = m(LV2_ATOM__Chunk);
        atomUrid = m(LV2_ATOM__URID);
        atomObject = m(LV2_ATOM__Object);
        atomBlank = m(LV2_ATOM__Blank);
        atomSequence = m(LV2_ATOM__Sequence);
        midiEvent = m(LV2_MIDI__MidiEvent);
        patchSet = m(LV2_PATCH__Set);
        patchGet = m(LV2_PATCH__Get);
        patchProperty = m(LV2_PATCH__property);
        patchValue = m(LV2_PATCH__value);
        bank = m(kBankPropertyUri);
        bankBytes = m(kBankBytesUri);
    }
};

// What run() asks of the worker. A load or a check carries its path by value, so
// no message refers to a bank that state restore may have replaced meanwhile.
enum class WorkKind : uint32_t { Load, Check, Free };
// Crosses to the worker as raw bytes through memcpy, so it holds plain data only, with the path
// bytes right after it. The kind decides which fields matter: Load reads only pathLength, Check
// also reads stamp, and Free reads only bank.
struct WorkHeader {
    WorkKind kind;
    FileStamp stamp;       // Check: the stamp of the bank in play
    InstrumentBank* bank;  // Free: the bank to delete
    uint32_t pathLength;   // bytes of path after the header, without a NUL
};
// What the worker answers: a bank to play, or only that a check ended.
struct WorkResponse {
    // A non-null bank passes from the worker thread to install() on the audio thread, which then
    // owns it.
    InstrumentBank* bank;  // null: nothing to swap
};

// current_ points either at builtIn_ or at a heap bank owned here. Banks built on the worker
// arrive through workResponse, and banks leaving play in run() go back to the worker to be
// deleted, so install() never frees one on the audio thread.
class Plugin {
public:
    // The integer casts lose nothing, since instantiate has already refused non-integer rates.
    // checkFrames_ is a quarter second of frames, e.g. 48000 / 4 = 12000.
    Plugin(double sampleRate, LV2_URID_Map* map, const LV2_Worker_Schedule* schedule,
           LV2_Log_Log* log, std::unique_ptr<InstrumentBank> builtIn)
        : uris_(map),
          schedule_(schedule),
          instrument_(static_cast<uint32_t>(sampleRate)),
          builtIn_(std::move(builtIn)),
          current_(builtIn_.get()),
          checkFrames_(static_cast<uint32_t>(sampleRate) / kChecksPerSecond) {
        lv2_log_logger_init(&logger_, map, log);
        lv2_atom_forge_init(&forge_, map);
        // Sized once for the largest header plus path, so scheduleWork never allocates on the
        // audio thread.
        message_.resize(sizeof(WorkHeader) + kMaxWorkPath);
        // Seed 1 is also what seed() gives when no seed port is connected; activate resets again
        // with the port's value.
        instrument_.reset(*current_, 1);
    }

    // builtIn_ frees itself through its unique_ptr; every other bank held in current_, retired_ or
    // overflowed_ is deleted here, and deleting the null entries does nothing.
    ~Plugin() {
        if (current_ != builtIn_.get()) delete current_;
        for (InstrumentBank* bank : retired_) delete bank;
        delete overflowed_;
    }

    // Unknown ports are ignored. A pointer may stay null, and run() checks the controls, outputs
    // and notify port before using them.
    void connect(uint32_t port, void* data) {
        switch (port) {
            case kControl:
                control_ = static_cast<const LV2_Atom_Sequence*>(data);
                break;
            case kNotify:
                notify_ = static_cast<LV2_Atom_Sequence*>(data);
                break;
            case kOutLeft:
                left_ = static_cast<float*>(data);
                break;
            case kOutRight:
                right_ = static_cast<float*>(data);
                break;
            case kSeed:
                seed_ = static_cast<const float*>(data);
                break;
            default:
                break;
        }
    }

    // Restarts voices with the seed port's present value, restarts the file-check countdown and
    // queues a patch:Set of the bank path for the next block's notify output.
    void activate() {
        instrument_.reset(*current_, seed());
        framesToCheck_ = checkFrames_;
        notifyPath_ = true;
    }

    void run(uint32_t frames) {
        DenormalModeScope denormals;
        // The seed is only stored here; it takes effect at the next system reset or activate.
        instrument_.setSeed(seed());
        startNotify();
        uint32_t done = 0;
        if (control_ != nullptr) {
            LV2_ATOM_SEQUENCE_FOREACH(control_, event) {
                // Clamping keeps rendering moving forward inside the buffer. With 256 frames and
                // events at 100 then 40, frames 0..100 render, the first event runs, the second is
                // clamped to 100 and renders nothing before it runs, then 100..256 render.
                const int64_t at = std::clamp<int64_t>(event->time.frames, done, frames);
                const uint32_t frame = static_cast<uint32_t>(at);
                renderTo(done, frame);
                done = frame;
                handleEvent(event);
            }
        }
        renderTo(done, frames);
        // Written after the events, so a patch:Get or a bank swap in this block is answered in
        // this block's output.
        if (notifyPath_) writeBankPath();
        finishNotify();
        // Parked banks get another try at a hand-over every block; only then does the file
        // countdown advance by this block's frames.
        handOverRetired();
        watchFile(frames);
    }

    // Worker thread. Free needs no path; Load and Check first make sure that size covers the
    // header plus pathLength path bytes. respond hands a copy of the response to workResponse on
    // the audio thread.
    LV2_Worker_Status work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                           uint32_t size, const void* data) {
        if (size < sizeof(WorkHeader)) return LV2_WORKER_ERR_UNKNOWN;
        WorkHeader header;
        std::memcpy(&header, data, sizeof(header));
        if (header.kind == WorkKind::Free) {
            delete header.bank;
            return LV2_WORKER_SUCCESS;
        }
        if (size < sizeof(WorkHeader) + header.pathLength) return LV2_WORKER_ERR_UNKNOWN;
        const std::string path(static_cast<const char*>(data) + sizeof(WorkHeader),
                               header.pathLength);
        WorkResponse response{nullptr};
        if (header.kind == WorkKind::Load) {
            response.bank = load(path);
        } else {
            // Check answers with a null bank whenever the file is unchanged or still in the state
            // that last failed, so most checks swap nothing.
            response.bank = reloadIfChanged(path, header.stamp);
        }
        return respond(handle, sizeof(response), &response);
    }

    // Audio thread. Every answer clears checkPending_, whether it answers a Check or a Load.
    LV2_Worker_Status workResponse(uint32_t size, const void* data) {
        if (size < sizeof(WorkResponse)) return LV2_WORKER_ERR_UNKNOWN;
        WorkResponse response;
        std::memcpy(&response, data, sizeof(response));
        checkPending_ = false;
        if (response.bank != nullptr) install(response.bank);
        return LV2_WORKER_SUCCESS;
    }

    // Stores the path, made abstract when the host offers mapPath, together with the file's bytes
    // as a chunk, so restore can play exactly what was saved even if the file has changed or is
    // gone.
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle,
                          const LV2_Feature* const* features) {
        // The built-in bank is the default: a state without a bank means it.
        if (current_ == builtIn_.get()) return LV2_STATE_SUCCESS;
        const auto* mapPath =
            static_cast<const LV2_State_Map_Path*>(lv2_features_data(features, LV2_STATE__mapPath));
        const auto* freePath = static_cast<const LV2_State_Free_Path*>(
            lv2_features_data(features, LV2_STATE__freePath));
        const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        // abstract_path returns a string the caller frees, through freePath when the host gives it
        // and with std::free otherwise.
        char* abstract = mapPath != nullptr
                             ? mapPath->abstract_path(mapPath->handle, current_->path.c_str())
                             : nullptr;
        const char* stored = abstract != nullptr ? abstract : current_->path.c_str();
        // The stored size counts the terminating NUL.
        store(handle, uris_.bank, stored, std::strlen(stored) + 1, uris_.atomPath, flags);
        if (abstract != nullptr && freePath != nullptr) {
            freePath->free_path(freePath->handle, abstract);
        } else {
            std::free(abstract);
        }
        store(handle, uris_.bankBytes, current_->fileBytes.data(), current_->fileBytes.size(),
              uris_.atomChunk, flags);
        return LV2_STATE_SUCCESS;
    }

    // Three cases, in order: saved bytes are rebuilt into a bank and keep the path for watching; a
    // path alone reads the file; neither brings back the built-in bank. A bank that cannot be
    // built is logged, and the error status is returned.
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                             const LV2_Feature* const* features) {
        size_t size = 0;
        uint32_t type = 0;
        uint32_t flags = 0;
        std::string path;
        if (const void* value = retrieve(handle, uris_.bank, &size, &type, &flags);
            value != nullptr && type == uris_.atomPath) {
            path = absolutePath(static_cast<const char*>(value), size, features);
        }
        const void* bytes = retrieve(handle, uris_.bankBytes, &size, &type, &flags);
        std::unique_ptr<InstrumentBank> bank;
        std::string error;
        if (bytes != nullptr && type == uris_.atomChunk) {
            const auto* first = static_cast<const uint8_t*>(bytes);
            bank = bankFromBytes(std::vector<uint8_t>(first, first + size), path, error);
            // The saved bytes play; only a later write of the file reloads it.
            if (bank) bank->stamp = fileStamp(path);
        } else if (!path.empty()) {
            bank = readBankFile(path, error);
        } else {
            // replace installs the built-in bank and deletes the bank it displaces unless that was
            // the built-in one.
            replace(builtIn_.get());
            return LV2_STATE_SUCCESS;
        }
        if (!bank) {
            lv2_log_error(&logger_, "velmora: the saved bank cannot be restored: %s\n",
                          error.c_str());
            return LV2_STATE_ERR_UNKNOWN;
        }
        replace(bank.release());
        return LV2_STATE_SUCCESS;
    }

private:
    // An unconnected port, a negative value or NaN (for which the >= comparison is false) gives 1.
    // Otherwise the value is capped at kMaxSeed and rounded to the nearest integer, so 41.6 gives
    // 42.
    uint32_t seed() const {
        if (seed_ == nullptr || !(*seed_ >= 0.0f)) return 1;
        return static_cast<uint32_t>(std::lround(std::min(*seed_, float{kMaxSeed})));
    }

    // Fills frames [from, to) of both outputs; an empty range or an unconnected output renders
    // nothing.
    void renderTo(uint32_t from, uint32_t to) {
        if (to <= from || left_ == nullptr || right_ == nullptr) return;
        instrument_.render(left_ + from, right_ + from, to - from);
    }

    // MIDI goes straight to the instrument. Objects are patch messages: a property other than the
    // bank ends handling, while a patch:Get with no property at all still counts as asking for the
    // bank path.
    void handleEvent(const LV2_Atom_Event* event) {
        const LV2_Atom& body = event->body;
        if (body.type == uris_.midiEvent) {
            instrument_.message(static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&body)), body.size);
            return;
        }
        if (body.type != uris_.atomObject && body.type != uris_.atomBlank) return;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&body);
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, uris_.patchProperty, &property, uris_.patchValue, &value, 0);
        if (property != nullptr &&
            (property->type != uris_.atomUrid ||
             reinterpret_cast<const LV2_Atom_URID*>(property)->body != uris_.bank)) {
            return;
        }
        if (object->body.otype == uris_.patchGet) {
            notifyPath_ = true;
        } else if (object->body.otype == uris_.patchSet && property != nullptr &&
                   value != nullptr && value->type == uris_.atomPath) {
            const char* path = static_cast<const char*>(LV2_ATOM_BODY_CONST(value));
            scheduleWork(WorkKind::Load, FileStamp{}, path, strnlen(path, value->size));
        }
    }

    // Asks the worker for a look at the bank's file every quarter second of audio.
    void watchFile(uint32_t frames) {
        // With 12000 frames per check and 512-frame blocks, 23 blocks bring the count down to 224
        // and the 24th block starts a check. A count of 0, as before activate, starts one in the
        // first block.
        if (framesToCheck_ > frames) {
            framesToCheck_ -= frames;
            return;
        }
        framesToCheck_ = checkFrames_;
        // At most one check is in flight at a time. The built-in bank has an empty path and is
        // never watched. A failed schedule leaves checkPending_ false, so the next period asks
        // again.
        if (checkPending_ || current_->path.empty()) return;
        checkPending_ = scheduleWork(WorkKind::Check, current_->stamp, current_->path.data(),
                                     current_->path.size());
    }

    // message_ is reused for every message, relying on schedule_work to copy the data as the LV2
    // worker extension specifies.
    bool scheduleWork(WorkKind kind, FileStamp stamp, const char* path, size_t length) {
        // A path longer than kMaxWorkPath returns false without scheduling anything.
        if (length > kMaxWorkPath) return false;
        const WorkHeader header{kind, stamp, nullptr, static_cast<uint32_t>(length)};
        std::memcpy(message_.data(), &header, sizeof(header));
        std::memcpy(message_.data() + sizeof(header), path, length);
        return schedule_->schedule_work(schedule_->handle,
                                        static_cast<uint32_t>(sizeof(header) + length),
                                        message_.data()) == LV2_WORKER_SUCCESS;
    }

    // In the audio thread, at a block boundary: the new bank plays, the old one
    // goes back to the worker to be freed.
    void install(InstrumentBank* bank) {
        // Audio thread: swapBank keeps voices and channels and only rereads the bank; the
        // displaced bank, unless it is the built-in one, goes to the worker to be deleted.
        InstrumentBank* old = current_;
        current_ = bank;
        instrument_.swapBank(*bank);
        notifyPath_ = true;
        if (old == builtIn_.get()) return;
        // When the worker queue takes no more, the bank is parked and handOverRetired tries again
        // at the next run.
        if (!scheduleFree(old)) retire(old);
    }

    bool scheduleFree(InstrumentBank* bank) {
        const WorkHeader header{WorkKind::Free, FileStamp{}, bank, 0};
        return schedule_->schedule_work(schedule_->handle, sizeof(header), &header) ==
               LV2_WORKER_SUCCESS;
    }

    // A bank the worker had no room to take: handed over again at the next run.
    // With every slot taken it stays until the plugin is freed; never freed here.
    void retire(InstrumentBank* bank) {
        // The first empty slot of the 16 takes the bank; with all of them full it goes to
        // overflowed_ and is deleted only in the destructor.
        for (InstrumentBank*& slot : retired_) {
            if (slot == nullptr) {
                slot = bank;
                return;
            }
        }
        overflowed_ = bank;
    }

    void handOverRetired() {
        for (InstrumentBank*& slot : retired_) {
            // A slot is emptied only once its Free message has been scheduled, so a failed
            // hand-over keeps the bank for the next block.
            if (slot != nullptr && scheduleFree(slot)) slot = nullptr;
        }
    }

    // Outside run (state restore): swaps at once and frees the old bank.
    void replace(InstrumentBank* bank) {
        InstrumentBank* old = current_;
        current_ = bank;
        instrument_.swapBank(*bank);
        notifyPath_ = true;
        // The old != bank test means a bank passed in again is not freed while it plays.
        if (old != builtIn_.get() && old != bank) delete old;
    }

    // Worker thread: a bank from path, or null after logging why not.
    InstrumentBank* load(const std::string& path) {
        std::string error;
        auto bank = readBankFile(path, error);
        if (!bank) {
            lv2_log_error(&logger_, "velmora: %s; the bank in play stays\n", error.c_str());
            failedPath_ = path;
            failedStamp_ = fileStamp(path);
            return nullptr;
        }
        failedPath_.clear();
        return bank.release();
    }

    // Worker thread: the file read again when it changed since the bank in play
    // was read and since it last failed to load (a broken file is reported once
    // per write, not at every look).
    InstrumentBank* reloadIfChanged(const std::string& path, const FileStamp& playing) {
        // Example: an editor saves a broken file. Its stamp differs from the playing one, load
        // fails and records that stamp, and later checks match failedStamp_ and stay quiet until
        // the next save changes it.
        const FileStamp now = fileStamp(path);
        if (now == playing) return nullptr;
        if (path == failedPath_ && now == failedStamp_) return nullptr;
        // A vanished file is recorded as failed too, so the warning appears once until the file
        // exists again.
        if (!now.exists) {
            lv2_log_warning(&logger_, "velmora: %s is gone; the bank in play stays\n",
                            path.c_str());
            failedPath_ = path;
            failedStamp_ = now;
            return nullptr;
        }
        return load(path);
    }

    // strnlen bounded by size means the stored value need not end in a NUL. Without mapPath, or
    // when absolute_path gives null, the stored string is used as it is.
    std::string absolutePath(const char* value, size_t size,
                             const LV2_Feature* const* features) const {
        const std::string stored(value, strnlen(value, size));
        const auto* mapPath =
            static_cast<const LV2_State_Map_Path*>(lv2_features_data(features, LV2_STATE__mapPath));
        if (mapPath == nullptr) return stored;
        char* absolute = mapPath->absolute_path(mapPath->handle, stored.c_str());
        std::string path = absolute != nullptr ? absolute : stored;
        const auto* freePath = static_cast<const LV2_State_Free_Path*>(
            lv2_features_data(features, LV2_STATE__freePath));
        if (freePath != nullptr) {
            freePath->free_path(freePath->handle, absolute);
        } else {
            std::free(absolute);
        }
        return path;
    }

    // ---- The notify port ----

    void startNotify() {
        notifyOk_ = false;
        if (notify_ == nullptr) return;
        // The capacity is taken from atom.size, which the host sets on the output sequence before
        // run; if the sequence head does not fit, notifyOk_ stays false and nothing is written
        // this block.
        const uint32_t capacity = notify_->atom.size;
        lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(notify_), capacity);
        notifyOk_ = lv2_atom_forge_sequence_head(&forge_, &notifyFrame_, 0) != 0;
    }

    // Writes a patch:Set of the bank property at frame 0; the built-in bank sends an empty path.
    // If the forge runs out of room, notifyPath_ stays true and the next block tries again.
    void writeBankPath() {
        if (!notifyOk_) return;
        const std::string& path = current_->path;
        LV2_Atom_Forge_Frame frame;
        if (!lv2_atom_forge_frame_time(&forge_, 0) ||
            !lv2_atom_forge_object(&forge_, &frame, 0, uris_.patchSet) ||
            !lv2_atom_forge_key(&forge_, uris_.patchProperty) ||
            !lv2_atom_forge_urid(&forge_, uris_.bank) ||
            !lv2_atom_forge_key(&forge_, uris_.patchValue) ||
            !lv2_atom_forge_path(&forge_, path.c_str(), static_cast<uint32_t>(path.size()))) {
            return;
        }
        lv2_atom_forge_pop(&forge_, &frame);
        notifyPath_ = false;
    }

    void finishNotify() {
        // Closing the sequence frame sets its final size, which the host reads.
        if (notifyOk_) lv2_atom_forge_pop(&forge_, &notifyFrame_);
    }

    Uris uris_;
    const LV2_Worker_Schedule* schedule_;
    LV2_Log_Logger logger_{};
    LV2_Atom_Forge forge_{};
    LV2_Atom_Forge_Frame notifyFrame_{};
    bool notifyOk_ = false;
    Instrument instrument_;
    std::unique_ptr<InstrumentBank> builtIn_;
    InstrumentBank* current_;  // builtIn_ or a bank this plugin owns
    // Banks waiting for a Free message the worker had no room for.
    InstrumentBank* retired_[16] = {};
    InstrumentBank* overflowed_ = nullptr;  // freed with the plugin
    std::vector<uint8_t> message_;          // a work message, sized once
    uint32_t checkFrames_;
    // Frames left until the next file check.
    uint32_t framesToCheck_ = 0;
    bool checkPending_ = false;
    // Starts true so the first block tells a UI which bank plays.
    bool notifyPath_ = true;
    // Worker thread only: the last file that failed to load, and its stamp then.
    std::string failedPath_;
    FileStamp failedStamp_;

    const LV2_Atom_Sequence* control_ = nullptr;
    LV2_Atom_Sequence* notify_ = nullptr;
    float* left_ = nullptr;
    float* right_ = nullptr;
    const float* seed_ = nullptr;
};

Plugin* self(LV2_Handle handle) {
    return static_cast<Plugin*>(handle);
}

LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*,
                       const LV2_Feature* const* features) {
    LV2_URID_Map* map = nullptr;
    LV2_Worker_Schedule* schedule = nullptr;
    LV2_Log_Log* log = nullptr;
    // URID map and worker schedule are required and log is optional; the returned name is the
    // first required feature the host lacks.
    const char* missing =
        lv2_features_query(features, LV2_LOG__log, &log, false, LV2_URID__map, &map, true,
                           LV2_WORKER__schedule, &schedule, true, nullptr);
    LV2_Log_Logger logger;
    lv2_log_logger_init(&logger, map, log);
    if (missing != nullptr) {
        lv2_log_error(&logger, "velmora: the host lacks the feature %s\n", missing);
        return nullptr;
    }
    // Rates outside 8000..96000 Hz or with a fractional part are refused.
    if (!Instrument::supportsRate(sampleRate)) {
        lv2_log_error(&logger, "velmora: %.0f Hz is outside the %u..%u Hz the synthesizer plays\n",
                      sampleRate, Instrument::kMinSampleRate, Instrument::kMaxSampleRate);
        return nullptr;
    }
    auto builtIn = builtInBank();
    // A built-in bank that fails to compile makes instantiation fail.
    if (!builtIn) return nullptr;
    return new Plugin(sampleRate, map, schedule, log, std::move(builtIn));
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) {
    self(handle)->connect(port, data);
}

void activate(LV2_Handle handle) {
    self(handle)->activate();
}

void run(LV2_Handle handle, uint32_t frames) {
    self(handle)->run(frames);
}

void cleanup(LV2_Handle handle) {
    delete self(handle);
}

LV2_Worker_Status work(LV2_Handle handle, LV2_Worker_Respond_Function respond,
                       LV2_Worker_Respond_Handle respondHandle, uint32_t size, const void* data) {
    return self(handle)->work(respond, respondHandle, size, data);
}

LV2_Worker_Status workResponse(LV2_Handle handle, uint32_t size, const void* data) {
    return self(handle)->workResponse(size, data);
}

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                      uint32_t, const LV2_Feature* const* features) {
    return self(handle)->save(store, state, features);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle state, uint32_t, const LV2_Feature* const* features) {
    return self(handle)->restore(retrieve, state, features);
}

const void* extensionData(const char* uri) {
    // Shared by every instance; the worker's end_run hook is left null.
    static const LV2_Worker_Interface worker = {work, workResponse, nullptr};
    static const LV2_State_Interface state = {save, restore};
    if (std::strcmp(uri, LV2_WORKER__interface) == 0) return &worker;
    if (std::strcmp(uri, LV2_STATE__interface) == 0) return &state;
    return nullptr;
}

// Without a deactivate callback, activate alone prepares each run period.
const LV2_Descriptor kDescriptor = {kPluginUri, instantiate, connectPort, activate,
                                    run,        nullptr,     cleanup,     extensionData};

}  // namespace
}  // namespace velmora

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    // The library offers a single plugin, at index 0.
    return index == 0 ? &velmora::kDescriptor : nullptr;
}
