// The ChS8's air system, models and sounds as its load registers them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/support/fake_engine.h"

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
  EXPECT_EQ(Gauges[17].Value, &Voltmeter);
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

}  // namespace
}  // namespace orvtest::chs8
