/*
 * Builds a canvas above the rest of the UI and plays a video stream on it. Show sets up the panels
 * and buttons, then Update moves new frames from the stream into a texture on the picture. The
 * stream's end, its failure and the close button all lead to Finish, which removes the canvas and
 * reports once. OnDestroy lets go of the stream and the texture.
 */
#include "catalogue/FullScreenMovie.h"

#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/PictureTextures.h"

namespace kelvan {

namespace {

// Above every scene's canvases and popups.
constexpr int kSortingOrder = 1000;

}  // namespace

FullScreenMovie& FullScreenMovie::Show(engine::Engine& engine,
                                       std::unique_ptr<platform::VideoStream> stream,
                                       Finished finished) {
    auto& canvas = SceneKit::Canvas(engine, "FullScreenMovieCanvas", kSortingOrder);
    auto& movie = canvas.AddComponent<FullScreenMovie>();
    movie.stream_ = std::move(stream);
    movie.finished_ = std::move(finished);
    auto& backdrop = SceneKit::Panel(canvas, "MovieBackdrop");
    // Black, and taking every press so nothing under the movie reacts.
    backdrop.AddComponent<engine::Image>().color = {0, 0, 0, 1};
    auto& picture = SceneKit::Panel(backdrop, "MoviePicture");
    auto& image = picture.AddComponent<engine::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    // Black until the first frame arrives; Update then sets white so the texture shows untinted.
    image.color = {0, 0, 0, 1};
    movie.picture_ = &image;
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "MovieCloseButton", "Sprites/Catalogue/Catalogue_BackButton",
                         {-860, 470}, {140, 120}, [&movie] { movie.OnCloseButtonClicked(); })
            .gameObject(),
        "TOOLTIP_BACK");
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "MoviePauseButton", "Sprites/Catalogue/Catalogue_PlayBadge",
                         {0, -460}, {100, 100}, [&movie] { movie.OnPauseButtonClicked(); })
            .gameObject(),
        "TOOLTIP_PAUSE");
    return movie;
}

void FullScreenMovie::Update(float) {
    if (done_ || !stream_) return;
    if (auto frame = stream_->TakeFrame()) {
        if (auto* textures = engine().platform().Get<platform::PictureTextures>()) {
            if (texture_ == 0 || !textures->Update(texture_, *frame))
                texture_ = textures->Create(*frame);
            picture_->texture = texture_;
            picture_->color = engine::Color::White();
        }
    }
    // Checked after TakeFrame, so a frame still waiting when the stream ends is picked up first.
    if (stream_->Ended()) Finish(stream_->Error());
}

void FullScreenMovie::OnPauseButtonClicked() {
    paused_ = !paused_;
    if (stream_) stream_->SetPaused(paused_);
}

void FullScreenMovie::OnCloseButtonClicked() {
    // An empty error, just as after a full play, so the callback cannot tell the two apart.
    Finish({});
}

void FullScreenMovie::Finish(const std::string& error) {
    if (done_) return;
    // Set before anything else so that a second call, such as a close press after the end, does
    // nothing.
    done_ = true;
    // Moved to a local because Destroy may end this object's life, and the callback runs after it.
    Finished finished = std::move(finished_);
    engine().Destroy(gameObject());
    if (finished) finished(error);
}

void FullScreenMovie::OnDestroy() {
    stream_.reset();
    if (texture_ != 0)
        if (auto* textures = engine().platform().Get<platform::PictureTextures>())
            textures->Release(texture_);
    texture_ = 0;
}

}  // namespace kelvan
