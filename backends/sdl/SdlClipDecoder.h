#pragma once

#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace backends {

// Decodes sound files' bytes into mixer chunks on a thread of its own, in the order they were
// queued, so that loading every clip of the app does not hold up its first frame. The mixer must be
// open while it runs.
class SdlClipDecoder {
  public:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    SdlClipDecoder();
    // Waits for the clip being decoded, drops the rest.
    ~SdlClipDecoder();
    SdlClipDecoder(const SdlClipDecoder&) = delete;
    SdlClipDecoder& operator=(const SdlClipDecoder&) = delete;

    void Queue(std::uint32_t id, std::vector<std::uint8_t> file);
    // The chunk of a queued id, decoded here at once when the thread has not begun it, else
    // once the thread has it; null when the file could not be decoded (error in message) or
    // the id was never queued or already taken.
    Chunk Take(std::uint32_t id, std::string& message);

  private:
    struct Done {
        Chunk chunk;
        std::string message;
    };
    static Done Decode(const std::vector<std::uint8_t>& file);
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::uint32_t, std::vector<std::uint8_t>>> queue_;
    std::set<std::uint32_t> busy_;
    std::map<std::uint32_t, Done> done_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace backends
