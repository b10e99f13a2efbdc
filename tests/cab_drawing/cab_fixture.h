#pragma once
// Shared set-up of the cab drawing tests: every shared slot holds a handle that names it (model
// slot n is 100 + n, texture slot n is 200 + n), the recording engine is bound, and the values
// the drawings read start from a known state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/world/event_table.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/support/fake_engine.h"

namespace cabtest {

inline constexpr int ModelOf(int slot) {
  return 100 + slot;
}
inline constexpr int TextureOf(int slot) {
  return 200 + slot;
}

class CabDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResourceLists();
    for (int i = 1; i <= SharedModelSlotCount; ++i) CommonModels.Append() = static_cast<std::uint16_t>(ModelOf(i));
    CommonModelCount = SharedModelSlotCount;
    for (int i = 1; i <= SharedTextureSlotCount; ++i)
      CommonTextures.Append() = static_cast<std::uint16_t>(TextureOf(i));
    CommonTextureCount = SharedTextureSlotCount;
    ResetRunningGear();
    Wheelsets = {};
    LocoSections = {};
    LocoSectionCount = 0;
    Handbrakes = {};
    HandbrakeIndex = {};
    ResetCabTables();
    FillEventTable();
    ResetSmokeAndWiper();
    Lighting = 1;
    SceneLightsOff = 0;
    IsNight = 0;
    SimClock = 12 * 3600;
    Hour = 12;
    Minute = 0;
    WeakComputer = false;
    TicksPerSecond = 40;
    PathCoordinate = 0;
  }
  void TearDown() override { ResetResourceLists(); }

  // The models drawn, in order, as slot numbers.
  std::vector<int> DrawnModelSlots() const {
    std::vector<int> out;
    for (const auto& c : engine_.Calls("DrawModel")) out.push_back(c.Value<TModelHandle>(0) - 100);
    return out;
  }
  // Float argument i of every call of one export.
  std::vector<float> FloatArgs(const char* name, std::size_t i) const {
    std::vector<float> out;
    for (const auto& c : engine_.Calls(name)) out.push_back(c.Value<float>(i));
    return out;
  }
  int BlockBalance() const { return engine_.Count("BeginObj3D") - engine_.Count("EndObj3D"); }

  orvtest::FakeEngine engine_;
};

}  // namespace cabtest
