#pragma once
// What the units' demo-files tests share: the unit's demo-world step run once for the test suite
// into a folder of its own, its files found there, its pictures read, its sounds decoded as the
// simulator's reader takes them. A suite derives from UnitDemoFiles<Suite> and names the step in
// a static `kStep` ("UnitM62").
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "common/bytes.h"
#include "sim/core/sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"

namespace orvtest {

template <class Suite>
class UnitDemoFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    demoworld::Out out(dir_->Path());
    ran_ = demoworld::RunSteps(out, {Suite::kStep});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::filesystem::path File(const std::string& rel) { return dir_->Path() / rel; }

  struct Bmp {
    int width = 0, height = 0;
    std::string bytes;
    // 0xRRGGBB at (x, y) from the top left of a 24-bit bottom-up picture.
    std::uint32_t At(int x, int y) const {
      const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
      const std::size_t at = orv::LoadLe32(bytes, 10) + row * static_cast<std::size_t>(height - 1 - y) + 3 * x;
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
             static_cast<unsigned char>(bytes[at]);
    }
  };
  // The picture at rel; width and height 0 when it is not a picture.
  static Bmp ReadBmp(const std::string& rel) {
    Bmp b;
    b.bytes = ReadFileBytes(File(rel));
    if (b.bytes.size() < 54 || b.bytes.substr(0, 2) != "BM") return b;
    b.width = static_cast<int>(orv::LoadLe32(b.bytes, 18));
    b.height = static_cast<int>(orv::LoadLe32(b.bytes, 22));
    return b;
  }

  // Each data/sound/<rel>.wav decodes to a sound of some length.
  static void ExpectSounds(std::initializer_list<const char*> rels) {
    for (const char* rel : rels) {
      const std::string bytes = ReadFileBytes(File(std::string("data/sound/") + rel + ".wav"));
      PcmSound pcm;
      EXPECT_EQ(DecodeWav(bytes, pcm), "") << rel;
      EXPECT_GT(pcm.Data.size(), 1000u) << rel;
    }
  }

  inline static TempDir* dir_ = nullptr;
  inline static bool ran_ = false;
};

}  // namespace orvtest
