#pragma once
#include <string>
#include <string_view>

namespace hd {

// A file named by scene data (a texture, a mesh) under the content folder.
// False for an absolute path or one that climbs out with "..": scene data
// never reaches outside the game's own files.
bool ResolveContentPath(const std::string& contentDir, std::string_view relative, std::string& out);

// The picture a sprite name stands for: "sprites/<name>.png", or the name
// itself when it already ends in an image extension (a content path). The
// UI draws it and the content check looks for it; "" for no sprite.
std::string SpriteContentPath(std::string_view sprite);

}  // namespace hd
