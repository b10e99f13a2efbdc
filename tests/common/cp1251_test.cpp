/*
 * Checks the conversion between Windows-1251 bytes and UTF-8 in both directions, first for each of
 * the 256 bytes, then for chosen characters, whole strings and a converted literal. The case
 * folding of the same code page comes last and takes most of its input through the converter, so a
 * conversion error can show up there too.
 */
#include <gtest/gtest.h>

#include "common/cp1251.h"

using namespace orv;

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string utf8 = Cp1251ToUtf8(one);
    EXPECT_EQ(Utf8ToCp1251(utf8), one) << "byte " << b;
  }
}

TEST(Cp1251, KnownCharacters) {
  struct Case {
    unsigned char byte;
    // Byte 0x98 is unassigned in Windows-1251; mapping it to U+0098 gives it a code point of its
    // own, which the round trip of all bytes needs.
    char32_t cp;
  } cases[] = {{'A', U'A'},       {0xC0, U'А'},       {0xFF, U'я'},       {0xA8, U'Ё'}, {0xB8, U'ё'},
               {0xB9, U'№'},      {0x88, U'€'},       {0x98, char32_t(0x98)}, {0x96, U'–'}, {0xA0, char32_t(0xA0)}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1251ToCodePoint(c.byte), c.cp) << int(c.byte);
    EXPECT_EQ(CodePointToCp1251(c.cp), c.byte) << int(c.byte);
  }
  EXPECT_EQ(CodePointToCp1251(U'ü'), -1);
}

TEST(Cp1251, Utf8ConversionOfText) {
  EXPECT_EQ(Utf8ToCp1251("Поезд 1"), "\xCF\xEE\xE5\xE7\xE4 1");
  EXPECT_EQ(Cp1251ToUtf8("\xCF\xEE\xE5\xE7\xE4 1"), "Поезд 1");
  // Characters outside the code page and broken UTF-8 become '?'.
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xADz"), "a?z");
  EXPECT_EQ(Utf8ToCp1251("a\xC3"), "a?");
  // 0xFF can't start a UTF-8 sequence, so it gives one "?" by itself.
  EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");
}

TEST(Cp1251, LiteralHelperConvertsOnce) {
  const std::string& a = ORV_CP1251("Ещё");
  EXPECT_EQ(a, "\xC5\xF9\xB8");
}

TEST(Cp1251, CaseFoldingCoversCyrillic) {
  EXPECT_TRUE(Cp1251EqualNoCase(Utf8ToCp1251("ЁЛКА Data"), Utf8ToCp1251("ёлка data")));
  EXPECT_TRUE(Cp1251EqualNoCase(Utf8ToCp1251("ЇҐЄІЎЂЈ"), Utf8ToCp1251("їґєіўђј")));
  EXPECT_FALSE(Cp1251EqualNoCase(Utf8ToCp1251("Е"), Utf8ToCp1251("ё")));
  // 0xFF is "я" and 0xDF is "Я", 0x20 apart; "ё" and "Ё" (0xB8 and 0xA8) differ by 0x10 instead.
  EXPECT_EQ(Cp1251Upper(0xFF), 0xDF);
  EXPECT_EQ(Cp1251Lower('1'), '1');
  EXPECT_EQ(Cp1251Lower(0xB9), 0xB9);  // № has no case
}
