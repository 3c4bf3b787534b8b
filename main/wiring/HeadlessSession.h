#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioRunner.h"
#include "scenario/TraceWriter.h"

namespace backends {
class FfmpegVideoPlayerFactory;
class FixedLengthVideoPlayerFactory;
class ScriptedPermissions;
}  // namespace backends
namespace sim {
class VirtualWorld;
}

namespace kelvan {

struct AppOptions;
class RealtimePacer;
class ToyMotionTrace;
class TraceObservers;
class TracingCentral;

// The whole app without a window: the engine with every scene registered, the headless
// backends, the virtual toy behind a simulated central, and the trace observers. The
// starting scene loads with the first frame.
class HeadlessSession {
  public:
    // Recorded: sound and videos only keep time, so runs are repeatable and traced. Played:
    // sound through the mixer and videos decoded from their files, for a person at a window.
    enum class Media { Recorded, Played };

    HeadlessSession(const AppOptions& options, std::ostream& trace, Media media = Media::Recorded);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // 0 when every step passed, 1 at the first that failed.
    int Run(const std::vector<scenario::Step>& steps);
    engine::Engine& engine() { return engine_; }
    sim::VirtualWorld& world() { return *world_; }
    // The decoding video players of a Played session (the renderer draws their frames), else
    // nullptr.
    const backends::FfmpegVideoPlayerFactory* playedVideos() const { return playedVideos_; }
    // The timed video players of a Recorded session (a picture of the window shows their files'
    // frames at their times), else nullptr.
    const backends::FixedLengthVideoPlayerFactory* recordedVideos() const {
        return recordedVideos_;
    }

  private:
    engine::Engine engine_;
    scenario::TraceWriter trace_;
    std::shared_ptr<sim::VirtualWorld> world_;
    std::unique_ptr<TraceObservers> observers_;
    std::unique_ptr<ToyMotionTrace> toyMotion_;
    std::unique_ptr<scenario::ScenarioWorld> scenarioWorld_;
    std::unique_ptr<RealtimePacer> pacer_;
    std::unique_ptr<scenario::ScenarioRunner> runner_;
    TracingCentral* central_ = nullptr;
    const backends::FfmpegVideoPlayerFactory* playedVideos_ = nullptr;
    const backends::FixedLengthVideoPlayerFactory* recordedVideos_ = nullptr;
};

}  // namespace kelvan
