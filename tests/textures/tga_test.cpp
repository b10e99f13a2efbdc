/*
 * Feeds hand-made TGA files to DecodeTga and compares the status, the message text and the decoded
 * bytes. Good files cover raw and run-length data at 24 and 32 bits; the others are refused
 * because of their header or because the data does not fit the claimed size. A refused file must
 * leave the pixel vector empty, which is why the loops decode into a fresh image for each case.
 */
#include <gtest/gtest.h>

#include "engine/Textures_decode.h"
#include "tests/textures/picture_writers.h"

using texfix::Tga;
using vx::TgaStatus;

namespace {

// Lets the tables use plain int literals; each value is narrowed to a byte here, so it has to lie
// in 0..255.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> v) {
  return {v.begin(), v.end()};
}

struct TgaCase {
  const char* what;
  int type, bits;
  std::string payload;
  std::vector<std::uint8_t> expected;  // RGB(A), rows as stored
};

}  // namespace

TEST(Tga, TrueColourTypesDecodeToExactBytes) {
  const std::string bgr =
      "\x01\x02\x03"
      "\x04\x05\x06"
      "\x07\x08\x09"
      "\x0A\x0B\x0C";
  const std::string bgra =
      "\x01\x02\x03\x80"
      "\x04\x05\x06\x81"
      "\x07\x08\x09\x82"
      "\x0A\x0B\x0C\x83";
  // A packet byte holds the pixel count less one in its low seven bits, and the top bit marks a
  // run: 0x82 is a run of 3, 0x01 two literal pixels. Stored blue, green, red comes out as red,
  // green, blue, so 1, 2, 3 becomes 3, 2, 1. Payloads holding a zero byte need an explicit length,
  // or the string would end there.
  const std::vector<TgaCase> cases = {
      {"type 2, 24 bits", 2, 24, bgr, Bytes({3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10})},
      {"type 2, 32 bits", 2, 32, bgra, Bytes({3, 2, 1, 0x80, 6, 5, 4, 0x81, 9, 8, 7, 0x82, 12, 11, 10, 0x83})},
      // A run of three (0x82) then one literal pixel (0x00).
      {"type 10, 24 bits", 10, 24, std::string("\x82\x01\x02\x03\x00\x0A\x0B\x0C", 8),
       Bytes({3, 2, 1, 3, 2, 1, 3, 2, 1, 12, 11, 10})},
      // One literal pair (0x01), then a run of two (0x81).
      {"type 10, 32 bits", 10, 32, std::string("\x01\x01\x02\x03\x04\x05\x06\x07\x08\x81\x09\x0A\x0B\x0C", 14),
       Bytes({3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 11, 10, 9, 12})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vx::TgaImage img;
    ASSERT_EQ(vx::DecodeTga(Tga(c.type, c.bits, 2, 2, c.payload), img), TgaStatus::Ok);
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.channels, c.bits / 8);
    EXPECT_EQ(img.pixels, c.expected);
  }
}

TEST(Tga, RefusalsCarryTheirTexts) {
  struct Case {
    int type, bits, colourMap;
    TgaStatus status;
    const char* text;
  };
  const Case cases[] = {
      {1, 24, 0, TgaStatus::NotTrueColour, "Couldn't load \"a.tga\". Only 24 and 32bit TGA supported."},
      {3, 32, 0, TgaStatus::NotTrueColour, "Couldn't load \"a.tga\". Only 24 and 32bit TGA supported."},
      {2, 24, 1, TgaStatus::ColourMapped, "Couldn't load \"a.tga\". Colormapped TGA files not supported."},
      {2, 16, 0, TgaStatus::DepthBelow24, "Couldn't load \"a.tga\". Only 24 bit TGA files supported."},
      {10, 8, 0, TgaStatus::DepthBelow24, "Couldn't load \"a.tga\". Only 24 bit TGA files supported."},
      // Depths above 24 other than 32 would read pixels of the wrong size.
      {2, 40, 0, TgaStatus::DepthNot24Or32, "Couldn't load \"a.tga\". Only 24 and 32bit TGA supported."},
      {10, 25, 0, TgaStatus::DepthNot24Or32, "Couldn't load \"a.tga\". Only 24 and 32bit TGA supported."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vx::TgaImage img;
    // Eight bytes are enough for the single pixel at each depth in the table, so the refusal comes
    // from the header and not from missing data.
    const auto st = vx::DecodeTga(Tga(c.type, c.bits, 1, 1, std::string(8, 'x'), c.colourMap), img);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(vx::TgaStatusText(st, "a.tga", false), c.text);
    EXPECT_TRUE(img.pixels.empty());
  }
}

TEST(Tga, DamagedFilesAreRefusedNeverOverrun) {
  struct Case {
    const char* what;
    std::string file;
  };
  // The sizes are chosen to miss narrowly. 2 x 2 at 24 bits needs 12 bytes and gets 11; 0x03
  // promises four literal pixels but four bytes follow; 0x84 is a run of five for four pixels;
  // 0x81 fills two of four. In the 256-pixel row, runs of 128 and 1 succeed before the third
  // packet lacks a byte.
  const Case cases[] = {
      {"uncompressed, one byte short", Tga(2, 24, 2, 2, std::string(11, 'x'))},
      {"run-length, file ends inside a literal packet", Tga(10, 24, 2, 2, std::string("\x03\x01\x02\x03\x04", 5))},
      {"run-length, file ends before the run's pixel",
       Tga(10, 24, 256, 1, std::string("\xFF\x01\x02\x03\x80\x01\x02\x03\xFF\x01\x02", 11))},
      {"run-length, run longer than the picture",
       Tga(10, 24, 2, 2, std::string("\x84\x01\x02\x03", 4) + std::string(4, '\0'))},
      {"run-length, literal longer than the picture",
       Tga(10, 24, 1, 1, std::string("\x01\x01\x02\x03\x04\x05\x06", 7))},
      {"run-length, packets stop early", Tga(10, 24, 4, 1, std::string("\x81\x01\x02\x03", 4))},
      {"header claims 65535 x 65535", Tga(2, 32, 65535, 65535, std::string(64, 'x'))},
      {"run-length header claims 8192 x 8192", Tga(10, 32, 8192, 8192, std::string(64, '\xFF'))},
      {"header only", std::string(10, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vx::TgaImage img;
    const auto st = vx::DecodeTga(c.file, img);
    EXPECT_NE(st, TgaStatus::Ok);
    EXPECT_TRUE(img.pixels.empty());
  }
  vx::TgaImage img;
  // There is no pixel data at all, yet the answer is TooLarge: the size is judged before the data
  // length.
  EXPECT_EQ(vx::DecodeTga(Tga(2, 24, 20000, 2, ""), img), TgaStatus::TooLarge);
  EXPECT_EQ(vx::TgaStatusText(TgaStatus::ShortRead, "b.tga", false), "Couldn't read file \"b.tga\"!");
  EXPECT_EQ(vx::TgaStatusText(TgaStatus::ShortRead, "b.tga", true), "Couldn't read stream \"b.tga\"!");
}
