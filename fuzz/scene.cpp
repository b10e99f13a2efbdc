// Scene text files: the Entity() blocks with their model names, positions and scales.
#include "engine/DrawFunc3D_scenes.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> problems;
  (void)vx::ParseSceneText(orvfuzz::Text(data, size), &problems);
  return 0;
}
