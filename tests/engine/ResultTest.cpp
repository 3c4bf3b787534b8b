#include "engine/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using engine::Error;
using engine::Result;

Result<int> Parse(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return Error("not a number: \"" + text + "\"");
    return std::stoi(text);
}

Result<> Check(bool good, std::vector<std::string>& journal, const std::string& name) {
    journal.push_back(name);
    if (!good) return Error(name + " failed");
    return {};
}

// Two numbers added; the first bad one is the answer, and nothing after it is read.
Result<int> Sum(const std::string& a, const std::string& b, int& reads) {
    ++reads;
    const int first = KELVAN_TRY(Parse(a));
    ++reads;
    const int second = KELVAN_TRY(Parse(b));
    return first + second;
}

TEST(Result, AGoodOneHoldsItsValue) {
    const Result<int> parsed = Parse("42");
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(static_cast<bool>(parsed));
    EXPECT_EQ(parsed.value(), 42);
    EXPECT_THROW((void)parsed.error(), std::bad_variant_access);
}

TEST(Result, AFailedOneHoldsWhyAndNoValue) {
    const Result<int> parsed = Parse("4x");
    ASSERT_FALSE(parsed.ok());
    EXPECT_FALSE(static_cast<bool>(parsed));
    EXPECT_EQ(parsed.error().text(), "not a number: \"4x\"");
    EXPECT_THROW((void)parsed.value(), std::bad_variant_access);
}

TEST(Result, AVoidOneIsDoneUnlessGivenAnError) {
    const Result<> done;
    EXPECT_TRUE(done.ok());
    EXPECT_THROW((void)done.error(), std::bad_optional_access);
    const Result<> failed = Error("no adapter");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text(), "no adapter");
}

TEST(Result, AStringValueIsNotTakenForAnError) {
    const Result<std::string> text = std::string("no adapter");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "no adapter");
}

TEST(Result, MovesAValueThatCannotBeCopied) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made.ok());
    const std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

TEST(ResultTry, PassesTheFirstFailureUpAndStopsThere) {
    struct Case {
        const char* a;
        const char* b;
        int reads;
        std::optional<int> sum;
        const char* error;
    };
    for (const Case& c :
         {Case{"2", "3", 2, 5, ""}, Case{"x", "3", 1, std::nullopt, "not a number: \"x\""},
          Case{"2", "", 2, std::nullopt, "not a number: \"\""},
          Case{"", "y", 1, std::nullopt, "not a number: \"\""}}) {
        int reads = 0;
        const Result<int> sum = Sum(c.a, c.b, reads);
        EXPECT_EQ(reads, c.reads) << c.a << " + " << c.b;
        if (c.sum) {
            ASSERT_TRUE(sum.ok()) << sum.error().text();
            EXPECT_EQ(sum.value(), *c.sum);
        } else {
            ASSERT_FALSE(sum.ok()) << c.a << " + " << c.b;
            EXPECT_EQ(sum.error().text(), c.error);
        }
    }
}

TEST(ResultTry, PassesAVoidFailureUpIntoAnotherResultType) {
    std::vector<std::string> journal;
    auto steps = [&](bool firstGood) -> Result<std::string> {
        KELVAN_TRY(Check(firstGood, journal, "first"));
        KELVAN_TRY(Check(true, journal, "second"));
        return std::string("both");
    };
    const Result<std::string> good = steps(true);
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(good.value(), "both");
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));

    journal.clear();
    const Result<std::string> bad = steps(false);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text(), "first failed");
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
}

TEST(ResultTry, GivesAMoveOnlyValueOn) {
    auto make = [](bool good) -> Result<std::unique_ptr<int>> {
        if (!good) return Error("none");
        return std::make_unique<int>(9);
    };
    auto doubled = [&](bool good) -> Result<int> {
        std::unique_ptr<int> value = KELVAN_TRY(make(good));
        return *value * 2;
    };
    ASSERT_TRUE(doubled(true).ok());
    EXPECT_EQ(doubled(true).value(), 18);
    EXPECT_EQ(doubled(false).error().text(), "none");
}

}  // namespace
