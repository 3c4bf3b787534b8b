#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <thread>

namespace kelvan::bench {

// A finger on the wall clock, for a run paced to it: moves at random moments, each four to
// seven frames after the app took the one before, so a move falls anywhere in a frame (most
// often while the app sleeps between frames) and waits, as a window's event waits in its queue,
// for the app's next frame to take it.
class WallClockFinger {
  public:
    explicit WallClockFinger(double frameSeconds) : frameSeconds_(frameSeconds) {
        thread_ = std::thread([this] { Move(); });
    }
    ~WallClockFinger() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    WallClockFinger(const WallClockFinger&) = delete;
    WallClockFinger& operator=(const WallClockFinger&) = delete;

    // The steady clock's nanoseconds at the move the app has not taken yet, taking it; 0 while
    // none waits.
    std::int64_t Take() {
        std::int64_t movedAt = 0;
        {
            std::lock_guard lock(mutex_);
            std::swap(movedAt, movedAt_);
        }
        if (movedAt) wake_.notify_all();
        return movedAt;
    }

  private:
    void Move() {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> frames(4.0, 7.0);
        std::unique_lock lock(mutex_);
        while (!stop_) {
            const auto due = std::chrono::steady_clock::now() +
                             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(frames(random) * frameSeconds_));
            // Woken early only to stop, so the app is never kept waiting for this thread.
            if (wake_.wait_until(lock, due, [this] { return stop_; })) return;
            movedAt_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
            wake_.wait(lock, [this] { return stop_ || movedAt_ == 0; });
        }
    }

    double frameSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::int64_t movedAt_ = 0;
    std::thread thread_;
};

}  // namespace kelvan::bench
