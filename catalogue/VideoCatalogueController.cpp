/*
 * Shows one listing as a grid of cards and hands the pressed one to the manager for playing. Start
 * registers the callbacks and asks for the playlist; the answer comes back through
 * OnContentLoaded, which makes the cards and requests their thumbnails. A video's Index ties
 * together its card, its image in thumbnails_ and its records in the manager's list. The manager
 * must have read its settings before Start runs.
 */
#include "catalogue/VideoCatalogueController.h"

#include <algorithm>

#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/PlayClip.h"
#include "catalogue/YoutubeManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace kelvan {

namespace {

constexpr float kLeaveDelay = 0.25f;
constexpr int kColumns = 4;
constexpr float kCardWidth = 420;
constexpr float kCardHeight = 350;

}  // namespace

void VideoCatalogueController::Start() {
    manager_ = YoutubeManager::instance();
    if (!manager_) return;
    if (manager_->_apiBase.empty() || manager_->_appID.empty() || manager_->_playlistID.empty()) {
        ShowStatus(notSetUpStatus);
        return;
    }
    manager_->SetCallbacks([this] { OnContentLoaded(); }, [this] { ShowStatus(nullptr); },
                           [this] { ShowStatus(nullptr); });
    // Set before the request: without an HTTP service the answer arrives inside GetPlaylistVideos,
    // and its failure status would be overwritten.
    ShowStatus(loadingStatus);
    manager_->GetPlaylistVideos();
}

void VideoCatalogueController::OnDestroy() {
    // The manager may be destroyed first, so the stored pointer is used only while an instance
    // exists.
    if (manager_ && YoutubeManager::HasInstance()) manager_->RemoveCallbacks();
}

void VideoCatalogueController::ShowStatus(engine::GameObject* status) {
    // A null status matches no object here, so it hides them all.
    for (engine::GameObject* each : {loadingStatus, notSetUpStatus, failedStatus, resolvingStatus})
        if (each) each->SetActive(each == status);
}

void VideoCatalogueController::OnContentLoaded() {
    if (manager_->Error() || !manager_->HasLoaded()) {
        ShowStatus(failedStatus);
        return;
    }
    ShowStatus(nullptr);
    if (!cardTemplate || !cardsParent) return;
    // A copy, because a finished download appends to the manager's list and can move the records
    // this loop reads.
    const std::vector<VideoData> videos = manager_->GetVideoData();
    const int count = std::min(static_cast<int>(videos.size()), MAX_CARDS);
    for (int i = 0; i < count; ++i) {
        engine::Image& thumbnail =
            cardTemplate(*cardsParent, videos[i].Title, [this, i] { OnCardPressed(i); });
        engine::GameObject* card = thumbnail.gameObject().parent();
        // Centres the grid on the parent: card 5 is in column 1, x = (1 - 1.5) * 420 = -210, and
        // in the lower row, y = -175. Only two rows are told apart, which fits MAX_CARDS = 8.
        card->rectTransform().anchoredPosition = {
            (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kCardWidth,
            (i < kColumns ? 0.5f : -0.5f) * kCardHeight};
        // Stored before GetThumb, whose callback finds the image by index and may run at once.
        thumbnails_.push_back(&thumbnail);
        manager_->GetThumb(videos[i], [this, weak = weak()](int index) {
            if (!weak || index < 0 || index >= static_cast<int>(thumbnails_.size())) return;
            // A download adds a second record with the same Index, so the one without a texture is
            // passed over.
            for (const VideoData& video : manager_->GetVideoData())
                if (video.Index == index && video.Text2D != 0) {
                    engine::Image* thumbnail = thumbnails_[static_cast<std::size_t>(index)];
                    thumbnail->texture = video.Text2D;
                    thumbnail->color = engine::Color::White();
                }
        });
    }
}

void VideoCatalogueController::OnCardPressed(int index) {
    if (!manager_) return;
    const auto& videos = manager_->GetVideoData();
    const auto it = std::find_if(videos.begin(), videos.end(),
                                 [index](const VideoData& v) { return v.Index == index; });
    if (it == videos.end()) return;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    ShowStatus(resolvingStatus);
    manager_->StartVideo(it->Id);
}

void VideoCatalogueController::OnBackButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    // Also runs the return callback, which hides the resolving status.
    if (manager_) manager_->CancelVideo();
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) return;
    const std::string previous = gameManager->GetPreviousScene();
    StartRoutine(
        "LoadSceneAfterDelay",
        gameManager->LoadSceneAfterDelay(
            previous.empty() ? std::string(SceneNames::MainMenuScene) : previous, kLeaveDelay));
}

}  // namespace kelvan
