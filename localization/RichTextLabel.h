#pragma once

#include "engine/ui/Text.h"

namespace kelvan {

// A rich-text label of the app's glowing fonts. Its material, character spacing and
// auto-sizing fields live on engine::Text, where the renderer reads them.
class RichTextLabel : public engine::Text {};

}  // namespace kelvan
