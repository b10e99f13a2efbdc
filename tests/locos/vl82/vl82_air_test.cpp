// The VL82M's air system: what the load registers, and one table of the air step's cases, each
// from the same quiet start (cocks in their working states, main reservoir at 8.0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/locos/vl82/vl82_fixture.h"

namespace vl82test {
namespace {

// Load has to come before Quiet, which looks the cocks and controls up by id. Quiet does not put
// back everything: the brake cylinders, the brake pipes and the governor's contact keep their
// values, so a test that calls it again without a new Load must set those itself.
class Vl82Air : public Vl82 {
 protected:
  // Cocks as in service, volumes as given, controls of the pantograph supply at 1.
  void Quiet() {
    for (std::uint32_t id : {111u, 112u, 811u, 812u, 851u, 852u, 41u, 51u, 31u, 871u, 872u, 9991u, 9992u})
      Cock(id).Open = 1;
    // Shut: the end cock 22, the vent 21, the drains, and cocks 881 and 882, without which volumes
    // 5 and 6 get no air.
    for (std::uint32_t id : {22u, 881u, 882u, 21u, 9993u, 9994u}) Cock(id).Open = 0;
    // A three-way cock has positions 0 to 2. At 0 it feeds from volume 3, at 2 from the main
    // reservoir, and at 1, the quiet state, from neither.
    Cock(Vl82ThreeWayCock1).Open = 1;
    Cock(Vl82ThreeWayCock2).Open = 1;
    // At 1 the pantograph supply takes the pressure of volume 3; at 0 it is emptied.
    Control(1101).Position = 1;
    Control(1102).Position = 1;
    for (int i = 1; i <= AirVolumeCount; ++i) AirVolumes[static_cast<std::size_t>(i)].Pressure = 0;
    // These come after the loop that empties each volume. The pipe volumes 1 and 2 stand at 5.0,
    // and the main reservoir at 8.0 lies between the governor's limits of 7.5 and 9.0, so its
    // contact is not switched.
    Air(1).Pressure = Air(2).Pressure = 5.0f;
    Air(8).Pressure = 8.0f;
    IndependentValvePosition = 0.0f;
    BrakeValveCode = ValveTrain;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Vl82StepPneumatics();
  }
};

TEST_F(Vl82Air, RegistersVolumesCocksValvesAndGauges) {
  Load("001");
  struct Volume {
    std::int32_t id;
    float volume, pressure;
    std::uint32_t element;
  };
  // The rows are in the order of registration, not of id. The ids are labels and not indexes:
  // volume 33 sits fourth and volume 8 eleventh.
  const Volume volumes[] = {{1, 20, 5, 0},   {2, 10, 5, 0},  {3, 10, 0, 51},   {33, 10, 0, 0},     {4, 10, 0, 52},
                            {44, 10, 0, 0},  {5, 55, 0, 0},  {6, 55, 0, 0},    {71, 20, 0, 43112}, {72, 20, 0, 43212},
                            {8, 1800, 7, 0}, {17, 40, 0, 0}, {24501, 1, 0, 0}, {24502, 1, 0, 0}};
  // The registered tables count from 1, so row i of the expected list belongs to entry i + 1.
  for (int i = 0; i < 14; ++i) {
    const TAirVolume& v = AirVolumes[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(v.Id, volumes[i].id);
    EXPECT_EQ(v.Volume, volumes[i].volume) << v.Id;
    EXPECT_EQ(v.Pressure, volumes[i].pressure) << v.Id;
    EXPECT_EQ(v.SwitchElementId, volumes[i].element) << v.Id;
  }
  EXPECT_EQ(Air(3).SwitchOffPressure, 2.0f);
  EXPECT_EQ(Air(71).SwitchPressure, 6.0f);

  // Section 1's three-way cock has its own id, between cock 112 and section 2's cock 32.
  const std::uint32_t order[] = {22, 111, 112, 30, 32,  881, 882,  811,  812,  851, 852,
                                 41, 51,  21,  31, 871, 872, 9991, 9992, 9993, 9994};
  for (int i = 0; i < 21; ++i) EXPECT_EQ(AirCocks[static_cast<std::size_t>(i + 1)].Id, order[i]);
  EXPECT_EQ(Cock(30).Page, 10);
  EXPECT_EQ(Cock(30).X, 352);
  EXPECT_EQ(Cock(30).Y, 475);
  // Cock 30 takes the states 0, 1 and 2, unlike the two-state cock 31 below.
  EXPECT_EQ(Cock(30).MaxState, 2);
  EXPECT_EQ(Cock(30).Open, 0);
  EXPECT_EQ(Cock(32).Page, 11);
  EXPECT_EQ(Cock(31).Page, 2);
  EXPECT_EQ(Cock(31).MaxState, 1);
  EXPECT_EQ(EndCockId, 22);
  EXPECT_EQ(BrakePipeVentCockId, 21);
  EXPECT_EQ(KeyCockId, 31);

  EXPECT_EQ(SolenoidValves[1].Id, 24501);
  EXPECT_EQ(SolenoidValves[1].FromVolumeId, 33u);
  EXPECT_EQ(SolenoidValves[1].ToVolumeId, 811u);  // its cock
  EXPECT_EQ(SolenoidValves[2].FromVolumeId, 44u);

  // The addresses are compared, not the values: a gauge points at the live field and so follows it
  // without being updated.
  EXPECT_EQ(Gauges[4].Value, &Air(17).Pressure);
  EXPECT_EQ(Gauges[5].Page, 10);
  EXPECT_EQ(Gauges[7].Value, &Wheelsets[1].MotorCurrent);
  EXPECT_EQ(Gauges[8].Value, &Wheelsets[8].MotorCurrent);
  EXPECT_EQ(Gauges[9].Value, &DcVoltmeter);
  EXPECT_EQ(Gauges[10].Value, &AcVoltmeter);
  EXPECT_EQ(Gauges[12].Value, &Air(72).Pressure);
  EXPECT_FLOAT_EQ(Gauges[12].Scale, 0.65f);
}

TEST_F(Vl82Air, NoAirStartsEveryVolumeEmpty) {
  // Goes through the load by hand because NoAir must be set after the reset and before the load
  // that reads it. Without it the load would start volumes 1, 2 and 8 with pressure.
  ResetUnitWorld();
  NoAir = 1;
  SetLocNum("001");
  RegisterMainProgramElements();
  Vl82Load();
  for (int i = 1; i <= AirVolumeCount; ++i) EXPECT_EQ(AirVolumes[static_cast<std::size_t>(i)].Pressure, 0.0f);
}

TEST_F(Vl82Air, StepCases) {
  // One row of the table: setUp changes the quiet start, the step runs the given number of times,
  // and check looks at the result. The fixture is passed in for the rows that count sounds.
  struct Case {
    std::string name;
    bool ept;
    std::function<void(Vl82Air&)> setUp;
    int steps;
    std::function<void(Vl82Air&)> check;
  };
  // Many rows shut the cocks of feeds they do not test, so that the pressure they check has only
  // one possible source or loss.
  const Case cases[] = {
      {"governor closes below 7.5", true,
       [](Vl82Air&) {
         Air(8).Pressure = 7.4f;
         E(23012).Contact = 0;
       },
       1, [](Vl82Air&) { EXPECT_EQ(E(23012).Contact, 1); }},
      {"governor opens above 9.0", true,
       [](Vl82Air&) {
         Air(8).Pressure = 9.2f;
         E(23012).Contact = 1;
       },
       1, [](Vl82Air&) { EXPECT_EQ(E(23012).Contact, 0); }},
      {"governor keeps its state between", true, [](Vl82Air&) { E(23012).Contact = 0; }, 1,
       [](Vl82Air&) { EXPECT_EQ(E(23012).Contact, 0); }},
      {"auxiliary reservoir fills to about 5.0", true, [](Vl82Air&) { Air(8).Pressure = 9.0f; }, 400,
       [](Vl82Air&) {
         // Orifice 20 can overshoot within one pass, but the feed stops from 5.0 up.
         EXPECT_GT(Air(3).Pressure, 4.8f);
         EXPECT_LT(Air(3).Pressure, 6.0f);
         EXPECT_GT(Air(4).Pressure, 4.8f);
         // The main reservoir has a volume of 1800 against 10 for volume 3, so filling the small
         // reservoirs costs it little.
         EXPECT_GT(Air(8).Pressure, 8.0f);
       }},
      {"auxiliary reservoir never feeds back", true,
       [](Vl82Air&) {
         // Shut so that the main-switch reservoirs draw nothing from volume 3. Its 6.0 must then
         // stay exact although the main reservoir, at 3.0, is lower.
         Cock(871).Open = Cock(872).Open = 0;
         Air(8).Pressure = 3.0f;
         Air(3).Pressure = 6.0f;
       },
       50,
       [](Vl82Air&) {
         EXPECT_EQ(Air(3).Pressure, 6.0f);
         EXPECT_LE(Air(8).Pressure, 3.0f);
       }},
      {"cock 851 shut: no feed", true,
       [](Vl82Air&) {
         Cock(851).Open = 0;
         Air(8).Pressure = 9.0f;
       },
       50, [](Vl82Air&) { EXPECT_EQ(Air(3).Pressure, 0.0f); }},
      {"cock 30 at 0 feeds volume 5 from volume 3", true,
       [](Vl82Air&) {
         // Leaves volumes 3 and 5 to share their air with no other feed. With 10 units at 4.0
         // spread over 10 + 55, they meet near 40 / 65 = 0.62, so the check asks for more than 0.4
         // and for nearly equal pressures.
         Cock(851).Open = Cock(871).Open = 0;
         Cock(881).Open = 1;
         Cock(30).Open = 0;
         Air(3).Pressure = 4.0f;
       },
       400,
       [](Vl82Air&) {
         EXPECT_GT(Air(5).Pressure, 0.4f);
         EXPECT_LE(Air(5).Pressure, 4.0f);
         EXPECT_NEAR(Air(5).Pressure, Air(3).Pressure, 0.1f);
       }},
      {"cock 30 at 2 feeds volume 5 from the main reservoir", true,
       [](Vl82Air&) {
         Cock(851).Open = Cock(871).Open = 0;
         Cock(881).Open = 1;
         // Volume 3 holds only 4.0, so a volume 5 above 4.5 must have been filled from the main
         // reservoir, and the unchanged 4.0 shows that volume 3 gave nothing.
         Cock(30).Open = 2;
         Air(3).Pressure = 4.0f;
       },
       400,
       [](Vl82Air&) {
         EXPECT_GT(Air(5).Pressure, 4.5f);
         EXPECT_EQ(Air(3).Pressure, 4.0f);
       }},
      {"cock 30 at 1 feeds nothing", true,
       [](Vl82Air&) {
         Cock(881).Open = 1;
         Cock(30).Open = 1;
         Air(3).Pressure = 4.0f;
       },
       50, [](Vl82Air&) { EXPECT_EQ(Air(5).Pressure, 0.0f); }},
      {"cock 881 shut: cock 30 feeds nothing", true,
       [](Vl82Air&) {
         // Cock 30 is set to its main reservoir feed, so the shut cock 881 is what keeps volume 5
         // empty.
         Cock(30).Open = 2;
         Air(3).Pressure = 4.0f;
       },
       50, [](Vl82Air&) { EXPECT_EQ(Air(5).Pressure, 0.0f); }},
      {"cock 32 at 2 feeds volume 6 of section 2", true,
       [](Vl82Air&) {
         // The same feed for section 2, through its own cocks 882 and 32. Volume 5 must stay
         // empty, which shows that the sections are fed separately.
         Cock(882).Open = 1;
         Cock(32).Open = 2;
       },
       100,
       [](Vl82Air&) {
         EXPECT_GT(Air(6).Pressure, 1.0f);
         EXPECT_EQ(Air(5).Pressure, 0.0f);
       }},
      {"the key cock does not select a feed", true,
       [](Vl82Air&) {
         Cock(881).Open = 1;
         Cock(30).Open = 1;
         // The key cock is open while cock 30 stands at 1. If the key cock's state chose the feed,
         // air would appear in volume 5.
         Cock(31).Open = 1;
         Air(3).Pressure = 4.0f;
       },
       20, [](Vl82Air&) { EXPECT_EQ(Air(5).Pressure, 0.0f); }},
      {"pantograph supply takes volume 3 and empties at once", true,
       [](Vl82Air&) {
         // Keeps the main reservoir from raising volume 3, so that the supply can be compared with
         // exactly 4.5.
         Cock(851).Open = 0;
         Air(3).Pressure = 4.5f;
         Control(1102).Position = 0;
         Air(44).Pressure = 3.0f;
       },
       1,
       [](Vl82Air&) {
         EXPECT_EQ(Air(33).Pressure, 4.5f);
         EXPECT_EQ(Air(44).Pressure, 0.0f);
       }},
      {"main-switch reservoir fills from the main reservoir", true, [](Vl82Air&) { Air(8).Pressure = 9.0f; }, 300,
       [](Vl82Air&) {
         // Volume 3 stops being fed from 5.0 up, so the reservoirs pass 6.0 on main reservoir air.
         // For volume 71 that is also the switch pressure registered at the load.
         EXPECT_GT(Air(71).Pressure, 6.0f);
         EXPECT_GT(Air(72).Pressure, 6.0f);
       }},
      {"cock 871 shut: reservoir 71 stays empty", true, [](Vl82Air&) { Cock(871).Open = 0; }, 100,
       [](Vl82Air&) {
         EXPECT_EQ(Air(71).Pressure, 0.0f);
         EXPECT_GT(Air(72).Pressure, 0.0f);
       }},
      {"safety valve above 10.0", true,
       [](Vl82Air& t) {
         // With the feeds shut, only the safety valve and the small leak can lower the main
         // reservoir.
         Cock(851).Open = Cock(852).Open = Cock(871).Open = Cock(872).Open = 0;
         Air(8).Pressure = 10.5f;
         // Clears the sounds counted so far, so that a play in slot 8 comes from these steps.
         t.Sound().ClearCounts();
       },
       200,
       [](Vl82Air& t) {
         EXPECT_LE(Air(8).Pressure, 10.0f);
         // The valve must also close again: it brings 10.5 down to 10.0 or just under and does not
         // go on venting.
         EXPECT_GT(Air(8).Pressure, 9.5f);
         EXPECT_GT(t.Sound().Slots[8].Plays, 0);
       }},
      {"no safety valve at exactly 10.0", true,
       [](Vl82Air& t) {
         Air(8).Pressure = 10.0f;
         t.Sound().ClearCounts();
       },
       1, [](Vl82Air& t) { EXPECT_EQ(t.Sound().Slots[8].Plays, 0); }},
      {"independent valve release: orifice 4 with EPT", true,
       [](Vl82Air&) {
         IndependentValvePosition = -1.0f;
         // Cocks 111 and 112 are shut so that the independent valve does not reach the cylinders
         // and the release alone acts on them.
         Cock(111).Open = Cock(112).Open = 0;
         LocoSections[1].Brake.BrakeCylinder.Pressure = 3.0f;
         LocoSections[2].Brake.BrakeCylinder.Pressure = 3.0f;
       },
       10,
       [](Vl82Air&) {
         const float p = LocoSections[1].Brake.BrakeCylinder.Pressure;
         EXPECT_LT(p, 3.0f);
         // The lower bound tells the orifices apart. After the same ten steps the wider one,
         // without EPT, has to be under 1.5, while this one is still above 2.0.
         EXPECT_GT(p, 2.0f);
         // The release vents section 1 only, so section 2 keeps its 3.0 exactly.
         EXPECT_EQ(LocoSections[2].Brake.BrakeCylinder.Pressure, 3.0f);
       }},
      {"independent valve release: orifice 10 without EPT", false,
       [](Vl82Air&) {
         IndependentValvePosition = -1.0f;
         Cock(111).Open = Cock(112).Open = 0;
         LocoSections[1].Brake.BrakeCylinder.Pressure = 3.0f;
       },
       10, [](Vl82Air&) { EXPECT_LT(LocoSections[1].Brake.BrakeCylinder.Pressure, 1.5f); }},
      {"cock 111 shut keeps section 1's cylinder", true,
       [](Vl82Air&) {
         Cock(111).Open = 0;
         LocoSections[1].Brake.BrakeCylinder.Pressure = 2.0f;
       },
       20, [](Vl82Air&) { EXPECT_EQ(LocoSections[1].Brake.BrakeCylinder.Pressure, 2.0f); }},
      {"one brake pipe: section 2 and volume 2 copy section 1", true,
       [](Vl82Air&) {
         // Three different pressures, so that it shows which one is copied: volume 2 and section 2
         // must both move to section 1's 4.2.
         LocoSections[1].Brake.BrakePipe.Pressure = 4.2f;
         LocoSections[2].Brake.BrakePipe.Pressure = 1.0f;
         Air(2).Pressure = 0;
       },
       1,
       [](Vl82Air&) {
         // Copied before the distributors take their share of the pipe.
         EXPECT_NEAR(Air(2).Pressure, LocoSections[1].Brake.BrakePipe.Pressure, 0.1f);
         // Well above the 1.0 it started from, with room below 4.2 for what the distributors draw
         // after the copy.
         EXPECT_GT(LocoSections[2].Brake.BrakePipe.Pressure, 3.0f);
       }},
      {"drains lose the main reservoir faster", true,
       [](Vl82Air&) {
         Cock(851).Open = Cock(852).Open = Cock(871).Open = Cock(872).Open = 0;
         // One open drain must take the reservoir from 8.0 to under 7.7 in 50 steps. The leak
         // alone, in the next row, leaves it above 7.9 after as many.
         Cock(9994).Open = 1;
       },
       50, [](Vl82Air&) { EXPECT_LT(Air(8).Pressure, 7.7f); }},
      {"leak only", true, [](Vl82Air&) { Cock(851).Open = Cock(852).Open = Cock(871).Open = Cock(872).Open = 0; }, 50,
       [](Vl82Air&) {
         EXPECT_LT(Air(8).Pressure, 8.0f);
         EXPECT_GT(Air(8).Pressure, 7.9f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh load for each row, so that no pressure or contact carries over. Number "001" gives a
    // locomotive with EPT and "042" one without.
    Load(c.ept ? "001" : "042");
    Quiet();
    c.setUp(*this);
    Steps(c.steps);
    c.check(*this);
  }
}

// The order of the air step, one pass each from the quiet start. With the handle at release and
// the locomotive's cylinder standing at the automatic brake's demand, the valve aims at that
// demand before the release vents it, so the cylinder stays. With the key cock shut, the end
// cock open and no train, section 2 takes the pipe before the train's pipe step vents it and the
// gauge volume after. The governor reads a main reservoir a hair above 9 before the section feeds
// draw on it, and the pantograph supply takes volume 3 as the feed of the same pass left it (the
// main-switch reservoirs, which draw on volume 3 after it, shut). With
// nothing drawing on it, the leak brings a main reservoir a hair above 10 under it before the
// safety valve looks.
TEST_F(Vl82Air, StepOrderTheValveBeforeTheReleaseThePipeBeforeItsGaugeTheGovernorBeforeTheFeeds) {
  TWagon& s1 = LocoSections[1].Brake;
  TWagon& s2 = LocoSections[2].Brake;
  Load("001");
  Quiet();
  Cock(111).Open = Cock(112).Open = 0;
  IndependentValvePosition = -1.0f;
  s1.BrakeCylinder.Pressure = 2.0f;
  // Volume 17 holds the demand the valve aims at and starts equal to the cylinder. If the release
  // vented first, the valve would aim at the lower pressure and volume 17 would leave 2.0.
  Air(17).Pressure = 2.0f;
  Steps(1);
  // Makes sure that the release did vent in this pass; otherwise an unchanged volume 17 would
  // prove nothing about the order.
  ASSERT_LT(s1.BrakeCylinder.Pressure, 2.0f);
  EXPECT_EQ(Air(17).Pressure, 2.0f) << "the valve aimed at the demand before the release vented it";
  IndependentValvePosition = 0.0f;
  s1.BrakeCylinder.Pressure = 0.0f;  // from here the independent valve draws on nothing

  Quiet();
  Cock(111).Open = Cock(112).Open = Cock(31).Open = 0;
  Cock(22).Open = 1;
  WagonsAmount = 0;
  // Both pipes start equal, so a copy made after the venting would show as a section 2 pressure
  // below 5.0.
  s1.BrakePipe.Pressure = s2.BrakePipe.Pressure = 5.0f;
  Air(2).Pressure = 0.0f;
  Steps(1);
  ASSERT_LT(s1.BrakePipe.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(Air(2).Pressure, s1.BrakePipe.Pressure) << "the gauge shows the pipe after the train's pipe step";
  EXPECT_FLOAT_EQ(s2.BrakePipe.Pressure, 5.0f) << "section 2 took the pipe before it";

  Quiet();
  for (std::uint32_t id : {871u, 872u, 31u, 111u, 112u}) Cock(id).Open = 0;
  // The smallest float above 9.0. The first draw of a feed brings it under the limit, so the
  // contact opens only if the governor looked before that; looking later, it would find the
  // pressure between its limits and keep the 1.
  Air(8).Pressure = std::nextafter(9.0f, 10.0f);
  E(23012).Contact = 1;
  Steps(1);
  ASSERT_LT(Air(8).Pressure, 9.0f);
  EXPECT_EQ(E(23012).Contact, 0) << "the governor read the main reservoir before the feeds drew on it";
  // Quiet emptied volume 3, so its pressure here comes from this pass. Were it still 0, the
  // equality below would hold whatever the order.
  ASSERT_GT(Air(3).Pressure, 0.0f);
  EXPECT_EQ(Air(33).Pressure, Air(3).Pressure) << "the pantograph supply takes the feed of this pass";

  Quiet();
  for (std::uint32_t id : {851u, 852u, 871u, 872u, 31u, 111u, 112u}) Cock(id).Open = 0;
  // The count so far is kept and compared afterwards, because the passes before this one are not
  // cleared from it.
  const int blows = Sound().Slots[8].Plays;
  // The smallest float above 10.0, so that a single leak brings it to the limit or under. A valve
  // that looked before the leak would still see it above 10.0 and blow.
  Air(8).Pressure = std::nextafter(10.0f, 11.0f);
  Steps(1);
  EXPECT_LE(Air(8).Pressure, 10.0f);
  EXPECT_EQ(Sound().Slots[8].Plays, blows) << "the safety valve reads the main reservoir after the leak";
}

}  // namespace
}  // namespace vl82test
