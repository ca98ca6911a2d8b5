// Arbitrary bytes as the save file's write-ahead log, beside a good save
// file, as a killed game or a damaged disk may leave them: opened as the game
// opens it, written, flushed and opened again.
#include <fstream>
#include <iterator>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  // The save file a killed run left, its changes still in the log.
  static const std::string base = [] {
    std::ifstream in(HD_FUZZ_DIR "/save_log_base.db", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  hd::fuzz::ClearScratchSave();
  const std::string path =
      hd::fuzz::WriteScratch("save/save.db", reinterpret_cast<const uint8_t*>(base.data()), base.size());
  hd::fuzz::WriteScratch("save/save.db-wal", data, size);
  hd::fuzz::ExerciseSave(path);
  return 0;
}
