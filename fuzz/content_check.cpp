// hoverdig --check on a content folder whose one scene and one template
// are the input (the scene may name the template, the template itself):
// the loader's collecting read, the making of what it could read, and the
// content's rules.
#include <sstream>

#include "FuzzSupport.h"
#include "app/ContentCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = hd::fuzz::ScratchDir() / "checked";
    std::filesystem::create_directories(d / "scenes");
    std::ofstream(d / "build.json") << "{ \"scenes\": [ \"scenes/fuzzed.json\" ] }";
    return d;
  }();
  hd::fuzz::WriteScratch("checked/scenes/fuzzed.json", data, size);
  hd::fuzz::WriteScratch("checked/resources/fuzzed.json", data, size);
  hd::ContentCheck check(dir);
  check.Run();
  (void)check.Summary();
  return 0;
}
