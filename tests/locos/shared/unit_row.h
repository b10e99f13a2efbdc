#pragma once
// A unit's row of the unit table against the procedures the unit registered: load, free, ready
// state, input, the four steps, the cab, overlay and section drawings (nullptr for a role the unit
// leaves empty).
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/core/loco_units.h"

namespace orvtest {

inline void ExpectUnitRow(std::uint16_t typeCode, const TLocoUnit& expected) {
  const TLocoUnit* unit = FindLocoUnit(typeCode);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Load, expected.Load) << "Load";
  EXPECT_EQ(unit->Free, expected.Free) << "Free";
  EXPECT_EQ(unit->MakeReady, expected.MakeReady) << "MakeReady";
  EXPECT_EQ(unit->HandleInput, expected.HandleInput) << "HandleInput";
  EXPECT_EQ(unit->StepEverySecond, expected.StepEverySecond) << "StepEverySecond";
  EXPECT_EQ(unit->StepEquipment, expected.StepEquipment) << "StepEquipment";
  EXPECT_EQ(unit->StepPneumatics, expected.StepPneumatics) << "StepPneumatics";
  EXPECT_EQ(unit->StepOutputs, expected.StepOutputs) << "StepOutputs";
  EXPECT_EQ(unit->DrawSection, expected.DrawSection) << "DrawSection";
  EXPECT_EQ(unit->DrawCab, expected.DrawCab) << "DrawCab";
  EXPECT_EQ(unit->DrawOverlay, expected.DrawOverlay) << "DrawOverlay";
}

}  // namespace orvtest
