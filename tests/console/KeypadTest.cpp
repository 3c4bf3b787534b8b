/*
 * Types hexadecimal commands on the console's keypad popup and checks the labels and the bytes
 * that reach the toy's link. Digits gather in hexCommandText, Done carries them to the main label,
 * and Send either writes them as bytes or puts a reason into hexCommandStatus. The tests take a
 * Mark just before Send and look only at the writes after it. The last test checks the refusal
 * rule by itself, without a screen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ConsoleFixture.h"
#include "console/HexCommand.h"
#include "engine/WeakObject.h"
#include "engine/ui/Text.h"

namespace consoletest {
namespace {

using kelvan::MainMenuTestAppController;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

struct Keypad : ConsoleFixture {
    // The toy is connected and given half a second before the console is entered, so every test
    // starts with a link to write to.
    Keypad() {
        ConnectToy();
        engine.StepSeconds(0.5);
        Enter();
    }
    // A failed ASSERT leaves only this helper, not the test that called it: the failure is
    // recorded and the test runs on.
    void Open() { ASSERT_TRUE(ui.Click("OnKeyboardInputButtonClicked")); }
    void Done() { ASSERT_TRUE(ui.Click("OnKeyboardInputDoneButtonClicked")); }
    void Send() { ASSERT_TRUE(ui.Click("OnSendButtonPressed")); }
};

TEST_F(Keypad, OpensEmptyOverThePlaceholderWithTheCursorShown) {
    EXPECT_EQ(Shown("hexCommandTextGO"), MainMenuTestAppController::HEX_COMMAND_HINT);
    EXPECT_FALSE(engine::IsActiveSelf(console->keyboardPopup));
    Open();
    EXPECT_TRUE(engine::IsActiveSelf(console->keyboardPopup));
    EXPECT_EQ(console->hexCommandText, "");
    // The underscore is the cursor, added for display only; the command text itself is still
    // empty.
    EXPECT_EQ(Shown("hexDisplayOnPopupTextGO"), "_");
}

TEST_F(Keypad, SendsTheDigitsExactlyAsTyped) {
    Open();
    Type("508D");
    EXPECT_EQ(Shown("hexDisplayOnPopupTextGO"), "508D_");
    Done();
    EXPECT_FALSE(engine::IsActiveSelf(console->keyboardPopup));
    EXPECT_EQ(Shown("hexCommandTextGO"), "508D");
    // Marked after typing, so traffic from connecting the toy cannot pass for the command.
    const std::size_t mark = Mark();
    Send();
    EXPECT_THAT(WritesSince(mark), Contains("50 8D"));
    EXPECT_EQ(Shown("hexCommandStatus"), "");
}

TEST_F(Keypad, DeleteDropsTheLastDigitButNeverTheOnlyOneAndClearEmpties) {
    Open();
    // The text goes from 17A to 17 to 1, and a third Delete leaves the 1. Only Clear gets to an
    // empty text.
    Type("17A");
    ASSERT_TRUE(ui.Click("OnKeyboardInputDeleteButtonClicked"));
    EXPECT_EQ(console->hexCommandText, "17");
    ASSERT_TRUE(ui.Click("OnKeyboardInputDeleteButtonClicked"));
    EXPECT_EQ(console->hexCommandText, "1");
    ASSERT_TRUE(ui.Click("OnKeyboardInputDeleteButtonClicked"));
    EXPECT_EQ(console->hexCommandText, "1") << "a single digit stays";
    EXPECT_EQ(Shown("hexDisplayOnPopupTextGO"), "1_");
    ASSERT_TRUE(ui.Click("OnKeyboardInputClearButtonClicked"));
    EXPECT_EQ(console->hexCommandText, "");
    EXPECT_EQ(Shown("hexDisplayOnPopupTextGO"), "_");
}

TEST_F(Keypad, DoneWithNothingTypedKeepsTheMainLabel) {
    Open();
    Type("12");
    Done();
    EXPECT_EQ(Shown("hexCommandTextGO"), "12");
    Open();
    ASSERT_TRUE(ui.Click("OnKeyboardInputClearButtonClicked"));
    Done();
    EXPECT_EQ(Shown("hexCommandTextGO"), "12") << "the label keeps its text";
    // From here the label and the command differ: the label still reads 12 while the text is
    // empty.
    EXPECT_EQ(console->hexCommandText, "");
}

TEST_F(Keypad, ThePlaceholderSendsNothing) {
    // What the link would make of the placeholder's letters, were it passed on.
    const std::string placeholder =
        kelvan::FormatHexBytes(kelvan::HexTextToBytes(MainMenuTestAppController::HEX_COMMAND_HINT));
    // Were this empty, the check that it was not written would prove nothing.
    ASSERT_FALSE(placeholder.empty());
    const std::size_t mark = Mark();
    Send();
    EXPECT_THAT(WritesSince(mark), Not(Contains(placeholder)));
    EXPECT_EQ(Shown("hexCommandStatus"), "") << "the placeholder is no refused command";
}

TEST_F(Keypad, AnOddDigitCountOrNothingIsRefusedOnScreenAndNothingIsSent) {
    struct Case {
        const char* typed;
        const char* padded;  // what the link would write for it, the last digit a high half
    };
    // The empty case comes last on purpose of the order: by then the label holds the 1 of the
    // round before, not the placeholder, and so a reason is expected, unlike in the placeholder
    // test.
    for (const Case& c : {Case{"508", "50 80"}, Case{"1", "10"}, Case{"", ""}}) {
        SCOPED_TRACE(c.typed);
        Open();
        ASSERT_TRUE(ui.Click("OnKeyboardInputClearButtonClicked"));
        Type(c.typed);
        Done();
        const std::size_t mark = Mark();
        Send();
        engine.StepFrames(1);
        EXPECT_THAT(WritesSince(mark), Not(Contains(c.padded)));
        // Only the presence of a reason matters here; the wording is checked in the table of the
        // next test.
        EXPECT_THAT(Shown("hexCommandStatus"), Not(IsEmpty()));
    }
    // A whole command afterwards goes out and clears the reason.
    Open();
    // No Clear is needed, because the last round ended with an empty text.
    Type("22");
    Done();
    const std::size_t mark = Mark();
    Send();
    EXPECT_THAT(WritesSince(mark), Contains("22"));
    EXPECT_EQ(Shown("hexCommandStatus"), "");
}

TEST(HexCommandRefusal, AcceptsOnlyWholeBytesOfHexDigits) {
    struct Case {
        const char* text;
        bool sent;
        const char* reason;
    };
    // Characters are counted from 1, so the blank in "50 8D" is character 3. That text also has an
    // odd length of five, yet the expected reason names the character and not the count.
    const Case cases[] = {
        {"508D", true, ""},
        {"508d", true, ""},
        {"00", true, ""},
        {"508", false, "3 digits are not whole bytes"},
        {"5", false, "1 digits are not whole bytes"},
        {"", false, "Nothing to send"},
        {"50 8D", false, "character 3 is not a hexadecimal digit"},
        {"0x50", false, "character 2 is not a hexadecimal digit"},
        {"G0", false, "character 1 is not a hexadecimal digit"},
    };
    for (const Case& c : cases) {
        // An empty optional means the command may be sent; otherwise it holds the reason.
        const auto refusal = kelvan::HexCommandRefusal(c.text);
        EXPECT_EQ(!refusal.has_value(), c.sent) << '"' << c.text << '"';
        if (refusal) {
            EXPECT_THAT(*refusal, ::testing::HasSubstr(c.reason)) << c.text;
        }
    }
}

}  // namespace
}  // namespace consoletest
