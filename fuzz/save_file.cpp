// Arbitrary bytes as the save file: opened as the game opens it (a bad one
// is moved aside), written, flushed and opened again.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  hd::fuzz::ClearScratchSave();
  hd::fuzz::ExerciseSave(hd::fuzz::WriteScratch("save/save.db", data, size));
  return 0;
}
