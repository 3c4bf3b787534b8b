#pragma once

#include <cstdint>
#include <optional>

#include "sim/ToyCommandsIn.h"
#include "sim/ToyStore.h"

namespace sim {

// Which phones the toy accepts, and the pairing button that lets a new one in: a request is
// granted when the button is pressed, at once if it was pressed shortly before, and refused
// when nobody presses it in time.
class Authenticator {
  public:
    static constexpr std::uint8_t kAccepted = 1;
    static constexpr std::uint8_t kNotAccepted = 0;
    // A press lets phones in for this long.
    static constexpr double kButtonWindowSeconds = 30.0;
    // A request waits this long for a press before it is refused.
    static constexpr double kRequestWaitSeconds = 10.0;

    explicit Authenticator(ToyStore& store) : store_(store) {}

    std::uint8_t Check(const cmd::PhoneId& phone) const;
    // The answer when it is known at once; otherwise the request waits for the button.
    std::optional<std::uint8_t> Request(const cmd::PhoneId& phone, double now);
    // The answer to a waiting request, if there is one.
    std::optional<std::uint8_t> PressButton(double now);
    // The refusal of a request that waited too long.
    std::optional<std::uint8_t> Advance(double now);
    double NextDeadline() const;
    // Forgets a waiting request (the phone went away).
    void Cancel() { waiting_.reset(); }
    bool isWaiting() const { return waiting_.has_value(); }

  private:
    struct Waiting {
        cmd::PhoneId phone;
        double refuseAt;
    };

    std::uint8_t Accept(const cmd::PhoneId& phone);

    ToyStore& store_;
    std::optional<double> lastPress_;
    std::optional<Waiting> waiting_;
};

}  // namespace sim
