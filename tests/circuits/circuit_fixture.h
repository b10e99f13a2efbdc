#pragma once
// Common ground of the circuit tests: empty tables with the contact-wire supply (100) and the
// return node (999) registered first, as the start-up does; an electrified segment under the
// train with line voltage; a fake sound sink that counts the relay clicks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_eval.h"
#include "sim/main/equipment_step.h"
#include "tests/sound/fake_sound_sink.h"

namespace orvtest {

inline constexpr int kRelaySlot = 11;

// Expected state of one element.
struct ElementState {
  std::uint32_t Id;
  int Potential;
  int Flow;
  int Contact;
};

class CircuitTest : public ::testing::Test {
 public:  // the case tables build their circuits with the helpers below
  void SetUp() override {
    ResetAll();
    // A short electrified track under the train.
    for (auto& track : TrackSegments) track.assign(4, TTrackSegment{});
    for (int s = 1; s <= 3; ++s) {
      TTrackSegment& seg = TrackSegments[1][static_cast<std::size_t>(s)];
      seg.X1 = 100.0f * static_cast<float>(s - 1);
      seg.X2 = 100.0f * static_cast<float>(s);
      seg.Heading = 90.0f;
      seg.Length2D = seg.Length3D = 100.0f;
      seg.Electrification = 3;
      seg.NextLink = s < 3 ? s + 1 : -2;
      seg.PrevLink = s > 1 ? s - 1 : -1;
    }
    TrackSegments[2] = TrackSegments[1];
    TrackSegmentCount = 3;
    CurrentSegment = 1;
    Route = 1;
    CatenaryVoltage = 3.3;
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    ResetCircuitTables();
    ResetCabTables();
    ResetRunningGear();
    ResetPneumatics();
    ResetResourceLists();
    Jumpers = {};
    JumperCount = 0;
    ElectricalLoad = 0;
    ElectricalLoadDivisor = 0;
    GotoSegment = 0;
    KeyRepeatDelay = 0;
    CurrentPage = 0;
    CatenaryVoltage = 0;
    for (auto& track : TrackSegments) track.clear();
    TrackSegmentCount = 0;
    CurrentSegment = 0;
  }

  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }

  // A plain element: id fed by parent, with its load and contact.
  static void Add(std::uint32_t id, std::int32_t parent, std::uint8_t load = 0, std::uint8_t contact = 1) {
    RegisterCircuitElement(id, parent, load, contact, 0, 0, 0, 0);
  }

  static void Passes(int n) {
    for (int i = 0; i < n; ++i) RunEquipmentStep();
  }

  // A jumper wire between two new terminal pins on the given elements.
  static void AddJumper(std::uint32_t elementA, std::uint32_t elementB) {
    AddTerminalPin(10, 10, elementA, 1, 5);
    AddTerminalPin(20, 20, elementB, 1, 5);
    ++JumperCount;
    Jumpers[static_cast<std::size_t>(JumperCount)] = {TerminalPinCount - 1, TerminalPinCount, 1};
  }

  int Clicks() { return sink_->Slots[kRelaySlot].Plays; }

  static void ExpectStates(const std::vector<ElementState>& expected, const std::string& where) {
    for (const ElementState& x : expected) {
      const TCircuitElement& e = E(x.Id);
      EXPECT_EQ(int{e.Potential}, x.Potential) << where << ": potential of " << x.Id;
      EXPECT_EQ(int{e.Flow}, x.Flow) << where << ": flow of " << x.Id;
      EXPECT_EQ(int{e.Contact}, x.Contact) << where << ": contact of " << x.Id;
    }
  }

  ScopedFakeSoundSink sink_;
};

}  // namespace orvtest
