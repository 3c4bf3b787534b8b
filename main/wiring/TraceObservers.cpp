#include "main/wiring/TraceObservers.h"

#include "backends/headless/RecordingAudioOutput.h"
#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "impressions/ImpressionsSceneController.h"
#include "protocol/HexText.h"
#include "scenario/TraceWriter.h"
#include "toylink/BLEManager.h"

namespace kelvan {

namespace {

// A popup by its name; a button that closes one ("ClosePopup") is part of it, not one itself.
bool IsWatched(const engine::GameObject& o) {
    const std::string_view name = o.name();
    const bool named = name.ends_with("Popup") || name.ends_with("popup") || name == "instructions";
    return named && !o.GetComponent<engine::Selectable>();
}

bool IsChannel(std::string_view label) {
    return label == "MUSIC" || label == "MUSIC_LAUNCH" || label == "SFX" || label == "SFX_LOOP" ||
           label == "VO";
}

const char* ActionName(backends::AudioAction action) {
    switch (action) {
        case backends::AudioAction::Play:
            return "play";
        case backends::AudioAction::Loop:
            return "loop";
        case backends::AudioAction::Stop:
            return "stop";
    }
    return "play";
}

}  // namespace

TraceObservers::TraceObservers(engine::Engine& engine, scenario::TraceWriter& trace,
                               backends::RecordingAudioOutput* audio)
    : engine_(engine), trace_(trace), audio_(audio) {
    sceneSubscription_ = engine.sceneLoaded.Subscribe(
        [this](const engine::Scene& scene, engine::LoadSceneMode mode) {
            trace_.Write(Now(),
                         {{"scene", scene.name()},
                          {"mode", mode == engine::LoadSceneMode::Single ? "single" : "additive"}});
        });
    impressionSubscription_ = ImpressionsSceneController::OptionsShown(engine).Subscribe(
        [this](const std::string& impression, int option) {
            trace_.Write(Now(), {{"impression", impression}, {"option", option}});
        });
    if (audio_) {
        audioSubscription_ = audio_->recorded.Subscribe([this](const backends::AudioCall& call) {
            if (!IsChannel(call.channel)) return;
            nlohmann::ordered_json line{{"audio", ActionName(call.action)},
                                        {"channel", call.channel}};
            if (call.action != backends::AudioAction::Stop) {
                line["clip"] = call.clip;
                line["resource"] = call.resource;
            }
            trace_.Write(Now(), line);
        });
    }
}

TraceObservers::~TraceObservers() {
    engine_.sceneLoaded.Unsubscribe(sceneSubscription_);
    ImpressionsSceneController::OptionsShown(engine_).Unsubscribe(impressionSubscription_);
    if (audio_) audio_->recorded.Unsubscribe(audioSubscription_);
    if (auto* link = static_cast<BLEManager*>(link_.get()))
        link->OnToy2AppData.Unsubscribe(linkSubscription_);
}

double TraceObservers::Now() const {
    return engine_.time().timeAsDouble;
}

void TraceObservers::PacketWritten(std::span<const std::uint8_t> packet) {
    trace_.Write(Now(), {{"tx", FormatHexBytes(packet)}});
}

void TraceObservers::PacketReceived(std::span<const std::uint8_t> packet) {
    trace_.Write(Now(), {{"rx", FormatHexBytes(packet)}});
}

void TraceObservers::CentralFailed(const std::string& error) {
    trace_.Write(Now(), {{"ble_error", error}});
}

void TraceObservers::AnalyticsEvent(std::string_view name,
                                    const platform::AnalyticsAttributes& attributes) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : attributes)
        values[key] = value;
    trace_.Write(Now(), {{"analytics", name}, {"attributes", values}});
}

void TraceObservers::LinkOpened(const std::string& url) {
    trace_.Write(Now(), {{"browser", url}});
}

void TraceObservers::AfterFrame() {
    if (!link_) {
        if (auto* link = engine_.FindObjectOfType<BLEManager>(true)) {
            link_ = link->weak();
            linkSubscription_ = link->OnToy2AppData.Subscribe([this](const std::string& line) {
                trace_.Write(Now(), {{"log", line}});
            });
        }
    }
    Popups();
}

// A popup by its name, and by its path too while another popup bears the same name (the
// main menu and the pairing scene both have a "functionUnavailablePopup").
void TraceObservers::WritePopup(const Watched& popup) {
    nlohmann::ordered_json line{{popup.shown ? "shown" : "hidden", popup.name}};
    if (popupNames_[popup.name] > 1) line["path"] = popup.path;
    trace_.Write(Now(), line);
}

void TraceObservers::Popups() {
    for (auto& [key, watched] : popups_) {
        engine::GameObject* o = watched.object.get();
        const bool shown = o && o->activeInHierarchy() && !o->IsBeingDestroyed();
        if (shown == watched.shown) continue;
        watched.shown = shown;
        WritePopup(watched);
    }
    std::erase_if(popups_, [this](const auto& entry) {
        if (entry.second.object) return false;
        if (--popupNames_[entry.second.name] == 0) popupNames_.erase(entry.second.name);
        return true;
    });
    std::vector<engine::GameObject*> found;
    engine_.ForEachObject([&](engine::GameObject& o) {
        if (!IsWatched(o) || popups_.contains(&o)) return;
        popups_[&o] =
            Watched{o.weak(), o.name(), o.Path(), o.activeInHierarchy() && !o.IsBeingDestroyed()};
        ++popupNames_[o.name()];
        found.push_back(&o);
    });
    // Counted first, so that a pair arriving together already shows its paths.
    for (engine::GameObject* o : found)
        if (const Watched& popup = popups_[o]; popup.shown) WritePopup(popup);
}

}  // namespace kelvan
