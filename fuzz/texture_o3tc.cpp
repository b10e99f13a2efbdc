// O3TC compressed textures: the header and the chain of levels checked against the file.
#include "engine/Textures_decode.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = orvfuzz::Text(data, size);
  vx::O3tcImage img;
  const vx::O3tcStatus st = vx::ParseO3tc(file, img);
  (void)vx::O3tcStatusText(st, "f.o3tc");
  // What the uploader reads of each level must lie inside the file.
  volatile unsigned sum = 0;
  for (const auto& lv : img.levels)
    for (std::size_t i = 0; i < lv.size; i += 64) sum = sum + static_cast<unsigned char>(file[lv.offset + i]);
  return 0;
}
