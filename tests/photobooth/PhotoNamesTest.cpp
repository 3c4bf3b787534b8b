#include <gtest/gtest.h>

#include <string>

#include "photobooth/PhotoNames.h"
#include "tests/support/LogLines.h"

namespace {

using namespace kelvan;

TEST(PhotoNames, TimestampsCountFromEightInTheMorningOfNewYearsDayNineteenSeventyUtc) {
    struct Case {
        double unixMs;
        const char* timestamp;
    };
    const Case cases[] = {
        {28800000.0, "0"},
        {1798200000123.0, "1798171200123"},
        {1798200000123.5, "1798171200123-5"},
        {1798200000123.25, "1798171200123-25"},
        // Fifteen significant digits at most: the third decimal is rounded away.
        {1798200000123.257, "1798171200123-26"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoNames::Timestamp(PhotoNames::BoothMilliseconds(c.unixMs)), c.timestamp)
            << c.unixMs;
}

TEST(PhotoNames, OnlyTheBoothsOwnNamesArePlainPhotoNames) {
    struct Case {
        const char* name;
        bool own;
    };
    const Case cases[] = {
        {"1798171200123.png", true},
        {"1798171200123-5.png", true},
        {"1798171200123-25.png", true},
        {"0.png", true},
        {".png", false},
        {"-5.png", false},
        {"1798171200123-.png", false},
        {"1798171200123.PNG", false},
        {"1798171200123.png.txt", false},
        {"../1798171200123.png", false},
        {"sub/1798171200123.png", false},
        {"/tmp/1798171200123.png", false},
        {"..\\1798171200123.png", false},
        {"..", false},
        {"1798171200123-5-5.png", false},
        {"1234567890123456.png", false},
        {"17981712001 23.png", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoNames::IsOwnPhotoName(c.name), c.own) << c.name;
}

TEST(PhotoNames, ASettingIsSplitIntoItsOwnNamesAndEverythingElseIsLoggedAndLeftOut) {
    testsupport::LogLines log;
    EXPECT_TRUE(PhotoNames::Split("", ",").empty());
    const auto names =
        PhotoNames::Split("1.png,../../etc/passwd,2-5.png,,sub/3.png,/abs/4.png,1.png", ",");
    EXPECT_EQ(names, (std::vector<std::string>{"1.png", "2-5.png", "1.png"}));
    EXPECT_EQ(PhotoNames::Join(names, ","), "1.png,2-5.png,1.png");
    EXPECT_EQ(log.Containing("not a photo name").size(), 4u)
        << "the path, the empty entry, the sub-folder and the absolute path";
}

}  // namespace
