// The M62's demo files as its step writes them: every model, texture, picture and sound its Load
// names, for both locomotive numbers; the plan page and the diagram sheet large enough for what
// the unit places on them, the stub's wires printed where the viewer draws them; sounds the
// simulator's reader takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/bytes.h"
#include "sim/core/sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"

namespace {

namespace fs = std::filesystem;

class M62DemoFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new orvtest::TempDir();
    demoworld::Out out(dir_->Path());
    ran_ = demoworld::RunSteps(out, {"UnitM62"});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static fs::path File(const std::string& rel) { return dir_->Path() / rel; }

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
  static Bmp ReadBmp(const std::string& rel) {
    Bmp b;
    b.bytes = orvtest::ReadFileBytes(File(rel));
    if (b.bytes.size() < 54 || b.bytes.substr(0, 2) != "BM") return b;
    b.width = static_cast<int>(orv::LoadLe32(b.bytes, 18));
    b.height = static_cast<int>(orv::LoadLe32(b.bytes, 22));
    return b;
  }

  static orvtest::TempDir* dir_;
  static bool ran_;
};

orvtest::TempDir* M62DemoFiles::dir_ = nullptr;
bool M62DemoFiles::ran_ = false;

TEST_F(M62DemoFiles, EveryFileTheLoadNames) {
  ASSERT_TRUE(ran_);
  for (const char* number : {"001", "002"})
    for (const char* name :
         {"cab_pult.dmd", "kuzov.dmd", "kontroller.dmd", "reversivka.dmd", "tumb.dmd", "strelka_black.dmd",
          "strelka_red.dmd", "pss.dmd", "lights.dmd", "cab_pult.tga", "kuzov.tga"})
      EXPECT_TRUE(fs::exists(File(std::string("data/m62/") + number + "/" + name))) << number << "/" << name;
  for (const char* rel :
       {"data/m62/machinnoe.bmp", "data/m62/tel.bmp", "data/m62/sch_m62.bmp", "data/vl82/handbrake1_0.bmp",
        "data/vl82/handbrake1_1.bmp", "data/vl82/handbrake2_0.bmp", "data/vl82/handbrake2_1.bmp"})
    EXPECT_TRUE(fs::exists(File(rel))) << rel;
}

TEST_F(M62DemoFiles, SoundsAreWavesTheSlotsTake) {
  ASSERT_TRUE(ran_);
  for (const char* rel :
       {"ezda", "perestuk", "m62/brake_scr", "m62/diesel0", "m62/diesel1", "m62/diesel2", "m62/diesel3",
        "m62/compressor", "m62/topl_nasos", "m62/diesel_beg", "m62/diesel_end", "m62/svistok", "m62/tifon"}) {
    const std::string bytes = orvtest::ReadFileBytes(File(std::string("data/sound/") + rel + ".wav"));
    PcmSound pcm;
    EXPECT_EQ(DecodeWav(bytes, pcm), "") << rel;
    EXPECT_GT(pcm.Data.size(), 1000u) << rel;
  }
}

TEST_F(M62DemoFiles, PlanPageHoldsWhatTheUnitPlacesOnIt) {
  const Bmp plan = ReadBmp("data/m62/machinnoe.bmp");
  // The end cock at (1555, 376) and the uncoupling spot at (1537, 401), the last wheelset at x 1416.
  EXPECT_GE(plan.width, 1600);
  EXPECT_GE(plan.height, 450);
  // The bogie picture is keyed: pure blue round the frame, so the page shows through.
  const Bmp bogie = ReadBmp("data/m62/tel.bmp");
  ASSERT_GT(bogie.width, 0);
  EXPECT_EQ(bogie.At(0, 0), 0x0000FFu);
  EXPECT_EQ(bogie.At(bogie.width - 1, bogie.height - 1), 0x0000FFu);
  EXPECT_NE(bogie.At(61, 30), 0x0000FFu) << "the frame over the first wheelset";
}

TEST_F(M62DemoFiles, DiagramSheetPrintsTheStubsWires) {
  const Bmp sheet = ReadBmp("data/m62/sch_m62.bmp");
  EXPECT_GE(sheet.width, 220);
  EXPECT_GE(sheet.height, 1450);
  // On the wires the viewer draws: (133, 1376)-(148, 1376), (141, 1376)-(141, 1365),
  // (180, 1365)-(141, 1365), (180, 1365)-(180, 1441), (180, 1441)-(203, 1441).
  for (const auto& [x, y] : {std::pair{140, 1376}, {141, 1370}, {160, 1365}, {180, 1400}, {195, 1441}})
    EXPECT_EQ(sheet.At(x, y), 0x000000u) << x << ", " << y;
  EXPECT_EQ(sheet.At(100, 1400), 0xFFEEEEu) << "the viewer's paper";
}

}  // namespace
