// Every seed and saved input of fuzz/corpus/ run through its fuzz target with the project's own
// compiler, so that what the fuzzers once found stays fixed without clang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    std::string name;
    void (*run)(kelvan::fuzz::Bytes);
};

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
#define KELVAN_FUZZ_TARGET(Name) {#Name, &kelvan::fuzz::Name},
#include "fuzz/FuzzTargets.inc"
#undef KELVAN_FUZZ_TARGET
    };
    return targets;
}

const fs::path kFuzzDir = KELVAN_FUZZ_DIR;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputOfTheCorpusPassesItsChecks) {
    const fs::path corpus = kFuzzDir / "corpus" / GetParam().name;
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus << " holds the target's seeds";
    std::size_t inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        // A failed check aborts the test program, naming the check and the input above.
        GetParam().run(bytes);
        ++inputs;
    }
    EXPECT_GT(inputs, 0u) << "a target without seeds starts blind";
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, testing::ValuesIn(Targets()),
                         [](const testing::TestParamInfo<Target>& info) {
                             return info.param.name;
                         });

TEST(FuzzTargets, EveryTargetFileIsListedAndEveryListedTargetHasItsFile) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(kFuzzDir / "targets"))
        if (entry.path().extension() == ".cpp") files.insert(entry.path().stem().string());
    std::set<std::string> listed;
    for (const Target& target : Targets())
        listed.insert(target.name);
    EXPECT_EQ(files, listed) << "fuzz/FuzzTargets.inc lists every file of fuzz/targets/";
}

TEST(FuzzTargets, EveryDictionaryBelongsToATarget) {
    std::set<std::string> listed;
    for (const Target& target : Targets())
        listed.insert(target.name);
    for (const auto& entry : fs::directory_iterator(kFuzzDir / "dict"))
        EXPECT_TRUE(listed.count(entry.path().stem().string())) << entry.path();
}

}  // namespace
