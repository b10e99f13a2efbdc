// The ED4M driven on the unit bench on the demo line's level DC stretch with five cars, two of
// them motor cars: the cold start by the hint line, the controller to 5, and a stop.
#include "tests/locos/ed4m/emu_drive.h"

namespace {

TEST(Ed4mDrive, ColdStartByTheHintsDrivesAndStops) {
  orvbench::UnitBench bench(emudrive::EmuRun(Ed4mTypeCode, "335"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  emudrive::Drive(bench, Ed4mUnit());
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
