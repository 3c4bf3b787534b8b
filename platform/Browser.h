#pragma once

#include <string>

namespace platform {

// Opens web addresses in the device's browser.
class Browser {
  public:
    virtual ~Browser() = default;
    // False when the address could not be handed to a browser.
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace platform
