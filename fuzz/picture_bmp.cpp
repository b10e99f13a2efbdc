// Windows bitmaps: the decoder, then the texture step the bitmap loader runs on its picture
// (colour key, detail reduction), as a texture load does.
#include "engine/Textures_decode.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::Picture p;
  std::string why;
  if (!vx::DecodeBmp(orvfuzz::Text(data, size), p, &why)) return 0;
  const std::uint8_t detail = size > 0 ? data[size - 1] % 3 : 0;
  vx::BitmapTexture t;
  vx::BuildBitmapTexture(&p, detail, size % 2 ? 0x00FF00 : -1, 10, size % 3 ? &p : nullptr, t);
  return 0;
}
