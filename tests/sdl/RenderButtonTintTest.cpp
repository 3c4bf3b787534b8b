#include <memory>
#include <ostream>
#include <string>

#include "RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace sdltest {
namespace {

// A control's state shows on its picture: a button that takes no press is drawn with the
// disabled tint, one held down with the pressed tint, and one whose owner draws its own look
// keeps its colour.
struct TintCase {
    const char* name;
    bool interactable;
    bool groupInteractable;
    engine::Selectable::Transition transition;
    Uint32 expected;
};

// White on black: the disabled tint (0.78 grey at half alpha) gives 0x646464.
const TintCase kTintCases[] = {
    {"Usable", true, true, engine::Selectable::Transition::ColorTint, 0xFFFFFFu},
    {"NotInteractable", false, true, engine::Selectable::Transition::ColorTint, 0x646464u},
    {"InLockedGroup", true, false, engine::Selectable::Transition::ColorTint, 0x646464u},
    {"OwnerDrawsItsLook", false, true, engine::Selectable::Transition::None, 0xFFFFFFu},
};

void PrintTo(const TintCase& c, std::ostream* out) {
    *out << c.name;
}

class ButtonTint : public RenderFixture, public ::testing::WithParamInterface<TintCase> {};

TEST_P(ButtonTint, PictureShowsTheButtonsState) {
    const TintCase& c = GetParam();
    auto& group = engine.CreateObject("Group", &canvas);
    group.rectTransform().sizeDelta = {kWidth, kHeight};
    group.AddComponent<engine::CanvasGroup>().interactable = c.groupInteractable;
    auto& image = MakeImage("Button", engine::Color::White(), {60, 60}, {0, 0}, &group);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    button.transition = c.transition;
    button.SetInteractable(c.interactable);
    DrawFrame();
    const Uint32 pixel = PixelFromCentre(0, 0);
    for (int shift : {0, 8, 16}) {
        const int got = static_cast<int>((pixel >> shift) & 0xFF);
        const int want = static_cast<int>((c.expected >> shift) & 0xFF);
        EXPECT_NEAR(got, want, 2) << std::hex << "pixel 0x" << pixel;
    }
    EXPECT_EQ(image.color, engine::Color::White())
        << "the tint is the renderer's, not a new colour";
}

INSTANTIATE_TEST_SUITE_P(States, ButtonTint, ::testing::ValuesIn(kTintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, HeldButtonIsDrawnWithThePressedTint) {
    auto& image = MakeImage("Button", engine::Color::White(), {60, 60}, {0, 0});
    auto& button = image.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    engine::PointerEventData press{};
    button.OnPointerDown(press);
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), 0xC7C7C7u);  // 0.78 of white
    button.OnPointerUp(press);
    DrawFrame();
    EXPECT_EQ(PixelFromCentre(0, 0), 0xFFFFFFu);
}

}  // namespace
}  // namespace sdltest
