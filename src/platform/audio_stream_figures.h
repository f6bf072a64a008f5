// What every audio output publishes from its feeder thread and reads on others:
// the position of the latest request and the feeder's own cost. Lock-free, so the
// feeder never waits for a reader; shared by the operating systems' outputs.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/audio_out.h"
#include "platform/clock.h"

namespace velmora {

// The latest position, published by the feeder under a sequence count: odd while
// it writes, so a reader that sees the count change reads again.
class PublishedPosition {
public:
    // Nothing published yet (a stream that opens).
    void clear() { sequence_.store(0); }

    // Feeder only.
    void publish(int64_t framesHanded, int64_t atNs, int64_t framesAhead) {
        const uint32_t sequence = sequence_.load(std::memory_order_relaxed);
        sequence_.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        framesHanded_.store(framesHanded, std::memory_order_relaxed);
        atNs_.store(atNs, std::memory_order_relaxed);
        framesAhead_.store(framesAhead, std::memory_order_relaxed);
        sequence_.store(sequence + 2, std::memory_order_release);
    }

    // Any thread; nothing before the first publish.
    std::optional<AudioPosition> read() const {
        for (;;) {
            const uint32_t before = sequence_.load(std::memory_order_acquire);
            if (before == 0) return std::nullopt;
            AudioPosition position;
            position.framesHanded = framesHanded_.load(std::memory_order_relaxed);
            position.atNs = atNs_.load(std::memory_order_relaxed);
            position.framesAhead = framesAhead_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            const uint32_t after = sequence_.load(std::memory_order_relaxed);
            if (before == after && before % 2 == 0) return position;
        }
    }

private:
    std::atomic<uint32_t> sequence_{0};
    std::atomic<int64_t> framesHanded_{0};
    std::atomic<int64_t> atNs_{0};
    std::atomic<int64_t> framesAhead_{0};
};

// The feeder's cost since the stream opened, for --stats.
class FeederLoad {
public:
    // Before a stream opens: no callback counted yet.
    void clear() {
        callbacks_.store(0);
        busyNs_.store(0);
        lateCallbacks_.store(0);
    }
    // The stream is open from now on.
    void markOpened() { openedAtNs_.store(Clock::now()); }

    // Feeder only: one callback took tookNs for frames that last lastsNs. One that
    // outlasts its frames leaves the device without sound: a click.
    void add(int64_t tookNs, int64_t lastsNs) {
        callbacks_.fetch_add(1, std::memory_order_relaxed);
        busyNs_.fetch_add(tookNs, std::memory_order_relaxed);
        if (tookNs > lastsNs) lateCallbacks_.fetch_add(1, std::memory_order_relaxed);
    }

    AudioLoad read() const {
        AudioLoad load;
        load.callbacks = callbacks_.load(std::memory_order_relaxed);
        load.busyNs = busyNs_.load(std::memory_order_relaxed);
        load.lateCallbacks = lateCallbacks_.load(std::memory_order_relaxed);
        load.openNs = Clock::now() - openedAtNs_.load(std::memory_order_relaxed);
        return load;
    }

private:
    std::atomic<int64_t> openedAtNs_{0};
    std::atomic<int64_t> callbacks_{0};
    std::atomic<int64_t> busyNs_{0};
    std::atomic<int64_t> lateCallbacks_{0};
};

}  // namespace velmora
