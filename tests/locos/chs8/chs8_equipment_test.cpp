// The ChS8's air system, models and sounds as its load registers them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs8 {
namespace {

class Chs8Equipment : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    NoAir = 0;
  }
  static void Reset() {
    ResetRunningGear();
    ResetPneumatics();
    ResetCabTables();
    ResetResourceLists();
    EndCockId = 0;
    BrakePipeVentCockId = 0;
    KeyCockId = 0;
  }
  static TAirVolume& Volume(std::int32_t id) { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))]; }
};

TEST_F(Chs8Equipment, AirSystem) {
  Chs8BuildPneumatics();
  EXPECT_EQ(AirCockCount, 57);
  EXPECT_EQ(EndCockId, 9854);
  EXPECT_EQ(BrakePipeVentCockId, 9851);
  EXPECT_EQ(KeyCockId, 9841);
  EXPECT_EQ(AirVolumeCount, 76);
  EXPECT_EQ(SolenoidValveCount, 43);
  EXPECT_EQ(GaugeCount, 17);
  // Cocks that never draw: the end cock and the key cock start closed, 9922 open.
  for (int i = 1; i <= AirCockCount; ++i) {
    const TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
    if (c.Id == 9854 || c.Id == 9841 || c.Id == 10103) {
      EXPECT_EQ(c.Open, 0) << c.Id;
    }
    if (c.Id == 9922 || c.Id == 10131) {
      EXPECT_EQ(c.Open, 1) << c.Id;
    }
  }
  EXPECT_FLOAT_EQ(Volume(902).Pressure, 9.0f);
  EXPECT_EQ(Volume(950).SwitchElementId, 360112u);
  EXPECT_FLOAT_EQ(Volume(950).SwitchOffPressure, 0.6f);
  EXPECT_EQ(Volume(9061).SwitchElementId, 60031u);
  // Valves: the inverse ones keep their sign, their own volume goes by the id without it.
  EXPECT_EQ(SolenoidValves[1].Id, -3481);
  EXPECT_NE(AirVolumeIndexOf(3481), 0);
  EXPECT_FLOAT_EQ(Volume(39801).Volume, 5.0f);
  EXPECT_FLOAT_EQ(Volume(39802).Volume, 5.0f);
  EXPECT_FLOAT_EQ(Volume(15801).Volume, 0.5f);
  const float slow = Volume(15802).Volume;
  EXPECT_TRUE(slow == 0.5f || slow == 1.5f) << slow;
  EXPECT_FLOAT_EQ(Volume(15902).Volume, slow);
  EXPECT_EQ(Volume(2821).SwitchElementId, 28011u);
  EXPECT_EQ(Volume(2822).SwitchElementId, 28012u);
  EXPECT_FLOAT_EQ(Volume(2822).SwitchPressure, 2.0f);
  // Gauges read the live values: a pressure, the bogie set point, the kV meter.
  EXPECT_EQ(Gauges[1].Value, &Volume(902).Pressure);
  EXPECT_EQ(Gauges[8].Value, &Bogies[1].Setpoint);
  EXPECT_EQ(Gauges[9].Value, &Wheelsets[5].MotorCurrent);
  EXPECT_EQ(Gauges[17].Value, &Chs8VoltmeterValue);
  EXPECT_EQ(Gauges[6].Page, 15);
}

TEST_F(Chs8Equipment, NoAirEmptiesTheVolumesButNotTheValves) {
  NoAir = 1;
  Chs8BuildPneumatics();
  for (int i = 1; i <= AirVolumeCount; ++i) EXPECT_EQ(AirVolumes[static_cast<std::size_t>(i)].Pressure, 0.0f) << i;
  EXPECT_FLOAT_EQ(Volume(39801).Volume, 5.0f);
}

TEST_F(Chs8Equipment, ModelsAndTexturesKeepTheirPlaces) {
  FakeEngine engine;
  engine.SetResult("LoadModel", 5);
  engine.SetResult("LoadTextureFromFile", 7);
  Chs8LoadCabModels();
  EXPECT_EQ(LocoModelCount, 41);
  EXPECT_EQ(LocoTextureCount, 18);
  for (int t : {2, 5, 8, 9, 10}) EXPECT_EQ(LocoTextures[static_cast<std::size_t>(t)], 0) << t;
  for (int t : {1, 3, 4, 6, 11, 18}) EXPECT_NE(LocoTextures[static_cast<std::size_t>(t)], 0) << t;
}

// The as-found states come from the program's generator: every draw below answers `draw`, and
// the log keeps the draws' bounds with "R" for each reseed.
TEST_F(Chs8Equipment, TheDrawsDecideTheStartStates) {
  struct Case {
    int draw;
    int cocksOpen;    // of 57: 6 always open, 30 mostly open, 15 mostly closed, 6 always closed
    int breakersOn;   // of 46 drawn, the two battery switches always off
    float drumValve;  // own volume of 15802 and 15902
    int converter;    // the Unipuls hum loaded
  } cases[] = {{0, 6, 0, 0.5f, 1}, {1, 51, 46, 0.5f, 2}, {3, 36, 46, 1.5f, 2}, {19, 36, 46, 0.5f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("every draw " + std::to_string(c.draw));
    Reset();
    ResetCircuitTables();
    ResetResourceLists();
    std::vector<std::string> log;
    SetRandomStub({[&](std::int32_t n) {
                     log.push_back(std::to_string(n));
                     return c.draw;
                   },
                   [&] { log.push_back("R"); }});
    ScopedFakeSoundSink sink;
    {
      ScopedCwd cwd(DistDir());
      RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
      RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
      Chs8BuildScheme();
      Chs8RegisterBreakers();
      Chs8BuildPneumatics();
      Chs8LoadSounds();
    }
    SetRandomStub({});

    int open = 0, on = 0;
    for (int i = 1; i <= AirCockCount; ++i) open += AirCocks[static_cast<std::size_t>(i)].Open;
    for (int i = 3; i <= BreakerCount; ++i) on += Breakers[static_cast<std::size_t>(i)].State;
    EXPECT_EQ(open, c.cocksOpen);
    EXPECT_EQ(on, c.breakersOn);
    EXPECT_EQ(Breakers[1].State + Breakers[2].State, 0);
    EXPECT_FLOAT_EQ(Volume(15802).Volume, c.drumValve);
    EXPECT_FLOAT_EQ(Volume(15902).Volume, c.drumValve);
    EXPECT_FLOAT_EQ(Volume(15801).Volume, 0.5f);
    EXPECT_EQ(MissingFileCount, 0);
    // Which hum went into slot 23: the same file loaded into the spare slot 31 matches it.
    {
      ScopedCwd cwd(DistDir());
      LoadSoundSlot(c.converter == 1 ? "Data\\sound\\chs8\\unipuls1.wav" : "Data\\sound\\chs8\\unipuls2.wav", 31,
                    false);
    }
    ASSERT_FALSE(sink->Slots[31].Samples.empty());
    EXPECT_EQ(sink->Slots[23].Samples, sink->Slots[31].Samples);

    // One reseed before the drawn breakers, one before the cocks, one before the drum's draw, one
    // before the hum: 46 breakers, 45 drawn cocks, the drum, the hum.
    std::string expected = "R";
    for (int i = 0; i < 46; ++i) expected += " 20";
    expected += " R";
    for (int i = 0; i < 45; ++i) expected += " 20";
    expected += " R 5 R 2";
    std::string got;
    for (const std::string& d : log) got += (got.empty() ? "" : " ") + d;
    EXPECT_EQ(got, expected);
  }
  SetRandomStub({});
  ResetCircuitTables();
  ResetResourceLists();
}

}  // namespace
}  // namespace orvtest::chs8
