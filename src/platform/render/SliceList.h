#pragma once
#include <string>
#include <unordered_map>

namespace hd {

// sprites/slices.txt: a sprite name and its nine-slice border (picture
// pixels, above 0) a line, '#' starting a comment. A line that does not read
// is warned about (file and line) and left out; no file is no borders.
std::unordered_map<std::string, float> ReadSliceList(const std::string& path);

}  // namespace hd
