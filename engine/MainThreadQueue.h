#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread by other threads; run at the start of the next frame.
class MainThreadQueue {
  public:
    // Safe from any thread.
    void Post(std::function<void()> work);
    // Runs what was posted before the call; work posted meanwhile waits for the next call.
    void RunPending();
    std::size_t PendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
