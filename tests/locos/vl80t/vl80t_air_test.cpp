// The VL80T's air system: what the load registers, and one table of the air step's cases, each
// from the same quiet start (cocks as loaded, the cab's key cock open, main reservoir at 8.0).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/locos/vl80t/vl80t_fixture.h"

namespace vl80ttest {
namespace {

class Vl80tAir : public Vl80t {
 protected:
  void Quiet() {
    Cock(31).Open = 1;
    for (int i = 1; i <= AirVolumeCount; ++i) AirVolumes[static_cast<std::size_t>(i)].Pressure = 0;
    Air(1).Pressure = Air(2).Pressure = 5.0f;
    Air(8).Pressure = 8.0f;
    for (int s = 1; s <= 2; ++s) {
      TWagon& b = LocoSections[static_cast<std::size_t>(s)].Brake;
      b.BrakePipe.Pressure = 5.0f;
      b.BrakeCylinder.Pressure = 0.0f;
    }
    IndependentValvePosition = 0.0f;
    BrakeValveCode = ValveTrain;
    Control(1505).Position = 1;
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Vl80tStepPneumatics();
  }
};

TEST_F(Vl80tAir, RegistersVolumesCocksValvesAndGauges) {
  Load("001");
  struct Volume {
    std::int32_t id;
    float volume, pressure;
  };
  const Volume volumes[] = {{1, 20, 5}, {2, 10, 5}, {8, 1800, 7}, {17, 40, 0}, {24501, 1, 0}, {24502, 1, 0}};
  ASSERT_EQ(AirVolumeCount, 6);
  for (int i = 0; i < 6; ++i) {
    const TAirVolume& v = AirVolumes[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(v.Id, volumes[i].id);
    EXPECT_EQ(v.Volume, volumes[i].volume) << v.Id;
    EXPECT_EQ(v.Pressure, volumes[i].pressure) << v.Id;
  }
  struct CockRow {
    std::uint32_t id;
    std::int16_t x, y;
    std::uint8_t open, turned, page;
    float scale;
  };
  const CockRow cocks[] = {{22, 1894, 346, 0, 0, 1, 0.15f},
                           {41, 0, 0, 1, 1, 0, 1.0f},
                           {51, 0, 0, 1, 1, 0, 1.0f},
                           {21, 63, 346, 0, 0, 1, 0.15f},
                           {31, 1144, 402, 0, 1, 2, 1.1f}};
  ASSERT_EQ(AirCockCount, 5);
  for (int i = 0; i < 5; ++i) {
    const TAirCock& c = AirCocks[static_cast<std::size_t>(i + 1)];
    SCOPED_TRACE("cock " + std::to_string(cocks[i].id));
    EXPECT_EQ(c.Id, cocks[i].id);
    EXPECT_EQ(c.X, cocks[i].x);
    EXPECT_EQ(c.Y, cocks[i].y);
    EXPECT_EQ(c.Open, cocks[i].open);
    EXPECT_EQ(c.Page, cocks[i].page);
    EXPECT_FLOAT_EQ(c.IconScale, cocks[i].scale);
    EXPECT_EQ(c.MaxState, 1);
  }
  EXPECT_EQ(EndCockId, 22);
  EXPECT_EQ(BrakePipeVentCockId, 21);
  EXPECT_EQ(KeyCockId, 31);

  ASSERT_EQ(SolenoidValveCount, 2);
  EXPECT_EQ(SolenoidValves[1].Id, 24501);
  EXPECT_EQ(SolenoidValves[1].FromVolumeId, 8u);
  EXPECT_EQ(SolenoidValves[1].ToVolumeId, 0u);
  EXPECT_EQ(SolenoidValves[2].Id, 24502);

  ASSERT_EQ(GaugeCount, 8);
  EXPECT_EQ(Gauges[1].Value, &Air(1).Pressure);
  EXPECT_EQ(Gauges[3].Value, &Air(8).Pressure);
  EXPECT_EQ(Gauges[4].Value, &Air(17).Pressure);
  EXPECT_EQ(Gauges[5].Value, &Wheelsets[1].MotorCurrent);
  EXPECT_EQ(Gauges[6].Value, &Wheelsets[8].MotorCurrent);
  EXPECT_EQ(Gauges[7].Value, &Vl80tVoltmeterValue);
  EXPECT_EQ(Gauges[8].Value, &Bogies[1].Setpoint);
  for (int g = 1; g <= 8; ++g) {
    EXPECT_EQ(Gauges[static_cast<std::size_t>(g)].Page, 0);
    EXPECT_EQ(Gauges[static_cast<std::size_t>(g)].Kind, g <= 4 ? 2 : 1);
    EXPECT_FLOAT_EQ(Gauges[static_cast<std::size_t>(g)].Rate, g <= 4 ? 15.0f : 3.0f);
  }
}

TEST_F(Vl80tAir, StepCases) {
  struct Case {
    std::string name;
    std::string locNum;
    std::function<void(Vl80tAir&)> setUp;
    int steps;
    std::function<void(Vl80tAir&)> check;
  };
  const Case cases[] = {
      {"the independent handle fills the cylinder", "001", [](Vl80tAir&) { IndependentValvePosition = 4.0f; }, 300,
       [](Vl80tAir&) {
         EXPECT_GT(Air(17).Pressure, 3.5f);
         EXPECT_LE(Air(17).Pressure, 4.05f);
       }},
      {"the distributor's cylinder fills it with the handle at 0", "001",
       [](Vl80tAir&) {
         Steps(600);  // the distributors charge
         BrakeValveCode = ValveEmergency;
       },
       300,
       [](Vl80tAir&) {
         // The locomotive's cylinder follows the distributor's, though the handle stays at 0.
         EXPECT_GT(LocoSections[1].Brake.BrakeCylinder.Pressure, 0.3f);
         EXPECT_GT(Air(17).Pressure, 0.5f * LocoSections[1].Brake.BrakeCylinder.Pressure);
       }},
      {"release position empties section 1's cylinder through orifice 10", "001",
       [](Vl80tAir&) {
         IndependentValvePosition = -1.0f;
         LocoSections[1].Brake.BrakeCylinder.Pressure = 3.0f;
         LocoSections[1].Brake.BrakePipe.Pressure = 5.0f;
       },
       10, [](Vl80tAir&) { EXPECT_LT(LocoSections[1].Brake.BrakeCylinder.Pressure, 1.5f); }},
      {"release position: orifice 4 in the equipped variant", "1422",
       [](Vl80tAir&) {
         IndependentValvePosition = -1.0f;
         LocoSections[1].Brake.BrakeCylinder.Pressure = 3.0f;
       },
       10,
       [](Vl80tAir&) {
         EXPECT_LT(LocoSections[1].Brake.BrakeCylinder.Pressure, 3.0f);
         EXPECT_GT(LocoSections[1].Brake.BrakeCylinder.Pressure, 1.5f);
       }},
      {"one brake pipe: section 2 and volume 2 copy section 1", "001",
       [](Vl80tAir&) {
         LocoSections[1].Brake.BrakePipe.Pressure = 4.2f;
         LocoSections[2].Brake.BrakePipe.Pressure = 1.0f;
         Air(2).Pressure = 0;
       },
       1,
       [](Vl80tAir&) {
         EXPECT_NEAR(Air(2).Pressure, LocoSections[1].Brake.BrakePipe.Pressure, 0.1f);
         EXPECT_GT(LocoSections[2].Brake.BrakePipe.Pressure, 3.0f);
       }},
      {"safety valve above 10.0", "001",
       [](Vl80tAir& t) {
         Air(8).Pressure = 10.5f;
         t.Sound().ClearCounts();
       },
       200,
       [](Vl80tAir& t) {
         EXPECT_LE(Air(8).Pressure, 10.0f);
         EXPECT_GT(t.Sound().Slots[8].Plays, 0);
       }},
      {"no safety valve at exactly 10.0", "001",
       [](Vl80tAir& t) {
         Air(8).Pressure = 10.0f;
         t.Sound().ClearCounts();
       },
       1, [](Vl80tAir& t) { EXPECT_EQ(t.Sound().Slots[8].Plays, 0); }},
      {"the main reservoir leaks", "001", [](Vl80tAir&) {}, 50,
       [](Vl80tAir&) {
         EXPECT_LT(Air(8).Pressure, 8.0f);
         EXPECT_GT(Air(8).Pressure, 7.9f);
       }},
      {"passenger distributors in the equipped variant", "1422",
       [](Vl80tAir&) {
         LocoSections[1].Brake.EptMode = 0;
         LocoSections[2].Brake.EptMode = 0;
       },
       1,
       [](Vl80tAir&) {
         EXPECT_NE(LocoSections[1].Brake.EptMode, 0);
         EXPECT_NE(LocoSections[2].Brake.EptMode, 0);
       }},
      {"freight distributors otherwise", "001",
       [](Vl80tAir&) {
         LocoSections[1].Brake.EptMode = 0;
         LocoSections[2].Brake.EptMode = 0;
       },
       1,
       [](Vl80tAir&) {
         EXPECT_EQ(LocoSections[1].Brake.EptMode, 0);
         EXPECT_EQ(LocoSections[2].Brake.EptMode, 0);
       }},
      {"KLUB on number 1155: the KON trip after 120 steps with the device off", "1155",
       [](Vl80tAir&) {
         KlubInstalled = 1;
         Control(1505).Position = 0;
         Wheelsets[1].WheelSpeedKmh = 20.0f;
       },
       125, [](Vl80tAir&) { EXPECT_LT(EpkChamberPressure, 8.0); }},
      {"no KON trip with the start-check device", "001",
       [](Vl80tAir&) {
         Control(1505).Position = 0;
         Wheelsets[1].WheelSpeedKmh = 20.0f;
       },
       125, [](Vl80tAir&) { EXPECT_EQ(KonTripTimer, 120); }},
      {"the desk scanned: cylinder empty, nothing else moves", "001",
       [](Vl80tAir&) {
         PanelScanEnabled = 1;
         Air(17).Pressure = 3.0f;
         Air(8).Pressure = 10.5f;
       },
       5,
       [](Vl80tAir&) {
         EXPECT_EQ(Air(17).Pressure, 0.0f);
         EXPECT_EQ(Air(8).Pressure, 10.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.locNum);
    Quiet();
    c.setUp(*this);
    Steps(c.steps);
    c.check(*this);
  }
}

// Cock 31 between the driver's valve and the pipe: shut, a service application leaves the pipe to
// the distributors; open, it empties the pipe with the equalising reservoir.
TEST_F(Vl80tAir, KeyCockShutLeavesThePipe) {
  float pipe[2] = {}, equalising[2] = {};
  for (int open = 0; open <= 1; ++open) {
    Load("001");
    Quiet();
    Cock(31).Open = static_cast<std::uint8_t>(open);
    BrakeValveCode = ValveService;
    Steps(50);
    pipe[open] = LocoSections[1].Brake.BrakePipe.Pressure;
    equalising[open] = Air(1).Pressure;
  }
  EXPECT_LT(equalising[0], 4.9f);
  EXPECT_NEAR(equalising[0], equalising[1], 0.3f);
  EXPECT_GT(pipe[0], pipe[1] + 0.2f);
}

// The order of the step's own parts: the desk scan ends the step before the independent valve can
// draw on the main reservoir; the gauge copy of the pipe is taken before the safety device's valve
// vents the pipe, and section 1's distributor reads the pipe after it (section 2's, with the copy
// taken before the train's pipe step, does not); the KON trip lowers the valve's chamber after the
// integrated device has run its valve, so the pass of the trip does not vent yet.
TEST_F(Vl80tAir, StepOrderTheScanFirstTheGaugeBeforeTheSafetyDeviceTheDistributorsAfterIt) {
  Load("001");
  Quiet();
  PanelScanEnabled = 1;
  IndependentValvePosition = 4.0f;
  Steps(1);
  EXPECT_EQ(Air(17).Pressure, 0.0f);
  EXPECT_EQ(Air(8).Pressure, 8.0f) << "the independent valve ran while the desk was scanned";
  PanelScanEnabled = 0;

  // One pass with every way into the pipe shut, the distributors of both sections at lap, with the
  // valve's chamber charged (no venting) and low (venting).
  const auto pass = [this](double chamber) {
    Load("001");
    Quiet();
    Cock(31).Open = Cock(22).Open = Cock(21).Open = 0;
    WagonsAmount = 0;
    for (int s = 1; s <= 2; ++s) {
      TWagon& b = LocoSections[static_cast<std::size_t>(s)].Brake;
      b.AuxReservoir.Pressure = b.WorkingChamber.Pressure = b.ReferenceChamber.Pressure = 5.0f;
      b.DischargeChamber.Pressure = 0.0f;
      b.EptAction = 1;
    }
    EpkChamberPressure = chamber;
    Steps(1);
    return Air(2).Pressure;
  };
  const float charged = pass(8.0);
  ASSERT_EQ(LocoSections[1].Brake.EptAction, 0) << "lap without the vent";
  ASSERT_EQ(LocoSections[2].Brake.EptAction, 0);
  const float vented = pass(1.0);
  ASSERT_LT(LocoSections[1].Brake.BrakePipe.Pressure, charged - 0.05f) << "the safety device's valve vents the pipe";
  EXPECT_EQ(vented, charged) << "the gauge shows the pipe before the safety device vents it";
  EXPECT_EQ(LocoSections[1].Brake.EptAction, 255) << "section 1's distributor reads the vented pipe";
  EXPECT_EQ(LocoSections[2].Brake.EptAction, 0);

  Load("1155");
  Quiet();
  KlubInstalled = 1;
  Control(1505).Position = 0;
  Wheelsets[1].WheelSpeedKmh = 20.0f;
  KonTripTimer = 1;
  EpkChamberPressure = 2.4;  // 2.47 after the valve's charging, 1.47 after the trip
  Steps(1);
  ASSERT_LT(EpkChamberPressure, 1.5) << "the KON trip";
  EXPECT_EQ(EpkSoundGain, 0.0f) << "the valve ran before the trip lowered its chamber";
}

}  // namespace
}  // namespace vl80ttest
