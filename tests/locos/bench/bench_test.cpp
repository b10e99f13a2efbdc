// The unit bench with the fixture unit: the run it starts, the driver's actions, the drive format
// and its messages, the invariants and the schedule check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/loco_dispatch.h"
#include "tests/locos/bench/fixture_unit.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace orvbench {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The fixture unit's options and its MakeReady counter are globals, so they are reset around each
// test; a test that changes them, such as ScheduleSufficiency with SlowChain, must not affect the
// next.
class Bench : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Options = {};
    fixture::MakeReadyCalls = 0;
  }
  void TearDown() override { fixture::Options = {}; }

  // Options of a fixture run; failures are collected instead of failing the test.
  BenchOptions Fixture() {
    BenchOptions o;
    o.Unit = &fixture::Unit();
    o.Files = fixture::Files();
    // The callback holds a pointer to the test object, so a bench made from these options must not
    // outlive the test. Failures of several benches in one test gather in the same list.
    o.OnFailure = [this](const std::string& text) { failures_.push_back(text); };
    return o;
  }

  std::string Failures() const {
    std::string all;
    for (const std::string& f : failures_) all += f + "\n";
    return all;
  }

  std::vector<std::string> failures_;
};

TEST_F(Bench, StartsTheUnitThroughTheProgramsStartUp) {
  for (bool novice : {true, false}) {
    SCOPED_TRACE(novice ? "novice" : "professional");
    fixture::MakeReadyCalls = 0;
    BenchOptions o = Fixture();
    o.Novice = novice;
    o.Train = {.Cars = 6, .Freight = true, .MassTonnes = 2400};
    UnitBench bench(o);
    ASSERT_TRUE(bench.Start()) << bench.Error();
    // The unit's Load ran after the two shared elements, and MakeReady only for a novice.
    EXPECT_EQ(LocomotiveType, 523);
    EXPECT_EQ(ElementIndexOf(100), 1);
    EXPECT_EQ(ElementIndexOf(999), 2);
    EXPECT_GT(ElementIndexOf(14), 0);
    EXPECT_EQ(fixture::MakeReadyCalls, novice ? 1 : 0);
    EXPECT_EQ(bench.Element(10).Contact, novice ? 1 : 0);
    // The train behind it, from the settings the start-up read.
    EXPECT_EQ(WagonsAmount, 6);
    EXPECT_EQ(TrainMass, 2400);
    // 2400 t spread over six cars.
    EXPECT_EQ(WagonMass, 400);
    // The first pass of the steps ran as the simulation thread's first.
    EXPECT_EQ(bench.Passes(), 1);
    EXPECT_EQ(bench.Ticks(), 0);
    // The fake engine recorded the start-up's calls, and keeps each tick's only from then on.
    EXPECT_GT(bench.Engine().Count("LoadTextureFromFile"), 0);
    bench.RunFor(1.0);
    // A second is 40 ticks of 25 ms, and a pass falls on every fourth: ten passes, plus the one of
    // the start-up, make 11.
    EXPECT_EQ(bench.Ticks(), 40);
    EXPECT_EQ(bench.Passes(), 11);
    // The start-up's picture loads are gone from the record by now, and ProcessConsole counts 1
    // although 40 ticks ran, because the record holds the last tick alone.
    EXPECT_EQ(bench.Engine().Count("LoadTextureFromFile"), 0);
    EXPECT_EQ(bench.Engine().Count("ProcessConsole"), 1);
  }
  EXPECT_EQ(Failures(), "");
}

TEST_F(Bench, RunsAUnitOfTheProgramsTableByItsCode) {
  BenchOptions o;
  o.TypeCode = 1462;  // the M62, a unit without a circuit description
  o.Train = {.Cars = 20, .Freight = true};
  o.PressZWhenAsked = true;
  o.OnFailure = [this](const std::string& text) { failures_.push_back(text); };
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  EXPECT_EQ(CurrentLocoUnit().TypeCode, 1462);
  EXPECT_GT(LocoSectionCount, 0);
  bench.RunFor(20.0);
  // 20 s at ten passes a second, plus the start-up's pass.
  EXPECT_EQ(bench.Passes(), 201);
  EXPECT_EQ(Failures(), "");
}

TEST_F(Bench, RefusesWhatCannotRun) {
  {
    UnitBench bench(BenchOptions{.TypeCode = 4242});
    EXPECT_FALSE(bench.Start());
    EXPECT_TRUE(Contains(bench.Error(), "4242")) << bench.Error();
  }
  {
    // The first bench has to be alive while the second starts, so both stand in one scope.
    UnitBench first(Fixture());
    ASSERT_TRUE(first.Start()) << first.Error();
    UnitBench second(Fixture());
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(Contains(second.Error(), "one bench at a time")) << second.Error();
  }
}

TEST_F(Bench, RandomDrawsFollowTheSeedWhateverReseedsTheProgramMakes) {
  // The draws of a run after the start-up (which reseeds from the clock) and a reseed of its own.
  const auto draws = [this](std::uint32_t seed) {
    BenchOptions o = Fixture();
    o.Seed = seed;
    UnitBench bench(o);
    EXPECT_TRUE(bench.Start()) << bench.Error();
    bench.RunPasses(3);
    // With the bench's generator in place this reseed must change nothing; if it reached the
    // clock, two runs with one seed would differ below.
    Randomize();
    std::vector<int> got;
    // Eight draws out of a million make it very unlikely that two different seeds agree by chance.
    for (int i = 0; i < 8; ++i) got.push_back(Random(1000000));
    return got;
  };
  const std::vector<int> first = draws(5);
  // The bench inside draws() is gone when the lambda returns, so its stub must be gone too.
  EXPECT_FALSE(RandomStubSet()) << "the bench takes its stub away when it ends";
  EXPECT_EQ(draws(5), first);
  EXPECT_NE(draws(6), first);

  // A stub the test set before the start stays, and stays the test's after the bench.
  SetRandomStub({[](std::int32_t n) { return n - 1; }, {}});
  {
    UnitBench bench(Fixture());
    ASSERT_TRUE(bench.Start()) << bench.Error();
    EXPECT_EQ(Random(1000), 999);
  }
  EXPECT_TRUE(RandomStubSet());
  EXPECT_EQ(Random(1000), 999);
  // The stub is global and the bench leaves a test's own stub alone, so the test has to clear it
  // for those that follow.
  SetRandomStub({});
  EXPECT_EQ(Failures(), "");
}

TEST_F(Bench, FilesAndLinksGoIntoTheRunsFolderOnly) {
  // Declared before the bench, so it is destroyed after it and the link's target exists for the
  // whole run.
  orvtest::TempDir source;
  source.Write("extra/x.txt", "linked");
  BenchOptions o = Fixture();
  o.Files.push_back({"data/bench_written.txt", "written"});
  o.Links.push_back({"data/bench_linked", source.Path() / "extra"});
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  EXPECT_EQ(orvtest::ReadFileBytes(bench.Folder() / "data/bench_written.txt"), "written");
  EXPECT_EQ(orvtest::ReadFileBytes(bench.Folder() / "data/bench_linked/x.txt"), "linked");
  // In the run's folder "data" starts as part of the linked demo world. Had it not been opened
  // into a folder of its own first, the new file and link would have landed in the demo world
  // itself.
  EXPECT_FALSE(std::filesystem::exists(orvtest::DistDir() / "data/bench_written.txt"));
  EXPECT_FALSE(std::filesystem::exists(orvtest::DistDir() / "data/bench_linked"));
  // The demo world's own data is still there.
  EXPECT_TRUE(std::filesystem::exists(bench.Folder() / "data/sound"));
}

TEST_F(Bench, LinesAndCabSignal) {
  struct Case {
    LineSetup Line;
    double Grade;  // expected rise per metre along the line
  } const cases[] = {
      {{.Kind = LineKind::Level}, 0.0},
      {{.Kind = LineKind::Graded, .GradePerMille = 12}, 0.012},
      {{.Kind = LineKind::Graded, .GradePerMille = -8, .Electrification = 3}, -0.008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Grade);
    BenchOptions o = Fixture();
    o.Line = c.Line;
    o.CabSignalCode = 2;
    UnitBench bench(o);
    ASSERT_TRUE(bench.Start()) << bench.Error();
    // The number of segments that bench_folder.cpp writes for a synthetic line.
    EXPECT_EQ(TrackSegmentCount, 200);
    EXPECT_EQ(TrackSegments[1][1].Electrification, c.Line.Electrification);
    const TLocoSection& s = LocoSections[1];
    // The line starts at height 0 and rises evenly, so the height follows from x: at 12 per mille,
    // x = 500 m means 6 m. The tolerance is 5 cm.
    EXPECT_NEAR(s.Z, s.X * c.Grade, 0.05) << "at x " << s.X;
    bench.RunFor(10.0);
    // The code is read after ten seconds of running, so it must also outlast whatever the
    // simulation does to it on the way.
    EXPECT_EQ(CabSignalCode, 2);
  }
  // The demo line from its own start point.
  BenchOptions o = Fixture();
  o.Line.Kind = LineKind::Demo;
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // More segments than the synthetic line has, which shows that the demo line was loaded.
  EXPECT_GT(TrackSegmentCount, 200);
  EXPECT_EQ(Failures(), "");
}

// A plain number is the time since the drive began, and "+" counts from the step before: "+1"
// after 0.7 is 1.7 s, the next "+0.3" is 2.0 s and "+0.1" is 2.1 s. A pass comes every 0.1 s, so
// neighbouring expectations check that a change falls in one exact pass, neither earlier nor
// later.
constexpr const char* kRelayDrive = R"(
# Contacts set after the sweeps (controls, breakers, relays) act in the next pass.
0     expect element 12 flow = 0
0.1   expect element 12 flow = 1  # the coil draws from the second pass
0.1   expect element 13 open
0.5   expect element 13 open      # five passes of pick-up delay
0.6   expect element 13 closed
0.6   expect element 14 flow = 0
0.7   expect element 14 flow = 1  # then the motor draws
+1    key press C                 # control 20 down: all drops
+0.3  expect element 12 flow = 0
      # comments and blank lines are skipped
+0.1  expect element 14 dead within 0.5
3     key press Shift+C
3     expect element 14 flow = 1 within 1
3.5   expect control 20 = 1 for 1.5
)";

TEST_F(Bench, DriveTextRunsOnTheSimulatedClock) {
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  EXPECT_TRUE(bench.DriveText(kRelayDrive, "relay.drive")) << Failures();
  // The drive runs until its last window closed.
  EXPECT_NEAR(bench.Time(), 5.0, 0.051);
}

TEST_F(Bench, TheReadmeExampleRuns) {
  const std::string readme = orvtest::ReadFileBytes(orvtest::SourceDir() / "tests" / "locos" / "README.md");
  // The example is found by its first comment line and cut off at the closing fence. Rewording
  // that line in the README makes the search below fail, so both must change together.
  const std::string start = "# control on, the relay picks up";
  const std::size_t from = readme.find(start);
  ASSERT_NE(from, std::string::npos);
  const std::string example = readme.substr(from, readme.find("```", from) - from);
  BenchOptions o = Fixture();
  // A professional start skips MakeReady, so the example has to bring the unit to life by its own
  // steps.
  o.Novice = false;
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  EXPECT_TRUE(bench.DriveText(example, "README.md")) << Failures();
}

TEST_F(Bench, DriveTableAndCppActions) {
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // No time of a run is negative, so the value shows whether the step made of a function alone was
  // run.
  double seen = -1;
  bench.DefineValue("lever", [] { return double(CabControls[1].Position); });
  // at() throws when the step gives no argument, instead of reading past the end.
  bench.DefineAction("lever", [&](const std::vector<double>& args) { bench.SetControl(20, int(args.at(0))); });
  EXPECT_TRUE(bench.Drive({
      {0.0, "lever 0"},
      {0.2, "expect lever = 0"},
      {0.2, "expect element 12 flow = 0"},
      {0.5, "", [&] { seen = bench.Time(); }},
      {0.5, "control 20 1"},
      {1.5, "expect element 14 flow in 1 1"},
  })) << Failures();
  EXPECT_DOUBLE_EQ(seen, 0.5);
}

TEST_F(Bench, FailedExpectationsNameWhereWhenAndWhatWasFound) {
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // One drive has to report all three: an expectation that fails does not stop the steps after it.
  EXPECT_FALSE(
      bench.DriveText("0.3 expect element 13 closed\n"
                      "0.3 expect element 14 flow = 1 within 0.2\n"
                      "0.3 expect element 12 flow = 1 for 1\n"
                      "0.8 control 20 0\n",
                      "late.drive"));
  ASSERT_EQ(failures_.size(), 3u) << Failures();
  // The pass in a message is the start-up's pass plus ten a second: 0.30 s is pass 4, 0.50 s pass
  // 6 and 1.00 s pass 11. A plain expectation fails at its own time, one with "within" when its
  // window closes, and one with "for" as soon as it is broken.
  EXPECT_EQ(failures_[0], "late.drive:1 (at 0.30 s, pass 4): expect element 13 closed: found 0");
  EXPECT_EQ(failures_[1],
            "late.drive:2 (at 0.50 s, pass 6): expect element 14 flow = 1 within 0.2: "
            "not met by 0.50 s of the drive; found 0");
  // The control moved at 0.8 s opens its contact in the next pass, and the coil loses its current
  // in the pass after.
  EXPECT_EQ(failures_[2], "late.drive:3 (at 1.00 s, pass 11): expect element 12 flow = 1 for 1: broken; found 0");
}

// A hint with its keys: the entry, a blank and the keys as the line names them.
TEST_F(Bench, HintWithTheKeysItNames) {
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // With an empty entry the hint would consist of the keys alone, and the checks below would prove
  // nothing about the entry.
  ASSERT_FALSE(LangText[172].empty());
  HintLine.Set(LangText[172] + " Shift+P, K");
  EXPECT_TRUE(bench.DriveText("0 expect hint 172\n0 expect hint 172 keys Shift+P, K\n", "keys.drive")) << Failures();
  EXPECT_FALSE(bench.DriveText("0 expect hint 172 keys Shift+O\n", "other.drive"));
  ASSERT_EQ(failures_.size(), 1u) << Failures();
  EXPECT_TRUE(Contains(failures_[0], "other.drive:1")) << failures_[0];
  // The hint line belongs to the program, not to the bench, so the text set by hand is taken out
  // again.
  HintLine.Set("");
}

TEST_F(Bench, DriveThatDoesNotParseRunsNothing) {
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  struct Case {
    const char* line;
    const char* message;
  } const cases[] = {
      {"x key down A", "\"x\" is no time"},
      {"0 key down Hyper", "no key is named \"Hyper\""},
      {"0 key twist A", "a key goes down, up, press or hold"},
      {"0 click lamp 3", "cannot click a \"lamp\""},
      {"0 expect element 424242 closed", "registered no circuit element 424242"},
      {"0 expect element 12 colour = 1", "potential, flow or contact"},
      {"0 expect speed ~ 3", "is no comparison"},
      {"0 expect speed in 5 3", "lower end to its upper end"},
      {"0 expect pressure 77 > 1", "no air volume 77"},
      {"0 expect current 9 > 1", "no wheelset 9"},
      {"0 expect breaker 12 state = 1", "no breaker 12"},
      {"0 expect hint 999", "language entry"},
      {"0 expect hint 158 keys within 1", "at least one key"},
      {"0 expect speed > 1 within 0", "more than 0 s"},
      {"0 control 20 12", "from -2 to 9"},
      {"0 jumper 1 7", "no terminal pin 7"},
      {"0 jumper element 12 999", "no terminal pin is on element 12"},
      {"0 click breaker 11 hold 0", "more than 0 s"},
      {"0 fault 12 5", "kind 0, 1 or 2"},
      {"0 settled now", "more than the step takes"},
      {"0 warp 9", "unknown step \"warp\""},
  };
  // Each case becomes one line of a single text, so case i must be reported for line i + 1.
  std::string text;
  for (const Case& c : cases) text += std::string(c.line) + "\n";
  text += "0.5 expect speed = 0\n0.2 expect speed = 0\n";
  EXPECT_FALSE(bench.DriveText(text, "bad.drive"));
  // All bad lines are reported in one go, not just the first, so a drive can be corrected in one
  // round.
  ASSERT_EQ(failures_.size(), std::size(cases) + 1) << Failures();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(Contains(failures_[i], "bad.drive:" + std::to_string(i + 1) + ": ")) << failures_[i];
    EXPECT_TRUE(Contains(failures_[i], cases[i].message)) << failures_[i];
  }
  EXPECT_EQ(failures_.back(),
            "bad.drive:" + std::to_string(std::size(cases) + 2) + ": 0.20 s lies before the step before it (0.50 s)");
  // The text is checked as a whole before the first step, so even its valid lines must not move
  // the clock.
  EXPECT_EQ(bench.Ticks(), 0) << "nothing ran";
}

TEST_F(Bench, ClicksOnPageObjects) {
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  bench.RunFor(1.0);
  // The motor draws at this point, so each loss of current below comes from a click.
  ASSERT_EQ(bench.Element(14).Flow, 1);
  // A click takes some ticks to press and release, so its effect is expected within a window and
  // not at once. Each click on the breaker and the door is undone by a second one before the next
  // object is tried, and the two clicks at 4.0 s show that clicks asked for at the same time are
  // both carried out.
  EXPECT_TRUE(bench.Drive({
      {0.0, "click breaker 11"},
      {0.0, "expect breaker 11 state = 0 within 0.5"},
      {0.0, "expect element 11 open within 0.5"},
      {1.0, "click breaker 11"},
      {1.0, "expect element 14 flow = 1 within 1.5"},
      {3.0, "click door 1"},
      {3.0, "expect element 16 open within 0.5"},
      {3.0, "expect element 12 flow = 0 within 0.5"},
      {4.0, "click door 1"},
      {4.0, "click control 20"},  // the lever steps on from 1 and wraps to 0
      {4.0, "expect control 20 = 0 within 1"},
      {5.0, "click switch 18"},
      {5.0, "expect element 18 closed within 0.5"},
  })) << Failures();
  EXPECT_EQ(CurrentPage, 0) << "the page shown before the click comes back";
  // The fixture unit has no handbrake, so the click must end in a failure message instead of being
  // dropped silently.
  bench.Click(PageObject::Handbrake, 1);
  EXPECT_TRUE(Contains(Failures(), "registered no handbrake 1")) << Failures();
}

TEST_F(Bench, BreakerTripsOnAForcedFaultWithoutABreach) {
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  bench.RunFor(1.0);
  // The breaker trips at about 3 * 41 = 123 heat, above its limit of 120. At 5.0 s it has lost
  // only a few units, so the click at 4.5 s has no lasting effect. The 85 passes from 4.5 s to 13
  // s alone bring it to 38 or less, under the 40 at which it can be switched on.
  EXPECT_TRUE(bench.Drive({
      {0.0, "fault 15 1"},  // closes the load-free contact to the return behind breaker 11
      {0.2, "expect element 11 flow = 1"},
      {0.2, "expect breaker 11 state = 1"},
      {4.0, "expect breaker 11 state = 1"},
      {4.2, "expect breaker 11 state = 0"},  // 41 passes of +3 heat
      {4.3, "expect element 14 dead"},
      // Repaired and cooled down (below 40 from above 120 at -1 a pass), it can be switched on.
      {4.5, "repair"},  // no fault any more, but the contact stays as the fault left it
      {4.5, "reopen 15", [] { ElementById(15).Contact = 0; }},
      {4.5, "click breaker 11"},
      {5.0, "expect breaker 11 state = 0"},
      {13.0, "click breaker 11"},
      {13.0, "expect breaker 11 state = 1 within 0.5"},
      {13.0, "normal"},
      {14.0, "expect element 14 flow = 1"},
  })) << Failures();
  // Breaker element 11 did carry current, which in normal running is a breach, as the next test
  // shows. Here the fault step had ended normal running.
  EXPECT_TRUE(bench.Breaches().empty()) << "a fault ends normal running"
                                        << (bench.Breaches().empty() ? "" : bench.Breaches()[0].Text());
}

TEST_F(Bench, InvariantBreachIsReportedWithPassAndElement) {
  BenchOptions o = Fixture();
  o.Invariants.NeverFlow2 = {13};
  // A rule of the test's own returns an empty string while it holds; other text marks a breach and
  // becomes its detail.
  o.Invariants.Custom.push_back(
      {"the motor never runs", 14, [] { return ElementById(14).Flow == 1 ? std::string("Flow 1") : std::string(); }});
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  bench.RunPasses(9);
  // Pass 1 belongs to the start-up, so nine more make ten and the jumper first acts in pass 11.
  ASSERT_EQ(bench.Passes(), 10);
  // A jumper from the relay contact straight to the return: a load-free path behind breaker 11.
  EXPECT_EQ(bench.PinOf(13), 1);
  EXPECT_EQ(bench.PinOf(999), 2);
  EXPECT_TRUE(bench.Drive({{0.0, "jumper element 13 999"}}));
  bench.RunPasses(3);
  const std::vector<Breach>& breaches = bench.Breaches();
  ASSERT_EQ(breaches.size(), 3u) << Failures();
  EXPECT_EQ(breaches[0].Rule, "the motor never runs");
  EXPECT_EQ(breaches[0].ElementId, 14u);
  // The relay contact closes at 0.6 s, in pass 7, and the motor draws from the next pass. This
  // breach therefore comes before the jumper and leads the list.
  EXPECT_EQ(breaches[0].FirstPass, 8);
  EXPECT_EQ(breaches[1].ElementId, 11u);
  EXPECT_EQ(breaches[1].FirstPass, 11);
  // The three passes after the jumper, 11 to 13, count as one breach with a first and a last pass,
  // not as three.
  EXPECT_EQ(breaches[1].LastPass, 13);
  EXPECT_EQ(breaches[1].Passes, 3);
  EXPECT_EQ(breaches[2].ElementId, 13u);
  EXPECT_EQ(breaches[2].Detail, "Flow 2");
  ASSERT_GE(failures_.size(), 3u);
  // The message is made in the pass where the breach begins, so it shows the heat of a single
  // pass, 3, and has no count yet. Text() read afterwards, as below, tells how many passes it
  // lasted.
  EXPECT_EQ(failures_[1],
            "invariant breached at 1.00 s, pass 11: pass 11: a breaker element carries current in normal running, "
            "element 11: Flow 1 (a load-free path to the return), heat 3");
  EXPECT_TRUE(Contains(breaches[1].Text(), "(in 3 passes, the last pass 13)")) << breaches[1].Text();
}

TEST_F(Bench, LiveRecord0IsABreachEvenOutsideNormalRunning) {
  fixture::Options.FeedsRecord0 = true;
  UnitBench bench(Fixture());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // The breaker rule is silent outside normal running; the rule on record 0 must still speak.
  bench.SetNormalRunning(false);
  bench.RunFor(2.0);
  ASSERT_EQ(bench.Breaches().size(), 1u) << Failures();
  EXPECT_EQ(bench.Breaches()[0].FirstPass, 8);  // the pass after relay contact 13 closed
  // Two seconds end at pass 21, and passes 8 to 21 are 14.
  EXPECT_EQ(bench.Breaches()[0].Text(),
            "pass 8: record 0 (the placeholder of unregistered ids) is live: potential 1, flow 0 "
            "(in 14 passes, the last pass 21)");
}

TEST_F(Bench, ScheduleSufficiency) {
  {
    UnitBench bench(Fixture());
    ASSERT_TRUE(bench.Start()) << bench.Error();
    bench.RunFor(1.0);
    const ScheduleCheck check = bench.CheckScheduleSufficiency();
    EXPECT_TRUE(check.Sufficient()) << check.Text();
    EXPECT_EQ(check.Schedules, 1);
    // The check runs on the live tables, so it has to put them back as it found them.
    EXPECT_EQ(bench.Element(14).Flow, 1) << "the tables are as they were";
  }
  // From here the unit has a chain of elements that the fixed schedule cannot settle in one pass,
  // which the check has to find.
  fixture::Options.SlowChain = true;
  BenchOptions o = Fixture();
  o.SufficiencyEvery = 5;
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  bench.RunFor(1.0);
  const ScheduleCheck check = bench.CheckScheduleSufficiency();
  EXPECT_FALSE(check.Sufficient());
  ASSERT_EQ(check.Differences.size(), 2u) << check.Text();
  EXPECT_EQ(check.Differences[0].Id, 46u);
  // Potential is what the fixed schedule left, SettledPotential the value once nothing changes any
  // more.
  EXPECT_EQ(check.Differences[0].Potential, 0);
  EXPECT_EQ(check.Differences[0].SettledPotential, 1);
  EXPECT_EQ(check.Differences[1].Id, 45u);
  EXPECT_EQ(check.Schedules, 2);
  EXPECT_TRUE(Contains(check.Text(), "element 46 (index")) << check.Text();
  // Every fifth pass too, reported once as a breach.
  ASSERT_EQ(bench.Breaches().size(), 1u) << Failures();
  EXPECT_EQ(bench.Breaches()[0].FirstPass, 5);
  // One second ends at pass 11, so the check ran in passes 5 and 10 and found the same difference
  // twice.
  EXPECT_EQ(bench.Breaches()[0].Passes, 2);
  // And where a drive asks.
  failures_.clear();
  EXPECT_FALSE(bench.Drive({{0.0, "settled"}}));
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_TRUE(Contains(failures_[0], "drive step 1: settled: the fixed schedule leaves 2 element(s)")) << failures_[0];
}

TEST_F(Bench, PressesZWheneverTheSafetyDeviceAsks) {
  for (bool press : {false, true}) {
    SCOPED_TRACE(press ? "pressing" : "not pressing");
    BenchOptions o = Fixture();
    o.PressZWhenAsked = press;
    UnitBench bench(o);
    ASSERT_TRUE(bench.Start()) << bench.Error();
    int longestAlarm = 0, alarm = 0;
    // 1500 passes are 150 s, enough for the device to ask and, left unanswered, to disarm.
    for (int pass = 0; pass < 1500; ++pass) {
      bench.RunPasses(1);
      // Counts the passes in a row with the alarm on, looking once after each pass; a pass without
      // it starts the count again.
      alarm = VigilanceAlarm == 1 ? alarm + 1 : 0;
      longestAlarm = std::max(longestAlarm, alarm);
    }
    if (press) {
      EXPECT_EQ(EpkArmed, 1);
      // The bench may take up to two passes to answer, but a longer alarm means that the key came
      // too late.
      EXPECT_LE(longestAlarm, 2);
    } else {
      EXPECT_EQ(EpkArmed, 0);
      EXPECT_EQ(VigilanceAlarm, 1);
    }
  }
  EXPECT_EQ(Failures(), "");
}

// Letters are accepted in either case, and "vk" with a number gives the code directly. A name that
// stands for no key gives 0, which is why "vk0" is refused like "F13" and the empty name.
TEST_F(Bench, KeyCodes) {
  struct Case {
    const char* name;
    int vk;
  } const cases[] = {{"A", 65},      {"z", 90},    {"7", 55},     {"F1", 112},      {"F12", 123},
                     {"Shift", 16},  {"Ctrl", 17}, {"Space", 32}, {"NumPlus", 107}, {"Num5", 101},
                     {";", 186},     {"'", 222},   {"[", 219},    {"]", 221},       {"/", 191},
                     {"vk200", 200}, {"F13", 0},   {"vk0", 0},    {"Hyper", 0},     {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(KeyCode(c.name), c.vk) << c.name;
}

}  // namespace
}  // namespace orvbench
