#pragma once
// Starts every test with empty registration tables and resource lists.
#include <gtest/gtest.h>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    ResetCircuitTables();
    ResetCabTables();
    ResetRunningGear();
    ResetResourceLists();
  }
};
