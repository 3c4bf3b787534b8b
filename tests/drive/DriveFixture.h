#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Constants.h"
#include "app/LoadingScene.h"
#include "app/SceneNames.h"
#include "drive/BuddyControlController.h"
#include "drive/BuddyControlScene.h"
#include "drive/BuddyControlSequenceButtonController.h"
#include "engine/Engine.h"
#include "engine/ui/Joystick.h"
#include "protocol/Commands.h"
#include "protocol/HexText.h"
#include "tests/support/LongLivedApp.h"

namespace drivetest {

using Bytes = std::vector<std::uint8_t>;

inline std::string Hex(const kelvan::Packet& packet) {
    return kelvan::FormatHexBytes(packet.span());
}

// The app as the drive scene meets it: the long-lived app with the virtual toy, and the drive,
// main menu and loading scenes. The test brings the link up itself.
struct DriveFixture : ::testing::Test, testsupport::LongLivedApp {
    kelvan::BuddyControlController* drive = nullptr;

    DriveFixture() {
        engine.RegisterScene(std::string(kelvan::SceneNames::BuddyControlScene),
                             &kelvan::BuildBuddyControlScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene),
                             &kelvan::BuildLoadingScene);
        // The main menu itself is not under test: an empty scene of that name will do.
        engine.RegisterScene(std::string(kelvan::SceneNames::MainMenuScene),
                             [](engine::Engine&) {});
        engine.StepFrames(1);
    }

    void ConnectToy() {
        LongLivedApp::ConnectToy();
        if (HasFatalFailure()) return;
        // The link keeps the toy in app mode; give the first keep-alive time to land.
        engine.StepSeconds(0.5);
    }

    // Loads the drive scene and runs its first frame.
    void EnterDrive(bool visitedBefore = true) {
        game->SetHasPlayedBuddyControl(visitedBefore);
        engine.LoadScene(kelvan::SceneNames::BuddyControlScene);
        engine.StepFrames(2);
        drive = engine.FindObjectOfType<kelvan::BuddyControlController>();
        ASSERT_NE(drive, nullptr);
    }
    // Enters on a later visit and waits until driving is possible.
    void EnterAndUnlock() {
        EnterDrive(true);
        engine.StepSeconds(kelvan::BuddyControlController::SEC_TO_COMPLETE_SLIDING + 0.05);
        ASSERT_TRUE(drive->canJoystickSendCommands);
    }

    engine::Joystick& Stick() { return *drive->joystick.get(); }
    void Hold(float h, float v) {
        const engine::Vector2 point = Stick().ScreenPointFor(h, v);
        if (engine.input().GetPointer())
            engine.input().PointerMove(point);
        else
            engine.input().PointerDown(point);
        engine.StepFrames(1);
    }
    void Release() {
        engine.input().PointerUp(engine.input().pointerPosition());
        engine.StepFrames(1);
    }

    std::size_t Mark() const { return central->writes.size(); }
    // Packets written since the mark, as hex text ("83 3C 00 00 00 21").
    std::vector<std::string> WritesSince(std::size_t mark) const {
        std::vector<std::string> out;
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            out.push_back(kelvan::FormatHexBytes(central->writes[i].bytes));
        return out;
    }
    int CountSince(std::size_t mark, const std::string& hex) const {
        int n = 0;
        for (const std::string& w : WritesSince(mark))
            n += w == hex ? 1 : 0;
        return n;
    }
    // Driving commands (opcode 83) written since the mark.
    std::vector<std::string> DrivingSince(std::size_t mark) const {
        std::vector<std::string> out;
        for (const std::string& w : WritesSince(mark))
            if (w.starts_with("83 ")) out.push_back(w);
        return out;
    }
    std::vector<std::string> VoiceSince(std::size_t first) const {
        std::vector<std::string> out;
        for (std::size_t i = first; i < audio->calls().size(); ++i)
            if (audio->calls()[i].channel == "VO") out.push_back(audio->calls()[i].clip);
        return out;
    }
    kelvan::BuddyControlController::SharedState& Shared() {
        return kelvan::BuddyControlController::Shared(engine);
    }
};

}  // namespace drivetest
