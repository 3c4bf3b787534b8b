#include "backends/bluez/WriteLane.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace backends {

WriteLane::~WriteLane() {
    if (fd_ >= 0) ::close(fd_);
}

bool WriteLane::TryWrite(const Bytes& data, bool withResponse, const Done& written) {
    Call call;
    {
        std::lock_guard lock(mutex_);
        const bool onSocket = fd_ >= 0;
        const bool takes = onSocket ? mtu_ == 0 || data.size() <= mtu_ : inFlight_ < mostInFlight_;
        if (withResponse || !open_ || owed_ > 0 || !takes || (!onSocket && !call_)) {
            ++owed_;
            return false;
        }
        if (!onSocket) {
            ++inFlight_;
            call = call_;
        } else if (SendLocked(data) != static_cast<long>(data.size())) {
            // Sent under the lock, as the bus thread closes the socket only while holding it.
            // Full or broken, it goes to the bus thread, which waits for room or reacquires.
            ++owed_;
            return false;
        }
    }
    if (!call) {
        if (written) written();
        return true;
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

void WriteLane::SetSocket(int fd, std::uint16_t mtu) {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    mtu_ = mtu;
}

int WriteLane::SocketFd() const {
    std::lock_guard lock(mutex_);
    return fd_;
}

bool WriteLane::Fits(std::size_t size) const {
    std::lock_guard lock(mutex_);
    return mtu_ == 0 || size <= mtu_;
}

long WriteLane::Send(const Bytes& data) {
    std::lock_guard lock(mutex_);
    return SendLocked(data);
}

long WriteLane::SendLocked(const Bytes& data) {
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    return ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void WriteLane::CloseSocket() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    mtu_ = 0;
    open_ = false;
}

void WriteLane::Open() {
    std::lock_guard lock(mutex_);
    open_ = fd_ >= 0 || call_ != nullptr;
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
