// The nine-slice list (sprites/slices.txt) as the texture cache reads it.
#include "FuzzSupport.h"
#include "platform/render/SliceList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  const std::string path = hd::fuzz::WriteScratch("slices.txt", data, size);
  for (const auto& [name, border] : hd::ReadSliceList(path))
    if (name.empty() || !(border > 0)) __builtin_trap();
  return 0;
}
