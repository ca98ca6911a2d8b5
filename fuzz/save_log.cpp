// Arbitrary bytes as the save file's write-ahead log, beside a good save
// file, as a killed game or a damaged disk may leave them: opened as the game
// opens it, written, flushed and opened again.
#include <iterator>
#include <system_error>

#include "FuzzSupport.h"
#include "platform/store/PrefsStores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  // The save file a killed run left, its changes still in the log.
  static const std::string base = [] {
    std::ifstream in(HD_FUZZ_DIR "/save_log_base.db", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  const std::filesystem::path dir = hd::fuzz::ScratchDir() / "save";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const std::string path =
      hd::fuzz::WriteScratch("save/save.db", reinterpret_cast<const uint8_t*>(base.data()), base.size());
  hd::fuzz::WriteScratch("save/save.db-wal", data, size);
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
