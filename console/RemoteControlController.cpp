/*
 * Turns slider and step input into driving commands and shows what the toy reports. Input only
 * changes the members and sets changed_; Update later sends speed and direction together, at a
 * limited pace, and also polls the toy. The separate send buttons bypass that pacing. Reported
 * values are kept apart from the wanted ones, so a report never moves the sliders' targets.
 */
#include "console/RemoteControlController.h"

#include <algorithm>
#include <string>

#include "audio/PlayClip.h"
#include "console/ConsoleSlider.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace kelvan {

namespace {

void Show(const engine::Weak<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

// Clamped, not wrapped: 120 plus 16 gives 127, and a step back then gives 111, not 120.
int RemoteControlController::Stepped(int value, int step) {
    return std::clamp(value + step, -128, 127);
}

void RemoteControlController::OnEnable() {
    BLEManager* link = ExistingLink(engine());
    speedReceived_.Subscribe(link, [this](std::int8_t s) {
        reportedSpeed = s;
        Show();
    });
    directionReceived_.Subscribe(link, [this](std::int8_t d) {
        reportedDirection = d;
        Show();
    });
}

void RemoteControlController::OnDisable() {
    // The callbacks capture this, so they must not stay subscribed while the component is
    // disabled.
    speedReceived_.Reset();
    directionReceived_.Reset();
}

void RemoteControlController::Start() {
    Show();
}

void RemoteControlController::Change(int& value, int step) {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    value = Stepped(value, step);
    changed_ = true;
    Show();
}

void RemoteControlController::Set(int& value, int to) {
    value = std::clamp(to, -128, 127);
    changed_ = true;
    Show();
}

// Both timers run on without a connection, and changed_ stays set until a send, so a change made
// while disconnected goes out once a toy is connected. With frames of 20 ms and constant changes,
// a command leaves on every third frame, at 60 ms.
void RemoteControlController::Update(float deltaTime) {
    BLEManager* link = ExistingLink(engine());
    sinceCommand_ += deltaTime;
    sinceQuery_ += deltaTime;
    if (link && link->IsConnectedToToy()) {
        // Like the drive scene: a change goes out at once, the next one 50 ms later at the
        // earliest, and nothing while the values stay.
        if (changed_ && sinceCommand_ >= SEC_BETWEEN_COMMANDS && !leaving_) {
            link->SetRCDrivingSpeedAndDirection(static_cast<std::int8_t>(speed),
                                                static_cast<std::int8_t>(direction));
            changed_ = false;
            sinceCommand_ = 0;
        }
        if (sinceQuery_ >= SEC_BETWEEN_QUERIES) {
            link->QueryDrivingSpeed();
            link->QueryDrivingDirection();
            sinceQuery_ = 0;
        }
    }
    TestSceneController::Update(deltaTime);
}

void RemoteControlController::Show() {
    kelvan::Show(speedText, std::to_string(speed));
    kelvan::Show(directionText, std::to_string(direction));
    kelvan::Show(distanceText, std::to_string(distance));
    // Set without notifying, because a notification would come back through Set and call Show
    // again.
    if (ConsoleSlider* slider = speedSlider.get()) slider->SetValueWithoutNotify(speed);
    if (ConsoleSlider* slider = directionSlider.get()) slider->SetValueWithoutNotify(direction);
    kelvan::Show(reportedText, "Toy reports speed " + std::to_string(reportedSpeed) +
                                   ", direction " + std::to_string(reportedDirection));
}

void RemoteControlController::OnStopDrivingButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    speed = direction = 0;
    // The stop is sent by the next Update that the pacing allows, not from here.
    changed_ = true;
    Show();
}

void RemoteControlController::OnSendSpeedButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine()))
        link->SetRCDrivingSpeed(static_cast<std::int8_t>(speed));
}

void RemoteControlController::OnSendDirectionButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine()))
        link->SetRCDrivingDirection(static_cast<std::int8_t>(direction));
}

void RemoteControlController::OnSendDistanceButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    if (BLEManager* link = ExistingLink(engine()))
        link->SetRCDrivingDistance(static_cast<std::int8_t>(distance));
}

void RemoteControlController::OnLeaving() {
    // Set before the stop is sent, so that Update does not follow it with a change still waiting,
    // such as a speed of 48.
    leaving_ = true;
    // The toy must not roll on by itself once its remote is gone.
    if (BLEManager* link = ExistingLink(engine())) link->SetRCDrivingSpeedAndDirection(0, 0);
}

}  // namespace kelvan
