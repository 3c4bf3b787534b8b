// One table of key semantics, run against every settings store backend.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "TempFolder.h"
#include "backends/desktop/FileSettingsStore.h"
#include "backends/headless/MemorySettingsStore.h"

namespace backends::testing {
namespace {

using Store = platform::SettingsStore;

// What one key should read as: absent, or one value of one type.
using Expected = std::variant<std::monostate, std::string, int, float>;

constexpr std::string_view kStringDefault = "fallback";
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = 2.5f;

struct KeySemanticsCase {
    const char* name;
    std::function<void(Store&)> arrange;
    std::vector<std::pair<std::string, Expected>> expected;
};

const std::string kNulKey("a\0b", 3);

const KeySemanticsCase kCases[] = {
    {"MissingKeyReadsDefaults", [](Store&) {}, {{"absent", {}}}},
    {"StringReadsBackAndOtherTypesReadDefaults",
     [](Store& s) { s.SetString("name", "Kelvan"); },
     {{"name", std::string("Kelvan")}}},
    {"IntReadsBackAndOtherTypesReadDefaults",
     [](Store& s) { s.SetInt("count", 42); },
     {{"count", 42}}},
    {"FloatReadsBackAndOtherTypesReadDefaults",
     [](Store& s) { s.SetFloat("ratio", 1.33f); },
     {{"ratio", 1.33f}}},
    {"LaterSetOfTheSameTypeWins",
     [](Store& s) {
         s.SetInt("count", 1);
         s.SetInt("count", 2);
     },
     {{"count", 2}}},
    {"IntReplacesString",
     [](Store& s) {
         s.SetString("k", "text");
         s.SetInt("k", 5);
     },
     {{"k", 5}}},
    {"StringReplacesFloat",
     [](Store& s) {
         s.SetFloat("k", 0.5f);
         s.SetString("k", "text");
     },
     {{"k", std::string("text")}}},
    {"FloatReplacesInt",
     [](Store& s) {
         s.SetInt("k", 3);
         s.SetFloat("k", 3.0f);
     },
     {{"k", 3.0f}}},
    {"ZeroAndEmptyAreStoredValuesNotAbsence",
     [](Store& s) {
         s.SetInt("zero", 0);
         s.SetFloat("zeroFloat", 0.0f);
         s.SetString("empty", "");
     },
     {{"zero", 0}, {"zeroFloat", 0.0f}, {"empty", std::string()}}},
    {"DeleteKeyRemovesOnlyThatKey",
     [](Store& s) {
         s.SetInt("a", 1);
         s.SetString("b", "kept");
         s.DeleteKey("a");
     },
     {{"a", {}}, {"b", std::string("kept")}}},
    {"DeleteKeyOfAMissingKeyChangesNothing",
     [](Store& s) {
         s.SetInt("b", 1);
         s.DeleteKey("a");
     },
     {{"a", {}}, {"b", 1}}},
    {"DeleteAllRemovesEveryKey",
     [](Store& s) {
         s.SetString("a", "x");
         s.SetInt("b", 1);
         s.SetFloat("c", 1.0f);
         s.DeleteAll();
     },
     {{"a", {}}, {"b", {}}, {"c", {}}}},
    {"SetAfterDeleteAllIsKept",
     [](Store& s) {
         s.SetInt("a", 1);
         s.DeleteAll();
         s.SetInt("b", 2);
     },
     {{"a", {}}, {"b", 2}}},
    {"KeysMatchExactlyAndAreCaseSensitive",
     [](Store& s) { s.SetInt("Key", 1); },
     {{"Key", 1}, {"key", {}}, {"Key ", {}}, {"Ke", {}}}},
    {"EmptyKeyIsAKeyOfItsOwn",
     [](Store& s) { s.SetString("", "v"); },
     {{"", std::string("v")}, {" ", {}}}},
    {"KeyWithANulByteIsNotCutShort",
     [](Store& s) { s.SetInt(kNulKey, 1); },
     {{kNulKey, 1}, {"a", {}}}},
};

enum class Backend { Memory, File, FileAfterReload };

std::string BackendName(Backend backend) {
    switch (backend) {
        case Backend::Memory:
            return "Memory";
        case Backend::File:
            return "File";
        case Backend::FileAfterReload:
            return "FileAfterReload";
    }
    return "Unknown";
}

// Test names show the case instead of its bytes.
void PrintTo(Backend backend, std::ostream* os) {
    *os << BackendName(backend);
}
void PrintTo(const KeySemanticsCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

// Runs a case's steps on a store of the backend and hands back the store to read from.
class StoreUnderTest {
  public:
    explicit StoreUnderTest(Backend backend) : backend_(backend) {
        if (backend == Backend::Memory) {
            store_ = std::make_unique<MemorySettingsStore>();
        } else {
            store_ = std::make_unique<FileSettingsStore>(folder_ / "settings");
        }
    }

    const Store& Arrange(const std::function<void(Store&)>& arrange) {
        arrange(*store_);
        if (backend_ == Backend::FileAfterReload) {
            EXPECT_TRUE(store_->Save());
            store_ = std::make_unique<FileSettingsStore>(folder_ / "settings");
        }
        return *store_;
    }

    Store& Get() { return *store_; }

  private:
    Backend backend_;
    TempFolder folder_;
    std::unique_ptr<Store> store_;
};

void ExpectReads(const Store& store, const std::string& key, const Expected& expected) {
    SCOPED_TRACE("key \"" + key + "\"");
    const auto* s = std::get_if<std::string>(&expected);
    const auto* i = std::get_if<int>(&expected);
    const auto* f = std::get_if<float>(&expected);
    EXPECT_EQ(store.HasKey(key), !std::holds_alternative<std::monostate>(expected));
    EXPECT_EQ(store.GetString(key, kStringDefault), s ? *s : std::string(kStringDefault));
    EXPECT_EQ(store.GetInt(key, kIntDefault), i ? *i : kIntDefault);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, kFloatDefault)),
              std::bit_cast<std::uint32_t>(f ? *f : kFloatDefault));
}

class KeySemanticsTest : public ::testing::TestWithParam<std::tuple<Backend, KeySemanticsCase>> {};

TEST_P(KeySemanticsTest, ReadsAsExpected) {
    const auto& [backend, testCase] = GetParam();
    StoreUnderTest store(backend);
    const Store& arranged = store.Arrange(testCase.arrange);
    for (const auto& [key, expected] : testCase.expected)
        ExpectReads(arranged, key, expected);
}

INSTANTIATE_TEST_SUITE_P(AllBackends, KeySemanticsTest,
                         ::testing::Combine(::testing::Values(Backend::Memory, Backend::File,
                                                              Backend::FileAfterReload),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return BackendName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

class StoreDefaultsTest : public ::testing::TestWithParam<Backend> {};

TEST_P(StoreDefaultsTest, OmittedDefaultsAreEmptyAndZero) {
    StoreUnderTest store(GetParam());
    store.Get().SetFloat("float", 1.5f);
    EXPECT_EQ(store.Get().GetString("float"), "");
    EXPECT_EQ(store.Get().GetInt("float"), 0);
    EXPECT_EQ(store.Get().GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.Get().GetFloat("float"), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(AllBackends, StoreDefaultsTest,
                         ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace backends::testing
