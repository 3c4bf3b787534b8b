#include "pairing/DoctorPopup.h"

#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pairing/DoctorPopupController.h"
#include "pairing/WhyControlController.h"

namespace kelvan {

namespace {

constexpr engine::Color kDimmed{0, 0, 0, 0.6f};
constexpr engine::Vector2 kWindowSize{1500, 860};
constexpr engine::Vector2 kButtonSize{520, PopupLayout::kButtonHeight};
constexpr float kTextGap = 10;
// The popup button's own shape, smaller.
constexpr engine::Vector2 kWhySize{180, 50};

}  // namespace

DoctorPopupController& BuildDoctorPopup(engine::GameObject& canvas) {
    auto& popup = SceneKit::Panel(canvas, "doctorPopup");
    popup.AddComponent<engine::Image>().color = kDimmed;
    auto& window = SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, kWindowSize)
                       .gameObject();
    const PopupLayout layout = PopupLayout::For(kWindowSize);
    PopupKit::Heading(window, "Heading", "DOCTOR_HEAD", layout);
    PopupKit::Picture(window, "Sprites/Pairing/Pairing_Doctor", layout);
    // The text slot holds two answers: why the toy is not here above, what to do below.
    const float textTop = layout.textPosition.y + layout.textSize.y / 2;
    const float whyHeight = (layout.textSize.y - kTextGap) * 0.45f;
    PopupLayout whyLayout = layout;
    whyLayout.textSize.y = whyHeight;
    whyLayout.textPosition.y = textTop - whyHeight / 2;
    PopupLayout doLayout = layout;
    doLayout.textSize.y = layout.textSize.y - kTextGap - whyHeight;
    doLayout.textPosition.y = textTop - whyHeight - kTextGap - doLayout.textSize.y / 2;
    auto& why = PopupKit::Text(window, "WhyText", "DOCTOR_CHECKING", whyLayout);
    auto& next = PopupKit::Text(window, "DoText", "DOCTOR_CHECKING_DO", doLayout);
    auto& doctor = popup.AddComponent<DoctorPopupController>();
    auto& ok = SceneKit::Button(window, "OnDoctorOKButtonClicked", "Sprites/UI/PopupButton",
                                {0, layout.buttonRowY}, kButtonSize,
                                [&doctor] { doctor.OnDoctorOKButtonClicked(); });
    SceneKit::Label(ok.gameObject(), "Label", "BUTTON_OK", {0, 0}, kButtonSize, 44);
    doctor.popup = popup.weak();
    doctor.whyText = why.gameObject().weak();
    doctor.doText = next.gameObject().weak();
    popup.SetActive(false);
    return doctor;
}

WhyControlController& BuildWhyControls(engine::GameObject& canvas) {
    return SceneKit::Panel(canvas, "whyControls").AddComponent<WhyControlController>();
}

void AddWhyControl(WhyControlController& controls, engine::Weak<engine::GameObject> popup,
                   engine::Vector2 position, DoctorPopupController& doctor) {
    auto& button =
        SceneKit::Button(controls.gameObject(), "OnWhyButtonClicked", "Sprites/UI/PopupButton",
                         position, kWhySize, [&doctor] { doctor.OnWhyButtonClicked(); });
    SceneKit::Label(button.gameObject(), "Label", "DOCTOR_WHY_BUTTON", {0, 0}, kWhySize, 30);
    button.gameObject().SetActive(false);
    controls.controls.emplace_back(std::move(popup), button.gameObject().weak());
}

}  // namespace kelvan
