// The 2ES5K's load: what it registers, in which order and state (models, textures, sounds, air
// system, sections, running gear, handbrakes, pages, sheets, breakers, controls and relay
// pictures), the random starts, the ready state, and its row of the unit table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "tests/locos/es5k/es5k_fixture.h"
#include "tests/locos/shared/unit_load_checks.h"
#include "tests/locos/shared/unit_row.h"

namespace es5ktest {
namespace {

using orvtest::CallFiles;

// Both safety devices are loaded in one test, each pass starting from a cleared call list, so the
// file names and their order are those of one load. The lists are compared by position, which
// matters because with the KLUB the name saut occurs twice, at index 8 and at index 16.
TEST_F(Es5k, TwentyModelsElevenTexturesByTheSafetyDevice) {
  for (bool klub : {true, false}) {
    SCOPED_TRACE(klub ? "KLUB" : "Klub2");
    engine_.ClearCalls();
    Load(klub ? "001" : "060", klub);
    const std::vector<std::string> models = CallFiles(engine_, "LoadModel");
    const char* expected[] = {"pult",
                              "2es5k_a",
                              "cab",
                              "kontroller",
                              "reversivka",
                              "strelka_amp",
                              "strelka_man_black",
                              "strelka_man_red",
                              klub ? "saut" : "alsmu",
                              "msud",
                              "tumb1",
                              "night_prib",
                              "tumb2",
                              "kontr_skor",
                              "lights",
                              "lamp_tm",
                              "saut",
                              "lamp_s1",
                              "lamp_red",
                              "lamp_green",
                              "2es5k_b"};
    ASSERT_EQ(models.size(), std::size(expected));
    const std::string number = klub ? "data/2es5k/001/" : "data/2es5k/060/";
    // Index 9 is msud, the one model taken from the common folder; the rest come from the folder
    // of the unit's number. Only the end of each path is compared, so what stands before data/
    // does not matter.
    for (std::size_t i = 0; i < models.size(); ++i)
      EXPECT_TRUE(models[i].ends_with((i == 9 ? std::string("data/2es5k/") : number) + expected[i] + ".dmd"))
          << models[i];
    // Section 2's body is no entry of the unit's list.
    EXPECT_EQ(LocoModelCount, 20);
    ASSERT_EQ(LocoTextureCount, 11);
    const std::vector<std::string> tga = CallFiles(engine_, "LoadTGATexture");
    ASSERT_EQ(tga.size(), 2u);
    EXPECT_TRUE(tga[0].ends_with(number + "kuzov.tga"));
    EXPECT_TRUE(tga[1].ends_with(number + "cab.tga"));
    const std::vector<std::string> bmp = CallFiles(engine_, "LoadTextureFromFile");
    const std::string t4 = klub ? "saut.bmp" : "alsmu.bmp";
    const std::vector<std::string> first = {number + "pult.bmp", number + t4,       "2es5k/msud1.bmp",
                                            "2es5k/msud3.bmp",   "2es5k/msud4.bmp", "2es5k/msud5.bmp",
                                            "2es5k/msud6.bmp",   "2es5k/msud7.bmp", "2es5k/msud2.bmp"};
    // The load may read further bitmaps after these nine, so only the head of the list is fixed;
    // msud2 comes last in it, after msud7.
    ASSERT_GE(bmp.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(bmp[i].ends_with(first[i])) << bmp[i];
    EXPECT_EQ(LocoSections[2].BodyTexture, LocoTextures[2]);
    const auto targets = engine_.Calls("CreateTextureToRenderIn");
    // Each load has to make one target and no more; its size is compared as text because the
    // engine records the arguments as strings.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].args.at(0), "518");
    EXPECT_EQ(targets[0].args.at(1), "389");
    EXPECT_EQ(Es5kDisplayTexture, 777u);
  }
}

TEST_F(Es5k, AirSystemSectionsAndRunningGear) {
  // The tables checked here are used from slot 1, and a slot is not an id: the third air volume
  // carries id 8, and the end cock, id 3, sits in slot 1.
  Load();
  ASSERT_EQ(AirVolumeCount, 6);
  const struct {
    std::int32_t id;
    float volume, pressure;
  } volumes[] = {{1, 20, 5}, {2, 10, 5}, {8, 1800, 7}, {17, 20, 0}, {91, 40, 0}, {92, 40, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(AirVolumes[static_cast<std::size_t>(i + 1)].Id, volumes[i].id);
    EXPECT_FLOAT_EQ(AirVolumes[static_cast<std::size_t>(i + 1)].Volume, volumes[i].volume);
    EXPECT_FLOAT_EQ(AirVolumes[static_cast<std::size_t>(i + 1)].Pressure, volumes[i].pressure);
  }
  ASSERT_EQ(AirCockCount, 3);
  EXPECT_EQ(AirCocks[1].Id, 3u);
  EXPECT_EQ(AirCocks[2].Id, 1u);
  EXPECT_EQ(AirCocks[3].Id, 2u);
  // Slot 2 holds id 1, the key cock, which has to start open. The vent cock, id 2 in slot 3, is
  // left out because its start is drawn at random.
  EXPECT_EQ(AirCocks[2].Open, 1);
  EXPECT_EQ(EndCockId, 3);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);
  // Gauges: four pressures, then the first wheelset's currents and the first bogie's set point.
  ASSERT_EQ(GaugeCount, 11);
  // Addresses are compared, not readings: a gauge keeps a pointer to the live value, so one bound
  // to the wrong volume fails even while both hold the same pressure.
  EXPECT_EQ(Gauges[2].Value, &AirVolumes[2].Pressure);
  EXPECT_EQ(Gauges[5].Value, &Wheelsets[1].MotorCurrent);
  EXPECT_EQ(Gauges[6].Value, &Wheelsets[1].FieldCurrent);
  EXPECT_EQ(Gauges[7].Value, &Bogies[1].Setpoint);
  EXPECT_EQ(Gauges[8].Value, &Es5kGaugeValue1);
  EXPECT_EQ(Gauges[11].Value, &Es5kGaugeValue4);
  ASSERT_EQ(LocoSectionCount, 2);
  EXPECT_EQ(LocoSections[1].SectionParam2, 150601u);
  EXPECT_EQ(LocoSections[2].SectionParam2, 150602u);
  EXPECT_EQ(LocoSections[1].ChargeElementId, 20101u);
  EXPECT_EQ(LocoSections[2].ChargeElementId, 20102u);
  ASSERT_EQ(BogieCount, 4);
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
  ASSERT_EQ(WheelsetCount, 8);
  for (int w = 1; w <= 8; ++w) {
    EXPECT_EQ(Wheelsets[static_cast<std::size_t>(w)].MotorCode, 23152) << w;
    EXPECT_EQ(Wheelsets[static_cast<std::size_t>(w)].Texture, Wheelsets[1].Texture) << w;
  }
  for (int b = 2; b <= 4; ++b) EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Texture, Bogies[1].Texture);
  ASSERT_EQ(HandbrakeCount, 2);
  EXPECT_EQ(HandbrakeIndex[4], 1);
  EXPECT_EQ(HandbrakeIndex[5], 2);
  EXPECT_FLOAT_EQ(CabLightX, 0.83f);
  EXPECT_FLOAT_EQ(DriverEyeY, 6.62f);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 16.0f);
}

TEST_F(Es5k, PagesSheetsBreakersControlsAndRelayPictures) {
  // The full load comes first and the weak one follows in the same fixture. Apart from the sheets
  // both passes expect the same counts, so tables that grew from one load to the next would fail
  // on the second pass.
  for (bool weak : {false, true}) {
    SCOPED_TRACE(weak ? "weak computer" : "full");
    Load("001", true, weak);
    ASSERT_EQ(CabPageCount, 7);
    // Pages 3, 5 and 7 show the pictures of pages 2, 4 and 6.
    for (int p : {3, 5, 7})
      EXPECT_EQ(CabPages[static_cast<std::size_t>(p)].Texture, CabPages[static_cast<std::size_t>(p - 1)].Texture);
    EXPECT_EQ(SchemeSheetCount, weak ? 0 : 2);
    // The display's target is made on a weak computer too.
    EXPECT_EQ(Es5kDisplayTexture, 777u);
    ASSERT_EQ(BreakerCount, 40);
    EXPECT_EQ(Breakers[1].Id, 1962101u);
    EXPECT_EQ(Breakers[2].Id, 1962102u);
    EXPECT_EQ(Breakers[27].Id, 1963601u);  // the table's order, not the ids'
    EXPECT_EQ(Breakers[29].Id, 1963501u);
    for (int i = 1; i <= 40; ++i) {
      const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
      EXPECT_EQ(b.Kind, 3);
      EXPECT_EQ(E(b.Id).Load, 100) << b.Id;
    }
    ASSERT_EQ(CabControlCount, 28);
    EXPECT_EQ(ControlIndexOf(19111), 23);
    EXPECT_EQ(ControlIndexOf(19132), 28);
    // Index 0 means that no control has this id; filled slots start at 1, so 0 cannot be mistaken
    // for one.
    EXPECT_EQ(ControlIndexOf(91112), 0);
    EXPECT_EQ(ControlIndexOf(91212), 0);
    for (std::uint32_t id : {195912u, 195812u, 192912u, 192312u}) EXPECT_EQ(Control(id).ClickSound, 0) << id;
    for (std::uint32_t id : {19203u, 192019u}) EXPECT_EQ(Control(id).ClickSound, 1) << id;
    for (std::uint32_t id : {195612u, 193112u, 31112u, 32112u}) EXPECT_EQ(Control(id).Position, 1) << id;
    EXPECT_EQ(Control(192021).MaxPosition, 2);
    // The selector pictures: loaded for the first, copied by the five after it.
    for (std::uint32_t id : {19112u, 19121u, 19122u, 19131u, 19132u})
      for (int k = 2; k <= 4; ++k)
        EXPECT_EQ(Control(id).PositionTextures[static_cast<std::size_t>(k)],
                  Control(19111).PositionTextures[static_cast<std::size_t>(k)]);
    // Without this the comparison above would also pass if no picture had loaded, since all six
    // controls would then hold 0.
    EXPECT_NE(Control(19111).PositionTextures[2], 0);
    ASSERT_EQ(PanelSwitchCount, 62);
    std::map<int, int> perPage;
    for (int i = 1; i <= 62; ++i) {
      const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
      ++perPage[s.Page];
      for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(s.Textures[static_cast<std::size_t>(k)], PanelSwitches[1].Textures[static_cast<std::size_t>(k)]);
      EXPECT_EQ(s.Textures[0], 0);
      EXPECT_EQ(s.Textures[4], 0);
      EXPECT_EQ(s.UsesPosition1, 1);
      EXPECT_EQ(s.UsesPosition2, 0);
    }
    EXPECT_EQ(perPage[6], 32);
    EXPECT_EQ(perPage[7], 30);
    // At 86, 1009: 1222112 alone, then 1222156 and 1222256, then 1222134 and 1222234.
    EXPECT_EQ(PanelSwitches[37].Id, 1222112u);
    EXPECT_EQ(PanelSwitches[38].Id, 1222156u);
    EXPECT_EQ(PanelSwitches[39].Id, 1222256u);
    EXPECT_EQ(PanelSwitches[1].Inverted, 1);
    EXPECT_EQ(PanelSwitches[1].Id, 1201134u);
    EXPECT_EQ(PanelSwitches[2].Id, 1201234u);
    EXPECT_EQ(PlanCabZone2[3], 310);
  }
}

// Loads with chosen draws: the vent cock, the handbrakes and the breakers take theirs in that
// order, the clock re-seed between the cock and the handbrakes.
class Es5kDraws : public Es5k {
 protected:
  // The stub's functions hold references to locals of the test body, so the stub is taken off
  // before the base class tears down, even if the body was left early.
  void TearDown() override {
    SetRandomStub({});
    Es5k::TearDown();
  }
};

TEST_F(Es5kDraws, StartStatesAndTheReadyState) {
  struct Case {
    const char* what;
    // The same number means different things: the vent cock opens on 1 and stays shut on 5 and 19,
    // while 0 is what applies a handbrake and switches a breaker off. The last case shows that 19
    // for the cock and the breakers and 1 for the handbrakes change nothing.
    std::int32_t cock, handbrake, breaker;  // the draw each takes
    int open, applied, on;
  } cases[] = {
      {"all at their likely starts", 5, 2, 7, 0, 0, 1},
      {"cock open, handbrakes applied, breakers off", 1, 0, 0, 1, 1, 0},
      {"the cock's other draws keep it shut", 19, 1, 19, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int reseeds = 0;
    SetRandomStub({.Draw =
                       [&](std::int32_t n) {
                         // The cock and the breakers both ask for a draw out of 20, so the
                         // argument cannot tell them apart. The clock re-seed lies between them:
                         // with none yet the draw is the cock's, after it a breaker's. A draw with
                         // any other argument is taken as a handbrake's. If the load changed its
                         // order, the cases would hand out the wrong values.
                         if (n == 20) return reseeds == 0 ? c.cock : c.breaker;
                         return c.handbrake;
                       },
                   .Reseed = [&] { ++reseeds; }});
    Load();
    // The choice made in the stub holds only if the load re-seeds exactly once.
    EXPECT_EQ(reseeds, 1);
    EXPECT_EQ(Cock(2).Open, c.open);
    for (int h = 1; h <= 2; ++h) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Applied, c.applied);
    for (int b = 1; b <= 40; ++b) EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].State, c.on);
    // A tripped breaker, an applied handbrake and an open vent cock: the ready state mends all.
    Breakers[3].State = 0;
    // Cleared by hand so that the later check can tell switching on from re-arming: State has to
    // come back as 1 while Armed keeps this 0.
    Breakers[3].Armed = 0;
    Handbrakes[2].Applied = 1;
    Cock(2).Open = 1;
    // Position 2 is away from where the ready state puts the selectors, so finding them at 1
    // afterwards proves that the call moved them.
    for (std::uint32_t id : {19111u, 19112u, 19121u, 19122u, 19131u, 19132u}) Control(id).Position = 2;
    Es5kMakeReady();
    EXPECT_EQ(Cock(2).Open, 0);
    EXPECT_EQ(Cock(3).Open, 0);  // the others untouched
    // The key cock is open from the load on, so closing every cock instead of the vent cock alone
    // would fail here.
    EXPECT_EQ(Cock(1).Open, 1);
    for (int h = 1; h <= 2; ++h) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Applied, 0);
    for (int b = 1; b <= 40; ++b) EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].State, 1);
    EXPECT_EQ(Breakers[3].Armed, 0);  // the ready state switches on, it does not re-arm
    for (std::uint32_t id : {19111u, 19112u, 19121u, 19122u, 19131u, 19132u}) EXPECT_EQ(Control(id).Position, 1);
    EXPECT_EQ(Control(19201).Position, 0);
    SetRandomStub({});
  }
}

TEST_F(Es5k, StartStateOddsOverManyLoads) {
  // Away from the circuit files: the draws do not depend on them, and the replay is the slow part.
  orvtest::TempDir empty;
  orvtest::ScopedCwd away(empty.Path());
  // Seeded once, outside the loop: the same 2000 loads come up in each run, yet each load draws
  // further along the sequence.
  SetRandomSeed(20261219);
  int open = 0, applied = 0, off = 0;
  constexpr int kLoads = 2000;
  for (int n = 0; n < kLoads; ++n) {
    // The clock re-seed would make the run unrepeatable: keep the sequence instead.
    SetRandomStub({.Draw = {}, .Reseed = [] {}});
    Load();
    open += Cock(2).Open;
    for (int h = 1; h <= 2; ++h) applied += Handbrakes[static_cast<std::size_t>(h)].Applied;
    for (int b = 1; b <= 40; ++b) off += Breakers[static_cast<std::size_t>(b)].State == 0;
  }
  SetRandomStub({});
  // 1/20 of the cocks, 1/3 of the handbrakes, 1/20 of the breakers, within about four sigma.
  EXPECT_NEAR(open / double(kLoads), 0.05, 0.02);
  // Two handbrakes a load give 4000 draws. One sigma is the root of (1/3 * 2/3) / 4000, about
  // 0.0075, so 0.03 is four of them; for the cock's 2000 draws it is about 0.0049 against 0.02.
  EXPECT_NEAR(applied / double(2 * kLoads), 1.0 / 3, 0.03);
  EXPECT_NEAR(off / double(40 * kLoads), 0.05, 0.005);
}

TEST(Es5kUnit, TheRowOfTheUnitTable) {
  orvtest::ExpectUnitRow(23152, {.Load = &Es5kLoad,
                                 .Free = &Es5kFree,
                                 .MakeReady = &Es5kMakeReady,
                                 .HandleInput = &Es5kHandleInput,
                                 .StepEverySecond = &Es5kStepEverySecond,
                                 .StepEquipment = &Es5kStepEquipment,
                                 .StepPneumatics = &Es5kStepPneumatics,
                                 .StepOutputs = &Es5kStepOutputs,
                                 .DrawSection = &Es5kDrawSection,
                                 .DrawCab = &Es5kDrawCab,
                                 .DrawOverlay = &Es5kDrawOverlay});
  // The row is looked up again for the fields the expectation above does not name, the display
  // renderers and the folder.
  const TLocoUnit* row = FindLocoUnit(23152);
  ASSERT_NE(row, nullptr);
  // The MSUD is the one display rendered into a texture.
  EXPECT_EQ(row->RenderDisplay[0], &Es5kRenderDisplay);
  EXPECT_EQ(row->RenderDisplay[1], nullptr);
  EXPECT_STREQ(row->Folder, "es5k");
}

}  // namespace
}  // namespace es5ktest
