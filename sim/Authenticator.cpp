/*
 * Settles a pairing request by the phone store, a recent press or a wait; when Request returns
 * nothing, the answer comes later from PressButton or Advance, and the caller has to send it.
 */
#include "sim/Authenticator.h"

#include "sim/Clock.h"

namespace sim {

std::uint8_t Authenticator::Check(const cmd::PhoneId& phone) const {
    return store_.IsAccepted(phone) ? kAccepted : kNotAccepted;
}

std::optional<std::uint8_t> Authenticator::Request(const cmd::PhoneId& phone, double now) {
    // The window includes its end: a press at 100 still admits a request at 130.
    const bool pressedLately = lastPress_ && now - *lastPress_ <= kButtonWindowSeconds;
    if (store_.IsAccepted(phone) || pressedLately) {
        waiting_.reset();
        return Accept(phone);
    }
    // Asking again while waiting does not restart the wait: one answer per 10 s at most.
    if (waiting_)
        waiting_->phone = phone;
    else
        waiting_ = Waiting{phone, now + kRequestWaitSeconds};
    return std::nullopt;
}

std::optional<std::uint8_t> Authenticator::PressButton(double now) {
    // Kept even when no request waits, so that one arriving within the window is accepted at once.
    lastPress_ = now;
    if (!waiting_) return std::nullopt;
    const cmd::PhoneId phone = waiting_->phone;
    waiting_.reset();
    return Accept(phone);
}

std::optional<std::uint8_t> Authenticator::Advance(double now) {
    if (!waiting_ || !IsDue(waiting_->refuseAt, now)) return std::nullopt;
    waiting_.reset();
    return kNotAccepted;
}

double Authenticator::NextDeadline() const {
    return waiting_ ? waiting_->refuseAt : kNever;
}

std::uint8_t Authenticator::Accept(const cmd::PhoneId& phone) {
    store_.Accept(phone);
    return kAccepted;
}

}  // namespace sim
