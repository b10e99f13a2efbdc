#pragma once
// Writing O3TC files: an S3TC mipmap chain behind the engine's header. Only solid-colour
// blocks are made, which is all the demo world and the tests need.
#include <cstdint>
#include <string>

namespace orvtools {

// format 1: DXT1 (8-byte blocks), 4: DXT5 (16-byte blocks). `levels` levels, each side
// halving by integer division; 0 picks the chain down to the first level with a side of 1.
// colour is 0xAABBGGRR. Throws std::invalid_argument for other formats or empty sizes.
std::string BuildSolidO3tc(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint32_t levels,
                           std::uint32_t colour);

}  // namespace orvtools
