#include "app/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/AppData.h"
#include "app/Constants.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "core/CorvaxApplication.h"
#include "core/analytics/AnalyticManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ValueText.h"
#include "localization/EnlargeTextOnSmallScreens.h"
#include "localization/LocalizationManager.h"
#include "platform/DeviceInfo.h"
#include "ui/WidescreenLayout.h"

namespace kelvan {

namespace {

// Whether the creation step has run, class-wide: later copies skip it.
struct GameManagerCreated {
    bool created = false;
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

void GameManager::Awake() {
    Corvax::Core::CorvaxApplication::instance().Initialize();
    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance()) {
        analytics->Init();
        // The analytics session reads the play times when it closes and resets them when it opens.
        analytics->SetPlayTimes(
            [alive = weak(), this] {
                using Corvax::Core::Analytics::PlayTimes;
                return alive ? PlayTimes{timeSpentInBuddyControlScene, timeSpentInHangOutScene,
                                         timeSpentInTurboMode}
                             : PlayTimes{};
            },
            [alive = weak(), this] {
                if (!alive) return;
                timeSpentInBuddyControlScene = timeSpentInHangOutScene = timeSpentInTurboMode = 0;
            });
    }
}

void GameManager::Start() {
    auto& created = engine().ClassWide<GameManagerCreated>().created;
    if (created) return;
    engine().DontDestroyOnLoad(gameObject());
    engine().screen().requestedFrameRate = 400;
    engine().screen().sleepTimeout = -2;
    created = true;

    auto& store = engine().settings();
    // A version such as "1.2.3" is stored by its leading number ("1.2").
    float version = 0;
    const std::string_view versionText = Constants::APP_VERSION;
    std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    store.SetFloat(AppData::Version, version);
    engine::Debug::Log("Version " + engine::NumberText(store.GetFloat(AppData::Version)));

    if (store.HasKey(AppData::FirstUseOnDevice)) {
        engine::Debug::Log("not first time used");
        firstUseOnDevice = false;
        RestoreFirstTimePlayed();
        RestoreLastSqueakTime();
    } else {
        engine::Debug::Log("FirstTimeUseInit");
        FirstTimeUseInit();
    }
    for (std::string_view key :
         {AppData::TimesCelebratePlayed, AppData::TimesLaughPlayed, AppData::TimesDrivenForward})
        if (!store.HasKey(key)) store.SetInt(key, 0);
    store.Save();

    ChooseLanguage();
    MeasureScreen();
    ApplySoundSwitches();
    OnCreate();
}

void GameManager::FirstTimeUseInit() {
    auto& store = engine().settings();
    firstUseOnDevice = true;
    store.SetString(AppData::FirstUseOnDevice, "NO");
    store.SetString(AppData::ToyConnectedFirstTime, "NO");
    store.SetInt(AppData::GuessingGameHighScore, 0);
    SetBool(AppData::MuteSFX, false);
    SetBool(AppData::MuteMusic, false);
    firstDateTimePlayed = clock();
    const std::string firstText = Corvax::Core::FormatDateTime(firstDateTimePlayed);
    engine::Debug::Log("first date time played " + firstText);
    store.SetString(AppData::FirstDateTimePlayed, firstText);
    SetLastSqueakDateTime(clock());
    SetBool(AppData::HasPlayedBuddyControl, false);
    SetBool(AppData::HasPlayedUnderTheHood, false);
    store.Save();
}

void GameManager::RestoreFirstTimePlayed() {
    auto& store = engine().settings();
    const std::string text = store.GetString(AppData::FirstDateTimePlayed);
    const auto parsed = store.HasKey(AppData::FirstDateTimePlayed)
                            ? Corvax::Core::ParseDateTimeLoosely(text)
                            : std::nullopt;
    if (!parsed) {
        engine::Debug::Log("GameManager/RestoreFirstTimePlayed() exception the stored text \"" +
                           text + "\" is not a date-time");
        firstDateTimePlayed = clock();
        return;
    }
    const int year = Corvax::Core::YearOf(*parsed);
    firstDateTimePlayed = year < 2016 || year > 2090 ? clock() : *parsed;
}

void GameManager::RestoreLastSqueakTime() {
    const std::string text = engine().settings().GetString(AppData::LastSqueakDateTime);
    if (const auto parsed = Corvax::Core::ParseDateTimeLoosely(text)) {
        lastSqueakDateTime = *parsed;
        return;
    }
    engine::Debug::Log("GameManager/RestoreLastSqueakTime() exception the stored text \"" + text +
                       "\" is not a date-time");
    SetLastSqueakDateTime(clock());
}

void GameManager::SetLastSqueakDateTime(DateTime value) {
    lastSqueakDateTime = value;
    engine().settings().SetString(AppData::LastSqueakDateTime, Corvax::Core::FormatDateTime(value));
    engine().settings().Save();
}

// ---------------------------------------------------------------------------------- Language

bool GameManager::IsLanguageValid(std::string_view lang) {
    const std::string lower = Lower(lang);
    for (const std::string_view code : LANGUAGES)
        if (lower == code) return true;
    return false;
}

std::string GameManager::GetAppLanguage() {
    return engine().settings().GetString(AppData::Language);
}

void GameManager::MakeLanguageCurrent(const std::string& language) {
    if (auto* localization = LocalizationManager::Instance())
        localization->SetCurrentLanguage(language);
}

void GameManager::SetAppLanguage(const std::string& language) {
    if (!IsLanguageValid(language)) return;
    MakeLanguageCurrent(language);
    engine().settings().SetString(AppData::Language, language);
    engine().settings().Save();
}

void GameManager::ChooseLanguage() {
    auto& store = engine().settings();
    if (firstUseOnDevice) {
        const auto* device = engine().platform().Get<platform::DeviceInfo>();
        std::string language = device ? Lower(device->SystemLanguage()) : std::string();
        if (!IsLanguageValid(language)) language = "english";
        store.SetString(AppData::Language, language);
        store.Save();
        MakeLanguageCurrent(language);
        return;
    }
    const std::string stored = store.GetString(AppData::Language);
    if (IsLanguageValid(stored)) {
        MakeLanguageCurrent(stored);
        return;
    }
    store.SetString(AppData::Language, "english");
    store.Save();
    MakeLanguageCurrent("english");
}

std::string GameManager::GetWebsiteLanguageCode() {
    const std::string language = GetAppLanguage();
    if (language == "french") return "fr-fr";
    if (language == "german") return "de-de";
    if (language == "italian") return "it-it";
    if (language == "spanish") return "es-es";
    if (language == "portuguese") return "pt-pt";
    return "en-us";
}

// ------------------------------------------------------------------------ Screen and sound

void GameManager::MeasureScreen() {
    const engine::Screen& screen = engine().screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    if (screen.dpi > 0) screenSize = std::sqrt(w * w + h * h) / screen.dpi;
    if (h > 0) aspectRatio = w / h;
    engine::Debug::Log("aspectratio: " + engine::NumberText(aspectRatio));
    // The layout and text components below the app frame read the measured values from here.
    WidescreenLayout::SetAspectRatio(engine(), aspectRatio);
    EnlargeTextOnSmallScreens::SetScreenSizeSource(
        engine(), [alive = weak(), this] { return alive ? screenSize : 9.7f; });
}

void GameManager::ApplySoundSwitches() {
    const bool muteSfx = GetBool(AppData::MuteSFX);
    const bool muteMusic = GetBool(AppData::MuteMusic);
    engine::Debug::Log(std::string(AppData::MuteSFX) + " " + engine::BoolText(muteSfx));
    engine::Debug::Log(std::string(AppData::MuteMusic) + " " + engine::BoolText(muteMusic));
    if (auto* audio = AudioManager::Instance()) {
        audio->MuteSFX(muteSfx);
        audio->MuteMusic(muteMusic);
    }
}

// ---------------------------------------------------------------------------- Stored values

bool GameManager::GetBool(std::string_view key, bool fallback) {
    return engine().settings().GetInt(key, fallback ? 1 : 0) == 1;
}

void GameManager::SetBool(std::string_view key, bool value) {
    engine().settings().SetInt(key, value ? 1 : 0);
}

int GameManager::GetGuessingGameHighScore() {
    return engine().settings().GetInt(AppData::GuessingGameHighScore, 0);
}
void GameManager::SetGuessingGameHighScore(int score) {
    engine().settings().SetInt(AppData::GuessingGameHighScore, score);
    // At once: a best streak must outlive an app that is killed in the middle of a game.
    engine().settings().Save();
}
bool GameManager::GetHasPlayedBuddyControl() {
    return GetBool(AppData::HasPlayedBuddyControl);
}
void GameManager::SetHasPlayedBuddyControl(bool value) {
    SetBool(AppData::HasPlayedBuddyControl, value);
}
bool GameManager::GetHasPlayedUnderTheHood() {
    return GetBool(AppData::HasPlayedUnderTheHood);
}
void GameManager::SetHasPlayedUnderTheHood(bool value) {
    SetBool(AppData::HasPlayedUnderTheHood, value);
}
int GameManager::GetTimesLaughPlayed() {
    return engine().settings().GetInt(AppData::TimesLaughPlayed, 0);
}
int GameManager::GetTimesCelebratePlayed() {
    return engine().settings().GetInt(AppData::TimesCelebratePlayed, 0);
}
int GameManager::GetTimesDrivenForward() {
    return engine().settings().GetInt(AppData::TimesDrivenForward, 0);
}

void GameManager::IncrementCounter(std::string_view key, int wrap) {
    auto& store = engine().settings();
    const int next = store.GetInt(key, 0) + 1;
    store.SetInt(key, next < wrap ? next : 0);
    store.Save();
}

void GameManager::IncrementTimesLaughPlayed() {
    IncrementCounter(AppData::TimesLaughPlayed, Constants::TIMES_LAUGH_PLAYED_BETWEEN_VO_RESPONSES);
}
void GameManager::IncrementTimesCelebratePlayed() {
    IncrementCounter(AppData::TimesCelebratePlayed,
                     Constants::TIMES_CELEBRATE_PLAYED_BETWEEN_VO_RESPONSES);
}
void GameManager::IncrementTimesDrivenForward() {
    IncrementCounter(AppData::TimesDrivenForward,
                     Constants::TIMES_DRIVEN_FORWARD_BETWEEN_VO_RESPONSES);
}

int GameManager::GetCollisionPopupCount() {
    return engine().settings().GetInt(AppData::CollisionPopupCount, 0);
}
void GameManager::SetCollisionPopupCount(int count) {
    engine().settings().SetInt(AppData::CollisionPopupCount, count);
    engine().settings().Save();
}

AUDIO GameManager::MainMenuBXHelloVO() {
    mainMenuBXHelloVO = (mainMenuBXHelloVO + 1) % static_cast<int>(hellos.size());
    return hellos[static_cast<std::size_t>(mainMenuBXHelloVO)];
}

// ------------------------------------------------------------------------- Routing and time

engine::Routine GameManager::LoadSceneAfterDelay(std::string scene, float delay) {
    const engine::Scene* active = engine().GetActiveScene();
    previousScene = active ? active->name() : std::string();
    nextSceneToLoad = scene;
    co_await engine::Seconds{delay};
    engine().LoadScene(SceneNames::LoadingScene);
    if (scene == SceneNames::BuddyControlScene) {
        enteringBuddyControlScene = true;
        enteringTurboMode = false;
    } else if (scene == SceneNames::UnderTheHoodScene) {
        enteringHangOutScene = true;
    } else if (scene == SceneNames::MainMenuScene &&
               previousScene == SceneNames::BuddyControlScene) {
        enteringTurboMode = false;
    }
}

void GameManager::Update(float deltaTime) {
    const engine::Scene* active = engine().GetActiveScene();
    const std::string_view activeName =
        active ? std::string_view(active->name()) : std::string_view();
    if (enteringBuddyControlScene) {
        if (activeName == SceneNames::BuddyControlScene) {
            timeSpentInBuddyControlScene += deltaTime;
            if (enteringTurboMode) timeSpentInTurboMode += deltaTime;
        } else if (nextSceneToLoad != SceneNames::BuddyControlScene) {
            enteringBuddyControlScene = false;
        }
    } else if (enteringHangOutScene) {
        if (activeName == SceneNames::UnderTheHoodScene)
            timeSpentInHangOutScene += deltaTime;
        else if (nextSceneToLoad != SceneNames::UnderTheHoodScene)
            enteringHangOutScene = false;
    }
}

}  // namespace kelvan
