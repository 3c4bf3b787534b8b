#include "engine/MainThreadQueue.h"

#include <exception>

#include "engine/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
