#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "ui/ChangeSprite.h"
#include "ui/CycleThroughSpriteArray.h"
#include "ui/CycleThroughSpriteArrayNumTimes.h"
#include "ui/FlashSprite.h"
#include "ui/PulseImage.h"

namespace uitest {
namespace {

using Pictures = std::vector<std::string>;

struct Sprites : UiFixture {
    engine::Image* image = nullptr;

    template <typename T>
    T& MakeAnimation(const Pictures& pictures) {
        auto& o = Make("Anim");
        image = &o.AddComponent<engine::Image>();
        o.SetActive(false);
        auto& a = o.AddComponent<T>();
        a.spriteArray = pictures;
        o.SetActive(true);
        return a;
    }
    // The pictures shown over the frames, each change once.
    Pictures Run(int frames) {
        Pictures shown{image->sprite};
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (image->sprite != shown.back()) shown.push_back(image->sprite);
        }
        return shown;
    }
};

TEST_F(Sprites, ChangeSpriteStepsEveryDelayAndWraps) {
    auto& a = MakeAnimation<kelvan::ChangeSprite>({"A", "B", "C"});
    a.delay = 0.5f;
    EXPECT_EQ(image->sprite, "A");
    Frames(29);
    EXPECT_EQ(image->sprite, "A");
    Frames(1);
    EXPECT_EQ(image->sprite, "B");
    EXPECT_EQ(Run(60), (Pictures{"B", "C", "A"}));
}

TEST_F(Sprites, StopAnimationReturnTo0ShowsTheFirstPictureAndHolds) {
    auto& a = MakeAnimation<kelvan::ChangeSprite>({"A", "B", "C"});
    a.delay = 0.25f;
    Seconds(0.5);
    EXPECT_EQ(image->sprite, "C");
    a.StopAnimationReturnTo0();
    EXPECT_EQ(image->sprite, "A");
    Seconds(2);
    EXPECT_EQ(image->sprite, "A");
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.isAnimating()) << "showing it again restarts";
}

TEST_F(Sprites, CycleRunsAtItsFrameRateUntilStopped) {
    auto& a = MakeAnimation<kelvan::CycleThroughSpriteArray>({"A", "B", "C"});
    // 12 pictures a second: one every 5 frames.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(a.shownIndex(), i % 3) << i;
        Frames(5);
    }
    a.StopCycling();
    const int held = a.shownIndex();
    Seconds(1);
    EXPECT_EQ(a.shownIndex(), held);
}

TEST_F(Sprites, CycleAtNoFrameRateHoldsTheFirstPicture) {
    auto& a = MakeAnimation<kelvan::CycleThroughSpriteArray>({"A", "B"});
    a.fps = 0;
    Seconds(1);
    EXPECT_EQ(image->sprite, "A");
}

TEST_F(Sprites, CycleANumberOfTimesShowsEveryPictureThatOftenAndStopsOnTheLast) {
    struct Case {
        int times;
        Pictures shown;
    };
    for (const Case& c : {Case{1, {"A", "B", "C"}}, Case{2, {"A", "B", "C", "A", "B", "C"}}}) {
        auto& a = MakeAnimation<kelvan::CycleThroughSpriteArrayNumTimes>({"A", "B", "C"});
        a.numTimesToCycle = c.times;
        EXPECT_EQ(Run(120), c.shown) << c.times;
        EXPECT_FALSE(a.isAnimating()) << c.times;
        engine.Destroy(a.gameObject());
        Frames(1);
    }
}

TEST_F(Sprites, AHitchSkipsPicturesYetStillStopsOnTheLast) {
    auto& a = MakeAnimation<kelvan::CycleThroughSpriteArrayNumTimes>({"A", "B", "C"});
    a.numTimesToCycle = 1;
    a.fps = 30;
    engine.Frame(0.3);  // nine pictures' worth in one frame
    EXPECT_EQ(image->sprite, "C");
    EXPECT_FALSE(a.isAnimating());
}

TEST_F(Sprites, StopCyclingEndsACountedCycleEarly) {
    auto& a = MakeAnimation<kelvan::CycleThroughSpriteArrayNumTimes>({"A", "B", "C"});
    a.numTimesToCycle = 5;
    Frames(5);
    a.StopCycling();
    Seconds(2);
    EXPECT_EQ(image->sprite, "B");
}

TEST_F(Sprites, AnAnimationWithoutPicturesWarnsAndShowsNothing) {
    MakeAnimation<kelvan::CycleThroughSpriteArray>({});
    Seconds(1);
    EXPECT_EQ(image->sprite, "");
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no pictures"));
}

TEST_F(Sprites, FlashSpriteHidesAtOnceThenBlinksEveryDelayForAsLongAsItLives) {
    auto& o = Make("Arrow");
    auto& img = o.AddComponent<engine::Image>();
    img.color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto& f = o.AddComponent<kelvan::FlashSprite>();
    f.delay = 0.5f;
    Frames(1);
    EXPECT_EQ(img.color.a, 0.0f);
    Frames(30);
    EXPECT_EQ(img.color, engine::Color::White());
    Seconds(0.5);
    EXPECT_EQ(img.color.a, 0.0f);
    o.SetActive(false);
    o.SetActive(true);
    Seconds(0.5);
    EXPECT_EQ(img.color, engine::Color::White()) << "it goes on blinking after being hidden";
}

struct Pulse : UiFixture {
    engine::Image* image = nullptr;
    kelvan::PulseImage* pulse = nullptr;
    void SetUp() override {
        image = &Make("Glow").AddComponent<engine::Image>();
        image->color = {0.5f, 0.5f, 0.5f, 0.1f};
        auto& holder = Make("Pulse");
        holder.SetActive(false);
        pulse = &holder.AddComponent<kelvan::PulseImage>();
        pulse->SetImage(image);
    }
};

TEST_F(Pulse, FadesDownRestsFadesUpRestsAndRepeats) {
    pulse->gameObject().SetActive(true);
    EXPECT_EQ(image->color, engine::Color::White());
    struct Mark {
        double at;
        float alpha;
    };
    double now = 0;
    for (const Mark& m : {Mark{0.25, 0.7f}, Mark{0.5, 0.4f}, Mark{1.1, 0.4f}, Mark{1.45, 0.7f},
                          Mark{1.7, 1.0f}, Mark{2.3, 1.0f}, Mark{2.65, 0.7f}, Mark{2.9, 0.4f}}) {
        Seconds(m.at - now);
        now = m.at;
        EXPECT_NEAR(image->color.a, m.alpha, 0.021f) << "at " << m.at;
    }
}

TEST_F(Pulse, DisablingStopsThePulse) {
    pulse->gameObject().SetActive(true);
    Seconds(0.25);
    pulse->SetEnabled(false);
    const float held = image->color.a;
    Seconds(3);
    EXPECT_EQ(image->color.a, held);
    pulse->SetEnabled(true);
    EXPECT_EQ(image->color, engine::Color::White());
}

TEST_F(Pulse, WithoutAnImageItWarnsAndDoesNothing) {
    pulse->SetImage(nullptr);
    pulse->gameObject().SetActive(true);
    Seconds(1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no image"));
    EXPECT_EQ(image->color.a, 0.1f);
}

}  // namespace
}  // namespace uitest
