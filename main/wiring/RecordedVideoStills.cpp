#include "main/wiring/RecordedVideoStills.h"

#include "backends/headless/FixedLengthVideoPlayer.h"
#include "main/wiring/AppSession.h"

namespace kelvan {

std::unique_ptr<backends::StillVideoTextures> RecordedVideoStills(AppSession& session,
                                                                  SDL_Renderer* renderer) {
    const backends::FixedLengthVideoPlayerFactory* videos = session.recordedVideos();
    if (!videos) return nullptr;
    return std::make_unique<backends::StillVideoTextures>(
        renderer, session.engine().resources(),
        [videos](std::uint64_t id) -> std::optional<backends::StillVideoTextures::Position> {
            const backends::FixedLengthVideoPlayer* player = videos->PlayerFor(id);
            if (!player || !player->IsPrepared()) return std::nullopt;
            return backends::StillVideoTextures::Position{player->clip(), player->CurrentFrame(),
                                                          player->FrameRate()};
        });
}

}  // namespace kelvan
