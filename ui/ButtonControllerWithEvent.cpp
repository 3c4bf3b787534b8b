#include "ui/ButtonControllerWithEvent.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kelvan {

namespace {

struct ButtonClickedEvent : engine::Event<const std::string&> {};

constexpr const char* kUnboldRoutine = "UnboldLabel";

}  // namespace

engine::Event<const std::string&>& ButtonControllerWithEvent::OnButtonClickedEvent(
    engine::Engine& engine) {
    return engine.ClassWide<ButtonClickedEvent>();
}

void ButtonControllerWithEvent::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    button_ = engine::Weak<engine::Button>(button, button->lifeToken());
    clickSubscription_ = button->onClick.Subscribe([this] {
        if (isActiveAndEnabled()) OnButtonClicked();
    });
}

void ButtonControllerWithEvent::OnDestroy() {
    if (engine::Button* button = button_.get()) button->onClick.Unsubscribe(clickSubscription_);
    clickSubscription_ = 0;
}

void ButtonControllerWithEvent::OnButtonClicked() {
    const std::string name = gameObject().name();
    engine::Debug::Log("clicked button " + name);
    OnButtonClickedEvent(engine()).Raise(name);

    // A listener may have hidden the button; its label then stays as it is.
    if (!gameObject().activeInHierarchy()) return;
    auto* label = gameObject().GetComponentInChildren<engine::Text>();
    if (!label) return;
    // A second press while bold starts from the plain text again and restarts the time.
    StopRoutine(kUnboldRoutine);
    Unbold();
    boldLabel_ = engine::Weak<engine::Text>(label, label->lifeToken());
    plainText_ = label->text;
    plainRichText_ = label->richText;
    boldText_ = "<b>" + plainText_ + "</b>";
    label->text = boldText_;
    label->richText = true;
    StartRoutine(kUnboldRoutine, UnboldLater());
}

engine::Routine ButtonControllerWithEvent::UnboldLater() {
    co_await engine::Seconds{kBoldSeconds};
    Unbold();
}

void ButtonControllerWithEvent::OnDisable() {
    // A hidden object's routines end with it, and the label must not stay bold.
    StopRoutine(kUnboldRoutine);
    Unbold();
}

void ButtonControllerWithEvent::Unbold() {
    engine::Text* label = boldLabel_.get();
    boldLabel_.reset();
    if (!label) return;
    // Text set by someone else meanwhile (a language change) is theirs to keep.
    if (label->text != boldText_) return;
    label->text = plainText_;
    label->richText = plainRichText_;
}

}  // namespace kelvan
