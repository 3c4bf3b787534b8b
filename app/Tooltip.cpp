#include "app/Tooltip.h"

#include <algorithm>

#include "app/SceneKit.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

namespace kelvan {

namespace {

using engine::Vector2;

constexpr float kFontSize = 30;
constexpr float kHeight = 60;
constexpr float kPadding = 36;
constexpr float kRimWidth = 2;
// A rough width per character of the plain face at that size; the label shrinks its text
// to the box if a language runs wider.
constexpr float kCharacterWidth = 0.55f * kFontSize;
constexpr float kMinWidth = 120;
constexpr float kMaxWidth = 640;
// Below and to the right of the pointer's tip, clear of the arrow itself.
constexpr Vector2 kOffset{20, -36};
constexpr engine::Color kBackground{0.06f, 0.05f, 0.16f, 0.92f};
constexpr engine::Color kRim{0.35f, 0.85f, 1.0f, 1.0f};

std::size_t Characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

void Tooltip::OnPointerEnter(const engine::PointerEventData&) {
    waiting_ = true;
    waited_ = 0.0f;
}

void Tooltip::OnPointerExit(const engine::PointerEventData&) {
    waiting_ = false;
    Hide();
}

void Tooltip::Update(float deltaTime) {
    // A press means the user knows the button; the tip waits for the next visit.
    if (engine().input().GetPointerDown()) {
        waiting_ = false;
        Hide();
        return;
    }
    if (!waiting_) return;
    waited_ += deltaTime;
    if (waited_ + 1e-4f < kDelaySeconds) return;
    waiting_ = false;
    Show();
}

void Tooltip::OnDisable() {
    waiting_ = false;
    Hide();
}

void Tooltip::OnDestroy() {
    Hide();
}

void Tooltip::Show() {
    Hide();
    engine::Engine& e = engine();
    auto& root = SceneKit::Canvas(e, "Tooltip", kSortingOrder);
    tip_ = root.weak();
    const float scale = root.GetComponent<engine::Canvas>()->ScaleFactor(e.screen());
    const Vector2 canvas{static_cast<float>(e.screen().width) / scale,
                         static_cast<float>(e.screen().height) / scale};

    const LocalizationManager* words = LocalizationManager::Instance();
    const std::string text = words ? words->GetLocalizedText(key) : key;
    const Vector2 size{std::clamp(kPadding + kCharacterWidth * static_cast<float>(Characters(text)),
                                  kMinWidth, std::min(kMaxWidth, canvas.x)),
                       kHeight};

    // Beside the pointer, turned to the other side where the window's edge is too close, and
    // always wholly inside the window.
    const Vector2 outer = size + Vector2{2 * kRimWidth, 2 * kRimWidth};
    const Vector2 pointer = e.input().hoverPosition() * (1.0f / scale);
    Vector2 corner{pointer.x + kOffset.x, pointer.y + kOffset.y};  // the rim's top left
    if (corner.x + outer.x > canvas.x) corner.x = pointer.x - kOffset.x - outer.x;
    if (corner.y - outer.y < 0) corner.y = pointer.y - kOffset.y + outer.y;
    corner.x = std::clamp(corner.x, 0.0f, std::max(0.0f, canvas.x - outer.x));
    corner.y = std::clamp(corner.y, std::min(outer.y, canvas.y), canvas.y);

    auto& rim = SceneKit::Image(root, "Rim", "", {}, outer);
    auto& box = rim.gameObject().rectTransform();
    box.anchorMin = box.anchorMax = {0, 0};
    box.pivot = {0, 1};
    box.anchoredPosition = corner;
    rim.color = kRim;
    rim.raycastTarget = false;
    auto& background = SceneKit::Image(rim.gameObject(), "Box", "", {}, size);
    background.color = kBackground;
    background.raycastTarget = false;
    auto& label = SceneKit::Label(background.gameObject(), "Label", key, {}, size - Vector2{16, 8},
                                  kFontSize);
    label.font = std::string(LocalizationManager::PLAIN_TEXT_FONT);
    label.enableAutoSizing = true;
    label.fontSizeMax = kFontSize;
}

void Tooltip::Hide() {
    if (engine::GameObject* tip = tip_.get()) engine().Destroy(*tip);
    tip_ = {};
}

}  // namespace kelvan
