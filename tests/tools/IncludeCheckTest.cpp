#include "tools/layers/IncludeCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LayersTestSupport.h"
#include "tests/support/TempFolder.h"

namespace kelvan::layers {
namespace {

constexpr std::string_view kTable = R"(platform: -
engine: platform
app: engine platform
menus: app engine
pairing: app engine
menus -> pairing/PairingSceneController.h: the menu opens the parental gate
)";

// Each violation as "file:line: #include "...": fault", the way the test output names it.
std::vector<std::string> Described(const std::vector<LayerViolation>& violations) {
    std::vector<std::string> lines;
    for (const LayerViolation& v : violations)
        lines.push_back(Describe(v));
    return lines;
}

TEST(IncludeCheck, NamesTheFileAndLineOfEveryIncludeTheTableForbids) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        std::vector<std::string> found;
    };
    const LayerTable table = ParsedTable(kTable);
    for (const Case& c : std::vector<Case>{
             {"downward includes",
              "app/Game.cpp",
              "#include \"app/Game.h\"\n#include \"engine/Engine.h\"\n#include <vector>\n",
              {}},
             {"an upward include",
              "engine/Scene.cpp",
              "#include \"engine/Scene.h\"\n\n#include \"app/Game.h\"\n",
              {"engine/Scene.cpp:3: #include \"app/Game.h\": engine may not include app"}},
             {"blanks around the hash",
              "engine/Scene.cpp",
              "  #  include   \"menus/Menu.h\"\r\n",
              {"engine/Scene.cpp:1: #include \"menus/Menu.h\": engine may not include menus"}},
             {"a side step between features",
              "pairing/Pairing.cpp",
              "#include \"menus/Menu.h\"\n",
              {"pairing/Pairing.cpp:1: #include \"menus/Menu.h\": pairing may not include menus"}},
             {"the named exception and its neighbour",
              "menus/Menu.cpp",
              "#include \"pairing/PairingSceneController.h\"\n#include \"pairing/Popup.h\"\n",
              {"menus/Menu.cpp:2: #include \"pairing/Popup.h\": menus may not include pairing"}},
             {"a way round through '..'",
              "engine/Scene.cpp",
              "#include \"engine/../app/Game.h\"\n#include \"./engine/Scene.h\"\n",
              {"engine/Scene.cpp:1: #include \"engine/../app/Game.h\": write the path from the "
               "repository root, without '.' or '..'",
               "engine/Scene.cpp:2: #include \"./engine/Scene.h\": write the path from the "
               "repository root, without '.' or '..'"}},
             {"a library's header and a file beside the source",
              "engine/Scene.cpp",
              "#include \"nlohmann/json.hpp\"\n#include \"SceneParts.h\"\n",
              {}},
             {"not an include",
              "engine/Scene.cpp",
              "// #include \"app/Game.h\"\nconst char* s = \"#include \\\"app/Game.h\\\"\";\n"
              "#include_next \"app/Game.h\"\n#include \"app/Game.h\n",
              {}},
             {"a file of an unlisted folder",
              "games/Ball.cpp",
              "#include \"engine/Engine.h\"\n",
              {"games/Ball.cpp: the file is in no folder of the layer table"}},
         })
        EXPECT_EQ(Described(CheckSource(table, c.file, c.text)), c.found) << c.name;
}

// A small source tree on disk, checked by the real table of tools/layers.txt.
struct FixtureTree : ::testing::Test {
    testsupport::TempFolder root;
    LayerTable table = ParsedTable(ReadText(RealTablePath()));

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }
    void WriteDownwardTree() {
        Write("protocol/Codes.h", "#pragma once\n");
        Write("engine/Engine.h", "#pragma once\n#include \"platform/SettingsStore.h\"\n");
        Write("platform/SettingsStore.h", "#pragma once\n");
        Write("app/GameManager.h", "#pragma once\n#include \"engine/Engine.h\"\n");
        Write("menus/MainMenuController.cpp",
              "#include \"app/GameManager.h\"\n#include \"pairing/PairingSceneController.h\"\n");
        Write("main/kelvan-app.cpp", "#include \"menus/MainMenuController.h\"\n");
        Write("README.md", "#include \"app/GameManager.h\" in a text file is not a source\n");
    }
};

TEST_F(FixtureTree, ADownwardTreePasses) {
    WriteDownwardTree();
    EXPECT_EQ(Described(CheckTree(table, root.Path())), std::vector<std::string>{});
}

TEST_F(FixtureTree, APlantedUpwardIncludeFailsNamingItsFileAndLine) {
    WriteDownwardTree();
    Write("engine/Scene.cpp",
          "#include \"engine/Engine.h\"\n\n#include \"app/GameManager.h\"\n#include <vector>\n");
    Write("protocol/Packets.h", "#pragma once\n#include \"engine/Engine.h\"\n");
    EXPECT_EQ(Described(CheckTree(table, root.Path())),
              (std::vector<std::string>{
                  "engine/Scene.cpp:3: #include \"app/GameManager.h\": engine may not include app",
                  "protocol/Packets.h:2: #include \"engine/Engine.h\": protocol may not include "
                  "engine"}));
}

TEST_F(FixtureTree, BuildTreesAndHiddenFoldersAreLeftOut) {
    WriteDownwardTree();
    Write("build/release/CMakeCache.txt", "");
    Write("build/release/CMakeFiles/Id/CompilerId.cpp", "#include \"app/GameManager.h\"\n");
    Write("engine/out/CMakeCache.txt", "");
    Write("engine/out/gen/Gen.cpp", "#include \"app/GameManager.h\"\n");
    Write(".git/hooks/Hook.cpp", "#include \"app/GameManager.h\"\n");
    Write("engine/.cache/Cached.h", "#include \"app/GameManager.h\"\n");
    EXPECT_EQ(Described(CheckTree(table, root.Path())), std::vector<std::string>{});
}

TEST_F(FixtureTree, ASourceInAFolderWithoutARuleFails) {
    WriteDownwardTree();
    Write("attic/BallGame.cpp", "#include \"engine/Engine.h\"\n");
    Write("Stray.cpp", "\n");
    EXPECT_EQ(Described(CheckTree(table, root.Path())),
              (std::vector<std::string>{"Stray.cpp: the file is in no folder of the layer table",
                                        "attic/BallGame.cpp: the file is in no folder of the layer "
                                        "table"}));
}

}  // namespace
}  // namespace kelvan::layers
