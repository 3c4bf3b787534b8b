/*
 * Builds the parental gate as a hidden tree of scene objects and gives its ParentalGateController
 * weak references to the parts it works with. BuildParentalGatePopup makes the shade, the
 * controller and the overlay, then calls one builder for the birth-date window and one for the
 * confirmation. Presses travel back through callbacks made by Call, which reach the controller
 * through a weak handle. Creation order matters: later siblings lie over earlier ones, and child 0
 * of a button is expected to be its label.
 */
#include "settings/gate/ParentalGatePopup.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/PopupLayout.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/WeakObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/RichTextLabel.h"
#include "settings/gate/IndividualDateButtonControllers.h"
#include "settings/gate/ParentalGateController.h"

namespace kelvan {

namespace {

using engine::Vector2;
using Gate = engine::Weak<ParentalGateController>;

constexpr engine::Color kDimmed{0, 0, 0, 0.6f};
constexpr engine::Color kOverlay{0.03f, 0.04f, 0.12f, 0.85f};
constexpr engine::Color kListFill{0.106f, 0.122f, 0.369f, 1};  // indigo
constexpr engine::Color kRowFill{0.23f, 0.16f, 0.55f, 1};      // violet
constexpr Vector2 kWindowSize{1400, 860};
constexpr Vector2 kValueSize{360, 100};
constexpr Vector2 kButtonSize{520, 120};
constexpr Vector2 kRowSize{340, 46};
constexpr float kColumnX = 420;
constexpr float kValueY = -20;
// The lists open over the window from above their button, tall enough for 15 rows.
constexpr float kListTop = 330;
constexpr float kListHeight = 760;

// Turns a gate method into a button callback. The lambda keeps its own copies of the weak handle
// and the handler, so it can outlive the builder, and a press that comes after the gate is gone
// does nothing.
template <typename F>
std::function<void()> Call(Gate gate, F handler) {
    return [gate, handler] {
        if (ParentalGateController* g = gate.get()) handler(*g);
    };
}

// A label whose text the gate sets itself (a number or a month already localized).
engine::Text& ValueLabel(engine::GameObject& parent, Vector2 size, float fontSize) {
    auto& object = parent.engine().CreateObject("Label", &parent);
    object.rectTransform().sizeDelta = size;
    auto& text = object.AddComponent<RichTextLabel>();
    text.fontSize = fontSize;
    // Auto-sizing with its maximum at fontSize lets a long text shrink into the box without
    // growing past the intended size.
    text.enableAutoSizing = true;
    text.fontSizeMax = fontSize;
    // The label takes no pointer hits, so a press on the text reaches the button or row under it.
    text.raycastTarget = false;
    return text;
}

// Makes a 520 by 120 button with a localized label inset to 480 by 100. The label is attached
// right after the button is made, because BuildBirthDateWindow later looks it up as child 0.
engine::Button& KeyButton(engine::GameObject& parent, std::string name, const std::string& key,
                          Vector2 position, std::function<void()> onClick) {
    auto& button = SceneKit::Button(parent, std::move(name), "Sprites/UI/PopupButton", position,
                                    kButtonSize, std::move(onClick));
    SceneKit::Label(button.gameObject(), "Label", key, {0, 0}, kButtonSize - Vector2{40, 20}, 44);
    return button;
}

// The button showing the chosen month, day or year; its first child is the label.
engine::GameObject& ValueButton(engine::GameObject& window, std::string name,
                                const std::string& captionKey, float x,
                                std::function<void()> onClick) {
    // The caption has to come first, because the next statement moves name away. It sits 100 above
    // the button, at y 80.
    SceneKit::Label(window, name + "Caption", captionKey, {x, kValueY + 100}, {360, 70}, 38);
    auto& button = SceneKit::Button(window, std::move(name), "Sprites/UI/PopupButton", {x, kValueY},
                                    kValueSize, std::move(onClick));
    ValueLabel(button.gameObject(), kValueSize - Vector2{40, 20}, 44);
    return button.gameObject();
}

// A hidden drop-down over the window: a scroll area holding the list that the rows go in.
engine::GameObject& DropDown(engine::GameObject& window, std::string name, std::string listName,
                             float x, float rowOffset, int rows, engine::GameObject*& list) {
    // No taller than its rows, and never taller than the window.
    const float height =
        std::min(kListHeight, ParentalGateController::ROW_SPACING * static_cast<float>(rows) + 10);
    auto& dropDown = window.engine().CreateObject(std::move(name), &window);
    // Taking off half the height keeps the top edge at kListTop however tall the list is. At the
    // full 760 the centre is 330 - 380 = -50 and the bottom edge -430, which is the lower edge of
    // the 860-high window.
    dropDown.rectTransform().anchoredPosition = {x, kListTop - height / 2};
    dropDown.rectTransform().sizeDelta = {kRowSize.x + 20, height};
    dropDown.AddComponent<engine::Image>().color = kListFill;
    auto& content = window.engine().CreateObject(std::move(listName), &dropDown);
    auto& rect = content.rectTransform();
    // Anchors and pivot sit at the top middle, so the list hangs from the top of the drop-down and
    // extends downward when its height grows.
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {kRowSize.x, ParentalGateController::ROW_SPACING};
    // The gate places each list's rows a little right of the list's middle.
    rect.anchoredPosition.x = -rowOffset;
    auto& scroll = dropDown.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    // One wheel notch moves three rows.
    scroll.scrollSensitivity = 3 * ParentalGateController::ROW_SPACING;
    scroll.SetContent(&content);
    dropDown.SetActive(false);
    list = &content;
    return dropDown;
}

// Gives a function that makes one row in the list it is passed. Row is the controller class of
// that kind of row and must have OnClicked, which the button calls through a weak handle. The row
// is returned inactive, so it stays unseen until it is activated.
template <typename Row>
ParentalGateController::RowTemplate RowTemplate() {
    return [](engine::GameObject& list) -> engine::GameObject& {
        auto& row = list.engine().CreateObject("Row", &list);
        auto& rect = row.rectTransform();
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = kRowSize;
        row.AddComponent<engine::Image>().color = kRowFill;
        ValueLabel(row, kRowSize - Vector2{20, 4}, 34);
        auto& controller = row.AddComponent<Row>();
        auto& button = row.AddComponent<engine::Button>();
        const engine::Weak<Row> handle = engine::WeakRef(&controller);
        (void)button.onClick.Subscribe([handle] {
            if (Row* r = handle.get()) r->OnClicked();
        });
        row.SetActive(false);
        return row;
    };
}

// Builds the window, its buttons and then the drop-downs, filling the gate's fields on the way.
// The window is left active, so it is the face that shows once the popup is activated.
void BuildBirthDateWindow(engine::GameObject& popup, ParentalGateController& gate) {
    const Gate handle = engine::WeakRef(&gate);
    // The date-of-birth window, the gate's first face.
    auto& window = SceneKit::Image(popup, "Window", "Sprites/UI/PopupWindow", {0, 0}, kWindowSize)
                       .gameObject();
    SceneKit::Label(window, "Heading", "GATE_HEAD", {0, 330}, {1240, 100}, 64);
    SceneKit::Label(window, "Text", "GATE_TEXT", {0, 215}, {1240, 110}, 40);

    auto& month = ValueButton(window, "OnMonthClicked", "GATE_MONTH", -kColumnX,
                              Call(handle, [](ParentalGateController& g) { g.OnMonthClicked(); }));
    auto& date = ValueButton(window, "OnDateClicked", "GATE_DAY", 0,
                             Call(handle, [](ParentalGateController& g) { g.OnDateClicked(); }));
    auto& year = ValueButton(window, "OnYearClicked", "GATE_YEAR", kColumnX,
                             Call(handle, [](ParentalGateController& g) { g.OnYearClicked(); }));
    gate.monthButton = month.weak();
    gate.dateButton = date.weak();
    gate.yearButton = year.weak();

    auto& cancel = KeyButton(window, "OnCancelClicked", "GATE_CANCEL", {-300, -300},
                             Call(handle, [](ParentalGateController& g) { g.OnCancelClicked(); }));
    auto& go = KeyButton(window, "OnContinueClicked", "GATE_CONTINUE", {300, -300},
                         Call(handle, [](ParentalGateController& g) { g.OnContinueClicked(); }));
    gate.cancelButton = cancel.gameObject().weak();
    gate.continueButton = go.gameObject().weak();
    // Relies on KeyButton attaching the label before anything else; with another child in front,
    // this would pick up the wrong object.
    gate.continueButtonText =
        engine::WeakRef(go.gameObject().GetChild(0)->GetComponent<engine::Text>());

    // Last, so an open list covers the buttons below it.
    engine::GameObject* list = nullptr;
    gate.monthDropDown =
        DropDown(window, "monthDropDown", "monthPanel", -kColumnX, 0, 12, list).weak();
    // DropDown overwrites list on each call, so the panel must be stored before the next drop-down
    // is built.
    gate.monthPanel = list->weak();
    gate.dateDropDown = DropDown(window, "dateDropDown", "datePanel", 0, 10, 31, list).weak();
    gate.datePanel = list->weak();
    // The offset of 28 moves this list left to make up for the shift of its rows. The 100 only
    // sizes the frame, where kListHeight caps it; it creates no rows.
    gate.yearDropDown =
        DropDown(window, "yearDropDown", "yearPanel", kColumnX, 28, 100, list).weak();
    gate.yearPanel = list->weak();
    gate.monthDropDownTemplate = RowTemplate<IndividualMonthButtonController>();
    gate.dateDropDownTemplate = RowTemplate<IndividualDateButtonController>();
    gate.yearDropDownTemplate = RowTemplate<IndividualYearButtonController>();
    gate.birthdateWindow = window.weak();
}

// Builds the second face at the same place as the birth-date window. Being made later, it lies
// over that window, and it starts hidden.
void BuildConfirmationWindow(engine::GameObject& popup, ParentalGateController& gate) {
    const Gate handle = engine::WeakRef(&gate);
    auto& window = SceneKit::Image(popup, "finalConfirmationWindow", "Sprites/UI/PopupWindow",
                                   {0, 0}, {1400, 800})
                       .gameObject();
    SceneKit::Label(window, "Heading", "GATE_CONFIRM_HEAD", {0, 300}, {1240, 100}, 64);
    PopupKit::ReadableFace(
        SceneKit::Label(window, "Text", "GATE_CONFIRM_TEXT", {0, 60}, {1200, 300}, 44));
    auto& cancel = KeyButton(
        window, "OnFinalConfWindowCancelBtnClicked", "GATE_CANCEL", {-300, -270},
        Call(handle, [](ParentalGateController& g) { g.OnFinalConfWindowCancelBtnClicked(); }));
    auto& go = KeyButton(
        window, "OnFinalConfWindowContBtnClicked", "GATE_CONTINUE", {300, -270},
        Call(handle, [](ParentalGateController& g) { g.OnFinalConfWindowContBtnClicked(); }));
    gate.finalConfWindowCancelButton = cancel.gameObject().weak();
    gate.finalConfWindowContinueButton = go.gameObject().weak();
    gate.finalConfirmationWindow = window.weak();
    window.SetActive(false);
}

}  // namespace

// Makes the overlay before the two windows, so that it lies behind them and dims only what is
// further back. The popup is returned still inactive, and the caller has to activate it to open
// the gate.
engine::GameObject& BuildParentalGatePopup(engine::GameObject& canvas,
                                           std::function<std::string()> urlToOpen) {
    // The shade covers the whole screen, so nothing under the gate takes a press.
    auto& popup = SceneKit::Panel(canvas, "parentalGatePopup");
    // Hidden before the gate is added, so it wakes only once it is whole and shown.
    popup.SetActive(false);
    popup.AddComponent<engine::Image>().color = kDimmed;
    auto& gate = popup.AddComponent<ParentalGateController>();
    gate.urlToOpen = std::move(urlToOpen);
    auto& overlay = SceneKit::Panel(popup, "darkOverlay");
    overlay.AddComponent<engine::Image>().color = kOverlay;
    overlay.SetActive(false);
    gate.darkOverlay = overlay.weak();
    BuildBirthDateWindow(popup, gate);
    BuildConfirmationWindow(popup, gate);
    return popup;
}

}  // namespace kelvan
