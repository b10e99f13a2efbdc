// The circuit generator: the sample unit's generated files replayed by the one loader record by
// record, the checks that fail a unit's build (a table of broken sources), and a variant with an
// either-or branch generated and loaded both ways; the sheets' texts kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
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
#include "tools/circuitgen/labels.h"
#include "tools/circuitgen/picture.h"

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

// Builds a source that must be clean and writes its description files into dir: their names.
std::vector<std::string> Generate(const std::string& topo, const std::string& bind, const orvtest::TempDir& dir) {
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "unit.topo", bind, "unit.bind", m);
  EXPECT_EQ(r.Status, 0) << r.Text();
  circuitgen::Diagnostics diag;
  std::vector<std::string> names;
  for (const auto& [name, text] : circuitgen::DescriptionFiles(m, diag)) {
    dir.Write(name, text);
    names.push_back(name);
  }
  return names;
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
  orvtest::TempDir dir;
  ASSERT_EQ(Generate(topo, bind, dir), std::vector<std::string>{"var.tab"});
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

// A two-section unit: pairs written once, the section-2 run emitted at "mirror" into its own
// file, drawn on the copy sheet with the section-1 coordinates; a train wire drawn on both.
TEST_F(Tables, MirroredSectionsGoToTheirOwnFileWithTheSameDrawing) {
  const std::string topo =
      "unit two\n"
      "sheet 1 file=\"two.bmp\" size=400x300\n"
      "sheet 2 copy=1\n"
      "group \"s1\" sheet=1\n"
      "e 11|12 <100|100\n"
      "e 2101|2102 <11|12 open make=3101|3102 link=3110\n"
      "e 3101|3102 <11|12 load=1 sym=coil ret\n"
      "e 1512 <11 open ctl=1512@1\n"
      "e 3110 root also=2\n"
      "output \"two_2.tab\"\n"
      "mirror\n";
  const std::string bind =
      "count elements = 8\n"
      "count links twoway = 2\n"
      "count links return = 2\n"
      "element 2102 parent=12 make=3102 contact=0\n"
      "index 3102 = 10\n";
  orvtest::TempDir dir;
  ASSERT_EQ(Generate(topo, bind, dir), (std::vector<std::string>{"two.tab", "two_2.tab"}));
  MainProgramElements();
  std::string error;
  ASSERT_TRUE(LoadCircuitDescription((dir / "two.tab").string(), false, &error)) << error;
  ASSERT_TRUE(LoadCircuitDescription((dir / "two_2.tab").string(), false, &error)) << error;
  ASSERT_EQ(CircuitElementCount, 10);
  EXPECT_EQ(CircuitElements[8].Id, 12u);
  EXPECT_EQ(ElementById(2102).TimerId, 3102u);
  EXPECT_EQ(ElementById(1512).ControlId, 1512u);
  // Section 2 on sheet 2 exactly where section 1 is on sheet 1; 1512 only on sheet 1.
  std::map<std::uint32_t, std::uint32_t> twin{{12, 11}, {2102, 2101}, {3102, 3101}};
  std::multiset<std::tuple<std::uint32_t, int, int, int, int, int>> s1, s2;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    if (l.Sheet == 1 && l.OwnerId != 1512 && l.OwnerId != 3110) s1.insert({l.OwnerId, l.X1, l.Y1, l.X2, l.Y2, l.Kind});
    if (l.Sheet == 2 && l.OwnerId != 3110) s2.insert({twin.at(l.OwnerId), l.X1, l.Y1, l.X2, l.Y2, l.Kind});
  }
  EXPECT_FALSE(s1.empty());
  EXPECT_EQ(s1, s2);
  int trainWire[3] = {0, 0, 0};
  for (int k = 1; k <= SchemeLineCount; ++k)
    if (SchemeLines[static_cast<std::size_t>(k)].OwnerId == 3110)
      ++trainWire[SchemeLines[static_cast<std::size_t>(k)].Sheet];
  EXPECT_GT(trainWire[1], 0);
  EXPECT_EQ(trainWire[1], trainWire[2]);
}

// A section-2 element with a line of its own on the copy sheet (besides the drawing it repeats):
// the copy of section 1 takes one line less, so both sheets come out at their counts.
TEST(CircuitgenFit, TwinLineOfItsOwnCountsOnTheCopySheet) {
  const std::string topo =
      "unit tw\n"
      "sheet 1 file=\"tw.bmp\" size=400x300\n"
      "sheet 2 copy=1\n"
      "group \"s1\" sheet=1\n"
      "e 11 <100\n"
      "e 2101 <11 open make=3101\n"
      "e 3101 <2101 load=1 sym=coil ret\n"
      "group \"s2\" sheet=2\n"
      "e 12 <100 twin=11\n"
      "line 2 20,20 20,40 kind=2\n"
      "e 2102 <12 open make=3102 twin=2101\n"
      "e 3102 <2102 load=1 sym=coil ret twin=3101\n";
  auto wires = [](const circuitgen::Model& m, int sheet) {
    int n = 0;
    for (const auto& e : m.Elements)
      for (const auto& p : e.Prims) n += p.Sheet == sheet && p.Kind == 2;
    return n;
  };
  circuitgen::Model loose;
  ASSERT_EQ(circuitgen::Build(topo, "tw.topo", "", "tw.bind", loose).Status, 0);
  const int natural = wires(loose, 1);
  ASSERT_EQ(wires(loose, 2), natural + 1);
  // Two wires more on each sheet: the copy of section 1 must grow by two, not three.
  const std::string bind = "count lines sheet=1 kind=2 = " + std::to_string(natural + 2) +
                           "\ncount lines sheet=2 kind=2 = " + std::to_string(natural + 3) + "\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "tw.topo", bind, "tw.bind", m);
  EXPECT_EQ(r.Status, 0) << r.Text();
  EXPECT_EQ(wires(m, 1), natural + 2);
  EXPECT_EQ(wires(m, 2), natural + 3);
}

// Both sections on one sheet: section 1 laid out in the left part, section 2 the same drawing
// moved right by the twin offset; coils drawn as the unit's symbols say.
TEST(CircuitgenLayout, SectionsSideBySideOnOneSheet) {
  const std::string topo =
      "unit side\n"
      "sheet 1 file=\"s.bmp\" size=400x300 twin=200,0\n"
      "symbols coil=rect\n"
      "group \"s1\" sheet=1\n"
      "e 11|12 <100|100\n"
      "e 2101|2102 <11|12 open make=3101|3102\n"
      "e 3101|3102 <11|12 load=1 ret\n"
      "mirror\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "side.topo", "count lines sheet=1 kind=3 = 0\n", "side.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 3}, {1, 4}, {2, 5}}) {
    const auto& one = m.Elements[static_cast<std::size_t>(a)].Prims;
    const auto& two = m.Elements[static_cast<std::size_t>(b)].Prims;
    ASSERT_EQ(one.size(), two.size());
    ASSERT_FALSE(one.empty());
    for (std::size_t k = 0; k < one.size(); ++k) {
      EXPECT_LT(std::max(one[k].X1, one[k].X2), 200);
      EXPECT_EQ(two[k].X1, one[k].X1 + 200);
      EXPECT_EQ(two[k].Y2, one[k].Y2);
      EXPECT_EQ(two[k].Sheet, 1);
      EXPECT_EQ(two[k].Owner, m.Elements[static_cast<std::size_t>(b)].Id);
    }
  }
  const auto& coil = m.Elements[2].Prims;
  EXPECT_TRUE(std::any_of(coil.begin(), coil.end(), [](const circuitgen::Prim& p) { return p.Kind == 5; }));
}

// A pair drawn on a copy sheet and on a further sheet: the twin repeats its pair on the copy and,
// moved by shift=, on the further sheet; pair link statements are mirrored; the fitting counts
// the twins it repeats; box contacts, consumers drawn as blades, symbols on some sheets only.
TEST(CircuitgenLayout, TwinsOnFurtherSheetsAndDrawingKinds) {
  const std::string topo =
      "unit pair\n"
      "sheet 1 file=\"p.bmp\" size=600x400 area=4,4,596,396\n"
      "sheet 2 copy=1\n"
      "sheet 3 file=\"q.bmp\" size=600x400 area=4,4,596,396 shift=300,0 compact\n"
      "group \"s1\" sheet=1\n"
      "e 11|12 <100|100 also=3\n"
      "e 2101|2102 <11|12 blade=box\n"
      "e 2201|2202 <2101|2102 load=1 node blade=both\n"
      "e 3101|3102 <2201|2202 load=1 ret sym=rect symon=3\n"
      "e 41|42 <11|12 link=|3101\n"
      "oneway 41|42 3101|3102\n"
      "mirror\n";
  const std::string bind =
      "count links oneway = 2\n"
      "count links twoway = 1\n"
      "count lines sheet=3 kind=2 = 8\n"
      "count lines sheet=1 kind=5 = 0\n"
      "count lines sheet=3 kind=5 = 0\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "pair.topo", bind, "pair.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  const auto& e11 = m.Elements[0];
  const auto& e12 = m.Elements[5];
  ASSERT_EQ(e12.Id, 12u);
  std::vector<circuitgen::Prim> one3, two3;
  for (const auto& p : e11.Prims)
    if (p.Sheet == 3) one3.push_back(p);
  for (const auto& p : e12.Prims)
    if (p.Sheet == 3) two3.push_back(p);
  ASSERT_FALSE(one3.empty());
  ASSERT_EQ(one3.size(), two3.size());
  for (std::size_t k = 0; k < one3.size(); ++k) {
    EXPECT_EQ(two3[k].X1, one3[k].X1 + 300);
    EXPECT_EQ(two3[k].Y1, one3[k].Y1);
  }
  EXPECT_TRUE(std::any_of(e12.Prims.begin(), e12.Prims.end(), [](const circuitgen::Prim& p) { return p.Sheet == 2; }));
  // The box: four closed strokes; the breaker: a closed and an open blade and no symbol.
  auto kinds = [&](std::size_t i, int sheet) {
    std::map<int, int> n;
    for (const auto& p : m.Elements[i].Prims)
      if (p.Sheet == sheet) ++n[p.Kind];
    return n;
  };
  EXPECT_EQ(kinds(1, 1)[1], 4);
  EXPECT_EQ(kinds(2, 1)[1], 1);
  EXPECT_EQ(kinds(2, 1)[0], 1);
  EXPECT_EQ(kinds(2, 1)[5], 0);
  EXPECT_EQ(kinds(3, 1)[5], 0);  // symon=3: a wire on sheet 1
  // Links: the twin has its own two-way link, and the one-way pair statement was mirrored.
  int oneway42 = 0, twoway42 = 0;
  for (const auto& l : m.Links) {
    oneway42 += l.A == 42 && l.B == 3102 && l.Flag == 1;
    twoway42 += l.A == 42 && l.B == 3101 && l.Flag == 0;
  }
  EXPECT_EQ(oneway42, 1);
  EXPECT_EQ(twoway42, 1);
}

// A contact that continues on a further sheet shows its blades there only where symon= names that
// sheet; on a tight sheet a symbol hangs right below its feed (no wire above it); sym=a+b draws
// a second symbol of another kind below the first.
TEST(CircuitgenLayout, ContinuedBladesTightSheetsAndSymbolPairs) {
  const std::string topo =
      "unit ts\n"
      "sheet 1 file=\"a.bmp\" size=600x400 area=4,4,596,396\n"
      "sheet 2 tight file=\"b.bmp\" size=600x400 area=4,4,596,396\n"
      "group \"g\" sheet=1\n"
      "e 11 root bus also=2\n"
      "e 21 <11 open make=31 blade=both also=2 symon=1,2\n"
      "e 22 <11 open make=31 blade=both also=2\n"
      "e 31 <21 load=1 sym=coil ret sheet=2\n"
      "e 32 <22 load=1 sym=coil ret\n"
      "e 41 <11 load=1 sym=motor+rect ret\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "ts.topo", "", "ts.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  auto element = [&](std::uint32_t id) -> const circuitgen::Element& {
    return *std::find_if(m.Elements.begin(), m.Elements.end(),
                         [&](const circuitgen::Element& e) { return e.Id == id; });
  };
  auto kinds = [&](std::uint32_t id, int sheet) {
    std::map<int, int> n;
    for (const auto& p : element(id).Prims)
      if (p.Sheet == sheet) ++n[p.Kind];
    return n;
  };
  EXPECT_EQ(kinds(21, 2)[0], 1);
  EXPECT_EQ(kinds(21, 2)[1], 1);
  EXPECT_EQ(kinds(22, 1)[0], 1);  // its own sheet: both blades
  EXPECT_EQ(kinds(22, 2)[0], 0);  // continued without symon: a plain wire
  EXPECT_EQ(kinds(22, 2)[1], 0);
  // The coil on the tight sheet: its box starts where its feed ends; on sheet 1 a wire leads to it.
  int feedEnd = 0, boxTop = 0;
  for (const auto& p : element(21).Prims)
    if (p.Sheet == 2) feedEnd = std::max({feedEnd, p.Y1, p.Y2});
  for (const auto& p : element(31).Prims)
    if (p.Kind == 3) boxTop = p.Y1;
  EXPECT_EQ(boxTop, feedEnd);
  EXPECT_EQ(kinds(31, 2)[2] + 1, kinds(32, 1)[2]);
  // The motor and its resistor below it.
  int motorBottom = 0, rectTop = 0;
  for (const auto& p : element(41).Prims) {
    if (p.Kind == 6) motorBottom = p.Y2;
    if (p.Kind == 5) rectTop = p.Y1;
  }
  EXPECT_EQ(kinds(41, 1)[6], 1);
  EXPECT_EQ(kinds(41, 1)[5], 1);
  EXPECT_GT(rectTop, motorBottom);
}

// Pins laid out on a board and a grid never overlap and keep their order; a random group is
// written with both bindings; a dead terminal with its draw.
TEST(CircuitgenPins, BoardsGridsGroupsAndDeadTerminals) {
  const std::string topo =
      "unit pins\n"
      "sheet 1 file=\"p.bmp\" size=200x200\n"
      "group \"g\" sheet=1\n"
      "e 480 <100\n"
      "e 481 <480\n"
      "page 3 bounds=0,0,300,500 radius=9\n"
      "grid page=3 x=26,46,66 y=422,438 given\n"
      "pin 480\n"
      "pin 481\n"
      "pin 0*3\n"
      "pin 999\n"
      "board page=4 bounds=10,10,200,120 r=7\n"
      "pin 480*6\n"
      "pin 481 page=4 at=180,110 r=5 dead=20:0\n"
      "pingroup 1 draw=5 pick=3\n"
      "pin 551>320 page=5 at=691,53 r=9\n"
      "pin 552>321 page=5 at=550,58 r=9\n"
      "pin 480 page=5 at=10,10 r=5\n";
  const std::string bind =
      "count pins = 16\n"
      "count pins page=4 = 7\n"
      "count pins node=0 = 3\n"
      "unregistered 551 552 320 321\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "pins.topo", bind, "pins.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  ASSERT_EQ(m.Pins.size(), 16u);
  EXPECT_EQ(m.Pins[0].X, 26);
  EXPECT_EQ(m.Pins[2].X, 66);
  EXPECT_EQ(m.Pins[3].Y, 438);
  EXPECT_EQ(m.Pins[5].Radius, 9);
  for (std::size_t a = 6; a < 12; ++a) {
    const auto& p = m.Pins[a];
    EXPECT_EQ(p.Page, 4);
    EXPECT_TRUE(p.X - p.Radius >= 10 && p.X + p.Radius <= 200 && p.Y - p.Radius >= 10 && p.Y + p.Radius <= 120)
        << p.X << "," << p.Y;
    for (std::size_t b = a + 1; b < 12; ++b)
      EXPECT_TRUE(std::abs(p.X - m.Pins[b].X) > 14 || std::abs(p.Y - m.Pins[b].Y) > 14) << a << " " << b;
  }
  const std::string file = circuitgen::PinFile(m);
  EXPECT_NE(file.find("pindead\t4\t180\t110\t5\t481\t20\t0\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("pingroup\t1\t5\t3\r\npin\t5\t691\t53\t9\t551\t320\r\npin\t5\t550\t58\t9\t552\t321\r\npin\t5\t10"
                      "\t10\t5\t480\r\n"),
            std::string::npos)
      << file;
}

// Lints of the circuit graph: a coil without a way back, a load-free return fed directly.
TEST(CircuitgenLints, CoilWithoutReturnAndShortedReturn) {
  const std::string topo =
      "unit lint\n"
      "sheet 1 file=\"l.bmp\" size=300x300\n"
      "group \"g\" sheet=1\n"
      "e 11 <100\n"
      "e 12 <11 load=1\n"
      "e 13 <11 open make=12\n"
      "e 14 <13 ret\n";
  circuitgen::Model m;
  circuitgen::Result r = circuitgen::Build(topo, "lint.topo", "", "lint.bind", m);
  EXPECT_EQ(r.Status, 0) << r.Text();
  EXPECT_NE(r.Text().find("lint.topo:5: coil 12 has no load-free way to the return"), std::string::npos) << r.Text();
  EXPECT_NE(
      r.Text().find("warning: lint: lint.topo:7: element 14 is load-free, returned to 999 and fed without a consumer"),
      std::string::npos)
      << r.Text();
  // With the manifest's list, an unlisted one fails the build and a listed one passes.
  circuitgen::Model m2;
  r = circuitgen::Build(topo, "lint.topo", "loadfree-returns 99\n", "lint.bind", m2);
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Text().find("not among the manifest's loadfree-returns"), std::string::npos) << r.Text();
  circuitgen::Model m3;
  r = circuitgen::Build(topo, "lint.topo", "loadfree-returns 14\n", "lint.bind", m3);
  EXPECT_EQ(r.Status, 0) << r.Text();
}

}  // namespace

namespace {

circuitgen::Result BuildSource(const std::string& topo, const std::string& bind, circuitgen::Model& m) {
  return circuitgen::Build(topo, "zones.topo", bind, "zones.bind", m);
}

const char* kZonesHead =
    "unit zones\n"
    "sheet 1 file=\"z.bmp\" size=400x300 area=8,16,391,291\n"
    "group \"g\" sheet=1\n";

// An element may stand for several zones (a field winding with its weakening resistors), a zone's
// k-th rectangle is named "#k" right after the quotes, and "zones manifest" registers the labels
// in the manifest's order rather than in the order the elements first name them.
TEST(Zones, SeveralPerElementInTheManifestsOrder) {
  const std::string topo = std::string(kZonesHead) +
                           "zones manifest\n"
                           "e 1 <100 zone=\"Линия\" zone=\"Провод\"#1  # a comment\n"
                           "e 5 <1 zone=\"Провод\"#2 zone=\"Обмотка\"\n"
                           "e 6 <5 load=1 sym=rect ret zone=\"Резистор\"\n";
  circuitgen::Model m;
  const circuitgen::Result r = BuildSource(topo, "zones \"Резистор\" \"Провод\" \"Провод\" \"Линия\" \"Обмотка\"\n", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  std::vector<std::string> names;
  for (const circuitgen::Zone& z : m.Zones) names.push_back(z.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Резистор", "Провод", "Провод", "Линия", "Обмотка"}));
  EXPECT_EQ(m.Zones[1].Cluster, 0);
  EXPECT_EQ(m.Zones[2].Cluster, 1);
  // The two zones of element 1 enclose the same drawing.
  EXPECT_EQ(m.Zones[1].X1, m.Zones[3].X1);
  EXPECT_EQ(m.Zones[1].Y2, m.Zones[3].Y2);
  // Without "zones manifest" the order the elements give stands, and the manifest's differs.
  circuitgen::Model plain;
  std::string unordered = topo;
  unordered.erase(unordered.find("zones manifest\n"), std::string("zones manifest\n").size());
  const circuitgen::Result r2 =
      BuildSource(unordered, "zones \"Резистор\" \"Провод\" \"Провод\" \"Линия\" \"Обмотка\"\n", plain);
  EXPECT_EQ(r2.Status, 1);
  EXPECT_NE(r2.Text().find("first difference at rectangle 1"), std::string::npos) << r2.Text();
}

// Staggered terminal boards: the second pin of each pair a row above the first, as on a strip
// whose screws alternate between two heights; no two hit squares touch.
TEST(CircuitgenPins, StaggeredBoard) {
  const std::string topo =
      "unit st\n"
      "sheet 1 file=\"s.bmp\" size=200x200\n"
      "group \"g\" sheet=1\n"
      "e 480 <100\n"
      "page 11 bounds=139,7,825,761 radius=7\n"
      "board page=11 bounds=131,11,833,151 pair=20 pitch=39,100 stagger=-20\n"
      "pin 480*40\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "st.topo", "count pins page=11 = 40\n", "st.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  ASSERT_EQ(m.Pins.size(), 40u);
  // First pair: (139, 39) then (159, 19); 18 pairs to a row, the next row 100 lower.
  EXPECT_EQ(m.Pins[0].X, 139);
  EXPECT_EQ(m.Pins[0].Y, 39);
  EXPECT_EQ(m.Pins[1].X, 159);
  EXPECT_EQ(m.Pins[1].Y, 19);
  EXPECT_EQ(m.Pins[2].X, 178);
  EXPECT_EQ(m.Pins[35].X, 822);
  EXPECT_EQ(m.Pins[36].X, 139);
  EXPECT_EQ(m.Pins[36].Y, 139);
  EXPECT_EQ(m.Pins[37].Y, 119);
}

// Manifest lines of the reference tables: roles (element filters per id), runs of the declaration
// order, pins on listed nodes, distinct pin nodes, counts over the groups a name begins a stretch
// of; nodes listed as unregistered are no elements.
// A copy sheet's owned wires stand where its source sheet's do.
TEST(CircuitgenManifest, RolesOrderPinNodesAndCopySheetWires) {
  const std::string topo =
      "unit man\n"
      "sheet 1 file=\"m.bmp\" size=400x300\n"
      "sheet 2 copy=1\n"
      "wires 100 sheet=1 n=1\n"
      "wires 100 sheet=2 n=1\n"
      "group \"s1\" sheet=1\n"
      "e 11|12 <100|100\n"
      "e 2101|2102 <11|12 open make=3101|3102\n"
      "e 3101|3102 <11|12 load=1 sym=coil ret\n"
      "mirror\n"
      "page 11 bounds=0,0,300,300 radius=7\n"
      "pin 11 page=11 at=20,20\n"
      "pin 11 page=11 at=40,20\n"
      "pin 3101 page=11 at=60,20\n"
      "pin 6051 page=11 at=80,20\n"
      "pin 999 page=11 at=100,20\n";
  const std::string good =
      "role load=1 ret : 3101 3102\n"
      "role make contact=0 : 2101 2102\n"
      "order 11 2101 3101 12\n"
      "pins page=11 : 11 3101\n"
      "count pins distinct = 4\n"
      "count pins distinct element = 2\n"
      "count elements group=\"s*\" = 6\n"
      "count elements load=1 group=\"s*\" = 2\n"
      "count lines group=\"s*\" sheet=1 kind=3 = 1\n"
      "unregistered 6051\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "man.topo", good, "man.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  const circuitgen::Prim* wire[3] = {};
  for (const auto& s : m.Stmts)
    for (const auto& p : s.Prims)
      if (p.Owner == 100) wire[p.Sheet] = &p;
  ASSERT_TRUE(wire[1] && wire[2]);
  EXPECT_EQ(std::tie(wire[1]->X1, wire[1]->Y1, wire[1]->X2, wire[1]->Y2),
            std::tie(wire[2]->X1, wire[2]->Y1, wire[2]->X2, wire[2]->Y2));
  const std::pair<const char*, const char*> broken[] = {
      {"role load=1 ret : 3101 2101\n", "expected elements with load=1 ret, found others: 2101"},
      {"role load=1 : 3101 777\n", "role: expected elements, found none for 777"},
      {"role load=1 : 999\n", "found others: 999"},
      {"order 11 3101\n", "order: expected 3101 right after 11, found it at index 5 (11 at 3)"},
      {"pins page=11 : 11 2101\n", "pins on page 11: expected a pin on each node, found none on 2101"},
      {"count pins distinct element = 3\n", "expected 3, found 2"},
      {"unregistered 6051 3101\n", "unregistered pin nodes: expected no elements, found 3101"},
  };
  for (const auto& [bind, says] : broken) {
    circuitgen::Model mb;
    const circuitgen::Result rb =
        circuitgen::Build(topo, "man.topo", std::string(bind) + "unregistered 6051\n", "man.bind", mb);
    EXPECT_EQ(rb.Status, 1) << bind;
    EXPECT_NE(rb.Text().find(says), std::string::npos) << "missing \"" << says << "\" in\n" << rb.Text();
  }
}

}  // namespace

namespace {

// Stretches as fitting pools: with no single group's lines given, the groups a name begins (a
// stretch) are fitted together to their own counts on the sheets given for them. Fitted by
// sheet alone, the extra wires would go to the longest wire, the other stretch's bus.
TEST(CircuitgenFit, StretchesAreFittedToTheirOwnCounts) {
  const std::string topo =
      "unit st\n"
      "sheet 1 file=\"s.bmp\" size=600x400 area=4,4,596,396\n"
      "group \"a 1: feed\" sheet=1\n"
      "e 11 root bus\n"
      "e 2101 <11 open make=3101\n"
      "e 3101 <11 load=1 sym=coil ret\n"
      "group \"b 1: bus\" sheet=1\n"
      "e 21 root bus\n"
      "e 22 <21\n"
      "e 23 <21\n"
      "e 24 <21\n"
      "e 25 <21\n"
      "e 26 <21\n";
  // Drawn unfitted: six wires of stretch a, seven of stretch b. Stretch a's fewest are five: the
  // stub below contact 2101's blade can become part of the blade, nothing else can go.
  const std::tuple<int, int, int> cases[] = {{8, 7, 0}, {6, 9, 0}, {7, 8, 0}, {5, 7, 0}, {4, 7, 1}};
  for (const auto& [a, b, status] : cases) {
    const std::string bind = "count lines sheet=1 kind=2 group=\"a*\" = " + std::to_string(a) +
                             "\ncount lines sheet=1 kind=2 group=\"b*\" = " + std::to_string(b) +
                             "\ncount lines sheet=1 kind=2 = " + std::to_string(a + b) + "\n";
    circuitgen::Model m;
    const circuitgen::Result r = circuitgen::Build(topo, "st.topo", bind, "st.bind", m);
    EXPECT_EQ(r.Status, status) << a << "/" << b << "\n" << r.Text();
    if (status == 1) EXPECT_NE(r.Text().find("group \"a*\": expected 4, found 5"), std::string::npos) << r.Text();
  }
}

// A stretch split further on a sheet: each finer stretch is a pool of its own there, so wires move
// between the two only by splitting in one and merging in the other. When no collinear pieces are
// left to merge, a contact's stub below its blade becomes part of the blade. A link marked in its
// source is drawn by its two ends' marks, without a wire.
TEST(CircuitgenFit, AStretchSplitOnASheetFitsEachPartAndLinksMayBeMarked) {
  const std::string topo =
      "unit nest\n"
      "sheet 1 file=\"n.bmp\" size=600x400 area=4,4,596,396 tight\n"
      "group \"a x: chain\" sheet=1\n"
      "e 11 root bus\n"
      "e 12 <11 open make=31\n"
      "e 13 <12\n"
      "e 31 <13 load=1 ret\n"
      "group \"a y: bus\" sheet=1\n"
      "e 21 root bus\n"
      "e 22 <21\n"
      "e 23 <21\n"
      "group \"b: link\" sheet=1\n"
      "e 41 root\n"
      "e 42 <41 link=23 mark=23\n";
  // Drawn unfitted: six wires of "a x" (one the stub of contact 12), four of "a y", two of "b".
  struct Case {
    int x, y, status;
    bool bladeOnly;  // contact 12 drawn by its blades alone
  };
  const Case cases[] = {{6, 4, 0, false}, {5, 5, 0, false}, {4, 6, 0, true}, {3, 7, 1, true}};
  for (const Case& c : cases) {
    const std::string bind =
        "count lines sheet=1 kind=2 group=\"a x*\" = " + std::to_string(c.x) +
        "\ncount lines sheet=1 kind=2 group=\"a y*\" = " + std::to_string(c.y) +
        "\ncount lines sheet=1 kind=2 group=\"a*\" = 10\ncount lines sheet=1 kind=2 group=\"b*\" = 2\n";
    circuitgen::Model m;
    const circuitgen::Result r = circuitgen::Build(topo, "nest.topo", bind, "nest.bind", m);
    EXPECT_EQ(r.Status, c.status) << c.x << "/" << c.y << "\n" << r.Text();
    if (c.status) {
      EXPECT_NE(r.Text().find("group \"a x*\": expected 3, found 4"), std::string::npos) << r.Text();
      continue;
    }
    const auto e12 = std::find_if(m.Elements.begin(), m.Elements.end(), [](const auto& e) { return e.Id == 12; });
    ASSERT_NE(e12, m.Elements.end());
    const bool wire = std::any_of(e12->Prims.begin(), e12->Prims.end(), [](const auto& p) { return p.Kind == 2; });
    EXPECT_EQ(!wire, c.bladeOnly) << c.x << "/" << c.y;
    // The marked link has no wire; each end names the other.
    for (const circuitgen::LinkRec& l : m.Links)
      if (l.A == 42) EXPECT_TRUE(l.Prims.empty());
    std::set<std::string> marks;
    for (const circuitgen::Note& n : m.Notes)
      if (n.Kind == circuitgen::NoteKind::WireNumber) marks.insert(n.Text);
    EXPECT_EQ(marks, (std::set<std::string>{"\u2194"
                                            "23",
                                            "\u2194"
                                            "42"}));
  }
  // A mark must name a link of its element.
  circuitgen::Model m;
  std::string bad = topo;
  bad.replace(bad.find("mark=23"), 7, "mark=22");
  const circuitgen::Result r = circuitgen::Build(bad, "nest.topo", "", "nest.bind", m);
  EXPECT_NE(r.Status, 0);
  EXPECT_NE(r.Text().find("mark=22 names no link of this element"), std::string::npos) << r.Text();
}

// Blades per element: the kind counts alone let the fitting put a sheet's extra closed blades on
// contacts that have one already; the manifest's counts of elements with both blades and with a
// closed blade only move them to bladeless elements of the pool, and an open blade onto a contact
// that has one, with every count of primitives kept.
TEST(CircuitgenFit, BladesAreSpreadOverTheElementsTheManifestCounts) {
  const std::string topo =
      "unit bb\n"
      "sheet 1 file=\"b.bmp\" size=600x400 area=4,4,596,396\n"
      "group \"g\" sheet=1\n"
      "e 11 root bus\n"
      "e 12 <11 open make=31\n"
      "e 13 <11 open make=31\n"
      "e 14 <11 open make=31\n"
      "e 15 <11\n"
      "e 16 <11\n"
      "e 31 <11 load=1 sym=coil ret\n";
  // Drawn: three contacts with both blades, two plain wires; two closed blades more are asked for.
  struct Case {
    int both, closedOnly, status, twiceOpen;
  };
  const Case cases[] = {{3, 2, 0, 0}, {2, 3, 0, 1}, {3, 6, 1, 0}};
  for (const Case& c : cases) {
    const std::string bind =
        "count lines sheet=1 kind=0 = 3\ncount lines sheet=1 kind=1 = 5\n"
        "count elements bothblades = " +
        std::to_string(c.both) + "\ncount elements closedonly = " + std::to_string(c.closedOnly) + "\n";
    circuitgen::Model m;
    const circuitgen::Result r = circuitgen::Build(topo, "bb.topo", bind, "bb.bind", m);
    EXPECT_EQ(r.Status, c.status) << c.both << "/" << c.closedOnly << "\n" << r.Text();
    if (c.status) {
      EXPECT_NE(r.Text().find("a closed blade only: expected 6, found 2"), std::string::npos) << r.Text();
      continue;
    }
    int twiceOpen = 0, open = 0, closed = 0;
    for (const circuitgen::Element& e : m.Elements) {
      int k0 = 0;
      for (const circuitgen::Prim& p : e.Prims) k0 += p.Kind == 0, closed += p.Kind == 1;
      open += k0;
      twiceOpen += k0 == 2;
    }
    EXPECT_EQ(open, 3);
    EXPECT_EQ(closed, 5);
    EXPECT_EQ(twiceOpen, c.twiceOpen) << c.both << "/" << c.closedOnly;
  }
}

}  // namespace

namespace {

// The printed texts of a built model, by text (a text printed twice is kept twice).
std::multimap<std::string, circuitgen::SheetBox> TextsOf(const circuitgen::Model& m) {
  std::multimap<std::string, circuitgen::SheetBox> out;
  for (const circuitgen::PrintedText& t : circuitgen::PrintedTexts(m)) out.emplace(t.Text, t.Box);
  return out;
}

}  // namespace

// Texts the layout puts on one spot: three link-end marks of one element, the marks of three
// children continued elsewhere at their parent's foot, two zone names over one frame. The
// picture writes them apart, each still beside its place; the check fails a sheet that does not.
TEST(CircuitgenTexts, TextsOnOneSpotAreWrittenApart) {
  const std::string topo =
      "unit texts\n"
      "sheet 1 file=\"t.bmp\" size=600x400 area=4,4,596,396\n"
      "sheet 2 file=\"u.bmp\" size=600x400 area=4,4,596,396\n"
      "group \"g\" sheet=1\n"
      "e 11 root\n"
      "e 12 <11 link=21,22,23\n"
      "e 31 root\n"
      "e 32 <31\n"
      "e 33 <32 col zone=\"Первая зона\" zone=\"Вторая зона\"\n"
      "e 34 <32 col zone=\"Первая зона\" zone=\"Вторая зона\"\n"
      "e 35 <32 col zone=\"Первая зона\" zone=\"Вторая зона\"\n"
      "group \"h\" sheet=2\n"
      "e 21 root\n"
      "e 22 root\n"
      "e 23 root\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "texts.topo", "", "texts.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  EXPECT_TRUE(circuitgen::OverlappingTexts(circuitgen::PrintedTexts(m)).empty());
  const auto texts = TextsOf(m);
  // Each once, and within three lines of where the layout put the first of its kind.
  const std::vector<std::vector<std::string>> spots = {
      {"↔21", "↔22", "↔23"}, {"→33", "→34", "→35"}, {"Первая зона", "Вторая зона"}};
  for (const auto& spot : spots) {
    ASSERT_EQ(texts.count(spot.front()), 1U) << spot.front();
    const circuitgen::SheetBox first = texts.find(spot.front())->second;
    for (const std::string& t : spot) {
      ASSERT_EQ(texts.count(t), 1U) << t;
      const circuitgen::SheetBox b = texts.find(t)->second;
      EXPECT_LE(std::abs(b.Y1 - first.Y1), 30) << t;
      EXPECT_LE(std::abs(b.X1 - first.X1), 60) << t;
    }
  }
  // The children's marks read from the top down in their order.
  EXPECT_LT(texts.find("→33")->second.Y1, texts.find("→34")->second.Y1);
  EXPECT_LT(texts.find("→34")->second.Y1, texts.find("→35")->second.Y1);

  // Put back on one spot, the check names the sheet and the texts.
  circuitgen::Model crowded = m;
  const circuitgen::Note* at = nullptr;
  for (circuitgen::Note& n : crowded.Notes)
    if (n.Kind == circuitgen::NoteKind::WireNumber) {
      if (!at) at = &n;
      n.X = at->X, n.Y = at->Y;
    }
  circuitgen::Diagnostics diag;
  circuitgen::CheckTexts(crowded, diag);
  ASSERT_EQ(diag.Errors.size(), 1U);
  EXPECT_NE(diag.Errors[0].find("sheet 1: texts written over one another: expected 0, found 3"), std::string::npos)
      << diag.Errors[0];
  EXPECT_NE(diag.Errors[0].find("\"↔21\""), std::string::npos) << diag.Errors[0];
}

// More children continued elsewhere than there is room for round their parent's foot: the
// stack shows as many as fit, its last line how many more there are; none is lost.
TEST(CircuitgenTexts, ChildrenBeyondTheRoomAreSummedUpInTheLastMark) {
  std::string topo =
      "unit many\n"
      "sheet 1 file=\"m.bmp\" size=1200x400 area=4,4,1196,396\n"
      "group \"g\" sheet=1\n"
      "e 11 root\n";
  constexpr int kChildren = 24;
  for (int k = 0; k < kChildren; ++k) topo += "e " + std::to_string(200 + k) + " <11 col\n";
  circuitgen::Model m;
  const circuitgen::Result r = circuitgen::Build(topo, "many.topo", "", "many.bind", m);
  ASSERT_EQ(r.Status, 0) << r.Text();
  EXPECT_TRUE(circuitgen::OverlappingTexts(circuitgen::PrintedTexts(m)).empty());
  int shown = 0, summed = 0, summaries = 0;
  circuitgen::SheetBox last, summary;
  for (const auto& [text, box] : TextsOf(m)) {
    if (text.rfind("→ещё ", 0) == 0) {
      summed = std::stoi(text.substr(std::string("→ещё ").size()));
      summary = box;
      ++summaries;
    } else if (text.rfind("→2", 0) == 0) {
      ++shown;
      if (last.Empty() || std::pair{box.Y1, box.X1} > std::pair{last.Y1, last.X1}) last = box;
    }
  }
  EXPECT_EQ(summaries, 1);
  EXPECT_GT(shown, 2);
  EXPECT_EQ(shown + summed, kChildren);
  EXPECT_GT(std::pair(summary.Y1, summary.X1), std::pair(last.Y1, last.X1)) << "the summary is the stack's last line";
  EXPECT_EQ(m.TextCounts[1].Summed, summed - 1);
}

// The advances the layout reckons with are the face's, so that texts it keeps apart print apart.
TEST(CircuitgenTexts, AdvancesAreTheFacesOwn) {
  circuitgen::TextPainter face;
  if (!face.Ready() || face.FaceFile().find("DejaVuSans.ttf") == std::string::npos)
    GTEST_SKIP() << "the pictures are written in another face: " << face.FaceFile();
  std::vector<std::string> glyphs;
  auto utf8 = [](char32_t c) {
    std::string s;
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6)), s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12)), s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
  };
  for (char32_t c = 0x20; c <= 0x7E; ++c) glyphs.push_back(utf8(c));
  for (char32_t c = 0x410; c <= 0x44F; ++c) glyphs.push_back(utf8(c));
  for (char32_t c : {U'Ё', U'ё', U'←', U'↑', U'→', U'↓', U'↔', U'↕'}) glyphs.push_back(utf8(c));
  for (const std::string& g : glyphs) EXPECT_EQ(circuitgen::TextAdvance(g), face.Width(g, circuitgen::kTextSize)) << g;
  EXPECT_EQ(circuitgen::TextAdvance("→ещё 15"), face.Width("→ещё 15", circuitgen::kTextSize));
}
