// The M62's demo files as its step writes them: every model, texture, picture and sound its Load
// names, for both locomotive numbers; the plan page and the diagram sheet large enough for what
// the unit places on them, the stub's wires printed where the viewer draws them; sounds the
// simulator's reader takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/locos/shared/unit_demo_files.h"
#include "tools/demoworld/demoworld.h"

namespace {

namespace fs = std::filesystem;

class M62DemoFiles : public orvtest::UnitDemoFiles<M62DemoFiles> {
 public:
  static constexpr const char* kStep = "UnitM62";
};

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
  ExpectSounds({"ezda", "perestuk", "m62/brake_scr", "m62/diesel0", "m62/diesel1", "m62/diesel2", "m62/diesel3",
                "m62/compressor", "m62/topl_nasos", "m62/diesel_beg", "m62/diesel_end", "m62/svistok", "m62/tifon"});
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
  // At least the screen at zoom 1, and down to the wire's lowest piece.
  EXPECT_GE(sheet.width, 1024);
  EXPECT_GE(sheet.height, 1450);
  // The sheet opens at its top: its head is printed there, telling where the one wire is.
  int headInk = 0;
  for (int y = 30; y < 140; ++y)
    for (int x = 30; x < 900; ++x) headInk += sheet.At(x, y) != 0xFFEEEEu;
  EXPECT_GT(headInk, 2000) << "the sheet's head within the first screen";
  // On the wires the viewer draws: (133, 1376)-(148, 1376), (141, 1376)-(141, 1365),
  // (180, 1365)-(141, 1365), (180, 1365)-(180, 1441), (180, 1441)-(203, 1441).
  for (const auto& [x, y] : {std::pair{140, 1376}, {141, 1370}, {160, 1365}, {180, 1400}, {195, 1441}})
    EXPECT_EQ(sheet.At(x, y), 0x000000u) << x << ", " << y;
  EXPECT_EQ(sheet.At(100, 1400), 0xFFEEEEu) << "the viewer's paper";
}

}  // namespace
