// The pairing scene as built: its objects, names and layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "PairingFixture.h"
#include "engine/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "pairing/SearchingPopupController.h"

namespace pairingtest {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Each popup of the scene and the buttons it offers, each named after its handler.
struct PopupCase {
    // Also the key that Object and ShowOnly look the popup up by, so it has to match the scene
    // object's name exactly.
    const char* popup;
    // Stays empty for a popup that opens without a button, such as holdNearToyPopup; the order
    // does not matter to the test that reads it.
    std::vector<std::string> buttons;
};

// One table, built on the first call and shared afterwards. A popup added to the scene has to be
// added here too: ShowOnly hides just the popups listed, so an unlisted one that was up would stay
// up beside the one under test.
const std::vector<PopupCase>& Popups() {
    static const std::vector<PopupCase> popups{
        {"turnOnBTPopup", {"OnBLEEnabledOKButtonClicked"}},
        {"holdNearToyPopup", {}},
        {"toyNotDetectedPopup",
         {"StartPairingProcessFromButtonClick", "PlayWithoutToy", "OnHelpButtonClicked",
          "OnLearnAboutToyButtonClicked"}},
        {"connectingPopup", {}},
        {"toyConnectedPopup", {"OnToyConnectedClosePopupButtonClicked"}},
        {"toyDisconnectedPopup", {"OnToyDisconnectedClosePopupButtonClicked"}},
        {"toyDetectedPressButtonPopup", {"AuthenticationButtonClicked"}},
        {"functionUnavailablePopup", {"OnFunctionUnavailableOKButtonClicked"}},
        {"toyFallenOverPopup", {"OnToyFallenOverOKButtonClicked"}},
        {"parentalGatePopup",
         {"OnMonthClicked", "OnDateClicked", "OnYearClicked", "OnCancelClicked",
          "OnContinueClicked"}},
    };
    return popups;
}

// The object's rectangle on the screen; the scene's objects are neither turned nor skewed.
engine::Rect ScreenRect(const engine::GameObject& object) {
    const engine::Affine2D toScreen = object.LocalToScreen();
    // Subtracting the mapped origin takes out the translation and leaves the scaled size: a 100 by
    // 40 rectangle at scale 2 gives 200 by 80 wherever it lies.
    const engine::Vector2 size =
        toScreen.Apply(object.RectSize()) - toScreen.Apply(engine::Vector2{0, 0});
    const engine::Vector2 centre = object.ScreenCenter();
    // Steps back from the centre to the corner with the lowest coordinates: a centre of (960, 540)
    // and a size of 200 by 80 give (860, 500, 200, 80).
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

// The comparisons are strict, so rectangles that just share an edge do not overlap: with x from 0
// to 100 and x from 100 to 200, the test 100 < 100 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Gathers the T components of root and its descendants, a parent's before its children's. The walk
// does not look at whether an object is active, so callers that care filter the result themselves.
template <typename T>
std::vector<T*> ComponentsUnder(engine::GameObject& root) {
    std::vector<T*> found;
    // A named std::function, because the lambda has to call itself for the children and an auto
    // variable cannot be used inside its own initializer.
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        for (T* t : o.GetComponents<T>())
            found.push_back(t);
        for (std::size_t i = 0; i < o.childCount(); ++i)
            walk(*o.GetChild(i));
    };
    walk(root);
    return found;
}

// Starts each test body with the pairing scene already open over the splash scene and the popups
// still hidden.
struct PairingScene : HandPlayedPairing {
    PairingScene() { OpenPairingOverSplash(); }
    // Passes true so that inactive objects are found as well, which popups are until shown. At
    // least one match must exist, since front() is taken unchecked; with several, the first one
    // wins.
    engine::GameObject& Object(const char* name) const {
        return *engine.FindAll(name, true).front();
    }
    // Shows that popup alone.
    void ShowOnly(const char* name) {
        // Goes through the whole table, so the popup shown by an earlier call is hidden again. The
        // name is turned into a std::string to compare the text, not the two pointers.
        for (const auto& c : Popups())
            Object(c.popup).SetActive(std::string(c.popup) == name);
        engine.StepFrames(1);
    }
};

// Checks that the controller's references lead to the very objects in the scene by comparing
// addresses, so a reference to a second object of the same name would fail.
TEST_F(PairingScene, EveryPopupExistsOnceHiddenOnTheCanvasAboveEveryScene) {
    const auto& canvas = Object("PopupCanvas");
    for (const auto& c : Popups()) {
        const auto found = engine.FindAll(c.popup, true);
        // Stops the test here if the popup is missing, because the next lines take front() of the
        // result.
        ASSERT_EQ(found.size(), 1u) << c.popup;
        EXPECT_FALSE(found.front()->activeSelf()) << c.popup;
        EXPECT_EQ(found.front()->parent(), &canvas) << c.popup;
    }
    EXPECT_EQ(controller().PopupCanvas.get(), &canvas);
    EXPECT_EQ(controller().toyConnectedPopup.get(), &Object("toyConnectedPopup"));
    EXPECT_EQ(controller().parentalGatePopup.get(), &Object("parentalGatePopup"));
    EXPECT_EQ(controller().turnOnBTPopupAllowButton.get(), &Object("turnOnBTPopupAllowButton"));
    // Holds at any depth below the popup; the button in fact sits under the popup's Window child.
    EXPECT_TRUE(Object("turnOnBTPopupAllowButton").IsChildOf(Object("turnOnBTPopup")));
    EXPECT_TRUE(Object("turnOnBTPopupPromptText").GetComponent<engine::Text>());
    // The enabling text starts hidden because it takes the place of the prompt once the allow
    // button is pressed.
    EXPECT_FALSE(Object("turnOnBTPopupEnablingText").activeSelf());
}

// Counts both objects before and after a change to the main menu: zero would mean the load
// destroyed them, two that another copy was made.
TEST_F(PairingScene, TheSceneBringsTheLinkAndTheBluetoothBridgeThatOutliveIt) {
    EXPECT_EQ(engine.FindAll("BLEManager", true).size(), 1u);
    EXPECT_EQ(engine.FindAll("AndroidPlugin", true).size(), 1u);
    EXPECT_EQ(&link(), kelvan::BLEManager::Instance());
    engine.LoadScene("MainMenuScene");
    engine.StepFrames(2);
    EXPECT_EQ(engine.FindAll("BLEManager", true).size(), 1u);
    EXPECT_EQ(engine.FindAll("AndroidPlugin", true).size(), 1u);
}

// Checks what a press would really reach, not just which buttons exist: position, overlap and the
// object that receives the pointer are read from the laid-out scene, one popup at a time.
TEST_F(PairingScene, EachPopupOffersItsButtonsSideBySideAndCoversWhatIsBelow) {
    for (const auto& c : Popups()) {
        SCOPED_TRACE(c.popup);
        // Has to come before the buttons are gathered, as the filter below keeps those active in
        // the hierarchy and a hidden popup would yield none.
        ShowOnly(c.popup);
        auto& popup = Object(c.popup);
        // The buttons a person sees when the popup opens (the gate's lists and its final
        // question come later).
        std::vector<engine::Button*> buttons;
        for (engine::Button* b : ComponentsUnder<engine::Button>(popup))
            if (b->gameObject().activeInHierarchy()) buttons.push_back(b);
        std::vector<std::string> names;
        for (const auto* b : buttons)
            names.push_back(b->gameObject().name());
        EXPECT_THAT(names, UnorderedElementsAreArray(c.buttons));

        // Relies on each popup having a direct child named Window, the frame its buttons must stay
        // within.
        const engine::Rect window = ScreenRect(*popup.Find("Window"));
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            auto& object = buttons[i]->gameObject();
            // Fails when something else lies over the button and takes the press in its place.
            EXPECT_EQ(engine.eventSystem().ClickTargetAt(object.ScreenCenter()), &object)
                << object.name() << " takes a press at its centre";
            const engine::Rect r = ScreenRect(object);
            // Two opposite corners are enough, since both rectangles are upright.
            EXPECT_TRUE(window.Contains({r.x, r.y}) &&
                        window.Contains({r.x + r.width, r.y + r.height}))
                << object.name() << " lies inside its window";
            // Compares with the earlier buttons alone, so each pair is tested once: the gate's
            // five buttons make ten pairs.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(r, ScreenRect(buttons[j]->gameObject())))
                    << object.name() << " and " << buttons[j]->gameObject().name();
        }
        // Probes two points far out towards opposite corners. A hit may land on the popup object
        // itself or on something under it, hence the identity check beside IsChildOf.
        for (const engine::Vector2 corner : {engine::Vector2{5, 5}, engine::Vector2{1915, 1075}})
            EXPECT_TRUE(engine.eventSystem().Raycast(corner)->gameObject().IsChildOf(popup) ||
                        &engine.eventSystem().Raycast(corner)->gameObject() == &popup)
                << "the backdrop keeps touches off the scene below";
    }
}

// A label that took the pointer could swallow a press meant for the button it is written on.
TEST_F(PairingScene, LabelsNeverTakeThePointer) {
    for (const auto* text : ComponentsUnder<engine::Text>(Object("PopupCanvas")))
        EXPECT_FALSE(text->raycastTarget) << text->gameObject().Path();
}

TEST_F(PairingScene, TheSearchingPopupsCarryTheTurningRing) {
    for (const char* name : {"holdNearToyPopup", "connectingPopup"}) {
        SCOPED_TRACE(name);
        ShowOnly(name);
        const auto searching = ComponentsUnder<kelvan::SearchingPopupController>(Object(name));
        ASSERT_EQ(searching.size(), 1u);
        EXPECT_EQ(searching[0]->lights().size(), 15u);
        // An index of 0 or more means the chase has begun; with no lights built the controller
        // reports -1.
        EXPECT_GE(searching[0]->currentLight(), 0);
    }
}

// Loads the scene a second time on top of the first, and expects neither a new scan, nor a second
// link, nor a change of the instance in charge.
TEST_F(PairingScene, ASecondPairingSceneStaysIdleAndLeavesTheFirstInCharge) {
    auto& first = controller();
    // Taken before the second load, so that any scan started by the newcomer shows as a
    // difference.
    const int scans = central->scans;
    engine.LoadScene("PairingScene", engine::LoadSceneMode::Additive);
    engine.StepFrames(2);
    EXPECT_EQ(kelvan::PairingSceneController::Instance(), &first);
    EXPECT_EQ(central->scans, scans);
    EXPECT_EQ(engine.FindAll("BLEManager", true).size(), 1u);
    // The first controller reacting to the toy shows that the link's callbacks still lead to it
    // and were not taken over.
    central->ReportToy();
    EXPECT_EQ(first.state, pairingState::CONNECTING_STATE);
    EXPECT_THAT(ShownPopups(), IsEmpty());
}

}  // namespace
}  // namespace pairingtest
