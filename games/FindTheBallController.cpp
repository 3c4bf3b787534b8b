/*
 * Runs the find-the-ball scene from the instructions popup to the return to the play menu. Closing
 * the popup starts a wait for the infrared to see the ball, which then offers the start button,
 * and pressing that starts the timed search. Each frame, Generic_Update handles the toy's sound
 * level, that wait, the idle stop commands and the clock; after it, Update lets the driving logic
 * move the toy. The stages are told apart by checkIROnFlag, isSearchingForBall and the shared
 * logic's gameon and BallFoundState. The link, the shared logic and the game logic may each be
 * absent, so they are tested before use.
 */
#include "games/FindTheBallController.h"

#include <cmath>
#include <cstdio>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "app/SceneNames.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "core/analytics/AnalyticManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/WeakObject.h"
#include "engine/ui/Text.h"
#include "games/FindTheBallLogic.h"
#include "games/GenericBallLogic.h"

namespace kelvan {

namespace {

constexpr const char* kLeaveRoutine = "LoadSceneAfterDelay";

bool Sees(GameIRState state) {
    return state != GameIRState::GameIRState_NONE;
}

// A label that is missing or already destroyed is skipped, so the clock can be updated at any
// time.
void SetLabel(const engine::Weak<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

void ReportFindTheBall(bool found) {
    if (auto* analytics = Corvax::Core::Analytics::AnalyticManager::instance())
        analytics->FindTheBallResults(found);
}

}  // namespace

// ------------------------------------------------------------------------------------ Clock

FindTheBallController::ClockLabels FindTheBallController::ClockText(float secondsLeft) {
    // A bad value shows as no time left rather than as nonsense digits.
    if (!(secondsLeft > 0.0f) || !std::isfinite(secondsLeft)) secondsLeft = 0.0f;
    // The casts cut off and do not round. 75.5 seconds gives 1 minute, then 75.5 - 60 = 15
    // seconds, and the fraction 0.5 gives 50 hundredths, shown as 1:15.50.
    const int minutes = static_cast<int>(secondsLeft / 60.0f);
    const int seconds = static_cast<int>(secondsLeft - static_cast<float>(minutes) * 60.0f);
    const float fraction = secondsLeft - std::floor(secondsLeft);
    const int hundredths = static_cast<int>(fraction * 100.0f);
    // Room for any 32-bit int: at most 11 characters and the terminator.
    char buffer[16];
    ClockLabels labels;
    std::snprintf(buffer, sizeof buffer, "%d", minutes);
    labels.minutes = buffer;
    std::snprintf(buffer, sizeof buffer, "%02d", seconds);
    labels.seconds = buffer;
    std::snprintf(buffer, sizeof buffer, "%02d", hundredths);
    labels.hundredths = buffer;
    return labels;
}

void FindTheBallController::UpdateClockLabels() {
    const ClockLabels labels = ClockText(secondsToPlay);
    SetLabel(minutesToPlayGO, labels.minutes);
    SetLabel(secondsToPlayGO, labels.seconds);
    SetLabel(fractionToPlayGO, labels.hundredths);
}

// -------------------------------------------------------------------------------- Lifecycle

GenericBallLogic* FindTheBallController::SharedLogic() const {
    return GenericBallLogic::Instance(engine());
}

// May return null. Once a kept link is destroyed the weak reference reads as empty and the next
// call searches again; while no link exists, each call searches.
BLEManager* FindTheBallController::Link() const {
    // Kept once found: a search through the scene on every call would cost more than the frame.
    if (BLEManager* link = link_.get()) return link;
    link_ = engine::WeakRef(ExistingLink(engine()));
    return link_.get();
}

void FindTheBallController::Awake() {
    // Set here so that the count is in place when Start builds the light bars.
    NUM_LIGHT_BARS = 14;
    link_ = engine::WeakRef(ExistingLink(engine()));
}

void FindTheBallController::OnEnable() {
    BLEManager* link = ExistingLink(engine());
    // Without a link nothing is subscribed, and OnDisable then merely resets empty subscriptions.
    if (!link) return;
    link_ = engine::WeakRef(link);
    // The ball's button means nothing to this game; the subscription keeps the toy's
    // report from reaching anything else while it runs.
    ballButtonPressed_.Subscribe(link, [](std::uint8_t) {});
    // The handler captures this, so the subscription must not outlive the controller; OnDisable
    // drops it. The logic is looked up when the event arrives, as it may be gone by then.
    sequenceEnded_.Subscribe(link, [this](SequenceType, std::uint16_t) {
        if (FindTheBallLogic* logic = balllogic.get()) logic->sequenceEnded();
    });
}

void FindTheBallController::OnDisable() {
    ballButtonPressed_.Reset();
    sequenceEnded_.Reset();
}

void FindTheBallController::Start() {
    SqueakRx = false;
    if (BLEManager* link = Link()) {
        // Level and flag are cleared before the question is sent, so an answer left from earlier
        // cannot pass for this one. Generic_Update picks up the reply.
        link->Global_SqueakLevel = 0;
        link->Global_SqueakFlag = false;
        link->GetSqueakLevel();
    }
    // The question has just been asked, so the next one waits a full interval.
    squeakQueryDue_ = false;
    squeakQueryTimer_ = 0.0f;
    // The wait for the ball begins only when the instructions are closed.
    checkIROnFlag = false;
    engine::SetActive(instructionsPopup, true);
    InstantiateLightBars();
    isSearchingForBall = false;
    isPlayingSearchLoopSfx = false;
    isAdvancingStateOnSequenceEnded = false;
    CreateCenterImageDictionary();
    if (FindTheBallLogic* logic = balllogic.get()) logic->StartLogic();
    hasStartedCountdown = false;
}

void FindTheBallController::OnDestroy() {
    StopAllRoutines();
    // The games menu plays on with the music it left playing.
    if (AudioManager* audio = engine().FindObjectOfType<AudioManager>(true))
        audio->StopAllAudioExcept(CHANNEL::MUSIC);
}

void FindTheBallController::CreateCenterImageDictionary() {
    // Each number is a position in centerImages, so this table and the list handed to
    // BuildPlayfield must change together.
    centerImagesDictionary = {{"ShowPressTheBall", 0},
                              {"PlaceBall", 1},
                              {"Search", 2},
                              {"Found", 3},
                              {"NotFound", 4},
                              {"PlayAgain", 5},
                              {"ShowPressTheBall2", 6},
                              {"PlaceBall2", 7}};
}

// ------------------------------------------------------------------------------ Centre images

void FindTheBallController::DisplayCenterImage(std::string_view image) {
    const auto found = centerImagesDictionary.find(image);
    // An unknown name becomes -1, which matches no position, so all the images are hidden and a
    // warning is logged.
    const int shown = found == centerImagesDictionary.end() ? -1 : found->second;
    if (shown < 0) engine::Debug::LogWarning("No centre image named " + std::string(image));
    for (std::size_t i = 0; i < centerImages.size(); ++i)
        engine::SetActive(centerImages[i], static_cast<int>(i) == shown);
}

bool FindTheBallController::IsCenterImageShown(std::string_view image) const {
    const auto found = centerImagesDictionary.find(image);
    // A name without an entry, or one whose image was not built, counts as not shown.
    if (found == centerImagesDictionary.end() || found->second < 0 ||
        found->second >= static_cast<int>(centerImages.size()))
        return false;
    return engine::IsActiveSelf(centerImages[static_cast<std::size_t>(found->second)]);
}

std::string FindTheBallController::ShownCenterImage() const {
    for (const auto& [name, index] : centerImagesDictionary)
        if (index >= 0 && index < static_cast<int>(centerImages.size()) &&
            engine::IsActiveSelf(centerImages[static_cast<std::size_t>(index)]))
            return name;
    // Empty when no image is active.
    return {};
}

// -------------------------------------------------------------------------------- Per frame

void FindTheBallController::Update(float deltaTime) {
    // Goes first because it can end the round; the checks below then act on this frame's result
    // and not on the last one's.
    Generic_Update(deltaTime);
    GenericBallLogic* shared = SharedLogic();
    FindTheBallLogic* logic = balllogic.get();
    if (!shared || !logic || ToyLost()) return;
    // Called before the gameon test, so infrared is also followed while the scene is waiting for
    // the ball and no round is on.
    shared->CheckIRState();
    if (!shared->gameon || shared->BallFoundState != 0) return;
    using State = FindTheBallLogic::GameState;
    // GameState_SeenBall is left out so that a chase already under way is not started again on
    // every frame the ball is in sight.
    const bool driving = logic->state != State::GameState_Intro &&
                         logic->state != State::GameState_WaitStart &&
                         logic->state != State::GameState_SeenBall;
    // The window check stands first so that it is called every frame, also when the toy is not
    // driving; behind driving it would be skipped.
    if (shared->SeenBall_CheckWindow() && driving && Sees(shared->gameirstate)) {
        logic->state = State::GameState_SeenBall;
        shared->BX_ChaseMode_Start();
    }
    logic->FindTheBall_Update();
}

void FindTheBallController::AskSqueakLevel(float deltaTime) {
    squeakQueryTimer_ += deltaTime;
    // Sends at once when a query is marked due, and otherwise once per interval. The timer
    // restarts even if there is no link to ask.
    if (!squeakQueryDue_ && squeakQueryTimer_ < secondsBetweenRepeatedCommands) return;
    squeakQueryDue_ = false;
    squeakQueryTimer_ = 0.0f;
    if (BLEManager* link = Link()) link->GetSqueakLevel();
}

void FindTheBallController::SendRepeatedStop(float deltaTime) {
    stopCommandTimer_ += deltaTime;
    // The first stop of an idle spell goes out without waiting, because a running game leaves
    // stopCommandDue_ set; later ones are spaced by the interval.
    if (!stopCommandDue_ && stopCommandTimer_ < secondsBetweenRepeatedCommands) return;
    stopCommandDue_ = false;
    stopCommandTimer_ = 0.0f;
    if (BLEManager* link = Link()) link->SetRCDrivingSpeedAndDirection(0, 0);
}

bool FindTheBallController::ToyLost() {
    // A lost toy's infrared falls silent, which a chase would take for the ball reached.
    const BLEManager* link = Link();
    const bool connected = link && link->IsConnectedToToy();
    // Remembers that a toy was connected at some time. Before that the result is false, so the
    // scene works without a toy and the fake buttons remain usable; after a connection it is true
    // while the link is down and false again on reconnecting.
    toyWasConnected_ = toyWasConnected_ || connected;
    return toyWasConnected_ && !connected;
}

void FindTheBallController::StopToy() {
    if (BLEManager* link = Link()) {
        link->isStayingInAppMode = true;
        link->SetRCDrivingSpeedAndDirection(0, 0);
    }
}

void FindTheBallController::Generic_Update(float deltaTime) {
    BLEManager* link = Link();
    GenericBallLogic* shared = SharedLogic();

    // SqueakRx lets one answer through per visit, so the toy is silenced once. Until it is set,
    // the question below is repeated, as a reply may get lost.
    if (!SqueakRx && link && link->Global_SqueakFlag) {
        SqueakRx = true;
        link->Global_SqueakFlag = false;
        // Silenced for the game; the toy's own level stays kept for the way back.
        link->SetSqueakLevel(0);
    }
    if (!SqueakRx) AskSqueakLevel(deltaTime);

    if (checkIROnFlag) {
        checkIROnTime += deltaTime;
        // Either source will do: a report received by the link, or the shared state, which the
        // fake infrared buttons can reach without a toy.
        const bool seen = (link && link->IRStateReceived) || (shared && Sees(shared->gameirstate));
        if (seen) {
            checkIROnTime = 0.0f;
            checkIROnFlag = false;
            PlayClip(CHANNEL::SFX, AUDIO::SFX_Correct);
            DisplayCenterImage("PlaceBall");
            engine::SetActive(startButton, true);
            StartHelloVoiceLine();
            if (shared) shared->GenericBallLogic_Reset();
        } else if (checkIROnTime > SEC_TO_REMIND_SHOW_BALL) {
            DisplayCenterImage("ShowPressTheBall2");
        }
        // Leaving here holds the clock during the wait, even after Play Again, which has already
        // set gameon.
        return;
    }

    if (!shared || !shared->gameon) {
        if (link) link->isStayingInAppMode = true;
        SendRepeatedStop(deltaTime);
        return;
    }
    // A game runs: the next idle spell starts with a stop at once.
    stopCommandDue_ = true;

    if (shared->BallFoundState == 1) {
        // The ball is marked as found but no search is on, so only the clock and the back key are
        // served and no second result is reported.
        if (!isSearchingForBall) {
            UpdateClockLabels();
            if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
            return;
        }
        BallFound();
        ReportFindTheBall(true);
    }

    if (isSearchingForBall) {
        secondsToPlay -= deltaTime;
        if (secondsToPlay < 0.0f) {
            // A frame can overshoot: 0.01 seconds left less a 0.016 second frame is negative, and
            // the clock must stop at zero.
            secondsToPlay = 0.0f;
            BallNotFound();
            if (FindTheBallLogic* logic = balllogic.get()) logic->Restart();
            ReportFindTheBall(false);
        } else if (secondsToPlay < SEC_REMAINING_FOR_COUNTDOWN) {
            // Update comes here on every frame of the last seconds, so the flag keeps the sound
            // from restarting. It uses the same channel as the search loop, and this branch is
            // tested first so that the loop is not begun during the countdown.
            if (!hasStartedCountdown) {
                hasStartedCountdown = true;
                PlayClip(CHANNEL::SFX_LOOP, AUDIO::SFX_CountDown);
            }
        } else if (!isPlayingSearchLoopSfx) {
            isPlayingSearchLoopSfx = true;
            if (AudioManager* audio = AudioManager::Instance())
                audio->Loop(CHANNEL::SFX_LOOP, AUDIO::SFX_SearchLoop, SEC_MUSIC_FADE_IN);
        }
    }

    UpdateClockLabels();
    if (engine().input().GetBackKeyDown()) OnBackButtonClicked();
}

// ---------------------------------------------------------------------------------- Buttons

void FindTheBallController::OnCloseInstructionsButtonClicked() {
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    engine::SetActive(instructionsPopup, false);
    engine::SetActive(timer, true);
    StartRoutine(LIGHT_BAR_ROUTINE, LightBarAnimation());
    DisplayCenterImage("ShowPressTheBall");
    BLEManager* link = Link();
    if (link)
        link->PlaySequence(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL),
                           PLAY_WITH_ME_SEQUENCE);
    checkIROnFlag = true;
    checkIROnTime = 0.0f;
    // Both signs of an earlier sighting are cleared, otherwise the wait just begun could end on
    // the next frame without a ball.
    if (link) link->IRStateReceived = false;
    if (GenericBallLogic* shared = SharedLogic())
        shared->gameirstate = GameIRState::GameIRState_NONE;
}

void FindTheBallController::OnStartButtonPressed() {
    // Accepts a press only while the player is asked to place the ball. The image changes to
    // "Search" below, so a second press does nothing.
    if (!IsCenterImageShown("PlaceBall")) return;
    secondsToPlay = MAX_SEC_TO_PLAY;
    isSearchingForBall = true;
    if (GenericBallLogic* shared = SharedLogic()) shared->gameon = true;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    DisplayCenterImage("Search");
    engine::SetActive(startButton, false);
    if (FindTheBallLogic* logic = balllogic.get()) logic->StartSearching();
}

void FindTheBallController::OnPlayAgainButtonClicked() {
    StopToy();
    GenericBallLogic* shared = SharedLogic();
    if (shared) shared->gameon = true;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_ButtonPress);
    secondsToPlay = MAX_SEC_TO_PLAY;
    // Lets the countdown sound play again in the new round.
    hasStartedCountdown = false;
    UpdateClockLabels();
    DisplayCenterImage("ShowPressTheBall");
    engine::SetActive(playAgainButton, false);
    engine::SetActive(electricityEffects, false);
    if (shared) {
        // The last round's sighting must not count as the ball being seen in this one.
        shared->BXSeenTimer = 0.0f;
        shared->seenagainflag = 0;
        shared->gameirstate = GameIRState::GameIRState_NONE;
    }
    if (FindTheBallLogic* logic = balllogic.get()) {
        logic->foundballstate = false;
        logic->Restart();
    }
    // Back to the wait for the ball: Generic_Update offers the start button once infrared sees it,
    // and the clock keeps its full time until then.
    checkIROnFlag = true;
}

void FindTheBallController::OnBackButtonClicked() {
    StopToy();
    // With gameon off, the frames until the scene changes fall into the idle branch, which goes on
    // repeating the stop command.
    if (GenericBallLogic* shared = SharedLogic()) shared->gameon = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->Stop(CHANNEL::SFX_LOOP);
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Back);
    BLEManager* link = Link();
    // Restored only if the toy has answered; before that, Global_SqueakLevel is just the 0 written
    // in Start and would leave the toy silent.
    if (SqueakRx && link) link->SetSqueakLevel(link->Global_SqueakLevel);
    LeaveScene();
}

void FindTheBallController::LeaveScene() {
    // The load runs as a routine after SEC_BEFORE_LEAVING, so this returns at once and the scene
    // keeps updating until then. Without a GameManager the scene stays.
    if (GameManager* game = GameManager::Instance())
        StartRoutine(
            kLeaveRoutine,
            game->LoadSceneAfterDelay(std::string(SceneNames::PlayMenuScene), SEC_BEFORE_LEAVING));
}

// The fake infrared calls go into the shared logic and not through the link, so they need no
// connected toy.
void FindTheBallController::OnFake_IR_LEFT() {
    if (GenericBallLogic* shared = SharedLogic()) shared->OnFake_IR_LEFT();
}

void FindTheBallController::OnFake_IR_CENTER() {
    if (GenericBallLogic* shared = SharedLogic()) shared->OnFake_IR_CENTER();
}

void FindTheBallController::OnFake_IR_RIGHT() {
    if (GenericBallLogic* shared = SharedLogic()) shared->OnFake_IR_RIGHT();
}

void FindTheBallController::OnFake_IR_NONE() {
    if (GenericBallLogic* shared = SharedLogic()) shared->OnFake_IR_NONE();
}

void FindTheBallController::OnFake_Collision() {
    // This one writes to the link itself, so without a link it has no effect.
    if (BLEManager* link = Link()) link->CurrentGesture = FAKE_COLLISION_GESTURE;
}

}  // namespace kelvan
