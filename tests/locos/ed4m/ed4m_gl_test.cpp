// The ED4M through the real engine: numbers 001 (the first cab layout) and 200 (the second).
#include "tests/locos/ed4m/emu_gl.h"

namespace emugl {

GlUnit& Unit() {
  static GlUnit unit{Ed4mTypeCode, "ed4m",        {"001", "200"}, &Ed4mLoad, &Ed4mResetVariables,
                     &Ed4mDrawCab, &Ed4mDrawCars, &Ed4mUnit,      32};
  return unit;
}

namespace {

TEST(Ed4mGl, TheFirstLayoutsCabHeadCarAndPantographs) {
  CheckNumber(0);
}

TEST(Ed4mGl, TheSecondLayoutsCabHeadCarAndPantographs) {
  CheckNumber(1);
}

TEST(Ed4mGl, TheLayoutsDiffer) {
  ASSERT_EQ(Shots.size(), 2u);
  EXPECT_GT(Differing(Shots[0][kCab], Shots[1][kCab]), 500);
}

}  // namespace
}  // namespace emugl

int main(int argc, char** argv) {
  return emugl::RunAll(argc, argv);
}
