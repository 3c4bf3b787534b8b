#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace kelvan {

class YoutubeManager;

// Runs the catalogue screen: lists the configured playlist through the video manager, shows
// its videos as cards and plays the one pressed.
class VideoCatalogueController : public engine::Component {
  public:
    static constexpr int MAX_CARDS = 8;

    // Scene objects, set by the scene builder.
    engine::GameObject* cardsParent = nullptr;
    engine::GameObject* loadingStatus = nullptr;
    engine::GameObject* notSetUpStatus = nullptr;
    engine::GameObject* failedStatus = nullptr;
    engine::GameObject* resolvingStatus = nullptr;
    // Makes one card under the parent, for the video's title, pressed with onPress; returns
    // the image that shows its thumbnail.
    std::function<engine::Image&(engine::GameObject& parent, const std::string& title,
                                 std::function<void()> onPress)>
        cardTemplate;

    void OnBackButtonClicked();
    void OnCardPressed(int index);

    // The cards' thumbnail images, in listing order.
    const std::vector<engine::Image*>& cardThumbnails() const { return thumbnails_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowStatus(engine::GameObject* status);
    void OnContentLoaded();

    YoutubeManager* manager_ = nullptr;
    std::vector<engine::Image*> thumbnails_;
};

}  // namespace kelvan
