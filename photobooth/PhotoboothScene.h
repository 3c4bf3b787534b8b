#pragma once

namespace engine {
class Engine;
}

namespace kelvan {

// Builds the photo booth scene ("PhotoboothScene"): the photo with the camera, sticker and
// gallery panels around it.
void BuildPhotoboothScene(engine::Engine& engine);

}  // namespace kelvan
