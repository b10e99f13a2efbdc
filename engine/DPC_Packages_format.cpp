// Reading one entry out of a package held in memory. Every field of the file is checked
// before it is used: a damaged package is refused, never read past its end.
#include <zlib.h>

#include <cstring>

#include "common/bytes.h"
#include "common/cp1251.h"
#include "engine/DPC_Packages.h"

namespace vx {
namespace {

// The stored data is a zlib stream whose two header bytes are not trusted, so it is inflated
// raw from its third byte. Exactly `unpacked` bytes must come out.
std::optional<std::string> Inflate(std::string_view stored, std::uint32_t unpacked) {
  if (stored.size() < 2) return unpacked == 0 ? std::optional<std::string>(std::string()) : std::nullopt;
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data() + 2));
  z.avail_in = static_cast<uInt>(stored.size() - 2);
  std::string out;
  // Grown as data arrives, so a directory that lies about the size cannot make us
  // allocate gigabytes up front.
  constexpr std::size_t kBlock = 64 * 1024;
  int rc = Z_OK;
  while (rc == Z_OK) {
    std::size_t have = out.size();
    if (have > unpacked) break;
    std::size_t grow = std::min<std::size_t>(kBlock, std::size_t(unpacked) - have + 1);
    out.resize(have + grow);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + have);
    z.avail_out = static_cast<uInt>(grow);
    rc = inflate(&z, Z_NO_FLUSH);
    out.resize(have + grow - z.avail_out);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // input ran out before the stream ended
  }
  inflateEnd(&z);
  if (out.size() != unpacked) return std::nullopt;
  // A stream that stops short of its end marker is accepted when the bytes are all there:
  // the unpacked size, not the end marker, says how much the entry holds.
  if (rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> ExtractDpcEntry(std::string_view pkg, std::string_view entry, DpcError* error) {
  auto fail = [&](DpcError e) {
    if (error) *error = e;
    return std::nullopt;
  };
  if (error) *error = DpcError::None;
  if (pkg.size() < 4 || std::memcmp(pkg.data(), "DPC\0", 4) != 0) return fail(DpcError::BadMagic);
  if (pkg.size() < kDpcHeaderSize) return fail(DpcError::Truncated);
  const std::uint16_t count = orv::LoadLe16(pkg, kDpcCountOffset);
  const std::uint64_t dir = orv::LoadLe32(pkg, kDpcDirectoryOffsetField);
  if (dir > pkg.size()) return fail(DpcError::Truncated);
  if (dir + std::uint64_t(count) * kDpcEntrySize > pkg.size()) return fail(DpcError::Truncated);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(dir) + i * kDpcEntrySize;
    const std::size_t len = static_cast<unsigned char>(pkg[at]);
    if (len > kDpcNameCapacity) return fail(DpcError::BadDirectory);
    if (!orv::Cp1251EqualNoCase(pkg.substr(at + 1, len), entry)) continue;
    const std::uint64_t stored = orv::LoadLe32(pkg, at + kDpcStoredSizeField);
    const std::uint32_t unpacked = orv::LoadLe32(pkg, at + kDpcUnpackedSizeField);
    const std::uint64_t offset = orv::LoadLe32(pkg, at + kDpcDataOffsetField);
    if (offset + stored > pkg.size()) return fail(DpcError::Truncated);
    auto data = Inflate(pkg.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(stored)), unpacked);
    if (!data) return fail(DpcError::BadData);
    return data;
  }
  return fail(DpcError::NoEntry);
}

std::string DpcErrorText(DpcError error, std::string_view packageName, std::string_view entry) {
  std::string p(packageName);
  switch (error) {
    case DpcError::None:
      return {};
    case DpcError::NotFound:
      return "Package file not found \"" + p + "\"!";
    case DpcError::BadMagic:
    case DpcError::BadDirectory:
      return "Invalid DPC or file corrupted \"" + p + "\"!";
    case DpcError::Truncated:
      return "Unexpected end of file - file corrupted \"" + p + "\"!";
    case DpcError::NoEntry:
      return "Record \"" + std::string(entry) + "\" not found in \"" + p + "\"!";
    case DpcError::BadData:
      return "Record \"" + std::string(entry) + "\" is corrupted in \"" + p + "\"!";
  }
  return {};
}

}  // namespace vx
