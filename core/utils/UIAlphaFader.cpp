/*
 * Moves the alpha of the images and texts at and below an object towards a target, one step per
 * update. SetAlpha and OnEnable write the alpha at once, while FadeIn, FadeOut and SetTarget only
 * set the target that Update then closes in on. The graphics are held as weak references, so one
 * that has been destroyed is skipped.
 */
#include "core/utils/UIAlphaFader.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Corvax::Utils::UI {

namespace {

void Collect(engine::GameObject& object, std::vector<engine::Weak<engine::Component>>& images,
             std::vector<engine::Weak<engine::Component>>& texts) {
    for (const auto& component : object.components()) {
        if (dynamic_cast<engine::Image*>(component.get())) images.push_back(component->weak());
        if (dynamic_cast<engine::Text*>(component.get())) texts.push_back(component->weak());
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        Collect(*object.GetChild(i), images, texts);
}

void SetGraphicAlpha(const std::vector<engine::Weak<engine::Component>>& list, float alpha) {
    for (const auto& weak : list)
        if (auto* graphic = dynamic_cast<engine::Graphic*>(weak.get())) graphic->color.a = alpha;
}

}  // namespace

void UIAlphaFader::CollectGraphics() {
    // The search runs again as long as either list is empty; once both hold an entry, they are
    // kept as they are.
    if (!_imageList.empty() && !_textList.empty()) return;
    _imageList.clear();
    _textList.clear();
    Collect(gameObject(), _imageList, _textList);
}

void UIAlphaFader::OnEnable() {
    CollectGraphics();
    _targetAlpha = startFadeOut ? fadeOutAlpha : fadeInAlpha;
    UpdateAlpha(_targetAlpha);
}

void UIAlphaFader::SetAlpha(float alpha) {
    _targetAlpha = alpha;
    UpdateAlpha(alpha);
    if (alpha > 0) gameObject().SetActive(true);
}

void UIAlphaFader::FadeIn() {
    _targetAlpha = fadeInAlpha;
    gameObject().SetActive(true);
}

void UIAlphaFader::FadeOut() {
    _targetAlpha = fadeOutAlpha;
}

void UIAlphaFader::UpdateAlpha(float alpha) {
    CollectGraphics();
    SetGraphicAlpha(_imageList, alpha);
    SetGraphicAlpha(_textList, alpha);
    _currentAlpha = alpha;
}

void UIAlphaFader::Update(float deltaTime) {
    if (_currentAlpha == _targetAlpha) return;
    const float step = std::max(0.0f, fadeSpeed) * deltaTime;
    const float gap = _targetAlpha - _currentAlpha;
    // At speed 1 and 0.1 s per frame, 1 goes to 0.9 on the way to 0. A gap within one step lands
    // exactly on the target, which lets the equality test above end the fade.
    UpdateAlpha(std::fabs(gap) <= step ? _targetAlpha : _currentAlpha + std::copysign(step, gap));
}

}  // namespace Corvax::Utils::UI
