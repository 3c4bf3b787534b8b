#include "backends/sdl/FfmpegVideoStreams.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "backends/sdl/FfmpegVideoDecoder.h"

namespace backends {

namespace {

constexpr long long kMaxPixels = 3840LL * 2160LL;

bool IsStreamAddress(const std::string& address) {
    return address.starts_with("https://") || address.starts_with("http://127.0.0.1:") ||
           address.starts_with("http://127.0.0.1/") || address.starts_with("http://localhost");
}

class FfmpegVideoStream : public platform::VideoStream {
  public:
    explicit FfmpegVideoStream(std::string address) {
        if (!IsStreamAddress(address)) {
            error_ = "the address is neither https nor this machine's";
            ended_ = true;
            return;
        }
        worker_ = std::thread([this, address = std::move(address)] { Decode(address); });
    }
    ~FfmpegVideoStream() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    std::optional<platform::Picture> TakeFrame() override {
        std::lock_guard lock(mutex_);
        if (!fresh_) return std::nullopt;
        fresh_ = false;
        return latest_;
    }
    bool Ended() const override {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    std::string Error() const override {
        std::lock_guard lock(mutex_);
        return error_;
    }
    void SetPaused(bool paused) override {
        {
            std::lock_guard lock(mutex_);
            paused_ = paused;
        }
        changed_.notify_all();
    }

  private:
    void Decode(const std::string& address) {
        std::string error;
        auto decoder = FfmpegVideoDecoder::Open(address, error);
        if (!decoder) return End(error.empty() ? "the stream cannot be opened" : error);
        const auto step = std::chrono::duration<double>(1.0 / decoder->FrameRate());
        auto due = std::chrono::steady_clock::now();
        platform::Picture frame;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stop_ || !paused_; });
                if (stop_) return;
            }
            int width = 0, height = 0;
            if (!decoder->DecodeNext(&frame.rgba, width, height)) return End({});
            if (static_cast<long long>(width) * height > kMaxPixels || width <= 0 || height <= 0)
                return End("the stream's pictures are too large");
            frame.width = width;
            frame.height = height;
            {
                std::lock_guard lock(mutex_);
                latest_ = frame;
                fresh_ = true;
            }
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
            std::unique_lock lock(mutex_);
            if (changed_.wait_until(lock, due, [this] { return stop_; })) return;
            // A pause or a slow network moves the clock on rather than racing to catch up.
            if (std::chrono::steady_clock::now() > due + std::chrono::seconds(1))
                due = std::chrono::steady_clock::now();
        }
    }

    void End(std::string error) {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        ended_ = true;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    platform::Picture latest_;
    bool fresh_ = false;
    bool ended_ = false;
    bool paused_ = false;
    bool stop_ = false;
    std::string error_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<platform::VideoStream> FfmpegVideoStreams::Open(const std::string& address) {
    return std::make_unique<FfmpegVideoStream>(address);
}

}  // namespace backends
