#include "backends/headless/FakeCameras.h"

#include <algorithm>

namespace backends {

namespace {

constexpr int kMaxSide = 64;

class FakeFeed : public platform::CameraFeed {
  public:
    explicit FakeFeed(platform::Picture picture) : picture_(std::move(picture)) {}

    void Play() override {
        playing_ = true;
        ++frame_;
    }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override { return playing_; }
    std::optional<platform::Picture> LatestFrame() const override {
        if (frame_ < 0) return std::nullopt;
        return picture_;
    }
    long long FrameNumber() const override { return frame_; }

  private:
    platform::Picture picture_;
    bool playing_ = false;
    long long frame_ = -1;
};

}  // namespace

platform::Picture FakeCameras::TestPicture(int width, int height) {
    platform::Picture picture;
    // The size asked for, shrunk to fit kMaxSide with its shape kept.
    const int longest = std::max({width, height, 1});
    const double scale = longest > kMaxSide ? static_cast<double>(kMaxSide) / longest : 1.0;
    picture.width = std::max(1, static_cast<int>(width * scale));
    picture.height = std::max(1, static_cast<int>(height * scale));
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            const bool square = x < picture.width / 2 && y < picture.height / 2;
            p[0] = square ? 255 : static_cast<std::uint8_t>(x * 255 / picture.width);
            p[1] = square ? 255 : static_cast<std::uint8_t>(y * 255 / picture.height);
            p[2] = square ? 255 : 96;
            p[3] = 255;
        }
    }
    return picture;
}

std::unique_ptr<platform::CameraFeed> FakeCameras::Open(const std::string& name, int width,
                                                        int height) {
    const bool known = std::any_of(devices_.begin(), devices_.end(),
                                   [&](const platform::CameraDevice& d) { return d.name == name; });
    if (!known) return nullptr;
    opened_.push_back(name);
    return std::make_unique<FakeFeed>(TestPicture(width, height));
}

}  // namespace backends
