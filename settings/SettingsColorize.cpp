/*
 * Recolours a linked image or label from pointer events: a press writes the shared pressed colour,
 * and only the image has a release handler, which puts white back. An event whose reference yields
 * null does nothing.
 */
#include "settings/SettingsColorize.h"

#include "app/Constants.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kelvan {

void SettingsColorizeImage::OnPointerDown(const engine::PointerEventData&) {
    if (engine::Image* target = image.get()) target->color = Constants::NORMAL_BUTTON_PRESSED_COLOR;
}

void SettingsColorizeImage::OnPointerUp(const engine::PointerEventData&) {
    if (engine::Image* target = image.get()) target->color = engine::Color::White();
}

void SettingsColorizeText::OnPointerDown(const engine::PointerEventData&) {
    if (engine::Text* target = text.get()) target->color = Constants::NORMAL_BUTTON_PRESSED_COLOR;
}

}  // namespace kelvan
