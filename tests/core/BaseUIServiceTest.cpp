#include "core/BaseUIService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "tests/core/CoreTestSupport.h"

namespace ui_service_test {

using core_testing::LogLines;
using Corvax::Core::BaseUIService;
using ::testing::ElementsAre;

// A UI service with a default canvas, as each real one has.
class PanelService : public BaseUIService {
  public:
    std::string GetDefaultResourceName() override { return "Canvas_Panel"; }
    using BaseUIService::CreateUI;
    using BaseUIService::SetUIResourceName;
};

class BaseUIServiceTest : public ::testing::Test {
  protected:
    BaseUIServiceTest() {
        for (const char* name : {"Canvas_Panel", "Canvas_Other"}) {
            BaseUIService::RegisterCanvasResource(
                core.engine, name, [this, name](engine::Engine& engine) -> engine::GameObject& {
                    ++built;
                    engine::GameObject& root = engine.CreateObject(name);
                    engine.CreateObject("View", &root);
                    root.SetActive(false);  // as made, before the service activates it
                    return root;
                });
        }
    }

    core_testing::CoreEngine core;
    LogLines log;
    int built = 0;
};

TEST_F(BaseUIServiceTest, InitWithoutANameLoadsTheDefaultCanvasActive) {
    PanelService service;
    service.Init("");
    ASSERT_NE(service.canvas(), nullptr);
    EXPECT_EQ(service.canvas()->name(), "Canvas_Panel");
    EXPECT_TRUE(service.canvas()->activeInHierarchy());
    EXPECT_EQ(service.uiResourceName(), "Canvas_Panel");
}

TEST_F(BaseUIServiceTest, InitWithANameLoadsThatCanvas) {
    PanelService service;
    service.Init("Canvas_Other");
    ASSERT_NE(service.canvas(), nullptr);
    EXPECT_EQ(service.canvas()->name(), "Canvas_Other");
}

TEST_F(BaseUIServiceTest, AMissingResourceLogsAnErrorAndLeavesNoCanvas) {
    PanelService service;
    service.Init("Canvas_Missing");
    EXPECT_EQ(service.canvas(), nullptr);
    EXPECT_THAT(log.lines(),
                ElementsAre(LogLines::Line{engine::LogLevel::Error, "Missing UI Resource"}));
}

TEST_F(BaseUIServiceTest, TheBaseHasNoDefaultCanvas) {
    BaseUIService service;
    service.Init("");
    EXPECT_EQ(service.canvas(), nullptr);
    EXPECT_EQ(log.Count("Missing UI Resource"), 1u);
}

TEST_F(BaseUIServiceTest, MakingTheCanvasAgainReplacesTheOldOne) {
    PanelService service;
    service.Init("");
    engine::GameObject* first = service.canvas();
    service.CreateUI();
    core.engine.StepFrames(1);
    EXPECT_EQ(built, 2);
    ASSERT_NE(service.canvas(), nullptr);
    EXPECT_NE(service.canvas(), first);
    EXPECT_EQ(core.engine.FindAll("Canvas_Panel", true).size(), 1u);
}

TEST_F(BaseUIServiceTest, TheCanvasSurvivesSceneLoadsUntilDismissed) {
    core.engine.RegisterScene("Next", [](engine::Engine& engine) { engine.CreateObject("Thing"); });
    PanelService service;
    service.Init("");
    core.engine.LoadScene("Next");
    core.engine.StepFrames(2);
    ASSERT_NE(core.engine.Find("Thing"), nullptr);
    ASSERT_NE(service.canvas(), nullptr);
    EXPECT_NE(core.engine.Find("Canvas_Panel"), nullptr);

    service.Dismiss();
    core.engine.StepFrames(1);
    EXPECT_EQ(service.canvas(), nullptr);
    EXPECT_EQ(core.engine.Find("Canvas_Panel"), nullptr);
}

TEST_F(BaseUIServiceTest, SettingTheResourceNameLoadsNothing) {
    PanelService service;
    service.SetUIResourceName("Canvas_Other");
    EXPECT_EQ(built, 0);
    EXPECT_EQ(service.canvas(), nullptr);
    service.CreateUI();
    ASSERT_NE(service.canvas(), nullptr);
    EXPECT_EQ(service.canvas()->name(), "Canvas_Other");
}

TEST_F(BaseUIServiceTest, DoneCallbacksAccumulateAndRunInOrder) {
    PanelService service;
    service.OnDoneClick();  // none yet
    std::vector<int> calls;
    service.SetOnDoneCallback([&] { calls.push_back(1); });
    service.SetOnDoneCallback([&] { calls.push_back(2); });
    service.OnDoneClick();
    service.OnDoneClick();
    EXPECT_THAT(calls, ElementsAre(1, 2, 1, 2));
}

}  // namespace ui_service_test
