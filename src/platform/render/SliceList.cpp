/*
 * Reads a text file into a map from sprite name to border, cutting comments off each line first.
 */
#include "platform/render/SliceList.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace hd {

std::unordered_map<std::string, float> ReadSliceList(const std::string& path) {
  std::unordered_map<std::string, float> slices;
  std::ifstream in(path);
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string name;
    float border = 0;
    if (!(words >> name)) continue;
    // NaN fails every comparison, so the negated test turns it away too.
    if (!(words >> border) || !(border > 0) || !std::isfinite(border)) {
      Log::Warning(path + ":" + std::to_string(lineNo) + ": expected a sprite name and a border above 0");
      continue;
    }
    // A name given twice keeps its last border.
    slices[name] = border;
  }
  return slices;
}

}  // namespace hd
