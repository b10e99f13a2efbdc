// The TEP70's load: what it registers, in which order and state, the as-found draws that the
// ready state clears, and its row of the unit table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "tests/locos/shared/unit_load_checks.h"
#include "tests/locos/shared/unit_row.h"
#include "tests/locos/tep70/tep70_fixture.h"

namespace tep70test {
namespace {

// CabControls is read from slot 1, so expected[i] is compared with slot i + 1.
TEST_F(Tep70, CabControlsInOrderWithKeysRangesAndClicks) {
  struct Expected {
    std::uint32_t id;
    std::int16_t key, max;
    std::uint8_t click;
  };
  // The columns are id, key, highest position and click flag. The flag cannot be derived from the
  // highest position: controls 2, 3 and 4 all have 0 there, but only control 2 clicks.
  const Expected expected[] = {{1, 80, 1, 1},  {2, 75, 0, 1}, {3, 32, 0, 0},   {4, 66, 0, 0},
                               {5, 220, 1, 1}, {6, 85, 1, 1}, {1505, 78, 1, 1}};
  // The assertion ends the test on a wrong count, so the loop below, which has its own fixed 7,
  // compares nothing against slots that were not registered.
  ASSERT_EQ(CabControlCount, 7) << "no field-weakening switch on this locomotive";
  for (int i = 0; i < 7; ++i) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(c.Id, expected[i].id);
    EXPECT_EQ(c.Key, expected[i].key) << c.Id;
    EXPECT_EQ(c.MaxPosition, expected[i].max) << c.Id;
    EXPECT_EQ(c.ClickSound, expected[i].click) << c.Id;
    EXPECT_EQ(c.Position, 0);
    EXPECT_EQ(c.Page, 0);
  }
}

TEST_F(Tep70, AirSystemCocksAndGauges) {
  // Only the presence of a size is checked here, so a volume can be retuned without touching this
  // test. The reservoir's pressure on the next line is exact.
  for (const std::int32_t id : {1, 2, 8, 17, 91, 92}) EXPECT_GT(Air(id).Volume, 0) << id;
  EXPECT_EQ(Air(8).Pressure, 7.0f);
  ASSERT_EQ(AirCockCount, 3);
  EXPECT_EQ(Cock(3).X, 1348);
  EXPECT_EQ(Cock(3).Y, 294);
  EXPECT_FLOAT_EQ(Cock(3).IconScale, 0.14f);
  EXPECT_EQ(Cock(3).Page, 1);
  EXPECT_EQ(Cock(2).X, 38);
  EXPECT_EQ(Cock(2).Y, 294);
  EXPECT_EQ(Cock(1).Page, 0);
  // These ids select among the three cocks registered above, so changing the order of registration
  // means changing the ids with it.
  EXPECT_EQ(EndCockId, 3);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);

  ASSERT_EQ(GaugeCount, 6);
  // Gauge g is paired with bound[g - 1], so gauge 3 must read volume 8. Addresses are compared,
  // not values: a gauge pointing at a copy with an equal pressure would fail.
  const std::int32_t bound[] = {1, 2, 8, 17};
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(Gauges[static_cast<std::size_t>(g)].Value, &Air(bound[g - 1]).Pressure) << g;
  // The last two gauges point at the unit's own variables instead of an air volume, and the loop
  // below checks the kind and rate for these two alone.
  EXPECT_EQ(Gauges[5].Value, &Tep70LoadGaugeValue);
  EXPECT_EQ(Gauges[6].Value, &Tep70DieselLevel);
  for (int g = 5; g <= 6; ++g) {
    EXPECT_EQ(Gauges[static_cast<std::size_t>(g)].Kind, 0);
    EXPECT_FLOAT_EQ(Gauges[static_cast<std::size_t>(g)].Rate, 2.0f);
  }
}

TEST_F(Tep70, NoCircuitsAndNoSheet) {
  EXPECT_EQ(CircuitElementCount, 0);
  EXPECT_EQ(SchemeLineCount, 0);
  // The search covers the whole path, so any texture with "sch" in its folder or file name fails,
  // whatever it is used for.
  for (const auto& c : engine_.Calls("LoadTextureFromFile"))
    EXPECT_EQ(c.args[0].find("sch"), std::string::npos) << c.args[0];
}

TEST_F(Tep70, ModelsAndTexturesFromTheNumberedFolder) {
  // The order is part of the check: each load is compared with the entry at the same index, so
  // swapping two models fails even though the set of files is the same.
  const std::vector<std::string> expected = {
      "kuzov",         "cab",         "pult",         "kontroller",   "reversivka", "tumb",
      "strelka_black", "strelka_red", "pss",          "lights",       "okna",       "propusk",
      "strelka_amp",   "lamp_ept_s",  "lamp_ept_p",   "lamp_ept_t",   "podsvetka",  "bil_pom_krep",
      "pss_lamps",     "tumbler1",    "strelka_temp", "strelka_davl", "lamp_zb"};
  const auto models = engine_.Calls("LoadModel");
  // Equal sizes are asserted first because the loop indexes models by the length of expected.
  ASSERT_EQ(models.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(models[i].args[0], "data\\tep70\\001\\" + expected[i] + ".dmd");
  ASSERT_EQ(LocoModelCount, 23);
  std::vector<std::string> textures;
  // All calls are walked, not those of one name, because two loaders are involved and their common
  // order matters: okna.tga must follow the three bitmaps. Requiring the folder at position 0
  // leaves out pictures from elsewhere, such as machinnoe.bmp one level up.
  for (const auto& c : engine_.Calls()) {
    if ((c.name == "LoadTGATexture" || c.name == "LoadTextureFromFile") && c.args[0].find("data\\tep70\\001\\") == 0)
      textures.push_back(c.args[0]);
  }
  EXPECT_EQ(textures, (std::vector<std::string>{"data\\tep70\\001\\kuzov.bmp", "data\\tep70\\001\\cab.bmp",
                                                "data\\tep70\\001\\pult.bmp", "data\\tep70\\001\\okna.tga"}));
  EXPECT_EQ(LocoTextureCount, 4);
}

TEST_F(Tep70, TheNumberNamesOneFolderOfTheSeries) {
  struct Case {
    const char* number;
    const char* first;
  };
  // A plain number such as "034" becomes the folder name. The entries with dots or separators give
  // the same path as an empty number: the folder name drops out and two separators stand side by
  // side before kuzov.dmd.
  for (const Case c : {Case{"034", "data\\tep70\\034\\kuzov.dmd"},
                       {"..\\..\\etc", "data\\tep70\\\\kuzov.dmd"},
                       {"../x", "data\\tep70\\\\kuzov.dmd"},
                       {"..", "data\\tep70\\\\kuzov.dmd"},
                       {"", "data\\tep70\\\\kuzov.dmd"}}) {
    // Each case needs a fresh world, and the number has to be in place before the load that builds
    // the paths. Clearing the calls makes entry 0 below the first model of this load and not of an
    // earlier one.
    ResetUnitWorld();
    SettingsItems[1].Value = c.number;
    engine_.ClearCalls();
    Tep70Load();
    ASSERT_FALSE(engine_.Calls("LoadModel").empty());
    EXPECT_EQ(engine_.Calls("LoadModel")[0].args[0], c.first) << c.number;
  }
}

TEST_F(Tep70, SoundSlotsWithTheirFilesAndLooping) {
  // Each row is slot, file and looping. The start sound in slot 22 plays once, while the
  // compressor in slot 20 loops. Slots 10, 13 and 19 take files from outside this locomotive's own
  // sound folder.
  orvtest::ExpectSlotFilesMissing(sound_, {{7, "Data\\sound\\tep70\\ezda.wav", true},
                                           {10, "Data\\sound\\perestuk.wav", false},
                                           {13, "Data\\sound\\brake_scr.wav", true},
                                           {18, "Data\\sound\\tep70\\diesel_4.wav", true},
                                           {19, "Data\\sound\\m62\\diesel2.wav", true},
                                           {20, "Data\\sound\\tep70\\compressor.wav", true},
                                           {21, "Data\\sound\\tep70\\prokachka.wav", false},
                                           {22, "Data\\sound\\tep70\\diesel_start.wav", false},
                                           {23, "Data\\sound\\tep70\\diesel_end.wav", false},
                                           {24, "Data\\sound\\tep70\\diesel_turbo.wav", true},
                                           {25, "Data\\sound\\tep70\\svistok.wav", true},
                                           {26, "Data\\sound\\tep70\\tifon.wav", true},
                                           {27, "Data\\sound\\tep70\\diesel0.wav", true},
                                           {28, "Data\\sound\\tep70\\tumbler.wav", false},
                                           {29, "Data\\sound\\tep70\\ventil.wav", false}});
}

TEST_F(Tep70, RunningGearAndPlanPage) {
  ASSERT_EQ(LocoSectionCount, 1);
  EXPECT_EQ(LocoSections[1].FieldWeakeningStep, 1.0f) << "full field: the force is multiplied by it";
  ASSERT_EQ(BogieCount, 2);
  EXPECT_EQ(Bogies[1].Direction, 0);
  EXPECT_EQ(Bogies[1].X, 148);
  EXPECT_EQ(Bogies[2].X, 950);
  ASSERT_EQ(WheelsetCount, 6);
  // Wheelsets 1 to 3 belong to bogie 1 and brake from volume 91, wheelsets 4 to 6 to bogie 2 and
  // volume 92. The two fields must change together.
  for (int k = 1; k <= 6; ++k) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(k)];
    EXPECT_EQ(w.MotorCode, 2070);
    EXPECT_EQ(w.Id, 0u) << "contactors open";
    EXPECT_EQ(w.BrakeVolumeId, k <= 3 ? 91u : 92u);
    EXPECT_EQ(w.Bogie, k <= 3 ? 1 : 2);
  }
  ASSERT_EQ(HandbrakeCount, 2);
  EXPECT_EQ(Handbrakes[1].X, 125);
  EXPECT_EQ(Handbrakes[2].X, 1233);
  EXPECT_EQ(Handbrakes[2].Y, 178);
  ASSERT_EQ(CabPageCount, 1);
  EXPECT_EQ((std::array<std::int16_t, 4>{53, 109, 126, 167}), PlanCabZone1);
  EXPECT_EQ((std::array<std::int16_t, 4>{172, 118, 205, 226}), PlanCabZone2);
  std::vector<std::string> pictures;
  // The unit's own textures lie under a folder starting with 0 (001 here) and are dropped;
  // machinnoe.bmp stays because an m follows the same prefix. The filter holds only while the
  // fixture's number begins with 0.
  for (const auto& c : engine_.Calls("LoadTextureFromFile"))
    if (c.args[0].find("data\\tep70\\0") != 0) pictures.push_back(c.args[0]);
  const std::vector<std::string> expected = {"data\\vl82\\handbrake1_0.bmp", "data\\vl82\\handbrake1_1.bmp",
                                             "data\\vl82\\handbrake2_0.bmp", "data\\vl82\\handbrake2_1.bmp",
                                             "data\\tep70\\machinnoe.bmp"};
  EXPECT_EQ(pictures, expected);
}

TEST_F(Tep70, LightsViewAndBrakeFactor) {
  EXPECT_EQ(CabLightColor, 0xddffffu);
  EXPECT_FLOAT_EQ(CabLightX, 1.32f);
  EXPECT_FLOAT_EQ(CabLightY, 9.9f);
  EXPECT_FLOAT_EQ(CabLightZ, 2.92f);
  EXPECT_DOUBLE_EQ(CabViewZ, 0.05);
  EXPECT_FLOAT_EQ(DriverEyeX, 0.75f);
  EXPECT_FLOAT_EQ(DriverEyeY, 9.0f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.53f);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 12.0f);
  // A load leaves the diesel stopped, so the run-up has to start from 0.
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(Tep70, AsFoundDrawsAndTheReadyState) {
  CheckAsFoundDrawsAndTheReadyState(&Tep70MakeReady, &Level);
}

TEST_F(Tep70, RegisteredForType2070) {
  // Members are named so that a swapped pair of steps shows up at once. A member left out takes
  // its default value, and the names must keep the order of their declaration.
  orvtest::ExpectUnitRow(2070, {
                                   .Load = &Tep70Load,
                                   .Free = &Tep70Free,
                                   .MakeReady = &Tep70MakeReady,
                                   .HandleInput = &Tep70HandleInput,
                                   .StepEverySecond = &Tep70StepEverySecond,
                                   .StepEquipment = &Tep70StepEquipment,
                                   .StepPneumatics = &Tep70StepPneumatics,
                                   .StepOutputs = &Tep70StepOutputs,
                                   .DrawCab = &Tep70DrawCab,
                                   .DrawOverlay = &Tep70DrawOverlay,
                               });
}

}  // namespace
}  // namespace tep70test
