// o3tcwrite <file> <width> <height> <dxt1|dxt5> <levels, 0 for a full chain> <RRGGBBAA>
// Writes a solid-colour O3TC texture.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "common/paths.h"
#include "tools/o3tcwrite/o3tcwrite.h"

// Builds the whole texture in memory from the arguments and then writes it in one step. Numbers
// that std::stoul cannot read, and formats or sizes that are rejected, throw and end with exit
// code 1 before the file is written; a wrong argument count gives 2.
int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: o3tcwrite <file> <width> <height> <dxt1|dxt5> <levels> <RRGGBBAA>\n");
    return 2;
  }
  try {
    const std::string fmt = argv[4];
    if (fmt != "dxt1" && fmt != "dxt5") throw std::invalid_argument("format must be dxt1 or dxt5");
    const unsigned long rgba = std::stoul(argv[6], nullptr, 16);
    // Reverses the byte order from RRGGBBAA to the 0xAABBGGRR the builder takes: FF8000C0 becomes
    // 0xC00080FF.
    const std::uint32_t colour = std::uint32_t(((rgba >> 24) & 0xFF) | ((rgba >> 16) & 0xFF) << 8 |
                                               ((rgba >> 8) & 0xFF) << 16 | (rgba & 0xFF) << 24);
    const std::string file =
        orvtools::BuildSolidO3tc(std::uint32_t(std::stoul(argv[2])), std::uint32_t(std::stoul(argv[3])),
                                 fmt == "dxt1" ? 1 : 4, std::uint32_t(std::stoul(argv[5])), colour);
    if (!orv::WriteFileAtomically(argv[1], file)) {
      std::fprintf(stderr, "o3tcwrite: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "o3tcwrite: %s\n", e.what());
    return 1;
  }
  return 0;
}
