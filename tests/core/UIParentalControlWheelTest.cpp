/*
 * Drives a scrolling number wheel through its own methods, through engine time and through
 * simulated input. A test builds a wheel with Make, fills it with Init, moves it, and then reads
 * the selected index, the content position and the recorded callbacks. Braking lets the wheel
 * coast, glide onto an entry and report the value once it rests, so those tests step the engine
 * before checking. Since Init and Select belong to the preparation, many tests clear the recorded
 * values just before the action they measure.
 */
#include "core/wheel/UIParentalControlWheel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/UIAlphaFader.h"
#include "core/wheel/UIClickSound.h"
#include "core/wheel/UIWheelEntryMarker.h"
#include "core/wheel/WheelLayout.h"
#include "engine/Canvas.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/core/CoreTestSupport.h"

namespace wheel_test {

using Corvax::Core::AgeVerification::MakeWheel;
using Corvax::Core::AgeVerification::UIClickSound;
using Corvax::Core::AgeVerification::UIParentalControlWheel;
using Corvax::Core::AgeVerification::WheelLook;
using Corvax::Utils::UI::UIAlphaFader;
using ::testing::ElementsAre;

// Height of one row. With it, entry i sits on the selection line when the content's local y is 100
// * i, so entry 14 needs 1400.
constexpr float kRow = 100.0f;

// A click that counts its plays and stays "playing" until told otherwise.
class CountingClick : public UIClickSound {
  public:
    CountingClick() : UIClickSound("") {}
    void Play() override {
        ++plays;
        playing = true;
    }
    // Play leaves this true and nothing here resets it, so a test decides by hand when the sound
    // has ended.
    bool isPlaying() const override { return playing; }
    int plays = 0;
    bool playing = false;
};

// Labels from `from` to `to`, both included. Numbers(1, 12) gives twelve entries whose index is
// one less than the label: index 0 shows "1" and index 11 shows "12". If `from` is above `to`, the
// list is empty.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(std::to_string(i));
    return out;
}

struct WheelTest : ::testing::Test {
    // Builds a wheel with the click and both callbacks attached but without entries, so the test
    // still has to call Init. Anything Init reports is therefore recorded too. `click` points to
    // the sound of the wheel made last.
    UIParentalControlWheel& Make(bool loop, int visible = 5) {
        WheelLook look;
        look.rowHeight = kRow;
        look.visibleEntries = visible;
        look.loopValues = loop;
        UIParentalControlWheel& made = MakeWheel(canvas, "Wheel", {0, 0}, look);
        click = &made.gameObject().AddComponent<CountingClick>();
        made.dialChangeSound = click;
        (void)made.valueChangeCallback.Subscribe([this](int value) { values.push_back(value); });
        made.OnChangeCallback = [this] { ++stops; };
        return made;
    }
    engine::ScrollRect& Scroll(UIParentalControlWheel& wheel) {
        return *wheel.GetComponent<engine::ScrollRect>();
    }
    float AnchoredY(UIParentalControlWheel& wheel) {
        return wheel.contentObject->rectTransform().anchoredPosition.y;
    }
    // Puts the content where a drag would and lets the wheel read it.
    void ScrollTo(UIParentalControlWheel& wheel, float localY) {
        // Shifts by the difference between the wanted and the current local y, so the helper need
        // not know the offset between the two coordinates. From local y 0 to 330 it adds 330 to
        // the anchored position.
        wheel.contentObject->rectTransform().anchoredPosition.y += localY - wheel.ContentLocalY();
        wheel.UpdateContent();
    }

    core_testing::CoreEngine core;
    // The initialiser uses `core`, which must therefore stay declared above it.
    engine::GameObject& canvas = [this]() -> engine::GameObject& {
        auto& root = core.engine.CreateObject("Canvas");
        root.AddComponent<engine::Canvas>();
        return root;
    }();
    CountingClick* click = nullptr;
    // Indices delivered by valueChangeCallback, in order of arrival; `stops` counts the calls of
    // OnChangeCallback.
    std::vector<int> values;
    int stops = 0;
    core_testing::LogLines log;
};

TEST_F(WheelTest, AnEvenNumberOfVisibleEntriesBecomesOdd) {
    auto& wheel = Make(false, 4);
    // Four is raised to five, not lowered to three, and the wheel's height follows the corrected
    // number: 5 * 100 = 500.
    EXPECT_EQ(wheel._numVisibleEntries, 5);
    EXPECT_FLOAT_EQ(wheel.gameObject().rectTransform().sizeDelta.y, 5 * kRow);
}

TEST_F(WheelTest, SelectPutsTheEntryOnTheSelectionLineAndReadsBackTheSameIndex) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 31), false, 3);
    // Both ends, a neighbour of the first entry and one from the middle of the 31 entries.
    for (int index : {0, 1, 14, 30}) {
        wheel.Select(index);
        EXPECT_FLOAT_EQ(wheel.ContentLocalY(), kRow * static_cast<float>(index));
        // Reading the position back must give the index just set; a rounding error between the two
        // directions would show here.
        wheel.UpdateContent();
        EXPECT_EQ(wheel.GetSelected(), index);
        // The entry's centre is the area's centre.
        auto* entry = wheel.contentObject->Find(std::to_string(index));
        ASSERT_NE(entry, nullptr);
        // Content offset and entry position cancel out: for index 14 the content is at 1400, so
        // the entry must lie at about -1400 inside it.
        EXPECT_NEAR(wheel.ContentLocalY() + entry->rectTransform().anchoredPosition.y, 0, 0.01f);
    }
}

TEST_F(WheelTest, ANonLoopingWheelScrolledBeyondItsEndsSelectsTheEndEntries) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 12), false, 3);
    struct Case {
        float localY;
        // The nearest row wins and the result is clamped to 0..11. 540 is nearer to row 5 and 560
        // to row 6, while -300 gives 0 and 4000 gives 11.
        int selected;
    } cases[] = {{-3 * kRow, 0},   {-0.4f * kRow, 0}, {5.4f * kRow, 5},
                 {5.6f * kRow, 6}, {11 * kRow, 11},   {40 * kRow, 11}};
    for (const Case& c : cases) {
        ScrollTo(wheel, c.localY);
        EXPECT_EQ(wheel.GetSelected(), c.selected) << "at " << c.localY;
    }
}

TEST_F(WheelTest, ALoopingWheelPastItsLastEntryGoesOnWithTheFirstAndJumpsBackOneCycle) {
    auto& wheel = Make(true);
    wheel.Init(Numbers(1, 12), false, 3);
    wheel.Select(11);
    Scroll(wheel).velocity = {0, 100};  // slow: below the wrap-around speed
    const float before = AnchoredY(wheel);
    // Row 11.6 is nearest to row 12, one past the last index, which in a loop of twelve is entry
    // 0.
    ScrollTo(wheel, 11.6f * kRow);
    EXPECT_EQ(wheel.GetSelected(), 0);
    // The scroll adds 60 and the jump takes away a full cycle of 1200, so the content ends 1140
    // below where it started, at row -0.4. The entries on view are the same as at row 11.6.
    EXPECT_NEAR(AnchoredY(wheel), before + 0.6f * kRow - 12 * kRow, 0.01f);
    EXPECT_FALSE(Scroll(wheel).inertia) << "a slow wrap-around stops the coasting";
    wheel.WheelTouched();
    EXPECT_TRUE(Scroll(wheel).inertia) << "until the next touch";

    // The other way, fast: the coasting goes on.
    wheel.Select(0);
    Scroll(wheel).velocity = {0, -400};
    // Row -0.6 is nearest to row -1, which wraps to index 11. At a speed of 400 the inertia stays
    // on, whereas at 100 it was switched off.
    ScrollTo(wheel, -0.6f * kRow);
    EXPECT_EQ(wheel.GetSelected(), 11);
    EXPECT_TRUE(Scroll(wheel).inertia);
}

TEST_F(WheelTest, LoopCopiesShowTheEntriesBeyondEachEnd) {
    auto& wheel = Make(true);
    wheel.Init(Numbers(1, 12), false, 3);
    // The copies do not count as entries.
    EXPECT_EQ(wheel.NumEntries(), 12);
    // Entries are found by their position as object name, and the copies carry on that numbering
    // beyond both ends. With twelve entries, positions 12 to 16 repeat "1" to "5", and -1 down to
    // -5 repeat "12" down to "8".
    auto label = [&](int position) {
        auto* entry = wheel.contentObject->Find(std::to_string(position));
        return entry ? entry->GetComponent<engine::Text>()->text : std::string("none");
    };
    EXPECT_EQ(label(12), "1");
    EXPECT_EQ(label(16), "5");
    EXPECT_EQ(label(-1), "12");
    EXPECT_EQ(label(-5), "8");
    EXPECT_EQ(label(17), "none");
}

TEST_F(WheelTest, InitWithFewerEntriesThanTheSelectionSelectsTheLastEntry) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 31), false, 3);
    wheel.Select(30);
    // Drops what the preparation reported, so that the checks below see the second Init alone.
    values.clear();
    stops = 0;
    wheel.Init(Numbers(1, 29), false, 3);
    // Index 30 does not exist among 29 entries, so the selection falls to the last one, 28, and
    // that change is reported.
    EXPECT_EQ(wheel.GetSelected(), 28);
    EXPECT_THAT(values, ElementsAre(28));
    EXPECT_EQ(stops, 1) << "Init ends with the wheel at rest";
    wheel.Init(Numbers(1, 30), false, 3);
    // The earlier index 30 is not remembered: growing the list to 30 entries leaves 28 selected.
    EXPECT_EQ(wheel.GetSelected(), 28) << "more entries keep the selection";
}

TEST_F(WheelTest, ABrakeOnTheTargetStillGlidesForItsTimeThenClicksAndReports) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 12), false, 3);
    wheel.Select(4);
    values.clear();
    click->plays = 0;
    click->playing = false;
    stops = 0;
    // The wheel already rests on entry 4, so there is no distance to cover, yet the glide must
    // take its full time.
    wheel.Brake();
    EXPECT_TRUE(wheel._isBreaking());
    // 0.8 of the braking time is still inside the glide; the further 0.4 below brings the total to
    // 1.2 and past its end. Value, click and stop are expected only then, once each.
    core.engine.StepSeconds(wheel.breakingTime * 0.8);
    EXPECT_TRUE(wheel._isBreaking());
    EXPECT_TRUE(values.empty());
    core.engine.StepSeconds(wheel.breakingTime * 0.4);
    EXPECT_FALSE(wheel._isBreaking());
    EXPECT_THAT(values, ElementsAre(4));
    EXPECT_EQ(click->plays, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(WheelTest, AFlickCoastsThenGlidesOntoTheNearestEntry) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 31), false, 3);
    wheel.Select(0);
    values.clear();
    auto& scroll = Scroll(wheel);
    // Brake is called while the content still has speed, as after a flick, so coasting comes
    // before the glide.
    scroll.velocity = {0, 1500};
    wheel.Brake();
    core.engine.StepFrames(1);
    EXPECT_TRUE(wheel._isBreaking());
    EXPECT_TRUE(values.empty()) << "still coasting";
    core.engine.StepSeconds(5);
    ASSERT_FALSE(wheel._isBreaking());
    // One report for the whole movement: entries passed on the way are not announced.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_GT(values[0], 0);
    EXPECT_EQ(values[0], wheel.GetSelected());
    EXPECT_FLOAT_EQ(wheel.ContentLocalY(), kRow * static_cast<float>(values[0]));
    EXPECT_EQ(scroll.velocity.y, 0);
}

TEST_F(WheelTest, TouchingTheWheelStopsTheGlideAtOnce) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 12), false, 3);
    // Row 3.3 lies between two entries, so the glide has some way to go when the touch arrives.
    ScrollTo(wheel, 3.3f * kRow);
    values.clear();
    wheel.Brake();
    core.engine.StepFrames(5);
    wheel.OnPointerDown({});
    EXPECT_FALSE(wheel._isBreaking());
    // Time enough for an abandoned glide to show itself by a late report.
    core.engine.StepSeconds(1);
    EXPECT_TRUE(values.empty());
}

TEST_F(WheelTest, TheClickIsNotRestartedWhileItPlays) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 12), false, 3);
    click->plays = 0;
    click->playing = true;
    // A click still playing is left alone, so the count stays at 0.
    wheel.ChangeValue(3, true);
    EXPECT_EQ(click->plays, 0);
    click->playing = false;
    // This call plays the click, and Play sets `playing` again before the next call.
    wheel.ChangeValue(3, true);
    wheel.ChangeValue(3, false);
    EXPECT_EQ(click->plays, 1);
}

TEST_F(WheelTest, AWheelStepPastTheLastEntryOfALoopingWheelEndsOnTheFirst) {
    auto& wheel = Make(true);
    wheel.Init(Numbers(1, 12), false, 3);
    wheel.Select(11);
    values.clear();
    engine::PointerEventData notch;
    notch.scrollDelta = {0, -1};  // wheel down: the next entry
    wheel.OnScroll(notch);
    core.engine.StepSeconds(1);
    EXPECT_THAT(values, ElementsAre(0));
    EXPECT_EQ(wheel.GetSelected(), 0);
    // The wheel ends on the real first entry at 0, not on its copy at row 12, where the local y
    // would be 1200.
    EXPECT_FLOAT_EQ(wheel.ContentLocalY(), 0);
    notch.scrollDelta = {0, 1};
    wheel.OnScroll(notch);
    core.engine.StepSeconds(1);
    // One notch back from entry 0 crosses the other end and arrives at 11, again with a single
    // report.
    EXPECT_THAT(values, ElementsAre(0, 11));
}

TEST_F(WheelTest, AtRestOnlyTheSelectedEntryStaysVisibleWhenFadingIsOn) {
    auto& wheel = Make(false);
    // The second argument switches the fading on; the tests around this one pass false.
    wheel.Init(Numbers(1, 12), true, 3);
    wheel.Select(2);
    wheel.WheelStopped();
    core.engine.StepSeconds(1);
    auto alpha = [&](int index) {
        return wheel.contentObject->Find(std::to_string(index))
            ->GetComponent<UIAlphaFader>()
            ->currentAlpha();
    };
    EXPECT_FLOAT_EQ(alpha(2), 1);
    EXPECT_FLOAT_EQ(alpha(1), 0);
    EXPECT_FLOAT_EQ(alpha(3), 0);
    wheel.WheelTouched();
    core.engine.StepSeconds(0.1);
    // After 0.1 s the alpha is about 0.3, a rate of roughly 3 per second, so the extra second
    // below is more than enough to reach 1.
    EXPECT_NEAR(alpha(1), 0.3f, 0.06f) << "fades in at its speed";
    core.engine.StepSeconds(1);
    EXPECT_FLOAT_EQ(alpha(1), 1);
}

TEST_F(WheelTest, ADragMovesTheWheelAndTheReleaseGlidesToAnEntry) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 31), false, 3);
    values.clear();
    engine::testing::UiDriver ui(core.engine);
    ui.StepFrames(1);
    ASSERT_TRUE(ui.Drag("Wheel", {0, 260}, 10));
    ui.StepSeconds(5);
    // The exact entry depends on the coasting, so the checks compare the last report with the
    // wheel's own state instead of a fixed index.
    ASSERT_FALSE(values.empty());
    EXPECT_GT(values.back(), 0) << "dragging up shows the later entries";
    EXPECT_EQ(values.back(), wheel.GetSelected());
    EXPECT_FLOAT_EQ(wheel.ContentLocalY(), kRow * static_cast<float>(values.back()));
}

TEST_F(WheelTest, TheMouseWheelOverTheWheelStepsOneEntryANotch) {
    auto& wheel = Make(false);
    wheel.Init(Numbers(1, 31), false, 3);
    wheel.Select(10);
    values.clear();
    core.engine.StepFrames(1);
    core.engine.input().Wheel(wheel.gameObject().ScreenCenter(), {0, -2});
    core.engine.StepSeconds(1);
    // A delta of -2 moves from 10 to 12 in one movement, and the entry passed between them is not
    // reported.
    EXPECT_THAT(values, ElementsAre(12)) << "two notches down: two entries on";
    core.engine.input().Wheel(wheel.gameObject().ScreenCenter(), {0, 1});
    core.engine.StepSeconds(1);
    EXPECT_THAT(values, ElementsAre(12, 11));
}

TEST_F(WheelTest, AMissingScrollAreaMakesTheBrakeLogAndMoveNothing) {
    auto& object = core.engine.CreateObject("Bare", &canvas);
    // Adding the component directly, not through MakeWheel, leaves it without a scroll area. Brake
    // must then log and return without entering the braking state.
    auto& wheel = object.AddComponent<UIParentalControlWheel>();
    wheel.Brake();
    EXPECT_EQ(log.Count("Missing Scroll Rect"), 1u);
    EXPECT_FALSE(wheel._isBreaking());
}

TEST_F(WheelTest, AnEntryWithoutALabelLogsAndStaysBlank) {
    auto& object = core.engine.CreateObject("Entry", &canvas);
    auto& marker = object.AddComponent<Corvax::Core::AgeVerification::UIWheelEntryMarker>();
    marker.Init("5", 5);
    EXPECT_EQ(log.Count("Missing Text Object"), 1u);
    // Wheel entries are looked up by position name, but here the object keeps its own name, so a
    // failed Init changes nothing about it.
    EXPECT_EQ(object.name(), "Entry");
}

}  // namespace wheel_test
