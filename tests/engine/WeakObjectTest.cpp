#include "engine/WeakObject.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace {

TEST(WeakObject, SetsAnObjectActiveWhileItIsThere) {
    engine::Engine engine;
    engine::GameObject& popup = engine.CreateObject("Popup");
    const engine::Weak<engine::GameObject> weak = engine::WeakRef(&popup);

    engine::SetActive(weak, false);
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_FALSE(engine::IsActiveSelf(weak));
    engine::SetActive(weak, true);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_TRUE(engine::IsActiveSelf(weak));
}

TEST(WeakObject, AnActiveChildOfAnInactiveParentStillReadsActiveItself) {
    engine::Engine engine;
    engine::GameObject& window = engine.CreateObject("Window");
    engine::GameObject& popup = engine.CreateObject("Popup", &window);
    window.SetActive(false);
    EXPECT_TRUE(engine::IsActiveSelf(engine::WeakRef(&popup)));
}

TEST(WeakObject, AGoneOrMissingObjectIsLeftAloneAndReadsInactive) {
    engine::Engine engine;
    engine::GameObject& popup = engine.CreateObject("Popup");
    const engine::Weak<engine::GameObject> weak = engine::WeakRef(&popup);
    engine.Destroy(popup);
    engine.StepFrames(1);

    for (const engine::Weak<engine::GameObject>& gone :
         {weak, engine::WeakRef(static_cast<engine::GameObject*>(nullptr))}) {
        engine::SetActive(gone, true);
        EXPECT_FALSE(engine::IsActiveSelf(gone));
        EXPECT_EQ(gone.get(), nullptr);
    }
}

TEST(WeakObject, ReferencesAComponentUntilItGoes) {
    engine::Engine engine;
    engine::GameObject& object = engine.CreateObject("Picture");
    engine::Image& image = object.AddComponent<engine::Image>();
    const engine::Weak<engine::Image> weak = engine::WeakRef(&image);
    EXPECT_EQ(weak.get(), &image);
    engine.Destroy(object);
    engine.StepFrames(1);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(engine::WeakRef(static_cast<engine::Image*>(nullptr)).get(), nullptr);
}

}  // namespace
