#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "backends/common/LibpngCodec.h"
#include "backends/desktop/CurlHttpClient.h"
#include "backends/headless/MemoryPictureTextures.h"
#include "backends/headless/MemorySettingsStore.h"
#include "catalogue/YoutubeManager.h"
#include "engine/Engine.h"
#include "platform/VideoUrlResolver.h"
#include "tests/catalogue/CannedVideoServer.h"
#include "tests/support/LogLines.h"

namespace cataloguetest {

inline constexpr char kKey[] = "SECRET-key+/=42";

// A resolver the test answers by hand, from the test's thread, while a worker waits in it.
class HandResolver : public platform::VideoUrlResolver {
  public:
    std::optional<std::string> Resolve(const std::string& videoId, int) override {
        std::unique_lock lock(mutex_);
        asked_.push_back(videoId);
        changed_.notify_all();
        changed_.wait(lock, [&] { return answers_.contains(videoId); });
        return answers_[videoId];
    }
    void Answer(const std::string& videoId, std::optional<std::string> address) {
        {
            std::lock_guard lock(mutex_);
            answers_[videoId] = std::move(address);
        }
        changed_.notify_all();
    }
    bool WaitAsked(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return asked_.size() >= count; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> asked_;
    std::map<std::string, std::optional<std::string>> answers_;
};

// A YoutubeManager in an engine, talking to the canned server through the desktop's libcurl
// client.
struct Catalogue {
    Catalogue() {
        auto store = std::make_unique<backends::MemorySettingsStore>();
        store->SetString(kelvan::YoutubeManager::API_BASE_SETTING, server.Base());
        store->SetString(kelvan::YoutubeManager::API_KEY_SETTING, kKey);
        store->SetString(kelvan::YoutubeManager::PLAYLIST_SETTING, "PL-kelvan");
        engine.SetSettingsStore(std::move(store));
        auto& services = engine.platform();
        services.Emplace<platform::HttpClient, backends::CurlHttpClient>(engine.mainThread());
        services.Emplace<platform::PngCodec, backends::LibpngCodec>();
        textures = &services.Emplace<platform::PictureTextures, backends::MemoryPictureTextures>();
        resolver = &services.Emplace<platform::VideoUrlResolver, HandResolver>();
        manager = &engine.CreateObject("YoutubeManager").AddComponent<kelvan::YoutubeManager>();
        manager->SetCallbacks([this] { ++loaded; }, [this] { ++returned; },
                              [this] { ++pointOfNoReturn; });
        engine.StepFrames(1);
    }

    // Runs frames until the condition holds; the answers come from another thread, so each
    // frame also gives it a moment.
    template <typename Condition>
    bool Until(Condition condition) {
        for (int i = 0; i < 20000 && !condition(); ++i) {
            engine.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    testsupport::LogLines log;
    CannedVideoServer server;
    engine::Engine engine;
    backends::MemoryPictureTextures* textures = nullptr;
    HandResolver* resolver = nullptr;
    kelvan::YoutubeManager* manager = nullptr;
    int loaded = 0;
    int returned = 0;
    int pointOfNoReturn = 0;
};

}  // namespace cataloguetest
