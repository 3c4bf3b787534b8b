/*
 * Drives the ring of lights and the two turning circles of the searching popup in a bare engine,
 * without the pairing scene. The fixture builds a hidden popup and gives the controller its parts,
 * speeds and light template; showing the popup is what makes the controller build its lights and
 * start moving. The tests then step the engine and read the result from the objects' transforms
 * and active flags. Anything a test changes in the controller's set-up has to be changed before
 * the first Show, because the ring is built once and reused.
 */
#include "pairing/SearchingPopupController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace pairingtest {
namespace {

constexpr float kRadius = 150.0f;
constexpr float kLightDelay = 0.1f;

// A hidden popup holding the searching graphic, with a light template of the usual shape.
struct SearchingPopup : ::testing::Test {
    // Declared first because the objects below are created from it; as members are destroyed in
    // reverse order, it also outlives the references to them.
    engine::Engine engine;
    engine::GameObject& popup = engine.CreateObject("holdNearToyPopup");
    engine::GameObject& graphic = engine.CreateObject("SearchingGraphic", &popup);
    engine::GameObject& lightsParent = engine.CreateObject("SearchingLights", &graphic);
    engine::GameObject& outer = engine.CreateObject("OuterCircle", &graphic);
    engine::GameObject& inner = engine.CreateObject("InnerCircle", &graphic);
    kelvan::SearchingPopupController* searching = nullptr;

    SearchingPopup() {
        // Hidden before the controller is added, so that adding it does not yet build the ring.
        popup.SetActive(false);
        searching = &graphic.AddComponent<kelvan::SearchingPopupController>();
        // Makes one light under the given parent. Its scale of 2 differs from the 1 expected
        // later, which makes the controller's reset visible. The order of the children matters:
        // LitLights takes child 0 as the unlit look and child 1 as the lit one.
        searching->searchingLightTemplate = [](engine::GameObject& parent) -> engine::GameObject& {
            auto& light = parent.engine().CreateObject("Template", &parent);
            light.rectTransform().anchoredPosition = {0, kRadius};
            light.rectTransform().localScale = {2, 2, 2};
            parent.engine().CreateObject("Unlit", &light);
            parent.engine().CreateObject("Lit", &light).SetActive(false);
            return light;
        };
        searching->searchingLightsParent = lightsParent.weak();
        searching->outerCircle = outer.weak();
        searching->innerCircle = inner.weak();
        searching->outerCircleSpeed = 2.0f;
        searching->innerCircleSpeed = -3.0f;
        searching->lightDelaySec = kLightDelay;
        // A start other than zero shows whether the turning adds to the angle already there or
        // overwrites it.
        outer.rectTransform().localEulerAngles.z = 10.0f;
        engine.StepFrames(1);
    }

    // Uses at(), so an index beyond the ring throws instead of reading past its end.
    engine::GameObject& Light(int i) const {
        return *searching->lights().at(static_cast<std::size_t>(i)).get();
    }
    // The indices of the lights showing their lit look.
    std::vector<int> LitLights() const {
        std::vector<int> lit;
        for (int i = 0; i < static_cast<int>(searching->lights().size()); ++i)
            if (Light(i).GetChild(1)->activeSelf()) {
                // The two looks exclude each other: a light that shows both fails here, whichever
                // test asked.
                EXPECT_FALSE(Light(i).GetChild(0)->activeSelf()) << "light " << i;
                lit.push_back(i);
            }
        return lit;
    }
    // The frame after activation gives the controller its first update before a test looks.
    void Show() {
        popup.SetActive(true);
        engine.StepFrames(1);
    }
};

TEST_F(SearchingPopup, NothingIsBuiltBeforeThePopupIsShown) {
    EXPECT_TRUE(searching->lights().empty());
    EXPECT_EQ(lightsParent.childCount(), 0u);
}

TEST_F(SearchingPopup, FifteenLightsSitTwentyFourDegreesApartClockwiseFromTheTop) {
    Show();
    ASSERT_EQ(searching->lights().size(), 15u);
    for (int i = 0; i < 15; ++i) {
        const auto& light = Light(i);
        // Room for exactly seven characters and the terminator, as in "Light14".
        char name[8];
        std::snprintf(name, sizeof name, "Light%02d", i);
        EXPECT_EQ(light.name(), name);
        EXPECT_EQ(light.parent(), &lightsParent);
        const auto& rect = light.rectTransform();
        // Angles run anticlockwise from the right, so starting at 90 and subtracting goes
        // clockwise from the top. Light 1 is at 66 degrees, which puts it at about (61, 137) for a
        // radius of 150.
        const double a = (90.0 - 24.0 * i) * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(rect.anchoredPosition.x, kRadius * std::cos(a), 1e-3) << name;
        EXPECT_NEAR(rect.anchoredPosition.y, kRadius * std::sin(a), 1e-3) << name;
        EXPECT_EQ(rect.localScale.x, 1.0f);
        EXPECT_EQ(rect.localScale.z, 1.0f);
        // The x and y angles are 1, not 0; z alone depends on the index, from 0 for the first
        // light down to -336 for light 14, and is not wrapped into a positive range.
        EXPECT_EQ(rect.localEulerAngles.x, 1.0f);
        EXPECT_EQ(rect.localEulerAngles.y, 1.0f);
        EXPECT_NEAR(rect.localEulerAngles.z, -24.0f * i, 1e-4) << name;
    }
    EXPECT_NEAR(Light(0).rectTransform().anchoredPosition.x, 0, 1e-3) << "light 0 at the top";
    EXPECT_GT(Light(1).rectTransform().anchoredPosition.x, 0) << "light 1 to its right";
}

// Steps frame by frame and notes each change of the lit light with its time, which checks the
// order, the spacing and that no frame shows two lights or none.
TEST_F(SearchingPopup, TheChaseLightsOneLightAtATimeAndWrapsAfterTheLast) {
    Show();
    std::vector<int> order{searching->currentLight()};
    std::vector<double> changes;
    // Fifteen lights and two more, enough to see the chase go from 14 back to 0 and on to 1.
    while (order.size() < 17) {
        engine.StepFrames(1);
        const auto lit = LitLights();
        ASSERT_EQ(lit.size(), 1u) << "after " << order.size() << " lights";
        EXPECT_EQ(lit[0], searching->currentLight());
        if (lit[0] != order.back()) {
            order.push_back(lit[0]);
            changes.push_back(engine.time().timeAsDouble);
        }
    }
    EXPECT_THAT(order,
                ::testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1));
    // A change can be seen no sooner than the next frame, so the gap may differ from the delay by
    // one frame at 60 per second.
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_NEAR(changes[i] - changes[i - 1], kLightDelay, 1.0 / 60 + 1e-6);
}

TEST_F(SearchingPopup, TheCirclesTurnByTheirSpeedEveryTwentiethOfASecond) {
    Show();
    engine.StepSeconds(1.0);
    // A step of a twentieth of a second makes 20 steps: the outer circle goes from 10 to 50
    // degrees and the inner from 0 to -60. The tolerances below allow one step more or less.
    const float steps = std::round(1.0f / kelvan::SearchingPopupController::CIRCLE_STEP_SEC);
    EXPECT_NEAR(outer.rectTransform().localEulerAngles.z, 10.0f + 2.0f * steps, 2.0f + 1e-3);
    EXPECT_NEAR(inner.rectTransform().localEulerAngles.z, -3.0f * steps, 3.0f + 1e-3);
    EXPECT_LT(inner.rectTransform().localEulerAngles.z, 0) << "a negative speed turns back";
}

TEST_F(SearchingPopup, HidingStopsEverythingAndShowingAgainStartsAfreshOnTheSameRing) {
    Show();
    // At 0.1 s a light the chase is about five lights on, so the light left lit on hiding cannot
    // be mistaken for the first.
    engine.StepSeconds(0.55);
    popup.SetActive(false);
    const float outerAngle = outer.rectTransform().localEulerAngles.z;
    engine.StepSeconds(1);
    // Compared exactly, since a hidden popup must not take even one step.
    EXPECT_EQ(outer.rectTransform().localEulerAngles.z, outerAngle);
    ASSERT_EQ(LitLights().size(), 1u);
    EXPECT_NE(LitLights()[0], 0);

    Show();
    EXPECT_EQ(searching->lights().size(), 15u) << "the ring is built once";
    EXPECT_EQ(lightsParent.childCount(), 15u);
    // The chase begins again at light 0 rather than going on from where it was hidden, which also
    // means the light left lit has been put out.
    EXPECT_THAT(LitLights(), ::testing::ElementsAre(0));
    engine.StepSeconds(0.2);
    EXPECT_NE(outer.rectTransform().localEulerAngles.z, outerAngle);
}

// The circles do not depend on the lights: with no template the ring stays empty and the current
// light is -1, yet the outer circle moves on from its 10 degrees.
TEST_F(SearchingPopup, AMissingTemplateLeavesAnEmptyRingThatStillTurns) {
    searching->searchingLightTemplate = nullptr;
    Show();
    EXPECT_TRUE(searching->lights().empty());
    EXPECT_EQ(searching->currentLight(), -1);
    engine.StepSeconds(0.5);
    EXPECT_GT(outer.rectTransform().localEulerAngles.z, 10.0f);
}

}  // namespace
}  // namespace pairingtest
