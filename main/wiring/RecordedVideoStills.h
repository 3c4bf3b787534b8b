#pragma once

#include <SDL.h>

#include <memory>

#include "backends/sdl/StillVideoTextures.h"

namespace kelvan {

class AppSession;

// Pictures of a session's recorded videos, each its file's frame at the time its player is at,
// for a picture of the window; nullptr when the session plays (and draws) its videos itself.
std::unique_ptr<backends::StillVideoTextures> RecordedVideoStills(AppSession& session,
                                                                  SDL_Renderer* renderer);

}  // namespace kelvan
