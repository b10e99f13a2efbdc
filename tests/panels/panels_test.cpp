// The 2D panel rules on a small registered locomotive: the plan page, a cabinet page reached from
// it, a pop-up page, and on the cabinet a switch, a breaker, a door, an air cock, a handbrake, a
// control stepped by a key, a valve and two terminal pins for a jumper wire.
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/camera.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "sim/main/onscreen.h"
#include "sim/main/panels_2d.h"
#include "sim/main/receiver_link.h"
#include "sim/main/saved_run.h"
#include "sim/main/screen_panels.h"
#include "tests/panels/panel_fixture.h"

namespace {

// Page 2 (the cabinet) is 600 x 400 at its origin (0, 0); elements lie at these page pixels.
constexpr int kSwitchId = 501, kBreakerId = 502, kDoorLockId = 503, kPinElementA = 601, kPinElementB = 602;

class PanelsTest : public paneltest::PanelTest {
 protected:
  PanelsTest() {
    LoadCommonPictures();
    RegisterCabPage(0, 700, 0, 800, 100, "plan_800x600.bmp", "plan");                          // 1: from the 3D cab
    RegisterCabPage(1, 100, 100, 200, 200, "cab_600x400.bmp", "cabinet");                      // 2: on the plan
    RegisterCabPage(static_cast<std::uint8_t>(-1), 0, 0, 0, 0, "popup_200x100.bmp", "popup");  // 3
    PlanCabZone1 = {0, 300, 80, 380};
    PlanCabZone2 = {120, 340, 150, 450};

    RegisterCircuitElement(kSwitchId, 0, 0, 0, 0, 0, 0, 0);
    RegisterCircuitElement(kBreakerId, 0, 0, 0, 0, 0, 0, 0);
    RegisterCircuitElement(kDoorLockId, 0, 0, 1, 0, 0, 0, 0);
    RegisterPanelSwitch(kSwitchId, 2, 1, 1, 0, 100, 50, 1.0f);
    for (auto& t : PanelSwitches[1].Textures) t = Picture(40, 40);  // at 100..140 x 50..90
    RegisterBreaker(kBreakerId, 200, 50, 0, 2, 1, 0.5f);            // box 200..232 x 50..129.5
    RegisterDoor(1, 2, 300, 50, 400, 150, kDoorLockId, 1);
    Doors[1].Texture = Picture(100, 100);
    RegisterAirCock(77, 450, 50, 0, 0, 2, 1.0, 1);  // icon 16 x 16
    RegisterHandbrake(0, 1, 500, 50, 1.0f, 2);
    Handbrakes[1].TextureOff = Picture(30, 30);
    Handbrakes[1].TextureOn = Picture(30, 60);
    RegisterCabControl(1001, 0, 'K', 3, 2, 100, 200, 1.0f);
    for (auto& t : CabControls[1].PositionTextures) t = Picture(20, 20);  // at 100..120 x 200..220
    CabControls[1].ClickSound = 1;
    RegisterSolenoidValve(9001, 0, 0, 2, 200, 200, 0, 1.0);  // 200..220 x 200..220
    AddTerminalPin(300, 300, kPinElementA, 2, 5);
    AddTerminalPin(400, 300, kPinElementB, 2, 5);
    AddTerminalPin(100, 300, kPinElementA, 1, 5);  // on the plan page
  }

  void ClickAt(int x, int y) {
    Point(x, y);
    Left(true);
    MousePasses(1);
    Left(false);
    MousePasses(1);
    KeyRepeatDelay = 0;
  }
};

// ---- Pages ----

TEST_F(PanelsTest, HotSpotsOpenPagesAndAClickBesideThePageGoesBack) {
  ClickAt(750, 50);  // the plan's hot spot over the 3D cab
  EXPECT_EQ(CurrentPage, 1);
  ClickAt(150, 150);
  EXPECT_EQ(CurrentPage, 2);
  ClickAt(700, 100);  // right of the 600-pixel page
  EXPECT_EQ(CurrentPage, 1);
}

TEST_F(PanelsTest, OverlappingHotSpotsDescendMoreThanOneLevelInOneClick) {
  RegisterCabPage(2, 140, 140, 160, 160, "inner_100x100.bmp", "inner");  // page 4 on page 2
  CurrentPage = 1;
  ClickAt(150, 150);
  EXPECT_EQ(CurrentPage, 4);
}

TEST_F(PanelsTest, TheCabZonesOfThePlanReturnToTheCabOrOpenTheWalkViewWhenStanding) {
  CurrentPage = 1;
  ClickAt(40, 340);
  EXPECT_EQ(CurrentPage, 0);
  CurrentPage = 1;
  SpeedKmh = 10;
  ClickAt(130, 400);
  EXPECT_EQ(CurrentPage, 1);
  SpeedKmh = 9.9;
  ClickAt(130, 400);
  EXPECT_EQ(CurrentPage, -1);
}

TEST_F(PanelsTest, TheBottomLeftCornerOpensThePopUpPageAtTheBottom) {
  Point(1, 500);
  MousePasses(1);
  EXPECT_EQ(CurrentPage, 3);
  EXPECT_EQ(CabPages[3].OriginY, 500);
  ClickAt(300, 550);  // beside the 200-pixel pop-up: back to the 3D cab
  EXPECT_EQ(CurrentPage, 0);
}

TEST_F(PanelsTest, TheCornerDoesNothingWithoutAPopUpPage) {
  CabPages[3].PlanPage = 1;
  CurrentPage = 2;
  Point(1, 500);
  MousePasses(3);
  EXPECT_EQ(CurrentPage, 2);
}

TEST_F(PanelsTest, ARightClickOpensThePlanOrGoesUpButADragOnlyTurnsTheView) {
  Point(400, 300);
  Right(true);
  MousePasses(1);
  Right(false);
  MousePasses(1);
  EXPECT_EQ(CurrentPage, 1);
  CurrentPage = 2;
  SchemeViewerSheet = 1;
  Right(true);
  MousePasses(1);
  Point(410, 290);
  MousePasses(1);
  EXPECT_FLOAT_EQ(CabViewTurn, 5);
  EXPECT_FLOAT_EQ(CabViewPitch, 5);
  Right(false);
  MousePasses(1);
  EXPECT_EQ(CurrentPage, 2);
  EXPECT_EQ(SchemeViewerSheet, 1);
  Right(true);
  MousePasses(1);
  Right(false);
  MousePasses(1);
  EXPECT_EQ(CurrentPage, 1);
  EXPECT_EQ(SchemeViewerSheet, 0);
}

TEST_F(PanelsTest, ARightClickWithoutPagesOnlyResetsTheEyeAndFromTheWalkViewOpensThePlan) {
  CabPageCount = 0;  // no page registered
  CabViewY = 0.3;
  CabViewZ = 2.25;
  Right(true);
  MousePasses(1);
  Right(false);
  MousePasses(1);
  EXPECT_EQ(CurrentPage, 0);
  EXPECT_EQ(CabViewY, 0);
  EXPECT_EQ(CabViewZ, 0);
  CabPageCount = 3;
  CurrentPage = -1;
  CabViewX = -2.5;
  Right(true);
  MousePasses(1);
  Right(false);
  MousePasses(1);
  EXPECT_EQ(CurrentPage, 1);
  EXPECT_EQ(CabViewX, 0);
}

TEST_F(PanelsTest, TheRightDragDoesNotTurnTheViewWhileTheMenuIsShown) {
  MenuState = 1;
  Point(400, 300);
  Right(true);
  MousePasses(1);
  Point(440, 260);
  MousePasses(1);
  EXPECT_EQ(CabViewTurn, 0);
  EXPECT_EQ(CabViewPitch, 0);
  Right(false);
  MousePasses(1);
  EXPECT_EQ(CurrentPage, 0);  // moved: no click
}

TEST_F(PanelsTest, AnOverheatedThermalElementIsPutOutByAClickAtItsPlaceOnThePlan) {
  // Thermal elements sit on page 1's coordinates whatever page is shown.
  RegisterThermalElement(2, 20, 20, 60, 60, 1.0f, 1.0f, 0, nullptr);
  RegisterThermalElement(1, 20, 20, 60, 60, 1.0f, 1.0f, 0, nullptr);  // same place, another page
  CabPages[1].OriginX = -100;
  CabPages[2].OriginX = 0;
  for (auto& t : {&ThermalElements[1], &ThermalElements[2]}) t->State = 1;
  CurrentPage = 2;
  ClickAt(30, 40);  // inside the page's own 20..60 but not at the plan's -80..-40: nothing
  EXPECT_EQ(ThermalElements[1].State, 1);
  CabPages[1].OriginX = 0;
  ClickAt(30, 40);
  EXPECT_EQ(ThermalElements[1].State, 2);
  EXPECT_EQ(ThermalElements[2].State, 1);  // not on the shown page
  ThermalElements[1].State = 0;            // only an overheated one reacts
  ClickAt(30, 40);
  EXPECT_EQ(ThermalElements[1].State, 0);
}

// ---- Elements ----

TEST_F(PanelsTest, ASwitchCyclesItsForcedPositionsAndMutesTheRelayClick) {
  CurrentPage = 2;
  const int expected[] = {1, 2, 0, 1};
  for (int e : expected) {
    ClickAt(120, 70);
    EXPECT_EQ(PanelSwitches[1].Position, e);
  }
  EXPECT_EQ(ElementById(kSwitchId).ClickMuted, 1);
  ClickAt(99, 70);  // beside it
  EXPECT_EQ(PanelSwitches[1].Position, 1);
}

TEST_F(PanelsTest, SwitchesWithOnePositionToggleAndPushButtonsCloseTheContact) {
  CurrentPage = 2;
  TPanelSwitch& s = PanelSwitches[1];
  s.UsesPosition1 = 0;  // only the second position
  s.PushButton = 1;
  ClickAt(120, 70);
  EXPECT_EQ(s.Position, 2);
  EXPECT_EQ(ElementById(kSwitchId).Contact, 1);
  EXPECT_EQ(ElementById(kSwitchId).ClickMuted, 0);
  ClickAt(120, 70);
  EXPECT_EQ(s.Position, 0);
}

TEST_F(PanelsTest, SwitchesIgnoreClicksWhileAWireIsBeingPlaced) {
  CurrentPage = 2;
  JumperMode = 1;
  ClickAt(120, 70);
  EXPECT_EQ(PanelSwitches[1].Position, 0);
}

TEST_F(PanelsTest, TheBreakerOfTheShownPageIsSwitchedByTheEquipmentStep) {
  CurrentPage = 2;
  Point(210, 100);
  Left(true);
  HandleBreakerClicks();
  EXPECT_EQ(Breakers[1].State, 1);
  CurrentPage = 1;  // another page: the same place clicks nothing
  for (int i = 0; i < 5; ++i) HandleBreakerClicks();
  EXPECT_EQ(Breakers[1].State, 1);
}

TEST_F(PanelsTest, AClosedDoorIsHitEverywhereAnOpenOneOnlyAtItsHinge) {
  CurrentPage = 2;
  ClickAt(320, 100);
  EXPECT_EQ(Doors[1].Closed, 0);
  EXPECT_EQ(ElementById(kDoorLockId).Contact, 0);  // the interlock opens with the door
  ClickAt(320, 100);                               // the open door is only its right 20-pixel strip now
  EXPECT_EQ(Doors[1].Closed, 0);
  ClickAt(390, 100);
  EXPECT_EQ(Doors[1].Closed, 1);
  EXPECT_EQ(ElementById(kDoorLockId).Contact, 1);
}

TEST_F(PanelsTest, HoldingTheButtonOnADoorTogglesItEveryTenTicks) {
  // Whole input ticks: the delay is counted down once a tick, also where the page has air cocks.
  CurrentPage = 2;
  Point(390, 100);
  Left(true);
  Ticks(1);
  EXPECT_EQ(Doors[1].Closed, 0);
  Ticks(9);
  EXPECT_EQ(Doors[1].Closed, 0);
  Ticks(1);
  EXPECT_EQ(Doors[1].Closed, 1);
  Ticks(10);
  EXPECT_EQ(Doors[1].Closed, 0);
}

TEST_F(PanelsTest, HoldingTheButtonOnAnAirCockTurnsItEveryTenTicks) {
  CurrentPage = 2;
  Point(455, 55);
  Left(true);
  Ticks(1);
  EXPECT_EQ(AirCocks[1].Open, 1);
  Ticks(9);
  EXPECT_EQ(AirCocks[1].Open, 1);
  Ticks(1);
  EXPECT_EQ(AirCocks[1].Open, 0);
}

TEST_F(PanelsTest, KeyDelaysRunAtTheSamePaceOnAPageAsInTheCab) {
  // The driver's valve steps every eight ticks whether a page is shown or not.
  for (const std::int32_t page : {0, 2}) {
    SCOPED_TRACE(page);
    CurrentPage = page;
    BrakeValvePosition = 0;
    KeyRepeatDelay = 0;
    Press(vk::Quote);
    Ticks(8);
    EXPECT_EQ(BrakeValvePosition, 1);
    Ticks(1);
    EXPECT_EQ(BrakeValvePosition, 2);
    Release(vk::Quote);
  }
}

TEST_F(PanelsTest, AnAirCockAndAHandbrakeToggleOnAClick) {
  CurrentPage = 2;
  ClickAt(455, 55);
  EXPECT_EQ(AirCocks[1].Open, 1);
  ClickAt(455, 55);
  EXPECT_EQ(AirCocks[1].Open, 0);
  EXPECT_EQ(Handbrakes[1].Applied, 1);
  ClickAt(510, 60);
  EXPECT_EQ(Handbrakes[1].Applied, 0);
  ClickAt(510, 100);  // the released picture is only 30 high
  EXPECT_EQ(Handbrakes[1].Applied, 0);
}

TEST_F(PanelsTest, AControlStepsByItsKeyClampedOrWrappingAndNotWithCtrl) {
  TCabControl& c = CabControls[1];
  c.Position = 3;
  Press(vk::Shift);
  Press('K');
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 3);  // MaxPosition 3: clamped
  EXPECT_EQ(c.RepeatTimer, 9);
  c.MaxPosition = -3;
  c.RepeatTimer = 0;
  MouseOverControl = 0;
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 0);  // wraps
  EXPECT_EQ(MouseOverControl, 0);
  Release(vk::Shift);
  c.RepeatTimer = 0;
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 3);
  for (int i = 0; i < 10; ++i) HandlePanelSwitches();
  EXPECT_EQ(c.Position, 2);  // one step every ten passes
  EXPECT_EQ(MouseOverControl, 1);
  Press(vk::Ctrl);
  for (int i = 0; i < 20; ++i) HandlePanelSwitches();
  EXPECT_EQ(c.Position, 2);
}

TEST_F(PanelsTest, AMouseClickCyclesAControlThroughAllItsPositions) {
  CurrentPage = 2;
  const int expected[] = {1, 2, 3, 0};
  for (int e : expected) {
    ClickAt(110, 210);
    EXPECT_EQ(CabControls[1].Position, e);
  }
}

TEST_F(PanelsTest, APushButtonFollowsTheLeftButtonOnlyWhileThePointerIsOnIt) {
  CurrentPage = 2;
  TCabControl& c = CabControls[1];
  c.MaxPosition = 0;
  c.Key = 0;
  Point(110, 210);
  Left(true);
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 1);
  Point(300, 300);
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 1);  // stays pressed off the picture
  Left(false);
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 1);
  Point(110, 210);
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 0);
  ReceiverPresent = 1;  // the receiver works the push buttons then
  Left(true);
  HandlePanelSwitches();
  EXPECT_EQ(c.Position, 0);
}

TEST_F(PanelsTest, APlainPressHoldsAValveOpenAndCtrlLatchesIt) {
  CurrentPage = 2;
  Point(210, 210);
  Left(true);
  MousePasses(1);
  EXPECT_EQ(SolenoidValves[1].ManualOpen, 1);
  Left(false);
  MousePasses(1);
  EXPECT_EQ(SolenoidValves[1].ManualOpen, 0);
  Press(vk::Ctrl);
  Left(true);
  MousePasses(1);
  Left(false);
  Point(0, 0);
  MousePasses(1);
  EXPECT_EQ(SolenoidValves[1].ManualOpen, 2);
}

// ---- Jumper wires ----

TEST_F(PanelsTest, AWireIsPlacedBetweenTwoPinsAndRemovedByDelete) {
  CurrentPage = 2;
  ClickAt(10, 10);  // the add button
  EXPECT_EQ(JumperMode, 1);
  Point(302, 298);
  Left(true);
  MousePasses(1);
  EXPECT_EQ(JumperMode, 2);
  ASSERT_EQ(JumperCount, 1);
  EXPECT_EQ(Jumpers[1].PinA, 1);
  EXPECT_EQ(Jumpers[1].PinB, 0);
  Point(404, 300);
  Left(false);
  MousePasses(1);
  EXPECT_EQ(JumperMode, 0);
  EXPECT_EQ(Jumpers[1].PinB, 2);
  EXPECT_EQ(Jumpers[1].Page, 2);
  KeyRepeatDelay = 0;
  ClickAt(40, 10);  // the delete button
  EXPECT_EQ(JumperMode, 0);
  EXPECT_EQ(JumperCount, 0);
  EXPECT_EQ(Jumpers[1].PinA, 0);
}

TEST_F(PanelsTest, AWireReleasedOffThePinsIsDroppedAndAPressBesideThemKeepsAddMode) {
  CurrentPage = 2;
  ClickAt(10, 10);
  ClickAt(350, 350);  // no pin: add mode stays
  EXPECT_EQ(JumperMode, 1);
  EXPECT_EQ(JumperCount, 0);
  Point(300, 300);
  Left(true);
  MousePasses(1);
  Point(350, 350);
  Left(false);
  MousePasses(1);
  EXPECT_EQ(JumperCount, 0);
  EXPECT_EQ(JumperMode, 0);
}

TEST_F(PanelsTest, DeleteOnAnotherPageJumpsToTheLastWireFirst) {
  JumperCount = 1;
  Jumpers[1] = {3, 0, 1};
  Jumpers[1].PinB = 3;
  CurrentPage = 2;
  ClickAt(40, 10);
  EXPECT_EQ(CurrentPage, 1);
  EXPECT_EQ(JumperCount, 1);
  ClickAt(40, 10);
  EXPECT_EQ(JumperCount, 0);
}

TEST_F(PanelsTest, A31stWireIsRefused) {
  JumperCount = MaxJumperWires;
  for (int i = 1; i <= MaxJumperWires; ++i) Jumpers[static_cast<std::size_t>(i)] = {1, 2, 2};
  CurrentPage = 2;
  JumperMode = 1;
  Point(300, 300);
  Left(true);
  MousePasses(1);
  EXPECT_EQ(JumperCount, MaxJumperWires);
  EXPECT_EQ(JumperMode, 1);
  Left(false);
  MousePasses(1);
  EXPECT_EQ(JumperCount, MaxJumperWires);
}

}  // namespace
