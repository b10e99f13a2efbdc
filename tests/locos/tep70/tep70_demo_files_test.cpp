// The TEP70's demo files as its step writes them: every model, texture, picture and sound its
// Load names, for its three locomotive numbers (034 with the integrated safety device); the plan
// page large enough for what the unit places on it; sounds the simulator's reader takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/locos/shared/unit_demo_files.h"
#include "tools/demoworld/demoworld.h"

namespace {

namespace fs = std::filesystem;

class Tep70DemoFiles : public orvtest::UnitDemoFiles<Tep70DemoFiles> {
 public:
  static constexpr const char* kStep = "UnitTep70";
};

TEST_F(Tep70DemoFiles, EveryFileTheLoadNamesForEveryNumber) {
  ASSERT_TRUE(ran_);
  for (const char* number : {"001", "002", "034"})
    for (const char* name :
         {"kuzov.dmd",        "cab.dmd",           "pult.dmd",         "kontroller.dmd", "reversivka.dmd",
          "tumb.dmd",         "strelka_black.dmd", "strelka_red.dmd",  "pss.dmd",        "lights.dmd",
          "okna.dmd",         "propusk.dmd",       "strelka_amp.dmd",  "lamp_ept_s.dmd", "lamp_ept_p.dmd",
          "lamp_ept_t.dmd",   "podsvetka.dmd",     "bil_pom_krep.dmd", "pss_lamps.dmd",  "tumbler1.dmd",
          "strelka_temp.dmd", "strelka_davl.dmd",  "lamp_zb.dmd",      "kuzov.bmp",      "cab.bmp",
          "pult.bmp",         "okna.tga"})
      EXPECT_TRUE(fs::exists(File(std::string("data/tep70/") + number + "/" + name))) << number << "/" << name;
  for (const char* rel : {"data/tep70/machinnoe.bmp", "data/vl82/handbrake1_0.bmp", "data/vl82/handbrake1_1.bmp",
                          "data/vl82/handbrake2_0.bmp", "data/vl82/handbrake2_1.bmp"})
    EXPECT_TRUE(fs::exists(File(rel))) << rel;
  const auto numbers = demoworld::LocoNumbers("tep70");
  EXPECT_NE(std::find(numbers.begin(), numbers.end(), "034"), numbers.end()) << "the launcher offers 034";
}

TEST_F(Tep70DemoFiles, SoundsAreWavesTheSlotsTake) {
  ASSERT_TRUE(ran_);
  ExpectSounds({"tep70/ezda", "perestuk", "brake_scr", "tep70/diesel_4", "m62/diesel2", "tep70/compressor",
                "tep70/prokachka", "tep70/diesel_start", "tep70/diesel_end", "tep70/diesel_turbo", "tep70/svistok",
                "tep70/tifon", "tep70/diesel0", "tep70/tumbler", "tep70/ventil"});
}

TEST_F(Tep70DemoFiles, PlanPageHoldsWhatTheUnitPlacesOnIt) {
  const Bmp plan = ReadBmp("data/tep70/machinnoe.bmp");
  // The end cock at (1348, 294) and the uncoupling spot at (1337, 311).
  EXPECT_GE(plan.width, 1400);
  EXPECT_GE(plan.height, 350);
}

}  // namespace
