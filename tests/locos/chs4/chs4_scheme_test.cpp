// The ChS4's circuit data as its load registers it: the description replayed from the
// distribution with the fan relay's random delay, and the fault candidates.
#include <gtest/gtest.h>

#include "sim/core/circuits.h"
#include "sim/locos/chs4/chs4_scheme.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs4 {
namespace {

class Chs4Scheme : public ::testing::Test {
 protected:
  void SetUp() override { ResetCircuitTables(); }
  void TearDown() override { ResetCircuitTables(); }
  // As the init callback does: the supply and the return node first, then the description.
  static void Build() {
    ResetCircuitTables();
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    Chs4BuildScheme();
  }
};

TEST_F(Chs4Scheme, DescriptionLoadsWithTheRelayTimers) {
  ScopedCwd cwd(DistDir());
  Build();
  EXPECT_EQ(CircuitElementCount, 684);
  EXPECT_EQ(SchemeLineCount, 2068);
  EXPECT_EQ(SchemeLabelCount, 318);
  EXPECT_EQ(CircuitLinkCount, 176);
  const int limit = ElementTimers[3710].Limit;
  EXPECT_TRUE(limit == 50 || limit == 5) << limit;
  EXPECT_EQ(ElementTimers[3561].Limit, 5);
  EXPECT_EQ(ElementTimers[2630].Limit, 30);
}

TEST_F(Chs4Scheme, FanRelayHoldsFiftyPassesExceptInOneLoadOfTwenty) {
  int shortDelay = 0;
  const int loads = 2000;
  for (int i = 0; i < loads; ++i) {
    const int limit = Chs4DrawFanRelayDelay();
    ASSERT_TRUE(limit == 50 || limit == 5) << limit;
    if (limit == 5) ++shortDelay;
  }
  // One in twenty: 100 of 2000 on average; the bounds lie far out in the tails.
  EXPECT_GE(shortDelay, 50);
  EXPECT_LE(shortDelay, 160);
}

TEST_F(Chs4Scheme, FaultCandidatesInTheirOrder) {
  Chs4AddFaultCandidates();
  ASSERT_EQ(FaultCandidateCount, 103);
  struct Row {
    int row;
    std::uint32_t id;
    int kind;
  } rows[] = {{1, 550, 2},   {5, 27101, 0},  {29, 3681112, 0}, {32, 3681112, 1}, {85, 484, 2},
              {99, 9111, 3}, {100, 9116, 3}, {101, 484, 0},    {103, 22, 2}};
  for (const Row& r : rows) {
    EXPECT_EQ(FaultCandidates[static_cast<std::size_t>(r.row)].ElementId, r.id) << "row " << r.row;
    EXPECT_EQ(int{FaultCandidates[static_cast<std::size_t>(r.row)].Kind}, r.kind) << "row " << r.row;
  }
}

TEST_F(Chs4Scheme, EveryFaultCandidateIsAnElementOrABrakeCylinder) {
  ScopedCwd cwd(DistDir());
  Build();
  Chs4AddFaultCandidates();
  for (int i = 1; i <= FaultCandidateCount; ++i) {
    const TFaultCandidate& f = FaultCandidates[static_cast<std::size_t>(i)];
    if (f.Kind == 3) continue;
    EXPECT_NE(ElementIndexOf(f.ElementId), 0) << "row " << i << ": " << f.ElementId;
  }
}

}  // namespace
}  // namespace orvtest::chs4
