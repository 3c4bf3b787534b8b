#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LayersTestSupport.h"
#include "tools/layers/IncludeCheck.h"

namespace kelvan::layers {
namespace {

// The repository's own sources, read from the source tree, against tools/layers.txt.
TEST(SourceTreeLayers, EveryIncludeOfTheTreeFollowsTheLayerTable) {
    const LayerTable table = ParsedTable(ReadText(RealTablePath()));
    std::string report;
    for (const LayerViolation& violation : CheckTree(table, SourceRoot()))
        report += "  " + Describe(violation) + "\n";
    if (!report.empty())
        ADD_FAILURE() << "includes that tools/layers.txt does not allow:\n" << report;
}

TEST(SourceTreeLayers, EveryNamedExceptionPointsAtAFileOrFolderThatExists) {
    const LayerTable table = ParsedTable(ReadText(RealTablePath()));
    for (const LayerException& e : table.exceptions()) {
        EXPECT_TRUE(std::filesystem::exists(SourceRoot() / e.target))
            << e.from << " -> " << e.target << ": no such file or folder";
        EXPECT_TRUE(std::filesystem::is_directory(SourceRoot() / e.from)) << e.from;
    }
}

// The README's Folders section shows each exception as  `from/` → `target`  beside its reason.
TEST(SourceTreeLayers, TheReadmeNamesEveryException) {
    const LayerTable table = ParsedTable(ReadText(RealTablePath()));
    const std::string readme = ReadText(SourceRoot() / "README.md");
    for (const LayerException& e : table.exceptions()) {
        const bool folder = std::filesystem::is_directory(SourceRoot() / e.target);
        const std::string edge = "`" + e.from + "/` \u2192 `" + e.target + (folder ? "/`" : "`");
        EXPECT_NE(readme.find(edge), std::string::npos) << "README.md lacks " << edge;
    }
}

}  // namespace
}  // namespace kelvan::layers
