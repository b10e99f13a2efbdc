// The AVI reader: which frame a time shows, and the pixels it gives, for uncompressed and
// Motion-JPEG streams; refusals of other codecs and damaged files; the looping clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Advanced3D_avi.h"
#include "engine/Advanced3D_avi_play.h"
#include "tests/engine_e4/avi_fixture.h"

using namespace vx;
using e4test::Rgb;

namespace {

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kYellow{255, 255, 0};

e4test::AviSpec FiveSeconds(bool mjpeg) {
  // Two frames a second for five seconds; frame i is kColours[i % 4] on top of white.
  const Rgb colours[4] = {kRed, kGreen, kBlue, kYellow};
  e4test::AviSpec s;
  s.width = 16;
  s.height = 8;
  s.mjpeg = mjpeg;
  for (int i = 0; i < 10; ++i) s.frames.push_back(e4test::TwoTone(16, 8, colours[i % 4], kWhite));
  return s;
}

// A pixel of a decoded frame, with y counted from the top of the picture.
Rgb At(const AviVideo& v, const std::vector<uint8_t>& rgb, int x, int yFromTop) {
  const size_t row = size_t(v.Height - 1 - yFromTop);
  const uint8_t* p = &rgb[(row * size_t(v.Width) + size_t(x)) * 3];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tol) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
  return true;
}

class AviFrames : public ::testing::TestWithParam<bool> {};

TEST_P(AviFrames, FrameForAGivenTimeAndItsPixels) {
  const bool mjpeg = GetParam();
  const int tol = mjpeg ? 40 : 0;
  AviVideo v;
  std::string why;
  ASSERT_TRUE(ReadAvi(e4test::WriteAvi(FiveSeconds(mjpeg)), v, why)) << why;
  EXPECT_EQ(v.Width, 16);
  EXPECT_EQ(v.Height, 8);
  EXPECT_EQ(v.Frames.size(), 10u);
  EXPECT_EQ(v.DurationMs(), 5000);
  struct Case {
    uint32_t ms;
    int frame;
    Rgb top;
  };
  for (const Case& c : {Case{0, 0, kRed}, Case{499, 0, kRed}, Case{500, 1, kGreen}, Case{1700, 3, kYellow},
                        Case{4999, 9, kGreen}, Case{60000, 9, kGreen}}) {
    EXPECT_EQ(v.FrameAt(c.ms), c.frame) << c.ms;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodeAviFrame(v, v.FrameAt(c.ms), rgb));
    ASSERT_EQ(rgb.size(), 16u * 8u * 3u);
    EXPECT_TRUE(Near(At(v, rgb, 3, 1), c.top, tol)) << c.ms;
    EXPECT_TRUE(Near(At(v, rgb, 12, 6), kWhite, tol)) << c.ms;
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, AviFrames, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mjpeg" : "Uncompressed"; });

TEST(Avi, PlaybackClockRestartsAtTheEnd) {
  // A five-second video looked at 5.2 s after it started shows its first frame again.
  uint32_t start = 1000;
  EXPECT_EQ(AviElapsed(start, 1000 + 4999, 5000), 4999u);
  EXPECT_EQ(start, 1000u);
  EXPECT_EQ(AviElapsed(start, 1000 + 5200, 5000), 0u);
  EXPECT_EQ(start, 6200u);
  EXPECT_EQ(AviElapsed(start, 6200 + 300, 5000), 300u);
  // Across the wrap of the millisecond clock.
  start = 0xFFFFFF00u;
  EXPECT_EQ(AviElapsed(start, 0x100u, 5000), 0x200u);
}

TEST(Avi, VideoAfterAnAudioStreamAndEmptyFramesRepeat) {
  e4test::AviSpec s;
  s.audioFirst = true;
  s.frames = {e4test::TwoTone(8, 4, kBlue, kBlue), {}, e4test::TwoTone(8, 4, kRed, kRed)};
  AviVideo v;
  std::string why;
  ASSERT_TRUE(ReadAvi(e4test::WriteAvi(s), v, why)) << why;
  ASSERT_EQ(v.Frames.size(), 3u);
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(DecodeAviFrame(v, 1, rgb));
  EXPECT_EQ(At(v, rgb, 0, 0), kBlue);
  ASSERT_TRUE(DecodeAviFrame(v, 2, rgb));
  EXPECT_EQ(At(v, rgb, 0, 0), kRed);
  EXPECT_FALSE(DecodeAviFrame(v, 3, rgb));
  EXPECT_FALSE(DecodeAviFrame(v, -1, rgb));
}

TEST(Avi, RefusedFiles) {
  e4test::AviSpec xvid;
  xvid.codec = "XVID";
  xvid.frames = {e4test::TwoTone(8, 4, kRed, kRed)};
  const std::string good = e4test::WriteAvi(FiveSeconds(false));
  std::string badRiff = good;
  badRiff[8] = 'W';
  std::string bigChunk = good;
  bigChunk[16] = '\xFF';  // the header list claims more than the file holds
  bigChunk[17] = '\xFF';
  e4test::AviSpec empty;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"other codec", e4test::WriteAvi(xvid)}, {"not AVI", badRiff}, {"damaged list", bigChunk},
               {"no frames", e4test::WriteAvi(empty)},  {"empty", ""},        {"cut", good.substr(0, 40)}};
  for (const auto& c : cases) {
    AviVideo v;
    std::string why;
    EXPECT_FALSE(ReadAvi(c.bytes, v, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // Frames beyond the picture limit of every reader are refused before any frame buffer is sized.
  for (const auto& [w, h] : {std::pair{9000, 4}, std::pair{4097, 4097}}) {
    e4test::AviSpec large;
    large.width = w;
    large.height = h;
    large.frames = {{}};
    AviVideo v;
    std::string why;
    EXPECT_FALSE(ReadAvi(e4test::WriteAvi(large), v, why)) << w << " x " << h;
    EXPECT_EQ(why, "The picture is too large.") << w << " x " << h;
  }
}

TEST(Avi, CutFileKeepsTheWholeFrames) {
  const std::string good = e4test::WriteAvi(FiveSeconds(false));
  // Cut in the middle of the last frame (the index chunk is 8 bytes, a frame 8 + 384).
  const std::string cut = good.substr(0, good.size() - 8 - 100);
  AviVideo v;
  std::string why;
  ASSERT_TRUE(ReadAvi(cut, v, why)) << why;
  EXPECT_EQ(v.Frames.size(), 9u);
  std::vector<uint8_t> rgb;
  EXPECT_TRUE(DecodeAviFrame(v, 8, rgb));
}

TEST(Avi, FreedOrUnknownEntriesAreIgnored) {
  AviTextures.clear();
  EXPECT_EQ(FindAviTexture(0), nullptr);
  EXPECT_EQ(FindAviTexture(-1), nullptr);
  AviTextures.emplace_back();  // a freed entry stays in place
  EXPECT_EQ(FindAviTexture(0), nullptr);
  AviTextures[0].Active = true;
  EXPECT_EQ(FindAviTexture(0), &AviTextures[0]);
  EXPECT_EQ(FindAviTexture(1), nullptr);
  AviTextures.clear();
}

}  // namespace

namespace {

// Every cut and every damaged header byte of a small file is either refused or read whole:
// nothing is read outside the file (the sanitizers watch).
TEST(Avi, DamagedFilesNeverReadOutsideThem) {
  for (bool mjpeg : {false, true}) {
    e4test::AviSpec s;
    s.mjpeg = mjpeg;
    s.frames = {e4test::TwoTone(8, 4, kRed, kBlue), e4test::TwoTone(8, 4, kGreen, kWhite)};
    const std::string good = e4test::WriteAvi(s);
    auto tryRead = [](const std::string& bytes) {
      AviVideo v;
      std::string why;
      if (!ReadAvi(bytes, v, why)) return;
      std::vector<uint8_t> rgb;
      for (int32_t i = 0; i < int32_t(v.Frames.size()); ++i) DecodeAviFrame(v, i, rgb);
    };
    for (size_t cut = 0; cut < good.size(); ++cut) tryRead(good.substr(0, cut));
    for (size_t at = 0; at < std::min<size_t>(good.size(), 240); ++at)
      for (uint8_t value : {uint8_t(0), uint8_t(0x7F), uint8_t(0xFF)}) {
        std::string bad = good;
        bad[at] = static_cast<char>(value);
        tryRead(bad);
      }
  }
}

}  // namespace
