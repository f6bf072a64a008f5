// The instrument's audio-thread calls (run and the worker's answers) allocate
// nothing: the show's song played through it, and a bank swapped in while it
// plays. Counts every allocation this test program makes, the plugin's too.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/patch/patch.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "song/show_song.h"
#include "tests/plugin/lv2/lv2_host.h"
#include "tests/plugin/lv2/player_messages.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

void countInside(bool inside) {
    gCounting.store(inside, std::memory_order_relaxed);
}

}  // namespace

void* operator new(size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The library's nothrow allocations (a stable sort's buffer) pair with the
// delete below too.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace velmora::test {
namespace {

TEST(Lv2InstrumentAllocation, RunAndWorkerAnswersAllocateNothing) {
    const uint64_t frames = 10 * 44100;
    const PlayerRender player = renderWithPlayer(kShowSong, kShowSongSize, frames);
    Lv2World world;
    Lv2Instance instance(world, 44100.0);
    ASSERT_TRUE(instance.valid());
    instance.activate();
    instance.setAudioThreadHook(countInside);

    std::vector<float> out;
    out.reserve(2 * frames + 2 * 44100);
    gAllocations = 0;
    instance.render(frames, {256}, player.messages, out);
    EXPECT_EQ(gAllocations.load(), 0) << "while playing the show's song";

    // A bank load: the request, its answer and the old bank's hand-over.
    const char* root = std::getenv("VELMORA_SOURCE_DIR");
    const std::string bank = std::string(root != nullptr ? root : ".") + "/examples/speech.song";
    std::vector<uint8_t> object(512);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, world.mapFeature());
    lv2_atom_forge_set_buffer(&forge, object.data(), object.size());
    LV2_Atom_Forge_Frame frame;
    const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(world.plugin()));
    lv2_atom_forge_object(&forge, &frame, 0, world.map(LV2_PATCH__Set));
    lv2_atom_forge_key(&forge, world.map(LV2_PATCH__property));
    lv2_atom_forge_urid(&forge, world.map((uri + "#bank").c_str()));
    lv2_atom_forge_key(&forge, world.map(LV2_PATCH__value));
    lv2_atom_forge_path(&forge, bank.c_str(), static_cast<uint32_t>(bank.size()));
    lv2_atom_forge_pop(&forge, &frame);
    object.resize(sizeof(LV2_Atom) + reinterpret_cast<LV2_Atom*>(object.data())->size);

    gAllocations = 0;
    instance.sendObjectAndRun(object, 256);
    const int requestAllocations = gAllocations.load();
    instance.setAudioThreadHook(nullptr);
    ASSERT_EQ(instance.pendingWork(), 1u);
    instance.runWorker();
    instance.setAudioThreadHook(countInside);
    gAllocations = 0;
    std::vector<TimedMessage> notes = {{instance.position(), {0x90, 60, 100}}};
    instance.render(44100, {256}, notes, out);
    EXPECT_EQ(requestAllocations, 0) << "while asking for a bank";
    EXPECT_EQ(gAllocations.load(), 0) << "while swapping banks and playing on";
    EXPECT_EQ(instance.reportedBank(), bank);
}

}  // namespace
}  // namespace velmora::test
