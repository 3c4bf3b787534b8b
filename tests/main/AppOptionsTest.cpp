#include <gtest/gtest.h>

#include "main/AppOptions.h"

namespace {

using kelvan::AppOptions;
using kelvan::ParseAppOptions;
using kelvan::ToyBackend;

TEST(AppOptions, ReadsEveryOption) {
    auto result =
        ParseAppOptions({"--headless", "--scenario", "s.jsonl", "--trace", "-", "--data-dir",
                         "/tmp/d", "--toy-state", "/tmp/t", "--lang", "german", "--device-id",
                         "abc", "--fps", "30", "--seed", "7", "--screen", "1920x1080@440"});
    ASSERT_TRUE(result.ok()) << result.error().text();
    const AppOptions& o = result.value();
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scenario, "s.jsonl");
    EXPECT_EQ(o.trace, "-");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.toyState, "/tmp/t");
    EXPECT_EQ(o.language, "german");
    EXPECT_EQ(o.deviceId, "abc");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.screenWidth, 1920);
    EXPECT_EQ(o.screenHeight, 1080);
    EXPECT_FLOAT_EQ(o.screenDpi, 440);
}

TEST(AppOptions, ReadsTheWindowOptions) {
    auto result = ParseAppOptions({"--window", "800x600", "--fullscreen", "--scenario", "s.jsonl",
                                   "--screenshot", "out.png"});
    ASSERT_TRUE(result.ok()) << result.error().text();
    const AppOptions& o = result.value();
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshot, "out.png");
}

TEST(AppOptions, ReadsTheToyWindowOptions) {
    struct Case {
        std::vector<std::string> args;
        bool toyWindow;
        const char* screenshotToy;
    };
    for (const Case& c :
         {Case{{}, true, ""}, Case{{"--no-toy-window"}, false, ""},
          Case{{"--scenario", "s.jsonl", "--screenshot-toy", "toy.png"}, true, "toy.png"},
          Case{{"--scenario", "s.jsonl", "--screenshot", "app.png", "--screenshot-toy", "toy.png"},
               true,
               "toy.png"}}) {
        auto result = ParseAppOptions(c.args);
        ASSERT_TRUE(result.ok()) << result.error().text();
        const AppOptions& o = result.value();
        EXPECT_EQ(o.toyWindow, c.toyWindow) << c.args.size();
        EXPECT_EQ(o.screenshotToy, c.screenshotToy) << c.args.size();
    }
}

TEST(AppOptions, ReadsTheDoctorAndRecordOptions) {
    auto doctor = ParseAppOptions({"--doctor", "--toy", "bluez"});
    ASSERT_TRUE(doctor.ok()) << doctor.error().text();
    EXPECT_TRUE(doctor.value().doctor);
    EXPECT_FALSE(ParseAppOptions({}).value().doctor);
    auto record = ParseAppOptions({"--record", "session.jsonl"});
    ASSERT_TRUE(record.ok()) << record.error().text();
    EXPECT_EQ(record.value().record, "session.jsonl");
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--record"},
          {"--record", ""},
          {"--headless", "--scenario", "s", "--trace", "t", "--record", "r"}}) {
        const auto result = ParseAppOptions(bad);
        EXPECT_FALSE(result.ok()) << bad.size();
    }
}

TEST(AppOptions, ReadsTheToyBackendOptions) {
    struct Case {
        std::vector<std::string> args;
        ToyBackend toy;
        const char* adapter;
        bool realtime;
    };
    for (const Case& c :
         {Case{{}, ToyBackend::Sim, "", false}, Case{{"--toy", "sim"}, ToyBackend::Sim, "", false},
          Case{{"--toy", "bluez"}, ToyBackend::Bluez, "", false},
          Case{{"--toy", "bluez", "--adapter", "hci1", "--realtime"},
               ToyBackend::Bluez,
               "hci1",
               true}}) {
        auto result = ParseAppOptions(c.args);
        ASSERT_TRUE(result.ok()) << result.error().text();
        const AppOptions& o = result.value();
        EXPECT_EQ(o.toy, c.toy) << c.args.size();
        EXPECT_EQ(o.adapter, c.adapter) << c.args.size();
        EXPECT_EQ(o.realtime, c.realtime) << c.args.size();
    }
}

TEST(AppOptions, WindowDefaultsTo1280By720) {
    const auto o = ParseAppOptions({}).value();
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_TRUE(o.screenshot.empty());
}

TEST(AppOptions, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    for (const Case& c :
         {Case{{"--fps", "0"}, "--fps"},
          Case{{"--fps"}, "--fps"},
          Case{{"--screen", "big"}, "WxH@DPI"},
          Case{{"--screen", "1920x1080@nan"}, "WxH@DPI"},
          Case{{"--screen", "1920x1080@-nan"}, "WxH@DPI"},
          Case{{"--headless"}, "--scenario"},
          Case{{"--frobnicate"}, "unknown option"},
          Case{{"--toy", "radio"}, "sim (the virtual toy) or bluez"},
          Case{{"--toy"}, "--toy"},
          Case{{"--adapter"}, "--adapter"},
          Case{{"--seed", "-1"}, "--seed"},
          Case{{"--window", "800"}, "WxH"},
          Case{{"--window", "800x"}, "WxH"},
          Case{{"--window", "0x600"}, "WxH"},
          Case{{"--window", "99999x600"}, "WxH"},
          Case{{"--window"}, "WxH"},
          Case{{"--screenshot"}, "--screenshot"},
          Case{{"--screenshot", "o.png"}, "--scenario"},
          Case{{"--headless", "--scenario", "s", "--trace", "-", "--screenshot", "o.png"},
               "no --headless"},
          Case{{"--screenshot-toy"}, "--screenshot-toy"},
          Case{{"--screenshot-toy", "t.png"}, "--scenario"},
          Case{{"--headless", "--scenario", "s", "--trace", "-", "--screenshot-toy", "t.png"},
               "no --headless"},
          Case{{"--scenario", "s", "--no-toy-window", "--screenshot-toy", "t.png"},
               "no --no-toy-window"}}) {
        auto result = ParseAppOptions(c.args);
        ASSERT_FALSE(result.ok()) << c.args.front();
        const std::string& error = result.error().text();
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// An empty text never quietly stands for a default: --data-dir "" used to mean the XDG folder.
TEST(AppOptions, AnEmptyTextIsRefusedWhereAFileFolderOrNameIsNeeded) {
    for (const char* option : {"--scenario", "--trace", "--data-dir", "--toy-state", "--adapter",
                               "--lang", "--device-id", "--screenshot", "--screenshot-toy"}) {
        auto result = ParseAppOptions({option, ""});
        ASSERT_FALSE(result.ok()) << option;
        const std::string& error = result.error().text();
        EXPECT_NE(error.find(std::string(option) + " needs "), std::string::npos) << error;
        EXPECT_NE(error.find("not an empty text"), std::string::npos) << error;
    }
}

TEST(AppOptions, TheBallGamesDebugSwitchIsOffUnlessAsked) {
    auto plain = ParseAppOptions({});
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.value().ballDebug);
    auto asked = ParseAppOptions({"--ball-debug"});
    ASSERT_TRUE(asked.ok()) << asked.error().text();
    EXPECT_TRUE(asked.value().ballDebug);
}

}  // namespace
