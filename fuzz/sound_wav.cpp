// The simulator's sound files (the 32 slots, scenario voices): RIFF WAVE read into PCM.
#include "fuzz/support.h"
#include "sim/core/sound_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PcmSound sound;
  (void)DecodeWav(orvfuzz::Text(data, size), sound);
  return 0;
}
