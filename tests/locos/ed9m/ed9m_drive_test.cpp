// The ED9M driven on the unit bench on the demo line's level AC stretch with five cars, two of
// them motor cars: the cold start by the hint line, the controller to 2, and a stop.
#include "sim/locos/ed9m/ed9m.h"
#include "tests/locos/ed4m/emu_drive.h"

namespace {

TEST(Ed9mDrive, ColdStartByTheHintsDrivesAndStops) {
  orvbench::UnitBench bench(emudrive::EmuRun(Ed9mTypeCode, "8"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  emudrive::Drive(bench, Ed9mUnit());
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
