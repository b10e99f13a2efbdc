// The M62's load: what it registers, in which order and state, the as-found draws that the ready
// state clears, and its row of the unit table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "tests/locos/m62/m62_fixture.h"
#include "tests/locos/shared/unit_load_checks.h"
#include "tests/locos/shared/unit_row.h"

namespace m62test {
namespace {

// CabControls is filled from index 1, so the row at index i is compared with slot i + 1. The key
// numbers are Windows virtual key codes: 80 is P, 75 is K and 32 the space bar.
TEST_F(M62, CabControlsInOrderWithKeysAndRanges) {
  struct Expected {
    std::uint32_t id;
    std::int16_t key, max;
  };
  const Expected expected[] = {{1, 80, 1},  {2, 75, 0}, {3, 32, 0},    {4, 66, 0},
                               {5, 220, 1}, {6, 85, 1}, {1505, 78, 1}, {7, 84, 1}};
  // A wrong count ends the test here, before the loop reads slots that the load did not fill.
  ASSERT_EQ(CabControlCount, 8);
  for (int i = 0; i < 8; ++i) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(c.Id, expected[i].id);
    EXPECT_EQ(c.Key, expected[i].key) << c.Id;
    EXPECT_EQ(c.MaxPosition, expected[i].max) << c.Id;
    EXPECT_EQ(c.Position, 0);
    EXPECT_EQ(c.Page, 0);
  }
}

TEST_F(M62, AirSystemCocksAndGauges) {
  struct Volume {
    std::int32_t id;
    float volume, pressure;
  };
  // Volume 2 is the one that follows the brake pipe and 8 the one the compressor charges. Volumes
  // 17, 91 and 92 are brake cylinders and start empty. These whole numbers are exact in single
  // precision, so plain equality is enough.
  for (const Volume& v : {Volume{1, 20, 5}, {2, 10, 5}, {8, 1800, 7}, {17, 40, 0}, {91, 40, 0}, {92, 40, 0}}) {
    EXPECT_EQ(Air(v.id).Volume, v.volume) << v.id;
    EXPECT_EQ(Air(v.id).Pressure, v.pressure) << v.id;
  }
  ASSERT_EQ(AirCockCount, 3);
  // Registered in the order 3, 1, 2.
  EXPECT_EQ(AirCocks[1].Id, 3u);
  // AirCocks is indexed by slot from 1, and the slot is not the id: id 3 sits in slot 1.
  EXPECT_EQ(AirCocks[2].Id, 1u);
  EXPECT_EQ(AirCocks[3].Id, 2u);
  EXPECT_EQ(Cock(3).X, 1555);
  EXPECT_EQ(Cock(3).Y, 376);
  EXPECT_EQ(Cock(3).Page, 1);
  EXPECT_FLOAT_EQ(Cock(3).IconScale, 0.15f);
  EXPECT_EQ(Cock(3).Open, 0);
  EXPECT_EQ(Cock(1).Page, 0);
  EXPECT_EQ(Cock(1).Open, 0);
  EXPECT_EQ(Cock(2).X, 64);
  EXPECT_EQ(Cock(2).Y, 376);
  // These three hold cock ids, and each registered id has one role. A cock that gets a new id in
  // the load needs its role changed with it.
  EXPECT_EQ(EndCockId, 3);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);

  ASSERT_EQ(GaugeCount, 4);
  const std::int32_t bound[] = {1, 2, 8, 17};
  for (int g = 1; g <= 4; ++g) {
    // The addresses are compared, not the pressures. A gauge keeps a pointer into the volume, so
    // it shows what the steps write there without being updated, and the volume must stay in place
    // as long as the gauge is used.
    EXPECT_EQ(Gauges[static_cast<std::size_t>(g)].Value, &Air(bound[g - 1]).Pressure) << g;
    EXPECT_FLOAT_EQ(Gauges[static_cast<std::size_t>(g)].Rate, 15.0f);
  }
}

TEST_F(M62, DiagramStubAndSheet) {
  ASSERT_EQ(CircuitElementCount, 1);
  // The single element is its own parent, so a walk up the parents goes no further than 4051. All
  // five lines of the sheet belong to it.
  const TCircuitElement& e = ElementById(4051);
  EXPECT_EQ(e.ParentId, 4051);
  EXPECT_EQ(e.Contact, 1);
  EXPECT_EQ(e.Load, 0);
  ASSERT_EQ(SchemeLineCount, 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(SchemeLines[static_cast<std::size_t>(i)].OwnerId, 4051u);
    EXPECT_EQ(SchemeLines[static_cast<std::size_t>(i)].Sheet, 1);
    EXPECT_EQ(SchemeLines[static_cast<std::size_t>(i)].Kind, 2);
  }
  EXPECT_EQ(SchemeLines[3].X1, 180);
  EXPECT_EQ(SchemeLines[3].Y2, 1365);
  EXPECT_EQ(SchemeSheetCount, 1);
  const auto loads = engine_.Calls("LoadTextureFromFile");
  ASSERT_FALSE(loads.empty());
  // The diagram picture has to be the first picture loaded; the picture list in
  // RunningGearAndPlanPage depends on the same order.
  EXPECT_EQ(loads[0].args[0], "data\\m62\\sch_m62.bmp");
}

TEST_F(M62, WeakComputerKeepsTheStubButNoSheet) {
  // The fixture has already loaded the unit once, so the world is reset to let the counts describe
  // the second load alone. WeakComputer has to be set before M62Load, which decides about the
  // sheet picture while it runs.
  ResetUnitWorld();
  WeakComputer = true;
  M62Load();
  EXPECT_EQ(SchemeSheetCount, 0);
  EXPECT_EQ(CircuitElementCount, 1);
  EXPECT_EQ(SchemeLineCount, 5);
}

TEST_F(M62, ModelsAndTexturesFromTheNumberedFolder) {
  // The order is part of the contract, because a model's place in this list becomes its index in
  // LocoModels, and code that draws picks models by that index. A model inserted in the middle
  // would shift all those after it.
  const std::vector<std::string> expected = {"cab_pult",      "kuzov",       "kontroller", "reversivka", "tumb",
                                             "strelka_black", "strelka_red", "pss",        "lights"};
  const auto models = engine_.Calls("LoadModel");
  ASSERT_EQ(models.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(models[i].args[0], "data\\m62\\001\\" + expected[i] + ".dmd");
  ASSERT_EQ(LocoModelCount, 9);
  // The fake engine numbers models from 101 and textures from 201 in the order of loading, so 109
  // in slot 9 shows that the ninth file, lights.dmd, went there.
  EXPECT_EQ(LocoModels[1], 101);
  EXPECT_EQ(LocoModels[9], 109);
  const auto tgas = engine_.Calls("LoadTGATexture");
  ASSERT_EQ(tgas.size(), 2u);
  EXPECT_EQ(tgas[0].args[0], "data\\m62\\001\\cab_pult.tga");
  EXPECT_EQ(tgas[1].args[0], "data\\m62\\001\\kuzov.tga");
  EXPECT_EQ(LocoTextures[1], 201);
  EXPECT_EQ(LocoTextures[2], 202);
}

TEST_F(M62, WithoutANumberTheFolderIsEmpty) {
  ResetUnitWorld();
  // One blank item stays at index 0 while the count says there are none, so no unit number can be
  // found. The folder part of the path is then empty and two backslashes meet.
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
  // The fixture's own load has already recorded LoadModel calls. Without clearing them, index 0
  // below would still be the path with 001 in it.
  engine_.ClearCalls();
  M62Load();
  EXPECT_EQ(engine_.Calls("LoadModel")[0].args[0], "data\\m62\\\\cab_pult.dmd");
}

TEST_F(M62, SoundSlotsWithTheirFilesAndLooping) {
  // No file exists here, so every name the unit asked for is on the missing list.
  orvtest::ExpectSlotFilesMissing(sound_, {{7, "Data\\sound\\ezda.wav", true},
                                           {10, "Data\\sound\\perestuk.wav", false},
                                           {13, "Data\\sound\\m62\\brake_scr.wav", true},
                                           {18, "Data\\sound\\m62\\diesel1.wav", true},
                                           {19, "Data\\sound\\m62\\diesel2.wav", true},
                                           {20, "Data\\sound\\m62\\compressor.wav", true},
                                           {21, "Data\\sound\\m62\\topl_nasos.wav", true},
                                           {22, "Data\\sound\\m62\\diesel_beg.wav", false},
                                           {23, "Data\\sound\\m62\\diesel_end.wav", false},
                                           {24, "Data\\sound\\m62\\diesel3.wav", true},
                                           {25, "Data\\sound\\m62\\svistok.wav", true},
                                           {26, "Data\\sound\\m62\\tifon.wav", true},
                                           {27, "Data\\sound\\m62\\diesel0.wav", true}});
}

TEST_F(M62, RunningGearAndPlanPage) {
  ASSERT_EQ(LocoSectionCount, 1);
  EXPECT_EQ(LocoSections[1].FieldWeakeningStep, 1.0f);
  EXPECT_EQ(LocoSections[1].ChargeCapacity, 5760000.0f);
  ASSERT_EQ(BogieCount, 2);
  EXPECT_EQ(Bogies[1].Direction, 0);  // neutral although a new bogie starts forward
  EXPECT_EQ(Bogies[2].X, 950);
  EXPECT_EQ(Bogies[1].AxlesPerBogie, 3);
  ASSERT_EQ(WheelsetCount, 6);
  const std::uint16_t xs[] = {209, 415, 613, 1011, 1216, 1416};
  for (int k = 1; k <= 6; ++k) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(k)];
    EXPECT_EQ(w.X, xs[k - 1]);
    EXPECT_EQ(w.Y, 411);
    EXPECT_EQ(w.MotorCode, 1462);
    // The wheelset's Id serves as the state of its traction contactor, 1 for closed, so all six
    // motors are disconnected after the load.
    EXPECT_EQ(w.Id, 0u);
    // Each bogie brakes from its own cylinder volume: wheelsets 1 to 3 use 91 and 4 to 6 use 92.
    EXPECT_EQ(w.BrakeVolumeId, k <= 3 ? 91u : 92u);
    EXPECT_EQ(w.Bogie, k <= 3 ? 1 : 2);
    EXPECT_FLOAT_EQ(w.Scale, 0.8f);
  }
  ASSERT_EQ(HandbrakeCount, 2);
  EXPECT_EQ(HandbrakeIndex[1], 1);
  EXPECT_EQ(HandbrakeIndex[6], 2);
  EXPECT_EQ(Handbrakes[2].X, 1411);
  EXPECT_EQ(Handbrakes[2].Y, 233);
  ASSERT_EQ(CabPageCount, 1);
  // The extra parentheses are needed: without them the preprocessor would split the braced list at
  // its commas and pass too many arguments to the macro.
  EXPECT_EQ((std::array<std::int16_t, 4>{97, 163, 205, 208}), PlanCabZone1);
  EXPECT_EQ((std::array<std::int16_t, 4>{224, 164, 273, 308}), PlanCabZone2);

  std::vector<std::string> pictures;
  for (const auto& c : engine_.Calls("LoadTextureFromFile")) pictures.push_back(c.args[0]);
  const std::vector<std::string> expected = {"data\\m62\\sch_m62.bmp",       "data\\m62\\tel.bmp",
                                             "data\\loc\\kolpara_tepl.bmp",  "data\\vl82\\handbrake1_0.bmp",
                                             "data\\vl82\\handbrake1_1.bmp", "data\\vl82\\handbrake2_0.bmp",
                                             "data\\vl82\\handbrake2_1.bmp", "data\\m62\\machinnoe.bmp"};
  // The whole list is compared, so an extra picture, a missing one or a changed order fails the
  // test.
  EXPECT_EQ(pictures, expected);
}

TEST_F(M62, LightsViewAndBrakeFactor) {
  EXPECT_EQ(CabLightColor, 0xddffffu);
  EXPECT_FLOAT_EQ(CabLightY, 7.8f);
  EXPECT_DOUBLE_EQ(CabViewZ, 0.05);
  EXPECT_FLOAT_EQ(DriverEyeX, 0.675f);
  EXPECT_FLOAT_EQ(DriverEyeY, 6.71f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.35f);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 12.0f);
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(M62, AsFoundDrawsAndTheReadyState) {
  // The diesel level is a variable of this unit, so the shared check is given a function to read
  // it along with the unit's own ready function.
  CheckAsFoundDrawsAndTheReadyState(&M62MakeReady, &Level);
}

TEST_F(M62, RegisteredForType1462) {
  // Designated initialisers must follow the order in which the struct declares its members, so a
  // new entry goes in at its declared place.
  orvtest::ExpectUnitRow(1462, {
                                   .Load = &M62Load,
                                   .Free = &M62Free,
                                   .MakeReady = &M62MakeReady,
                                   .HandleInput = &M62HandleInput,
                                   .StepEverySecond = &M62StepEverySecond,
                                   .StepEquipment = &M62StepEquipment,
                                   .StepPneumatics = &M62StepPneumatics,
                                   .StepOutputs = &M62StepOutputs,
                                   .DrawCab = &M62DrawCab,
                                   .DrawOverlay = &M62DrawOverlay,
                               });
}

}  // namespace
}  // namespace m62test
