#include "doctor/Diagnosis.h"

#include <array>
#include <optional>

#include "protocol/BLEConstants.h"

namespace kelvan::doctor {

namespace {

struct CauseText {
    Cause cause;
    std::string_view name;
    std::string_view key;  // the keys are DOCTOR_<key>_WHY and DOCTOR_<key>_DO
};

constexpr std::array kCauses{
    CauseText{Cause::NoBluetoothService, "NoBluetoothService", "NO_SERVICE"},
    CauseText{Cause::AccessDenied, "AccessDenied", "ACCESS_DENIED"},
    CauseText{Cause::NoAdapter, "NoAdapter", "NO_ADAPTER"},
    CauseText{Cause::Blocked, "Blocked", "BLOCKED"},
    CauseText{Cause::BluetoothOff, "BluetoothOff", "BT_OFF"},
    CauseText{Cause::ToyAnswers, "ToyAnswers", "TOY_ANSWERS"},
    CauseText{Cause::ToyRefusedPhone, "ToyRefusedPhone", "REFUSED"},
    CauseText{Cause::LostRadioOff, "LostRadioOff", "LOST_RADIO_OFF"},
    CauseText{Cause::LostOutOfRange, "LostOutOfRange", "LOST_OUT_OF_RANGE"},
    CauseText{Cause::LostToySwitchedOff, "LostToySwitchedOff", "LOST_TOY_OFF"},
    CauseText{Cause::LostUnknown, "LostUnknown", "LOST_UNKNOWN"},
    CauseText{Cause::ToyNeverSeen, "ToyNeverSeen", "NEVER_SEEN"},
    CauseText{Cause::ToyTooWeak, "ToyTooWeak", "TOO_WEAK"},
    CauseText{Cause::ToyDidNotAnswer, "ToyDidNotAnswer", "NO_ANSWER"},
    CauseText{Cause::ToyNearby, "ToyNearby", "NEARBY"},
};

const CauseText& TextOf(Cause cause) {
    for (const CauseText& c : kCauses)
        if (c.cause == cause) return c;
    return kCauses.back();
}

// The strongest toy seen; an unknown signal (0) counts as strong.
std::optional<platform::SeenDevice> StrongestToy(const platform::ConnectionFacts& facts) {
    std::optional<platform::SeenDevice> best;
    for (const platform::SeenDevice& d : facts.seen)
        if (d.name == BLEConstants::DEVICE_NAME && (!best || d.rssi > best->rssi)) best = d;
    return best;
}

Cause Find(const platform::ConnectionFacts& facts, const LinkStory& story,
           const std::optional<platform::SeenDevice>& toy) {
    if (!facts.serviceRunning) return Cause::NoBluetoothService;
    if (!facts.accessAllowed) return Cause::AccessDenied;
    if (!facts.adapterPresent) return Cause::NoAdapter;
    if (facts.blocked) return Cause::Blocked;
    if (!facts.powered)
        return story.lost || facts.lastLoss == platform::LinkLoss::RadioOff ? Cause::LostRadioOff
                                                                            : Cause::BluetoothOff;
    if (facts.toyWaitsForButton || story.refused) return Cause::ToyRefusedPhone;
    if (facts.linkUp) return Cause::ToyAnswers;
    const bool weak = toy && toy->rssi != 0 && toy->rssi <= kWeakSignal;
    switch (facts.lastLoss) {
        case platform::LinkLoss::RadioOff:
            return Cause::LostRadioOff;
        case platform::LinkLoss::OutOfRange:
            return Cause::LostOutOfRange;
        case platform::LinkLoss::ToySwitchedOff:
            return Cause::LostToySwitchedOff;
        case platform::LinkLoss::Unknown:
            return weak ? Cause::LostOutOfRange : Cause::LostUnknown;
        case platform::LinkLoss::None:
            break;
    }
    if (story.lost) {
        // The platform cannot say why: what is seen now tells.
        if (!toy) return Cause::LostToySwitchedOff;
        return weak ? Cause::LostOutOfRange : Cause::LostUnknown;
    }
    if (!toy) return Cause::ToyNeverSeen;
    if (weak) return Cause::ToyTooWeak;
    if (facts.connectsUnanswered > 0 || story.connectsUnanswered > 0) return Cause::ToyDidNotAnswer;
    return Cause::ToyNearby;
}

}  // namespace

Diagnosis Diagnose(const platform::ConnectionFacts& facts, const LinkStory& story) {
    const auto toy = StrongestToy(facts);
    Diagnosis d;
    d.cause = Find(facts, story, toy);
    const std::string key(TextOf(d.cause).key);
    d.whyKey = "DOCTOR_" + key + "_WHY";
    d.doKey = "DOCTOR_" + key + "_DO";
    d.rssi = toy ? toy->rssi : 0;
    return d;
}

std::string_view CauseName(Cause cause) {
    return TextOf(cause).name;
}

}  // namespace kelvan::doctor
