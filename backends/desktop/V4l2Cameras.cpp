#include "backends/desktop/V4l2Cameras.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Log.h"

namespace backends {

namespace {

constexpr int kMaxDevices = 64;
constexpr unsigned kBufferCount = 4;
constexpr int kMaxSide = 4096;

int Ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

std::uint8_t Clamp255(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

class V4l2Feed : public platform::CameraFeed {
  public:
    V4l2Feed(int fd, int width, int height, int bytesPerLine)
        : fd_(fd), width_(width), height_(height), bytesPerLine_(bytesPerLine) {}
    ~V4l2Feed() override {
        Stop();
        for (const Buffer& buffer : buffers_)
            ::munmap(buffer.start, buffer.length);
        ::close(fd_);
    }

    bool MapBuffers() {
        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return false;
        for (unsigned i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) return false;
            void* start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                                 buffer.m.offset);
            if (start == MAP_FAILED) return false;
            buffers_.push_back({start, buffer.length});
        }
        return true;
    }

    void Play() override {
        if (playing_) return;
        for (unsigned i = 0; i < buffers_.size(); ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            Ioctl(fd_, VIDIOC_QBUF, &buffer);
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(fd_, VIDIOC_STREAMON, &type) != 0) {
            engine::Debug::LogWarning("The camera would not start streaming.");
            return;
        }
        playing_ = true;
        stop_ = false;
        capture_ = std::thread([this] { Capture(); });
    }

    void Stop() override {
        if (!playing_) return;
        stop_ = true;
        if (capture_.joinable()) capture_.join();
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(fd_, VIDIOC_STREAMOFF, &type);
        playing_ = false;
    }

    bool IsPlaying() const override { return playing_; }

    std::optional<platform::Picture> LatestFrame() const override {
        std::lock_guard lock(mutex_);
        if (frameNumber_ < 0) return std::nullopt;
        return latest_;
    }
    long long FrameNumber() const override {
        std::lock_guard lock(mutex_);
        return frameNumber_;
    }

  private:
    struct Buffer {
        void* start;
        std::size_t length;
    };

    void Capture() {
        while (!stop_) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 100) <= 0) continue;
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) != 0) continue;
            if (buffer.index < buffers_.size()) {
                const Buffer& mapped = buffers_[buffer.index];
                platform::Picture picture =
                    YuyvToRgba(static_cast<const unsigned char*>(mapped.start),
                               std::min<std::size_t>(buffer.bytesused, mapped.length), width_,
                               height_, bytesPerLine_);
                if (picture.IsValid()) {
                    std::lock_guard lock(mutex_);
                    latest_ = std::move(picture);
                    ++frameNumber_;
                }
            }
            Ioctl(fd_, VIDIOC_QBUF, &buffer);
        }
    }

    int fd_;
    int width_;
    int height_;
    int bytesPerLine_;
    std::vector<Buffer> buffers_;
    bool playing_ = false;
    std::atomic<bool> stop_ = false;
    std::thread capture_;
    mutable std::mutex mutex_;
    platform::Picture latest_;
    long long frameNumber_ = -1;
};

}  // namespace

platform::Picture YuyvToRgba(const unsigned char* yuyv, std::size_t size, int width, int height,
                             int bytesPerLine) {
    platform::Picture picture;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        bytesPerLine < width * 2 ||
        size < static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height))
        return picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = yuyv + static_cast<std::size_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x) {
            const int pair = (x / 2) * 4;
            const int luma = row[pair + (x % 2) * 2] - 16;
            const int u = row[pair + 1] - 128;
            const int v = row[pair + 3] - 128;
            std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = Clamp255((298 * luma + 409 * v + 128) >> 8);
            p[1] = Clamp255((298 * luma - 100 * u - 208 * v + 128) >> 8);
            p[2] = Clamp255((298 * luma + 516 * u + 128) >> 8);
            p[3] = 255;
        }
    }
    return picture;
}

std::vector<platform::CameraDevice> V4l2Cameras::Devices() {
    std::vector<platform::CameraDevice> devices;
    paths_.clear();
    for (int i = 0; i < kMaxDevices; ++i) {
        const std::string path = devicePrefix_ + std::to_string(i);
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability capability{};
        const bool queried = Ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
        ::close(fd);
        if (!queried) continue;
        const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS)
                                       ? capability.device_caps
                                       : capability.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) continue;
        const char* card = reinterpret_cast<const char*>(capability.card);
        const std::string name =
            std::string(card, ::strnlen(card, sizeof capability.card)) + " (" + path + ")";
        paths_[name] = path;
        devices.push_back({name, true});
    }
    return devices;
}

std::unique_ptr<platform::CameraFeed> V4l2Cameras::Open(const std::string& name, int width,
                                                        int height) {
    const auto it = paths_.find(name);
    if (it == paths_.end()) return nullptr;
    const int fd = ::open(it->second.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<std::uint32_t>(std::clamp(width, 1, kMaxSide));
    format.fmt.pix.height = static_cast<std::uint32_t>(std::clamp(height, 1, kMaxSide));
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    if (Ioctl(fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
        engine::Debug::LogWarning("The camera " + name + " gives no YUYV pictures.");
        ::close(fd);
        return nullptr;
    }
    auto feed = std::make_unique<V4l2Feed>(fd, static_cast<int>(format.fmt.pix.width),
                                           static_cast<int>(format.fmt.pix.height),
                                           static_cast<int>(format.fmt.pix.bytesperline));
    if (!feed->MapBuffers()) {
        engine::Debug::LogWarning("The camera " + name + " could not share its buffers.");
        return nullptr;
    }
    return feed;
}

}  // namespace backends
