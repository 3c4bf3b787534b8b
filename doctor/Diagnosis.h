#pragma once

#include <string>
#include <string_view>

#include "platform/ConnectionFacts.h"

namespace kelvan::doctor {

// Why the toy is not there, or that it is: one cause, the first that holds, from the
// Bluetooth service down to the toy itself.
enum class Cause {
    NoBluetoothService,  // BlueZ is not running
    AccessDenied,        // the bus policy keeps this program from BlueZ
    NoAdapter,
    Blocked,       // rfkill
    BluetoothOff,  // the adapter is not powered
    ToyAnswers,    // a link is up and the toy has accepted this phone
    ToyRefusedPhone,
    LostRadioOff,
    LostOutOfRange,
    LostToySwitchedOff,
    LostUnknown,
    ToyNeverSeen,
    ToyTooWeak,
    ToyDidNotAnswer,
    ToyNearby,  // seen, strong enough, nothing failed: searching again will find it
};

// What the app itself saw of the link, beside the platform's facts.
struct LinkStory {
    bool refused = false;        // the toy answered that it does not accept this phone (yet)
    bool lost = false;           // a link that was up went down without the app asking
    int connectsUnanswered = 0;  // connections asked for that never came up
};

struct Diagnosis {
    Cause cause = Cause::ToyNearby;
    std::string whyKey;  // string-table keys: what is wrong, and the one thing to do
    std::string doKey;
    int rssi = 0;  // the strongest toy's signal, when one was seen
};

// Toys weaker than this (dBm) are too far away, or behind too much, to hold a link.
inline constexpr int kWeakSignal = -85;

Diagnosis Diagnose(const platform::ConnectionFacts& facts, const LinkStory& story = {});
// "NoBluetoothService", ...: for logs and the terminal.
std::string_view CauseName(Cause cause);

}  // namespace kelvan::doctor
