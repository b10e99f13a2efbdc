/*
 * Builds each value byte by byte, so the result depends neither on the host's byte order nor on
 * the address being aligned.
 */
#pragma once
// Little-endian numbers inside file and network bytes. Callers check the bounds first.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv {

inline std::uint16_t LoadLe16(const void* at) {
  const auto* p = static_cast<const unsigned char*>(at);
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t LoadLe32(const void* at) {
  const auto* p = static_cast<const unsigned char*>(at);
  // Each byte is widened first: in signed int, a top byte of 0x80 or more would overflow when
  // shifted by 24.
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

inline std::uint16_t LoadLe16(std::string_view bytes, std::size_t at) {
  return LoadLe16(bytes.data() + at);
}
inline std::uint32_t LoadLe32(std::string_view bytes, std::size_t at) {
  return LoadLe32(bytes.data() + at);
}

}  // namespace orv
