#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace kelvan {

// Turns the key laid out as a plain label's text into the current language's text when the
// label starts; a non-Latin language gets the plain-label font.
class LocalizePlainText : public engine::Component {
  public:
    std::string stringID;
    std::string localizedText;
    engine::Text* text = nullptr;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace kelvan
