#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "DriveFixture.h"
#include "core/DateTime.h"
#include "drive/DirectionController.h"
#include "drive/GuardModeButtonController.h"
#include "drive/Rotation.h"
#include "drive/SpeedPanelController.h"
#include "drive/SqueakMeterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "protocol/SequenceTimes.h"

namespace drivetest {
namespace {

using Corvax::Core::DateTime;
using kelvan::SqueakMeterController;
using OilCanState = SqueakMeterController::OilCanState;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace Commands = kelvan::Commands;

// The widgets on an empty canvas of their own, with the link up and a clock the test sets.
struct StatusWidgets : DriveFixture {
    DateTime now = *Corvax::Core::MakeDateTime(2026, 3, 15, 10, 0, 0);

    StatusWidgets() {
        game->clock = [this] { return now; };
        ConnectToy();
    }

    DateTime MinutesLater(DateTime from, int minutes, int seconds = 0) {
        return from + std::chrono::minutes{minutes} + std::chrono::seconds{seconds};
    }

    struct Meter {
        SqueakMeterController* meter;
        engine::GameObject* bar;
        engine::Image* oilCan;
        engine::Button* repair;
    };
    Meter MakeMeter() {
        auto& root = engine.CreateObject("meter");
        auto& bar = engine.CreateObject("bar", &root);
        bar.rectTransform().sizeDelta = {10, 40};
        auto& can = engine.CreateObject("oilCan", &root);
        auto& image = can.AddComponent<engine::Image>();
        auto& button = can.AddComponent<engine::Button>();
        auto& meter = root.AddComponent<SqueakMeterController>();
        meter.fillRectTranform = bar.weak();
        meter.fillButton = engine::Weak<engine::Image>(&image, image.lifeToken());
        meter.squeakyButton = engine::Weak<engine::Button>(&button, button.lifeToken());
        engine.StepFrames(1);
        return {&meter, &bar, &image, &button};
    }
};

TEST_F(StatusWidgets, TheOilCanFillsOverThirtyMinutesSinceTheLastRepair) {
    struct Case {
        int minutes;
        int seconds;
        float fill;
    };
    for (const Case& c : {Case{0, 0, 0.0f}, Case{15, 0, 0.5f}, Case{29, 59, 1799.0f / 1800},
                          Case{30, 0, 1.0f}, Case{75, 0, 1.0f}}) {
        const DateTime repaired = now;
        game->SetLastSqueakDateTime(repaired);
        now = MinutesLater(repaired, c.minutes, c.seconds);
        auto& meter = engine.CreateObject("probe").AddComponent<SqueakMeterController>();
        EXPECT_NEAR(meter.FillAmount(), c.fill, 1e-5) << c.minutes << " min " << c.seconds << " s";
        now = repaired;
    }
}

TEST_F(StatusWidgets, AClockSetBackBeforeTheLastRepairShowsAnEmptyCan) {
    game->SetLastSqueakDateTime(MinutesLater(now, 20));
    auto& meter = engine.CreateObject("probe").AddComponent<SqueakMeterController>();
    EXPECT_EQ(meter.FillAmount(), 0.0f);
}

TEST_F(StatusWidgets, ALevelReportSetsTheBarWidthTheStateAndTheLinkLog) {
    game->SetLastSqueakDateTime(now);
    Meter m = MakeMeter();
    m.meter->OnSqueakLevelReceived(3);
    EXPECT_EQ(m.bar->rectTransform().sizeDelta.x, 3 * 52.0f);
    EXPECT_EQ(m.bar->rectTransform().sizeDelta.y, 40.0f) << "the height is kept";
    EXPECT_EQ(m.meter->oilCanState, OilCanState::Fill);
    EXPECT_NE(link->LogString().find("Squeak Level = 3"), std::string::npos);
    m.meter->OnSqueakLevelReceived(0);
    EXPECT_EQ(m.bar->rectTransform().sizeDelta.x, 0.0f);
    EXPECT_EQ(m.meter->oilCanState, OilCanState::Disable);
}

TEST_F(StatusWidgets, TheOilCanIsReadyExactlyThirtyMinutesAfterTheRepair) {
    const DateTime repaired = now;
    game->SetLastSqueakDateTime(repaired);
    Meter m = MakeMeter();
    m.meter->OnSqueakLevelReceived(2);
    now = MinutesLater(repaired, 29, 59);
    engine.StepFrames(2);
    EXPECT_EQ(m.meter->oilCanState, OilCanState::Fill);
    EXPECT_FALSE(m.repair->interactable());
    now = MinutesLater(repaired, 30);
    engine.StepFrames(2);
    EXPECT_EQ(m.meter->oilCanState, OilCanState::EnableButton);
    EXPECT_TRUE(m.repair->interactable());
    EXPECT_EQ(m.oilCan->fillAmount(), 1.0f);
}

TEST_F(StatusWidgets, AtLevelZeroTheCanStaysDisabledWhateverTheTime) {
    world->control().SetSqueakLevel(0);
    game->SetLastSqueakDateTime(now);
    Meter m = MakeMeter();
    now = MinutesLater(now, 300);
    engine.StepSeconds(0.5);
    EXPECT_EQ(m.meter->GetSqueakLevel(), 0) << "the toy's report arrived";
    EXPECT_EQ(m.meter->oilCanState, OilCanState::Disable);
    EXPECT_FALSE(m.repair->interactable());
    EXPECT_EQ(m.oilCan->fillAmount(), 0.0f);
}

TEST_F(StatusWidgets, WhileFillingTheMeterAsksForTheLevelEveryFiveSeconds) {
    game->SetLastSqueakDateTime(now);
    Meter m = MakeMeter();
    m.meter->OnSqueakLevelReceived(2);
    const std::size_t mark = Mark();
    engine.StepSeconds(10.5);
    // The first poll comes at once, then one every 5 s (the toy's answers keep it filling).
    EXPECT_EQ(CountSince(mark, Hex(Commands::GetSqueakLevel())), 3);
}

TEST_F(StatusWidgets, ARepairAtLevelThreeStretchesWithStretch04AndLowersTheLevel) {
    world->control().SetSqueakLevel(3);
    game->SetLastSqueakDateTime(*Corvax::Core::MakeDateTime(2026, 3, 15, 9, 0, 0));
    Meter m = MakeMeter();
    engine.StepSeconds(0.5);
    ASSERT_EQ(m.meter->GetSqueakLevel(), 3) << "the toy's report arrived";
    ASSERT_EQ(m.meter->oilCanState, OilCanState::EnableButton);

    const std::size_t mark = Mark();
    const std::size_t audioMark = audio->calls().size();
    m.meter->OnRepairButtonPressed();
    EXPECT_EQ(m.meter->oilCanState, OilCanState::Disable);
    EXPECT_EQ(game->GetLastSqueakDateTime(), now) << "the can starts refilling from empty";
    engine.StepSeconds(0.3);
    const std::vector<std::string> sent = WritesSince(mark);
    const auto at = [&](const std::string& hex) {
        return std::find(sent.begin(), sent.end(), hex) - sent.begin();
    };
    const std::string play = Hex(Commands::PlaySequence(1, 191));
    ASSERT_THAT(sent, Contains(play));
    EXPECT_LT(at(Hex(Commands::StopSequenceAll())), at(play));
    EXPECT_LT(at(play), at(Hex(Commands::DecrementSqueakLevel())));
    EXPECT_LT(at(Hex(Commands::DecrementSqueakLevel())), at(Hex(Commands::GetSqueakLevel())));
    EXPECT_EQ(m.meter->GetSqueakLevel(), 2) << "the meter follows the toy's next report";
    EXPECT_EQ(audio->calls()[audioMark].clip, "SFX_Repair");

    engine.StepSeconds(kelvan::SequenceTimes::GetTotalDuration(191) + 0.3);
    EXPECT_THAT(VoiceSince(audioMark),
                ElementsAre("Ch3_Final_DxVox_BX_Squeak_eliminate_nated_thank_you_ver_very_kind"));
}

TEST_F(StatusWidgets, ALevelAboveFiveStretchesAsLevelFiveAndSaysSo) {
    EXPECT_EQ(SqueakMeterController::StretchFor(5), 192);
    EXPECT_EQ(SqueakMeterController::StretchFor(9), 192);
    EXPECT_EQ(SqueakMeterController::StretchFor(2), 189);
    Meter m = MakeMeter();
    engine.StepSeconds(0.5);
    // A level the toy never sent here; the repair follows at once, before any new poll.
    m.meter->OnSqueakLevelReceived(7);
    const std::size_t mark = Mark();
    m.meter->OnRepairButtonPressed();
    engine.StepSeconds(0.3);
    EXPECT_THAT(WritesSince(mark), Contains(Hex(Commands::PlaySequence(1, 192))));
    EXPECT_TRUE(Logged("Squeak level 7 has no stretch of its own; the level-5 stretch plays."));
}

TEST_F(StatusWidgets, TheMeterAndTheSetButtonSpeakToTheToy) {
    Meter m = MakeMeter();
    const std::size_t mark = Mark();
    const std::size_t audioMark = audio->calls().size();
    m.meter->OnMeterButtonPressed();
    m.meter->OnSetSqueakyLevelButtonPressed();
    EXPECT_EQ(audio->calls()[audioMark].clip, "SFX_WheelSqueak");
    EXPECT_EQ(audio->calls()[audioMark + 1].clip, "SFX_ButtonPress");
    EXPECT_THAT(WritesSince(mark),
                ElementsAre(Hex(Commands::SetSqueakLevel(4)), Hex(Commands::GetSqueakLevel())));
}

// ----------------------------------------------------------------------- Guard-mode button

struct GuardButton : DriveFixture {
    kelvan::GuardModeButtonController* button = nullptr;
    engine::Image* on = nullptr;
    engine::Image* neutral = nullptr;
    GuardButton() {
        auto& root = engine.CreateObject("guard");
        on = &engine.CreateObject("on", &root).AddComponent<engine::Image>();
        neutral = &engine.CreateObject("neutral", &root).AddComponent<engine::Image>();
        button = &root.AddComponent<kelvan::GuardModeButtonController>();
        button->onButton = engine::Weak<engine::Image>(on, on->lifeToken());
        button->neutralButton = engine::Weak<engine::Image>(neutral, neutral->lifeToken());
    }
};

TEST_F(GuardButton, EachStateShowsItsLook) {
    engine.StepFrames(1);
    EXPECT_FALSE(on->gameObject().activeSelf());
    EXPECT_TRUE(neutral->gameObject().activeSelf());
    button->SetOn();
    on->color.a = 0.3f;
    engine.StepFrames(1);
    EXPECT_TRUE(on->gameObject().activeSelf());
    EXPECT_FALSE(neutral->gameObject().activeSelf());
    EXPECT_EQ(on->color, engine::Color::White()) << "the on look is opaque white";
}

TEST_F(GuardButton, PulsingFadesTheOnLookDownAndUpAgainAndKeepsTheLastLooks) {
    button->SetOn();
    engine.StepFrames(1);
    button->SetPulsing();
    engine.StepSeconds(1.0);
    EXPECT_NEAR(on->color.a, 0.5f, 0.02f) << "down to fadeMin over fadeDuration";
    EXPECT_TRUE(on->gameObject().activeSelf()) << "the images of the state before stay";
    engine.StepSeconds(1.0);
    EXPECT_NEAR(on->color.a, 0.5f, 0.02f) << "held for fadeDelay";
    engine.StepSeconds(1.0);
    EXPECT_NEAR(on->color.a, 1.0f, 0.02f);
    engine.StepSeconds(1.2);
    EXPECT_EQ(button->pulsesStarted(), 2) << "a new pulse after each round while pulsing";
    EXPECT_LT(on->color.a, 1.0f);
}

TEST_F(GuardButton, PulsingWhilePulsingStartsNoSecondPulse) {
    button->SetPulsing();
    engine.StepSeconds(0.5);
    button->SetPulsing();
    EXPECT_EQ(button->pulsesStarted(), 1);
}

TEST_F(GuardButton, APulseEndsAfterItsRoundOnceTheStateChanged) {
    button->SetPulsing();
    engine.StepSeconds(0.5);
    button->SetNeutral();
    engine.StepSeconds(5);
    EXPECT_EQ(button->pulsesStarted(), 1);
    EXPECT_FALSE(on->gameObject().activeSelf());
    EXPECT_EQ(on->color, engine::Color::White());
}

// ------------------------------------------------------------------------------- The gauges

// Without a toy, so no speed or direction report moves the targets the test sets.
using Gauges = DriveFixture;

TEST_F(Gauges, ASpeedReportShowsThreeDigitsOfItsSizeAndSetsTheNeedle) {
    struct Case {
        std::int8_t report;
        const char* digits;  // hundreds, tens, ones
        float degrees;
        float needleAngle;  // the shorter way from the needle's zero
    };
    auto& root = engine.CreateObject("speed");
    engine::Text* fields[3];
    for (int i = 0; i < 3; ++i)
        fields[i] =
            &engine.CreateObject("digit" + std::to_string(i), &root).AddComponent<engine::Text>();
    auto& gauge = root.AddComponent<kelvan::SpeedPanelController>();
    gauge.speed0 = engine::Weak<engine::Text>(fields[0], fields[0]->lifeToken());
    gauge.speed1 = engine::Weak<engine::Text>(fields[1], fields[1]->lifeToken());
    gauge.speed2 = engine::Weak<engine::Text>(fields[2], fields[2]->lifeToken());
    for (const Case& c :
         {Case{-50, "050", 90, 90}, Case{0, "000", 0, 0}, Case{100, "100", 180, 180},
          Case{-128, "128", 230.4f, 129.6f}, Case{7, "007", 12.6f, 12.6f}}) {
        gauge.OnDrivingSpeedReceived(c.report);
        const std::string shown = fields[2]->text + fields[1]->text + fields[0]->text;
        EXPECT_EQ(shown, c.digits) << int(c.report);
        EXPECT_NEAR(gauge.targetDegrees, c.degrees, 1e-3) << int(c.report);
        EXPECT_NEAR(kelvan::Rotation::Angle(gauge.targetRotation, {0, 180, -450}), c.needleAngle,
                    1e-2)
            << int(c.report);
    }
}

TEST_F(Gauges, TheNeedleTurnsAtMostFortyDegreesASecond) {
    auto& root = engine.CreateObject("speed");
    auto& needle = engine.CreateObject("needle", &root);
    needle.rectTransform().localEulerAngles = {0, 180, -450};
    auto& gauge = root.AddComponent<kelvan::SpeedPanelController>();
    gauge.pointerTransform = needle.weak();
    engine.StepFrames(1);
    gauge.OnDrivingSpeedReceived(50);  // 90 degrees past zero
    engine.StepSeconds(1.0);
    const engine::Vector3 zero{0, 180, -450};
    EXPECT_NEAR(kelvan::Rotation::Angle(needle.rectTransform().localEulerAngles, zero), 40, 1.0);
    engine.StepSeconds(2.0);
    EXPECT_NEAR(kelvan::Rotation::Angle(needle.rectTransform().localEulerAngles, zero), 90, 0.05);
}

TEST_F(Gauges, TheGaugesPollTheToyAtTheirIntervalsOnlyWhileItIsConnected) {
    ConnectToy();
    auto& root = engine.CreateObject("gauges");
    root.AddComponent<kelvan::SpeedPanelController>();
    root.AddComponent<kelvan::DirectionController>();
    const double start = Now();
    engine.StepSeconds(3.05);
    struct Case {
        kelvan::Packet query;
        double interval;
    };
    for (const Case& c : {Case{Commands::QueryDrivingSpeed(), 1.0},
                          Case{Commands::QueryDrivingDirection(), 0.25}}) {
        const auto bytes = c.query.span();
        std::vector<double> times = central->WriteTimesOf({bytes.begin(), bytes.end()});
        std::erase_if(times, [&](double t) { return t < start; });
        // The start asks once and the first frame polls at once; then one poll per interval.
        ASSERT_GE(times.size(), 4u) << Hex(c.query);
        EXPECT_NEAR(times[1], times[0], 1e-9) << Hex(c.query);
        for (std::size_t i = 2; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], c.interval - 1e-6) << Hex(c.query) << " #" << i;
            EXPECT_LE(times[i] - times[i - 1], c.interval + 1.0 / 60 + 1e-6) << Hex(c.query);
        }
    }
    world->control().PowerOff();
    engine.StepSeconds(0.5);
    const std::size_t mark = Mark();
    engine.StepSeconds(3);
    EXPECT_EQ(WritesSince(mark), std::vector<std::string>{});
}

TEST_F(Gauges, TheSpeedLightsAlternateEveryFifthOfASecond) {
    auto& root = engine.CreateObject("speed");
    auto& gauge = root.AddComponent<kelvan::SpeedPanelController>();
    std::vector<engine::GameObject*> lights;
    for (int i = 0; i < 4; ++i) {
        lights.push_back(&engine.CreateObject("light" + std::to_string(i), &root));
        gauge.lights.push_back(lights.back()->weak());
    }
    engine.StepFrames(1);
    auto pattern = [&] {
        std::string p;
        for (auto* l : lights)
            p += l->activeSelf() ? '1' : '0';
        return p;
    };
    EXPECT_EQ(pattern(), "1010");
    engine.StepSeconds(0.21);
    EXPECT_EQ(pattern(), "0101");
    engine.StepSeconds(0.2);
    EXPECT_EQ(pattern(), "1010");
}

TEST_F(Gauges, ADirectionReportTurnsTheModelTowardsIt) {
    auto& root = engine.CreateObject("heading");
    auto& model = engine.CreateObject("model", &root);
    model.rectTransform().localEulerAngles = {7.3f, -224, 0};
    auto& gauge = root.AddComponent<kelvan::DirectionController>();
    gauge.kelvaneTransform = model.weak();
    engine.StepFrames(1);
    gauge.OnDrivingDirectionReceived(-30);
    EXPECT_EQ(gauge.direction, -30);
    EXPECT_EQ(gauge.targetRotation, (engine::Vector3{7.3f, -254, 0}));
    engine.StepSeconds(0.5);
    EXPECT_NEAR(kelvan::Rotation::Angle(model.rectTransform().localEulerAngles, {7.3f, -224, 0}),
                20, 1.0);
    engine.StepSeconds(1.0);
    EXPECT_NEAR(
        kelvan::Rotation::Angle(model.rectTransform().localEulerAngles, gauge.targetRotation), 0,
        0.05);
}

}  // namespace
}  // namespace drivetest
