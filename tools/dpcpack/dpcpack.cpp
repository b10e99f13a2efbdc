// Package writer shared by the packer program, the tests and the demo world.
#include "tools/dpcpack/dpcpack.h"

#include <zlib.h>

#include <stdexcept>

namespace orvtools {
namespace {

// Stores v low byte first whatever the host's byte order; the four bytes must already exist, since
// the string is not grown here.
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

std::string Deflate(const std::string& data) {
  // Worst-case size, so even incompressible or empty data fits; compress2 then overwrites it with
  // the real length, to which the buffer is cut.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("compression failed");
  out.resize(size);
  return out;
}

}  // namespace

std::string BuildDpc(const std::vector<DpcEntry>& entries) {
  if (entries.size() > 65535) throw std::invalid_argument("too many entries for one package");
  std::string file(26, '\0');
  file.replace(0, 4, std::string("DPC\0", 4));
  file[16] = char(entries.size() & 0xFF);
  // The count is low byte first: 300 entries give 44, then 1.
  file[17] = char(entries.size() >> 8);
  struct Placed {
    std::uint32_t stored, unpacked, offset;
  };
  std::vector<Placed> placed;
  for (const auto& e : entries) {
    if (e.name.size() > 60) throw std::invalid_argument("entry name longer than 60 characters: " + e.name);
    std::string z = Deflate(e.data);
    // Taken before the append, file.size() is where this stream will start; the first lands at 26,
    // right after the header.
    placed.push_back({std::uint32_t(z.size()), std::uint32_t(e.data.size()), std::uint32_t(file.size())});
    file += z;
  }
  // The directory starts here, so this must run before any record is appended.
  Put32(file, 22, std::uint32_t(file.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // One length byte, 60 zero-padded name bytes and three 4-byte numbers make 73.
    std::string rec(73, '\0');
    rec[0] = char(entries[i].name.size());
    rec.replace(1, entries[i].name.size(), entries[i].name);
    Put32(rec, 61, placed[i].stored);
    Put32(rec, 65, placed[i].unpacked);
    Put32(rec, 69, placed[i].offset);
    file += rec;
  }
  return file;
}

}  // namespace orvtools
