#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/screenshots/AppWindow.h"
#include "tests/screenshots/Overlaps.h"
#include "tests/screenshots/ScreenRects.h"
#include "tests/screenshots/ScreenStates.h"
#include "tests/support/TempFolder.h"

namespace screenshots {
namespace {

namespace fs = std::filesystem;

struct WindowSize {
    int width;
    int height;
};

// A desktop window and a wide phone held sideways.
constexpr WindowSize kSizes[] = {{1280, 720}, {2436, 1125}};

// A pixel counts as changed when one channel moved by more than this.
constexpr int kChannelStep = 24;
// Share of an object's rectangle that must change when it is hidden; a short label's letters
// cover little of a wide box.
constexpr double kDrawnShare = 0.005;

void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

std::string SizeText(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

class ScreenStateTest : public ::testing::TestWithParam<std::tuple<ScreenState, WindowSize>> {
  protected:
    const ScreenState& state() const { return std::get<0>(GetParam()); }
    const WindowSize& size() const { return std::get<1>(GetParam()); }
    std::string FileName() const { return state().name + "_" + SizeText(size()) + ".png"; }

    void SavePictures(const AppWindow& app) const {
        EXPECT_TRUE(app.Save(folder / FileName())) << "the picture was not written";
        if (const char* dir = std::getenv("KELVAN_SCREENSHOT_DIR"); dir && *dir) {
            std::error_code ec;
            fs::create_directories(dir, ec);
            fs::copy_file(folder / FileName(), fs::path(dir) / FileName(),
                          fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << "not written into " << dir << ": " << ec.message();
        }
    }

    // Hides the object, draws, and counts how much of its rectangle changed from the frame drawn
    // with everything shown.
    static void ExpectDrawnAt(AppWindow& app, const std::vector<Uint32>& frame,
                              engine::GameObject& object) {
        const SDL_Rect rect = app.ScreenRect(object);
        EXPECT_TRUE(InsideWindow(rect, app.width(), app.height()))
            << object.Path() << " reaches off screen: " << RectText(rect);
        const SDL_Rect visible = ClipToWindow(rect, app.width(), app.height());
        ASSERT_GT(visible.w * visible.h, 0) << object.Path() << " has no area on screen";
        object.SetActive(false);
        app.Draw();
        const std::vector<Uint32> hidden = app.Pixels(visible);
        object.SetActive(true);
        const std::size_t changed = CountChanged(frame, app.width(), visible, hidden, kChannelStep);
        EXPECT_GE(static_cast<double>(changed), kDrawnShare * static_cast<double>(hidden.size()))
            << object.Path() << " at " << RectText(rect) << " is not visibly drawn: " << changed
            << " of " << hidden.size() << " pixels change when it is hidden";
    }

    // The panel row's panel nearest the middle of the screen is there and drawn.
    static void ExpectCentredPanel(AppWindow& app, const std::vector<Uint32>& frame) {
        engine::GameObject* row = app.engine().Find("ScrollSnap/Content");
        ASSERT_NE(row, nullptr) << "no panel row";
        engine::GameObject* nearest = nullptr;
        float best = 1e30f;
        for (std::size_t i = 0; i < row->childCount(); ++i) {
            engine::GameObject* panel = row->GetChild(i);
            if (!panel->activeInHierarchy()) continue;
            const SDL_Rect r = app.ScreenRect(*panel);
            const float offset = std::fabs(static_cast<float>(r.x) + static_cast<float>(r.w) / 2 -
                                           static_cast<float>(app.width()) / 2);
            if (offset < best) {
                best = offset;
                nearest = panel;
            }
        }
        ASSERT_NE(nearest, nullptr) << "no panel shows";
        EXPECT_LE(best, 0.02f * static_cast<float>(app.width()))
            << nearest->name() << " is the nearest panel but stands " << best
            << " px off the middle";
        ExpectDrawnAt(app, frame, *nearest);
    }

    // A sideways scroll area (the menu's panel row) reaches both edges of the screen, so that its
    // panels come and go at the edges on every screen shape instead of at an edge of their own.
    static void ExpectSidewaysScrollAreasSpanTheScreen(AppWindow& app) {
        for (engine::ScrollRect* scroll : app.engine().FindObjectsOfType<engine::ScrollRect>()) {
            if (!scroll->horizontal || !scroll->isActiveAndEnabled()) continue;
            const SDL_Rect r = app.ScreenRect(scroll->gameObject());
            EXPECT_TRUE(r.x <= 1 && r.x + r.w >= app.width() - 1)
                << scroll->gameObject().Path() << " spans only " << RectText(r) << " of a "
                << app.width() << " px wide screen";
        }
    }

    // Every label drawn fits its box and has its ink on screen.
    static void ExpectTextsInside(const AppWindow& app) {
        for (const backends::DrawnText& text : app.renderer().drawnTexts()) {
            EXPECT_TRUE(text.fits) << text.path << " does not fit its box " << RectText(text.box)
                                   << " (ink " << RectText(text.ink) << ")";
            // Wholly outside is content scrolled away (the menu's far panels); cut by the
            // window's edge is a label that a person sees half of.
            // A scroll area's view cuts its content on purpose where the view ends inside the
            // window; where the view reaches the window's edge, that edge cuts as before.
            SDL_Rect ink = text.ink;
            if (text.clipped) {
                const SDL_Rect window{0, 0, app.width(), app.height()};
                SDL_Rect cut{};
                if (!SDL_IntersectRect(&text.clip, &window, &cut)) continue;
                constexpr int kFar = 1 << 20;
                if (cut.x <= 0) cut.w += kFar, cut.x -= kFar;
                if (cut.y <= 0) cut.h += kFar, cut.y -= kFar;
                if (cut.x + cut.w >= app.width()) cut.w += kFar;
                if (cut.y + cut.h >= app.height()) cut.h += kFar;
                if (!SDL_IntersectRect(&text.ink, &cut, &ink)) continue;
            }
            const SDL_Rect seen = ClipToWindow(ink, app.width(), app.height());
            if (seen.w > 0 && seen.h > 0) {
                EXPECT_TRUE(InsideWindow(ink, app.width(), app.height()))
                    << text.path << " is cut by the window's edge at " << RectText(text.ink);
            }
        }
    }

    // Overlaps the screens mean to have: parts of the paths of the one drawn first and of the
    // one over it, and why.
    struct AllowedOverlap {
        const char* first;
        const char* second;
        const char* reason;
    };
    static constexpr AllowedOverlap kAllowedOverlaps[] = {
        {"parentalGatePopup/Window/", "parentalGatePopup/Window/yearDropDown",
         "the open year list lies over the form until a year is picked"},
        {"", "Tooltip/", "a tooltip floats over what lies under the resting mouse"},
        {"Tooltip/", "", "a tooltip floats over what lies under the resting mouse"},
    };

    // Controls and labels that run into each other (see Overlaps.h).
    static void ExpectNothingOverlaps(AppWindow& app) {
        const Redrawing redrawing{[&app] { app.Draw(); },
                                  [&app](const SDL_Rect& area) { return app.Pixels(area); }};
        for (const Overlap& overlap : FindOverlaps(app.engine(), app.renderer(), redrawing)) {
            const bool allowed =
                std::any_of(std::begin(kAllowedOverlaps), std::end(kAllowedOverlaps),
                            [&](const AllowedOverlap& a) {
                                return overlap.first.find(a.first) != std::string::npos &&
                                       overlap.second.find(a.second) != std::string::npos;
                            });
            if (!allowed) ADD_FAILURE() << OverlapText(overlap);
        }
    }

    // A label that shows a string-table key ("LOADING_TEXT") found no text for it.
    static void ExpectNoKeyShown(AppWindow& app) {
        static const std::regex key("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
        for (const engine::Text* text : app.engine().FindObjectsOfType<engine::Text>())
            EXPECT_FALSE(std::regex_match(text->text, key))
                << text->gameObject().Path() << " shows the key " << text->text;
    }

    // Another popup drawn after this one on the same canvas (the connection doctor's answer over
    // the popup it explains) hides its picture by design.
    static bool CoveredByALaterPopup(const engine::GameObject& popup) {
        const engine::GameObject* canvas = popup.parent();
        if (!canvas) return false;
        bool after = false;
        for (std::size_t i = 0; i < canvas->childCount(); ++i) {
            const engine::GameObject* sibling = canvas->GetChild(i);
            if (sibling == &popup) {
                after = true;
                continue;
            }
            if (after && sibling->activeInHierarchy() && sibling->name().ends_with("Popup"))
                return true;
        }
        return false;
    }

    // Each popup of the pairing flow and the main menu that shows has its picture drawn: the
    // toy in the state the popup speaks of, or the searching ring.
    static void ExpectPopupPictures(AppWindow& app, const std::vector<Uint32>& frame) {
        static const char* const kPicturedPopups[] = {"turnOnBTPopup",
                                                      "holdNearToyPopup",
                                                      "connectingPopup",
                                                      "toyNotDetectedPopup",
                                                      "toyDetectedPressButtonPopup",
                                                      "toyConnectedPopup",
                                                      "functionUnavailablePopup",
                                                      "toyDisconnectedPopup",
                                                      "toyFallenOverPopup",
                                                      "notConnectedPopup",
                                                      "doctorPopup"};
        for (const char* name : kPicturedPopups) {
            for (engine::GameObject* popup : app.engine().FindAll(name, true)) {
                if (!popup->activeInHierarchy() || CoveredByALaterPopup(*popup)) continue;
                engine::GameObject* picture = nullptr;
                for (const char* path : {"Window/Picture", "Picture", "Window/SearchingGraphic"})
                    if (!picture) picture = popup->Find(path);
                if (picture)
                    ExpectDrawnAt(app, frame, *picture);
                else
                    ADD_FAILURE() << popup->Path() << " shows without a picture";
            }
        }
    }

    testsupport::TempFolder folder;
};

TEST_P(ScreenStateTest, DrawsItsObjectsInPlaceWithTextsInsideAndNothingMissing) {
    testsupport::TempFolder dataDir;
    AppWindow app(size().width, size().height, dataDir.Path(), AppWindow::Media::Recorded,
                  state().coreScreens, state().startScene, state().language);
    ASSERT_EQ(app.width(), size().width);
    ASSERT_EQ(app.height(), size().height);
    const std::string failed = app.Run(state().scenario);
    ASSERT_EQ(failed, "") << "could not reach " << state().name;
    if (state().then) {
        const std::string more = app.Run(state().then(app.trace()));
        ASSERT_EQ(more, "") << "could not reach " << state().name;
    }
    app.Draw();
    SavePictures(app);

    const std::vector<Uint32> frame = app.Pixels({0, 0, app.width(), app.height()});
    {
        SCOPED_TRACE("texts");
        ExpectTextsInside(app);
        ExpectNoKeyShown(app);
    }
    {
        SCOPED_TRACE("overlaps");
        ExpectNothingOverlaps(app);
    }
    for (const std::string& name : state().landmarks) {
        SCOPED_TRACE("landmark " + name);
        if (engine::GameObject* object = app.engine().Find(name))
            ExpectDrawnAt(app, frame, *object);
        else
            ADD_FAILURE() << name << " does not show";
    }
    {
        SCOPED_TRACE("popup pictures");
        ExpectPopupPictures(app, frame);
    }
    if (state().centredMenuPanel) {
        SCOPED_TRACE("centred panel");
        ExpectCentredPanel(app, frame);
    }
    {
        SCOPED_TRACE("scroll areas");
        ExpectSidewaysScrollAreasSpanTheScreen(app);
    }
    for (const std::string& name : state().absent) {
        SCOPED_TRACE("absent " + name);
        const auto all = app.engine().FindAll(name, true);
        EXPECT_FALSE(all.empty()) << name << " does not exist at all";
        for (const engine::GameObject* object : all)
            EXPECT_FALSE(object->activeInHierarchy()) << object->Path() << " shows";
    }
    {
        SCOPED_TRACE("resources");
        std::string names;
        for (const std::string& name : app.engine().resources().missing())
            names += "\n  " + name;
        EXPECT_TRUE(app.engine().resources().missing().empty()) << "missing resources:" << names;
    }
}

std::string CaseName(const ::testing::TestParamInfo<ScreenStateTest::ParamType>& info) {
    return std::get<0>(info.param).name + "_" + SizeText(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenStateTest,
                         ::testing::Combine(::testing::ValuesIn(AllScreenStates()),
                                            ::testing::ValuesIn(kSizes)),
                         CaseName);

// A tablet held sideways, for the screens laid out to suit it too.
INSTANTIATE_TEST_SUITE_P(FourByThree, ScreenStateTest,
                         ::testing::Combine(::testing::ValuesIn(FourByThreeScreenStates()),
                                            ::testing::Values(WindowSize{1024, 768})),
                         CaseName);

}  // namespace
}  // namespace screenshots
