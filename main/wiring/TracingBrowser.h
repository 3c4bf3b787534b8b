#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Browser.h"

namespace kelvan {

// Passes every address to the real browser and reports it, for the scenario trace.
class TracingBrowser : public platform::Browser {
  public:
    using AddressSeen = std::function<void(const std::string&)>;
    TracingBrowser(std::unique_ptr<platform::Browser> inner, AddressSeen opened)
        : inner_(std::move(inner)), opened_(std::move(opened)) {}

    bool OpenURL(const std::string& url) override {
        if (opened_) opened_(url);
        return inner_->OpenURL(url);
    }
    // Stops reporting, before whoever listens goes away.
    void StopReporting() { opened_ = nullptr; }

  private:
    std::unique_ptr<platform::Browser> inner_;
    AddressSeen opened_;
};

}  // namespace kelvan
