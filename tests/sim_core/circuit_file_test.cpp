// The circuit-description loader: replay in file order, and refusal of malformed files.
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/circuit_file.h"
#include "tests/sim_core/registration_fixture.h"
#include "tests/support/tempdir.h"

namespace {

// Puts two elements into the tables before a file is loaded. The first element of a file therefore
// gets index 3, and a refused load has to leave the count at 2.
class CircuitFileTest : public RegistrationTest {
 protected:
  void SetUp() override {
    RegistrationTest::SetUp();
    // The main program's supply and return node come before any unit's description.
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  }

  // Uses one fixed file name, so a later call within the same test replaces the earlier
  // description.
  std::string Write(const std::string& content) {
    dir_.Write("scheme.txt", content);
    return (dir_ / "scheme.txt").string();
  }

  orvtest::TempDir dir_;
};

// Two elements, a variant of two more, and an element after it; CR LF line ends and an empty line.
const char kSmallFile[] =
    "element\t100\t100\t0\t1\t0\t0\t0\t0\t\r\n"
    "line\t1\t10\t20\t30\t20\t2\t\r\n"
    "element\t3401112\t100\t0\t0\t0\t0\t0\t340\t0,2,-1\r\n"
    "line\t1\t30\t20\t40\t25\t1\r\n"
    "line\t2\t30\t20\t40\t25\t0\t100\r\n"
    "link\t3401112\t999\t0\r\n"
    "\r\n"
    "variant\t1\r\n"
    "element\t8240\t3401112\t10\t1\t8201\t0\t10\t0\t\r\n"
    "link\t8240\t999\t0\r\n"
    "variant\t0\r\n"
    "element\t8201\t3401112\t1\t1\t0\t0\t0\t0\t\r\n"
    "link\t8201\t100\t0\r\n"
    "timer\t8201\t-4\t100\r\n"
    "block\t3\t999\t8201\r\n"
    "block\t1\t100\t3401112\r\n";

// Loads with the variant taken, so the four elements of the file follow the two from SetUp as
// indexes 3 to 6, in the order of their lines.
TEST_F(CircuitFileTest, ReplaysRecordsInFileOrderWithTheVariantTaken) {
  std::string error;
  ASSERT_TRUE(LoadCircuitDescription(Write(kSmallFile), true, &error)) << error;

  ASSERT_EQ(CircuitElementCount, 6);
  EXPECT_EQ(CircuitElements[3].Id, 100u);  // redeclared: the map points at the newer record
  EXPECT_EQ(ElementIndexOf(100), 3);
  const TCircuitElement& reverser = CircuitElements[4];
  EXPECT_EQ(reverser.Id, 3401112u);
  EXPECT_EQ(reverser.ControlId, 340u);
  // Flags for -2..9: closed at -1, 0 and 2 only.
  const std::array<std::uint8_t, 12> flags{0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  // Position p is stored at entry p + 2, so the field "0,2,-1" sets entries 2, 4 and 1; the order
  // within the field does not matter.
  EXPECT_EQ(reverser.ContactAtPosition, flags);
  EXPECT_EQ(CircuitElements[5].Id, 8240u);
  EXPECT_EQ(CircuitElements[5].Load, 10);
  EXPECT_EQ(CircuitElements[5].TimerId, 8201u);
  EXPECT_EQ(CircuitElements[5].ClickGain, 10);
  EXPECT_EQ(ElementIndexOf(8201), 6);

  // A line without an owner field belongs to the element declared last before it: the first
  // follows 100, the second 3401112. The third names 100 itself, although 3401112 is still the
  // latest element.
  ASSERT_EQ(SchemeLineCount, 3);
  EXPECT_EQ(SchemeLines[1].OwnerId, 100u);
  EXPECT_EQ(SchemeLines[1].Kind, 2);
  EXPECT_EQ(SchemeLines[2].OwnerId, 3401112u);
  EXPECT_EQ(SchemeLines[2].Kind, 1);
  EXPECT_EQ(SchemeLines[2].Y2, 25);
  EXPECT_EQ(SchemeLines[3].OwnerId, 100u);  // explicit owner
  EXPECT_EQ(SchemeLines[3].Sheet, 2);

  ASSERT_EQ(CircuitLinkCount, 3);
  // All three link records carry 0 in the file, so the 1 is set while registering, because this
  // link ends at 999. Link 3 ends at 100 and keeps its 0.
  EXPECT_EQ(CircuitLinks[1].Flag, 1);  // to the return node
  EXPECT_EQ(CircuitLinks[2].IdA, 8240u);
  EXPECT_EQ(CircuitLinks[3].Flag, 0);

  EXPECT_EQ(ElementTimers[8201].Limit, -4);
  EXPECT_EQ(ElementTimers[8201].Counter, 0);
  EXPECT_EQ(ElementTimers[8201].LinkedId, 100u);

  // The count is the highest slot used, not the number of block records: the file fills slots 3
  // and 1, and slot 2 stays zero.
  EXPECT_EQ(CircuitBlockCount, 3);
  EXPECT_EQ(CircuitBlocks[3].FirstIndex, 2);
  EXPECT_EQ(CircuitBlocks[3].LastIndex, 6);
  // Block ends are Ids resolved to indexes. 100 gives 3, the record redeclared by the file, and
  // not index 1 from SetUp.
  EXPECT_EQ(CircuitBlocks[1].FirstIndex, 3);
  EXPECT_EQ(CircuitBlocks[1].LastIndex, 4);
  EXPECT_EQ(CircuitBlocks[2].FirstIndex, 0);
}

// Leaving out 8240 and its link moves 8201 from index 6 to 5. The end of block 3 follows, because
// blocks are written as Ids and resolved against the elements really registered.
TEST_F(CircuitFileTest, VariantLeftOutShiftsLaterIndexes) {
  std::string error;
  ASSERT_TRUE(LoadCircuitDescription(Write(kSmallFile), false, &error)) << error;
  EXPECT_EQ(CircuitElementCount, 5);
  // Index 0 means that no element has this Id, which is why the tables are used from 1.
  EXPECT_EQ(ElementIndexOf(8240), 0);
  EXPECT_EQ(ElementIndexOf(8201), 5);
  EXPECT_EQ(CircuitLinkCount, 2);
  EXPECT_EQ(CircuitBlocks[3].LastIndex, 5);
}

// A named variant with an else branch: exactly one branch is replayed, chosen by the flag.
TEST_F(CircuitFileTest, NamedVariantTakesOneBranch) {
  // Both branches declare 384256 but under different parents, so 588 after the block finds its
  // parent whichever branch is taken, and ParentId tells which one it was.
  const std::string file =
      Write(std::string("element\t11\t100\t0\t1\t0\t0\t0\t0\n"
                        "variant\t1\tLocNum>=396\n"
                        "element\t26612\t11\t0\t1\t0\t0\t0\t0\n"
                        "element\t384256\t26612\t0\t1\t0\t0\t0\t0\n"
                        "variant\t2\n"
                        "element\t384256\t11\t0\t1\t0\t0\t0\t0\n"
                        "line\t1\t0\t0\t5\t0\t1\n"
                        "variant\t0\n"
                        "element\t588\t384256\t0\t1\t0\t0\t0\t0\n"
                        "label\t2\t10\t20\t30\t40\t" +
                        ORV_CP1251("Контакты реверсоров") + "\n"));
  for (bool set : {false, true}) {
    SCOPED_TRACE(set);
    // The reset also clears the two nodes SetUp registered, so they are registered again to keep
    // the indexes starting at 3.
    ResetAll();
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    std::vector<std::string> asked;
    std::string error;
    ASSERT_TRUE(LoadCircuitDescription(file, CircuitVariantChoice{[&](std::string_view flag) {
                                         asked.emplace_back(flag);
                                         return set;
                                       }},
                                       &error))
        << error;
    // The flag text reaches the callback unchanged and only once: the else record takes the
    // opposite of the first answer instead of asking again.
    EXPECT_EQ(asked, std::vector<std::string>{"LocNum>=396"});
    // With the flag set, 11, 26612, 384256 and 588 join the two nodes, making 6; the else branch
    // lacks 26612 and makes 5.
    EXPECT_EQ(CircuitElementCount, set ? 6 : 5);
    EXPECT_EQ(ElementIndexOf(588), set ? 6 : 5);
    EXPECT_EQ(ElementById(384256).ParentId, set ? 26612 : 11);
    // The only line record stands in the else branch.
    EXPECT_EQ(SchemeLineCount, set ? 0 : 1);
    ASSERT_EQ(SchemeLabelCount, 1);
    EXPECT_EQ(SchemeLabels[1].Sheet, 2);
    EXPECT_EQ(SchemeLabels[1].X2, 30);
    EXPECT_EQ(SchemeLabels[1].Name, ORV_CP1251("Контакты реверсоров"));
  }
  // The plain form takes every start branch.
  ResetAll();
  // The two nodes are not restored here, and the load still succeeds: a parent Id that names no
  // element is no reason for refusal.
  std::string error;
  ASSERT_TRUE(LoadCircuitDescription(file, true, &error)) << error;
  EXPECT_NE(ElementIndexOf(26612), 0);
}

// Pins in order, a random group drawn once at its place (crossed on the pick), a dead terminal.
TEST_F(CircuitFileTest, TerminalPinsWithGroupsAndDeadTerminals) {
  // A pin gives page, x, y, radius and element, and inside a group optionally a crossed element as
  // a sixth field. The group record holds its number, the range of the draw and the pick that
  // crosses it; pindead ends with its own range and pick.
  const std::string file = Write(
      "pin\t3\t26\t422\t9\t480\n"
      "pingroup\t1\t5\t3\n"
      "pin\t4\t691\t53\t9\t551\t320\n"
      "pin\t4\t550\t58\t9\t552\t321\n"
      "pin\t4\t402\t32\t7\t8501\n"
      "pindead\t5\t892\t250\t7\t500\t20\t0\n"
      "pin\t5\t10\t10\t5\t999\n");
  // Group pick 3 swaps 551 and 552 for 320 and 321, and dead pick 0 replaces 500 by 0. The last
  // case uses 4 and 19, the highest draws from ranges of 5 and 20, and neither hits its pick.
  struct Case {
    int groupDraw, deadDraw;
    std::uint32_t first, second, dead;
  } cases[] = {{0, 1, 551, 552, 500}, {3, 0, 320, 321, 0}, {4, 19, 551, 552, 500}};
  for (const Case& c : cases) {
    ResetAll();
    std::vector<std::pair<int, int>> draws;
    std::string error;
    ASSERT_TRUE(LoadTerminalPins(file, TerminalPinDraws{[&](int group, int range) {
                                   draws.emplace_back(group, range);
                                   // A dead terminal asks with group 0, so a nonzero group number
                                   // marks the draw for a pin group.
                                   return group ? c.groupDraw : c.deadDraw;
                                 }},
                                 &error))
        << error;
    // One draw serves both pins of the group, which keeps them crossed together, and the dead
    // terminal draws later, at its own place in the file.
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{1, 5}, {0, 20}}));
    // The dead terminal is counted even when its element is 0, so the pins after it keep their
    // indexes.
    ASSERT_EQ(TerminalPinCount, 6);
    EXPECT_EQ(TerminalPins[1].ElementId, 480u);
    EXPECT_EQ(TerminalPins[1].Page, 3);
    EXPECT_EQ(TerminalPins[1].Radius, 9);
    EXPECT_EQ(TerminalPins[1].Y, 422);
    EXPECT_EQ(TerminalPins[2].ElementId, c.first);
    EXPECT_EQ(TerminalPins[2].X, 691);
    EXPECT_EQ(TerminalPins[3].ElementId, c.second);
    EXPECT_EQ(TerminalPins[4].ElementId, 8501u);  // after the group: its own node whatever the draw
    EXPECT_EQ(TerminalPins[5].ElementId, c.dead);
    EXPECT_EQ(TerminalPins[5].X, 892);
    EXPECT_EQ(TerminalPins[6].ElementId, 999u);
  }
}

// A pick has to lie below its range, since draws run from 0 to range - 1: pick 5 of 5 can never
// come up. The first case starts with a valid pin, so the zero count shows that the good line is
// not kept either.
TEST_F(CircuitFileTest, MalformedPinFilesRegisterNothing) {
  const struct {
    const char* content;
    const char* says;
  } cases[] = {
      {"pin\t1\t2\t3\t4\t5\npin\t1\t2\t3\t4\t5\t6\n", "line 2: a pin with a crossed node outside a pin group"},
      {"pingroup\t1\t5\t5\n", "line 1: pick 5 is never drawn from 0..4"},
      {"pindead\t1\t2\t3\t4\t5\t20\t20\n", "pick 20 is never drawn"},
      {"pin\t1\t2\t3\t4\n", "expected 6 or 5 fields after the record type, found 4"},
      {"pin\t256\t2\t3\t4\t5\n", "Page 256 is outside 0..255"},
      {"element\t5\t5\t0\t1\t0\t0\t0\t0\n", "unknown record type \"element\""},
  };
  for (const auto& c : cases) {
    ResetAll();
    std::string error;
    ::testing::internal::CaptureStderr();
    // The loader also prints its message to stderr, which is captured to keep the test output
    // quiet. EXPECT carries on after a failure, so the capture is closed in either case; a second
    // capture cannot start while one is open.
    EXPECT_FALSE(LoadTerminalPins(Write(c.content), {}, &error));
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(TerminalPinCount, 0);
  }
}

// Neither record ends in a tab, so the position list and the line owner are absent rather than
// empty, and the line falls back to element 5.
TEST_F(CircuitFileTest, LastFieldMayBeLeftOutAndLfLineEndsRead) {
  std::string error;
  ASSERT_TRUE(LoadCircuitDescription(Write("element\t5\t5\t0\t1\t0\t0\t0\t0\nline\t1\t1\t1\t2\t2\t2\n"), true, &error))
      << error;
  EXPECT_EQ(ElementIndexOf(5), 3);
  EXPECT_EQ(SchemeLines[1].OwnerId, 5u);
}

// One refused file. Content is appended to three valid lines, so Line counts from 4 for its first
// line.
struct MalformedCase {
  // Becomes part of the test name, so it must be unique and made of letters and digits only.
  const char* Name;
  const char* Content;
  int Line;
  const char* Reason;  // a part of the message
  // False only for the block that names an element of a variant left out; with the variant taken
  // that file would be valid.
  bool WithVariant = true;
};

class CircuitFileMalformed : public CircuitFileTest, public ::testing::WithParamInterface<MalformedCase> {};

// The leading element, line and link are valid by themselves. A loader that registered records
// while still reading would leave them behind, which the counts at the end detect.
TEST_P(CircuitFileMalformed, IsRefusedWholeWithFileAndLine) {
  const MalformedCase& c = GetParam();
  const std::string file = Write(std::string("element\t11\t100\t0\t1\t0\t0\t0\t0\t\n") +
                                 "line\t1\t0\t0\t5\t5\t2\t\n"
                                 "link\t11\t999\t0\n" +
                                 c.Content);
  std::string error;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadCircuitDescription(file, c.WithVariant, &error));
  const std::string shown = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_NE(error.find("line " + std::to_string(c.Line) + ":"), std::string::npos) << error;
  EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
  // The message has to appear on stderr as well as in the error string.
  EXPECT_NE(shown.find("line " + std::to_string(c.Line)), std::string::npos) << shown;
  // Nothing of the file is left behind.
  EXPECT_EQ(CircuitElementCount, 2);
  // Checks the Id map besides the count, since a rollback that only lowered the count would still
  // find 11.
  EXPECT_EQ(ElementIndexOf(11), 0);
  EXPECT_EQ(SchemeLineCount, 0);
  EXPECT_EQ(CircuitLinkCount, 0);
  EXPECT_EQ(CircuitBlockCount, 0);
}

const MalformedCase kMalformed[] = {
    {"UnknownType", "relay\t1\t2\n", 4, "unknown record type \"relay\""},
    {"TypeIsCaseSensitive", "Element\t12\t11\t0\t1\t0\t0\t0\t0\t\n", 4, "unknown record type"},
    {"ElementFieldCount", "element\t12\t11\t0\t1\t0\t0\t0\n", 4, "found 7"},
    {"ElementTooManyFields", "element\t12\t11\t0\t1\t0\t0\t0\t0\t1\t2\n", 4, "found 10"},
    {"LinkFieldCount", "link\t11\t12\n", 4, "found 2"},
    {"NumberDoesNotParse", "link\t11\t12x\t0\n", 4, "\"12x\" is not a whole number"},
    {"EmptyNumber", "timer\t11\t\t0\n", 4, "Limit \"\""},
    {"DecimalNumber", "element\t12\t11\t0.5\t1\t0\t0\t0\t0\t\n", 4, "Load \"0.5\""},
    {"LoadBeyondByte", "element\t12\t11\t256\t1\t0\t0\t0\t0\t\n", 4, "Load 256 is outside 0..255"},
    {"IdBeyondMap", "element\t9900001\t11\t0\t1\t0\t0\t0\t0\t\n", 4, "Id 9900001 is outside"},
    {"NegativeId", "element\t-5\t11\t0\t1\t0\t0\t0\t0\t\n", 4, "Id -5 is outside"},
    {"ParentBeyondMap", "element\t12\t-9900001\t0\t1\t0\t0\t0\t0\t\n", 4, "ParentId -9900001"},
    {"CoilBeyondMap", "element\t12\t11\t0\t1\t9900001\t0\t0\t0\t\n", 4, "TimerId 9900001"},
    {"ControlBeyondMap", "element\t12\t11\t0\t1\t0\t0\t0\t99000000\t\n", 4, "ControlId 99000000"},
    {"LinkEndBeyondMap", "link\t11\t9900001\t0\n", 4, "IdB 9900001"},
    {"TimerCoilBeyondMap", "timer\t9900001\t5\t0\n", 4, "coil Id 9900001"},
    {"TimerLimitBeyond16Bits", "timer\t11\t40000\t0\n", 4, "Limit 40000"},
    {"PositionAboveNine", "element\t12\t11\t0\t0\t0\t0\t0\t7\t1,10\n", 4, "control position 10 is outside -2..9"},
    {"PositionBelowMinusTwo", "element\t12\t11\t0\t0\t0\t0\t0\t7\t-3\n", 4, "control position -3"},
    {"EmptyPosition", "element\t12\t11\t0\t0\t0\t0\t0\t7\t1,,2\n", 4, "control position \"\""},
    {"BlockSlotZero", "block\t0\t11\t11\n", 4, "slot 0 is outside 1..10"},
    {"BlockSlotEleven", "block\t11\t11\t11\n", 4, "slot 11"},
    {"BlockNamingNoElement", "block\t1\t11\t12\n", 4, "names 12, which is no element"},
    {"BlockNamingALaterElement", "block\t1\t11\t12\nelement\t12\t11\t0\t1\t0\t0\t0\t0\t\n", 4, "names 12"},
    {"BlockNamingAnElementLeftOut", "variant\t1\nelement\t12\t11\t0\t1\t0\t0\t0\t0\t\nvariant\t0\nblock\t1\t11\t12\n",
     7, "names 12", false},
    {"VariantFlagThree", "variant\t3\n", 4, "variant flag 3 is outside 0..2"},
    {"ElseOutsideVariant", "variant\t2\n", 4, "an else outside a variant block"},
    {"SecondElse", "variant\t1\tEptEquipped\nvariant\t2\nvariant\t2\nvariant\t0\n", 6, "a second else"},
    {"LabelWithoutCorners", "label\t1\t0\t0\t5\tZone\n", 4, "Y2 \"Zone\" is not a whole number"},
    {"VariantEndWithoutStart", "variant\t0\n", 4, "ends without a start"},
    {"VariantInsideVariant", "variant\t1\nvariant\t1\nvariant\t0\n", 5, "inside another"},
    {"VariantNeverEnded", "variant\t1\nlink\t11\t999\t0\n", 4, "has no end"},
    {"MalformedLineAfterValidOnes", "link\t11\t999\t0\n\nlink\t11\n", 6, "found 1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CircuitFileMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two elements are registered already, but neither can own the line: the owner must come from an
// element of the same file.
TEST_F(CircuitFileTest, LineBeforeAnyElementIsRefused) {
  std::string error;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(
      LoadCircuitDescription(Write("line\t1\t0\t0\t5\t5\t2\t\nelement\t5\t5\t0\t1\t0\t0\t0\t0\t\n"), true, &error));
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("line 1:"), std::string::npos) << error;
  EXPECT_EQ(CircuitElementCount, 2);
}

// Fills the index to its end. With the two nodes present, 32765 more make 32767 elements, which
// still fit, and the next one is refused.
TEST_F(CircuitFileTest, MoreElementsThanTheIndexHoldsIsRefused) {
  std::string content;
  // Ids start at 1001, clear of 100 and 999, so no record redeclares another.
  for (int id = 1; id <= MaxCircuitElements - 1; ++id)
    content += "element\t" + std::to_string(id + 1000) + "\t100\t0\t1\t0\t0\t0\t0\t\n";
  std::string error;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadCircuitDescription(Write(content), true, &error));
  ::testing::internal::GetCapturedStderr();
  // Two elements were there before: the 32,766th of the file is one too many.
  EXPECT_NE(error.find("line 32766:"), std::string::npos) << error;
  // The thousands of valid elements before the failing line are dropped as well.
  EXPECT_EQ(CircuitElementCount, 2);
}

// With no file there is no line to name, so the message carries the path and the reason.
TEST_F(CircuitFileTest, MissingFileIsReported) {
  std::string error;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadCircuitDescription((dir_ / "none.txt").string(), true, &error));
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("none.txt"), std::string::npos);
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
