// The one random generator.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "sim/core/random.h"

namespace {

// Exercises the generator's range, seeding and use from two threads, and the stub that can replace
// its draws, its reseeds or both. SetRandomSeed fixes the sequence, Randomize reseeds it or calls
// the stub's handler, and SetRandomStub({}) puts the generator back. Seed and stub outlive a test,
// so the tests that set a stub clear it before they end.
TEST(Random, StaysInRangeAndGivesZeroForEmptyRanges) {
  SetRandomSeed(1);
  for (int n : {0, -1, -100}) EXPECT_EQ(Random(n), 0) << n;
  std::set<int> seen;
  // Each value is expected about 100 times in 2000 draws, and the fixed seed makes the outcome the
  // same on each run.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random(20);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 20);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 20u);  // every value turns up
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1), 0);
  EXPECT_LT(Random(2147483647), 2147483647);
}

TEST(Random, SeedRepeatsASequence) {
  std::vector<int> a, b;
  SetRandomSeed(42);
  for (int i = 0; i < 10; ++i) a.push_back(Random(1000));
  SetRandomSeed(42);
  for (int i = 0; i < 10; ++i) b.push_back(Random(1000));
  EXPECT_EQ(a, b);
}

TEST(Random, TwoThreadsDrawSafely) {
  Randomize();
  auto draw = [] {
    // ASSERT_LT leaves the enclosing function with a plain return, so this lambda must return
    // void.
    for (int i = 0; i < 10000; ++i) ASSERT_LT(Random(7), 7);
  };
  std::thread t(draw);
  draw();
  t.join();
}

TEST(Random, StubAnswersDrawsWithinRangeAndTakesTheReseeds) {
  std::vector<int> asked;
  int reseeds = 0;
  SetRandomStub({[&asked](std::int32_t n) {
                   asked.push_back(n);
                   // A draw of 3 answers 99, which is brought down to 2; a draw of 5 answers -4,
                   // brought up to 0; other draws answer 1.
                   return n == 3 ? 99 : n == 5 ? -4 : 1;
                 },
                 [&reseeds] { ++reseeds; }});
  EXPECT_TRUE(RandomStubSet());
  EXPECT_EQ(Random(20), 1);
  EXPECT_EQ(Random(3), 2) << "kept within 0..n-1";
  EXPECT_EQ(Random(5), 0);
  EXPECT_EQ(Random(0), 0) << "an empty range asks nothing";
  Randomize();
  Randomize();
  EXPECT_EQ(asked, (std::vector<int>{20, 3, 5}));
  EXPECT_EQ(reseeds, 2);
  // Without a stub the generator is back, its sequence untouched by the stub's draws and reseeds.
  SetRandomSeed(7);
  Random(1000);
  Randomize();
  SetRandomStub({});
  EXPECT_FALSE(RandomStubSet());
  const int first = Random(1000);
  SetRandomSeed(7);
  EXPECT_EQ(Random(1000), first);
}

TEST(Random, AReseedAloneKeepsTheSeededSequenceAcrossReseeds) {
  std::vector<int> plain, across;
  SetRandomSeed(11);
  for (int i = 0; i < 6; ++i) plain.push_back(Random(1000));
  int reseeds = 0;
  SetRandomStub({.Draw = {}, .Reseed = [&reseeds] { ++reseeds; }});
  EXPECT_FALSE(RandomStubSet()) << "the draws are still the generator's";
  SetRandomSeed(11);
  for (int i = 0; i < 6; ++i) {
    across.push_back(Random(1000));
    Randomize();  // would re-seed from the clock
  }
  SetRandomStub({});
  EXPECT_EQ(across, plain);
  EXPECT_EQ(reseeds, 6);
}

}  // namespace
