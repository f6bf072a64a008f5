// The lilv test host: discovery, blocks, worker, log and state.
#include "tests/plugin/lv2/lv2_host.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace velmora::test {

namespace {

// Capacity that runBlock announces to the plugin for the notify output on each block, less the
// atom header.
constexpr size_t kNotifyBytes = 16384;

// C callback for the URID map feature; its handle is the Lv2World that the constructor stores in
// map_.
LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<Lv2World*>(handle)->map(uri);
}

// Unmap callback with the same handle as mapUri; it returns whatever Lv2World::unmap returns,
// including nullptr.
const char* unmapUri(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    return static_cast<Lv2World*>(handle)->unmap(urid);
}

// Rounds up to a multiple of 8, the alignment of atom events in a sequence: 3 gives 8, 8 stays 8,
// 9 gives 16.
size_t padded(size_t size) {
    return (size + 7) & ~size_t{7};
}

}  // namespace

// ---- World ----

Lv2World::Lv2World() {
    // Both features carry this pointer, so the world has to stay at this address while any
    // instance uses them.
    map_ = LV2_URID_Map{this, mapUri};
    unmap_ = LV2_URID_Unmap{this, unmapUri};
    world_ = lilv_world_new();
    // Only the bundle the build made: its .ttl files say what it holds.
    const std::string bundle = std::string(VELMORA_LV2_BUNDLE) + "/";
    // The trailing slash makes this a directory URI, which is then compared with each plugin's
    // bundle URI below.
    LilvNode* bundleUri = lilv_new_file_uri(world_, nullptr, bundle.c_str());
    lilv_world_load_bundle(world_, bundleUri);
    const LilvPlugins* plugins = lilv_world_get_all_plugins(world_);
    // The instrument is the bundle's plugin that its .ttl calls an instrument.
    LilvNode* type = lilv_new_uri(world_, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type");
    LilvNode* instrument = lilv_new_uri(world_, LV2_CORE__InstrumentPlugin);
    LILV_FOREACH(plugins, i, plugins) {
        const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
        // Plugins from any other bundle are skipped.
        if (!lilv_node_equals(lilv_plugin_get_bundle_uri(plugin), bundleUri)) continue;
        // Its description lies in the files the manifest points to.
        lilv_world_load_resource(world_, lilv_plugin_get_uri(plugin));
        // When several plugins answer as instruments, the last one in the loop is kept.
        if (lilv_world_ask(world_, lilv_plugin_get_uri(plugin), type, instrument)) plugin_ = plugin;
    }
    lilv_node_free(instrument);
    lilv_node_free(type);
    // bundleUri is freed only after the loop, because each pass compares against it.
    lilv_node_free(bundleUri);
    // Without an instrument nothing else can work, so construction fails here.
    if (plugin_ == nullptr) throw std::runtime_error("no instrument plugin in " + bundle);
}

Lv2World::~Lv2World() {
    // Freeing the world also ends plugin_, so every Lv2Instance must be gone before this runs.
    lilv_world_free(world_);
}

// Ids are handed out from 1 in order of first request, leaving 0 unused: the first URI gets 1, the
// second 2, and asking again for the first returns 1.
LV2_URID Lv2World::map(const char* uri) {
    const auto found = ids_.find(uri);
    if (found != ids_.end()) return found->second;
    uris_.emplace_back(uri);
    const auto id = static_cast<LV2_URID>(uris_.size());
    ids_.emplace(uri, id);
    return id;
}

const char* Lv2World::unmap(LV2_URID urid) const {
    // Gives nullptr for 0 and for any id never handed out.
    return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1].c_str() : nullptr;
}

// Returns the indices, in ascending order, of ports that are both of the given class and of the
// given direction.
std::vector<uint32_t> Lv2World::portsOf(const char* classUri, const char* directionUri) const {
    LilvNode* kind = lilv_new_uri(world_, classUri);
    LilvNode* direction = lilv_new_uri(world_, directionUri);
    std::vector<uint32_t> ports;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports(plugin_); ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
        if (lilv_port_is_a(plugin_, port, kind) && lilv_port_is_a(plugin_, port, direction)) {
            ports.push_back(i);
        }
    }
    lilv_node_free(kind);
    lilv_node_free(direction);
    return ports;
}

uint32_t Lv2World::portBySymbol(const char* symbol) const {
    LilvNode* node = lilv_new_string(world_, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin_, node);
    lilv_node_free(node);
    // A missing symbol throws rather than returning an index that could be confused with a real
    // port.
    if (port == nullptr) throw std::runtime_error(std::string("no port ") + symbol);
    return lilv_port_get_index(plugin_, port);
}

// ---- Instance ----

Lv2Instance::Lv2Instance(Lv2World& world, double sampleRate) : world_(world) {
    // URIDs are mapped once here so that the per-block code only compares integers.
    sequence_ = world.map(LV2_ATOM__Sequence);
    chunk_ = world.map(LV2_ATOM__Chunk);
    midiEvent_ = world.map(LV2_MIDI__MidiEvent);
    object_ = world.map(LV2_ATOM__Object);
    path_ = world.map(LV2_ATOM__Path);
    patchSet_ = world.map(LV2_PATCH__Set);
    patchProperty_ = world.map(LV2_PATCH__property);
    patchValue_ = world.map(LV2_PATCH__value);
    const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(world.plugin()));
    // The bank property is the plugin's own URI followed by "#bank".
    bankProperty_ = world.map((uri + "#bank").c_str());

    // The MIDI input is the atom input that takes MIDI events; the audio outputs
    // come in index order, left first.
    LilvNode* midi = lilv_new_uri(world.world(), LV2_MIDI__MidiEvent);
    // If more than one atom input takes MIDI, the last one found becomes the control port.
    for (uint32_t port : world.portsOf(LV2_ATOM__AtomPort, LV2_CORE__InputPort)) {
        if (lilv_port_supports_event(world.plugin(),
                                     lilv_plugin_get_port_by_index(world.plugin(), port), midi)) {
            controlPort_ = port;
        }
    }
    lilv_node_free(midi);
    // at() throws when the plugin lacks a notify output or has fewer than two audio outputs.
    notifyPort_ = world.portsOf(LV2_ATOM__AtomPort, LV2_CORE__OutputPort).at(0);
    const auto audio = world.portsOf(LV2_CORE__AudioPort, LV2_CORE__OutputPort);
    leftPort_ = audio.at(0);
    rightPort_ = audio.at(1);
    seedPort_ = world.portBySymbol("seed");

    schedule_ = LV2_Worker_Schedule{this, scheduleWork};
    log_.handle = this;
    log_.printf = logPrintf;
    log_.vprintf = logVprintf;
    mapFeature_ = LV2_Feature{LV2_URID__map, world.mapFeature()};
    unmapFeature_ = LV2_Feature{LV2_URID__unmap, world.unmapFeature()};
    scheduleFeature_ = LV2_Feature{LV2_WORKER__schedule, &schedule_};
    logFeature_ = LV2_Feature{LV2_LOG__log, &log_};
    // The null entry ends the feature list; the features are members so their addresses stay valid
    // for the instance's whole life.
    features_ = {&mapFeature_, &unmapFeature_, &scheduleFeature_, &logFeature_, nullptr};
    instance_ = lilv_plugin_instantiate(world.plugin(), sampleRate, features_.data());
    // On failure the rest of the set-up is skipped; the destructor checks instance_ before
    // freeing.
    if (instance_ == nullptr) return;
    // The plugin's worker interface, used by runWorker and deliverResponses.
    worker_ = static_cast<const LV2_Worker_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
    notifyBuffer_.resize(kNotifyBytes / 8);
    // The notify and seed ports stay connected; the control and audio ports are connected again on
    // each block because their buffers can move.
    lilv_instance_connect_port(instance_, notifyPort_, notifyBuffer_.data());
    lilv_instance_connect_port(instance_, seedPort_, &seed_);
}

Lv2Instance::~Lv2Instance() {
    if (instance_ != nullptr) {
        lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
}

// position_ restarts at 0, so message frames count from activation.
void Lv2Instance::activate() {
    lilv_instance_activate(instance_);
    position_ = 0;
}

// Messages must be sorted by frame; lower_bound finds the first one at or after position_, so
// earlier ones are never sent.
void Lv2Instance::render(uint64_t frames, const std::vector<uint32_t>& blockSizes,
                         const std::vector<TimedMessage>& messages, std::vector<float>& out) {
    auto next =
        std::lower_bound(messages.begin(), messages.end(), position_,
                         [](const TimedMessage& m, uint64_t frame) { return m.frame < frame; });
    size_t block = 0;
    const uint64_t end = position_ + frames;
    while (position_ < end) {
        // Block sizes cycle and the last block is cut short: 1000 frames with sizes {256} run as
        // 256, 256, 256 and 232.
        const uint32_t length = static_cast<uint32_t>(
            std::min<uint64_t>(blockSizes[block++ % blockSizes.size()], end - position_));
        // Lays the block's messages out as an atom sequence.
        auto last = next;
        // The sequence header plus, for each event, its header and padded body.
        size_t bytes = sizeof(LV2_Atom_Sequence);
        // A message goes in this block when its frame is before the block's end.
        while (last != messages.end() && last->frame < position_ + length) {
            bytes += sizeof(LV2_Atom_Event) + padded(last->bytes.size());
            ++last;
        }
        // Counted in 8-byte units, rounded down plus one, and zeroed so the padding and the
        // sequence's unit and pad fields read as 0.
        controlBuffer_.assign(bytes / 8 + 1, 0);
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(controlBuffer_.data());
        sequence->atom.type = sequence_;
        sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
        for (auto m = next; m != last; ++m) {
            // Each event is written where the sequence currently ends: its atom header plus
            // atom.size bytes from its start.
            auto* event = reinterpret_cast<LV2_Atom_Event*>(reinterpret_cast<uint8_t*>(sequence) +
                                                            sizeof(LV2_Atom) + sequence->atom.size);
            // Event times are relative to the start of the block.
            event->time.frames = static_cast<int64_t>(m->frame - position_);
            event->body.type = midiEvent_;
            event->body.size = static_cast<uint32_t>(m->bytes.size());
            std::memcpy(event + 1, m->bytes.data(), m->bytes.size());
            sequence->atom.size += sizeof(LV2_Atom_Event) + padded(m->bytes.size());
        }
        next = last;
        runBlock(length);
        // Output is interleaved left then right, growing out by 2 × length values per block.
        for (uint32_t i = 0; i < length; ++i) {
            out.push_back(left_[i]);
            out.push_back(right_[i]);
        }
    }
}

// The caller's atom, with its own header, is copied over the event's body, so one event at frame 0
// carries it whole.
void Lv2Instance::sendObjectAndRun(const std::vector<uint8_t>& atom, uint32_t frames) {
    controlBuffer_.assign(
        (sizeof(LV2_Atom_Sequence) + sizeof(LV2_Atom_Event) + atom.size()) / 8 + 2, 0);
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(controlBuffer_.data());
    sequence->atom.type = sequence_;
    sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
    // An empty atom runs the block with an empty sequence.
    if (atom.empty()) {
        runBlock(frames);
        return;
    }
    auto* event = reinterpret_cast<LV2_Atom_Event*>(sequence + 1);
    event->time.frames = 0;
    std::memcpy(&event->body, atom.data(), atom.size());
    // For a 40-byte atom the size becomes 8 (body header) + 8 (event time) + 40 = 56.
    sequence->atom.size =
        sizeof(LV2_Atom_Sequence_Body) + sizeof(event->time) + padded(atom.size());
    runBlock(frames);
}

void Lv2Instance::runBlock(uint32_t frames) {
    // The audio buffers only grow, so once the largest block has been run no later block resizes
    // them.
    if (left_.size() < frames) {
        left_.resize(frames);
        right_.resize(frames);
    }
    lilv_instance_connect_port(instance_, controlPort_, controlBuffer_.data());
    lilv_instance_connect_port(instance_, leftPort_, left_.data());
    lilv_instance_connect_port(instance_, rightPort_, right_.data());
    auto* notify = reinterpret_cast<LV2_Atom_Sequence*>(notifyBuffer_.data());
    // Typed as a Chunk whose size is the space on offer; a plugin that writes events replaces it
    // with a sequence, which readNotify checks for.
    notify->atom.type = chunk_;
    notify->atom.size = kNotifyBytes - sizeof(LV2_Atom);
    // The hook is on only across run and the worker responses, so the host's own work before and
    // after is not in the audio thread's window.
    if (audioHook_ != nullptr) audioHook_(true);
    lilv_instance_run(instance_, frames);
    deliverResponses();
    if (audioHook_ != nullptr) audioHook_(false);
    position_ += frames;
    readNotify();
    // The next block starts with an empty sequence unless render fills it.
    controlBuffer_.assign(sizeof(LV2_Atom_Sequence) / 8, 0);
    auto* empty = reinterpret_cast<LV2_Atom_Sequence*>(controlBuffer_.data());
    empty->atom.type = sequence_;
    empty->atom.size = sizeof(LV2_Atom_Sequence_Body);
}

void Lv2Instance::readNotify() {
    const auto* notify = reinterpret_cast<const LV2_Atom_Sequence*>(notifyBuffer_.data());
    // A type still equal to Chunk means the plugin wrote nothing this block.
    if (notify->atom.type != sequence_) return;
    LV2_ATOM_SEQUENCE_FOREACH(notify, event) {
        if (event->body.type != object_) continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        // Only patch:Set objects whose value is a Path are read; the property is fetched but not
        // checked, and the last such event wins.
        if (object->body.otype != patchSet_) continue;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, patchProperty_, &property, patchValue_, &value, 0);
        if (value != nullptr && value->type == path_) {
            // A path atom's body is a null-terminated string.
            reportedBank_ = static_cast<const char*>(LV2_ATOM_BODY_CONST(value));
        }
    }
}

void Lv2Instance::runWorker() {
    while (!requests_.empty()) {
        // Requests are taken first in, first out; the worker's answers go through respond and
        // reach the plugin in the next runBlock.
        const std::vector<uint8_t> request = std::move(requests_.front());
        requests_.pop_front();
        worker_->work(lilv_instance_get_handle(instance_), respond, this,
                      static_cast<uint32_t>(request.size()), request.data());
    }
}

// Runs inside the hook window after run, handing the plugin each queued response in order.
void Lv2Instance::deliverResponses() {
    // Copies the responses out without allocating: the audio thread's calls are
    // watched from here on.
    for (const std::vector<uint8_t>& response : responses_) {
        worker_->work_response(lilv_instance_get_handle(instance_),
                               static_cast<uint32_t>(response.size()), response.data());
    }
    // Clearing only frees memory; it allocates nothing for the hook to count.
    responses_.clear();
    // end_run is optional in the worker interface, so it is called only when present, once per
    // block.
    if (worker_->end_run != nullptr) worker_->end_run(lilv_instance_get_handle(instance_));
}

LV2_Worker_Status Lv2Instance::scheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                            const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto* self = static_cast<Lv2Instance*>(handle);
    // The host's queue is its own business: a real host's ring never allocates.
    if (self->audioHook_ != nullptr) self->audioHook_(false);
    self->requests_.emplace_back(bytes, bytes + size);
    if (self->audioHook_ != nullptr) self->audioHook_(true);
    // Every request is accepted; the queue has no size limit.
    return LV2_WORKER_SUCCESS;
}

// Called by the plugin's work function during runWorker; each response is copied until the next
// block delivers it.
LV2_Worker_Status Lv2Instance::respond(LV2_Worker_Respond_Handle handle, uint32_t size,
                                       const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<Lv2Instance*>(handle)->responses_.emplace_back(bytes, bytes + size);
    return LV2_WORKER_SUCCESS;
}

int Lv2Instance::logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = logVprintf(handle, type, format, args);
    va_end(args);
    return n;
}

// Messages are cut at 2047 characters; the count returned is the full length vsnprintf would have
// written, and the log type is ignored.
int Lv2Instance::logVprintf(LV2_Log_Handle handle, LV2_URID, const char* format, va_list args) {
    char text[2048];
    const int n = std::vsnprintf(text, sizeof(text), format, args);
    static_cast<Lv2Instance*>(handle)->logged_.emplace_back(text);
    return n;
}

// ---- State ----

namespace {

// Save callback: only the "seed" port is reported, as a Float from the pair's pointer; other ports
// give nullptr and are not saved.
const void* portValue(const char* symbol, void* user, uint32_t* size, uint32_t* type) {
    auto* instance = static_cast<std::pair<float*, LV2_URID>*>(user);
    if (std::strcmp(symbol, "seed") != 0) return nullptr;
    *size = sizeof(float);
    *type = instance->second;
    return instance->first;
}

// Restore callback: the value is copied into seed_ only for "seed" and only when it is exactly one
// float.
void setPortValue(const char* symbol, void* user, const void* value, uint32_t size, uint32_t) {
    if (std::strcmp(symbol, "seed") == 0 && size == sizeof(float)) {
        std::memcpy(static_cast<float*>(user), value, sizeof(float));
    }
}

}  // namespace

// Saves the instance's state, with the seed port, as Turtle text whose subject is
// "urn:test:state"; directory is lilv's save directory and the other directories are null.
std::string Lv2Instance::saveState(const std::string& directory) {
    std::pair<float*, LV2_URID> seed{&seed_, world_.map(LV2_ATOM__Float)};
    LilvState* state =
        lilv_state_new_from_instance(world_.plugin(), instance_, world_.mapFeature(), nullptr,
                                     nullptr, nullptr, directory.c_str(), portValue, &seed,
                                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
    // An empty string signals that no state could be taken.
    if (state == nullptr) return "";
    char* text = lilv_state_to_string(world_.world(), world_.mapFeature(), world_.unmapFeature(),
                                      state, "urn:test:state", nullptr);
    std::string result = text != nullptr ? text : "";
    lilv_free(text);
    lilv_state_free(state);
    return result;
}

// Returns false when the text does not parse; otherwise the plugin's state and seed_ are restored
// through setPortValue.
bool Lv2Instance::restoreState(const std::string& text) {
    LilvState* state =
        lilv_state_new_from_string(world_.world(), world_.mapFeature(), text.c_str());
    if (state == nullptr) return false;
    lilv_state_restore(state, instance_, setPortValue, &seed_, 0, features_.data());
    lilv_state_free(state);
    return true;
}

}  // namespace velmora::test
