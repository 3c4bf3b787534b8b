#include "tools/layers/LayerTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvan::layers {
namespace {

// A small table in the real one's shape: a pure bottom, a rule for several folders, nested
// folders, a wildcard and two exceptions (one to a folder, one to a single file).
constexpr std::string_view kTable = R"(# a comment line
protocol: -
platform: -
engine: platform   # a comment after a rule
backends/common backends/sdl: platform engine backends/common
pairing menus: protocol engine
toywindow: engine
main: *
menus -> pairing/PairingSceneController.h: the menu opens the parental gate
toywindow -> backends/sdl: a desktop piece like the backends
)";

LayerTable Table() {
    std::string error;
    std::optional<LayerTable> table = LayerTable::Parse(kTable, error);
    EXPECT_TRUE(table.has_value()) << error;
    return table.value_or(LayerTable{});
}

TEST(LayerTable, AFileBelongsToTheLongestFolderThatHoldsIt) {
    const LayerTable table = Table();
    EXPECT_EQ(table.FolderOf("engine/ui/Button.h"), "engine");
    EXPECT_EQ(table.FolderOf("backends/sdl/SdlApp.cpp"), "backends/sdl");
    EXPECT_EQ(table.FolderOf("backends/bluez/BluezCentral.h"), "") << "no rule for bluez";
    EXPECT_EQ(table.FolderOf("engineering/X.h"), "") << "a folder is a whole path segment";
    EXPECT_EQ(table.FolderOf("README.md"), "");
    EXPECT_TRUE(table.NamesOurFile("backends/bluez/BluezCentral.h"));
    EXPECT_FALSE(table.NamesOurFile("nlohmann/json.hpp"));
}

TEST(LayerTable, AllowsOnlyWhatARuleOrANamedExceptionLets) {
    struct Case {
        const char* folder;
        const char* include;
        bool allowed;
    };
    const LayerTable table = Table();
    for (const Case& c : {
             Case{"engine", "engine/Scene.h", true},
             Case{"engine", "platform/SettingsStore.h", true},
             Case{"engine", "protocol/BLECodes.h", false},
             Case{"platform", "engine/Engine.h", false},
             Case{"protocol", "platform/BleCentral.h", false},
             Case{"backends/sdl", "backends/common/SettingsMap.h", true},
             Case{"backends/sdl", "backends/sdl/SdlApp.h", true},
             Case{"backends/common", "backends/sdl/SdlApp.h", false},
             Case{"pairing", "menus/MainMenuController.h", false},
             Case{"menus", "pairing/PairingSceneController.h", true},
             Case{"menus", "pairing/PairingSceneController.cpp", false},
             Case{"menus", "pairing/PairingScene.h", false},
             Case{"toywindow", "backends/sdl/Screenshot.h", true},
             Case{"toywindow", "backends/common/SettingsMap.h", false},
             Case{"main", "backends/sdl/SdlApp.h", true},
             Case{"main", "pairing/PairingScene.h", true},
             Case{"engine", "backends/bluez/BluezCentral.h", false},
             Case{"nowhere", "engine/Engine.h", false},
         })
        EXPECT_EQ(table.Allows(c.folder, c.include), c.allowed) << c.folder << " -> " << c.include;
}

TEST(LayerTable, KeepsTheExceptionsWithTheirReasons) {
    const LayerTable table = Table();
    ASSERT_EQ(table.exceptions().size(), 2u);
    EXPECT_EQ(table.exceptions()[0].from, "menus");
    EXPECT_EQ(table.exceptions()[0].target, "pairing/PairingSceneController.h");
    EXPECT_EQ(table.exceptions()[0].reason, "the menu opens the parental gate");
}

TEST(LayerTable, AMalformedTableIsRefusedNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"engine platform", "line 1: no ':'"},
             Case{"engine: -\nengine: -", "line 2: engine has a second rule"},
             Case{"engine:", "line 1: a rule allows nothing"},
             Case{": engine", "line 1: a rule names no folder"},
             Case{"engine: - platform\nplatform: -", "line 1: '-' stands alone"},
             Case{"engine: * platform\nplatform: -", "line 1: '*' stands alone"},
             Case{"engine: platfrom", "line 1: platfrom is in no folder of the table"},
             Case{"backends/: -", "line 1: \"backends/\" is no folder name"},
             Case{"engine: -\nplatform: -\nengine -> platform:",
                  "line 3: the exception engine -> "
                  "platform gives no reason"},
             Case{"engine: -\nplatform: -\nengine platform -> x: why",
                  "line 3: an exception "
                  "names one folder"},
             Case{"engine: -\nengine -> app/X.h: why", "line 2: app/X.h is in no folder"},
             Case{"engine: platform\nplatform: -\nengine -> platform/X.h: why",
                  "line 3: the exception engine -> platform/X.h is already allowed"},
             Case{"main: *\nplatform: -\nmain -> platform: why",
                  "line 3: the exception main -> "
                  "platform is already allowed"},
             Case{"a: -\na/b: -\nb: -\na/b/c -> b: why", "line 4: a/b/c is no folder of the table"},
             Case{"engine: platform/X.h\nplatform: -",
                  "line 1: platform/X.h is no folder of the table"},
         }) {
        std::string error;
        EXPECT_FALSE(LayerTable::Parse(c.text, error).has_value()) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

}  // namespace
}  // namespace kelvan::layers
