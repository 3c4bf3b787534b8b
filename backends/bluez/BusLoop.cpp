/*
 * Runs one thread that waits in poll for three things: the eventfd, the bus connection and
 * descriptors watched for writing. Other threads put work in pending_ under the mutex and then
 * write to the eventfd, which ends the wait. Each pass runs the posted work, handles bus messages,
 * polls, and then runs the callbacks of writable descriptors. Without a bus the loop still runs
 * and passes nullptr to the work.
 */
#include "backends/bluez/BusLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include <sdbus-c++/sdbus-c++.h>

#include "engine/Log.h"

namespace backends {

BusLoop::BusLoop(Work onStart) : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    thread_ =
        std::thread([this, onStart = std::move(onStart)]() mutable { Run(std::move(onStart)); });
}

BusLoop::~BusLoop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    // Work posted before stopping_ was set still runs in the last pass. The join comes before the
    // close so that the loop never polls a closed descriptor.
    thread_.join();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void BusLoop::Post(Work work) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    Wake();
}

void BusLoop::SetOnStop(Work onStop) {
    std::lock_guard lock(mutex_);
    onStop_ = std::move(onStop);
}

void BusLoop::WhenWritable(int fd, std::function<void()> ready) {
    writable_.emplace_back(fd, std::move(ready));
}

void BusLoop::Wake() {
    // The eventfd adds up what is written: three wakes before a read make 3, and one read takes it
    // back to 0.
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0) [[maybe_unused]]
        auto written = ::write(wakeFd_, &one, sizeof one);
}

void BusLoop::Run(Work onStart) {
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        connection = sdbus::createSystemBusConnection();
    } catch (const sdbus::Error& e) {
        engine::Debug::LogWarning("BlueZ: the system bus cannot be reached: " + e.getMessage());
    }
    auto guarded = [](const Work& work, sdbus::IConnection* c) {
        // A handler that throws anything but sdbus::Error would end the process.
        try {
            work(c);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("BlueZ: ") + e.what());
        }
    };
    guarded(onStart, connection.get());
    for (;;) {
        std::vector<Work> work;
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            // Swapped out so that the work runs without the lock and may itself call Post.
            work.swap(pending_);
            stopping = stopping_;
        }
        for (const Work& w : work)
            guarded(w, connection.get());
        if (stopping) break;
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
        int timeout = -1;
        if (connection) {
            try {
                // Messages already read into the library's queue do not make its descriptor
                // readable, so the queue is emptied before the wait.
                while (connection->processPendingRequest()) {
                }
            } catch (const std::exception& e) {
                engine::Debug::LogWarning(std::string("BlueZ: ") + e.what());
            }
            const auto data = connection->getEventLoopPollData();
            fds.push_back({data.fd, data.events, 0});
            timeout = data.getPollTimeout();
        }
        const std::size_t firstWatched = fds.size();
        for (const auto& [fd, ready] : writable_)
            fds.push_back({fd, POLLOUT, 0});
        ::poll(fds.data(), fds.size(), timeout);
        // Taken out first: a callback may watch again.
        std::vector<std::function<void()>> due;
        // With a connection, the watched entries start at index 2. An erased entry shifts the rest
        // down, so w stays put while i moves on: if the first of two fires, i = 3 again pairs with
        // w = 0.
        for (std::size_t i = firstWatched, w = 0; i < fds.size(); ++i) {
            if (fds[i].revents) {
                due.push_back(std::move(writable_[w].second));
                writable_.erase(writable_.begin() + static_cast<std::ptrdiff_t>(w));
            } else {
                ++w;
            }
        }
        for (const auto& ready : due)
            guarded([&ready](sdbus::IConnection*) { ready(); }, connection.get());
        // Drained before the next pass takes pending_, so work posted after this read leaves the
        // eventfd set and the next poll returns at once. The descriptor is non-blocking, so the
        // read does not hang when something else ended the wait.
        std::uint64_t drained = 0;
        [[maybe_unused]] auto read = ::read(wakeFd_, &drained, sizeof drained);
    }
    Work onStop;
    {
        std::lock_guard lock(mutex_);
        onStop = std::move(onStop_);
    }
    if (onStop) guarded(onStop, connection.get());
}

}  // namespace backends
