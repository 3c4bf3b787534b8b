#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DriveFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "protocol/RandomBuckets.h"
#include "protocol/SequenceTimes.h"
#include "sim/Faults.h"

namespace drivetest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace Commands = kelvan::Commands;
using Drive = kelvan::BuddyControlController;
using kelvan::BLECodes::SequenceType;

struct Expressions : DriveFixture {
    Expressions() {
        ConnectToy();
        EnterAndUnlock();
    }
    engine::Button* ButtonOf(const std::string& name) {
        const auto all = engine.FindAll(name, true);
        return all.empty() ? nullptr : all.front()->GetComponent<engine::Button>();
    }
    // The emotion buttons that can be pressed now.
    int InteractableEmotions() {
        int n = 0;
        for (const std::string& emotion : Drive::emotionsGroups)
            n += ButtonOf(Drive::EMOTIONS_ART_PREFIX + emotion)->interactable() ? 1 : 0;
        return n;
    }
    bool SelectorInteractable() {
        return ButtonOf("leftHandUnselected")->interactable() &&
               ButtonOf("rightHandSelected")->interactable();
    }
    std::vector<std::string> Expressed() const {
        std::vector<std::string> names;
        for (const auto& event : analytics->TaggedEvents())
            if (event.name == "Expression_Played")
                for (const auto& [key, value] : event.attributes)
                    if (key == "Expression") names.push_back(value);
        return names;
    }
    // Runs until the expression is over and the buttons are back.
    void WaitForTheEnd(double atMost = 20) {
        for (double t = 0; t < atMost && Shared().isSequenceRunning; t += 0.1)
            engine.StepSeconds(0.1);
        engine.StepSeconds(1.1);
    }
};

TEST_F(Expressions, TheEmotionPanelHoldsTwelveRowsAndTheImpressionPanelEleven) {
    std::vector<std::string> rows;
    engine::GameObject* content = engine.Find("expressionsWindow/Scroll View/Viewport/Content");
    ASSERT_NE(content, nullptr);
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        engine::GameObject* row = content->GetChild(i);
        rows.push_back(row->name());
        EXPECT_EQ(row->rectTransform().anchoredPosition.y, -(i * 151.0f + 26)) << row->name();
        EXPECT_EQ(row->GetChild(0)->GetComponent<engine::Image>()->sprite,
                  "Sprites/BuddyControl/BuddyControl_Seq_" + row->name());
    }
    EXPECT_EQ(rows, Drive::emotionsGroups);
    EXPECT_EQ(content->rectTransform().sizeDelta.y, 12 * 151.0f + 26);
    engine::GameObject* impressions =
        engine.FindAll("impressionsWindow/Scroll View/Viewport/Content", true).front();
    ASSERT_EQ(impressions->childCount(), 11u);
    EXPECT_EQ(impressions->GetChild(10)->name(), "Row_10");
    EXPECT_EQ(impressions->GetChild(10)->GetChild(0)->name(), "BuddyControl_Imp_Swiftfin");
}

TEST_F(Expressions, HappyStopsTheQueuePlaysASequenceOfItsBucketAndLocksTheOthers) {
    const std::size_t mark = Mark();
    const std::size_t first = audio->calls().size();
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    const std::uint8_t id = Shared().sequenceRunning;
    EXPECT_THAT(kelvan::RandomBuckets::Happy, Contains(id));
    EXPECT_EQ(InteractableEmotions(), 1) << "only the pressed one stays";
    EXPECT_FALSE(SelectorInteractable());
    EXPECT_EQ(ButtonOf("BuddyControl_Seq_Happy")->GetComponent<engine::Image>()->color,
              kelvan::Constants::BUTTON_PRESSED_COLOR);
    EXPECT_THAT(Expressed(), ElementsAre("BuddyControl_Seq_Happy"));
    EXPECT_EQ(audio->calls()[first].clip, "SFX_AnimationGo");
    engine.StepSeconds(0.15);
    const auto sent = WritesSince(mark);
    const std::string play = Hex(Commands::PlaySequence(1, id));
    ASSERT_THAT(sent, Contains(play));
    EXPECT_EQ(sent.front(), Hex(Commands::StopSequenceQueuePlayback()));

    // The toy reports the end; the buttons come back 1 s later and the line is said.
    WaitForTheEnd();
    EXPECT_EQ(InteractableEmotions(), 12);
    EXPECT_TRUE(SelectorInteractable());
    EXPECT_EQ(ButtonOf("BuddyControl_Seq_Happy")->GetComponent<engine::Image>()->color,
              engine::Color::White());
    EXPECT_THAT(VoiceSince(first), ElementsAre("Ch3_Final_DxVox_BX_Happy"));
}

TEST_F(Expressions, TheButtonsComeBackOneSecondAfterTheEndReport) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Sad"));
    const std::uint8_t id = Shared().sequenceRunning;
    engine.StepSeconds(0.2);
    link->OnSequenceEnded.Raise(SequenceType::HIGH_LEVEL, id);
    EXPECT_FALSE(Shared().isSequenceRunning);
    engine.StepSeconds(0.95);
    EXPECT_EQ(InteractableEmotions(), 1);
    engine.StepSeconds(0.1);
    EXPECT_EQ(InteractableEmotions(), 12);
}

TEST_F(Expressions, AnEndReportOfAnotherSequenceOrTypeIsIgnored) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Dance"));
    const std::uint8_t id = Shared().sequenceRunning;
    link->OnSequenceEnded.Raise(SequenceType::HIGH_LEVEL, static_cast<std::uint16_t>(id + 1));
    link->OnSequenceEnded.Raise(SequenceType::AUDIO_CH1, id);
    EXPECT_TRUE(Shared().isSequenceRunning);
}

TEST_F(Expressions, LaughPlaysTheSameSequenceTwice) {
    const std::size_t mark = Mark();
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Laugh"));
    const std::uint8_t id = Shared().sequenceRunning;
    WaitForTheEnd();
    std::vector<std::string> sequences;
    for (const std::string& w : WritesSince(mark))
        if (w.starts_with("17 01 ")) sequences.push_back(w);
    EXPECT_THAT(sequences, ElementsAre(Hex(Commands::PlaySequence(1, id)),
                                       Hex(Commands::PlaySequence(1, id))));
}

TEST_F(Expressions, ALostEndReportEndsTheExpressionByItsTimeout) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Alarmed"));
    const std::uint8_t id = Shared().sequenceRunning;
    const double started = Now();
    const std::size_t first = audio->calls().size();
    // The end report never comes: nothing the toy says reaches the phone any more.
    sim::FaultSettings faults;
    faults.dropProbability = 1.0;
    world->ConfigureFaults(faults);
    const double timeout = kelvan::SequenceTimes::GetTotalDuration(id) + 2.0;
    engine.StepSeconds(timeout - 0.1);
    EXPECT_TRUE(Shared().isSequenceRunning);
    engine.StepSeconds(0.15);
    EXPECT_FALSE(Shared().isSequenceRunning);
    EXPECT_NEAR(Now() - started, timeout, 0.1);
    EXPECT_THAT(VoiceSince(first), ElementsAre("Ch3_Final_DxVox_BX_What_what_what_what_is_that"));
    engine.StepSeconds(1.05);
    EXPECT_EQ(InteractableEmotions(), 12);
}

TEST_F(Expressions, ASecondEmotionWhileOneRunsIsIgnored) {
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Excited"));
    const std::uint8_t id = Shared().sequenceRunning;
    // Even when it reaches the button: the running expression stays.
    engine.Find("BuddyControl_Seq_Scared")
        ->GetComponent<kelvan::BuddyControlSequenceButtonController>()
        ->OnSequenceButtonClicked();
    EXPECT_EQ(Shared().sequenceRunning, id);
    EXPECT_THAT(Expressed(), ElementsAre("BuddyControl_Seq_Excited"));
    EXPECT_FALSE(ui.Click("BuddyControl_Seq_Scared")) << "and it is locked anyway";
}

TEST_F(Expressions, AnImpressionButtonOnlyLogsAndReports) {
    ASSERT_TRUE(ui.Click("OnImpressionsButtonClicked"));
    const std::size_t mark = Mark();
    ASSERT_TRUE(ui.Click("BuddyControl_Imp_Yeti"));
    engine.StepSeconds(0.5);
    EXPECT_TRUE(
        Logged("ERROR: BuddyControlController could not find response to button "
               "BuddyControl_Imp_Yeti"));
    EXPECT_FALSE(Shared().isSequenceRunning);
    EXPECT_THAT(Expressed(), ElementsAre("BuddyControl_Imp_Yeti"));
    EXPECT_THAT(WritesSince(mark), Contains(Hex(Commands::StopSequenceQueuePlayback())));
    EXPECT_THAT(WritesSince(mark), Not(Contains(::testing::StartsWith("17 01 "))));
    EXPECT_EQ(InteractableEmotions(), 12);
}

TEST_F(Expressions, WhileTheStickIsHeldOnlyTheSoundIsPlayedAndTheButtonsStayLocked) {
    Hold(0.5f, 0.5f);
    engine.StepSeconds(0.2);
    const std::size_t mark = Mark();
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Happy"));
    const double clickedAt = Now() - 1.0 / 60;
    EXPECT_TRUE(Shared().isAudioOnlyPlaying);
    EXPECT_EQ(Shared().sequenceTypeRunning, SequenceType::AUDIO_CH1);
    const auto bucket = kelvan::RandomBuckets::BucketOf(kelvan::RandomBuckets::Emotion::Happy);
    const auto at =
        std::find(bucket.sequences.begin(), bucket.sequences.end(), Shared().sequenceRunning) -
        bucket.sequences.begin();
    EXPECT_EQ(Shared().audioSequenceEquivalent, bucket.audioPlaylists[at]) << "its twin";
    EXPECT_THAT(WritesSince(mark),
                Contains(Hex(Commands::StartAudioPlaylist(Shared().audioSequenceEquivalent))));
    EXPECT_THAT(Expressed(), ElementsAre()) << "no analytics for the sound alone";

    // Moving the stick ends the expression state but not the lock.
    Hold(-0.5f, 0.5f);
    engine.StepSeconds(0.2);
    EXPECT_FALSE(Shared().isSequenceRunning);
    // The stop queue is refreshed as for driving, sparing the sound that still plays.
    const std::size_t moved = Mark();
    engine.StepSeconds(0.8);
    EXPECT_THAT(WritesSince(moved), Contains(Hex(Commands::StopSequenceAllExceptAudio())));
    EXPECT_THAT(WritesSince(moved), Not(Contains(Hex(Commands::StopSequenceAll()))));
    engine.StepSeconds(0.4);
    EXPECT_EQ(InteractableEmotions(), 1);
    const double unlockAt =
        clickedAt + kelvan::SequenceTimes::GetAudioDuration(Shared().sequenceRunning) + 0.5 + 1.0;
    while (InteractableEmotions() != 12 && Now() < unlockAt + 5)
        engine.StepFrames(1);
    EXPECT_NEAR(Now(), unlockAt, 0.05) << "the audio timeout ends it, and 1 s later they are back";
    EXPECT_THAT(WritesSince(mark), Not(Contains(::testing::StartsWith("17 01 "))));
}

TEST_F(Expressions, UsingTheStickDuringAFullExpressionCancelsItsVoiceLine) {
    const std::size_t first = audio->calls().size();
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Sad"));
    const std::uint8_t id = Shared().sequenceRunning;
    Hold(0, 0.4f);
    engine.StepSeconds(0.3);
    Release();
    link->OnSequenceEnded.Raise(SequenceType::HIGH_LEVEL, id);
    engine.StepSeconds(1.2);
    EXPECT_THAT(VoiceSince(first), ElementsAre());
}

TEST_F(Expressions, CelebrateAndLaughSpeakOnEveryThirdTimeOnly) {
    // Plain functions rather than member pointers: GCC 12's vptr check misreads the fixture
    // behind `game->*member` and stops a sanitized run.
    struct Case {
        const char* button;
        int (*counter)(kelvan::GameManager&);
    };
    for (const Case& c : {Case{"BuddyControl_Seq_Celebrate",
                               [](kelvan::GameManager& g) { return g.GetTimesCelebratePlayed(); }},
                          Case{"BuddyControl_Seq_Laugh",
                               [](kelvan::GameManager& g) { return g.GetTimesLaughPlayed(); }}}) {
        std::vector<int> spoken;
        for (int round = 0; round < 6; ++round) {
            const std::size_t first = audio->calls().size();
            ASSERT_TRUE(ui.Click(c.button)) << c.button << " round " << round;
            WaitForTheEnd();
            spoken.push_back(static_cast<int>(VoiceSince(first).size()));
        }
        EXPECT_THAT(spoken, ElementsAre(0, 0, 1, 0, 0, 1)) << c.button;
        EXPECT_EQ(c.counter(*game), 0) << c.button;
    }
}

TEST_F(Expressions, AVoiceLineGoesByTheSequenceIdSoASharedIdSpeaksAsDizzy) {
    // Id 23 is both a Surprised and a Dizzy sequence.
    ASSERT_THAT(kelvan::RandomBuckets::Surprised, Contains(23));
    ASSERT_THAT(kelvan::RandomBuckets::Dizzy, Contains(23));
    for (int attempt = 0; attempt < 40; ++attempt) {
        const std::size_t first = audio->calls().size();
        ASSERT_TRUE(ui.Click("BuddyControl_Seq_Surprised"));
        const std::uint8_t id = Shared().sequenceRunning;
        WaitForTheEnd();
        const auto voice = VoiceSince(first);
        if (id == 23) {
            EXPECT_THAT(voice, ElementsAre("Ch3_Final_DxVox_BX_No_thank_you_no_thank_you"));
            return;
        }
        EXPECT_THAT(voice, ElementsAre()) << "Surprised itself has no line";
    }
    FAIL() << "id 23 was never drawn";
}

}  // namespace
}  // namespace drivetest
