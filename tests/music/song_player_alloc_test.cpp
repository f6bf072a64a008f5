// The player allocates nothing while it renders, except when the captured-note
// list grows. Counts every allocation made by this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "song/show_song.h"
#include "music/song_player.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

}  // namespace

void* operator new(size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace velmora {
namespace {

// Renders frames in 1024-frame calls and returns how many allocations they made.
int countedRender(SongPlayer& player, uint32_t frames) {
    std::vector<float> buffer(2 * 1024);
    gAllocations = 0;
    gCounting = true;
    while (frames > 0) {
        const uint32_t n = std::min(frames, 1024u);
        player.render(buffer.data(), n);
        frames -= n;
    }
    gCounting = false;
    return gAllocations.load();
}

TEST(SongPlayerAllocationTest, RenderAllocatesOnlyToGrowTheCapturedNotes) {
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    ASSERT_TRUE(player->load(kShowSong, kShowSongSize, 44100));
    player->seek(0);
    // Tick 0: the pad's first chord, four notes, is captured.
    countedRender(*player, 1024);
    EXPECT_EQ(player->takeNoteEvents().size(), 4u);
    // Up to the frame before tick 896 (frame 114687) no note is sent, only the
    // change to 4/4 on tick 384: no allocation.
    EXPECT_EQ(countedRender(*player, 114687 - 1024 - 1), 0);
    EXPECT_TRUE(player->takeNoteEvents().empty());
    // The next 30 seconds capture many notes; only the list's growth allocates
    // (a doubling vector: one allocation per power of two).
    const int allocations = countedRender(*player, 30 * 44100);
    const size_t captured = player->takeNoteEvents().size();
    ASSERT_GT(captured, 100u);
    EXPECT_LE(allocations, static_cast<int>(std::ceil(std::log2(captured))) + 1);
}

}  // namespace
}  // namespace velmora
