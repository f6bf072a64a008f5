// A small LV2 host on lilv for the instrument's tests: finds the bundle in the
// build tree through its .ttl files, finds the ports by what they are, feeds MIDI
// at exact frames in blocks of any size, runs the worker when the test says, and
// saves and restores state as a session would.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/plugin/lv2/player_messages.h"

namespace velmora::test {

// The world, the URID map and the plugin description, shared by instances.
class Lv2World {
public:
    Lv2World();
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    LilvWorld* world() const { return world_; }
    const LilvPlugin* plugin() const { return plugin_; }
    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID urid) const;
    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }
    // The port of the given lilv classes ("lv2:AudioPort" ...), in index order.
    std::vector<uint32_t> portsOf(const char* classUri, const char* directionUri) const;
    uint32_t portBySymbol(const char* symbol) const;

private:
    LilvWorld* world_ = nullptr;
    const LilvPlugin* plugin_ = nullptr;
    std::vector<std::string> uris_;
    std::unordered_map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_{};
    LV2_URID_Unmap unmap_{};
};

class Lv2Instance {
public:
    Lv2Instance(Lv2World& world, double sampleRate);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    bool valid() const { return instance_ != nullptr; }
    void activate();
    // Renders frames frames in host blocks of the given sizes (cycled), sending
    // every message whose frame falls in a block at its offset there. Worker
    // responses are delivered after each block, as hosts do. Appends the output
    // interleaved to out.
    void render(uint64_t frames, const std::vector<uint32_t>& blockSizes,
                const std::vector<TimedMessage>& messages, std::vector<float>& out);
    // One block with the given atom (a forged object; none if empty) at frame 0.
    void sendObjectAndRun(const std::vector<uint8_t>& atom, uint32_t frames);
    // Runs every queued work request, as the host's worker thread would.
    void runWorker();
    size_t pendingWork() const { return requests_.size(); }
    // Called with true before and false after the host's audio-thread calls
    // (run and the worker's responses), for tests that watch them.
    void setAudioThreadHook(void (*hook)(bool inside)) { audioHook_ = hook; }
    void setSeed(float seed) { seed_ = seed; }
    float seed() const { return seed_; }
    // The instance's state as a session file holds it, and a restore from one.
    std::string saveState(const std::string& directory);
    bool restoreState(const std::string& text);
    const std::vector<std::string>& logged() const { return logged_; }
    // The bank path the plugin last reported on its notify port ("" if none).
    const std::string& reportedBank() const { return reportedBank_; }
    uint64_t position() const { return position_; }

private:
    static LV2_Worker_Status scheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                          const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size,
                                     const void* data);
    static int logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...);
    static int logVprintf(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list args);
    void runBlock(uint32_t frames);
    void deliverResponses();
    void readNotify();

    Lv2World& world_;
    LilvInstance* instance_ = nullptr;
    const LV2_Worker_Interface* worker_ = nullptr;
    LV2_Worker_Schedule schedule_{};
    LV2_Log_Log log_{};
    LV2_Feature mapFeature_{}, unmapFeature_{}, scheduleFeature_{}, logFeature_{};
    std::vector<const LV2_Feature*> features_;
    std::deque<std::vector<uint8_t>> requests_;
    std::deque<std::vector<uint8_t>> responses_;
    std::vector<std::string> logged_;
    std::string reportedBank_;
    uint32_t controlPort_ = 0, notifyPort_ = 0, leftPort_ = 0, rightPort_ = 0, seedPort_ = 0;
    std::vector<uint64_t> controlBuffer_;  // 8-byte aligned atom sequences
    std::vector<uint64_t> notifyBuffer_;
    std::vector<float> left_, right_;
    float seed_ = 1.0f;
    void (*audioHook_)(bool) = nullptr;
    uint64_t position_ = 0;
    LV2_URID sequence_, chunk_, midiEvent_, object_, path_, patchSet_, patchProperty_, patchValue_,
        bankProperty_;
};

}  // namespace velmora::test
