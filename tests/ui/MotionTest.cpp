#include <memory>

#include "UiFixture.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "ui/AnimateBackgroundObject.h"
#include "ui/LocalPosition.h"
#include "ui/MoveObject.h"
#include "ui/MoveObjectAndRepeat.h"
#include "ui/RepositionWhenOffScreen.h"
#include "ui/RotateObject.h"
#include "ui/RotateObjectContinuously.h"

namespace uitest {
namespace {

using engine::Vector2;
using engine::Vector3;

struct Motion : UiFixture {
    Vector2& At(engine::GameObject& o) { return o.rectTransform().anchoredPosition; }
};

TEST_F(Motion, MoveObjectTravelsOnceSnapsToTheEndAndTurnsItselfOff) {
    auto& o = Make("Cloud");
    o.SetActive(false);
    auto& m = o.AddComponent<kelvan::MoveObject>();
    m.start = {0, 0};
    m.end = {300, -60};
    m.duration = 1.0f;
    o.SetActive(true);
    EXPECT_EQ(At(o), (Vector2{0, 0}));
    Frames(30);
    EXPECT_NEAR(At(o).x, 150.0f, 0.01f);
    EXPECT_NEAR(At(o).y, -30.0f, 0.01f);
    Frames(30);
    EXPECT_EQ(At(o), (Vector2{300, -60}));
    EXPECT_FALSE(m.enabled());
    m.SetEnabled(true);
    EXPECT_EQ(At(o), (Vector2{0, 0})) << "enabling it again restarts";
}

TEST_F(Motion, MoveObjectAndRepeatGoesRestsComesBackForever) {
    auto& o = Make("Hand");
    o.SetActive(false);
    auto& m = o.AddComponent<kelvan::MoveObjectAndRepeat>();
    m.start = {0, 0};
    m.end = {90, 30};
    m.duration = 3.0f;
    o.SetActive(true);
    struct Mark {
        int frame;
        Vector2 at;
        int stage;
    };
    int now = 0;
    for (const Mark& k : {Mark{30, {45, 15}, 0}, Mark{60, {90, 30}, 1}, Mark{90, {90, 30}, 1},
                          Mark{150, {45, 15}, 2}, Mark{180, {0, 0}, 0}, Mark{210, {45, 15}, 0},
                          Mark{30 * 60 + 30, {45, 15}, 0}}) {
        Frames(k.frame - now);
        now = k.frame;
        EXPECT_NEAR(At(o).x, k.at.x, 0.05f) << "frame " << k.frame;
        EXPECT_NEAR(At(o).y, k.at.y, 0.05f) << "frame " << k.frame;
        EXPECT_EQ(m.stage(), k.stage) << "frame " << k.frame;
    }
}

TEST_F(Motion, MoveObjectAndRepeatKeepsItsRhythmWhenStagesEndBetweenFrames) {
    auto& o = Make("Hand");
    o.SetActive(false);
    auto& m = o.AddComponent<kelvan::MoveObjectAndRepeat>();
    m.end = {90, 30};
    m.duration = 0.125f;  // two and a half frames a stage
    o.SetActive(true);
    Frames(150);  // twenty whole rounds
    EXPECT_EQ(m.stage(), 0);
    EXPECT_NEAR(At(o).x, 0.0f, 1.0f);
}

TEST_F(Motion, RepositionWhenOffScreenJumpsOnlyWithinFiveOfTheMark) {
    struct Case {
        float x;
        float expected;
    };
    for (const Case& c : {Case{1093.9f, 1093.9f}, Case{1095.0f, -300.0f}, Case{1100.0f, -300.0f},
                          Case{1104.9f, -300.0f}, Case{1105.5f, 1105.5f}}) {
        auto& o = Make("Bird");
        auto& r = o.AddComponent<kelvan::RepositionWhenOffScreen>();
        r.offScreenX = 1100;
        r.repositionedX = -300;
        At(o) = {c.x, 42};
        Frames(1);
        EXPECT_EQ(At(o), (Vector2{c.expected, 42})) << c.x;
        engine.Destroy(o);
    }
}

TEST_F(Motion, LocalPositionCountsTheAnchors) {
    auto& parent = Make("Strip");
    parent.rectTransform().sizeDelta = {1000, 200};
    auto& child = Make("Star", &parent);
    child.rectTransform().anchorMin = child.rectTransform().anchorMax = {0, 0.5f};
    At(child) = {100, 10};
    EXPECT_NEAR(kelvan::LocalPosition(child).x, -400.0f, 1e-3f);
    EXPECT_NEAR(kelvan::LocalPosition(child).y, 10.0f, 1e-3f);
    kelvan::SetLocalPosition(child, {-200, 10});
    EXPECT_NEAR(At(child).x, 300.0f, 1e-3f);
}

struct Background : Motion {
    engine::GameObject* object = nullptr;
    kelvan::AnimateBackgroundObject* anim = nullptr;
    void MakeDecoration(float x, float deltaX, float refreshTime) {
        object = &Make("Balloon");
        object->rectTransform().sizeDelta = {100, 100};
        object->rectTransform().localScale = {2, 2, 2};
        object->SetActive(false);
        anim = &object->AddComponent<kelvan::AnimateBackgroundObject>();
        anim->deltaX = deltaX;
        anim->refreshTime = refreshTime;
        At(*object) = {x, 0};
        object->SetActive(true);
    }
};

TEST_F(Background, StepsEveryRefreshAndReentersFromTheLeftOncePastTheRightEdge) {
    MakeDecoration(1150, 100, 0.5f);
    EXPECT_EQ(object->rectTransform().localScale, (Vector3{1, 1, 1}));
    Frames(29);
    EXPECT_FLOAT_EQ(At(*object).x, 1150.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(At(*object).x, 1250.0f) << "1150 was not yet past 100 + 1024 + 50";
    Seconds(0.5);
    EXPECT_NEAR(At(*object).x, -200.0f, 1e-3f);
    Seconds(0.5);
    EXPECT_NEAR(At(*object).x, -100.0f, 1e-3f);
}

TEST_F(Background, AGrowingDecorationGrowsEachStepAndGoesAwayPastSevenHundred) {
    MakeDecoration(650, 100, 0.5f);
    anim->deltaScale = 1.1f;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(At(*object).x, 750.0f);
    EXPECT_FLOAT_EQ(object->rectTransform().localScale.x, 1.1f);
    Seconds(0.5);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(object->rectTransform().localScale.x, 1.1f);
}

TEST_F(Background, TurnsBackEachTimeItsReverseTimeHasPassed) {
    MakeDecoration(0, 10, 0.25f);
    anim->deltaY = 4;
    anim->doReverseDirection = true;
    anim->doReverseDirectionTime = 1.0f;
    Seconds(1.0);
    EXPECT_NEAR(At(*object).x, 40.0f, 1e-3f);
    Seconds(1.0);
    EXPECT_NEAR(At(*object).x, 0.0f, 1e-3f) << "four steps back";
    EXPECT_NEAR(At(*object).y, 0.0f, 1e-3f);
    Seconds(0.5);
    EXPECT_NEAR(At(*object).x, 20.0f, 1e-3f) << "and forth again";
}

TEST_F(Background, DisablingStopsTheDrift) {
    MakeDecoration(0, 10, 0.25f);
    Seconds(0.5);
    anim->SetEnabled(false);
    Seconds(2);
    EXPECT_NEAR(At(*object).x, 20.0f, 1e-3f);
}

TEST_F(Motion, RotateObjectTurnsOnceClockwiseForAsLongAsItsClipLasts) {
    auto audio = std::make_unique<backends::RecordingAudioOutput>(
        [this] { return engine.time().timeAsDouble; });
    audio->SetClipLength("Audio/SFX/SFX_Oil", 2.0);
    engine.platform().Provide<platform::AudioOutput>(std::move(audio));
    auto& o = Make("OilCan");
    auto& r = o.AddComponent<kelvan::RotateObject>();
    r.audioClip = "Audio/SFX/SFX_Oil";
    Frames(1);
    EXPECT_FLOAT_EQ(r.rotationTime, 2.0f);
    EXPECT_EQ(o.rectTransform().localEulerAngles.z, 0.0f) << "nothing turns until asked";

    r.StartRotation();
    Frames(60);
    EXPECT_NEAR(o.rectTransform().localEulerAngles.z, -180.0f, 0.01f);
    Frames(30);
    EXPECT_NEAR(o.rectTransform().localEulerAngles.z, -270.0f, 0.01f);
    Frames(30);
    EXPECT_EQ(o.rectTransform().localEulerAngles.z, 0.0f) << "a whole turn ends upright";
    EXPECT_FALSE(r.isRotating());
}

TEST_F(Motion, RotateObjectWithoutItsClipWarnsAndTurnsAtOnce) {
    auto& o = Make("OilCan");
    auto& r = o.AddComponent<kelvan::RotateObject>();
    r.audioClip = "Audio/SFX/Missing";
    Frames(1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Audio/SFX/Missing"));
    r.StartRotation();
    Frames(1);
    EXPECT_FALSE(r.isRotating());
    EXPECT_EQ(o.rectTransform().localEulerAngles.z, 0.0f);
}

TEST_F(Motion, RotateContinuouslyStepsEveryTickAndWrapsYAndZ) {
    auto& o = Make("Gear");
    auto& r = o.AddComponent<kelvan::RotateObjectContinuously>();
    r.deltaRotation = {5, 100, -100};
    Frames(5);
    EXPECT_EQ(o.rectTransform().localEulerAngles, (Vector3{0, 0, 0}));
    Frames(1);
    EXPECT_EQ(o.rectTransform().localEulerAngles, (Vector3{5, 100, -100}));
    Frames(54);  // one second in all
    const Vector3 angles = o.rectTransform().localEulerAngles;
    EXPECT_NEAR(angles.x, 50.0f, 1e-3f) << "x is not wrapped";
    EXPECT_NEAR(angles.y, 280.0f, 1e-3f);
    EXPECT_NEAR(angles.z, -280.0f, 1e-3f);
}

}  // namespace
}  // namespace uitest
