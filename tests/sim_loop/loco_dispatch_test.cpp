// The locomotive dispatch table: every type code reaches its own unit's roles, an unknown code
// reaches nothing, and the unit chosen before Load stays the unit of the run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/settings.h"
#include "sim/main/loco_dispatch.h"

namespace {

// One logged call. The row is the recorder's table row, or -1 for the alpha switch, which belongs
// to no unit. The defaulted comparison lets a test compare whole logs, order included.
struct Call {
  int row;
  std::string role;
  bool operator==(const Call&) const = default;
};
// The roles are static functions with no object to write to, so they share this log. SetUp empties
// it, and tests empty it again between steps.
std::vector<Call> g_calls;

// The row is a template argument so that each row gets its own set of functions, and a logged call
// shows which row's function really ran. The type code is kept apart from it, which lets a test
// offer one row's functions under another code.
template <int Row>
struct RoleRecorder {
  static void Load() { g_calls.push_back({Row, "Load"}); }
  static void Free() { g_calls.push_back({Row, "Free"}); }
  static void MakeReady() { g_calls.push_back({Row, "MakeReady"}); }
  static void HandleInput() { g_calls.push_back({Row, "HandleInput"}); }
  static void StepEverySecond() { g_calls.push_back({Row, "StepEverySecond"}); }
  static void StepEquipment() { g_calls.push_back({Row, "StepEquipment"}); }
  static void StepPneumatics() { g_calls.push_back({Row, "StepPneumatics"}); }
  static void StepOutputs() { g_calls.push_back({Row, "StepOutputs"}); }
  static void Display1() { g_calls.push_back({Row, "Display1"}); }
  static void Display2() { g_calls.push_back({Row, "Display2"}); }
  static void DrawCars() { g_calls.push_back({Row, "DrawCars"}); }
  // The section number goes into the role name, so a wrong argument shows up as a different call:
  // section 2 logs "DrawSection2".
  static void DrawSection(std::int32_t s) { g_calls.push_back({Row, "DrawSection" + std::to_string(s)}); }
  static void DrawCab() { g_calls.push_back({Row, "DrawCab"}); }
  static void DrawOverlay() { g_calls.push_back({Row, "DrawOverlay"}); }
  static void DrawSchemeOverlay() { g_calls.push_back({Row, "DrawSchemeOverlay"}); }

  // Fills in the roles and the code only. The folder is left unset because it belongs to the table
  // row, not to the unit that registers.
  static TLocoUnit Roles(std::uint16_t code) {
    TLocoUnit u;
    u.TypeCode = code;
    u.Load = &Load;
    u.Free = &Free;
    u.MakeReady = &MakeReady;
    u.HandleInput = &HandleInput;
    u.StepEverySecond = &StepEverySecond;
    u.StepEquipment = &StepEquipment;
    u.StepPneumatics = &StepPneumatics;
    u.StepOutputs = &StepOutputs;
    u.RenderDisplay = {&Display1, &Display2};
    u.DrawCars = &DrawCars;
    u.DrawSection = &DrawSection;
    u.DrawCab = &DrawCab;
    u.DrawOverlay = &DrawOverlay;
    u.DrawSchemeOverlay = &DrawSchemeOverlay;
    return u;
  }
};

// Turns a row number known only at run time into the template argument: the pack expands to one
// Roles function per index, so element 4 makes units whose calls log row 4.
template <std::size_t... I>
std::array<TLocoUnit (*)(std::uint16_t), sizeof...(I)> MakeRoleMakers(std::index_sequence<I...>) {
  return {&RoleRecorder<static_cast<int>(I)>::Roles...};
}
const auto kRoleMakers = MakeRoleMakers(std::make_index_sequence<LocoUnitCount>{});

// The position is the row number the tests rely on: 523 is row 4, 3154 is row 10 and 343 is row
// 13. A change of order here must go with the table and with those literal rows.
constexpr std::array<std::uint16_t, LocoUnitCount> kCodes = {812,  822,   882,  880,  523,   524, 621,   2070,
                                                             1462, 21014, 3154, 3159, 23152, 343, 31714, 811};

// Must keep the order of CallEveryRole, since the logs are compared element by element. The two
// displays come from a single LocoRenderDisplays call, and "DrawSection2" from the section number
// passed there.
const std::vector<std::string> kAllRoles = {
    "Load",          "Free",           "MakeReady",   "HandleInput", "StepEverySecond",
    "StepEquipment", "StepPneumatics", "StepOutputs", "Display1",    "Display2",
    "DrawCars",      "DrawSection2",   "DrawCab",     "DrawOverlay", "DrawSchemeOverlay"};

bool Open() {
  return true;
}
int g_alphaOffCalls = 0;
// Logged along with the roles, so a test can see that the switch comes before the section is drawn
// and not just that it happened.
void AlphaTestOff() {
  ++g_alphaOffCalls;
  g_calls.push_back({-1, "AlphaTestOff"});
}

// Goes through the dispatch functions only, never through a unit's pointers, so the log shows what
// the current selection reaches. It passes no alpha switch, so only role calls are expected in the
// log.
void CallEveryRole() {
  LoadLocoUnit();
  FreeLocoUnit();
  MakeLocoReady();
  LocoHandleInput();
  LocoStepEverySecond();
  LocoStepEquipment();
  LocoStepPneumatics();
  LocoStepOutputs();
  LocoRenderDisplays(&Open);
  LocoDrawCars();
  LocoDrawSection(2, nullptr);
  LocoDrawCab();
  LocoDrawOverlay();
  LocoDrawSchemeOverlay();
}

// The dispatch table, the locomotive type and the selected unit are shared by the whole process.
// Each test may overwrite rows freely because the fixture puts the table and the type back
// afterwards.
class LocoDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = LocoUnits();
    savedType_ = LocomotiveType;
    g_calls.clear();
    g_alphaOffCalls = 0;
  }
  void TearDown() override {
    LocoUnits() = saved_;
    LocomotiveType = savedType_;
    // No row has code 0, so this leaves no unit selected for the next test.
    SelectLocoUnit(0);
  }
  // Gives every row recording roles tagged with the row's number.
  void FillEveryRow() {
    for (int i = 0; i < LocoUnitCount; ++i) {
      // Rebuilding the row with just its code and folder drops roles it already has. Without this
      // the registration below would be refused, as a row takes one unit only.
      LocoUnits()[i] = TLocoUnit{.TypeCode = kCodes[i], .Folder = LocoUnits()[i].Folder};
      // A failed ASSERT returns from this helper only; the calling test goes on.
      ASSERT_TRUE(RegisterLocoUnit(kRoleMakers[i](kCodes[i])));
    }
  }

  std::array<TLocoUnit, LocoUnitCount> saved_;
  std::uint16_t savedType_ = 0;
};

TEST_F(LocoDispatch, TableHoldsTheSixteenCodesInDispatchOrder) {
  for (int i = 0; i < LocoUnitCount; ++i) EXPECT_EQ(LocoUnits()[i].TypeCode, kCodes[i]) << i;
  EXPECT_STREQ(FindLocoUnit(523)->Folder, "chs4");
  EXPECT_STREQ(FindLocoUnit(21014)->Folder, "te10u");
  EXPECT_EQ(FindLocoUnit(0), nullptr);
  // The code must match as a whole number: 5230 does not find 523.
  EXPECT_EQ(FindLocoUnit(5230), nullptr);
}

TEST_F(LocoDispatch, EachCodeReachesOnlyItsOwnUnitsRoles) {
  FillEveryRow();
  for (int i = 0; i < LocoUnitCount; ++i) {
    g_calls.clear();
    SelectLocoUnit(kCodes[i]);
    CallEveryRole();
    std::vector<Call> expected;
    for (const std::string& role : kAllRoles) expected.push_back({i, role});
    // Comparing the whole log catches a missing role, a doubled one, a wrong order and a call that
    // lands in another row.
    EXPECT_EQ(g_calls, expected) << "type code " << kCodes[i];
  }
}

TEST_F(LocoDispatch, UnknownCodeReachesNothing) {
  FillEveryRow();
  // Covers zero, a neighbour of the real code 524 and the largest 16-bit value.
  for (std::uint16_t code : {0, 1, 525, 65535}) {
    SelectLocoUnit(code);
    CallEveryRole();
    EXPECT_TRUE(g_calls.empty()) << code;
  }
}

TEST_F(LocoDispatch, UnitChosenBeforeLoadStaysWhenTheTypeChangesLater) {
  FillEveryRow();
  LocomotiveType = 523;
  SelectLocoUnit(LocomotiveType);
  LoadLocoUnit();
  LocomotiveType = 524;  // a scenario header naming another unit
  MakeLocoReady();
  LocoStepOutputs();
  // Row 4 is 523. Had the later calls looked at LocomotiveType again, they would have logged row
  // 5, the row of 524.
  const std::vector<Call> expected = {{4, "Load"}, {4, "MakeReady"}, {4, "StepOutputs"}};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LocoDispatch, EmptyRolesAreSkipped) {
  // The multiple units have no MakeReady; a unit not yet built has no roles at all.
  TLocoUnit ed4m = kRoleMakers[10](3154);
  ed4m.MakeReady = nullptr;
  // Empties the row first so that the unit without MakeReady is accepted as its first
  // registration.
  LocoUnits()[10] = TLocoUnit{.TypeCode = 3154, .Folder = "ed4m"};
  ASSERT_TRUE(RegisterLocoUnit(ed4m));
  SelectLocoUnit(3154);
  MakeLocoReady();
  EXPECT_TRUE(g_calls.empty());
  LocoDrawOverlay();
  EXPECT_EQ(g_calls, (std::vector<Call>{{10, "DrawOverlay"}}));

  g_calls.clear();
  // The code is still found in the table, but the row has no roles, so each dispatch call has to
  // check its pointer before calling.
  LocoUnits()[0] = TLocoUnit{.TypeCode = 812, .Folder = "chs8"};
  SelectLocoUnit(812);
  CallEveryRole();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LocoDispatch, CabDisplaysRenderInOrderEachUnderItsGate) {
  LocoUnits()[13] = TLocoUnit{.TypeCode = 343, .Folder = "chs2k"};
  TLocoUnit chs2k{.TypeCode = 343};
  chs2k.RenderDisplay = {&RoleRecorder<13>::Display1, &RoleRecorder<13>::Display2};
  ASSERT_TRUE(RegisterLocoUnit(chs2k));
  SelectLocoUnit(343);

  LocoRenderDisplays(&Open);
  EXPECT_EQ(g_calls, (std::vector<Call>{{13, "Display1"}, {13, "Display2"}}));

  // The gate is asked again before the second display: circuits that start to change between
  // the two leave the second for a later frame.
  static int asked;
  // The counter is static so that the lambda needs no capture. It keeps its value between runs of
  // the test, hence the reset.
  asked = 0;
  g_calls.clear();
  // The gate answers yes to the first question and no to the second, so two questions give one
  // display.
  LocoRenderDisplays([] { return ++asked == 1; });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(g_calls, (std::vector<Call>{{13, "Display1"}}));

  g_calls.clear();
  LocoRenderDisplays([] { return false; });
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LocoDispatch, SectionDrawingSwitchesAlphaTestOffOnlyForTheUnitsTheTableMarks) {
  for (int i = 0; i < LocoUnitCount; ++i) {
    const std::uint16_t code = kCodes[i];
    // These are rows 0, 1, 9 and 12.
    const bool marked = code == 812 || code == 822 || code == 21014 || code == 23152;
    EXPECT_EQ(LocoUnits()[i].SectionWithoutAlphaTest, marked) << code;
  }
  // What a unit asks for at registration does not change the table's column.
  for (int i : {0, 2}) {
    TLocoUnit& row = LocoUnits()[i];
    // Clears the roles so that the row can be registered again, but carries the alpha mark over,
    // since that mark is what the test checks.
    row = TLocoUnit{
        .TypeCode = row.TypeCode, .Folder = row.Folder, .SectionWithoutAlphaTest = row.SectionWithoutAlphaTest};
  }
  // The two units ask for the opposite of their rows: 812 registers without the mark its row has,
  // and 882 asks for one its row lacks. The calls below follow the row both times.
  ASSERT_TRUE(RegisterLocoUnit({.TypeCode = 812, .DrawSection = &RoleRecorder<0>::DrawSection}));
  ASSERT_TRUE(RegisterLocoUnit(
      {.TypeCode = 882, .DrawSection = &RoleRecorder<2>::DrawSection, .SectionWithoutAlphaTest = true}));

  SelectLocoUnit(812);
  LocoDrawSection(1, &AlphaTestOff);
  EXPECT_EQ(g_calls, (std::vector<Call>{{-1, "AlphaTestOff"}, {0, "DrawSection1"}}));

  g_calls.clear();
  SelectLocoUnit(882);
  LocoDrawSection(2, &AlphaTestOff);
  EXPECT_EQ(g_calls, (std::vector<Call>{{2, "DrawSection2"}}));

  // No section drawing, no alpha change either.
  g_calls.clear();
  SelectLocoUnit(523);
  LocoDrawSection(1, &AlphaTestOff);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LocoDispatch, RegistrationRefusesUnknownCodesAndASecondUnitForARow) {
  LocoUnits()[4] = TLocoUnit{.TypeCode = 523, .Folder = "chs4"};
  ::testing::internal::CaptureStderr();
  // No row has code 777, so there is nowhere to put the unit.
  EXPECT_FALSE(RegisterLocoUnit(kRoleMakers[0](777)));
  // The way a unit registers from its own folder.
  const LocoUnitRegistrar chs4{{.TypeCode = 523, .MakeReady = &RoleRecorder<4>::MakeReady}};
  // Offers row 5's recorder under code 523. Had it replaced the first unit, MakeLocoReady below
  // would log row 5 instead of 4.
  EXPECT_FALSE(RegisterLocoUnit(kRoleMakers[5](523)));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("777"), std::string::npos);
  EXPECT_NE(err.find("523"), std::string::npos);
  // The first registration stands, and the row keeps its folder.
  SelectLocoUnit(523);
  MakeLocoReady();
  EXPECT_EQ(g_calls, (std::vector<Call>{{4, "MakeReady"}}));
  // The registrar's unit named no folder, so "chs4" can only be the row's own.
  EXPECT_STREQ(CurrentLocoUnit().Folder, "chs4");
}

}  // namespace
