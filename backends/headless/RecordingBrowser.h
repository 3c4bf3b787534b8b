#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "platform/Browser.h"

namespace backends {

// A browser that opens nothing and keeps every address it was given, for tests and traces.
class RecordingBrowser : public platform::Browser {
  public:
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        openedEvent.Raise(url);
        return true;
    }
    std::vector<std::string> opened;
    engine::Event<const std::string&> openedEvent;
};

}  // namespace backends
