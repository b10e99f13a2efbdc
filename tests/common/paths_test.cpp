/*
 * Checks how names written the Windows way, with backslashes, any letter case and Windows-1251
 * bytes, are matched to real files on a case-sensitive disk. The fixture builds a small program
 * folder and makes it the current one, so the names in the tests are relative to it. On top of
 * this lookup the tests cover reading, atomic writing and opening, and then the checks that judge
 * a name by itself.
 */
#include <gtest/gtest.h>

#include "common/cp1251.h"
#include "common/paths.h"
#include "tests/support/tempdir.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace orv;
namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("data/sound/coupling.wav", "x");
    dir.Write("data/traffic/x.ref", "y");
    dir.Write("routes/demo/станция.dat", "z");
    cwd = std::make_unique<orvtest::ScopedCwd>(dir.Path());
    // Resolved folders are remembered between calls, and each test has a new folder under the same
    // relative names, so what an earlier test left must be dropped.
    ForgetResolvedFolders();
  }
  void TearDown() override {
    // The working directory is given up here, before the fixture's members are destroyed and the
    // temporary folder goes with them.
    cwd.reset();
    ForgetResolvedFolders();
  }
  orvtest::TempDir dir;
  std::unique_ptr<orvtest::ScopedCwd> cwd;
};

TEST_F(PathsTest, ResolvesDataNames) {
  // Input names are Windows-1251, while the names on disk and the expected results are UTF-8.
  // Doubled separators count as one.
  struct {
    std::string name;
    const char* expect;  // nullptr: not found
  } cases[] = {
      {"Data\\sound\\Coupling.WAV", "data/sound/coupling.wav"},
      {"data\\traffic\\\\x.ref", "data/traffic/x.ref"},
      {"data//traffic/x.ref", "data/traffic/x.ref"},
      {Utf8ToCp1251("routes\\DEMO\\СТАНЦИЯ.dat"), "routes/demo/станция.dat"},
      {Utf8ToCp1251("routes\\demo\\стАнция.DAT"), "routes/demo/станция.dat"},
      {"data\\sound\\missing.wav", nullptr},
      {"nodata\\sound\\coupling.wav", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto p = ResolvePath(c.name);
    if (!c.expect) {
      EXPECT_FALSE(p.has_value()) << c.name;
    } else {
      ASSERT_TRUE(p.has_value()) << c.name;
      EXPECT_EQ(p->generic_string(), c.expect);
    }
  }
}

TEST_F(PathsTest, CyrillicIeMatchesWithoutRegardToCase) {
  dir.Write("data/Ель.txt", "e");
  // "Е" (0xC5) in a Windows-1251 name finds the file named with "е".
  auto p = ResolvePath("data\\\xE5\xEB\xFC.TXT");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->generic_string(), "data/Ель.txt");
}

TEST_F(PathsTest, NewFilesAreFoundAfterTheFolderWasCached) {
  // This miss makes the lookup remember the folder without the file; the later call must still
  // find it, so a remembered miss can't be final.
  ASSERT_FALSE(ResolvePath("data\\sound\\later.wav"));
  dir.Write("data/sound/Later.wav", "x");
  EXPECT_TRUE(ResolvePath("data\\sound\\later.wav"));
}

TEST_F(PathsTest, WritingUsesTheExistingFolderName) {
  // Only the last part of the name may be missing. The folders take their spelling from the disk,
  // and so does the file if it exists.
  auto p = ResolveForWrite("DATA\\Sound\\new.txt");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->generic_string(), "data/sound/new.txt");
  auto existing = ResolveForWrite("DATA\\SOUND\\COUPLING.wav");
  ASSERT_TRUE(existing.has_value());
  EXPECT_EQ(existing->generic_string(), "data/sound/coupling.wav");
  // A missing folder gives no path.
  EXPECT_FALSE(ResolveForWrite("nofolder\\new.txt"));
}

TEST_F(PathsTest, ReadAndAtomicWrite) {
  EXPECT_EQ(ReadWholeFile("DATA\\SOUND\\coupling.wav"), "x");
  EXPECT_FALSE(ReadWholeFile("data\\sound"));
  ASSERT_TRUE(WriteFileAtomically("data/out.txt", "one"));
  ASSERT_TRUE(WriteFileAtomically("data/out.txt", "two"));
  EXPECT_EQ(ReadWholeFile("data\\OUT.txt"), "two");
  // The target's folder must already exist, since writing doesn't create it.
  EXPECT_FALSE(WriteFileAtomically("missing/out.txt", "x"));
  // No temporary file stays behind.
  int count = 0;
  for (auto& e : fs::directory_iterator("data")) count += e.is_regular_file();
  // The iterator doesn't enter subfolders, so out.txt is the only regular file it should meet; a
  // leftover temporary file would make the count 2.
  EXPECT_EQ(count, 1);
}

TEST_F(PathsTest, OnlyRegularFilesAreRead) {
  // A device never ends and a pipe blocks the open: neither is read, nor is a folder.
  ASSERT_EQ(::mkfifo("data/pipe.dat", 0600), 0);
  ::symlink("/dev/zero", "data/zero.dat");
  EXPECT_FALSE(ReadWholeFile("data\\pipe.dat"));
  EXPECT_FALSE(ReadWholeFile("data\\zero.dat"));
  EXPECT_FALSE(ReadWholeFile("/dev/zero"));
  EXPECT_FALSE(ReadWholeFile("data"));
  // A link to a file of the program is still that file.
  ::symlink("sound/coupling.wav", "data/link.wav");
  // Links are followed and the target decides: this one leads to a regular file and is read, while
  // zero.dat leads to a device and is refused.
  EXPECT_EQ(ReadWholeFile("data\\link.wav"), "x");
}

TEST_F(PathsTest, NamesThatStayInsideTheProgramFolder) {
  const struct {
    const char* name;
    bool inside;
  } cases[] = {
      {"routes\\demo\\models\\tree.dmd", true},
      {"routes\\demo\\..\\..\\data\\x.dmd", true},  // climbs back to the program folder, no further
      {"routes\\demo\\.\\x.dmd", true},
      {"routes\\\\demo\\x.dmd", true},
      {"", true},
      {"routes\\demo\\..\\..\\..\\etc\\passwd", false},
      {"..\\x.dmd", false},
      {"../../x", false},
      {"/dev/zero", false},
      {"\\dev\\zero", false},
      {"C:\\Windows\\x.bmp", false},
      {"c:x.bmp", false},
      {"a\\..\\..\\b", false},
  };
  // The depth may not drop below the program folder at any step. "routes\demo\..\..\data\x.dmd"
  // goes 1, 2, 1, 0, 1, 2 and stays inside; "a\..\..\b" goes 1, 0, -1 and is outside, although its
  // last part brings it back to 0. Names with a root or a drive letter are outside whatever
  // follows.
  for (const auto& c : cases) EXPECT_EQ(StaysInsideProgramFolder(c.name), c.inside) << c.name;
}

TEST(Paths, PlainNames) {
  // A plain name is a single path part: separators, colons, control characters, "." and ".." rule
  // it out, but "..." is an ordinary name.
  for (const char* plain : {"001", "042a", "saved.sc1", "\xc2\xcb-82", "..."}) EXPECT_TRUE(IsPlainName(plain)) << plain;
  for (const char* notPlain : {"", ".", "..", "..\\..\\etc", "../x", "a/b", "a\\b", "C:", "c:x", "\\", "a\tb", "a\nb"})
    EXPECT_FALSE(IsPlainName(notPlain)) << notPlain;
}

TEST_F(PathsTest, OpenResolved) {
  std::FILE* f = OpenResolved("Data\\Traffic\\X.REF", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'y');
  // The caller owns the returned stream and has to close it.
  std::fclose(f);
  EXPECT_EQ(OpenResolved("data\\nothing", "rb"), nullptr);
}
