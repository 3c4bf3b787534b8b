/*
 * Turns the toy's posture, holding and contact into two bytes of flag bits and gives them out only
 * when they change. Each Update compares the room with what the previous call saw, so a lift or a
 * landing counts only if some call happened while the toy was held.
 */
#include "sim/Gestures.h"

#include "protocol/BLECodes.h"

namespace sim {

namespace {

using kelvan::BLECodes::GestureStateByte1Offset;
using kelvan::BLECodes::GestureStateByte2Offset;

constexpr std::uint8_t Bit(GestureStateByte1Offset b) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(b));
}

constexpr std::uint8_t Bit(GestureStateByte2Offset b) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(b));
}

std::uint8_t PostureBit(Posture posture) {
    switch (posture) {
        case Posture::Upright:
            return Bit(GestureStateByte1Offset::UPRIGHT);
        case Posture::OnSide:
            return Bit(GestureStateByte1Offset::ON_SIDE);
        case Posture::OnBack:
            return Bit(GestureStateByte1Offset::ON_BACK);
        case Posture::OnNose:
            return Bit(GestureStateByte1Offset::ON_NOSE);
    }
    return 0;
}

}  // namespace

std::optional<GestureBytes> Gestures::Update(const Room& room, bool inContact) {
    const bool held = room.isHeld();
    const Posture posture = room.posture();
    const bool newContact = inContact && !wasInContact_;
    // Clearing runs before setting, so a toy let go upright ends with the flag set even if its
    // posture or contact changed in this same update.
    if (held || posture != lastPosture_ || newContact) setDown_ = false;
    if (wasHeld_ && !held && posture == Posture::Upright) setDown_ = true;
    wasHeld_ = held;
    lastPosture_ = posture;
    wasInContact_ = inContact;

    GestureBytes now;
    now.byte1 = PostureBit(posture);
    if (inContact) now.byte1 |= Bit(GestureStateByte1Offset::HIT_OBJECT);
    if (held) now.byte2 |= Bit(GestureStateByte2Offset::PICKED_UP);
    if (setDown_) now.byte2 |= Bit(GestureStateByte2Offset::SET_DOWN);
    current_ = now;
    // An empty reported_ equals no state, so the first call returns one.
    if (reported_ == now) return std::nullopt;
    reported_ = now;
    return now;
}

}  // namespace sim
