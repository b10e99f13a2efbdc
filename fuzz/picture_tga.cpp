// Truevision TGA pictures, uncompressed and run-length encoded.
#include "engine/Textures_decode.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::TgaImage img;
  const vx::TgaStatus st = vx::DecodeTga(orvfuzz::Text(data, size), img);
  (void)vx::TgaStatusText(st, "f.tga", size % 2 == 0);
  return 0;
}
