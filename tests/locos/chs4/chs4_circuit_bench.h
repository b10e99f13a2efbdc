#pragma once
// A bench for the ChS4 circuit description without the unit's logic: the generated description
// is replayed through the one loader, the breakers, controls and battery are registered as the
// load does, and the logic's stand-in acts around each pass of the real equipment step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_eval.h"
#include "sim/main/equipment_step.h"
#include "tests/locos/chs4/chs4_logic_stand_in.h"

namespace orvtest::chs4 {

class Chs4CircuitBench : public ::testing::Test {
 public:
  void SetUp() override {
    ResetAll();
    std::string error;
    ASSERT_TRUE(RegisterChs4Circuits(logic.CatenaryKv, &error)) << error;
  }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    ResetCircuitTables();
    ResetCabTables();
    ResetRunningGear();
    Jumpers = {};
    JumperCount = 0;
    ElectricalLoad = 0;
    ElectricalLoadDivisor = 0;
    KeyRepeatDelay = 0;
    CurrentPage = 0;
    CatenaryVoltage = 0;
    for (auto& track : TrackSegments) track.clear();
    TrackSegmentCount = 0;
    CurrentSegment = 0;
  }

  static const TCircuitElement& E(std::uint32_t id) { return ElementById(id); }

  // Passes of the equipment step with the stand-in around each; the invariants hold after each.
  void Passes(int n, const std::string& where = "") {
    for (int i = 0; i < n; ++i) {
      logic.BeforePass();
      RunEquipmentStep();
      logic.AfterPass();
      if (checkInvariants) ExpectInvariants(where);
    }
    // The state reached is the state unlimited relaxation reaches: no chain needs more passes.
    if (checkInvariants && n > 0) ExpectScheduleSufficient(where);
  }

  // What must hold after every pass of normal running.
  void ExpectInvariants(const std::string& where) {
    for (std::uint32_t id : kBreakerElements)
      EXPECT_NE(int{E(id).Flow}, 1) << where << ": breaker element " << id << " carries return current";
    for (std::uint32_t id : {15, 20, 22, 823, 50, 51, 52, 53, 54, 55, 8012, 8034, 8056, 8156, 8134, 81120, 2430, 2480})
      EXPECT_NE(int{E(id).Flow}, 2) << where << ": " << id << " lies on a return path";
    for (std::uint32_t id : {8, 145, 146}) EXPECT_EQ(int{E(id).Contact}, 0) << where << ": protection " << id;
    EXPECT_FALSE(E(25112).Contact == 1 && E(25212).Contact == 1) << where << ": both auxiliary contactors closed";
    EXPECT_EQ(int{CircuitElements[0].Potential}, 0) << where << ": record 0 energised";
    EXPECT_EQ(int{CircuitElements[0].Flow}, 0) << where << ": record 0 carries current";
  }

  // The fixed schedule reached the state that unlimited relaxation reaches from the same
  // contacts: propagates once as the step does, then again until nothing changes.
  void ExpectScheduleSufficient(const std::string& where) {
    struct Snap {
      std::int8_t P;
      std::uint8_t F;
    };
    auto seed = [] {
      for (int k = 1; k <= CircuitElementCount; ++k) {
        CircuitElements[static_cast<std::size_t>(k)].Potential = 0;
        CircuitElements[static_cast<std::size_t>(k)].Flow = 0;
      }
      TCircuitElement& supply = ElementById(100);
      if (CatenaryVoltage > 1.0) supply.Potential = supply.Flow = supply.Contact = 1;
      TCircuitElement& battery = ElementById(809);
      battery.Potential = battery.Flow = battery.Contact = 1;
      ElementById(999).Contact = 1;
      ElementById(999).Flow = 2;
    };
    auto snap = [] {
      std::vector<Snap> s;
      for (int k = 0; k <= CircuitElementCount; ++k)
        s.push_back({CircuitElements[static_cast<std::size_t>(k)].Potential,
                     CircuitElements[static_cast<std::size_t>(k)].Flow});
      return s;
    };
    std::vector<std::uint8_t> contacts;
    for (int k = 0; k <= CircuitElementCount; ++k)
      contacts.push_back(CircuitElements[static_cast<std::size_t>(k)].Contact);
    const std::vector<Snap> pass = snap();
    seed();
    RunCircuitPropagation();
    const std::vector<Snap> fixed = snap();
    for (int round = 0; round < 200; ++round) {
      const std::vector<Snap> before = snap();
      RunCircuitPropagation();
      const std::vector<Snap> after = snap();
      bool same = true;
      for (std::size_t k = 0; k < after.size(); ++k)
        same = same && after[k].P == before[k].P && after[k].F == before[k].F;
      if (same) break;
    }
    const std::vector<Snap> settled = snap();
    for (std::size_t k = 1; k < settled.size(); ++k) {
      EXPECT_EQ(int{fixed[k].P}, int{settled[k].P})
          << where << ": potential of " << CircuitElements[k].Id << " arrives only after the pass";
      EXPECT_EQ(int{fixed[k].F}, int{settled[k].F})
          << where << ": flow of " << CircuitElements[k].Id << " arrives only after the pass";
    }
    for (int k = 0; k <= CircuitElementCount; ++k) {
      TCircuitElement& e = CircuitElements[static_cast<std::size_t>(k)];
      e.Contact = contacts[static_cast<std::size_t>(k)];
      e.Potential = pass[static_cast<std::size_t>(k)].P;
      e.Flow = pass[static_cast<std::size_t>(k)].F;
    }
  }

  LogicStandIn logic;
  bool checkInvariants = true;
};

}  // namespace orvtest::chs4
