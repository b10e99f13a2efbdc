#pragma once
// The ChS4 KVR loaded through its real Load, for tests of its logic and drawing procedures called
// one by one (the ChS4's logic fixture with the KVR's load): the circuits are not propagated, so
// a test writes the element states the logic reads and reads what it writes.
#include <gtest/gtest.h>

#include "sim/core/circuits.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "tests/locos/chs4/chs4_logic_fixture.h"
#include "tests/support/e2e.h"

namespace orvtest::chs4kvr {

class Chs4kvrLogicTest : public orvtest::chs4::Chs4LogicTest {
 protected:
  void SetUp() override {
    orvtest::chs4::Chs4LoadTest::SetUp();
    ResetLogicWorld();
    Chs4kvrResetLogicVariables();
    ScopedCwd cwd(DistDir());
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    Chs4kvrLoad();
  }
  void TearDown() override {
    Chs4kvrResetLogicVariables();
    Chs4LogicTest::TearDown();
  }
};

}  // namespace orvtest::chs4kvr
