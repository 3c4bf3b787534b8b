#include "backends/sdl/SdlClipDecoder.h"

#include <SDL.h>

#include <algorithm>

#include "backends/sdl/SdlBytes.h"

namespace backends {

SdlClipDecoder::SdlClipDecoder() : worker_([this] { Run(); }) {}

SdlClipDecoder::~SdlClipDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void SdlClipDecoder::Queue(std::uint32_t id, std::vector<std::uint8_t> file) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(id, std::move(file));
    }
    changed_.notify_all();
}

SdlClipDecoder::Done SdlClipDecoder::Decode(const std::vector<std::uint8_t>& file) {
    Done done;
    done.chunk.reset(Mix_LoadWAV_RW(RWFromBytes(file), 1));
    if (!done.chunk) done.message = Mix_GetError();
    return done;
}

SdlClipDecoder::Chunk SdlClipDecoder::Take(std::uint32_t id, std::string& message) {
    std::unique_lock lock(mutex_);
    const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                     [id](const auto& entry) { return entry.first == id; });
    if (queued != queue_.end()) {
        // Needed now: decode it here rather than wait for the clips queued before it.
        const std::vector<std::uint8_t> file = std::move(queued->second);
        queue_.erase(queued);
        lock.unlock();
        Done done = Decode(file);
        message = std::move(done.message);
        return std::move(done.chunk);
    }
    changed_.wait(lock, [&] { return !busy_.contains(id); });
    const auto it = done_.find(id);
    if (it == done_.end()) return nullptr;
    Chunk chunk = std::move(it->second.chunk);
    message = std::move(it->second.message);
    done_.erase(it);
    return chunk;
}

void SdlClipDecoder::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            // SDL keeps its error text per thread, and frees it only for threads it made.
            SDL_TLSCleanup();
            return;
        }
        auto [id, file] = std::move(queue_.front());
        queue_.pop_front();
        busy_.insert(id);
        lock.unlock();
        Done done = Decode(file);
        lock.lock();
        busy_.erase(id);
        done_.emplace(id, std::move(done));
        changed_.notify_all();
    }
}

}  // namespace backends
