#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "localization/EnlargeTextOnSmallScreens.h"
#include "localization/RichTextLabel.h"

namespace {

using kelvan::EnlargeTextOnSmallScreens;
using kelvan::RichTextLabel;

struct EnlargeText : ::testing::Test {
    engine::Engine engine;

    RichTextLabel& Label() {
        auto& object = engine.CreateObject("Title");
        auto& label = object.AddComponent<RichTextLabel>();
        label.fontSize = 20.0f;
        label.enableAutoSizing = true;
        object.AddComponent<EnlargeTextOnSmallScreens>();
        return label;
    }
};

TEST_F(EnlargeText, EnlargesOnceBelowSixInchesOnly) {
    struct Case {
        float inches;
        float fontSize;
        bool autoSizing;
    };
    const std::vector<Case> cases{
        {5.0f, 30.0f, false},
        {5.99f, 30.0f, false},
        {6.0f, 20.0f, true},
        {9.7f, 20.0f, true},
    };
    for (const Case& c : cases) {
        EnlargeTextOnSmallScreens::SetScreenSizeSource(engine, [&c] { return c.inches; });
        RichTextLabel& label = Label();
        engine.StepFrames(5);
        EXPECT_FLOAT_EQ(label.fontSize, c.fontSize) << c.inches << " inches";
        EXPECT_EQ(label.enableAutoSizing, c.autoSizing) << c.inches << " inches";
        EXPECT_TRUE(label.GetComponent<EnlargeTextOnSmallScreens>()->hasBeenUpdated);
    }
}

TEST_F(EnlargeText, WithoutASourceMeasuresTheScreen) {
    struct Case {
        int width, height;
        float dpi, fontSize;
    };
    const std::vector<Case> cases{
        {1080, 1920, 440.0f, 30.0f},  // a 5-inch phone
        {2048, 1536, 264.0f, 20.0f},  // a 9.7-inch tablet
        {1080, 1920, 0.0f, 20.0f},    // unknown density: not taken for a phone
    };
    for (const Case& c : cases) {
        engine.screen().width = c.width;
        engine.screen().height = c.height;
        engine.screen().dpi = c.dpi;
        RichTextLabel& label = Label();
        engine.StepFrames(1);
        EXPECT_FLOAT_EQ(label.fontSize, c.fontSize) << c.width << "x" << c.height << "@" << c.dpi;
    }
}

}  // namespace
