// The input step with a fake keyboard and mouse: the pause menu, the brake valves, the wiper,
// the function keys, the wheel and the mouse look at the screen edges.
#include <functional>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/net_client.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/tape.h"
#include "sim/core/widgets.h"
#include "sim/main/Kestrun.h"
#include "sim/main/camera.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/input.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/onscreen.h"
#include "sim/main/receiver_link.h"
#include "sim/main/saved_run.h"
#include "sim/main/screen_panels.h"
#include "sim/world/menu_drawing.h"
#include "sim/world/scenario.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "tests/panels/panel_fixture.h"

namespace {

using paneltest::PanelTest;

// GoogleTest builds a new fixture object for each test, so the base constructor puts the
// simulator's globals back to a known start before each body runs. State which that constructor
// does not set is prepared, and where needed put back, by the test itself. Most tests count ticks
// exactly: a held key acts on the first tick and again once its delay has run out, so one tick
// more or less changes the result.
class InputTest : public PanelTest {
 protected:
  // Items are numbered from 1 in the order they are added, and the tests use those numbers. Items
  // 1 to 3 are commands and get 0; items 4 to 8 switch an option and get 1.
  void AddMenu() {
    for (int i = 1; i <= 8; ++i) AddMenuItem("item", i <= 3 ? 0 : 1);
  }
  // Clicks menu item n in an open menu once the delay has run out.
  void ClickMenuItem(int n) {
    // The hovered item is set directly, so no pointer position or menu drawing is involved. The
    // button is held for a single tick and then let go, so the ticks that follow do not repeat the
    // click; the hovered item stays set.
    MenuHoverItem = static_cast<std::int8_t>(n);
    Left(true);
    Ticks(1);
    Left(false);
  }
};

// The lambda put into the table row captures nothing, so it has to count in a global.
int g_unitInputCalls = 0;

// ---- Pause menu ----

TEST_F(InputTest, TheLocomotivesOwnInputRunsEveryTickWhileTheMenuIsClosed) {
  // A row of the test's own stands in for the ChS4's while the test runs.
  TLocoUnit* row = nullptr;
  for (TLocoUnit& r : LocoUnits())
    if (r.TypeCode == 523) row = &r;
  // Stops here if the row was not found, before the pointer is read.
  ASSERT_NE(row, nullptr);
  // The table outlives the test, so the row is copied first and put back at the end. The checks in
  // between are EXPECTs, which do not leave the function on failure, so the last line is reached.
  const TLocoUnit saved = *row;
  *row = TLocoUnit{.TypeCode = 523, .Folder = saved.Folder, .HandleInput = [] { ++g_unitInputCalls; }};
  SelectLocoUnit(523);
  g_unitInputCalls = 0;
  Ticks(3);
  EXPECT_EQ(g_unitInputCalls, 3);
  // With the menu open three more ticks pass, and the count must stay at 3.
  MenuState = 1;
  Ticks(3);
  EXPECT_EQ(g_unitInputCalls, 3);
  SelectLocoUnit(0);
  *row = saved;
}

TEST_F(InputTest, EscOpensTheMenuOnceForAPressOfTenTicksAndClosesItOnTheEleventh) {
  Press(vk::Esc);
  // The first of these ticks opens the menu and starts the delay. Nine more ticks with the key
  // held change nothing, and the eleventh toggles it shut.
  Ticks(10);
  EXPECT_EQ(MenuState.load(), 1);
  Ticks(1);
  EXPECT_EQ(MenuState.load(), 0);
  Release(vk::Esc);
  // The key is up while the delay runs out, so the next press acts on its first tick.
  Ticks(20);
  Press(vk::Esc);
  Ticks(1);
  EXPECT_EQ(MenuState.load(), 1);
}

TEST_F(InputTest, EnterInTheMenuQuitsAndOutsideItDoesNothing) {
  Press(vk::Enter);
  Ticks(3);
  EXPECT_EQ(MenuState.load(), 0);
  EXPECT_EQ(engine_.Count("QuitEngine"), 0);
  // Enter is still held from above, so the first tick that finds the menu open quits. The state
  // goes to 2, not back to 0.
  MenuState = 1;
  Ticks(1);
  EXPECT_EQ(MenuState.load(), 2);
  EXPECT_EQ(engine_.Count("QuitEngine"), 1);
}

TEST_F(InputTest, TheRightButtonOrALeftClickBesideTheItemsClosesTheMenu) {
  MenuState = 1;
  Right(true);
  Ticks(1);
  EXPECT_EQ(MenuState.load(), 0);
  Right(false);
  // A tick with both buttons up separates the two ways of closing, so the held right button cannot
  // be what closes the menu the second time.
  Ticks(1);
  MenuState = 1;
  // Hover item 0 stands for no item under the pointer.
  ClickMenuItem(0);
  EXPECT_EQ(MenuState.load(), 0);
}

TEST_F(InputTest, MenuItemsResumeSaveAndQuit) {
  AddMenu();
  MenuState = 1;
  ClickMenuItem(1);
  EXPECT_EQ(MenuState.load(), 0);

  // Saving without a scenario only tells the driver so.
  MenuState = 1;
  // 3 is a run without a scenario and 4 is one with a scenario. The fixture fills text number i
  // with "E" and i, so "E82" shows that text 82 was chosen. It also starts the scale at 0.75, so
  // 1.0 proves that the message set it.
  scenery = 3;
  ClickMenuItem(2);
  EXPECT_EQ(MenuState.load(), 1);
  EXPECT_EQ(MessageText.Get(), "E82");
  EXPECT_EQ(MessageTimer, 255);
  EXPECT_FLOAT_EQ(MessageScale, 1.0f);

  // Without this the "E82" of the click before would still be there and the next check would fail.
  MessageText.Clear();
  scenery = 4;
  ClickMenuItem(2);  // a scenario run is saved (here it cannot be: no route folder)
  EXPECT_NE(MessageText.Get(), "E82");
  MenuState = 1;

  ClickMenuItem(3);
  EXPECT_EQ(MenuState.load(), 2);
  EXPECT_EQ(engine_.Count("QuitEngine"), 1);
}

TEST_F(InputTest, OptionItemsSwitchTheirValueOncePerDelay) {
  struct Case {
    int item;
    std::function<int()> value;
  };
  // The options have different types, so each is read through a function that gives an int. Item 7
  // has rules of its own and is tested separately.
  const Case cases[] = {
      {4, [] { return int{Lighting}; }},
      {5, [] { return CullFaceEnabled ? 1 : 0; }},
      {6, [] { return int{ShowTrackDebug}; }},
      {8, [] { return int{SunShading}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Empties the menu so that the items added next are numbered from 1 again.
    ResetWidgets();
    AddMenu();
    MenuState = 1;
    KeyRepeatDelay = 0;
    // The new value comes from what the item shows, not from the variable. Lighting starts at 1,
    // for example, and the click on an item shown off still leaves it at 1 instead of turning it
    // to 0.
    MenuItems[static_cast<std::size_t>(c.item)].State = 1;  // shown off
    MenuHoverItem = static_cast<std::int8_t>(c.item);
    Left(true);
    Ticks(1);
    EXPECT_EQ(c.value(), 1);
    EXPECT_EQ(KeyRepeatDelay, 10);
    Ticks(9);  // held: the delay still runs
    EXPECT_EQ(c.value(), 1);
    Ticks(1);  // shown on now: switched off
    EXPECT_EQ(c.value(), 0);
    Left(false);
    // Lets the delay of the last switch run out with the button up.
    Ticks(10);
  }
}

TEST_F(InputTest, TheNoviceOptionMakesTheLocomotiveReadyAndIsLockedInMultiplayer) {
  AddMenu();
  MenuState = 1;
  Professional = true;
  // The item shows the novice option, which is the opposite of Professional: switching it from off
  // to on makes Professional false, and the next click makes it true again.
  MenuItems[7].State = 1;
  ClickMenuItem(7);
  EXPECT_FALSE(Professional);
  // The click started the delay, and a second click before it ends would be ignored.
  Ticks(10);
  ClickMenuItem(7);
  EXPECT_TRUE(Professional);
  Ticks(10);
  MultiPlayer = true;
  // The item is shown off again, so without the multiplayer lock this click would make
  // Professional false as the first one did.
  ClickMenuItem(7);
  EXPECT_TRUE(Professional);
}

// ---- Brake valves ----

TEST_F(InputTest, DriversValveStepsByKeysAndGivesItsCode) {
  Press(vk::Quote);
  Ticks(1);
  EXPECT_EQ(BrakeValvePosition, 1);
  Ticks(7);
  EXPECT_EQ(BrakeValvePosition, 1);  // eight ticks between steps
  Ticks(1);
  EXPECT_EQ(BrakeValvePosition, 2);
  // At one step per eight ticks this is time for twelve steps, but four reach the end position 6,
  // where the valve stays.
  Ticks(100);
  EXPECT_EQ(BrakeValvePosition, 6);
  EXPECT_EQ(BrakeValveCode, 6);
  Release(vk::Quote);
  Press(vk::Semicolon);
  // Two steps, on the first and the ninth tick: 6 to 5 to 4. The delay of the last forward step
  // ran out long before. The code is not the position number: position 4 gives 50.
  Ticks(9);
  EXPECT_EQ(BrakeValvePosition, 4);
  EXPECT_EQ(BrakeValveCode, 50);
}

TEST_F(InputTest, DriversValveTakesAPositionByTheApplicationKeyAndADigit) {
  // The digits skip 5 and 6, so 7, 8 and 9 give positions 4, 5 and 6. The code is position plus
  // one up to position 3, then 50, 5 and 6.
  const struct {
    std::int32_t digit, position, code;
  } cases[] = {{'1', 0, 1}, {'2', 1, 2}, {'3', 2, 3}, {'4', 3, 4}, {'7', 4, 50}, {'8', 5, 5}, {'9', 6, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digit);
    // The fake keyboard keeps a key down until it is released, so the digit of the case before
    // would otherwise still be held.
    ReleaseAll();
    Press(vk::Apps);
    Press(c.digit);
    Ticks(1);
    EXPECT_EQ(BrakeValvePosition, c.position);
    EXPECT_EQ(BrakeValveCode, c.code);
  }
}

TEST_F(InputTest, IndependentValveStepsAndSpringsBackFromRelease) {
  // Starts near the release end, so that both 0 and -1 are reached in a few steps. The fixture's
  // start is 4, the other end.
  IndependentValvePosition = 1;
  Press(vk::LeftBracket);
  Ticks(1);
  EXPECT_FLOAT_EQ(IndependentValvePosition, 0);
  Ticks(7);
  EXPECT_FLOAT_EQ(IndependentValvePosition, -1);
  Ticks(30);
  EXPECT_FLOAT_EQ(IndependentValvePosition, -1);  // held in release
  Release(vk::LeftBracket);
  // One tick without the key is enough: position -1 does not hold by itself and returns to 0.
  Ticks(1);
  EXPECT_FLOAT_EQ(IndependentValvePosition, 0);
  Press(vk::RightBracket);
  Ticks(50);
  EXPECT_FLOAT_EQ(IndependentValvePosition, 4);
  ReleaseAll();
  Press(vk::Apps);
  Press(vk::Equals);
  Ticks(1);
  EXPECT_FLOAT_EQ(IndependentValvePosition, 2);
}

TEST_F(InputTest, DeskSwitchesSetTheValvesWhileTheDeskIsOn) {
  PanelScanEnabled = 1;
  // An input's number is eight times the first index plus the second: 2 * 8 + 5 = 21, 4 * 8 + 0 =
  // 32 and 4 * 8 + 7 = 39.
  PanelInputs[2][5] = 1;  // input 21: lap
  PanelInputs[4][0] = 1;  // input 32: independent valve released
  // The key alone would step the valve from 0 to 1. The result 2 shows that the desk decides while
  // it is on.
  Press(vk::Quote);
  Ticks(1);
  EXPECT_EQ(BrakeValvePosition, 2);
  EXPECT_FLOAT_EQ(IndependentValvePosition, 0);
  PanelInputs[2][5] = 0;
  PanelInputs[4][0] = 0;
  // With input 32 off again the independent valve goes to 4 in the same tick.
  PanelInputs[4][7] = 1;  // input 39 turns lap (3) into lap with feed
  Ticks(1);
  EXPECT_EQ(BrakeValvePosition, 4);
  EXPECT_FLOAT_EQ(IndependentValvePosition, 4);
  // The inputs are global, so they are cleared by hand before the desk is switched off.
  PanelInputs[4][7] = 0;
  PanelScanEnabled = 0;
}

TEST_F(InputTest, ShiftLOpensTheValvesIsolatingCockAndLClosesIt) {
  // The first cock registered is entry 1 of the table; 12 is the number by which KeyCockId names
  // it.
  RegisterAirCock(12, 0, 0, 0, 0, 2, 1.0, 1);
  Press(vk::Shift);
  Press(vk::L);
  Ticks(1);  // no cock named yet
  EXPECT_EQ(AirCocks[1].Open, 0);
  KeyCockId = 12;
  Ticks(1);
  EXPECT_EQ(AirCocks[1].Open, 1);
  Release(vk::Shift);
  Ticks(1);
  EXPECT_EQ(AirCocks[1].Open, 0);
  KeyCockId = 0;
}

// ---- Wiper ----

TEST_F(InputTest, WiperSpeedsUpWithShiftBackspaceAndSlowsDownWithBackspace) {
  Press(vk::Shift);
  Press(vk::Backspace);
  Ticks(1);
  EXPECT_FLOAT_EQ(WiperRate, 4);
  // The second step comes on the eleventh tick with the keys held. The rate goes from 0 to 4 to 8,
  // and 8 is the limit.
  Ticks(10);
  EXPECT_FLOAT_EQ(WiperRate, 8);
  Ticks(10);
  EXPECT_FLOAT_EQ(WiperRate, 8);
  Release(vk::Shift);
  Ticks(10);
  EXPECT_FLOAT_EQ(WiperRate, 4);
  // Slowing down works on the size of the rate and keeps its sign: -8 becomes -4, not -12.
  WiperRate = -8;
  Ticks(10);
  EXPECT_FLOAT_EQ(WiperRate, -4);
}

// ---- Function keys ----

TEST_F(InputTest, F1TogglesTheOverlayOncePerTenTicks) {
  Press(vk::F1);
  Ticks(1);
  EXPECT_EQ(InfoOverlay, 0);
  // The function-key delay is one tick longer than that of Esc: the key acts on ticks 1 and 12.
  // The overlay starts at 1, so the first press hides it.
  Ticks(10);
  EXPECT_EQ(InfoOverlay, 0);
  Ticks(1);
  EXPECT_EQ(InfoOverlay, 1);
}

TEST_F(InputTest, F2CyclesTheBriefingAndSkipsTheTimetableWithoutAScenario) {
  Press(vk::F2);
  scenery = 3;
  Ticks(1);
  EXPECT_EQ(BriefingMode, 1);
  // Without a scenario mode 1 is followed by 0. With one, two more steps lead from 0 through 1 to
  // 2.
  Ticks(11);
  EXPECT_EQ(BriefingMode, 0);
  scenery = 4;
  Ticks(11);
  Ticks(11);
  EXPECT_EQ(BriefingMode, 2);
}

TEST_F(InputTest, F3AndF4StepThroughTheSheetsAndOpenThemUnzoomed) {
  RegisterSchemeSheet("", "a");
  RegisterSchemeSheet("", "b");
  // A zoom left from earlier use, to show that opening the sheet sets it back to 1.
  SchemeSheets[2].Zoom = 3;
  // From 0, no sheet open, F4 steps backwards and wraps to the last sheet, 2. F3 then steps
  // forwards from 2 to 0 and on to 1.
  Press(vk::F4);
  Ticks(1);
  EXPECT_EQ(SchemeViewerSheet, 2);
  EXPECT_FLOAT_EQ(SchemeSheets[2].Zoom, 1.0f);
  Release(vk::F4);
  Press(vk::F3);
  Ticks(10);
  EXPECT_EQ(SchemeViewerSheet, 0);
  Ticks(10);
  EXPECT_EQ(SchemeViewerSheet, 1);
}

TEST_F(InputTest, F9TogglesTheCompactDisplayAndCtrlF9StepsTheTuningMode) {
  Press(vk::F9);
  Ticks(1);
  EXPECT_EQ(HudCompact, 1);
  // F9 stays held, so its next repeat arrives with Ctrl down and steps the mode instead of the
  // compact display. Mode 6 is the last and wraps to 0.
  Press(vk::Ctrl);
  Ticks(10);
  EXPECT_EQ(HudCompact, 1);
  EXPECT_EQ(HudMode, 1);
  HudMode = 6;
  Ticks(10);
  EXPECT_EQ(HudMode, 0);
}

TEST_F(InputTest, F5ClearsTheIncidentOutsideMultiplayer) {
  AddLocoSection(0, 0, 0, 0, 1, 0);
  // The section's brake pipe must be filled to this pressure by the reset.
  ChargingPressure = 5.0f;
  ImpactShock = 1;
  ImpactLatch = 1;
  ObstacleX = 10;
  LocoSections[1].PantographCommand1 = -1;
  LocoSections[1].PantographWear1 = 2500;
  LocoSections[1].Heading = 33;
  // Multiplayer comes first: the refused key starts no delay, so the very next tick in single play
  // can act while F5 is still held.
  MultiPlayer = true;
  Press(vk::F5);
  Ticks(1);
  EXPECT_FLOAT_EQ(ImpactShock, 1);
  MultiPlayer = false;
  Ticks(1);
  EXPECT_FLOAT_EQ(ImpactShock, 0);
  EXPECT_EQ(ImpactLatch, 0);
  EXPECT_EQ(ObstacleX, 0);
  EXPECT_EQ(LocoSections[1].PantographCommand1, 0);
  EXPECT_EQ(LocoSections[1].PantographWear1, 0);
  // The view is turned to the heading of the first section.
  EXPECT_EQ(ViewHeading, 33);
  EXPECT_FLOAT_EQ(LocoSections[1].Brake.BrakePipe.Pressure, 5.0f);
}

TEST_F(InputTest, F6ShowsOrHidesTheCabAndF7SwitchesTheDeskOff) {
  Press(vk::F6);
  Press(vk::Ctrl);
  // F6 sets a value and does not toggle: Ctrl gives 0 and no Ctrl gives 1, on two ticks in a row
  // without a delay.
  Ticks(1);
  EXPECT_EQ(CabShown, 0);
  Release(vk::Ctrl);
  Ticks(1);
  EXPECT_EQ(CabShown, 1);
  PanelScanEnabled = 1;
  Press(vk::F7);
  Ticks(1);
  EXPECT_EQ(PanelScanEnabled, 0);
}

TEST_F(InputTest, F11ConnectsOnlyInMultiplayer) {
  Press(vk::F11);
  Ticks(1);
  EXPECT_EQ(KeyRepeatDelay, 0);  // single play: nothing to connect to
  MultiPlayer = true;            // no server named: the attempt fails at once and says so
  Ticks(1);
  EXPECT_EQ(KeyRepeatDelay, 10);
  bool reported = false;
  // The log may hold other lines as well, so the report is looked for in all of them.
  for (const std::string& line : GetNetLog()) reported = reported || line.find("ERROR_CONNECT") != std::string::npos;
  EXPECT_TRUE(reported);
  NetDisconnect();
  MultiPlayer = false;
}

TEST_F(InputTest, TabAsksTheTapeForALine) {
  // The fixture's constructor does not set these two, so the test does.
  TapeLineRequest = 0;
  TapePositionOffset = 0;
  Press(vk::Tab);
  Ticks(1);
  EXPECT_EQ(TapeLineRequest, 1);
  EXPECT_EQ(TapePositionOffset, 500);
}

// ---- Wheel, camera and fast keys ----

TEST_F(InputTest, TheWheelChangesTheFieldOfViewWithinItsBoundsOrZoomsAnOpenSheet) {
  // The fake wheel keeps its value until it is changed, so it turns again on each tick that no
  // delay blocks. Minus one widens the target from 60 to 65.
  paneltest::Input().wheel = -1;
  Ticks(1);
  EXPECT_EQ(ViewAngleTarget, 65);
  EXPECT_DOUBLE_EQ(ViewAngle, 60.625);  // a fifth of the difference per second
  // The new angle is sent by switching to the projection matrix, loading it afresh and switching
  // back. The aspect is 800 / 600.
  const std::vector<std::string> projection{"gl.MatrixMode", "gl.LoadIdentity", "gl.Perspective", "gl.MatrixMode"};
  EXPECT_EQ(engine_.CallNames(), projection);
  const auto perspective = engine_.Calls("gl.Perspective");
  ASSERT_EQ(perspective.size(), 1u);
  EXPECT_EQ(perspective[0].args, (std::vector<std::string>{"60.625", "1.3333333333333333", "0.1", "1500"}));
  ViewAngleTarget = 120;
  // With the delay cleared, an unchanged 120 can be put down to the upper bound and not to a wheel
  // that was still blocked.
  KeyRepeatDelay = 0;
  Ticks(1);
  EXPECT_EQ(ViewAngleTarget, 120);

  RegisterSchemeSheet("", "a");
  SchemeViewerSheet = 1;
  SchemeSheets[1].Zoom = 1.0f;
  paneltest::Input().wheel = 1;
  Ticks(11);
  EXPECT_NEAR(SchemeSheets[1].Zoom, 1.2f, 1e-6);
  EXPECT_EQ(ViewAngleTarget, 120);
}

TEST_F(InputTest, CtrlAndTheWheelMoveTheEyeInTheCabAndTheDistanceOutside) {
  Press(vk::Ctrl);
  paneltest::Input().wheel = -1;
  Ticks(1);
  EXPECT_NEAR(CabViewZ, 0.05, 1e-9);
  CameraMode = 1;
  // Far more ticks than the way out needs, so the distance found is where the movement stops by
  // itself.
  Ticks(100);
  EXPECT_EQ(ExternalViewDistance, 55);  // 25 -> 55: it stops once at or above 50
  paneltest::Input().wheel = 1;
  Ticks(100);
  EXPECT_EQ(ExternalViewDistance, 15);
}

TEST_F(InputTest, NumpadSlashCyclesTheViewsAndSkipsTheLastCarWithoutWagons) {
  Press(vk::NumSlash);
  Ticks(1);
  EXPECT_EQ(CameraMode, 1);
  Ticks(11);
  EXPECT_EQ(CameraMode, 0);
  // With wagons the same two steps lead from 0 through 1 to 2, where before they led back to 0.
  WagonsAmount = 5;
  Ticks(11);
  Ticks(11);
  EXPECT_EQ(CameraMode, 2);
}

TEST_F(InputTest, CtrlNumpadPlusJumpsOneSegmentOrFourOnLongRails) {
  // Entry 0 is not a segment, so 20 entries hold 19. That leaves room for the longest jump, from 5
  // to 9.
  TrackSegments[1].assign(20, TTrackSegment{});
  TrackSegmentCount = 19;
  CurrentSegment = 5;
  RouteDirection = 1;
  // The code is read as a number and its sign does not matter: -500 jumps four segments, 5 + 4 =
  // 9, while 499 jumps one, to 6.
  const struct {
    const char* code;
    std::int32_t expected;
  } cases[] = {{"0", 6}, {"1000", 9}, {"-500", 9}, {"499", 6}};
  Press(vk::Ctrl);
  Press(vk::NumPlus);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    TrackSegments[1][5].Code = c.code;
    // Each case gets a single tick, so the delay started by the case before must be gone.
    KeyRepeatDelay = 0;
    GotoSegment = 0;
    Ticks(1);
    EXPECT_EQ(GotoSegment, c.expected);
  }
  TrackSegments[1].clear();
}

TEST_F(InputTest, CtrlUpRunsTheClockAndTheDueTroublesFast) {
  scenery = 4;
  CurrentSegment = 100;
  // Troubles are numbered from 1, so two of them need three entries.
  SceneryTroubles.resize(3);
  SceneryTroubleCount = 2;
  SceneryTroubles[1].Segment = 50;
  SceneryTroubles[1].Delay = 25;
  SceneryTroubles[2].Segment = 150;  // not reached yet
  SceneryTroubles[2].Delay = 25;
  Press(vk::Ctrl);
  Press(vk::Up);
  // No delay applies here: each tick adds 10 to the clock. The due trouble's delay of 25 ends at 0
  // and does not go negative, although the clock gained 30.
  Ticks(3);
  EXPECT_DOUBLE_EQ(SimClock, 30);
  EXPECT_EQ(SceneryTroubles[1].Delay, 0);
  EXPECT_EQ(SceneryTroubles[2].Delay, 25);
}

TEST_F(InputTest, CtrlInsertSchedulesTheOnlyCandidateAtOnce) {
  ClearFaults();
  Press(vk::Ctrl);
  Press(vk::Insert);
  Ticks(1);  // no candidate: nothing
  {
    // The block lets go of the lock before the ticks below, which add to this same list.
    std::lock_guard lock(PendingFaultsMutex);
    EXPECT_EQ(PendingFaultCount, 0);
  }
  // With one candidate there is nothing to choose between, so the outcome is fixed.
  AddFaultCandidate(4711, 0);
  Ticks(10);
  std::lock_guard lock(PendingFaultsMutex);
  ASSERT_EQ(PendingFaultCount, 1);
  EXPECT_EQ(PendingFaults[1].ElementId, 4711u);
  EXPECT_EQ(PendingFaults[1].Delay, 0);
}

TEST_F(InputTest, APageLargerThanTheScreenScrollsByKeysAndAtTheScreenEdgesWithinItsSize) {
  // The fake loader takes the page's size from the file name: 1000 x 700 on a screen of 800 x 600,
  // too large in both directions.
  RegisterCabPage(0, 0, 0, 0, 0, "wide_1000x700.bmp", "wide");
  CurrentPage = 1;
  Press(vk::Right);
  Ticks(30);
  EXPECT_EQ(CabPages[1].OriginX, -200);  // stops once past 800 + 10 - 1000
  Release(vk::Right);
  Point(799, 599);  // the bottom right corner scrolls down to 600 + 10 - 700
  Ticks(30);
  EXPECT_EQ(CabPages[1].OriginY, -100);
  Point(0, 300);
  Ticks(30);
  EXPECT_EQ(CabPages[1].OriginX, 0);
}

TEST_F(InputTest, AnOpenSheetPansByKeysAndAtTheScreenEdgesWithinItsSize) {
  RegisterSchemeSheet("", "a");
  SchemeViewerSheet = 1;
  SchemeSheets[1].Width = 1200;
  SchemeSheets[1].Zoom = 1.0f;
  Press(vk::Left);
  Point(400, 300);
  Ticks(1);
  EXPECT_EQ(SchemeSheets[1].OriginX, 0);  // already at the left edge
  Release(vk::Left);
  // Five pixels from the border already counts as the edge. The sheet moves 20 pixels in the tick.
  Point(795, 300);
  Ticks(1);
  EXPECT_EQ(SchemeSheets[1].OriginX, -20);
  SchemeSheets[1].OriginX = -390;  // 800 + 10 - 1200: the right edge is reached
  // The pointer goes back to the middle so that the key alone is tested.
  Point(400, 300);
  Press(vk::Right);
  Ticks(1);
  EXPECT_EQ(SchemeSheets[1].OriginX, -390);
}

// ---- Mouse look and walking in the cab ----

TEST_F(InputTest, ThePointerAtTheLeftEdgeWalksBackAndTurnsTheEye) {
  Point(0, 300);
  Ticks(1);
  EXPECT_NEAR(CabViewX, 0.05, 1e-9);
  EXPECT_EQ(CabViewTurn, 0);
  // At 0.05 a tick the 61 ticks would lead to 3.05, so the walk was stopped near 2.7. The
  // tolerance is one step and a little for rounding.
  Ticks(60);
  EXPECT_NEAR(CabViewX, 2.7, 0.051);
  EXPECT_EQ(CabViewTurn, 180);  // beyond 2.5 the eye faces backwards
  // The middle third of the height is 200 to 400.
  Point(0, 100);                // outside the middle third
  const double x = CabViewX;
  Ticks(5);
  EXPECT_EQ(CabViewX, x);
}

TEST_F(InputTest, ThePointerAtTheRightEdgeWalksForwardUnlessTheKeypadPanelIsUnderIt) {
  Point(799, 300);
  ScreenPanelHover = 1;  // the safety-device keypad slides out at that edge
  Ticks(5);
  EXPECT_EQ(CabViewX, 0);
  ScreenPanelHover = 0;
  Ticks(60);
  EXPECT_NEAR(CabViewX, -1.5, 0.051);  // stops at the front wall
  EXPECT_EQ(CabViewTurn, 180);          // at -1.3 and beyond the eye faces backwards
}

TEST_F(InputTest, ThePointerAtTheTopAndBottomTiltsTheViewAndALeftClickResetsIt) {
  // The view tilts one degree a tick: three up give 3, then five down give -2.
  Point(400, 0);
  Ticks(3);
  EXPECT_FLOAT_EQ(CabViewPitch, 3);
  Point(400, 599);
  Ticks(5);
  EXPECT_FLOAT_EQ(CabViewPitch, -2);
  Point(10, 0);  // outside the middle third
  Ticks(1);
  EXPECT_FLOAT_EQ(CabViewPitch, -2);
  Point(400, 300);
  CabViewX = 1;
  ViewAngleTarget = 90;
  // The click also moves the briefing on. It goes from 1 to 2 although this run has no scenario,
  // where F2 would skip 2.
  BriefingMode = 1;
  Left(true);
  Ticks(1);
  EXPECT_FLOAT_EQ(CabViewPitch, 0);
  EXPECT_EQ(CabViewX, 0);
  EXPECT_EQ(ViewAngleTarget, 60);
  EXPECT_EQ(BriefingMode, 2);
}

TEST_F(InputTest, ArrowKeysWalkInTheCabAndDownReturnsToTheSeat) {
  Press(vk::Left);
  Ticks(2);
  EXPECT_NEAR(CabViewX, 0.05, 1e-9);  // one step every two ticks
  Ticks(1);
  EXPECT_NEAR(CabViewX, 0.10, 1e-9);
  Release(vk::Left);
  // Lets the step delay run out before Down is tried.
  Ticks(5);
  Press(vk::Down);
  Ticks(1);
  EXPECT_EQ(CabViewX, 0);
}

TEST_F(InputTest, ShiftUpRaisesTheEyeAndInATuningModeChangesTheValue) {
  Press(vk::Shift);
  Press(vk::Up);
  Ticks(1);
  EXPECT_NEAR(DriverEyeY, 7.9f, 1e-5);
  // In this mode the same keys change ConZ and not the eye height, by 10 with Shift and by 1
  // without.
  HudMode = 3;
  ConZ = 0;
  Ticks(10);
  EXPECT_EQ(ConZ, 10);
  Release(vk::Shift);
  Ticks(10);
  EXPECT_EQ(ConZ, 11);
}

TEST_F(InputTest, VigilanceButtonsFollowZAndM) {
  Press(vk::Z);
  Ticks(1);
  EXPECT_EQ(VigilanceButton1, 1);
  EXPECT_EQ(VigilanceButton2, 0);
  // While a receiver mode is set the keys do not write the buttons. Button 1 therefore keeps its 1
  // after Z is released, and drops to 0 on the first tick after the mode is cleared.
  ReceiverMode.Set("k2");  // the receiver supplies them
  Release(vk::Z);
  Ticks(1);
  EXPECT_EQ(VigilanceButton1, 1);
  ReceiverMode.Clear();
  Ticks(1);
  EXPECT_EQ(VigilanceButton1, 0);
}

TEST_F(InputTest, TheWalkViewMovesSidewaysAndEndsWhenTheTrainMoves) {
  CurrentPage = -1;
  Press(vk::Left);
  Ticks(1);
  EXPECT_NEAR(CabViewY, 0.05, 1e-9);
  // The walk view fixes these two, so the arrow keys change the sideways position alone.
  EXPECT_EQ(CabViewX, -2.5);
  EXPECT_EQ(CabViewZ, 2.25);
  SpeedKmh = 11;
  Ticks(1);
  EXPECT_EQ(CurrentPage, 0);
  EXPECT_EQ(CabViewX, 0);
  EXPECT_EQ(CabViewY, 0);
}

TEST_F(InputTest, TheWalkViewStandsStillWhileTheMenuIsShown) {
  CurrentPage = -1;
  MenuState = 1;
  // Either the speed or the key would change something with the menu closed, as the test above
  // shows; the open menu holds back both.
  SpeedKmh = 11;
  Press(vk::Left);
  Ticks(5);
  EXPECT_EQ(CabViewY, 0);
  EXPECT_EQ(CurrentPage, -1);
}

}  // namespace
