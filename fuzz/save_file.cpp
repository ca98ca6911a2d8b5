// Arbitrary bytes as the save file: opened as the game opens it (a bad one
// is moved aside), written, flushed and opened again.
#include <system_error>

#include "FuzzSupport.h"
#include "platform/store/PrefsStores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  const std::filesystem::path dir = hd::fuzz::ScratchDir() / "save";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const std::string path = hd::fuzz::WriteScratch("save/save.db", data, size);
  {
    std::unique_ptr<hd::PrefsStore> store = hd::OpenPrefsStore(path);
    int64_t sum = 0;
    for (const auto& [key, value] : store->All()) sum += value + static_cast<int64_t>(key.size());
    store->Set("CURRENT_LEVEL", static_cast<int32_t>(sum));
    store->Delete("TILE_0");
    store->Flush();
  }
  std::unique_ptr<hd::PrefsStore> again = hd::OpenPrefsStore(path);
  (void)again->Get("CURRENT_LEVEL");
  return 0;
}
