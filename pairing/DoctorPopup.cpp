#include "pairing/DoctorPopup.h"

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
constexpr engine::Vector2 kButtonSize{520, 120};
// The popup button's own shape, smaller.
constexpr engine::Vector2 kWhySize{180, 50};

}  // namespace

DoctorPopupController& BuildDoctorPopup(engine::GameObject& canvas) {
    auto& popup = SceneKit::Panel(canvas, "doctorPopup");
    popup.AddComponent<engine::Image>().color = kDimmed;
    auto& window = SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, kWindowSize)
                       .gameObject();
    SceneKit::Label(window, "Heading", "DOCTOR_HEAD", {0, kWindowSize.y / 2 - 90},
                    {kWindowSize.x - 160, 100}, 64);
    auto& why = SceneKit::Label(window, "WhyText", "DOCTOR_CHECKING", {0, 130}, {1300, 200}, 44);
    auto& next = SceneKit::Label(window, "DoText", "DOCTOR_CHECKING_DO", {0, -90}, {1300, 200}, 40);
    auto& doctor = popup.AddComponent<DoctorPopupController>();
    auto& ok = SceneKit::Button(window, "OnDoctorOKButtonClicked", "Sprites/UI/PopupButton",
                                {0, -kWindowSize.y / 2 + 110}, kButtonSize,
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
