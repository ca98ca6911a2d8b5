// A sound clip file as the sound folder loader reads it.
#include "platform/audio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const hd::WavResult r = hd::ParseWav(data, size);
  if (r.ok) (void)hd::EncodeWav(r.clip);
  return 0;
}
