// The field helpers every file loader uses to cut lines, and the small text conversions.
#include <gtest/gtest.h>

#include <string>

#include "common/paths.h"
#include "sim/core/settings.h"
#include "tests/support/tempdir.h"

namespace {

// Positions count from 1 and 0 means not found. The start position itself is searched, so in
// "a,b,c" a start of 2 finds the comma at 2, while 3 moves on to the one at 4.
TEST(TextHelpers, PosFrom) {
  struct Case {
    const char* text;
    char ch;
    int start;
    int pos;
  } const cases[] = {
      {"a,b,c", ',', 1, 2}, {"a,b,c", ',', 2, 2}, {"a,b,c", ',', 3, 4},
      {"a,b,c", ',', 5, 0}, {"a,b,c", ',', 0, 2},  // below 1 is passed over
      {"", ',', 1, 0},      {"abc", ',', 1, 0},   {"abc", 'c', 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    EXPECT_EQ(PosFrom(c.text, c.ch, static_cast<std::uint16_t>(c.start)), c.pos);
  }
}

// The index is passed by reference and ends just past the delimiter: the first comma is at 2, so i
// becomes 3. "0.5" leaves it at 7, on the second comma of the pair, which gives the empty field
// and 8.
TEST(TextHelpers, NextFieldWalksAlongTheLine) {
  const std::string line = "0,0.5,,-1;x";
  std::int32_t i = 1;
  EXPECT_EQ(NextField(line, ',', i), "0");
  EXPECT_EQ(i, 3);
  EXPECT_EQ(NextField(line, ',', i), "0.5");
  EXPECT_EQ(NextField(line, ',', i), "");
  EXPECT_EQ(i, 8);
  EXPECT_EQ(NextField(line, ',', i), "-1;x");  // to the end
  EXPECT_EQ(i, 12);                            // one past the end
  EXPECT_EQ(NextField(line, ',', i), "");
  EXPECT_EQ(i, 12);
}

TEST(TextHelpers, NextFieldEdgeIndexes) {
  std::int32_t i = 0;  // below 1 reads from the start
  EXPECT_EQ(NextField("ab=c", '=', i), "ab");
  EXPECT_EQ(i, 4);
  // An index past the end gives an empty field and is left as it was, so repeated reads cannot run
  // it further.
  i = 1000;
  EXPECT_EQ(NextField("ab", '=', i), "");
  EXPECT_EQ(i, 1000);
  i = 1;
  EXPECT_EQ(NextField("", '=', i), "");
  EXPECT_EQ(i, 1);
}

TEST(TextHelpers, NextFieldEitherStopsAtTheFirstOfTwo) {
  const std::string line = "1,2;3;,4";
  std::int32_t i = 1;
  std::string fields;
  // The brackets make the empty field between ';' and ',' visible in the joined text.
  for (int n = 0; n < 5; ++n) fields += "[" + NextFieldEither(line, ',', ';', i) + "]";
  EXPECT_EQ(fields, "[1][2][3][][4]");
}

// Here the index is taken by value, so the caller gets one field and no new position. "seg1"
// starts at 6 and "seg2" at 11.
TEST(TextHelpers, FieldFrom) {
  EXPECT_EQ(FieldFrom("name seg1 seg2", ' ', 6), "seg1");
  EXPECT_EQ(FieldFrom("name seg1 seg2", ' ', 11), "seg2");
  EXPECT_EQ(FieldFrom("name", ' ', 0), "name");
  EXPECT_EQ(FieldFrom("name", ' ', 9), "");
}

// Reads the leading whole number and stops at the first character that does not fit, so "0x10"
// gives 0. Text with no number gives 0, and a too large one stops at the 32-bit maximum.
TEST(TextHelpers, StrToIntVal) {
  struct Case {
    const char* text;
    int value;
  } const cases[] = {
      {"2.5", 2}, {"12abc", 12}, {"abc", 0}, {"", 0},     {"-40", -40},
      {"+7", 7},  {"  15", 15},  {"-", 0},   {"0x10", 0}, {"99999999999", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToIntVal(c.text), c.value);
  }
}

// The value is a fraction of a day: 9:05 is 545 of 1440 minutes. Hours carry no leading zero,
// minutes do.
TEST(TextHelpers, TimeToStrDot) {
  struct Case {
    double value;
    const char* text;
  } const cases[] = {
      {0.0, "0.00"},
      {(9 * 60 + 5) / 1440.0, "9.05"},
      {(23 * 60 + 59) / 1440.0, "23.59"},
      {45000.5, "12.00"},                      // the date part is ignored
      {-(14 * 60 + 30) / 1440.0, "14.30"},     // negative: its absolute value
      {(10 * 60 + 0.9999) / 1440.0, "10.00"},  // seconds are not rounded into minutes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeToStrDot(c.value), c.text);
  }
  EXPECT_EQ(TimeSeparator, '.');
}

TEST(TextHelpers, CanOpenFile) {
  orvtest::TempDir dir;
  dir.Write("Data/Sound/Beep.wav", "RIFF");
  orv::ForgetResolvedFolders();
  // Declared after dir, so it is destroyed first and the working directory is left before the
  // folder goes.
  orvtest::ScopedCwd cwd(dir.Path());
  // The file was written as Data/Sound/Beep.wav, so both letter case and separators differ from
  // the name asked for.
  EXPECT_TRUE(CanOpenFile("data\\sound\\beep.wav"));  // through the resolver
  EXPECT_FALSE(CanOpenFile("data\\sound\\none.wav"));
  EXPECT_FALSE(CanOpenFile(""));
  EXPECT_FALSE(CanOpenFile("data\\sound"));  // a folder is no file
}

}  // namespace
