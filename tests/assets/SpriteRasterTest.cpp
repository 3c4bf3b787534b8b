// Every SVG picture has its PNG in the build's assets, at the size the SVG declares, and is
// plain enough that any SVG reader draws it the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSources = KELVAN_SOURCE_ASSETS_DIR;
const fs::path kBuilt = KELVAN_BUILD_ASSETS_DIR;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The SVG sources of the sprites, relative to the assets folder.
std::vector<fs::path> SvgSources() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(kSources))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            found.push_back(entry.path().lexically_relative(kSources));
    if (fs::is_directory(kSources / "Sprites"))
        for (const auto& entry : fs::recursive_directory_iterator(kSources / "Sprites"))
            if (entry.is_regular_file() && entry.path().extension() == ".svg")
                found.push_back(entry.path().lexically_relative(kSources));
    return found;
}

// A whole-number attribute of the root <svg> element, or nullopt.
std::optional<int> RootAttribute(const std::string& svg, const std::string& name) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    const std::string root = svg.substr(open, close == std::string::npos ? close : close - open);
    const std::string key = " " + name + "=\"";
    const std::size_t at = root.find(key);
    if (at == std::string::npos) return std::nullopt;
    std::size_t pos = at + key.size();
    int value = 0;
    bool digits = false;
    while (pos < root.size() && root[pos] >= '0' && root[pos] <= '9' && value < 100000) {
        value = value * 10 + (root[pos++] - '0');
        digits = true;
    }
    if (!digits || pos >= root.size() || root[pos] != '"') return std::nullopt;
    return value;
}

// The value of an attribute inside one tag, or nullopt.
std::optional<std::string> TagAttribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + key.size();
    const std::size_t end = tag.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(tag.substr(start, end - start));
}

// Every tag of that element, from "<name" to its closing '>'.
std::vector<std::string_view> Tags(std::string_view svg, std::string_view name) {
    std::vector<std::string_view> tags;
    const std::string open = "<" + std::string(name);
    for (std::size_t at = svg.find(open); at != std::string_view::npos;
         at = svg.find(open, at + 1)) {
        const std::size_t close = svg.find('>', at);
        if (close == std::string_view::npos) break;
        tags.push_back(svg.substr(at, close - at));
    }
    return tags;
}

TEST(SpriteRaster, EverySvgHasItsPngAtTheDeclaredSize) {
    const std::vector<fs::path> sources = SvgSources();
    ASSERT_FALSE(sources.empty()) << "no SVG under " << kSources;
    for (const fs::path& relative : sources) {
        SCOPED_TRACE(relative.string());
        const std::string svg = ReadAll(kSources / relative);
        const auto width = RootAttribute(svg, "width");
        const auto height = RootAttribute(svg, "height");
        ASSERT_TRUE(width && height && *width > 0 && *height > 0)
            << "the root <svg> needs whole-number width and height in pixels";

        fs::path png = kBuilt / relative;
        png.replace_extension(".png");
        const std::string bytes = ReadAll(png);
        const auto size = engine::PngSize(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_TRUE(size) << "no PNG made at " << png;
        EXPECT_EQ(size->x, static_cast<float>(*width));
        EXPECT_EQ(size->y, static_cast<float>(*height));
    }
}

// The SVG itself is found first when the committed assets are searched before the built ones,
// and a simple SVG reader then draws it: it must not rely on what such readers skip.
TEST(SpriteRaster, SvgsAvoidWhatSimpleReadersSkip) {
    struct Feature {
        const char* markup;
        const char* why;
    };
    const Feature kUnsupported[] = {
        {"<text", "text: draw letters as paths (the wordmark does)"},
        {"<filter", "filters: glow with layered strokes instead"},
        {"<use", "<use>: repeat the shape instead"},
        {"<image", "embedded images"},
        {"<style", "style sheets: put the colours on the shapes"},
    };
    for (const fs::path& relative : SvgSources()) {
        const std::string svg = ReadAll(kSources / relative);
        for (const Feature& feature : kUnsupported)
            EXPECT_EQ(svg.find(feature.markup), std::string::npos)
                << relative.string() << " uses " << feature.why;
    }
}

// Simple SVG readers take a bare number in a gradient's bounding-box coordinates as pixels, so
// "x2=1" paints a flat colour there; percentages mean the same to every reader.
TEST(SpriteRaster, GradientBoxCoordinatesArePercentages) {
    for (const fs::path& relative : SvgSources()) {
        const std::string svg = ReadAll(kSources / relative);
        for (const char* element : {"linearGradient", "radialGradient"}) {
            for (std::string_view tag : Tags(svg, element)) {
                if (TagAttribute(tag, "gradientUnits") == "userSpaceOnUse") continue;
                for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
                    const auto value = TagAttribute(tag, name);
                    if (!value) continue;
                    EXPECT_TRUE(value->ends_with('%'))
                        << relative.string() << ": " << element << " " << name << "=\"" << *value
                        << "\" needs a percentage";
                }
            }
        }
    }
}

}  // namespace
