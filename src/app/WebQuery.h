#pragma once
#include <string>
#include <string_view>

#include "app/Options.h"

namespace hd {

// The page's query string as the game's options: in the browser the page
// address says what the command line says on the desktop.
//   ?scene=2&frames=400&input=input/dig_ahead.txt&seed=7&memory
// - scene: a build index, or a scene file inside the content folder;
// - frames: fixed steps to run, then the report (the page plays on without);
// - input: an input script inside the content folder (the --input format);
// - seed: the random source's seed;
// - memory: keep the save in memory only (also memory=1);
// - picture: the share of the screen (per side, 0.25 to 1) the picture is
//   drawn at, fixed; "auto" (the default) follows the device's speed.
// Files are named relative to `contentDir` and may not leave it. Anything
// else (an unknown name, a bad escape, a bad number) is an error naming the
// part of the query at fault.
// What the address says that only the page has.
struct PageChoices {
  double pictureScale = 0;  // 0: follows the device's speed
};

ParseResult ParseQuery(std::string_view query, const std::string& contentDir, PageChoices* page = nullptr);

}  // namespace hd
