// The log writer and the engine's ini files.
#include <gtest/gtest.h>

#include "engine/EngineCore.h"
#include "engine/EngineUtils.h"
#include "engine/IniFile.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "tests/support/tempdir.h"

using namespace vx;
using orvtest::ReadFileBytes;

namespace {

// Every test runs in its own folder with the settings at their defaults.
class EngineFiles : public ::testing::Test {
 protected:
  void SetUp() override { Settings = EngineSettings{}; }
  // Settings and IniDecimalSeparator are globals shared by the whole test program, so both go back
  // to their defaults here and a changed value cannot reach the next test.
  void TearDown() override {
    Settings = EngineSettings{};
    IniDecimalSeparator = '.';
  }
  // Must stay declared before cwd: members are built in order and cwd takes its path from dir.
  // They are destroyed in reverse, so cwd goes while dir still exists.
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd{dir.Path()};
};

}  // namespace

TEST(LogPrefix, FourVariants) {
  // std::tm counts months from 0 and years from 1900, so 2 is March and 126 is 2026.
  std::tm t{};
  t.tm_mday = 7;
  t.tm_mon = 2;
  t.tm_year = 126;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  EXPECT_EQ(LogPrefix(t, true, true), "[07.03.2026|09:05:03] ");
  EXPECT_EQ(LogPrefix(t, true, false), "[07.03.2026] ");
  EXPECT_EQ(LogPrefix(t, false, true), "[09:05:03] ");
  EXPECT_EQ(LogPrefix(t, false, false), "");
}

TEST_F(EngineFiles, LogLinesAppendAndRecreate) {
  AddToLogFile("a.txt", "one", 0, 0, 0);
  AddToLogFile("a.txt", "two", 0, 0, 0);
  EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "one\r\ntwo\r\n");
  // The last argument, 1, starts the file afresh, so "one" and "two" are gone afterwards; with 0
  // each line is appended.
  AddToLogFile("a.txt", "three", 0, 0, 1);
  EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "three\r\n");
}

TEST_F(EngineFiles, LogSettingOffSilencesOnlyTheEngineLog) {
  Settings.Log = false;
  AddToLogFile("Vextrel_Log.txt", "hidden", 0, 0, 0);
  AddToLogFile("other.txt", "kept", 0, 0, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Vextrel_Log.txt"));
  EXPECT_EQ(ReadFileBytes(dir / "other.txt"), "kept\r\n");
}

TEST_F(EngineFiles, StartBannerLines) {
  LogStartBanner();
  LogTimed("Engine Closed.", false);
  const std::string log = ReadFileBytes(dir / "Vextrel_Log.txt");
  // [dd.mm.yyyy|hh:mm:ss] Vextrel Version 1.1 RC2 Started...
  ASSERT_GE(log.size(), 23u);
  // The full prefix takes 22 characters: '[' at 0, the date at 1 to 10, '|' at 11, the time at 12
  // to 19 and "] " at 20, so the text starts at 22.
  EXPECT_EQ(log[0], '[');
  EXPECT_EQ(log.substr(11, 1), "|");
  EXPECT_EQ(log.substr(20, 2), "] ");
  EXPECT_EQ(log.substr(22, log.find("\r\n") - 22), "Vextrel Version 1.1 RC2 Started...");
  EXPECT_NE(log.find("\r\nBuild: v1.1 RC2,30.04.2008,21:12\r\n"), std::string::npos);
  // The closing line carries the time only.
  const size_t last = log.rfind("\r\n", log.size() - 3) + 2;
  // The search for the last line began 3 characters before the end to step over the closing line
  // break. A time-only prefix such as "[09:05:03] " is 11 characters long, which gives the offset
  // of the text.
  EXPECT_EQ(log.substr(last + 11), "Engine Closed.\r\n");
  EXPECT_EQ(log[last], '[');
  EXPECT_EQ(log.substr(last + 9, 2), "] ");
}

TEST(ModeLine, Variants) {
  EXPECT_EQ(ModeLine(true, false, 800, 600, 32, 0, false), "Draw_To_Panel Mode.");
  EXPECT_EQ(ModeLine(false, false, 800, 600, 32, 60, false), "Windowed Mode.");
  EXPECT_EQ(ModeLine(false, true, 800, 600, 32, 60, false), "Fullscreen Mode:800X600X32 60Hz.\rVSync is Off.");
  // A refresh rate of 0 puts a phrase in place of the "60Hz" part. The two halves are parted by a
  // lone \r, not \r\n.
  EXPECT_EQ(ModeLine(false, true, 1024, 768, 16, 0, true),
            "Fullscreen Mode:1024X768X16 Windows define monitor friquency.\rVSync is On.");
}

TEST(IniParse, KeyLineRules) {
  IniDecimalSeparator = ',';
  TiniFile ini;
  ini.ParseText(
      "junk before\r\n"
      "[Main]\r\n"
      "; comment\r\n"
      "# comment\r\n"
      "   \r\n"
      "Speed=1.5\r\n"
      "a=b=c\r\n"
      "flag\r\n"
      " Spaced = x \r\n"
      "[Other]\n"
      "Name=v\n");
  // Put back before the reads: "1,5" below therefore shows that the point was replaced during
  // parsing, not when the value is read.
  IniDecimalSeparator = '.';
  EXPECT_TRUE(ini.HasJunkBeforeSections());
  EXPECT_EQ(ini.ReadString("main", "Speed"), "1,5");
  // Only the first '=' separates key from value; later ones are dropped, so "b=c" reads as "bc".
  EXPECT_EQ(ini.ReadString("Main", "a"), "bc");
  EXPECT_TRUE(ini.KeyExists("Main", "flag"));
  EXPECT_EQ(ini.ReadString("Main", "flag"), "");
  // Spaces around the key and the value are kept, so the lookup needs them too.
  EXPECT_EQ(ini.ReadString("Main", " Spaced "), " x ");
  EXPECT_EQ(ini.ReadString("OTHER", "Name"), "v");
  // Two sections, four keys in Main and one in Other make 7; comments, the blank line and the junk
  // are not counted.
  EXPECT_EQ(ini.ItemCount(), 2 + 4 + 1);
}

TEST(IniParse, CaseRules) {
  TiniFile ini;
  ini.ParseText("[Screen Mode]\nResX=1024\n");
  EXPECT_TRUE(ini.SectionExists("SCREEN MODE"));
  EXPECT_TRUE(ini.KeyExists("screen mode", "ResX"));
  EXPECT_FALSE(ini.KeyExists("Screen Mode", "resx"));
  EXPECT_EQ(ini.ReadString("Screen Mode", "resx"), "-1");  // the exact key decides
  EXPECT_EQ(ini.ReadString("Screen Mode", "Missing"), "-1");
  EXPECT_EQ(ini.ReadString("Nowhere", "ResX"), "-1");
  TiniFile empty;
  empty.ParseText("");
  EXPECT_FALSE(empty.SectionExists(""));
}

TEST(IniParse, WriteStringRules) {
  IniDecimalSeparator = ',';
  TiniFile ini;
  ini.ParseText("[S]\nKey=1\n");
  ini.WriteString("s", "Key", "2.5");   // existing key: value replaced as given
  ini.WriteString("S", "KEY", "3.5");   // other letter case: a second key, through the key-line rule
  ini.WriteString("New", "K", "a=b");   // a new section
  IniDecimalSeparator = '.';
  // "2.5" keeps its point because the key existed, while the new keys go through the key-line
  // rule: "3.5" becomes "3,5" and "a=b" becomes "ab". Saving writes \r\n even though the input had
  // \n.
  EXPECT_EQ(ini.SavedText(), "[S]\r\nKey=2.5\r\nKEY=3,5\r\n[New]\r\nK=ab\r\n");
  // Section names ignore case, so "new" matches "New" and the count stays at 2.
  ini.AddSection("new");
  EXPECT_EQ(ini.Sections().size(), 2u);
}

TEST_F(EngineFiles, ReadValueExport) {
  dir.Write("e.ini", "[Main]\r\nSpeed=1.5\r\n");
  EXPECT_STREQ(ReadValueFromIniFile("e.ini", "MAIN", "Speed"), "1.5");
  EXPECT_STREQ(ReadValueFromIniFile("e.ini", "Main", "Nope"), "-1");
  // A missing file gives an empty string, unlike a missing key in an existing file, which gives
  // "-1".
  EXPECT_STREQ(ReadValueFromIniFile("missing.ini", "Main", "Speed"), "");
  const std::string log = ReadFileBytes(dir / "Vextrel_Log.txt");
  EXPECT_NE(log.find("File \"e.ini\" is incorrect ini file!\r\n"), std::string::npos);
  EXPECT_NE(log.find("File \"missing.ini\" not found!\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.ini"));
}

TEST_F(EngineFiles, WriteValueExport) {
  dir.Write("e.ini", "; kept nowhere\r\n[Main]\r\nA=1\r\n");
  WriteValueToIniFile("e.ini", "Main", "A", "2");
  WriteValueToIniFile("e.ini", "Extra", "B", "x");
  // The comment ahead of the first section is lost when the file is rewritten. The second call
  // keeps the first one's A=2, so each call saves its change to disk.
  EXPECT_EQ(ReadFileBytes(dir / "e.ini"), "[Main]\r\nA=2\r\n[Extra]\r\nB=x\r\n");
  WriteValueToIniFile("missing.ini", "Main", "A", "1");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.ini"));
  EXPECT_NE(ReadFileBytes(dir / "Vextrel_Log.txt").find("File \"missing.ini\" not found!"), std::string::npos);
}

TEST(SystemInfo, MegabytesAndText) {
  EXPECT_EQ(RamMegabytes(0), 0);
  EXPECT_EQ(RamMegabytes(1048576), 1);
  // Integer division gives 104857 bytes, about 0.4999994 once 0.4 is added, which rounds to 0. The
  // next case has 209716 bytes, about 0.6000006, and rounds to 1.
  EXPECT_EQ(RamMegabytes(1048576 / 10), 0);       // 0.1 + 0.4 = 0.5 goes to the even 0
  EXPECT_EQ(RamMegabytes(1048576 * 2 / 10 + 1), 1);  // just over 0.6
  // These values depend on the machine, so only their general form is checked.
  EXPECT_FALSE(CpuBrandText().empty());
  EXPECT_NE(OsVersionText().find('.'), std::string::npos);
  EXPECT_GT(TotalRamBytes(), 0u);
}

TEST(Screenshot, BmpHeader) {
  const uint8_t px[2 * 1 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::string bmp = EncodeBmp32(2, 1, px);
  // A 14-byte file header and a 40-byte info header make 54; the pixels add 2 * 1 * 4 = 8. Rows of
  // 32-bit pixels are already multiples of 4 bytes, so there is no padding.
  ASSERT_EQ(bmp.size(), 54u + 8u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Offset 28 holds the bits per pixel.
  EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 32);
  // The channel bytes are stored in the order given. With a single row, this says nothing about
  // the order of rows.
  EXPECT_EQ(bmp.substr(54), std::string(reinterpret_cast<const char*>(px), 8));
}

TEST_F(EngineFiles, ScreenshotWithoutWindowFails) {
  EXPECT_EQ(PrintScreen(""), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "ScreenShot0.bmp"));
}
