/*
 * Runs the photo booth as camera, sticker and gallery modes, of which one is active at a time.
 * Mode changes go through EnterMode, which ends the current mode before setting up the next. A
 * photo passes from the PhoneCamera's kept frame through the sticker compositor to a PNG file, and
 * its name goes into savedPhotoPaths and the settings. The gallery is built from the private
 * folder instead of that list. Its photoSelectToggles and galleryThumbnails belong together by
 * index, so code that adds to or removes from one must do the same to the other.
 */
#include "photobooth/PhotoboothController.h"

#include <algorithm>
#include <chrono>

#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "photobooth/PhoneCamera.h"
#include "photobooth/PhotoFiles.h"
#include "photobooth/PhotoNames.h"
#include "photobooth/PhotoThumbnail.h"
#include "photobooth/StickerCompositor.h"
#include "photobooth/StickerPositioning.h"
#include "platform/PhotoFolders.h"
#include "platform/PictureTextures.h"
#include "platform/PngCodec.h"

namespace kelvan {

namespace {

constexpr float kLeaveDelay = 0.25f;
// Limits the decoded size apart from the file size, since a small PNG can unpack to a huge
// picture. At four bytes a pixel, 4096 x 4096 comes to 64 MiB.
constexpr std::size_t kMaxPhotoPixels = 4096 * 4096;
constexpr char kLoadRoutine[] = "LoadSceneAfterDelay";
// The gallery's grid, in canvas units.
constexpr int kColumns = 5;
constexpr float kCellWidth = 340;
constexpr float kCellHeight = 210;
// A photo taken without a camera: the stickers on the booth's dark backdrop.
constexpr int kBlankWidth = 640;
constexpr int kBlankHeight = 360;

// Counted in double, so fractions of a millisecond survive and can appear after the dash in a
// photo's name.
double UnixMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

platform::Picture BlankPhoto() {
    platform::Picture picture;
    picture.width = kBlankWidth;
    picture.height = kBlankHeight;
    // Four bytes a pixel: 640 x 360 x 4 = 921,600 bytes, filled below with one opaque colour.
    picture.rgba.resize(static_cast<std::size_t>(kBlankWidth) * kBlankHeight * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = 0x1b;
        picture.rgba[i + 1] = 0x2a;
        picture.rgba[i + 2] = 0x41;
        picture.rgba[i + 3] = 0xff;
    }
    return picture;
}

}  // namespace

// ------------------------------------------------------------------------------ Life

void PhotoboothController::Awake() {
    // A clock set beforehand is kept; otherwise photo names follow the system clock.
    if (!clock) clock = &UnixMilliseconds;
    savedPhotoPaths.clear();
    const std::string stored = engine().settings().GetString(SAVED_PHOTO_PATHS_FIELD);
    // Loaded before any save, because StoreSavedPhotoPaths rewrites the whole setting and would
    // otherwise lose the earlier names. Entries that Split leaves out disappear from the setting
    // at the next store.
    if (!stored.empty()) savedPhotoPaths = PhotoNames::Split(stored, PHOTO_PATH_DIVIDER);
}

void PhotoboothController::Start() {
    switch (initialMode) {
        case PhotoboothMode::CameraMode:
            DoCameraMode();
            break;
        case PhotoboothMode::GalleryMode:
            DoGalleryMode();
            break;
        case PhotoboothMode::StickerMode:
            DoStickerMode();
            break;
        default:
            engine::Debug::Log("Initial Mode is Unknown. Not doing anything.");
            break;
    }
}

// Searched for on each call and null when the scene has no PhoneCamera, so callers check the
// result.
PhoneCamera* PhotoboothController::Camera() const {
    return engine().FindObjectOfType<PhoneCamera>(true);
}

std::filesystem::path PhotoboothController::PrivateFolder() const {
    const auto* folders = engine().platform().Get<platform::PhotoFolders>();
    return folders ? folders->PrivateFolder() : std::filesystem::path{};
}

// Empty when the platform offers no photo folders; SaveStickerPhoto then skips the second copy.
std::filesystem::path PhotoboothController::SharedFolder() const {
    const auto* folders = engine().platform().Get<platform::PhotoFolders>();
    return folders ? folders->SharedFolder() : std::filesystem::path{};
}

// ------------------------------------------------------------------------------ Buttons

void PhotoboothController::OnBackButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    LeaveTo(SceneNames::MainMenuScene);
}

void PhotoboothController::OnRearCameraButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LeaveTo(SceneNames::MainMenuScene);
}

void PhotoboothController::OnFrontCameraButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    LeaveTo(SceneNames::MainMenuScene);
}

// Without a GameManager nothing is loaded, and the user stays in the booth.
void PhotoboothController::LeaveTo(std::string_view scene) {
    if (GameManager* manager = GameManager::Instance())
        StartRoutine(kLoadRoutine, manager->LoadSceneAfterDelay(std::string(scene), kLeaveDelay));
}

// ------------------------------------------------------------------------------ Modes

void PhotoboothController::DoCameraMode() {
    EnterMode(PhotoboothMode::CameraMode);
}

void PhotoboothController::DoStickerMode() {
    EnterMode(PhotoboothMode::StickerMode);
}

void PhotoboothController::DoGalleryMode() {
    EnterMode(PhotoboothMode::GalleryMode);
}

void PhotoboothController::EnterMode(PhotoboothMode mode) {
    // Asking for the mode already active does nothing, so the gallery is not rebuilt by a repeated
    // call.
    if (mode == currentMode) return;
    // EndMode looks at currentMode to know what to close, so it has to run before the new mode is
    // assigned.
    EndMode();
    currentMode = mode;
    switch (mode) {
        case PhotoboothMode::CameraMode:
            if (cameraModePanel) cameraModePanel->SetActive(true);
            if (photoImage) photoImage->SetActive(true);
            if (PhoneCamera* camera = Camera()) camera->StartCamera();
            break;
        case PhotoboothMode::StickerMode:
            if (stickerModePanel) stickerModePanel->SetActive(true);
            // The photo image stays visible here because it holds the frozen frame that the
            // stickers are placed on.
            if (photoImage) photoImage->SetActive(true);
            break;
        case PhotoboothMode::GalleryMode: {
            if (galleryPanel) galleryPanel->SetActive(true);
            photoSelectToggles.clear();
            if (photoImage) photoImage->SetActive(false);
            // Shows what is in the folder, whether or not the settings list the name. The file
            // order is that of List, sorted by name.
            for (const std::filesystem::path& file : PhotoFiles::List(PrivateFolder())) {
                engine::Debug::Log("Loading file: " + file.string());
                if (file.string().ends_with(".png")) MakeThumbnail(file);
            }
            LayOutThumbnails();
            StopGallerySelectMode();
            break;
        }
        default:
            break;
    }
}

void PhotoboothController::EndMode() {
    switch (currentMode) {
        case PhotoboothMode::CameraMode:
            EndCameraMode();
            break;
        case PhotoboothMode::StickerMode:
            EndStickerMode();
            break;
        case PhotoboothMode::GalleryMode:
            EndGalleryMode();
            break;
        default:
            break;
    }
}

void PhotoboothController::EndCameraMode() {
    // After TakePhoto the feed has already been stopped. Stopping does not clear the PhoneCamera's
    // kept picture, which SaveStickerPhoto still needs.
    if (PhoneCamera* camera = Camera()) camera->StopCamera();
    if (cameraModePanel) cameraModePanel->SetActive(false);
}

void PhotoboothController::EndStickerMode() {
    if (stickerModePanel) stickerModePanel->SetActive(false);
    // Only objects of type Sticker are destroyed; a StickerPositioning of another type stays for
    // the next visit.
    for (StickerPositioning* sticker : engine().FindObjectsOfType<StickerPositioning>(true))
        if (sticker->stickerType == StickerType::Sticker) engine().Destroy(sticker->gameObject());
}

void PhotoboothController::EndGalleryMode() {
    if (galleryPanel) galleryPanel->SetActive(false);
    // Both lists are emptied before StopGallerySelectMode runs, because it walks
    // photoSelectToggles and must not meet toggles of destroyed thumbnails.
    photoSelectToggles.clear();
    for (engine::Image* thumbnail : galleryThumbnails)
        engine().Destroy(thumbnail->gameObject());
    galleryThumbnails.clear();
    StopGallerySelectMode();
}

// ------------------------------------------------------------------------------ Gallery

void PhotoboothController::MakeThumbnail(const std::filesystem::path& file) {
    if (!GalleryThumbnailTemplate) return;
    engine::GameObject* parent = galleryPanel;
    // An object tagged "GalleryPanel" takes precedence over the galleryPanel member, which is the
    // fallback; with several tagged objects the last one visited is used.
    engine().ForEachObject([&parent](engine::GameObject& object) {
        if (object.CompareTag("GalleryPanel")) parent = &object;
    });
    if (!parent) return;
    engine::GameObject& thumbnail = GalleryThumbnailTemplate(*parent);
    thumbnail.rectTransform().localScale = {1, 1, 1};
    std::vector<engine::Toggle*> toggles;
    for (std::size_t i = 0; i < thumbnail.childCount(); ++i)
        if (auto* toggle = thumbnail.GetChild(i)->GetComponentInChildren<engine::Toggle>(true))
            toggles.push_back(toggle);
    auto* image = thumbnail.GetComponent<engine::Image>();
    // A thumbnail that does not fit is destroyed before it enters either list, so the lists stay
    // in step.
    if (toggles.size() != 1 || !image) {
        engine().Destroy(thumbnail);
        engine::Debug::LogError(
            "Error: Could not create Gallery Thumbnail because it did not have exactly one "
            "Toggle component among itschildren.");
        return;
    }
    auto& photo = thumbnail.AddComponent<PhotoThumbnail>();
    photo.filepath = file.string();
    auto* codec = engine().platform().Get<platform::PngCodec>();
    auto* textures = engine().platform().Get<platform::PictureTextures>();
    // A photo that cannot be read or decoded still gets a thumbnail, without its picture, so it
    // can be selected and deleted like the others.
    if (codec && textures)
        if (const auto bytes = PhotoFiles::Read(file)) {
            if (const auto picture = codec->Decode(*bytes, kMaxPhotoPixels)) {
                // The PhotoThumbnail keeps the texture as well, because its OnDestroy is what
                // releases it.
                photo.texture = image->texture = textures->Create(*picture);
                image->color = engine::Color::White();
            } else
                engine::Debug::LogWarning("The photo " + file.string() + " is no PNG picture.");
        }
    engine::Toggle* toggle = toggles.front();
    (void)toggle->onValueChanged.Subscribe([this](bool value) { OnPhotoToggleChanged(value); });
    // Hidden until StartGallerySelectMode shows the toggles.
    toggle->gameObject().SetActive(false);
    // The toggle and its image are added together, which gives them the same index;
    // OnTrashButtonPressed relies on that.
    photoSelectToggles.push_back(toggle);
    galleryThumbnails.push_back(image);
}

// Five columns centred on x = 0, with rows going down from y = 0. Column 0 is at (0 - 2) x 340 =
// -680 and column 4 at 680; photo 7 is in column 2 of row 1, at (0, -210).
void PhotoboothController::LayOutThumbnails() {
    for (std::size_t i = 0; i < galleryThumbnails.size(); ++i) {
        const int column = static_cast<int>(i % kColumns);
        const int row = static_cast<int>(i / kColumns);
        galleryThumbnails[i]->rectTransform().anchoredPosition = {
            (column - (kColumns - 1) / 2.0f) * kCellWidth, -row * kCellHeight};
    }
}

void PhotoboothController::OnGalleryModeToggleValueChanged(bool value) {
    if (value)
        StartGallerySelectMode();
    else
        StopGallerySelectMode();
}

void PhotoboothController::StartGallerySelectMode() {
    // Setting the mode toggle below may lead back here through OnGalleryModeToggleValueChanged;
    // the flags make that second call return at once.
    if (isGallerySelectModeEnabled || startingGallerySelectMode) return;
    startingGallerySelectMode = true;
    engine::Debug::Log("Gallery Select Mode On");
    isGallerySelectModeEnabled = true;
    for (engine::Toggle* toggle : photoSelectToggles)
        toggle->gameObject().SetActive(true);
    if (gallerySelectModeToggle && !gallerySelectModeToggle->isOn())
        gallerySelectModeToggle->SetIsOn(true);
    startingGallerySelectMode = false;
}

void PhotoboothController::StopGallerySelectMode() {
    if (!isGallerySelectModeEnabled || endingGallerySelectMode) return;
    endingGallerySelectMode = true;
    engine::Debug::Log("Gallery Select Mode Off");
    isGallerySelectModeEnabled = false;
    for (engine::Toggle* toggle : photoSelectToggles) {
        toggle->SetIsOn(false);
        toggle->gameObject().SetActive(false);
    }
    // Comes after the loop, since switching a toggle off can run OnPhotoToggleChanged, which
    // enables the button while another toggle is still on.
    if (trashButton) trashButton->SetInteractable(false);
    if (gallerySelectModeToggle && gallerySelectModeToggle->isOn())
        gallerySelectModeToggle->SetIsOn(false);
    endingGallerySelectMode = false;
}

void PhotoboothController::OnPhotoToggleChanged(bool value) {
    engine::Debug::Log(std::string("photo toggle changed:") + (value ? "True" : "False"));
    if (!trashButton) return;
    const bool anyOn = std::any_of(photoSelectToggles.begin(), photoSelectToggles.end(),
                                   [](const engine::Toggle* t) { return t->isOn(); });
    // With two photos ticked and one unticked, value is false but anyOn is true, so the button
    // stays usable until the last tick is gone.
    trashButton->SetInteractable(value || anyOn);
}

void PhotoboothController::OnTrashButtonPressed() {
    // The index moves on only past photos that are kept. With photos 1 and 2 ticked, erasing 1
    // moves the old 2 into its place, and the next pass looks at index 1 again.
    for (std::size_t i = 0; i < photoSelectToggles.size();) {
        if (!photoSelectToggles[i]->isOn()) {
            ++i;
            continue;
        }
        engine::Image* thumbnail = galleryThumbnails[i];
        const auto* photo = thumbnail->GetComponent<PhotoThumbnail>();
        if (photo) {
            const std::filesystem::path file = photo->filepath;
            PhotoFiles::Remove(file);
            // The settings hold bare file names while the thumbnail holds the full path, so the
            // folder is cut off before the lookup.
            const std::string name = file.filename().string();
            std::erase(savedPhotoPaths, name);
            StoreSavedPhotoPaths();
        }
        photoSelectToggles.erase(photoSelectToggles.begin() + static_cast<std::ptrdiff_t>(i));
        galleryThumbnails.erase(galleryThumbnails.begin() + static_cast<std::ptrdiff_t>(i));
        // Destroyed only after its pointers have left both lists.
        engine().Destroy(thumbnail->gameObject());
    }
    // Closes the gaps that the deleted photos left in the grid.
    LayOutThumbnails();
    // The toggles that remain are all off, so there is nothing left to delete.
    if (trashButton) trashButton->SetInteractable(false);
}

// ------------------------------------------------------------------------------ Saving

void PhotoboothController::SaveStickerPhotoAndGoToGallery() {
    // Has to come first, because leaving sticker mode destroys the stickers. The gallery opens
    // even when the save gave up.
    SaveStickerPhoto();
    DoGalleryMode();
}

void PhotoboothController::SaveStickerPhoto() {
    auto* codec = engine().platform().Get<platform::PngCodec>();
    if (!codec || !photoImage) {
        engine::Debug::LogWarning("The photo cannot be saved: no PNG encoder or photo.");
        return;
    }
    const PhoneCamera* camera = Camera();
    // Works on a copy, so the picture kept by the PhoneCamera stays free of stickers.
    platform::Picture photo =
        camera && camera->ShownPicture() ? *camera->ShownPicture() : BlankPhoto();
    StickerCompositor compositor(engine(), *codec);
    const auto png = codec->Encode(compositor.Compose(std::move(photo), *photoImage));
    if (!png) {
        engine::Debug::LogWarning("The photo could not be encoded.");
        return;
    }

    const std::string timestamp =
        PhotoNames::Timestamp(PhotoNames::BoothMilliseconds(clock ? clock() : UnixMilliseconds()));
    // The name must keep the form that IsOwnPhotoName accepts, or Awake leaves it out when the
    // list is next loaded.
    const std::string name = timestamp + ".png";
    engine::Debug::Log("the timestamp: " + timestamp);
    const std::filesystem::path privatePath = PrivateFolder() / name;
    engine::Debug::Log("TakePhoto, saving to " + privatePath.string());
    PhotoFiles::Write(privatePath, *png);

    savedPhotoPaths.push_back(name);
    StoreSavedPhotoPaths();

    const std::filesystem::path shared = SharedFolder();
    // A second copy under the same name. The gallery lists and deletes the private one, and a
    // failure here is only logged.
    if (!shared.empty()) PhotoFiles::Write(shared / name, *png);
}

// Replaces the whole stored value with the current list, so callers change savedPhotoPaths first
// and then call this.
void PhotoboothController::StoreSavedPhotoPaths() {
    auto& settings = engine().settings();
    settings.SetString(SAVED_PHOTO_PATHS_FIELD,
                       PhotoNames::Join(savedPhotoPaths, PHOTO_PATH_DIVIDER));
    settings.Save();
}

void PhotoboothController::loadPhotoTest() {
    engine::Debug::Log("loadPhotoTest(): stub.");
    auto* codec = engine().platform().Get<platform::PngCodec>();
    auto* textures = engine().platform().Get<platform::PictureTextures>();
    if (!codec || !textures || !tempLoadedPhotoView) return;
    const auto bytes = PhotoFiles::Read(PrivateFolder() / "test.png");
    if (!bytes) return;
    if (const auto picture = codec->Decode(*bytes, kMaxPhotoPixels))
        tempLoadedPhotoView->texture = textures->Create(*picture);
}

}  // namespace kelvan
