/*
 * Builds the age-check, privacy and consumer-care canvases in code. RegisterCoreCanvases hands one
 * builder per canvas name to BaseUIService. A builder makes the canvas root, a view object with a
 * dimmed backdrop, and then the window and its parts through the small Make helpers. Last it
 * switches the view object off, adds the view component, fills in its pointers and returns the
 * root. Sizes and positions are laid out for the 1920 by 1080 reference resolution.
 */
#include "core/screens/CoreCanvases.h"

#include <string>
#include <vector>

#include "core/BaseUIService.h"
#include "core/ageverification/UIAgeVerification.h"
#include "core/consumercare/ConsumerCareUIService.h"
#include "core/consumercare/UIConsumerCare.h"
#include "core/privacy/UIPrivacy.h"
#include "core/utils/UITextAutoSizer.h"
#include "core/wheel/UIParentalControlWheel.h"
#include "core/wheel/WheelLayout.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizeRichText.h"
#include "localization/RichTextLabel.h"

namespace Corvax::Core {

namespace {

using engine::GameObject;
using engine::Vector2;

// Above the app's scenes and popups, the age check above the screens that ask for it.
constexpr int kConsumerCareOrder = 150;
// Above consumer care, since ShowCoreServices shows both and the privacy screen has to lie on top.
constexpr int kPrivacyOrder = 160;
constexpr int kAgeVerificationOrder = 170;

// Channels are 8-bit values scaled to 0..1. The f suffix matters: 11 / 255.0f is about 0.043,
// while the integer 11 / 255 would be 0. The alpha of 0.85 lets a little of the scene through.
constexpr engine::Color kNight{11 / 255.0f, 16 / 255.0f, 48 / 255.0f, 0.85f};
constexpr engine::Color kWhite{244 / 255.0f, 247 / 255.0f, 1, 1};
constexpr engine::Color kYellow{1, 210 / 255.0f, 63 / 255.0f, 1};
constexpr engine::Color kWarning{1, 77 / 255.0f, 94 / 255.0f, 1};

constexpr const char* kWindow = "Sprites/UI/PopupWindow";
constexpr const char* kButton = "Sprites/UI/PopupButton";

// The key's text in the current language; the fallback when the table has none.
std::string Localized(std::string_view key, const std::string& fallback) {
    // With no manager the fallback is used too. The lookup happens at the call, so a text set from
    // it while a canvas is built keeps the language of that moment.
    const kelvan::LocalizationManager* manager = kelvan::LocalizationManager::Instance();
    if (!manager || !manager->TextLookupHasKey(key)) return fallback;
    return manager->GetLocalizedText(key);
}

GameObject& MakeCanvas(engine::Engine& engine, const std::string& name, int order) {
    GameObject& root = engine.CreateObject(name);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1920, 1080};
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    canvas.sortingOrder = order;
    return root;
}

// The view's object: it fills the screen and its dimmed backdrop takes every press behind the
// window.
GameObject& MakeView(GameObject& canvas, const std::string& name) {
    GameObject& view = canvas.engine().CreateObject(name, &canvas);
    view.rectTransform().Stretch();
    GameObject& backdrop = canvas.engine().CreateObject("Backdrop", &view);
    backdrop.rectTransform().Stretch();
    // On a stretched rect this is added to the parent's size and is not a size of its own.
    backdrop.rectTransform().sizeDelta = {400, 400};  // beyond the edges of any screen shape
    // raycastTarget is left alone here, unlike in MakeImage, because this image has to catch
    // presses.
    backdrop.AddComponent<engine::Image>().color = kNight;
    return view;
}

// A child of parent, placed at `at` and sized.
GameObject& MakePlaced(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& object = parent.engine().CreateObject(name, &parent);
    object.rectTransform().anchoredPosition = at;
    object.rectTransform().sizeDelta = size;
    return object;
}

// For decoration only: with raycastTarget off, a picture cannot take presses meant for a control
// it overlaps, as WheelSelection does with the wheels.
engine::Image& MakeImage(GameObject& parent, const std::string& name, const std::string& sprite,
                         Vector2 at, Vector2 size) {
    GameObject& object = MakePlaced(parent, name, at, size);
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

kelvan::RichTextLabel& MakeLabel(GameObject& parent, const std::string& name, Vector2 at,
                                 Vector2 size, float fontSize) {
    GameObject& object = MakePlaced(parent, name, at, size);
    auto& text = object.AddComponent<kelvan::RichTextLabel>();
    text.fontSize = fontSize;
    // The design size is also the ceiling, so a long translation can shrink to fit but a short one
    // does not grow past it.
    text.fontSizeMax = fontSize;
    text.enableAutoSizing = true;
    text.color = kWhite;
    text.raycastTarget = false;
    return text;
}

// A label of a string-table key, shown in the current language when it starts.
kelvan::RichTextLabel& KeyLabel(GameObject& parent, const std::string& name, const std::string& key,
                                Vector2 at, Vector2 size, float fontSize) {
    auto& text = MakeLabel(parent, name, at, size, fontSize);
    // The key must be in place before LocalizeRichText starts, since the component is given it in
    // no other way.
    text.text = key;
    text.gameObject().AddComponent<kelvan::LocalizeRichText>();
    return text;
}

engine::Button& MakeButton(GameObject& parent, const std::string& name, const std::string& key,
                           Vector2 at, Vector2 size) {
    GameObject& object = MakePlaced(parent, name, at, size);
    // Keeps raycastTarget, unlike MakeImage's pictures: this is the surface the button is pressed
    // on.
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = kButton;
    auto& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    // The label is 80 narrower and 36 lower than the button, so a 440 by 120 button gets a 360 by
    // 84 label. It is a child of the button's object, which BuildPrivacy relies on to find it.
    KeyLabel(object, name + "Label", key, {0, 6}, {size.x - 80, size.y - 36}, 48);
    return button;
}

std::vector<std::string> MonthNames() {
    static const char* const english[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    std::vector<std::string> names;
    // Keys count from 1 and the array from 0: month 1 pairs CORE_MONTH_1 with english[0], month 12
    // pairs CORE_MONTH_12 with english[11].
    for (int month = 1; month <= 12; ++month)
        names.push_back(Localized("CORE_MONTH_" + std::to_string(month), english[month - 1]));
    return names;
}

GameObject& BuildAgeVerification(engine::Engine& engine) {
    using namespace AgeVerification;
    GameObject& canvas = MakeCanvas(engine, "Canvas_AgeVerification", kAgeVerificationOrder);
    GameObject& viewObject = MakeView(canvas, "AgeVerification");
    MakeImage(viewObject, "Window", kWindow, {0, 0}, {1400, 960});
    KeyLabel(viewObject, "ageTitle", "CORE_AGE_TITLE", {0, 370}, {1150, 100}, 64).color = kYellow;
    MakeImage(viewObject, "WheelsPanel", "Sprites/Core/WheelsPanel", {0, 40}, {1100, 440});
    MakeImage(viewObject, "WheelSelection", "Sprites/Core/WheelSelection", {0, 40}, {1060, 96});

    // One look serves all three wheels and is altered between the calls, so the order of
    // assignments and MakeWheel calls matters: the day wheel gets width 200, the month wheel 440
    // and the year wheel 260.
    WheelLook look;
    look.rowHeight = 80;
    // Five rows of 80 take 400, which fits the 440 height of WheelsPanel; the 96 high selection
    // bar covers one row with a little to spare.
    look.visibleEntries = 5;
    look.fontSize = 52;
    look.textColor = kWhite;
    look.clickClip = "Audio/SFX/SFX_Toggle1";
    look.width = 200;
    look.loopValues = true;
    auto& day = MakeWheel(viewObject, "DayWheel", {-360, 40}, look);
    look.width = 440;
    auto& month = MakeWheel(viewObject, "MonthWheel", {-20, 40}, look);
    look.width = 260;
    // Days and months form a cycle and years do not, so looping goes off before the year wheel is
    // made.
    look.loopValues = false;
    auto& year = MakeWheel(viewObject, "YearWheel", {370, 40}, look);

    auto& warning =
        KeyLabel(viewObject, "ageWarning", "CORE_AGE_WARNING", {0, -225}, {1200, 90}, 40);
    warning.color = kWarning;
    auto& cancel =
        MakeButton(viewObject, "CancelButton", "CORE_AGE_CANCEL", {-270, -355}, {440, 120});
    auto& done = MakeButton(viewObject, "DoneButton", "CORE_AGE_DONE", {270, -355}, {440, 120});

    // Switched off before the view component is added, so that the view is not on screen while its
    // pointers are still null.
    viewObject.SetActive(false);
    auto& view = viewObject.AddComponent<UIAgeVerification>();
    view.uiWheelYear = &year;
    view.uiWheelMonth = &month;
    view.uiWheelDay = &day;
    view.buttonDone = &done;
    view.buttonCancel = &cancel;
    view.textAgeWarning = &warning.gameObject();
    // The function is handed over, not its result, so the names are looked up in the language
    // current when the view asks for them.
    view.monthNames = &MonthNames;
    return canvas;
}

GameObject& BuildPrivacy(engine::Engine& engine) {
    using namespace Privacy;
    GameObject& canvas = MakeCanvas(engine, "Canvas_Privacy", kPrivacyOrder);
    GameObject& viewObject = MakeView(canvas, "Privacy");
    MakeImage(viewObject, "Window", kWindow, {0, 0}, {1400, 960});
    MakeImage(viewObject, "ShieldIcon", "Sprites/Core/ShieldIcon", {-560, 360}, {105, 120});
    auto& title =
        KeyLabel(viewObject, "privacyTitle", "CORE_PRIVACY_TITLE", {0, 360}, {900, 100}, 64);
    title.color = kYellow;
    MakeImage(viewObject, "PolicyPanel", "Sprites/Core/InsetPanel", {0, 20}, {1200, 540});

    // The short policy scrolls inside the panel when it is longer than the panel.
    GameObject& area = MakePlaced(viewObject, "PolicyScroll", {0, 20}, {1120, 480});
    // Invisible, but still a raycast target: the policy text has its own raycastTarget off, so
    // drags over it need this image to land on.
    area.AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& scroll = area.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& policyObject = engine.CreateObject("shortPolicy", &area);
    auto& policyRect = policyObject.rectTransform();
    // Anchor and pivot are both at the top centre, so when the height changes the upper edge stays
    // put and the text grows downwards.
    policyRect.anchorMin = policyRect.anchorMax = {0.5f, 1};
    policyRect.pivot = {0.5f, 1};
    // The width equals the scroll area's 1120, which leaves overflow only in the vertical
    // direction, the one scrolling is left on for.
    policyRect.sizeDelta = {1120, 100};
    auto& policy = policyObject.AddComponent<engine::Text>();
    // The policy is shown literally, so a "<" in a translation or in a text given to SetPolicy is
    // not read as markup.
    policy.richText = false;
    policy.fontSize = 36;
    policy.fontSizeMax = 36;
    policy.enableAutoSizing = true;
    policy.alignment = engine::Text::Alignment::UpperLeft;
    policy.color = kWhite;
    policy.raycastTarget = false;
    policy.text = Localized("CORE_PRIVACY_POLICY", UIPrivacy::DEFAULT_USA_POLICY);
    policyObject.AddComponent<Corvax::Utils::UI::UITextAutoSizer>();
    scroll.SetContent(&policyObject);

    auto& back = MakeButton(viewObject, "PrivacyBackButton", "CORE_BACK", {-400, -355}, {400, 120});
    auto& full =
        MakeButton(viewObject, "FullPolicyButton", "CORE_PRIVACY_FULL", {230, -355}, {640, 120});
    // MakeButton returns only the button, so its label is fetched from the children. SetPolicyText
    // later writes the button's wording into it.
    auto* fullLabel = full.gameObject().GetComponentInChildren<engine::Text>();
    auto& note = MakeLabel(viewObject, "noPolicyAddress", {230, -355}, {640, 120}, 34);
    // Uses Localized and not KeyLabel, because this text has a fallback for a table without the
    // key.
    note.text = Localized("CORE_PRIVACY_NO_ADDRESS", "The full policy has no web address here.");
    // Stays off until SetHasAddress(false) puts it in the button's place.
    note.gameObject().SetActive(false);

    // UIPrivacy::Start subscribes only to buttons that are already set, so the pointers below must
    // be filled in before the view starts; Show switches the object on again.
    viewObject.SetActive(false);
    auto& view = viewObject.AddComponent<UIPrivacy>();
    view.buttonBack = &back;
    view.textTitle = &title;
    view.textShortPolicy = &policy;
    view.buttonFullPolicy = &full;
    view.textFillPolicy = fullLabel;
    view.noAddressNote = &note.gameObject();
    return canvas;
}

GameObject& BuildConsumerCare(engine::Engine& engine) {
    using namespace ConsumerCare;
    GameObject& canvas = MakeCanvas(engine, "Canvas_ConsumerCare", kConsumerCareOrder);
    GameObject& viewObject = MakeView(canvas, "ConsumerCare");
    MakeImage(viewObject, "Window", kWindow, {0, 0}, {1400, 960});
    MakeImage(viewObject, "ChatIcon", "Sprites/Core/ChatIcon", {0, 350}, {140, 122});
    MakeImage(viewObject, "CarePanel", "Sprites/Core/InsetPanel", {0, 20}, {1200, 500});
    auto& content = MakeLabel(viewObject, "careText", {0, 20}, {1100, 440}, 46);
    // Resolved once, while the canvas is being built, with the service's default message as the
    // fallback.
    content.text = Localized("CORE_CARE_MESSAGE", ConsumerCareUIService::DEFAULT_MESSAGE);
    auto& back = MakeButton(viewObject, "CareBackButton", "CORE_BACK", {0, -355}, {440, 120});

    viewObject.SetActive(false);
    auto& view = viewObject.AddComponent<UIConsumerCare>();
    view.buttonBack = &back;
    view.textContent = &content;
    return canvas;
}

}  // namespace

// The builders are passed on here, not called. The names must equal those the services ask for:
// PrivacyUIService, for one, uses "Canvas_Privacy" as its DEFAULT_RESOURCE_NAME.
void RegisterCoreCanvases(engine::Engine& engine) {
    BaseUIService::RegisterCanvasResource(engine, "Canvas_AgeVerification", &BuildAgeVerification);
    BaseUIService::RegisterCanvasResource(engine, "Canvas_Privacy", &BuildPrivacy);
    BaseUIService::RegisterCanvasResource(engine, "Canvas_ConsumerCare", &BuildConsumerCare);
}

}  // namespace Corvax::Core
