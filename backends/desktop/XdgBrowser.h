#pragma once

#include "platform/Browser.h"

namespace backends {

// Opens web addresses with xdg-open, passed as one argument (never through a shell); only
// http and https addresses are opened.
class XdgBrowser : public platform::Browser {
  public:
    bool OpenURL(const std::string& url) override;
};

}  // namespace backends
