// The whole ChS4 KVR driven end to end on the unit bench, as the ChS4 is: its scripted drive
// (sim/locos/chs4kvr/chs4kvr.drive) with the invariants of normal running; a novice led by the
// hints to P 14 and a stop; a professional who finds breakers off and mends them on their pages;
// the locomotive with the integrated safety device (number 7); and the heating circuit's
// protection opening the main switch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs4/chs4_bench_values.h"
#include "tests/locos/shared/chs4_family_drive.h"

namespace {

using orvtest::chs4family::Chs4FamilyDrive;
using orvtest::chs4family::DriveOptions;
using orvtest::chs4family::SeededDraws;

constexpr int kProtectionHint = 181;

double HeatingTemperature() {
  const std::int16_t t = ThermalElementIndex[153];
  return t > 0 && static_cast<std::size_t>(t) < ThermalElements.size()
             ? ThermalElements[static_cast<std::size_t>(t)].Temperature
             : 0.0;
}

void DefineKvrValues(orvbench::UnitBench& bench) {
  DefineChs4Values(bench, Chs4kvrDrumPhase);
  bench.DefineValue("heating", [] { return HeatingTemperature(); });
  bench.DefineValue("overheats", [] { return double(OverheatCount); });
}

orvbench::BenchOptions KvrOptions(const std::shared_ptr<orvtest::chs4family::RunWatch>& watch) {
  orvbench::BenchOptions o = DriveOptions(Chs4kvrTypeCode, watch);
  o.Invariants.NeverFlow2.push_back(700);
  o.Invariants.StayOpen.push_back(7010);
  o.Invariants.Custom.push_back({"the heating winding stays below 100", 153, [] {
                                   return HeatingTemperature() < 100
                                              ? std::string()
                                              : "temperature " + std::to_string(HeatingTemperature());
                                 }});
  return o;
}

class Chs4kvrDrive : public Chs4FamilyDrive {};

TEST_F(Chs4kvrDrive, ScriptedDriveFromTheReadyStateToAStandByTheBrake) {
  SeededDraws(1);
  orvbench::BenchOptions options = KvrOptions(watch_);
  options.Invariants.Custom.push_back({"the electrical load stays below 150", 0, [] {
                                         return ElectricalLoad < 150 ? std::string()
                                                                     : "load " + std::to_string(ElectricalLoad);
                                       }});
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineKvrValues(bench);
  EXPECT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("chs4kvr")));
  for (const auto& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

TEST_F(Chs4kvrDrive, NoviceLedByTheHintsToP14AndAStop) {
  SeededDraws(1);
  orvbench::UnitBench bench(KvrOptions(watch_));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineKvrValues(bench);
  Start(bench, true);
  Notch(bench);
  Stop(bench);
  EXPECT_EQ(OverheatCount, 0);
  for (const auto& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// A professional finds the battery breaker off and the end cock shut, mends both on their pages
// (and the heating circuit's breaker 6000 when the fan relay's hold comes from that circuit), and
// then drives as the novice, without hints.
TEST_F(Chs4kvrDrive, ProfessionalMendsTheBatteryBreakerAndTheEndCock) {
  SetRandomStub({[](std::int32_t n) { return n == 20 ? 10 : n == 3 ? 1 : 0; }, [] {}});
  orvbench::BenchOptions options = KvrOptions(watch_);
  options.Novice = false;
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineKvrValues(bench);
  EXPECT_TRUE(bench.Hint().empty()) << bench.Hint();
  EXPECT_EQ(Breakers[static_cast<std::size_t>(BreakerIndex[8010])].State, 0);
  EXPECT_EQ(Breakers[static_cast<std::size_t>(BreakerIndex[8010])].Page, 11) << "the battery breaker's page";
  ASSERT_TRUE(bench.Click(orvbench::PageObject::Breaker, 8010));
  ASSERT_TRUE(bench.Click(orvbench::PageObject::Cock, 9712));
  bench.RunFor(2);
  ASSERT_EQ(Breakers[static_cast<std::size_t>(BreakerIndex[8010])].State, 1);
  ASSERT_EQ(AirCocks[static_cast<std::size_t>(AirCockIndexOf(9712))].Open, 1);
  Start(bench, false);
  Notch(bench);
  Stop(bench);
  EXPECT_TRUE(bench.Hint().empty()) << bench.Hint();
  for (const auto& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// The fan relay held from the heating circuit (660 or 664): the professional also switches the
// heating circuit's breaker 6000 on, or the fan relay never picks up.
TEST_F(Chs4kvrDrive, ProfessionalWithTheFanRelayHeldFromTheHeatingCircuit) {
  // Random(15) = 3 picks the heating circuit's link, Random(3) = 1 its element 664.
  SetRandomStub({[](std::int32_t n) { return n == 20 ? 10 : n == 15 ? 3 : n == 3 ? 1 : 0; }, [] {}});
  orvbench::BenchOptions options = KvrOptions(watch_);
  options.Novice = false;
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineKvrValues(bench);
  ASSERT_EQ(ElementTimers[3710].LinkedId, 664u);
  for (std::uint32_t id : {8010u, 6000u}) {
    if (Breakers[static_cast<std::size_t>(BreakerIndex[id])].State == 0) {
      ASSERT_TRUE(bench.Click(orvbench::PageObject::Breaker, id));
    }
  }
  ASSERT_TRUE(bench.Click(orvbench::PageObject::Cock, 9712));
  bench.RunFor(2);
  ASSERT_EQ(Breakers[static_cast<std::size_t>(BreakerIndex[6000])].State, 1);
  Start(bench, false);
  Notch(bench);
  Stop(bench);
  for (const auto& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// Number 7 carries the integrated safety device: the same drive to traction and a stop, the
// driver acknowledging whenever the device asks.
TEST_F(Chs4kvrDrive, IntegratedSafetyDeviceOfNumber7) {
  SeededDraws(1);
  orvbench::BenchOptions options = KvrOptions(watch_);
  options.Settings.push_back({"LocNum", "007"});
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  ASSERT_EQ(KlubInstalled, 1);
  DefineKvrValues(bench);
  Start(bench, true);
  Notch(bench);
  Stop(bench);
  for (const auto& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// A kind-2 fault on the heating circuit 700: its protection relay 7010 closes, the main switch
// opens within three passes and the hint names the protection.
TEST_F(Chs4kvrDrive, HeatingCircuitFaultOpensTheMainSwitch) {
  SeededDraws(1);
  orvbench::BenchOptions options = KvrOptions(watch_);
  options.Invariants.Custom.erase(options.Invariants.Custom.begin());  // the main switch is meant to open
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineKvrValues(bench);
  Start(bench, true);
  ASSERT_EQ(bench.Element(6).Contact, 1);
  bench.InjectFault(700, 2);
  charging_ = false;
  int relayAt = -1, openAt = -1;
  bool hinted = false;
  for (int i = 0; i < 40 && (openAt < 0 || bench.Passes() < openAt + 5); ++i) {
    bench.RunPasses(1);
    if (relayAt < 0 && bench.Element(7010).Contact == 1) relayAt = bench.Passes();
    if (openAt < 0 && bench.Element(6).Contact == 0) openAt = bench.Passes();
    hinted = hinted || HintIs(bench, kProtectionHint);
  }
  ASSERT_GE(relayAt, 0) << "7010 never closed";
  ASSERT_GE(openAt, 0) << "the main switch never opened";
  EXPECT_LE(openAt - relayAt, 3);
  EXPECT_TRUE(hinted) << "the protection's hint never showed: " << bench.Hint();
}

}  // namespace
