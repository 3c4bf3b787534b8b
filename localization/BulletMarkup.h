#pragma once

#include <string>

namespace kelvan {

// Whether bullets turn into indented list items (the settings scene's help) or plain sprites.
enum class BulletStyle { Sprite, IndentedSprite };

// Rewrites the bullets "•" of a text into the bullet sprite's markup. Sprite: each bullet
// followed by a space becomes the sprite, other bullets stay. IndentedSprite: every bullet,
// with or without its space, becomes the sprite and an indent.
std::string RewriteBullets(std::string text, BulletStyle style);

}  // namespace kelvan
