// The engine's own sound files (music and samples): RIFF WAVE with PCM data.
#include "engine/Sound.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::WavInfo info;
  std::string why;
  if (!vx::ParseWav(orvfuzz::Text(data, size), info, &why)) return 0;
  volatile unsigned sum = 0;
  if (!info.Pcm.empty()) sum = sum + static_cast<unsigned char>(info.Pcm.back());
  return 0;
}
