// The 2TE10U's circuits on the unit bench: the program's own start-up loads the unit (type 21014)
// through Te10uLoad and makes it ready; the unit's own steps set the drum, oil-pressure and
// reverser contacts and run the diesel generators. Each diesel starts from its
// start switch and button in either order, keeps running on its oil pressure, stops with its
// start switch; the sections follow the notch; the invariants hold throughout.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/core/running_gear.h"
#include "sim/locos/te10u/te10u.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

class Te10uBench : public ::testing::Test {
 protected:
  void SetUp() override {
    Te10uResetVariables();
    bench_ = std::make_unique<orvbench::UnitBench>(
        orvbench::BenchOptions{.TypeCode = Te10uTypeCode,
                               .Line = {.Kind = orvbench::LineKind::Level, .Electrification = 0},
                               .PressZWhenAsked = true,
                               .Settings = {{"LocNum", "001"}}});
    ASSERT_TRUE(bench_->Start()) << bench_->Error();
  }
  void TearDown() override {
    for (const orvbench::Breach& b : bench_->Breaches()) ADD_FAILURE() << b.Text();
    bench_.reset();
    Te10uResetVariables();
  }

  int F(std::uint32_t id) { return bench_->Element(id).Flow; }
  bool StartCircuitComplete(int s) {
    for (std::uint32_t id : Te10uStartCircuit[s])
      if (F(id) != 1) return false;
    return true;
  }
  static float Running(int s) { return (s == 0 ? Te10uDiesel1Running : Te10uDiesel2Running).load(); }

  // Start switch on, start button held until the diesel runs, then let go.
  void StartDiesel(int s) {
    const std::uint32_t startSwitch = s == 0 ? Te10uStartSwitch1Id : Te10uStartSwitch2Id;
    const std::int32_t button = orvbench::KeyCode(s == 0 ? "J" : "K");
    bench_->SetControl(startSwitch, 1);
    bench_->RunPasses(2);
    bench_->KeyDown(button);
    EXPECT_TRUE(bench_->RunUntil([&] { return StartCircuitComplete(s); }, 15.0)) << "section " << s + 1;
    // The oil pump runs from the first pass the button is held; the starters after the timer.
    EXPECT_TRUE(bench_->RunUntil([&] { return Running(s) == 1.0f; }, 5.0)) << "section " << s + 1;
    bench_->RunPasses(3);
    bench_->KeyUp(button);
    bench_->RunPasses(5);
  }

  std::unique_ptr<orvbench::UnitBench> bench_;
};

TEST_F(Te10uBench, EachDieselStartsHoldsAndStopsInEitherOrder) {
  for (const auto& order : {std::initializer_list<int>{1, 0}, std::initializer_list<int>{0, 1}}) {
    for (int s : order) {
      SCOPED_TRACE("section " + std::to_string(s + 1));
      StartDiesel(s);
      // Held by the oil pressure once the button is let go; the other diesel runs on.
      EXPECT_EQ(Running(s), 1.0f);
      EXPECT_EQ(F(Te10uRunHoldingCoil[s]), 1);
      EXPECT_EQ(bench_->Element(Te10uOilPressureContact[s]).Contact, 1);
      EXPECT_EQ(F(Te10uStartCircuit[s][0]), 0);  // the starter has dropped
    }
    EXPECT_EQ(Running(0), 1.0f);
    EXPECT_EQ(Running(1), 1.0f);
    // The start switches stop them.
    for (int s : order) {
      bench_->SetControl(s == 0 ? Te10uStartSwitch1Id : Te10uStartSwitch2Id, 0);
      EXPECT_TRUE(bench_->RunUntil([&] { return Running(s) == 0.0f; }, 2.0)) << "section " << s + 1;
      EXPECT_EQ(F(Te10uRunHoldingCoil[s]), 0);
    }
    bench_->RunFor(10.0);  // both diesels run down
  }
}

TEST_F(Te10uBench, TheStartButtonAloneCranksNothing) {
  bench_->KeyDown(orvbench::KeyCode("J"));
  bench_->KeyDown(orvbench::KeyCode("K"));
  bench_->RunFor(15.0);
  EXPECT_EQ(Te10uDieselRpm1.load(), 0.0f);
  EXPECT_EQ(Te10uDieselRpm2.load(), 0.0f);
  EXPECT_EQ(F(312001), 0);
  EXPECT_EQ(F(312002), 0);
}

TEST_F(Te10uBench, SectionsFollowTheNotchWithTheReverserSet) {
  StartDiesel(1);
  StartDiesel(0);
  // The hint line's order: reverser, then the safety device and the two circuit switches.
  bench_->SetControl(Te10uReverserHandleId, 1);
  for (std::uint32_t id : {1505u, Te10uControlSwitchYId, Te10uControlSwitchUId}) bench_->SetControl(id, 1);
  bench_->RunFor(1.2);  // the reversers follow their coils once a second
  EXPECT_EQ(F(301), 1);
  EXPECT_EQ(F(302), 1);
  EXPECT_EQ(F(150001), 0);
  EXPECT_EQ(F(150002), 0);
  for (int notch = 0; notch <= 15; ++notch) {
    SCOPED_TRACE("notch " + std::to_string(notch));
    Te10uControllerNotch = static_cast<std::int8_t>(notch);
    bench_->RunPasses(3);
    EXPECT_EQ(LocoSections[1].ControllerPosition, static_cast<float>(notch));
    EXPECT_EQ(LocoSections[2].ControllerPosition, static_cast<float>(notch));
    for (int s = 0; s < 2; ++s) {
      const int expected = notch >= 1 ? 1 : 0;
      EXPECT_EQ(F(Te10uExcitationCoils[s][0]), expected) << "section " << s + 1;
      EXPECT_EQ(F(Te10uExcitationCoils[s][1]), expected) << "section " << s + 1;
      for (int k = 1; k <= 6; ++k) EXPECT_EQ(F(Te10uContactorCoil(s + 1, k)), expected) << "section " << s + 1;
    }
  }
  // Reverse: the other coil, and the position contacts follow.
  Te10uControllerNotch = 0;
  bench_->SetControl(Te10uReverserHandleId, -1);
  bench_->RunFor(1.2);
  EXPECT_EQ(F(301), 0);
  EXPECT_EQ(F(150001), 1);
  EXPECT_EQ(F(150002), 1);
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(Bogies[3].Direction, -1);
  Te10uControllerNotch = 1;
  bench_->RunFor(1.2);
  EXPECT_EQ(F(17101), 1);
  EXPECT_EQ(F(17102), 1);
  // Neutral: no reverser coil, the contactors stay with the last direction's contacts.
  const orvbench::ScheduleCheck check = bench_->CheckScheduleSufficiency();
  EXPECT_TRUE(check.Sufficient()) << check.Text();
}

}  // namespace
