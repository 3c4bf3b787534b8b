// The timed half of the Impressions game: the question, the cycling and shown options, the
// result and the effects around the pressed option, and the choice of the impression.

#include <algorithm>
#include <span>
#include <string>

#include "app/Constants.h"
#include "app/GameManager.h"
#include "app/LarkUtilities.h"
#include "audio/AudioManager.h"
#include "audio/PlayClip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/Text.h"
#include "impressions/AnswerClock.h"
#include "impressions/ImpressionsSceneController.h"
#include "impressions/KelvaneBodyController.h"
#include "impressions/OptionButtonController.h"
#include "protocol/RandomBuckets.h"
#include "protocol/SequenceTimes.h"

namespace kelvan {

namespace {

constexpr const char* kStartGameRoutine = "StartGame";
// Names are how a running routine is addressed: the cycling loops forever, so ShowUserOptions must
// stop it by this same name.
constexpr const char* kCycleRoutine = "CycleOptionButtons";
constexpr const char* kReplayRoutine = "Replay";
constexpr float kCycleStep = 0.35f;
// The wire flash: its repeat flips every quarter second, five times on and five off.
constexpr float kFlashPhase = Constants::FLASH_PERIOD_IN_SECONDS * 0.5f;
// Ten phases of a quarter second make the wire flash last 2.5 s, a little longer than Blink's
// three steps of 0.7 s (2.1 s).
constexpr int kFlashPhases = Constants::TIMES_TO_FLASH * 2;
constexpr float kBlinkStep = 0.7f;

// Options are held weakly, so one that is already gone is skipped instead of being dereferenced.
template <typename F>
void ForEachOption(const auto& options, F f) {
    for (const auto& weak : options)
        if (OptionButtonController* option = weak.get()) f(*option);
}

// The bolts of an effect group, one under each of its children.
std::vector<engine::LightningPath*> Bolts(const engine::GameObject& group) {
    // Looks only at direct children and leaves out those without a bolt, so the result may be
    // empty.
    std::vector<engine::LightningPath*> bolts;
    for (std::size_t i = 0; i < group.childCount(); ++i)
        if (auto* bolt = group.GetChild(i)->GetComponent<engine::LightningPath>())
            bolts.push_back(bolt);
    return bolts;
}

// DrawIndex gives a position in the list, not a sequence number; the byte stored at that position
// is the sequence to play.
template <class RandomEngine>
std::uint8_t Draw(std::span<const std::uint8_t> list, RandomEngine& random) {
    return list[RandomBuckets::DrawIndex(list, random)];
}

}  // namespace

// ----------------------------------------------------------------------------- The question

engine::Routine ImpressionsSceneController::StartGame() {
    // Opens a round: ready text for two seconds, then question marks and the figure, then the
    // sequence. The waits add up to 2.45 s (0.1 + 2.0 + 0.35) before PlayImpression runs.
    co_await engine::Seconds{0.1f};
    if (engine::GameObject* panel = replay.get()) panel->SetActive(false);
    if (engine::GameObject* ready = readyText.get()) ready->SetActive(true);
    SetOptionsInteractable(false);
    co_await engine::Seconds{2.0f};
    ForEachOption(optionButtons, [](OptionButtonController& o) { o.SetQuestionMarkSprite(); });
    if (engine::GameObject* ready = readyText.get()) {
        ready->SetActive(false);
        // Back to the zero scale the scene builds it with, so that the next round's showing starts
        // from the same size.
        ready->rectTransform().localScale = {0, 0, 0};
    }
    if (KelvaneBodyController* body = kelvaneBody.get()) {
        body->gameObject().SetActive(true);
        body->ShowWheelImage();
    }
    co_await engine::Seconds{0.35f};
    // The options start cycling just before the sequence plays, and go on until ShowUserOptions
    // stops them.
    StartRoutine(kCycleRoutine, CycleOptionButtons());
    PlayImpression();
    // Set after PlayImpression, which fills the sequenceTimer and the answer slot that the
    // following phases rely on. nextState records the phase to enter once the sequence is over.
    state = GameState::WaitForSequenceEnd;
    nextState = GameState::ShowUserOptions;
}

// Lights the two diagonals of the grid in turn: options 0 and 3, then 1 and 2, each for 0.35 s, so
// the pattern repeats every 0.7 s. It has no end of its own.
engine::Routine ImpressionsSceneController::CycleOptionButtons() {
    for (;;) {
        co_await engine::Seconds{kCycleStep};
        for (int k = 0; k < OPTION_COUNT; ++k)
            if (OptionButtonController* o = optionButtons[k].get())
                (k == 0 || k == 3) ? o->SetSelectedBGSprite() : o->SetDefaultBGSprite();
        co_await engine::Seconds{kCycleStep};
        for (int k = 0; k < OPTION_COUNT; ++k)
            if (OptionButtonController* o = optionButtons[k].get())
                (k == 0 || k == 3) ? o->SetDefaultBGSprite() : o->SetSelectedBGSprite();
    }
}

void ImpressionsSceneController::PlayImpression() {
    // Shuffling the whole list puts a fresh choice of impressions in the first OPTION_COUNT
    // places, which are the ones the buttons show. The answer is then one of those slots, so it is
    // sure to be among the options.
    LarkUtilities::ShuffleArray(std::span<std::string>(impressionSprites),
                                engine().random().generator());
    randomImpressionIdx = engine().random().Range(0, OPTION_COUNT);
    engine::Debug::Log("randomImpressionIdx: " + std::to_string(randomImpressionIdx));

    // The cast turns a negative index into a huge one, so this single comparison catches both ends
    // and falls back to an empty name.
    const std::string name =
        static_cast<std::size_t>(randomImpressionIdx) < impressionSprites.size()
            ? impressionSprites[static_cast<std::size_t>(randomImpressionIdx)]
            : std::string();
    playSequenceTimes = 1;
    // Finds the emotion by rebuilding its sprite name. The position in emotions is cast straight
    // to RandomBuckets::Emotion, so both must keep the same order. If no name matches,
    // sequenceIndex keeps its earlier value.
    for (std::size_t e = 0; e < emotions.size(); ++e) {
        if (name != ICON_PREFIX + emotions[e]) continue;
        const auto emotion = static_cast<RandomBuckets::Emotion>(e);
        sequenceIndex =
            Draw(RandomBuckets::BucketOf(emotion).sequences, engine().random().generator());
        // Laugh is the one emotion with a count of two; the reset to 1 above keeps that from
        // leaking into the next question.
        if (emotion == RandomBuckets::Emotion::Laugh) playSequenceTimes = 2;
    }

    sequenceDuration = SequenceTimes::GetTotalDuration(sequenceIndex);
    engine::Debug::Log(name + ", sequenceIndex: " + std::to_string(sequenceIndex) +
                       ", sequenceDuration: " + std::to_string(sequenceDuration));
    if (engine::Text* debug = debugCorrectOption.get())
        debug->text = name + "  " + std::to_string(randomImpressionIdx);
    // Two seconds beyond the sequence's own length: a 3 s sequence sets the timer to 5 s.
    sequenceTimer = sequenceDuration + 2.0f;
    PlaySequence(sequenceIndex);
}

engine::Routine ImpressionsSceneController::ShowUserOptions() {
    // Stopped before the backgrounds are reset, or the next cycle step would light a diagonal
    // again behind the answers.
    StopRoutine(kCycleRoutine);
    ForEachOption(optionButtons, [](OptionButtonController& o) {
        o.SetDefaultBGSprite();
        o.ShrinkIcon();
    });
    // Leaves half a second for the question marks to shrink before the sprites are swapped for the
    // real impressions.
    co_await engine::Seconds{0.5f};
    for (int k = 0; k < OPTION_COUNT; ++k)
        if (OptionButtonController* o = optionButtons[k].get();
            o && static_cast<std::size_t>(k) < impressionSprites.size())
            o->SetIconSprite(SPRITE_FOLDER + impressionSprites[static_cast<std::size_t>(k)]);
    if (KelvaneBodyController* body = kelvaneBody.get()) body->ShowQuestionMarkImage();
    if (static_cast<std::size_t>(randomImpressionIdx) < impressionSprites.size())
        OptionsShown(engine()).Raise(
            impressionSprites[static_cast<std::size_t>(randomImpressionIdx)], randomImpressionIdx);
    co_await engine::Seconds{0.5f};
    // Presses are let in only now, one second after the cycling stopped, when the icons are in
    // place and listeners have been told the answer slot.
    SetOptionsInteractable(true);
    PlayClip(CHANNEL::SFX, AUDIO::SFX_GameTakeYourTurn);
    // The score serves as the streak: a score of 0 gives 5 s, 4 gives 4.073 s, and 10 or more
    // gives 3 s. The timer is filled before the state changes, so the waiting phase never starts
    // with an old value.
    countDownTimer = AnswerClock::AnswerTime(gameScore);
    state = GameState::WaitForUserSelection;
}

// ------------------------------------------------------------------------------- The answer

void ImpressionsSceneController::RevealAnswer() {
    // Buttons go off first, so the round takes no further press while the result is shown.
    SetOptionsInteractable(false);
    for (int k = 0; k < OPTION_COUNT; ++k) {
        OptionButtonController* o = optionButtons[k].get();
        if (!o) continue;
        // Just the right option keeps its icon and is lit, whether the player found it or not; the
        // pressed wrong option gets no mark of its own here.
        if (k == randomImpressionIdx) {
            o->SetSelectedBGSprite();
        } else {
            o->HideIconSprite();
            o->SetDefaultBGSprite();
        }
    }
}

void ImpressionsSceneController::CorrectAnswer() {
    RevealAnswer();
    // Set before Replay starts, because Replay reads it after its first half second to choose
    // between the next round and the game-over panel.
    correctAnswer = true;
    PlayClip(CHANNEL::SFX, AUDIO::SFX_Correct);
    if (KelvaneBodyController* body = kelvaneBody.get()) body->ShowCorrectImage();
    StartRoutine(kReplayRoutine, Replay());
    ++numCorrectGuess;
}

void ImpressionsSceneController::WrongAnswer() {
    RevealAnswer();
    correctAnswer = false;
    PlayClip(CHANNEL::SFX, AUDIO::MUS_LoseGame);
    if (KelvaneBodyController* body = kelvaneBody.get()) body->ShowIncorrectImage();
    StartRoutine(kReplayRoutine, Replay());
    ++numFailedGuess;
}

// Plays the reaction to the answer, then either starts the next round by itself or stops at the
// replay panel. The score rises here, half a second after the answer, and not in CorrectAnswer.
engine::Routine ImpressionsSceneController::Replay() {
    co_await engine::Seconds{0.5f};
    auto& random = engine().random().generator();
    if (correctAnswer) {
        PlaySequence(Draw(RandomBuckets::CorrectAnswerImpressions, random));
        ++gameScore;
        if (gameScore > highScore) {
            highScore = gameScore;
            // At once, so that leaving in the middle of the next question keeps it.
            if (GameManager* game = GameManager::Instance())
                game->SetGuessingGameHighScore(highScore);
        }
        // Kept apart from highScore, since the best of this session may lie below the stored best.
        currentSessionHighScore = std::max(currentSessionHighScore, gameScore);
        // The voice line is heard on the first right answer only. Its two waits of 2 s add up to
        // the 4 s of the other branch, so the next round comes at the same pace.
        if (firstCorrectAnswer) {
            firstCorrectAnswer = false;
            co_await engine::Seconds{2.0f};
            PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Friends_ahead);
            co_await engine::Seconds{2.0f};
        } else {
            co_await engine::Seconds{4.0f};
        }
        if (KelvaneBodyController* body = kelvaneBody.get()) body->gameObject().SetActive(false);
        ResetOptions();
        StartRoutine(kStartGameRoutine, StartGame());
        HideElectricity();
        co_return;
    }

    // The lost round: no new StartGame is started, and gameScore is left as it stands.
    PlaySequence(Draw(RandomBuckets::GameLost, random));
    co_await engine::Seconds{3.0f};
    ++incorrectAnswers;
    // Each third lost round adds a voice line and one more second before the panel, 4.5 s after
    // the answer instead of 3.5 s. The count then returns to 0, so it runs 1, 2, 3, 1 and so on.
    if (incorrectAnswers % 3 == 0) {
        PlayClip(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Sad);
        co_await engine::Seconds{1.0f};
        incorrectAnswers = 0;
    }
    if (KelvaneBodyController* body = kelvaneBody.get()) {
        body->gameObject().SetActive(false);
        body->rectTransform().localScale = {0, 0, 0};
    }
    if (engine::GameObject* panel = replay.get()) panel->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance())
        audio->Loop(CHANNEL::MUSIC, AUDIO::Kelvane30secLoop_V3, 0.5f);
    ResetOptions();
    HideElectricity();
}

// ------------------------------------------------------------------------------ The effects

void ImpressionsSceneController::FlashElectricity(int group, engine::Color color) {
    // The group is used as an index without a check, so it must be a valid option number.
    engine::GameObject* lines = electricityLines[static_cast<std::size_t>(group)].get();
    if (!lines) return;
    lines->SetActive(true);
    for (engine::LightningPath* path : Bolts(*lines)) {
        path->boltColor = color;
        path->glowColor = color;
    }
    // Two routines share the group: WireFlash switches the bolts' repeat on and off, while Blink
    // shows and hides the group as a whole.
    StartRoutine("WireFlash", WireFlash(group));
    StartRoutine("Blink", Blink(group));
}

engine::Routine ImpressionsSceneController::WireFlash(int group) {
    engine::GameObject* lines = electricityLines[static_cast<std::size_t>(group)].get();
    if (!lines) co_return;
    // The scene may go away during a wait, so the group is looked up again through the weak
    // reference after each one, and the plain pointer is not used past this point.
    const auto weak = lines->weak();
    bool repeat = true;
    for (int phase = 0; phase < kFlashPhases; ++phase) {
        if (engine::GameObject* shown = weak.get())
            for (engine::LightningPath* path : Bolts(*shown))
                path->repeat = repeat;
        repeat = !repeat;
        co_await engine::Seconds{kFlashPhase};
    }
    if (engine::GameObject* shown = weak.get()) shown->SetActive(false);
}

engine::Routine ImpressionsSceneController::Blink(int group) {
    const auto weak = electricityLines[static_cast<std::size_t>(group)];
    // Shown until 0.7 s, hidden until 1.4 s, shown until 2.1 s, then hidden for good.
    for (const bool on : {true, false, true}) {
        if (engine::GameObject* lines = weak.get()) lines->SetActive(on);
        co_await engine::Seconds{kBlinkStep};
    }
    if (engine::GameObject* lines = weak.get()) lines->SetActive(false);
}

// Hides the groups without stopping their routines; a Blink still before its last step would show
// its group again.
void ImpressionsSceneController::HideElectricity() {
    for (const auto& weak : electricityLines)
        if (engine::GameObject* lines = weak.get()) lines->SetActive(false);
}

void ImpressionsSceneController::SetOptionsInteractable(bool interactable) {
    ForEachOption(optionButtons, [interactable](OptionButtonController& o) {
        if (auto* button = o.GetComponent<engine::Button>()) button->SetInteractable(interactable);
    });
}

// Undoes RevealAnswer, which hid the wrong icons and lit the right option, so that the next round
// does not open with the old answer on view.
void ImpressionsSceneController::ResetOptions() {
    ForEachOption(optionButtons, [](OptionButtonController& o) {
        o.ResetIconSprite();
        o.SetDefaultBGSprite();
    });
}

}  // namespace kelvan
