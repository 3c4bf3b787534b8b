#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "DriveFixture.h"
#include "backends/sdl/SdlDrivingControls.h"

namespace drivetest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// One stretch of driving: the axes held (0, 0 lets go) for that many frames.
struct Stretch {
    float h = 0, v = 0;
    int frames = 0;
    bool turbo = false;
};

// How the stretches are held: a thumb on the on-screen stick, the keys, a game controller.
enum class Way { Stick, Keys, Controller };

SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    return event;
}

// The keys that hold a stretch's axes (each of -1, 0 or 1) and its turbo.
std::vector<SDL_Scancode> KeysFor(const Stretch& s, bool wasd) {
    std::vector<SDL_Scancode> keys;
    if (s.h > 0) keys.push_back(wasd ? SDL_SCANCODE_D : SDL_SCANCODE_RIGHT);
    if (s.h < 0) keys.push_back(wasd ? SDL_SCANCODE_A : SDL_SCANCODE_LEFT);
    if (s.v > 0) keys.push_back(wasd ? SDL_SCANCODE_W : SDL_SCANCODE_UP);
    if (s.v < 0) keys.push_back(wasd ? SDL_SCANCODE_S : SDL_SCANCODE_DOWN);
    if (s.turbo) keys.push_back(SDL_SCANCODE_LSHIFT);
    return keys;
}

// A game controller of SDL's virtual joystick driver, opened as a joystick to move its stick.
struct VirtualPad {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        if (device >= 0) joystick = SDL_JoystickOpen(device);
    }
    ~VirtualPad() {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
    void Stick(float h, float v) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(h * 32767));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY,
                                   static_cast<Sint16>(-v * 32767));
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
};

// Hands SDL's pending controller events to the controls.
void Pump(backends::SdlDrivingControls& controls) {
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        controls.Handle(event);
}

// The drive scene unlocked with the virtual toy, on an app of its own.
struct DriveRun : DriveFixture {
    void TestBody() override {}
    backends::SdlDrivingControls* controls = nullptr;

    DriveRun() {
        ConnectToy();
        controls =
            &engine.platform().Emplace<platform::DrivingControls, backends::SdlDrivingControls>();
        EnterAndUnlock();
    }

    // The driving packets and whether turbo was on during each stretch.
    std::pair<std::vector<std::string>, std::vector<bool>> Drive(Way way,
                                                                 const std::vector<Stretch>& route,
                                                                 bool wasd = false) {
        std::unique_ptr<VirtualPad> pad;
        if (way == Way::Controller) {
            pad = std::make_unique<VirtualPad>();
            EXPECT_NE(pad->joystick, nullptr) << SDL_GetError();
            if (!pad->joystick) return {};
            Pump(*controls);
        }
        const std::size_t mark = Mark();
        std::vector<bool> turbo;
        std::vector<SDL_Scancode> held;
        bool stickHeld = false;
        for (const Stretch& s : route) {
            switch (way) {
                case Way::Stick:
                    // The frame the keys' controller takes to hear them.
                    engine.StepFrames(1);
                    if (s.turbo != Shared().isInTurboMode) drive->OnTurboModeButtonClicked();
                    if (s.h != 0 || s.v != 0) {
                        Hold(s.h, s.v);
                        stickHeld = true;
                    } else if (stickHeld) {
                        Release();
                        stickHeld = false;
                    } else {
                        engine.StepFrames(1);
                    }
                    break;
                case Way::Keys: {
                    for (SDL_Scancode k : held)
                        controls->Handle(Key(k, false));
                    held = KeysFor(s, wasd);
                    for (SDL_Scancode k : held)
                        controls->Handle(Key(k, true));
                    engine.StepFrames(2);
                    break;
                }
                case Way::Controller:
                    pad->Stick(s.h, s.v);
                    pad->Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, s.turbo);
                    Pump(*controls);
                    engine.StepFrames(2);
                    break;
            }
            engine.StepFrames(s.frames);
            turbo.push_back(Shared().isInTurboMode);
        }
        return {DrivingSince(mark), turbo};
    }
};

// Full tilt along each axis, diagonals, turbo on and off, with stops between.
const std::vector<Stretch> kRoute = {
    {0, 1, 20},         {1, 1, 15}, {1, 0, 15},  {0, 0, 40}, {0, -1, 20, true},
    {-1, -1, 20, true}, {0, 0, 40}, {-1, 0, 10}, {0, 0, 40},
};

TEST(DrivingControls, KeysSendTheSamePacketsAsTheStickForTheSameAxes) {
    std::vector<std::string> stick, arrows, wasd;
    std::vector<bool> stickTurbo, arrowsTurbo, wasdTurbo;
    {
        DriveRun run;
        std::tie(stick, stickTurbo) = run.Drive(Way::Stick, kRoute);
    }
    {
        DriveRun run;
        std::tie(arrows, arrowsTurbo) = run.Drive(Way::Keys, kRoute);
    }
    {
        DriveRun run;
        std::tie(wasd, wasdTurbo) = run.Drive(Way::Keys, kRoute, true);
    }
    ASSERT_THAT(stick, Not(IsEmpty()));
    EXPECT_THAT(stick, Contains(Not("83 00 00 00 00 00"))) << "the route drives";
    EXPECT_EQ(arrows, stick);
    EXPECT_EQ(wasd, stick);
    EXPECT_EQ(arrowsTurbo, stickTurbo);
    EXPECT_EQ(wasdTurbo, stickTurbo);
    EXPECT_THAT(stickTurbo, Contains(true));
}

struct ControllerDriving : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
};

TEST_F(ControllerDriving, TheLeftStickSendsTheSamePacketsAsTheOnScreenStick) {
    // Part tilts too: the stick's share reaches the joystick as the same axes.
    const std::vector<Stretch> route = {
        {0, 0.5f, 20}, {0.75f, 1, 15}, {0, 0, 40}, {-0.5f, -0.25f, 20, true}, {0, 0, 40},
    };
    std::vector<std::string> stick, pad;
    std::vector<bool> stickTurbo, padTurbo;
    {
        DriveRun run;
        std::tie(stick, stickTurbo) = run.Drive(Way::Stick, route);
    }
    {
        DriveRun run;
        std::tie(pad, padTurbo) = run.Drive(Way::Controller, route);
    }
    ASSERT_THAT(stick, Contains(Not("83 00 00 00 00 00")));
    EXPECT_EQ(pad, stick);
    EXPECT_EQ(padTurbo, stickTurbo);
}

TEST_F(ControllerDriving, TheFaceButtonsPlayTheFirstExpressionsThroughTheirButtons) {
    DriveRun run;
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    Pump(*run.controls);
    const std::size_t mark = run.Mark();
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Pump(*run.controls);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Pump(*run.controls);
    run.engine.StepFrames(4);
    EXPECT_TRUE(run.Shared().isSequenceRunning) << "A played the first expression";
    const auto written = run.WritesSince(mark);
    EXPECT_THAT(written, Not(IsEmpty()));
}

TEST(DrivingControls, TheHelpSaysHowToDriveWithKeysOnlyWhereTheyDrive) {
    DriveRun withKeys;
    withKeys.drive->OnHelpButtonClicked();
    withKeys.engine.StepFrames(1);
    EXPECT_TRUE(withKeys.ui.IsActive("instructions/KeysHint"));

    struct PhoneRun : DriveFixture {
        void TestBody() override {}
    } phone;
    phone.ConnectToy();
    phone.EnterAndUnlock();
    phone.drive->OnHelpButtonClicked();
    phone.engine.StepFrames(1);
    EXPECT_TRUE(phone.ui.IsActive("instructions"));
    EXPECT_FALSE(phone.ui.IsActive("instructions/KeysHint"));
}

TEST(DrivingControlsKeys, TheKeysHeldReadAsTheStickAxes) {
    backends::SdlDrivingControls controls;
    struct Case {
        std::vector<SDL_Scancode> keys;
        float h, v;
        bool turbo;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, false},
        {{SDL_SCANCODE_UP}, 0, 1, false},
        {{SDL_SCANCODE_S}, 0, -1, false},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_W}, -1, 1, false},
        {{SDL_SCANCODE_D, SDL_SCANCODE_RSHIFT}, 1, 0, true},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0, false},  // both cancel out
        {{SDL_SCANCODE_Q}, 0, 0, false},                         // not a driving key
    };
    for (const Case& c : cases) {
        for (SDL_Scancode k : c.keys)
            controls.Handle(Key(k, true));
        const auto held = controls.held();
        EXPECT_EQ(held.horizontal, c.h);
        EXPECT_EQ(held.vertical, c.v);
        EXPECT_EQ(held.turbo, c.turbo);
        for (SDL_Scancode k : c.keys)
            controls.Handle(Key(k, false));
    }
    controls.Handle(Key(SDL_SCANCODE_UP, true));
    controls.ReleaseAll();
    EXPECT_EQ(controls.held().vertical, 0) << "focus lost lets go";
}

}  // namespace
}  // namespace drivetest
