#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Picture.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform {
class PngCodec;
}

namespace kelvan {

// Draws the placed stickers over the photo as they lie on screen, into the photo's own
// pixels: what the photo looks like with its stickers, ready to be saved.
class StickerCompositor {
  public:
    StickerCompositor(engine::Engine& engine, platform::PngCodec& codec)
        : engine_(engine), codec_(codec) {}

    // The photo shown by photoObject with every active sticker below it drawn in.
    platform::Picture Compose(platform::Picture photo, const engine::GameObject& photoObject);

  private:
    const platform::Picture* Sprite(const std::string& name);
    void Draw(platform::Picture& photo, const engine::GameObject& photoObject,
              const engine::GameObject& sticker, const platform::Picture& sprite);

    engine::Engine& engine_;
    platform::PngCodec& codec_;
    std::map<std::string, std::optional<platform::Picture>> sprites_;
};

}  // namespace kelvan
