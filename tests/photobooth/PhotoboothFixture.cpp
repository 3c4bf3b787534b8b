#include "tests/photobooth/PhotoboothFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "photobooth/PhotoThumbnail.h"

namespace phototest {

std::vector<std::string> Booth::ThumbnailFiles() const {
    std::vector<std::string> files;
    for (const engine::Image* image : controller->galleryThumbnails)
        files.push_back(
            std::filesystem::path(image->GetComponent<kelvan::PhotoThumbnail>()->filepath)
                .filename()
                .string());
    return files;
}

void Booth::DragStickerToPhotoCentre(std::string_view well) {
    engine::GameObject* wellObject = app.engine.Find(well);
    engine::GameObject* photo = app.engine.Find("photoImage");
    app.ui.PointerDown(wellObject->ScreenCenter());
    app.engine.StepFrames(1);
    const engine::Vector2 from = wellObject->ScreenCenter();
    const engine::Vector2 to = photo->ScreenCenter();
    for (int i = 1; i <= 5; ++i) {
        app.ui.PointerMove(from + (to - from) * (i / 5.0f));
        app.engine.StepFrames(1);
    }
    app.ui.PointerUp(to);
    app.engine.StepFrames(1);
}

void Booth::Select(const std::vector<std::size_t>& places) {
    controller->gallerySelectModeToggle->SetIsOn(true);
    for (std::size_t place : places)
        controller->photoSelectToggles.at(place)->SetIsOn(true);
}

}  // namespace phototest
