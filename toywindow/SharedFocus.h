#pragma once

#include <cstdint>

namespace toywindow {

// The app's focus across its own window and the toy window: moving from one to the other is
// no loss of focus for the app, leaving both is one, and coming back to either is a gain.
class SharedFocus {
  public:
    SharedFocus(std::uint32_t appWindow, std::uint32_t toyWindow)
        : appWindow_(appWindow), toyWindow_(toyWindow) {}

    enum class Verdict {
        Drop,    // the app's focus did not change
        ForApp,  // the app gained or lost its focus: tell it, as its own window's event
        NotOurs  // a window that is neither
    };
    // A window gained or lost the focus; nextFocus is the window that has it now or is about
    // to get it (0: none of this app's).
    Verdict OnFocusEvent(bool gained, std::uint32_t window, std::uint32_t nextFocus);
    bool appFocused() const { return focused_; }

  private:
    bool Ours(std::uint32_t window) const {
        return window != 0 && (window == appWindow_ || window == toyWindow_);
    }

    std::uint32_t appWindow_;
    std::uint32_t toyWindow_;
    // Unknown until the first focus event, which the app hears as it always did.
    bool focused_ = false;
};

}  // namespace toywindow
