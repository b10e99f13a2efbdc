// The 2TE10U's load: the tables it fills and their order, the circuits of both sections with
// their timers and control-worked contacts, the sheets, the cold start, the receiver window and
// the ready state.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/loco_units.h"
#include "sim/main/circuit_eval.h"
#include "tests/locos/te10u/te10u_fixture.h"

namespace te10utest {
namespace {

int NonZeroTimerLimits() {
  int n = 0;
  for (const TElementTimer& t : ElementTimers) n += t.Limit != 0 ? 1 : 0;
  return n;
}

int LinesOnSheet(int sheet) {
  int n = 0;
  for (int i = 1; i <= SchemeLineCount; ++i) n += SchemeLines[static_cast<std::size_t>(i)].Sheet == sheet ? 1 : 0;
  return n;
}

TEST_F(Te10u, BothSectionsCircuitsWithTheirTimers) {
  Load("001");
  EXPECT_EQ(CircuitElementCount - 2, 819);
  EXPECT_EQ(CircuitLinkCount, 160);
  EXPECT_EQ(SchemeLineCount, LinesOnSheet(1) + LinesOnSheet(2));
  EXPECT_EQ(SchemeSheetCount, 2);
  EXPECT_EQ(SchemeSheets[1].Name, ORV_CP1251("1 секция"));
  EXPECT_EQ(SchemeSheets[2].Name, ORV_CP1251("2 секция"));
  EXPECT_EQ(SchemeSheets[2].Texture, SchemeSheets[1].Texture);

  EXPECT_EQ(NonZeroTimerLimits(), 6);
  for (std::uint32_t section : {1u, 2u}) {
    EXPECT_EQ(ElementTimers[183100 + section].Limit, -100);
    EXPECT_EQ(ElementTimers[183200 + section].Limit, -50);
    EXPECT_EQ(ElementTimers[183300 + section].Limit, 14);
  }
  // The section roots feed the sections' circuits from their batteries.
  EXPECT_EQ(LocoSections[1].SectionParam2, 8291u);
  EXPECT_EQ(LocoSections[2].SectionParam2, 8292u);
  EXPECT_EQ(E(8291).ParentId, 8291);
  EXPECT_EQ(E(8292).ParentId, 8292);
  // Section 2's start circuit is fed from section 1's start button 1752.
  EXPECT_EQ(E(14142).ParentId, 14211);
  // The breakers' elements take the breaker's load and open with it.
  for (std::uint32_t id : {1401u, 1402u, 1501u, 1502u, 11301u}) {
    EXPECT_EQ(E(id).Load, 100) << id;
    EXPECT_EQ(E(id).Contact, 0) << id;
  }
  EXPECT_FALSE(Declared(11302));
  // What the counts leave undeclared stays so.
  for (std::uint32_t id : {822701u, 822702u, 822202u, 11711u, 11712u}) EXPECT_FALSE(Declared(id)) << id;
}

TEST_F(Te10u, ReverserHandleWorksItsThreeContacts) {
  Load("001");
  struct Case {
    int position;
    int c112, c156, c134;
  };
  for (const Case& c : {Case{-1, 1, 1, 0}, Case{0, 0, 0, 0}, Case{1, 1, 0, 1}}) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    Control(Te10uReverserHandleId).Position = static_cast<std::int8_t>(c.position);
    UpdateControlContacts();
    EXPECT_EQ(E(1212112).Contact, c.c112);
    EXPECT_EQ(E(1212156).Contact, c.c156);
    EXPECT_EQ(E(1212134).Contact, c.c134);
  }
}

TEST_F(Te10u, TimedRelaysPickUpAndReleaseOnTheirPasses) {
  Load("001");
  // 183101: its make contact closes in the 101st pass with current and opens in the first without.
  E(183101).Flow = 1;
  for (int pass = 1; pass <= 100; ++pass) {
    UpdateTimedContacts();
    ASSERT_EQ(E(1831112).Contact, 0) << "pass " << pass;
  }
  UpdateTimedContacts();
  EXPECT_EQ(E(1831112).Contact, 1);
  E(183101).Flow = 0;
  UpdateTimedContacts();
  EXPECT_EQ(E(1831112).Contact, 0);

  // 183201: its break contact opens in the 51st pass with current.
  E(183201).Flow = 1;
  for (int pass = 1; pass <= 50; ++pass) {
    UpdateTimedContacts();
    ASSERT_EQ(E(1832112).Contact, 1) << "pass " << pass;
  }
  UpdateTimedContacts();
  EXPECT_EQ(E(1832112).Contact, 0);
  E(183201).Flow = 0;
  UpdateTimedContacts();
  EXPECT_EQ(E(1832112).Contact, 1);

  // 183301: both contacts close at once; without current they run down the one counter: 1833134
  // opens in the 7th pass, 1833112 in the 8th.
  E(183301).Flow = 1;
  UpdateTimedContacts();
  EXPECT_EQ(E(1833112).Contact, 1);
  EXPECT_EQ(E(1833134).Contact, 1);
  E(183301).Flow = 0;
  for (int pass = 1; pass <= 8; ++pass) {
    UpdateTimedContacts();
    EXPECT_EQ(E(1833134).Contact, pass < 7 ? 1 : 0) << "pass " << pass;
    EXPECT_EQ(E(1833112).Contact, pass < 8 ? 1 : 0) << "pass " << pass;
  }
}

TEST_F(Te10u, TablesInTheirOrder) {
  Load("001");
  EXPECT_EQ(LocoModelCount, 20);
  EXPECT_EQ(LocoTextureCount, 4);
  EXPECT_EQ(LocoSectionCount, 2);
  EXPECT_EQ(BogieCount, 4);
  EXPECT_EQ(WheelsetCount, 12);
  EXPECT_EQ(HandbrakeCount, 2);
  EXPECT_EQ(CabPageCount, 5);
  EXPECT_EQ(GaugeCount, 8);
  EXPECT_EQ(AirVolumeCount, 6);
  EXPECT_EQ(AirCockCount, 3);
  EXPECT_EQ(BreakerCount, 6);
  EXPECT_EQ(CabControlCount, 16);

  const auto models = engine_.Calls("LoadModel");
  ASSERT_EQ(models.size(), 21u);
  EXPECT_EQ(models[0].args[0], "data\\2te10u\\001\\cab.dmd");
  EXPECT_EQ(models[19].args[0], "data\\2te10u\\001\\lamp.dmd");
  EXPECT_EQ(models[20].args[0], "data\\2te10u\\001\\2te10u_b.dmd");
  EXPECT_NE(LocoSections[2].BodyModel, 0);
  EXPECT_EQ(LocoSections[2].BodyTexture, LocoTextures[2]);
  EXPECT_EQ(LocoSections[1].FieldWeakeningStep, 1.0f);
  EXPECT_EQ(LocoSections[2].FieldWeakeningStep, 1.0f);

  // Bogies 1, 2 in section 1 and 3, 4 in section 2, all forward; three motors each.
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Section, b <= 2 ? 1 : 2);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Direction, 1);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].AxlesPerBogie, 3);
  }
  for (int i = 1; i <= 12; ++i) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
    const int bogie = (i + 2) / 3;
    EXPECT_EQ(w.MotorCode, Te10uTypeCode);
    EXPECT_EQ(w.Bogie, bogie) << i;
    EXPECT_EQ(w.BrakeVolumeId, bogie % 2 == 1 ? 91u : 92u) << i;
    EXPECT_EQ(w.Id, 0u);
  }

  // Cocks 3, 1, 2 in that order; the gauges' values.
  EXPECT_EQ(AirCocks[1].Id, 3u);
  EXPECT_EQ(AirCocks[2].Id, 1u);
  EXPECT_EQ(AirCocks[3].Id, 2u);
  EXPECT_EQ(EndCockId, 3u);
  EXPECT_EQ(KeyCockId, 1u);
  EXPECT_EQ(BrakePipeVentCockId, 2u);
  EXPECT_EQ(Gauges[5].Value, &Bogies[1].Setpoint);
  EXPECT_EQ(Gauges[6].Value, &Te10uMotorCurrentSum1);
  EXPECT_EQ(Gauges[7].Value, &Te10uOilPressure1);
  EXPECT_EQ(Gauges[8].Value, &Te10uOilPressure2);
  EXPECT_EQ(Gauges[7].Rate, 1.0f);

  // The pages: the machine room, then the breaker panels of both sections.
  EXPECT_EQ(CabPages[3].PlanPage, 1);
  EXPECT_EQ(CabPages[3].HotX1, 1162);
  EXPECT_EQ(CabPages[3].Texture, CabPages[2].Texture);
  EXPECT_EQ(CabPages[5].Texture, CabPages[4].Texture);
  EXPECT_EQ(PlanCabZone2[3], 244);

  // Controls in the table's order, with keys, maximum positions and clicks.
  const std::vector<std::uint32_t> order = {21511, 1751, 21521, 1752, 3,    4,    5,   20271,
                                            21201, 2051, 1505,  2351, 2352, 1212, 321, 322};
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(CabControls[k + 1].Id, order[k]) << k;
  EXPECT_EQ(Control(21511).Key, 79);
  EXPECT_EQ(Control(1751).MaxPosition, 0);
  EXPECT_EQ(Control(1751).ClickSound, 0);
  EXPECT_EQ(Control(2352).ClickSound, 1);
  EXPECT_EQ(Control(1212).Key, 0);
  EXPECT_EQ(Control(322).Page, 1);
  EXPECT_NE(Control(321).PositionTextures[3], 0);
  EXPECT_EQ(Control(322).PositionTextures, Control(321).PositionTextures);

  // Handbrakes 1 and 12 with the shared pictures.
  EXPECT_EQ(HandbrakeIndex[1], 1);
  EXPECT_EQ(HandbrakeIndex[12], 2);
  EXPECT_NE(Handbrakes[2].TextureOn, Handbrakes[2].TextureOff);

  // Warm diesels, the lights and the view.
  EXPECT_EQ(Te10uWaterTemperature1, 60.0f);
  EXPECT_EQ(Te10uOilTemperature2, 60.0f);
  EXPECT_EQ(CabLightColor, 0xddffffu);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.85f);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 10.0f);

  EXPECT_STREQ(FindLocoUnit(Te10uTypeCode)->Folder, "te10u");
  EXPECT_EQ(FindLocoUnit(Te10uTypeCode)->Load, &Te10uLoad);
}

TEST_F(Te10u, WithoutANumberTheFolderIsEmpty) {
  Load("");
  const auto models = engine_.Calls("LoadModel");
  ASSERT_FALSE(models.empty());
  EXPECT_EQ(models[0].args[0], "data\\2te10u\\\\cab.dmd");
}

TEST_F(Te10u, WeakComputerRegistersNoSheetButTheSameCircuits) {
  Load("001");
  const std::int32_t elements = CircuitElementCount, lines = SchemeLineCount, links = CircuitLinkCount;
  ResetUnitWorld();
  WeakComputer = true;
  SetLocNum("001");
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Te10uLoad();
  EXPECT_EQ(SchemeSheetCount, 0);
  EXPECT_EQ(CircuitElementCount, elements);
  EXPECT_EQ(SchemeLineCount, lines);
  EXPECT_EQ(CircuitLinkCount, links);
}

TEST_F(Te10u, ColdStartEmptiesEveryAirVolume) {
  ResetUnitWorld();
  // A volume of another part of the program, registered before the unit.
  RegisterAirVolume(500, 10.0f, 3.0f);
  NoAir = 1;
  AmbientTemperature = -12.0f;
  SetLocNum("001");
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Te10uLoad();
  for (int i = 1; i <= AirVolumeCount; ++i) EXPECT_EQ(AirVolumes[static_cast<std::size_t>(i)].Pressure, 0.0f) << i;
  for (float t : {Te10uWaterTemperature1, Te10uOilTemperature1, Te10uWaterTemperature2, Te10uOilTemperature2})
    EXPECT_EQ(t, -12.0f);
}

TEST_F(Te10u, ReceiverWindowReleasesHandbrakesAndOpensTheFirstTwoCocks) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "window" : "no window");
    ReceiverWindowShown = shown;
    // Whatever the draws: applied handbrakes and a closed end cock before the window is asked.
    Load("001");
    if (!shown) {
      EXPECT_EQ(Cock(3).Open, 0);
      EXPECT_EQ(Cock(1).Open, 0);
      continue;
    }
    EXPECT_EQ(Handbrakes[1].Applied, 0);
    EXPECT_EQ(Handbrakes[2].Applied, 0);
    EXPECT_EQ(Cock(3).Open, 1);
    EXPECT_EQ(Cock(1).Open, 1);
  }
}

TEST_F(Te10u, MakeReadyClearsTheAsFoundState) {
  Load("001");
  Cock(2).Open = 1;
  Handbrakes[1].Applied = 1;
  Handbrakes[2].Applied = 1;
  Te10uMakeReady();
  EXPECT_EQ(Cock(2).Open, 0);
  EXPECT_EQ(Handbrakes[1].Applied, 0);
  EXPECT_EQ(Handbrakes[2].Applied, 0);
  for (int i = 1; i <= BreakerCount; ++i) EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, 1) << i;
  EXPECT_EQ(Control(321).Position, 1);
  EXPECT_EQ(Control(322).Position, 1);
  // The diesels stay stopped.
  EXPECT_EQ(Te10uDiesel1Running.load(), 0.0f);
  EXPECT_EQ(Te10uDiesel2Running.load(), 0.0f);
}

}  // namespace
}  // namespace te10utest
