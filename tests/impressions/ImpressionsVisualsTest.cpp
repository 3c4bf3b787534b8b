#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "impressions/KelvaneBodyController.h"
#include "impressions/KelvaneQuestionMark.h"
#include "impressions/OptionButtonController.h"
#include "ui/GrowIntoPosition.h"

namespace impressionstest {
namespace {

using kelvan::KelvaneQuestionMark;

// A bare engine with one scene to hang the pieces on.
struct Visuals : ::testing::Test {
    engine::Engine engine;
    Visuals() {
        engine.RegisterScene("Scene", [](engine::Engine&) {});
        engine.LoadScene("Scene");
        engine.StepFrames(1);
    }
    float ScaleOf(const engine::GameObject& object) const {
        return object.rectTransform().localScale.x;
    }
};

class QuestionMarkFromAnyScale : public Visuals, public ::testing::WithParamInterface<float> {};

TEST_P(QuestionMarkFromAnyScale, ReachesSizeOneAfterItsPopAndHoldsIt) {
    auto& object = engine.CreateObject("mark");
    object.SetActive(false);
    const float start = GetParam();
    object.rectTransform().localScale = {start, start, start};
    auto& mark = object.AddComponent<KelvaneQuestionMark>();
    object.SetActive(true);
    EXPECT_EQ(mark.currState, KelvaneQuestionMark::state::ENLARGE0);
    EXPECT_EQ(mark.originalScale.x, start);
    engine.StepSeconds(0.2);
    if (start != 1.0f) {
        EXPECT_NE(ScaleOf(object), start) << "it is on its way";
    }
    engine.StepSeconds(0.17);
    EXPECT_FLOAT_EQ(ScaleOf(object), 1.0f);
    // Both pulse phases aim at 1, so it stays there while it shows.
    for (int frame = 0; frame < 120; ++frame) {
        engine.StepFrames(1);
        ASSERT_FLOAT_EQ(ScaleOf(object), 1.0f) << "frame " << frame;
        ASSERT_FLOAT_EQ(object.rectTransform().localScale.y, 1.0f);
    }
    EXPECT_NE(mark.currState, KelvaneQuestionMark::state::IDLE);
}

INSTANTIATE_TEST_SUITE_P(Start, QuestionMarkFromAnyScale,
                         ::testing::Values(0.0f, 0.4f, 1.0f, 2.5f));

TEST_F(Visuals, AQuestionMarkPhaseOfNoLengthEndsOnTheNextFrame) {
    auto& object = engine.CreateObject("mark");
    auto& mark = object.AddComponent<KelvaneQuestionMark>();
    mark.grow0Duration = 0;
    mark.grow1Duration = 0.5f;
    mark.grow1Size = 2.0f;
    object.SetActive(false);
    object.SetActive(true);
    engine.StepFrames(1);
    EXPECT_EQ(mark.currState, KelvaneQuestionMark::state::SHRINK0);
    engine.StepFrames(1);
    EXPECT_EQ(mark.currState, KelvaneQuestionMark::state::ENLARGE1);
    int frames = 0;
    while (mark.currState == KelvaneQuestionMark::state::ENLARGE1 && frames < 60) {
        engine.StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "half a second of growing";
    EXPECT_EQ(mark.currState, KelvaneQuestionMark::state::SHRINK0) << "the pulse goes on";
    EXPECT_FLOAT_EQ(ScaleOf(object), 2.0f);
    // The shrink of no length passes in a frame and leaves the size alone.
    engine.StepFrames(1);
    EXPECT_EQ(mark.currState, KelvaneQuestionMark::state::ENLARGE1);
    EXPECT_FLOAT_EQ(ScaleOf(object), 2.0f);
}

TEST_F(Visuals, AQuestionMarkShrinksAwayFromWhereItIsAndStops) {
    auto& object = engine.CreateObject("mark");
    auto& mark = object.AddComponent<KelvaneQuestionMark>();
    engine.StepSeconds(1);
    mark.Shrink();
    EXPECT_EQ(mark.currState, KelvaneQuestionMark::state::SHRINK1);
    engine.StepSeconds(0.2);
    EXPECT_GT(ScaleOf(object), 0.0f);
    EXPECT_LT(ScaleOf(object), 1.0f);
    engine.StepSeconds(0.2);
    EXPECT_EQ(mark.currState, KelvaneQuestionMark::state::IDLE);
    EXPECT_EQ(ScaleOf(object), 0.0f);
    engine.StepSeconds(0.5);
    EXPECT_EQ(ScaleOf(object), 0.0f);
}

TEST_F(Visuals, TheFigureShowsExactlyOneLookAfterEachCall) {
    auto& figure = engine.CreateObject("figure");
    auto& body = figure.AddComponent<kelvan::KelvaneBodyController>();
    std::vector<engine::GameObject*> looks;
    for (const char* name : {"wheel", "wrong", "correct", "question"})
        looks.push_back(&engine.CreateObject(name, &figure));
    body.wheelImage = looks[0]->weak();
    body.wrongImage = looks[1]->weak();
    body.correctImage = looks[2]->weak();
    body.questionMarkImage = looks[3]->weak();
    struct Call {
        void (kelvan::KelvaneBodyController::*show)();
        int shown;
    };
    for (const Call call : {Call{&kelvan::KelvaneBodyController::ShowQuestionMarkImage, 3},
                            Call{&kelvan::KelvaneBodyController::ShowWheelImage, 0},
                            Call{&kelvan::KelvaneBodyController::ShowCorrectImage, 2},
                            Call{&kelvan::KelvaneBodyController::ShowIncorrectImage, 1},
                            Call{&kelvan::KelvaneBodyController::ShowIncorrectImage, 1}}) {
        (body.*call.show)();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(looks[k]->activeSelf(), k == call.shown) << looks[k]->name();
    }
}

struct OptionButton : Visuals {
    kelvan::OptionButtonController* option = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;
    OptionButton() {
        auto& button = engine.CreateObject("option");
        background = &button.AddComponent<engine::Image>();
        option = &button.AddComponent<kelvan::OptionButtonController>();
        option->defaultSprite = "default";
        option->selectedSprite = "selected";
        option->questionMarkSprite = "question";
        auto& iconObject = engine.CreateObject("icon", &button);
        icon = &iconObject.AddComponent<engine::Image>();
        iconObject.AddComponent<kelvan::GrowIntoPosition>();
        option->iconImage = engine::Weak<engine::Image>(icon, icon->lifeToken());
        option->ResetIconSprite();
    }
    float IconScale() const { return icon->rectTransform().localScale.x; }
};

TEST_F(OptionButton, AnIconGrowsInAgainEachTimeItIsSet) {
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(IconScale(), 0.0f);
    option->SetIconSprite("happy");
    EXPECT_EQ(icon->sprite, "happy");
    EXPECT_TRUE(icon->gameObject().activeSelf());
    engine.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
    option->ShrinkIcon();
    engine.StepSeconds(0.4);
    EXPECT_EQ(IconScale(), 0.0f);
    // Shown again while it stays visible: the grow replays from where the icon is.
    option->SetIconSprite("sad");
    engine.StepSeconds(0.1);
    EXPECT_GT(IconScale(), 0.0f);
    EXPECT_LT(IconScale(), 1.0f);
    EXPECT_EQ(icon->GetComponent<kelvan::GrowIntoPosition>()->state(),
              kelvan::GrowIntoPosition::State::ENLARGE0);
}

TEST_F(OptionButton, TheQuestionMarkHidingAndTheBackgroundsChangeOnlyWhatTheySay) {
    option->SetQuestionMarkSprite();
    EXPECT_EQ(icon->sprite, "question");
    EXPECT_TRUE(icon->gameObject().activeSelf());
    option->HideIconSprite();
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(icon->sprite, "question");
    option->SetSelectedBGSprite();
    EXPECT_EQ(background->sprite, "selected");
    option->SetDefaultBGSprite();
    EXPECT_EQ(background->sprite, "default");
    engine.StepSeconds(0.4);
    option->ResetIconSprite();
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(IconScale(), 0.0f);
}

}  // namespace
}  // namespace impressionstest
