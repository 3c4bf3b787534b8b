#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "localization/LocalizationManager.h"
#include "tests/support/AssetFolders.h"

namespace localizationtest {

using Line = std::pair<engine::LogLevel, std::string>;

// Collects the device log lines written while it lives.
class LogLines {
  public:
    std::vector<Line> lines;

    bool Has(engine::LogLevel level, const std::string& part) const {
        for (const auto& [l, text] : lines)
            if (l == level && text.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    engine::ScopedSubscription subscription_{
        engine::Debug::MessageReceived(), [this](engine::LogLevel level, const std::string& text) {
            lines.emplace_back(level, text);
        }};
};

// An engine whose resources are a fresh folder of string tables written by the test, and a
// manager that counts its table loads and language-change events.
struct LocalizationFixture : ::testing::Test {
    std::filesystem::path assets;
    LogLines log;
    engine::Engine engine;
    kelvan::LocalizationManager* manager = nullptr;
    int voiceOverReloads = 0;
    int languageChanges = 0;

    LocalizationFixture() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        assets = std::filesystem::temp_directory_path() /
                 ("kelvan-localization-" + std::string(test->test_suite_name()) + "-" +
                  test->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "Localization");
        testsupport::UseAssetFolders(engine.resources(), {assets});
        manager =
            &engine.CreateObject("LocalizationManager").AddComponent<kelvan::LocalizationManager>();
        voiceOverSubscription_ = engine::ScopedSubscription(manager->VoiceOverReloadRequested,
                                                            [this] { ++voiceOverReloads; });
        languageSubscription_ =
            engine::ScopedSubscription(manager->OnLanguageChange, [this] { ++languageChanges; });
    }
    ~LocalizationFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(assets, ignored);
    }

    void WriteTable(const std::string& code, const std::string& text) {
        std::ofstream(assets / "Localization" / ("strings_" + code + ".txt"), std::ios::binary)
            << text;
    }

  private:
    engine::ScopedSubscription voiceOverSubscription_;
    engine::ScopedSubscription languageSubscription_;
};

}  // namespace localizationtest
