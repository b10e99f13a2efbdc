// The ED4M's load: its files in order, the air system, the cars of the train with their models
// and running gear, the make-ups it limits, the cab controls and its row of the unit table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/loco_units.h"
#include "tests/locos/ed4m/ed4m_fixture.h"

namespace ed4mtest {
namespace {

// Returns the first argument of each recorded call of the function, in call order, so that tests
// can compare by index. A call recorded without arguments throws at at(0).
std::vector<std::string> CallFiles(const orvtest::FakeEngine& engine, const char* function) {
  std::vector<std::string> files;
  for (const auto& c : engine.Calls(function)) files.push_back(c.args.at(0));
  return files;
}

// The order is a contract: the rest of the unit picks models by their place here, counted from 1.
// "pric", "motor" and "hvost" are 9, 10 and 11, the numbers given to the cars, so a file inserted
// earlier in the list would shift each later number.
TEST_F(Ed4m, ThirtyTwoModelsAndFourTexturesOfTheNumbersFolderInOrder) {
  const std::vector<std::string> files = CallFiles(engine_, "LoadModel");
  const char* expected[] = {"golova",       "cab",         "pult",       "manometers", "strelka_man", "reversivka",
                            "kontroller",   "strelka_amp", "pric",       "motor",      "hvost",       "lights",
                            "night_prib",   "raspisanie",  "lamp_bdit",  "lamp_ept_k", "lamp_ept_o",  "lamp_ept_t",
                            "lamp_sot",     "lamp_sot_h",  "lamp_rn",    "lamp_bv",    "lamp_lk_t",   "lamp_rb",
                            "lamp_preob",   "lamp_vspom",  "lamp_dveri", "tumb_proj",  "tumb_dver",   "knopka_svist",
                            "ls_kronstein", "okna"};
  // Asserted before the loop, which would otherwise read past the end of expected if the unit
  // loaded more models.
  ASSERT_EQ(files.size(), std::size(expected));
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(files[i], "data\\ed4m\\001\\" + std::string(expected[i]) + ".dmd");
  ASSERT_EQ(LocoModelCount, 32);
  ASSERT_EQ(LocoTextureCount, 4);
  const std::vector<std::string> tga = CallFiles(engine_, "LoadTGATexture");
  // Three TGA files and pult.bmp make up the four textures counted above.
  ASSERT_EQ(tga.size(), 3u);
  EXPECT_EQ(tga[0], "data\\ed4m\\001\\golova.tga");
  EXPECT_EQ(tga[1], "data\\ed4m\\001\\cab.tga");
  EXPECT_EQ(tga[2], "data\\ed4m\\001\\kuzov_vag.tga");
  const std::vector<std::string> bmp = CallFiles(engine_, "LoadTextureFromFile");
  ASSERT_GE(bmp.size(), 1u);
  EXPECT_EQ(bmp[0], "data\\ed4m\\001\\pult.bmp");
}

TEST_F(Ed4mUnloaded, AnAbsentNumberGivesEmptyNumberPathsAndTheFirstLayout) {
  // The settings keep an unused first entry, since items count from 1.
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
  // A number left from an earlier load must not survive: 200 would choose the second layout, so
  // the load has to put it back to 0.
  Ed4mLocNumber = 200;
  LoadFiveCars();
  // With no number the path keeps both separators around the empty folder name, hence two
  // backslashes in a row.
  EXPECT_EQ(CallFiles(engine_, "LoadModel").at(0), "data\\ed4m\\\\golova.dmd");
  EXPECT_EQ(Ed4mLocNumber, 0);
}

// Sounds that last as long as a key is held loop, as 18 and 20 do; the door sound in 22 and the
// click in 23 play once per change.
TEST_F(Ed4m, SoundsInTheirSlotsTheLoopsLooping) {
  struct Case {
    int slot;
    bool loop;
  };
  for (const Case c : {Case{7, true},
                       {10, false},
                       {13, true},
                       {18, true},
                       {19, true},
                       {20, true},
                       {21, true},
                       {22, false},
                       {23, false}})
    EXPECT_EQ(sound_.Slots[static_cast<std::size_t>(c.slot)].Looping, c.loop) << c.slot;
  EXPECT_TRUE(LoggedLine("Data\\sound\\ed4m\\tumbler.wav")) << "the click is loaded (and missing here)";
}

TEST_F(Ed4m, AirSystemCocksAndGauges) {
  struct Volume {
    int id;
    float volume, pressure;
  };
  // Volume 17 starts empty. It is the one that the wheelsets name as their brake volume and that
  // gauge 3 shows.
  for (const Volume v : {Volume{1, 20.0f, 5.0f}, {17, 40.0f, 0.0f}, {8, 1800.0f, 6.0f}}) {
    EXPECT_EQ(Air(v.id).Volume, v.volume) << v.id;
    EXPECT_EQ(Air(v.id).Pressure, v.pressure) << v.id;
  }
  ASSERT_EQ(AirCockCount, 3);
  const std::uint32_t order[] = {3, 1, 2};
  const std::uint8_t open[] = {0, 1, 0};
  // The cock table counts from 1 and the two expected arrays from 0, hence i - 1. Cock 3 comes
  // first in the table, and only cock 1, the key cock, starts open.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(AirCocks[static_cast<std::size_t>(i)].Id, order[i - 1]);
    EXPECT_EQ(AirCocks[static_cast<std::size_t>(i)].Open, open[i - 1]) << order[i - 1];
  }
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);
  EXPECT_EQ(EndCockId, 0) << "a multiple unit has no end cock of its own";
  ASSERT_EQ(GaugeCount, 4);
  // Gauges hold the address of a pressure, so the test compares pointers: a gauge tied to the
  // wrong volume would still pass a comparison of values whenever the two pressures happened to be
  // equal.
  EXPECT_EQ(Gauge(1).Value, &LocoSections[1].Brake.BrakePipe.Pressure);
  EXPECT_EQ(Gauge(2).Value, &Air(8).Pressure);
  EXPECT_EQ(Gauge(3).Value, &Air(17).Pressure);
  EXPECT_EQ(Gauge(4).Value, &Air(1).Pressure);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Gauge(n).Page, 0);
    EXPECT_EQ(Gauge(n).Rate, 15.0f);
    EXPECT_EQ(Gauge(n).Scale, 0.5f);
  }
}

TEST_F(Ed4m, CabConstantsAndControls) {
  EXPECT_EQ(DriverEyeX, 0.85f);
  EXPECT_EQ(DriverEyeY, 9.0f);
  EXPECT_EQ(DriverEyeZ, 3.2f);
  EXPECT_EQ(WiperLimit, 35.0f);
  EXPECT_EQ(LocoBrakeForceFactor, 10.0f);
  ASSERT_EQ(CabControlCount, 2);
  // Controls count from 1 in the order they are registered.
  const TCabControl& epk = CabControls[1];
  EXPECT_EQ(epk.Id, EmuEpkKeyId);
  EXPECT_EQ(epk.Key, kN);
  EXPECT_EQ(epk.MaxPosition, 1);
  EXPECT_EQ(epk.ClickSound, 1);
  const TCabControl& lights = CabControls[2];
  EXPECT_EQ(lights.Id, EmuHeadlightSwitchId);
  EXPECT_EQ(lights.Key, kH);
  // Positions run from 0 to 2, the three headlight settings that the input tests map to 0, 0.25
  // and 0.5.
  EXPECT_EQ(lights.MaxPosition, 2);
  EXPECT_EQ(lights.ClickSound, 1);
  for (const TCabControl* c : {&epk, &lights}) EXPECT_EQ(c->Position, 0);
  EXPECT_EQ(LocoSectionCount, 1);
}

// Loads the unit again after clearing what the last load registered.
void Reload(int cars, int motorCars, const char* number = "001") {
  // The reset comes first because the load adds its bogies, wheelsets and controls to counted
  // tables; the settings and the make-up follow it, as the load reads them.
  electrictest::ResetUnitWorld(&ResetAll);
  const TSettingsItem n{"LocNum", number, std::atoi(number), std::atof(number)};
  SettingsItems = {TSettingsItem{}, n};
  WagonsAmount = cars;
  WagonsWithCondition = motorCars;
  Ed4mLoad();
}

TEST_F(Ed4mUnloaded, TheNumberIsKeptForTheCabLayout) {
  // 163 and 164 are the two sides of the change of layout. The number is kept as an integer, while
  // the folder name uses the text of the setting, so leading zeros such as in 001 survive in the
  // path.
  for (const auto& [text, number] : {std::pair{"163", 163}, {"164", 164}, {"200", 200}}) {
    Reload(5, 2, text);
    EXPECT_EQ(Ed4mLocNumber, number) << text;
    EXPECT_EQ(CallFiles(engine_, "LoadModel").back(), "data\\ed4m\\" + std::string(text) + "\\okna.dmd");
    engine_.ClearCalls();
  }
}

TEST_F(Ed4mUnloaded, MakeUpsGiveTheirCarsRunningGearAndMass) {
  struct Case {
    int cars, motorCars;
  };
  // 5/2 is an ordinary train, 3/3 has motor cars only, 3/0 has none, and 1/1 is a single car that
  // is both first and last.
  for (const Case c : {Case{5, 2}, {3, 3}, {3, 0}, {1, 1}}) {
    Reload(c.cars, c.motorCars);
    const std::string where = std::to_string(c.cars) + "/" + std::to_string(c.motorCars);
    EXPECT_EQ(Ed4mMotorCars, c.motorCars) << where;
    for (int n = 1; n <= c.cars; ++n) {
      const TWorldObject& o = Car(n).Object;
      // The tail is tested first, so it wins over the motor cars: 5/2 gives models 10, 10, 9, 9,
      // 11, and 3/3 gives 10, 10, 11 although the last car still counts for running gear.
      const int model = n == c.cars ? 11 : n <= c.motorCars ? 10 : 9;
      EXPECT_EQ(o.Model, LocoModels[static_cast<std::size_t>(model)]) << where << " car " << n;
      EXPECT_EQ(o.Texture, LocoTextures[n == c.cars ? 1u : 4u]) << where << " car " << n;
      EXPECT_EQ(o.NightTexture, 0u) << where << " car " << n;
    }
    // The slot after the tail must be empty, which also shows that nothing of a longer train from
    // the previous case is left.
    EXPECT_EQ(Car(c.cars + 1).Object.Model, 0u) << where << ": nothing behind the tail";
    ASSERT_EQ(BogieCount, 2 * c.motorCars) << where;
    ASSERT_EQ(WheelsetCount, 4 * c.motorCars) << where;
    // Bogie 1 carries the reverser's position, so it has to start in neutral; even bogies start at
    // 1.
    for (int b = 1; b <= BogieCount; ++b) EXPECT_EQ(Bogie(b).Direction, b % 2 == 1 ? 0 : 1) << where << " bogie " << b;
    for (int w = 1; w <= WheelsetCount; ++w) {
      EXPECT_EQ(Wheelset(w).MotorCode, 3154) << where;
      EXPECT_EQ(Wheelset(w).BrakeVolumeId, 17u) << where;
      // Integer division pairs the wheelsets: 1 and 2 belong to bogie 1, 3 and 4 to bogie 2.
      EXPECT_EQ(Wheelset(w).Bogie, (w + 1) / 2) << where << " wheelset " << w;
    }
    // Motor cars weigh the same as the others here, so 5/2 comes to 200.
    EXPECT_EQ(TrainMass, 40 * c.cars) << where;
    EXPECT_EQ(WagonMass, 40) << where;
    EXPECT_EQ(WagonLength, 22.0f) << where;
    // Make-ups at the very edge of the range, such as 3/3 and 3/0, must pass without a log line.
    EXPECT_FALSE(LoggedLine("WagonsWithCondition")) << where;
    EXPECT_FALSE(LoggedLine("WagonsAmount")) << where;
  }
}

TEST_F(Ed4mUnloaded, MakeUpsOutsideTheLimitsAreLimitedAndLogged) {
  struct Case {
    int cars, motorCars;
    int carsUsed, motorCarsUsed;
    const char* logged;
  };
  // Motor cars are limited to 0 at the least and to the smaller of 10 and the number of cars at
  // the most; cars are limited to 100. The log names the value as it was set, before limiting.
  for (const Case c : {Case{12, 11, 12, 10, "WagonsWithCondition 11"},
                       {4, 6, 4, 4, "WagonsWithCondition 6"},
                       {120, 2, 100, 2, "WagonsAmount 120"},
                       {3, -1, 3, 0, "WagonsWithCondition -1"}}) {
    Reload(c.cars, c.motorCars);
    const std::string where = std::to_string(c.cars) + "/" + std::to_string(c.motorCars);
    // The limited values are written back to the settings themselves, so whatever reads them after
    // the load agrees with the cars built.
    EXPECT_EQ(WagonsAmount, c.carsUsed) << where;
    EXPECT_EQ(WagonsWithCondition, c.motorCarsUsed) << where;
    // The unit keeps its own count as well, because the setting can change after the load and
    // drawing must not go beyond the cars that were built.
    EXPECT_EQ(Ed4mMotorCars, c.motorCarsUsed) << where;
    EXPECT_EQ(BogieCount, 2 * c.motorCarsUsed) << where;
    EXPECT_EQ(WheelsetCount, 4 * c.motorCarsUsed) << where;
    EXPECT_EQ(TrainMass, 40 * c.carsUsed) << where;
    EXPECT_TRUE(LoggedLine(c.logged)) << where;
    // The tail follows the limited count: with 120 cars asked for, it is car 100.
    EXPECT_EQ(Car(c.carsUsed).Object.Model, LocoModels[11]) << where << ": the tail car";
  }
}

// Needs no loaded unit, only the table. Comparing each function's address catches two roles of the
// same signature being swapped, which the compiler would accept.
TEST(Ed4mUnit, TheRowHasEveryRoleButMakeReady) {
  const TLocoUnit* u = FindLocoUnit(Ed4mTypeCode);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Load, &Ed4mLoad);
  EXPECT_EQ(u->Free, &Ed4mFree);
  // A null entry marks a role the unit does not fill; DrawSection below is the other one.
  EXPECT_EQ(u->MakeReady, nullptr);
  EXPECT_EQ(u->HandleInput, &Ed4mHandleInput);
  EXPECT_EQ(u->StepEverySecond, &Ed4mStepEverySecond);
  EXPECT_EQ(u->StepEquipment, &Ed4mStepEquipment);
  EXPECT_EQ(u->StepPneumatics, &Ed4mStepPneumatics);
  EXPECT_EQ(u->StepOutputs, &Ed4mStepOutputs);
  EXPECT_EQ(u->DrawCars, &Ed4mDrawCars);
  EXPECT_EQ(u->DrawCab, &Ed4mDrawCab);
  EXPECT_EQ(u->DrawOverlay, &Ed4mDrawOverlay);
  EXPECT_EQ(u->DrawSection, nullptr);
}

}  // namespace
}  // namespace ed4mtest
