// AVI video textures: the RIFF walk, the stream headers and the frames a playing texture decodes.
#include "engine/Advanced3D_avi.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::AviVideo v;
  std::string why;
  if (!vx::ReadAvi(std::string(orvfuzz::Text(data, size)), v, why)) return 0;
  std::vector<std::uint8_t> rgb;
  const auto frames = static_cast<std::int32_t>(v.Frames.size());
  for (const std::int32_t i : {0, frames / 2, frames - 1}) vx::DecodeAviFrame(v, i, rgb);
  (void)v.FrameAt(static_cast<std::uint32_t>(size) * 37);
  return 0;
}
