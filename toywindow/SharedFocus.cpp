#include "toywindow/SharedFocus.h"

namespace toywindow {

SharedFocus::Verdict SharedFocus::OnFocusEvent(bool gained, std::uint32_t window,
                                               std::uint32_t nextFocus) {
    if (!Ours(window)) return Verdict::NotOurs;
    if (gained) {
        if (focused_) return Verdict::Drop;
        focused_ = true;
        return Verdict::ForApp;
    }
    if (Ours(nextFocus) || !focused_) return Verdict::Drop;
    focused_ = false;
    return Verdict::ForApp;
}

}  // namespace toywindow
