/*
 * Assembles the photo booth's objects on one canvas and wires them to a PhotoboothController and a
 * PhoneCamera, which share one object. The three panel builders bind buttons to the controller or
 * the camera, and BuildPhotoboothScene gives the controller plain pointers to the photo and the
 * panels. A palette press travels from the well's StickerPositioning through stickerToSpawn to a
 * new image under the photo. The controller, the photo and the camera have to exist before the
 * panels, since the builders take references to them.
 */
#include "photobooth/PhotoboothScene.h"

#include <array>
#include <string>

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "photobooth/PhoneCamera.h"
#include "photobooth/PhotoboothController.h"
#include "photobooth/StickerPositioning.h"

namespace kelvan {

namespace {

constexpr char kSprites[] = "Sprites/Photobooth/";
constexpr engine::Vector2 kPhotoPosition{-190, 20};
constexpr engine::Vector2 kPhotoSize{1280, 720};
// In the photo's units, as stickers are its children. StickerCompositor draws an unscaled one over
// 200 / 1280 of the picture's width, so 300 pixels on a picture 1920 wide.
constexpr engine::Vector2 kStickerSize{200, 200};
// A quarter of kPhotoSize each way, so thumbnails keep the photo's 16:9 shape.
constexpr engine::Vector2 kThumbnailSize{320, 180};

// Puts the folder before a bare name, so "Sticker_Ball" becomes "Sprites/Photobooth/Sticker_Ball".
// One operand has to be a std::string, because two character pointers can't be added.
std::string Sprite(const char* name) {
    return std::string(kSprites) + name;
}

// The stickers of the palette: the robot and its world.
constexpr std::array<const char*, 8> kStickers = {
    "Sticker_Robot",   "Sticker_RobotWink", "Sticker_Ball", "Sticker_Dock",
    "Sticker_Battery", "Sticker_Heart",     "Sticker_Star", "Sticker_Bolt"};

// Lays out the wells, then the save and retake buttons. A well stays in the palette, while the
// stickers it makes go under the photo, where StickerCompositor looks for them.
void BuildStickerPanel(engine::GameObject& panel, engine::GameObject& photo,
                       PhotoboothController& controller) {
    SceneKit::Image(panel, "StickerPalette", Sprite("Photobooth_Palette"), {770, 40}, {320, 860});
    for (std::size_t i = 0; i < kStickers.size(); ++i) {
        // Two columns, filled row by row: i = 5 gives 690 + 160 = 850 across and 340 - 2 * 180 =
        // -20 up. Casting i / 2 keeps the subtraction out of unsigned arithmetic, where 340 - 360
        // would wrap.
        const float x = 690 + static_cast<float>(i % 2) * 160;
        const float y = 340 - static_cast<float>(i / 2) * 180;
        auto& well = SceneKit::Image(panel, std::string("Well_") + kStickers[i],
                                     Sprite("Photobooth_Well"), {x, y}, {150, 150});
        auto& art =
            SceneKit::Image(well.gameObject(), "Art", Sprite(kStickers[i]), {0, 0}, {118, 118});
        // Leaves the press to the well behind the art, since the well carries the
        // StickerPositioning.
        art.raycastTarget = false;
        auto& positioning = well.gameObject().AddComponent<StickerPositioning>();
        positioning.stickerType = StickerType::StickerWell;
        positioning.newStickerParent = &photo;
        // Copied into the callback, which runs after this loop's local string is gone.
        const std::string sprite = Sprite(kStickers[i]);
        positioning.stickerToSpawn = [sprite](engine::GameObject& parent) -> engine::GameObject& {
            // Just an image; SpawnStickerAtMouse adds the StickerPositioning and marks it as a
            // Sticker.
            auto& sticker = SceneKit::Image(parent, "Sticker", sprite, {0, 0}, kStickerSize);
            return sticker.gameObject();
        };
    }
    auto& save = SceneKit::Button(panel, "SaveButton", Sprite("Photobooth_SaveButton"), {770, -440},
                                  {300, 120},
                                  [&controller] { controller.SaveStickerPhotoAndGoToGallery(); });
    SceneKit::Label(save.gameObject(), "Label", "PHOTOBOOTH_SAVE", {0, 4}, {260, 90}, 52);
    auto& retake =
        SceneKit::Button(panel, "RetakeButton", Sprite("Photobooth_RoundButton"), {-190, -445},
                         {300, 110}, [&controller] { controller.DoCameraMode(); });
    SceneKit::Label(retake.gameObject(), "Label", "PHOTOBOOTH_RETAKE", {0, 4}, {260, 80}, 44);
}

// The shutter and swap buttons call the camera directly, while the gallery button goes through the
// controller. The lambdas keep references, so both components have to outlive the buttons.
void BuildCameraPanel(engine::GameObject& panel, PhotoboothController& controller,
                      PhoneCamera& camera) {
    SceneKit::AddTooltip(
        SceneKit::Button(panel, "TakePhotoButton", Sprite("Photobooth_ShutterButton"), {770, 40},
                         {240, 240}, [&camera] { camera.TakePhoto(); })
            .gameObject(),
        "TOOLTIP_TAKE_PHOTO");
    SceneKit::AddTooltip(
        SceneKit::Button(panel, "SwapCameraButton", Sprite("Photobooth_SwapButton"), {770, 330},
                         {160, 160}, [&camera] { camera.SwapCameraFrontBack(); })
            .gameObject(),
        "TOOLTIP_SWAP_CAMERA");
    auto& gallery =
        SceneKit::Button(panel, "GalleryButton", Sprite("Photobooth_RoundButton"), {770, -300},
                         {300, 110}, [&controller] { controller.DoGalleryMode(); });
    SceneKit::Label(gallery.gameObject(), "Label", "PHOTOBOOTH_GALLERY", {0, 4}, {260, 80}, 44);
}

// Fills the panel and also sets three controller members: the select toggle, the trash button and
// the thumbnail template.
void BuildGalleryPanel(engine::GameObject& panel, PhotoboothController& controller) {
    SceneKit::Image(panel, "GalleryWindow", Sprite("Photobooth_GalleryWindow"), {0, -20},
                    {1800, 860});
    auto& content = panel.engine().CreateObject("GalleryContent", &panel);
    content.rectTransform().anchoredPosition = {0, 250};
    content.rectTransform().sizeDelta = {1700, 700};
    content.SetTag("GalleryPanel");

    auto& select = SceneKit::Image(panel, "GallerySelectToggle", Sprite("Photobooth_SelectToggle"),
                                   {-560, -445}, {300, 110});
    auto& selectToggle = select.gameObject().AddComponent<engine::Toggle>();
    (void)selectToggle.onValueChanged.Subscribe(
        [&controller](bool on) { controller.OnGalleryModeToggleValueChanged(on); });
    SceneKit::Label(select.gameObject(), "Label", "PHOTOBOOTH_SELECT", {0, 4}, {260, 80}, 44);
    controller.gallerySelectModeToggle = &selectToggle;

    // Beside the select toggle, a little apart from it.
    auto& trash =
        SceneKit::Button(panel, "TrashButton", Sprite("Photobooth_TrashButton"), {-335, -445},
                         {120, 120}, [&controller] { controller.OnTrashButtonPressed(); });
    SceneKit::AddTooltip(trash.gameObject(), "TOOLTIP_DELETE_PHOTOS");
    // Usable once a photo is ticked.
    trash.SetInteractable(false);
    controller.trashButton = &trash;

    auto& camera =
        SceneKit::Button(panel, "CameraButton", Sprite("Photobooth_RoundButton"), {560, -445},
                         {300, 110}, [&controller] { controller.DoCameraMode(); });
    SceneKit::Label(camera.gameObject(), "Label", "PHOTOBOOTH_CAMERA", {0, 4}, {260, 80}, 44);

    // Keeps to what the controller expects: an image with a single toggle among its children. The
    // toggle sits on the check mark, not on the photo image, and nothing is subscribed to it here,
    // so a caller that needs its changes must subscribe.
    controller.GalleryThumbnailTemplate = [](engine::GameObject& parent) -> engine::GameObject& {
        auto& photo = SceneKit::Image(parent, "GalleryThumbnail", "", {0, 0}, kThumbnailSize);
        photo.color = {0.04f, 0.06f, 0.19f, 1};
        photo.preserveAspect = true;
        auto& check = SceneKit::Image(photo.gameObject(), "PhotoSelectToggle",
                                      Sprite("Photobooth_Check"), {120, 50}, {70, 70});
        check.gameObject().AddComponent<engine::Toggle>();
        return photo.gameObject();
    };
}

}  // namespace

void BuildPhotoboothScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& canvas = SceneKit::Canvas(engine, "PhotoboothCanvas");
    SceneKit::Panel(canvas, "Background", Sprite("Photobooth_Background"));

    auto& controllerObject = engine.CreateObject("PhotoboothController");
    auto& controller = controllerObject.AddComponent<PhotoboothController>();

    auto& photo = SceneKit::Image(canvas, "photoImage", "", kPhotoPosition, kPhotoSize);
    photo.color = {0.04f, 0.06f, 0.19f, 1};
    photo.preserveAspect = true;
    // Over the photo's edge, and hidden with it; stickers placed later lie above it.
    auto& frame = SceneKit::Image(photo.gameObject(), "PhotoFrame", Sprite("Photobooth_Frame"),
                                  {0, 0}, kPhotoSize + engine::Vector2{60, 60});
    // Neither the frame nor the notice below takes part in raycasts. Both are children of the
    // photo without a StickerPositioning, so StickerCompositor passes over them and they stay out
    // of the composed picture.
    frame.raycastTarget = false;
    controller.photoImage = &photo.gameObject();
    auto& noCamera = SceneKit::Label(photo.gameObject(), "NoCameraText", "PHOTOBOOTH_NO_CAMERA",
                                     {0, 0}, {900, 140}, 64);
    noCamera.raycastTarget = false;

    auto& camera = controllerObject.AddComponent<PhoneCamera>();
    camera.photoBoothController = &controller;
    camera.photoImageMaterial = &photo;
    camera.noCameraNotice = &noCamera.gameObject();

    auto& cameraPanel = engine.CreateObject("CameraModePanel", &canvas);
    cameraPanel.rectTransform().Stretch();
    BuildCameraPanel(cameraPanel, controller, camera);
    controller.cameraModePanel = &cameraPanel;

    auto& stickerPanel = engine.CreateObject("StickerModePanel", &canvas);
    stickerPanel.rectTransform().Stretch();
    BuildStickerPanel(stickerPanel, photo.gameObject(), controller);
    controller.stickerModePanel = &stickerPanel;

    auto& galleryPanel = engine.CreateObject("GalleryModePanel", &canvas);
    galleryPanel.rectTransform().Stretch();
    BuildGalleryPanel(galleryPanel, controller);
    controller.galleryPanel = &galleryPanel;

    // A child of the canvas and not of a mode's panel, so hiding the panels leaves it in place.
    // Coming after them, it also lies over them.
    SceneKit::AddTooltip(
        SceneKit::Button(canvas, "BackButton", Sprite("Photobooth_BackButton"), {-860, 470},
                         {140, 120}, [&controller] { controller.OnBackButtonClicked(); })
            .gameObject(),
        "TOOLTIP_BACK");
    SceneKit::Label(canvas, "Title", "PHOTOBOOTH_TITLE", {0, 480}, {900, 100}, 64);

    // Each mode shows its own panel when it starts.
    cameraPanel.SetActive(false);
    stickerPanel.SetActive(false);
    galleryPanel.SetActive(false);
}

}  // namespace kelvan
