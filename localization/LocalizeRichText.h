#pragma once

#include <string>

#include "engine/Component.h"
#include "localization/MaterialColor.h"
#include "localization/RichTextLabel.h"

namespace kelvan {

// Turns the key laid out as a rich-text label's text into the current language's text when
// the label starts, with the language's font set and bullet sprites.
class LocalizeRichText : public engine::Component {
  public:
    std::string stringID;
    std::string localizedText;
    RichTextLabel* richText = nullptr;
    // The glow material to take from the font set when the language switches the font.
    MATERIAL_COLOR materialColor = MATERIAL_COLOR::NONE;
    // A label laid out in a face of its own (a popup's body text) keeps it.
    bool keepFont = false;

    // Shows the key's text in the current language again (no bullet rewriting, no font
    // change), for labels that started before a language change.
    void UpdateText();

  protected:
    void Awake() override;
    void Start() override;

    // Puts the material on the label; a material missing from the assets is reported.
    void ApplyMaterial(const std::string& materialPath);
};

}  // namespace kelvan
