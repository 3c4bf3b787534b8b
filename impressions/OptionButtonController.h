#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Image;
}

namespace kelvan {

// One answer button of the Impressions game: its icon (which grows into view) and its default
// or selected background, which is the button's own image.
class OptionButtonController : public engine::Component {
  public:
    // The icon image; it carries a GrowIntoPosition.
    engine::Weak<engine::Image> iconImage;
    std::string questionMarkSprite;
    std::string defaultSprite;
    std::string selectedSprite;

    void SetQuestionMarkSprite();
    // Shows the sprite (a resource name) and replays the icon's grow.
    void SetIconSprite(const std::string& sprite);
    void HideIconSprite();
    // Hidden with its scale at zero, ready to grow from nothing.
    void ResetIconSprite();
    void ShrinkIcon();
    void SetDefaultBGSprite();
    void SetSelectedBGSprite();

  private:
    void ShowIcon(const std::string& sprite, bool replayGrow);
};

}  // namespace kelvan
