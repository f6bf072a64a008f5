// The live audio path allocates nothing: the player rendering a show full of
// notes, a loop's wrap and a song handed over to the feeder. Counts every
// allocation made by this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif
#include <memory>
#include <new>
#include <vector>

#include "music/live_sound.h"
#include "music/music.h"
#include "music/song_player.h"
#include "song/show_song.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

}  // namespace

void* operator new(size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, std::align_val_t align) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    const size_t alignment = static_cast<size_t>(align);
#ifdef _WIN32
    // The Windows C library has no aligned_alloc; its own pair is freed below.
    if (void* p = _aligned_malloc(size == 0 ? 1 : size, alignment)) return p;
#else
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment))
        return p;
#endif
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#ifdef _WIN32
void operator delete(void* p, std::align_val_t) noexcept {
    _aligned_free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    _aligned_free(p);
}
#else
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

namespace velmora {
namespace {

using RenderFunction = void (*)(void* context, float* frames, int32_t frameCount);

// Renders frames in 1024-frame calls and returns how many allocations they made.
int countedRender(RenderFunction render, void* context, uint32_t frames) {
    std::vector<float> buffer(2 * 1024);
    gAllocations = 0;
    gCounting = true;
    while (frames > 0) {
        const uint32_t n = std::min(frames, 1024u);
        render(context, buffer.data(), static_cast<int32_t>(n));
        frames -= n;
    }
    gCounting = false;
    return gAllocations.load();
}

TEST(LiveAudioAllocationTest, ThePlayerRendersTheShowWithoutAllocating) {
    auto player = Music::newPlayer();
    ASSERT_TRUE(player->load(kShowSong, kShowSongSize, 44100));
    player->seek(0);
    // From the first note through 60 s of drums, lead and speech.
    EXPECT_EQ(countedRender(&Music::renderCallback, player.get(), 60 * 44100), 0);
    EXPECT_GT(player->framePosition(), 0u);
}

TEST(LiveAudioAllocationTest, LoopWrapsAndASongHandedOverAllocateNothingOnTheFeeder) {
    Music music(kShowSong, kShowSongSize, [] { return int64_t{0}; });
    music.load();
    music.playWholeSongFrom(0, false);
    music.setLoop(60000, 61000);
    music.seekSound(60000);
    LiveSound& live = music.liveSound();
    // Four wraps and a half pass.
    EXPECT_EQ(countedRender(&LiveSound::renderCallback, &live, 5 * 44100 + 22050), 0);
    EXPECT_LT(music.player().framePosition(), uint64_t{61000} * 44100 / 1000);

    music.changeSong(kShowSong, kShowSongSize, 60500);
    EXPECT_EQ(countedRender(&LiveSound::renderCallback, &live, 3 * 44100), 0);
    // The new player took over at once and wraps on the loop kept across the change.
    EXPECT_EQ(&music.player(), live.stage().player);
    EXPECT_LT(music.player().framePosition(), uint64_t{61000} * 44100 / 1000);
    EXPECT_GE(music.player().framePosition(), uint64_t{60000} * 44100 / 1000);
}

}  // namespace
}  // namespace velmora
