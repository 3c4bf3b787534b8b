#include <vector>

#include "UiFixture.h"
#include "ui/EnlargeAndShrink.h"
#include "ui/GrowIntoPosition.h"
#include "ui/ShrinkAndRestore.h"

namespace uitest {
namespace {

using engine::Vector3;
using kelvan::GrowIntoPosition;
using State = GrowIntoPosition::State;

struct Grow : UiFixture {
    GrowIntoPosition& MakeIcon(float startScale) {
        auto& o = Make("Icon");
        o.rectTransform().localScale = {startScale, startScale, startScale};
        return o.AddComponent<GrowIntoPosition>();
    }
    static Vector3 Uniform(float s) { return {s, s, s}; }
};

TEST_F(Grow, WithItsDefaultsGrowsToOneInAThirdOfASecondAndThenEnds) {
    auto& icon = MakeIcon(0.0f);
    auto& scale = icon.gameObject().rectTransform().localScale;
    EXPECT_EQ(icon.state(), State::ENLARGE0);
    Frames(20);
    EXPECT_GT(scale.x, 0.9f);
    EXPECT_LT(scale.x, 1.0f);
    Frames(1);  // 0.35 s
    EXPECT_EQ(scale, Uniform(1.0f));
    EXPECT_EQ(icon.state(), State::SHRINK0);
    Frames(1);
    EXPECT_EQ(icon.state(), State::ENLARGE1);
    Frames(1);
    EXPECT_EQ(icon.state(), State::IDLE);
    EXPECT_EQ(scale, Uniform(1.0f));
    Seconds(2);
    EXPECT_EQ(scale, Uniform(1.0f));
}

TEST_F(Grow, EasesInAndOutSymmetrically) {
    auto& icon = MakeIcon(0.0f);
    icon.grow0Duration = 0.4f;
    auto& scale = icon.gameObject().rectTransform().localScale;
    Frames(6);  // a quarter of the way in time
    EXPECT_NEAR(scale.x, 0.15625f, 1e-4f) << "smooth step: slow at first";
    Frames(6);
    EXPECT_NEAR(scale.x, 0.5f, 1e-4f);
    Frames(6);
    EXPECT_NEAR(scale.x, 0.84375f, 1e-4f);
}

TEST_F(Grow, EachStepEndsOnItsOwnSizeBeforeTheNextBegins) {
    auto& icon = MakeIcon(0.2f);
    icon.grow0Size = 1.3f;
    icon.grow0Duration = 0.2f;
    icon.shrink0Size = 0.9f;
    icon.shrink0Duration = 0.1f;
    icon.grow1Size = 1.1f;
    icon.grow1Duration = 0.1f;
    auto& scale = icon.gameObject().rectTransform().localScale;
    struct Mark {
        int frames;
        float size;
        State state;
    };
    for (const Mark& m : {Mark{12, 1.3f, State::SHRINK0}, Mark{6, 0.9f, State::ENLARGE1},
                          Mark{6, 1.1f, State::IDLE}}) {
        Frames(m.frames);
        EXPECT_EQ(scale, Uniform(m.size)) << static_cast<int>(m.state);
        EXPECT_EQ(icon.state(), m.state);
    }
}

TEST_F(Grow, ShrinkRunsFromTheCurrentScaleToNothing) {
    auto& icon = MakeIcon(0.0f);
    Seconds(1);
    icon.Shrink();
    auto& scale = icon.gameObject().rectTransform().localScale;
    EXPECT_EQ(icon.state(), State::SHRINK1);
    Frames(10);
    EXPECT_GT(scale.x, 0.0f);
    EXPECT_LT(scale.x, 1.0f);
    Frames(11);
    EXPECT_EQ(scale, Uniform(0.0f));
    EXPECT_EQ(icon.state(), State::IDLE);
}

TEST_F(Grow, ShowingAgainReplaysTheGrowth) {
    auto& icon = MakeIcon(0.0f);
    Seconds(1);
    icon.Shrink();
    Seconds(1);
    icon.gameObject().SetActive(false);
    icon.gameObject().SetActive(true);
    EXPECT_EQ(icon.state(), State::ENLARGE0);
    Frames(21);
    EXPECT_EQ(icon.gameObject().rectTransform().localScale, Uniform(1.0f));
}

// The two "there and back" components differ only in their factor and state names.
template <typename T>
struct ThereAndBack : UiFixture {};

struct EnlargeTraits {
    using Component = kelvan::EnlargeAndShrink;
    static constexpr float kFactor = 1.25f;
    static float& Factor(Component& c) { return c.enlargedSize; }
};
struct ShrinkTraits {
    using Component = kelvan::ShrinkAndRestore;
    static constexpr float kFactor = 0.8f;
    static float& Factor(Component& c) { return c.shrunkSize; }
};
using Kinds = ::testing::Types<EnlargeTraits, ShrinkTraits>;
TYPED_TEST_SUITE(ThereAndBack, Kinds);

TYPED_TEST(ThereAndBack, PeaksHalfwayEndsOnTheStartScaleAndTurnsItselfOff) {
    using C = typename TypeParam::Component;
    auto& o = this->Make("Badge");
    o.rectTransform().localScale = {0.5f, 2.0f, 1.0f};
    auto& c = o.template AddComponent<C>();
    EXPECT_FLOAT_EQ(TypeParam::Factor(c), TypeParam::kFactor);
    EXPECT_EQ(static_cast<int>(c.state()), 1);
    this->Frames(30);
    const float f = TypeParam::kFactor;
    EXPECT_EQ(o.rectTransform().localScale, (Vector3{0.5f * f, 2.0f * f, 1.0f * f}));
    EXPECT_EQ(static_cast<int>(c.state()), 2);
    this->Frames(30);
    EXPECT_EQ(o.rectTransform().localScale, (Vector3{0.5f, 2.0f, 1.0f}));
    EXPECT_EQ(static_cast<int>(c.state()), 0);
    EXPECT_FALSE(c.enabled());

    c.SetEnabled(true);
    EXPECT_EQ(static_cast<int>(c.state()), 1) << "enabling it again replays";
}

TYPED_TEST(ThereAndBack, EndsExactlyOnTheScaleItStartedFromWhateverTheFrameTimes) {
    using C = typename TypeParam::Component;
    const std::vector<std::vector<double>> patterns = {
        {1.0 / 60},    {1.0 / 7}, {0.013, 0.051, 0.0071, 0.09, 0.033},
        {1.0},  // longer than a game frame may be
        {0.3, 0.0001},
    };
    for (const auto& pattern : patterns) {
        auto& o = this->Make("Badge");
        const Vector3 start{0.37f, 1.13f, 0.91f};
        o.rectTransform().localScale = start;
        auto& c = o.template AddComponent<C>();
        c.duration = 0.77f;
        for (int i = 0; c.enabled() && i < 1000; ++i)
            this->engine.Frame(pattern[i % pattern.size()]);
        EXPECT_FALSE(c.enabled()) << "frame time " << pattern.front();
        EXPECT_EQ(o.rectTransform().localScale, start) << "frame time " << pattern.front();
        this->engine.Destroy(o);
    }
}

}  // namespace
}  // namespace uitest
