/*
 * Puts the simulator into a known state before each test and feeds it a keyboard, a mouse and
 * pictures held in memory. The constructor points the engine table at small functions that read
 * one shared InputState, then resets the simulator's tables and globals. A test changes that
 * state, and Ticks or MousePasses runs the real input code, which reads it back through the engine
 * table. Pictures have a handle and a size but no pixels.
 */
#include "tests/panels/panel_fixture.h"

#include <cstdio>
#include <string>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/widgets.h"
#include "sim/main/Kestrun.h"
#include "sim/main/camera.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/input.h"
#include "sim/main/onscreen.h"
#include "sim/main/panels_2d.h"
#include "sim/main/receiver_link.h"
#include "sim/main/saved_run.h"
#include "sim/main/screen_panels.h"
#include "sim/world/menu_drawing.h"
#include "sim/world/scenario.h"
#include "sim/world/world_drawing.h"

namespace paneltest {

// The engine table takes plain functions, which know no fixture object, so the state is one shared
// instance, made on first use.
InputState& Input() {
  static InputState state;
  return state;
}

namespace {

std::uint8_t KeyDown(std::int32_t vk) {
  return Input().keys.count(vk) ? 1 : 0;
}
TScreenPoint MousePos() {
  return Input().mouse;
}
std::uint8_t LeftDown() {
  return Input().left ? 1 : 0;
}
std::uint8_t RightDown() {
  return Input().right ? 1 : 0;
}
std::int32_t Wheel() {
  return Input().wheel;
}
TTextureInfo TextureInfo(TTextureHandle tex) {
  TTextureInfo info{};
  auto it = Input().sizes.find(tex);
  // An unknown handle, 0 included, gives a size of zero.
  if (it == Input().sizes.end()) return info;
  info.Index = tex;
  info.Width = it->second.first;
  info.Height = it->second.second;
  return info;
}
// "anything_<w>x<h>.bmp" loads as a picture of that size.
TTextureHandle LoadTexture(const char* name, std::uint8_t, std::int32_t) {
  int w = 0, h = 0;
  const std::string s = name ? name : "";
  // The size follows the last underscore: "inner_50x50.bmp" gives 50 and 50, and reading stops at
  // the dot. A null name, or one without a size, gives handle 0.
  const auto at = s.rfind('_');
  if (at == std::string::npos || std::sscanf(s.c_str() + at + 1, "%dx%d", &w, &h) != 2) return 0;
  // Picture draws from the same counter, so loaded and made pictures do not share a handle.
  const TTextureHandle t = Input().nextTexture++;
  Input().sizes[t] = {w, h};
  return t;
}

}  // namespace

PanelTest::PanelTest() {
  // engine_ is a member and is built before this body runs, so these functions replace whatever it
  // set for the same entries.
  Vx.IsKeyPressed = &KeyDown;
  Vx.GetMousePos = &MousePos;
  Vx.IsLeftMouseButtonPressed = &LeftDown;
  Vx.IsRightMouseButtonPressed = &RightDown;
  Vx.MouseWheelDelta = &Wheel;
  Vx.GetTextureInfo = &TextureInfo;
  Vx.LoadTextureFromFile = &LoadTexture;
  // Must come before the mouse pass below, which has to see both buttons up to end a drag.
  Input() = InputState{};
  HandlePanelMouse();  // ends a right-button drag a previous test may have left

  ResetCabTables();
  ResetCircuitTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  ResetWidgets();
  ClearScenario();
  CurrentPage = 0;
  MenuState = 0;
  KeyRepeatDelay = ControlRepeatDelay = FunctionKeyDelay = 0;
  JumperMode = 0;
  JumperCount = 0;
  Jumpers = {};
  InfoOverlay = 1;
  HudMode = 0;
  HudCompact = 0;
  BriefingMode = 0;
  SchemeViewerSheet = 0;
  ScreenWidth = 800;
  ScreenHeight = 600;
  CabViewX = CabViewY = CabViewZ = 0;
  CabViewTurn = CabViewPitch = 0;
  DriverEyeY = 7.8f;
  ViewAngle = ViewAngleTarget = 60;
  CameraMode = 0;
  ExternalViewDistance = 25;
  WiperRate = 0;
  IndependentValvePosition = 4;
  BrakeValvePosition = 0;
  // The code that belongs to position 0.
  BrakeValveCode = 1;
  PanelScanEnabled = 0;
  MultiPlayer = false;
  scenery = 3;
  MenuHoverItem = 0;
  ScreenPanelHover = 0;
  ReceiverPresent = 0;
  ReceiverMode.Clear();
  SpeedKmh = 0;
  WagonsAmount = 0;
  SimClock = 0;
  Route = 1;
  CurrentSegment = 0;
  TrackSegmentCount = 0;
  PlanCabZone1 = PlanCabZone2 = {};
  MouseOverControl = 0;
  KeyCockId = 0;
  Lighting = 1;
  CullFaceEnabled = false;
  ShowTrackDebug = 0;
  Professional = false;
  SunShading = 1;
  MessageText.Clear();
  MessageTimer = 0;
  MessageScale = 0.75f;
  OverheatLevel = 0;
  // Drawing updates the switch pictures while this is 1; a test sets 0 to hold them.
  SchemeSettled.store(1);
  // Each text names its own number, so a test can tell which one was shown.
  for (int i = 1; i <= LangTextMax; ++i) LangText[static_cast<std::size_t>(i)] = "E" + std::to_string(i);
  // Last, so that calls made during the setup are not counted by the test.
  engine_.ClearCalls();
}

PanelTest::~PanelTest() {
  Input() = InputState{};
  HandlePanelMouse();
}

std::uint16_t PanelTest::Picture(std::int32_t w, std::int32_t h) {
  const TTextureHandle t = Input().nextTexture++;
  Input().sizes[t] = {w, h};
  return static_cast<std::uint16_t>(t);
}

void PanelTest::LoadCommonPictures() {
  // Leaves an unused entry 0, so the first picture appended is entry 1 and the numbers match those
  // used in drawing.
  CommonTextures.Resize(1);
  for (int entry = 1; entry <= 57; ++entry) {
    std::int32_t side = 16;
    if (entry == 5 || entry == 6) side = 32;
    if (entry == 9 || entry == 10 || entry == 40) side = 20;
    CommonTextures.Append() = Picture(side, side);
  }
  CommonTextureCount = 57;
}

void PanelTest::Ticks(int n) {
  for (int i = 0; i < n; ++i) ProcessInput();
}

void PanelTest::MousePasses(int n) {
  for (int i = 0; i < n; ++i) HandlePanelMouse();
}

}  // namespace paneltest
