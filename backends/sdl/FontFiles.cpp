#include "backends/sdl/FontFiles.h"

#include <algorithm>
#include <cctype>

namespace backends {

std::string FontFileFor(std::string_view fontResource) {
    std::string upper(fontResource);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.find("BEBAS") != std::string::npos)
        return "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace backends
