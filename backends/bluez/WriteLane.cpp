#include "backends/bluez/WriteLane.h"

#include <utility>

namespace backends {

bool WriteLane::TryWrite(const Bytes& data, bool withResponse, const Done& written) {
    Call call;
    {
        std::lock_guard lock(mutex_);
        if (withResponse || !open_ || owed_ > 0 || inFlight_ >= mostInFlight_) {
            ++owed_;
            return false;
        }
        ++inFlight_;
        call = call_;
    }
    // Without the lock: the call takes the bus library's own lock, which its reply handlers
    // hold while they end calls here.
    if (call(data, written)) return true;
    std::lock_guard lock(mutex_);
    --inFlight_;
    ++owed_;
    return false;
}

void WriteLane::SetCall(Call call) {
    std::lock_guard lock(mutex_);
    call_ = std::move(call);
}

bool WriteLane::HasCall() const {
    std::lock_guard lock(mutex_);
    return call_ != nullptr;
}

void WriteLane::Open() {
    std::lock_guard lock(mutex_);
    open_ = call_ != nullptr;
}

void WriteLane::Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

void WriteLane::Took() {
    std::lock_guard lock(mutex_);
    if (owed_ > 0) --owed_;
}

void WriteLane::BeginCall() {
    std::lock_guard lock(mutex_);
    ++inFlight_;
}

void WriteLane::EndCall() {
    std::lock_guard lock(mutex_);
    if (inFlight_ > 0) --inFlight_;
}

bool WriteLane::Full() const {
    std::lock_guard lock(mutex_);
    return inFlight_ >= mostInFlight_;
}

}  // namespace backends
