// The ED9M through the real engine: its cab, head car and the train's pantographs (number 001).
#include "sim/locos/ed9m/ed9m.h"
#include "tests/locos/ed4m/emu_gl.h"

namespace emugl {

GlUnit& Unit() {
  static GlUnit unit{Ed9mTypeCode, "ed9m",        {"001"},   &Ed9mLoad, &Ed9mResetVariables,
                     &Ed9mDrawCab, &Ed9mDrawCars, &Ed9mUnit, 14};
  return unit;
}

namespace {

TEST(Ed9mGl, TheCabHeadCarAndPantographs) {
  CheckNumber(0);
}

}  // namespace
}  // namespace emugl

int main(int argc, char** argv) {
  return emugl::RunAll(argc, argv);
}
