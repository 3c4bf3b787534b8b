#include "video/IntroVideoScene.h"

#include "app/Loader.h"
#include "app/SceneKit.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "video/IntroVideoController.h"
#include "video/SkipButtonPosition.h"

namespace kelvan {

void BuildIntroVideoScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& canvas = SceneKit::Canvas(engine, "IntroVideoCanvas");

    auto& controllerObject = engine.CreateObject("IntroVideoController");
    // The skip click plays here, apart from the sound switches of the audio manager.
    controllerObject.AddComponent<AudioSource>().SetClip(
        LoadAudioClip(engine, "Audio/SFX/SFX_ButtonPress1", "SFX_ButtonPress"));
    auto& controller = controllerObject.AddComponent<IntroVideoController>();
    controller.videoClip = "Video/TutorialVideo";
    controller.videoPlayerObject = &engine.CreateObject("videoPlayer");

    auto& videoGO = SceneKit::Panel(canvas, "videoGO");
    videoGO.AddComponent<engine::Image>().color = {0, 0, 0, 1};
    auto& videoRawImage = SceneKit::Panel(videoGO, "videoRawImage");
    videoRawImage.AddComponent<engine::Image>().raycastTarget = false;
    controller.videoGO = &videoGO;
    controller.videoRawImage = &videoRawImage;

    auto& loading =
        SceneKit::Panel(canvas, "loadingScreenBackground", "Sprites/Loading/LoadingBackground");
    SceneKit::Label(loading, "LoadingText", "LOADING_TEXT", {0, -380}, {1200, 120}, 56);
    controller.loadingScreenBackground = &loading;

    // Top right, over the video; lowered on screens wider than 16:9.
    auto& skip = engine.CreateObject("skipButtonGO", &canvas);
    auto& skipLayout = skip.rectTransform();
    skipLayout.anchorMin = skipLayout.anchorMax = skipLayout.pivot = {1, 1};
    skipLayout.anchoredPosition = {-60, -60};
    skipLayout.sizeDelta = {320, 120};
    skip.AddComponent<SkipButtonPosition>();
    auto& skipButton =
        SceneKit::Button(skip, "OnSkipButtonClicked", "Sprites/UI/SkipButton", {0, 0}, {320, 120},
                         [&controller] { controller.OnSkipButtonClicked(); });
    SceneKit::Label(skipButton.gameObject(), "Label", "VIDEO_SKIP", {0, 0}, {320, 120}, 48);
    controller.skipButtonGO = &skip;
    // Hidden until the controller has decided, so a first viewing never shows them.
    skip.SetActive(false);
    videoGO.SetActive(false);
}

}  // namespace kelvan
