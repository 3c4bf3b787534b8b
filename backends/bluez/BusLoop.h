#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sdbus {
class IConnection;
}

namespace backends {

// A thread of its own that owns one connection to the system bus (or the bus named by
// DBUS_SYSTEM_BUS_ADDRESS) and runs its events; work for that connection is posted here, so
// the connection is only ever touched by this thread.
class BusLoop {
  public:
    // `work` runs first on the new thread with the connection, or nullptr when the bus
    // cannot be reached.
    using Work = std::function<void(sdbus::IConnection* connection)>;

    explicit BusLoop(Work onStart);
    // Runs `onStop` on the loop thread, then ends it.
    ~BusLoop();
    BusLoop(const BusLoop&) = delete;
    BusLoop& operator=(const BusLoop&) = delete;

    // Safe from any thread; runs in the order posted.
    void Post(Work work);
    // What runs on the loop thread just before it ends (set before destruction).
    void SetOnStop(Work onStop);
    // Loop thread only: `ready` runs once, on the loop thread, when `fd` can be written to
    // (or has failed).
    void WhenWritable(int fd, std::function<void()> ready);
    // Safe from any thread: the loop looks again at what it waits for (a call another thread
    // started on its connection may need an earlier deadline).
    void Wake();

  private:
    void Run(Work onStart);

    std::mutex mutex_;
    std::vector<Work> pending_;
    Work onStop_;
    std::vector<std::pair<int, std::function<void()>>> writable_;  // loop thread only
    bool stopping_ = false;
    int wakeFd_ = -1;
    std::thread thread_;
};

}  // namespace backends
