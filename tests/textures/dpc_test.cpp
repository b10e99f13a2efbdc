/*
 * Builds packages in memory with BuildDpc and reads them back through ExtractDpcEntry, checking
 * both the data and the error code. The damage tests overwrite bytes at fixed offsets, so they
 * depend on the layout BuildDpc writes: a 26-byte header, the entries' data, then 73 bytes of
 * directory for each entry.
 */
#include <gtest/gtest.h>

#include "engine/DPC_Packages.h"
#include "tools/dpcpack/dpcpack.h"

using vx::DpcError;

namespace {

std::string Extract(const std::string& pkg, const char* entry, DpcError* err) {
  auto r = vx::ExtractDpcEntry(pkg, entry, err);
  // The marker tells a failed lookup from an entry that exists but is empty, which gives "".
  return r ? *r : std::string("<none>");
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  // Lowest byte first, the byte order of the package's number fields.
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(Dpc, LookupIgnoresCaseAndTakesTheFirstMatch) {
  std::string big(100000, 'q');
  const std::string pkg = orvtools::BuildDpc(
      {{"grass.tga", "first grass"}, {"Empty", ""}, {"GRASS.tga", "second grass"}, {"big.bin", big}});
  DpcError err;
  EXPECT_EQ(Extract(pkg, "GRASS.TGA", &err), "first grass");
  EXPECT_EQ(err, DpcError::None);
  EXPECT_EQ(Extract(pkg, "empty", &err), "");
  EXPECT_EQ(err, DpcError::None);
  EXPECT_EQ(Extract(pkg, "big.bin", &err), big);
  // The whole name must match, extension included.
  EXPECT_EQ(Extract(pkg, "grass", &err), "<none>");
  EXPECT_EQ(err, DpcError::NoEntry);
  EXPECT_EQ(vx::DpcErrorText(err, "p.dpc", "grass"), "Record \"grass\" not found in \"p.dpc\"!");
}

TEST(Dpc, CyrillicNamesMatchIgnoringCase) {
  // Windows-1251: "ТРАВА" upper case and "трава" lower case.
  const std::string upper = "\xD2\xD0\xC0\xC2\xC0.bmp", lower = "\xF2\xF0\xE0\xE2\xE0.BMP";
  const std::string pkg = orvtools::BuildDpc({{upper, "grass"}});
  DpcError err;
  EXPECT_EQ(Extract(pkg, lower.c_str(), &err), "grass");
}

TEST(Dpc, AnyTwoHeaderBytesStillInflate) {
  std::string pkg = orvtools::BuildDpc({{"a", "hello, hello, hello"}});
  // The data of the only entry starts right after the 26-byte header.
  for (auto [b0, b1] : {std::pair{'\x00', '\x00'}, {'\x78', '\x9C'}, {'\xFF', '\x13'}}) {
    // These two bytes are the zlib header in front of the deflate data. Extraction must ignore
    // their values, even ones that are no valid zlib header.
    pkg[26] = b0;
    pkg[27] = b1;
    DpcError err;
    EXPECT_EQ(Extract(pkg, "a", &err), "hello, hello, hello");
  }
}

TEST(Dpc, DamagedPackagesAreRefused) {
  const std::string good = orvtools::BuildDpc({{"a.txt", std::string(5000, 'a')}, {"b.txt", "bbb"}});
  // Start of the record for a.txt. Within a record the name length is at 0, the stored size at 61,
  // the unpacked size at 65 and the data offset at 69.
  const std::uint32_t dir = std::uint32_t(good.size() - 2 * 73);
  struct Case {
    const char* what;
    std::string pkg;
    DpcError error;
  };
  std::vector<Case> cases;
  // Each edit works on a fresh copy of the good package, so a case holds one kind of damage and
  // its error code can be pinned down.
  auto edit = [&](const char* what, DpcError e, auto fn) {
    std::string p = good;
    fn(p);
    cases.push_back({what, p, e});
  };
  edit("DPC then a byte other than zero", DpcError::BadMagic, [](std::string& p) { p[3] = 'X'; });
  edit("directory beyond the end", DpcError::Truncated, [&](std::string& p) { Put32(p, 22, dir + 1000); });
  // Adding the directory's 146 bytes to this offset in 32 bits would wrap round to 130 and look
  // valid, so the bounds check must not overflow.
  edit("directory offset past the file", DpcError::Truncated, [](std::string& p) { Put32(p, 22, 0xFFFFFFF0u); });
  // Three records need 219 bytes, but only 146 follow the directory offset.
  edit("more entries than the directory holds", DpcError::Truncated, [](std::string& p) { p[16] = 3; });
  // The name field holds 60 characters after its length byte, so 61 is the first length to refuse.
  edit("name longer than its field", DpcError::BadDirectory, [&](std::string& p) { p[dir] = char(61); });
  edit("data beyond the end", DpcError::Truncated, [&](std::string& p) { Put32(p, dir + 69, 0xFFFFFF00u); });
  edit("stored size beyond the end", DpcError::Truncated, [&](std::string& p) { Put32(p, dir + 61, 0x7FFFFFFFu); });
  // The entry really unpacks to 5000 bytes; being off by one in either direction must be an error,
  // not a cut or padded result.
  edit("unpacked size too large", DpcError::BadData, [&](std::string& p) { Put32(p, dir + 65, 5001); });
  edit("unpacked size too small", DpcError::BadData, [&](std::string& p) { Put32(p, dir + 65, 4999); });
  edit("unpacked size of 4 GB", DpcError::BadData, [&](std::string& p) { Put32(p, dir + 65, 0xFFFFFFFFu); });
  edit("garbage in the stream", DpcError::BadData, [](std::string& p) {
    // Starts at 28 to leave the two ignored header bytes alone and spoil the deflate data itself.
    for (int i = 28; i < 40; ++i) p[i] = char(0xFF);
  });
  // Twenty bytes still hold the opening magic, so this is Truncated, while the empty file below
  // fails on the magic first.
  cases.push_back({"header cut short", good.substr(0, 20), DpcError::Truncated});
  cases.push_back({"empty file", "", DpcError::BadMagic});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DpcError err;
    EXPECT_EQ(Extract(c.pkg, "a.txt", &err), "<none>");
    EXPECT_EQ(err, c.error);
  }
  DpcError err;
  // The unedited package still reads, so the refusals above come from the edits.
  EXPECT_EQ(Extract(good, "b.txt", &err), "bbb");
  EXPECT_EQ(vx::DpcErrorText(DpcError::BadMagic, "x.dpc", ""), "Invalid DPC or file corrupted \"x.dpc\"!");
  EXPECT_EQ(vx::DpcErrorText(DpcError::Truncated, "x.dpc", ""), "Unexpected end of file - file corrupted \"x.dpc\"!");
  EXPECT_EQ(vx::DpcErrorText(DpcError::NotFound, "x.dpc", ""), "Package file not found \"x.dpc\"!");
}

TEST(Dpc, EmptyPackageHasNoEntries) {
  const std::string pkg = orvtools::BuildDpc({});
  DpcError err;
  EXPECT_EQ(Extract(pkg, "a", &err), "<none>");
  // A package without entries is valid: the lookup reports a missing entry, not damage.
  EXPECT_EQ(err, DpcError::NoEntry);
}
