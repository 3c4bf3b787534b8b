#include "toywindow/ToyStatus.h"

#include <vector>

#include "protocol/HLS.h"
#include "sim/VirtualWorld.h"

namespace toywindow {

namespace {

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += " \u00b7 ";
        text += part;
    }
    return text;
}

std::string StateText(const sim::VirtualWorld& world) {
    const sim::Firmware& toy = world.firmware();
    const sim::Room& room = world.room();
    std::vector<std::string> facts;
    if (!toy.poweredOn())
        facts.push_back("asleep");
    else if (world.toyLinkUp())
        facts.push_back(toy.inAppMode() ? "connected" : "connected, on its own");
    else
        facts.push_back("advertising");
    if (!world.radio().isOn()) facts.push_back("phone's Bluetooth off");
    if (!world.store().phones().empty()) facts.push_back("paired");
    if (toy.awaitingPairingButton()) facts.push_back("waiting for its button");
    if (room.isHeld()) facts.push_back("held");
    switch (room.posture()) {
        case sim::Posture::Upright:
            break;
        case sim::Posture::OnSide:
            facts.push_back("fallen on its side");
            break;
        case sim::Posture::OnBack:
            facts.push_back("fallen on its back");
            break;
        case sim::Posture::OnNose:
            facts.push_back("fallen on its nose");
            break;
    }
    if (room.isDocked()) facts.push_back("docked");
    if (toy.modes().guarding()) facts.push_back("guarding");
    if (toy.modes().alarmSounding()) facts.push_back("alarm!");
    if (toy.modes().chasing()) facts.push_back("chasing its ball");
    return Joined(facts);
}

std::string SoundText(const sim::SequencePlayers& players) {
    std::vector<std::string> sounds;
    for (int channel : {1, 2})
        if (const auto& playing = players.audio(channel))
            sounds.push_back(SequenceName(playing->id));
    return Joined(sounds);
}

std::uint8_t Mix(std::uint8_t off, std::uint8_t lit, int intensity) {
    return static_cast<std::uint8_t>(off + (lit - off) * intensity / 255);
}

}  // namespace

std::string SequenceName(std::uint16_t id) {
    if (id <= 0xFF)
        if (auto name = kelvan::HLSName(static_cast<std::uint8_t>(id))) return std::string(*name);
    return "sequence " + std::to_string(id);
}

Rgba LedColour(const sim::Led& led) {
    return {Mix(kLedOff.r, kLedLit.r, led.intensity), Mix(kLedOff.g, kLedLit.g, led.intensity),
            Mix(kLedOff.b, kLedLit.b, led.intensity), 255};
}

ToyStatus DescribeToy(const sim::VirtualWorld& world) {
    const sim::Firmware& toy = world.firmware();
    ToyStatus status;
    status.state = StateText(world);
    if (const auto& playing = toy.players().highLevel())
        status.sequence = SequenceName(playing->id);
    status.sound = SoundText(toy.players());
    status.batteryPercent = toy.battery().percent();
    status.squeakLevel = toy.squeakLevel();
    for (std::size_t i = 0; i < kShownLeds; ++i)
        status.leds[i] = LedColour(toy.leds()[i]);
    return status;
}

}  // namespace toywindow
