#include "localization/BulletMarkup.h"

#include <string_view>

namespace kelvan {

namespace {

constexpr std::string_view kBullet = "\u2022";
constexpr std::string_view kBulletAndSpace = "\u2022 ";
constexpr std::string_view kSprite = "<sprite=0>";
constexpr std::string_view kIndentedSprite = "<sprite=0><indent=30.0>";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string RewriteBullets(std::string text, BulletStyle style) {
    if (style == BulletStyle::IndentedSprite) {
        ReplaceAll(text, kBulletAndSpace, kIndentedSprite);
        ReplaceAll(text, kBullet, kIndentedSprite);
    } else {
        ReplaceAll(text, kBulletAndSpace, kSprite);
    }
    return text;
}

}  // namespace kelvan
