// JPEG pictures through libjpeg, with the engine's size limit and error handling.
#include "engine/Textures_decode.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::Picture p;
  std::string why;
  vx::DecodeJpeg(orvfuzz::Text(data, size), p, &why);
  return 0;
}
