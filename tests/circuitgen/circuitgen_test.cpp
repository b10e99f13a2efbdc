// The circuit generator: the sample unit's generated files replayed by the one loader record by
// record, the checks that fail a unit's build (a table of broken sources), and a variant with an
// either-or branch generated and loaded both ways.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/main/equipment_step.h"
#include "tests/locos/sample/sample_unit.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"
#include "tools/circuitgen/generator.h"

namespace {

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path SampleSource(const char* name) {
  const char* src = std::getenv("ORV_SOURCE");
  return std::filesystem::path(src ? src : "..") / "tests" / "locos" / "sample" / name;
}

std::vector<std::vector<std::string>> Records(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::size_t start = 0;
    for (;;) {
      const auto tab = line.find('\t', start);
      f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    out.push_back(f);
  }
  return out;
}

long N(const std::string& s) {
  return std::stol(s);
}

class Tables : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetCircuitTables();
    ResetCabTables();
    ResetRunningGear();
    ResetResourceLists();
  }
  static void MainProgramElements() {
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  }
  orvtest::FakeEngine engine_;
};

// Every record of the generated description and pin file lands in the tables as written.
TEST_F(Tables, SampleFilesReplayRecordByRecord) {
  MainProgramElements();
  const std::string tab = ReadText("data/sample/sample.tab");
  const std::string pins = ReadText("data/sample/sample_pins.tab");
  ASSERT_FALSE(tab.empty()) << "data/sample/sample.tab was not generated";
  std::string error;
  ASSERT_TRUE(LoadCircuitDescription("data\\sample\\sample.tab", false, &error)) << error;
  ASSERT_TRUE(LoadTerminalPins("data\\sample\\sample_pins.tab", {}, &error)) << error;

  int element = 2, line = 0, link = 0, label = 0;
  std::uint32_t last = 0;
  for (const auto& r : Records(tab)) {
    SCOPED_TRACE(r[0] + " " + (r.size() > 1 ? r[1] : ""));
    if (r[0] == "element") {
      const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(++element)];
      EXPECT_EQ(e.Id, N(r[1]));
      EXPECT_EQ(e.ParentId, N(r[2]));
      EXPECT_EQ(e.Load, N(r[3]));
      EXPECT_EQ(e.Contact, N(r[4]));
      EXPECT_EQ(e.TimerId, N(r[5]));
      EXPECT_EQ(e.InverseTimerId, N(r[6]));
      EXPECT_EQ(e.ClickGain, N(r[7]));
      EXPECT_EQ(e.ControlId, N(r[8]));
      std::array<std::uint8_t, 12> flags{};
      std::istringstream ps(r.size() > 9 ? r[9] : "");
      for (std::string p; std::getline(ps, p, ',');) flags[static_cast<std::size_t>(N(p) + 2)] = 1;
      EXPECT_EQ(e.ContactAtPosition, flags);
      last = e.Id;
    } else if (r[0] == "line") {
      const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(++line)];
      EXPECT_EQ(l.Sheet, N(r[1]));
      EXPECT_EQ(l.X1, N(r[2]));
      EXPECT_EQ(l.Y1, N(r[3]));
      EXPECT_EQ(l.X2, N(r[4]));
      EXPECT_EQ(l.Y2, N(r[5]));
      EXPECT_EQ(l.Kind, N(r[6]));
      EXPECT_EQ(l.OwnerId, r.size() > 7 ? static_cast<std::uint32_t>(N(r[7])) : last);
    } else if (r[0] == "link") {
      const TCircuitLink& l = CircuitLinks[static_cast<std::size_t>(++link)];
      EXPECT_EQ(l.IdA, N(r[1]));
      EXPECT_EQ(l.IdB, N(r[2]));
      EXPECT_EQ(l.Flag, N(r[3]));
    } else if (r[0] == "timer") {
      EXPECT_EQ(ElementTimers[N(r[1])].Limit, N(r[2]));
      EXPECT_EQ(ElementTimers[N(r[1])].LinkedId, N(r[3]));
    } else if (r[0] == "block") {
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(N(r[1]))].FirstIndex, ElementIndexOf(N(r[2])));
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(N(r[1]))].LastIndex, ElementIndexOf(N(r[3])));
    } else if (r[0] == "label") {
      const TSchemeLabel& l = SchemeLabels[static_cast<std::size_t>(++label)];
      EXPECT_EQ(l.Sheet, N(r[1]));
      EXPECT_EQ(l.X1, N(r[2]));
      EXPECT_EQ(l.Y2, N(r[5]));
      EXPECT_EQ(l.Name, r[6]);
    } else {
      ADD_FAILURE() << "unexpected record " << r[0];
    }
  }
  EXPECT_EQ(CircuitElementCount, element);
  EXPECT_EQ(SchemeLineCount, line);
  EXPECT_EQ(CircuitLinkCount, link);
  EXPECT_EQ(SchemeLabelCount, label);
  int pin = 0;
  for (const auto& r : Records(pins)) {
    ASSERT_EQ(r[0], "pin");
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(++pin)];
    EXPECT_EQ(p.Page, N(r[1]));
    EXPECT_EQ(p.X, N(r[2]));
    EXPECT_EQ(p.Y, N(r[3]));
    EXPECT_EQ(p.Radius, N(r[4]));
    EXPECT_EQ(p.ElementId, N(r[5]));
  }
  EXPECT_EQ(TerminalPinCount, pin);

  // What the sample's source says, as the loader built it.
  EXPECT_EQ(CircuitElementCount, 13);
  EXPECT_EQ(ElementIndexOf(sample::kMotor), 5);
  EXPECT_EQ(ElementIndexOf(sample::kBattery), 7);
  EXPECT_EQ(CircuitBlockCount, 1);
  EXPECT_EQ(CircuitBlocks[1].FirstIndex, 2);
  EXPECT_EQ(CircuitBlocks[1].LastIndex, 6);
  EXPECT_EQ(ElementTimers[sample::kRelay].Limit, -5);
  EXPECT_EQ(*ElementById(sample::kSwitchContact).PositionFlag(1), 1);
  EXPECT_EQ(SchemeLabelCount, 5);
  EXPECT_EQ(SchemeLabels[5].Name, ORV_CP1251("Реле времени"));
  ASSERT_EQ(TerminalPinCount, 2);
  EXPECT_EQ(TerminalPins[1].ElementId, sample::kControlBus);
  EXPECT_EQ(TerminalPins[2].ElementId, 999u);
  for (int k = 1; k <= SchemeLineCount; ++k) EXPECT_LE(SchemeLines[static_cast<std::size_t>(k)].Sheet, 2);
}

// The sample's Load through the real registrations, then the real equipment step: the cab
// switch energises the relay, whose contact lights the lamp five passes later; a jumper from the
// bus to the return trips the breaker.
TEST_F(Tables, SampleUnitLoadsAndPropagates) {
  MainProgramElements();
  SampleUnit().Load();
  ASSERT_EQ(CircuitElementCount, 13);
  ASSERT_EQ(SchemeSheetCount, 2);
  ASSERT_EQ(LocoSectionCount, 1);
  LocoSections[1].Charge = 0.99f * LocoSections[1].ChargeCapacity;
  ASSERT_EQ(BreakerCount, 1);
  EXPECT_EQ(ElementById(sample::kBreaker).Load, 100);

  auto pass = [] {
    SampleUnit().StepEquipment();
    RunEquipmentStep();
  };
  // The breaker closes its element at the end of the first pass.
  pass();
  pass();
  EXPECT_EQ(ElementById(sample::kControlBus).Potential, 1);
  EXPECT_EQ(ElementById(sample::kRelay).Flow, 0);
  CabControls[static_cast<std::size_t>(ControlIndexOf(sample::kControlSwitch))].Position = 1;
  int lit = -1;
  for (int k = 1; k <= 20 && lit < 0; ++k) {
    pass();
    if (ElementById(sample::kLamp).Flow == 1) lit = k;
  }
  EXPECT_EQ(ElementById(sample::kRelay).Flow, 1);
  // The switch acts in the pass after it moved, the coil's current in the next; then the delay.
  EXPECT_GE(lit, sample::kRelayDelayPasses);
  EXPECT_LE(lit, sample::kRelayDelayPasses + 3);
  EXPECT_NE(ElementById(sample::kBreaker).Flow, 1);
}

// A sample source with one fault each: the generator refuses it naming what is wrong.
struct Broken {
  const char* Name;
  const char* File;  // "topo" or "bind"
  const char* From;
  const char* To;
  std::vector<const char*> Says;
};

class BrokenSource : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenSource, FailsNamingTheFault) {
  const Broken& b = GetParam();
  std::string topo = ReadText(SampleSource("sample.topo"));
  std::string bind = ReadText(SampleSource("sample.bind"));
  ASSERT_FALSE(topo.empty());
  std::string& text = std::string(b.File) == "topo" ? topo : bind;
  const auto at = text.find(b.From);
  ASSERT_NE(at, std::string::npos) << b.From;
  text.replace(at, std::string(b.From).size(), b.To);
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "sample.topo", bind, "sample.bind", m);
  EXPECT_EQ(r.Status, 1) << r.Text();
  for (const char* s : b.Says)
    EXPECT_NE(r.Text().find(s), std::string::npos) << "missing \"" << s << "\" in\n" << r.Text();
}

const Broken kBroken[] = {
    {"WrongCount",
     "bind",
     "count elements = 11",
     "count elements = 12",
     {"sample.bind:2: count elements = 12: expected 12, found 11"}},
    {"WrongKindCount",
     "bind",
     "count elements load=1 = 3",
     "count elements load=1 = 2",
     {"expected 2, found 3: 50, 3450, 3460"}},
    {"DuplicateId", "topo", "e 3460    <345012", "e 3412    <345012", {"duplicate id 3412", "lines 32, 36"}},
    {"BlockBoundOffByOne",
     "topo",
     "block 1 end\n\ngroup \"control\" sheet=2 positions=5..11\nzone \"Батарея\"\ne 809     root   text=\"GB\"\n",
     "\ngroup \"control\" sheet=2 positions=5..11\nzone \"Батарея\"\ne 809     root   text=\"GB\"\nblock 1 end\n",
     {"block 1: expected indexes 2..6, found 2..7 (elements 999 to 809"}},
    {"OverlappingPin",
     "topo",
     "pin 999 page=1 at=80,40",
     "pin 999 page=1 at=52,48",
     {"overlapping pins on page 1: pin 1 (node 823, 40,40, r 8) and pin 2 (node 999, 52,48, r 8)"}},
    {"UndeclaredParent",
     "topo",
     "e 3460    <345012",
     "e 3460    <345013",
     {"element 3460: parent 345013 is not declared"}},
    {"UnregisteredPinNode", "topo", "pin 823 page=1", "pin 824 page=1", {"pin node 824: expected an element"}},
    {"ControlNotRegistered", "bind", "controls 34", "controls 35", {"control 34 is not among the manifest's controls"}},
    {"TellingRowDiffers",
     "bind",
     "element 3450 parent=3412 load=1",
     "element 3450 parent=823 load=1",
     {"element 3450 parent: expected 823, found 3412"}},
    {"BoundIdMissing", "bind", "bind 1 50", "bind 1 51 50", {"found none for 51"}},
    {"SymbolCount",
     "bind",
     "count lines sheet=2 kind=4 = 1",
     "count lines sheet=2 kind=4 = 2",
     {"sheet 2 kind 4: expected 2, found 1"}},
    {"ExpectIndex", "topo", "expect index 50 = 5", "expect index 50 = 4", {"index of 50: expected 4, found 5"}},
    {"GroupPositions",
     "topo",
     "positions=1..4",
     "positions=1..3",
     {"group \"power\" positions: expected 1..3, found 1..4"}},
    {"ZoneOrder",
     "bind",
     "zones \"Линия\" \"Контактор\"",
     "zones \"Контактор\" \"Линия\"",
     {"first difference at rectangle 1: expected \"Контактор\", found \"Линия\""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSource, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SampleSource, BuildsClean) {
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(ReadText(SampleSource("sample.topo")), "sample.topo",
                                                 ReadText(SampleSource("sample.bind")), "sample.bind", m);
  EXPECT_EQ(r.Status, 0) << r.Text();
  EXPECT_TRUE(r.Warnings.empty()) << r.Text();
}

// An either-or branch on a flag: the later elements move by one index between the two choices,
// and the loader replays exactly one branch.
TEST_F(Tables, EitherOrVariantGeneratesAndLoadsBothWays) {
  const std::string topo =
      "unit var\n"
      "sheet 1 file=\"v.bmp\" size=320x240\n"
      "group \"all\" sheet=1\n"
      "e 11 <100\n"
      "variant LocNum>=396\n"
      "e 26612 <11 nodraw\n"
      "e 26734 <26612\n"
      "e 384256 <26734\n"
      "else\n"
      "e 25312 <11\n"
      "e 384256 <25312\n"
      "end\n"
      "e 588 <384256\n"
      "block 1 from=11 to=588\n"
      "expect index 588 = 6 if !LocNum>=396\n"
      "expect index 588 = 7 if LocNum>=396\n";
  const std::string bind =
      "count elements = 4 if !LocNum>=396\n"
      "count elements = 5 if LocNum>=396\n"
      "count lines = 4\n"
      "block 1 = 3..6 if !LocNum>=396\n"
      "block 1 = 3..7 if LocNum>=396\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "var.topo", bind, "var.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  circuitgen::Diagnostics diag;
  const auto files = circuitgen::DescriptionFiles(m, diag);
  ASSERT_EQ(files.size(), 1u);
  orvtest::TempDir dir;
  dir.Write("var.tab", files[0].second);
  const std::string file = (dir / "var.tab").string();
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    ResetCircuitTables();
    MainProgramElements();
    std::string error;
    ASSERT_TRUE(LoadCircuitDescription(
        file, CircuitVariantChoice{[high](std::string_view flag) { return flag == "LocNum>=396" && high; }}, &error))
        << error;
    EXPECT_EQ(CircuitElementCount, high ? 7 : 6);
    EXPECT_EQ(ElementIndexOf(588), high ? 7 : 6);
    EXPECT_EQ(ElementIndexOf(25312) != 0, !high);
    EXPECT_EQ(ElementIndexOf(26612) != 0, high);
    EXPECT_EQ(ElementById(384256).ParentId, high ? 26734 : 25312);
    EXPECT_EQ(CircuitBlocks[1].LastIndex, high ? 7 : 6);
    // The same four primitives in both branches, owned by the branch's own elements.
    int lines = 0;
    for (int k = 1; k <= SchemeLineCount; ++k) lines += SchemeLines[static_cast<std::size_t>(k)].OwnerId == 384256;
    EXPECT_GE(lines, 1);
  }
}

}  // namespace
