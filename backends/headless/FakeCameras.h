#pragma once

#include <vector>

#include "platform/Cameras.h"

namespace backends {

// Cameras for tests: the devices given, each yielding the same test picture (a colour ramp
// with a white square in its top left quarter) at the size asked for, shrunk to fit 64 × 64.
class FakeCameras : public platform::Cameras {
  public:
    explicit FakeCameras(std::vector<platform::CameraDevice> devices = {})
        : devices_(std::move(devices)) {}

    std::vector<platform::CameraDevice> Devices() override { return devices_; }
    std::unique_ptr<platform::CameraFeed> Open(const std::string& name, int width,
                                               int height) override;

    // The picture every feed shows.
    static platform::Picture TestPicture(int width, int height);
    // The names opened so far, in order.
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<platform::CameraDevice> devices_;
    std::vector<std::string> opened_;
};

}  // namespace backends
