#pragma once

#include <string>
#include <string_view>

namespace backends {

// The text of a rich-text label without its markup, as the renderer draws it for now: style
// tags go, an inline sprite becomes a bullet; unknown tags stay as written.
std::string RichTextPlain(std::string_view text);

}  // namespace backends
