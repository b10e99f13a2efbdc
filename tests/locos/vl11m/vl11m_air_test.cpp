// The VL11M's air step: the governor's hysteresis, the main reservoir's leak, and the release
// position of the independent valve venting the distributor's working chamber.
#include <gtest/gtest.h>

#include "tests/locos/vl11m/vl11m_fixture.h"

namespace vl11mtest {
namespace {

TEST_F(Vl11m, TheGovernorAsksBelow7Point5AndStopsAbove9) {
  struct Row {
    float pressure;
    int before, after;
  };
  // Between the limits, and at them exactly, the request keeps its value.
  for (const Row& r :
       {Row{6.0f, 0, 1}, {7.49f, 0, 1}, {7.6f, 0, 0}, {7.6f, 1, 1}, {9.0f, 1, 1}, {9.01f, 1, 0}, {9.5f, 0, 0}}) {
    SetVolumePressure(Air(8), r.pressure);
    Vl11mCompressorRequest = static_cast<std::int8_t>(r.before);
    Vl11mStepPneumatics();
    EXPECT_EQ(Vl11mCompressorRequest, r.after) << r.pressure << " from " << r.before;
  }
}

TEST_F(Vl11m, TheMainReservoirLeaksSlowlyWithEverythingOff) {
  SetVolumePressure(Air(8), 9.0f);
  const float before = Air(8).Pressure;
  Vl11mStepPneumatics();
  const float leak = before - Air(8).Pressure;
  EXPECT_GT(leak, 0.0f);
  EXPECT_LT(leak, 0.01f);
}

TEST_F(Vl11m, TheReleasePositionVentsTheWorkingChamber) {
  TAirVolume& chamber = LocoSections[1].Brake.WorkingChamber;
  chamber.Pressure = 5.0f;
  IndependentValvePosition = 0.0f;
  Vl11mStepPneumatics();
  const float kept = chamber.Pressure;
  IndependentValvePosition = -1.0f;
  chamber.Pressure = kept;
  Vl11mStepPneumatics();
  EXPECT_LT(chamber.Pressure, kept);
  for (int i = 0; i < 2000; ++i) Vl11mStepPneumatics();
  EXPECT_GE(chamber.Pressure, 0.0f);
  EXPECT_LT(chamber.Pressure, 0.1f);
}

}  // namespace
}  // namespace vl11mtest
