#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "ui/ShrinkAndRepositionForWidescreen.h"
#include "ui/ShrinkForWidescreen.h"
#include "ui/WidescreenLayout.h"

namespace uitest {
namespace {

using engine::Vector2;
using engine::Vector3;
using kelvan::WidescreenLayout;

struct Widescreen : UiFixture {};

TEST_F(Widescreen, OnlyScreensWiderThanTheLimitShrinkAndOnlyTheRepositionerMoves) {
    struct Case {
        float aspectRatio;
        bool wide;
    };
    for (const Case& c : {Case{4.0f / 3, false}, Case{1.7f, false}, Case{1.71f, true},
                          Case{16.0f / 9, true}, Case{2.1f, true}}) {
        WidescreenLayout::SetAspectRatio(engine, c.aspectRatio);
        auto& plain = Make("Plain");
        plain.rectTransform().anchoredPosition = {200, -100};
        plain.AddComponent<kelvan::ShrinkForWidescreen>();
        auto& moved = Make("Moved");
        moved.rectTransform().anchoredPosition = {200, -100};
        moved.AddComponent<kelvan::ShrinkAndRepositionForWidescreen>();
        Frames(1);

        const float s = c.wide ? 0.85f : 1.0f;
        EXPECT_EQ(plain.rectTransform().localScale, (Vector3{s, s, s})) << c.aspectRatio;
        EXPECT_EQ(plain.rectTransform().anchoredPosition, (Vector2{200, -100})) << c.aspectRatio;
        EXPECT_EQ(moved.rectTransform().localScale, (Vector3{s, s, s})) << c.aspectRatio;
        EXPECT_EQ(moved.rectTransform().anchoredPosition, (Vector2{200 * s, -100 * s}))
            << c.aspectRatio;
        engine.Destroy(plain);
        engine.Destroy(moved);
    }
}

TEST_F(Widescreen, ShrinksOnceOnlyWhenStarted) {
    WidescreenLayout::SetAspectRatio(engine, 2.0f);
    auto& o = Make("Logo");
    auto& c = o.AddComponent<kelvan::ShrinkAndRepositionForWidescreen>();
    c.resizeFactor = 0.5f;
    o.rectTransform().anchoredPosition = {100, 100};
    Frames(3);
    EXPECT_EQ(o.rectTransform().anchoredPosition, (Vector2{50, 50}));
    o.SetActive(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(o.rectTransform().anchoredPosition, (Vector2{50, 50}));
}

TEST_F(Widescreen, UntilTheAppMeasuredTheScreenItsOwnShapeCounts) {
    engine.screen().width = 1024;
    engine.screen().height = 768;
    EXPECT_FALSE(WidescreenLayout::IsWidescreen(engine));
    engine.screen().width = 1280;
    engine.screen().height = 720;
    EXPECT_TRUE(WidescreenLayout::IsWidescreen(engine));
    WidescreenLayout::SetAspectRatio(engine, 1.5f);
    EXPECT_FALSE(WidescreenLayout::IsWidescreen(engine));
}

TEST_F(Widescreen, AnUnusableRatioIsLoggedAndIgnored) {
    WidescreenLayout::SetAspectRatio(engine, 1.5f);
    for (float bad : {0.0f, -1.8f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        WidescreenLayout::SetAspectRatio(engine, bad);
        EXPECT_FLOAT_EQ(WidescreenLayout::AspectRatio(engine), 1.5f) << bad;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

}  // namespace
}  // namespace uitest
