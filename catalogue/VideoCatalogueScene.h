#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace kelvan {

// The video catalogue's screen, reached from the test menu.
inline constexpr std::string_view VideoCatalogueSceneName = "VideoCatalogueScene";

// Builds the catalogue screen: the playlist's videos as cards with their thumbnails and
// titles; a card plays its video full screen.
void BuildVideoCatalogueScene(engine::Engine& engine);

}  // namespace kelvan
