// The ChS4's two generated diagram sheets against the drawing the description registers: each
// primitive lies on the printed ink, so the viewer's live colours cover the print at zoom 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/core/circuits.h"
#include "sim/locos/chs4/chs4_scheme.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_ink.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs4 {
namespace {

TEST(Chs4Sheets, EveryPrimitiveLiesOnThePrint) {
  ScopedCwd cwd(DistDir());
  ResetCircuitTables();
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs4BuildScheme();
  ASSERT_EQ(SchemeLineCount, 2068);
  BmpPicture sheets[3];
  ASSERT_TRUE(sheets[1].Load("data/chs4/chs4_silov.bmp"));
  ASSERT_TRUE(sheets[2].Load(std::filesystem::u8path(u8"data/chs4/chs4_52Е4.bmp")));
  EXPECT_GE(sheets[1].w, 1320);
  EXPECT_GE(sheets[1].h, 1128);
  EXPECT_GE(sheets[2].w, 2112);
  EXPECT_GE(sheets[2].h, 960);
  EXPECT_TRUE(Paper(sheets[1], sheets[1].w - 2, 2));
  EXPECT_TRUE(Paper(sheets[2], sheets[2].w - 2, 2));
  int checked = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    ASSERT_TRUE(l.Sheet == 1 || l.Sheet == 2) << "primitive " << k;
    const std::string off = PrimitiveOffPrint(l, sheets[l.Sheet], checked);
    ASSERT_TRUE(off.empty()) << "primitive " << k << ": " << off;
  }
  EXPECT_GT(checked, 10000);
  ResetCircuitTables();
}

}  // namespace
}  // namespace orvtest::chs4
