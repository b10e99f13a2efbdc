// The input step: one pass per process tick, in a fixed order. A step that sets KeyRepeatDelay
// keeps later steps that need it at 0 from acting in the same tick.
#include "sim/main/input.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/numtext.h"
#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/net_client.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/tape.h"
#include "sim/core/widgets.h"
#include "sim/main/Kestrun.h"
#include "sim/main/camera.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/onscreen.h"
#include "sim/main/panels_2d.h"
#include "sim/main/receiver_link.h"
#include "sim/main/saved_run.h"
#include "sim/main/screen_panels.h"
#include "sim/world/menu_drawing.h"
#include "sim/world/object_placing.h"
#include "sim/world/scenario.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "sim/world/world_object.h"

namespace {

// At 40 process ticks a second this is a quarter of a second. An action that sets 10 in one tick
// finds the counter at 0 again ten ticks later, so a held key acts four times a second.
constexpr std::int32_t kRepeatTicks = 10;
constexpr int kEventRunawayWagons = 68;  // "runaway_wagons"

// Desk inputs (switch k of the parallel-port desk is PanelInputs[k div 8][k mod 8]).
constexpr int kDeskVigilance1 = 22, kDeskVigilance2 = 33, kDeskIndependentRelease = 32;
constexpr int kDeskBrakeRelease = 17, kDeskBrakeTrain = 19, kDeskBrakeLap = 21, kDeskBrakeService = 23,
              kDeskBrakeEmergency = 7, kDeskBrakeLapWithFeed = 39;

// Relaxed atomic access to an ordinary variable gives a reader on another thread a whole value,
// but no order between two stores: of two values stored one after the other, the second may be
// seen first.
template <class T>
void Store(T& value, T v) {
  std::atomic_ref<T>(value).store(v, std::memory_order_relaxed);
}
template <class T>
T Load(T& value) {
  return std::atomic_ref<T>(value).load(std::memory_order_relaxed);
}

// The engine's function pointer is tested before the call, so without one the key counts as
// released. The result is a held state, not a press, which is why one-shot actions also need a
// delay counter at 0.
bool Key(std::int32_t code) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(code) != 0;
}
bool LeftButton() {
  return Vx.IsLeftMouseButtonPressed && Vx.IsLeftMouseButtonPressed() != 0;
}
bool RightButton() {
  return Vx.IsRightMouseButtonPressed && Vx.IsRightMouseButtonPressed() != 0;
}
TScreenPoint Mouse() {
  return Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
}

std::int32_t Delay() {
  return Load(KeyRepeatDelay);
}
// One counter serves many actions here and also the Delete key in keypad_codes.cpp, so an action
// that sets it holds back the others too until it has run down.
void SetDelay(std::int32_t ticks) {
  Store(KeyRepeatDelay, ticks);
}

// Input 39, for example, is PanelInputs[4][7]. A stored value other than 1 counts as off.
bool DeskInput(int k) {
  return PanelInputs[k / 8][k % 8] == 1;
}

// The open diagram sheet, or nullptr while the viewer is closed.
TSchemeSheet* OpenSheet() {
  // Sheets are numbered from 1, so 0 and negative numbers mean closed. The number is copied once
  // and checked against both the count and the vector, because either may be the smaller.
  const std::int32_t s = SchemeViewerSheet;
  if (s < 1 || s > SchemeSheetCount || static_cast<std::size_t>(s) >= SchemeSheets.size()) return nullptr;
  return &SchemeSheets[static_cast<std::size_t>(s)];
}

// The shown 2D page, or nullptr in the 3D cab and the walk view.
TCabPage* ShownPage() {
  const std::int32_t p = CurrentPage;
  if (p < 1 || p > CabPageCount || static_cast<std::size_t>(p) >= CabPages.size()) return nullptr;
  return &CabPages[static_cast<std::size_t>(p)];
}

void SetCurrentPage(std::int32_t page) {
  Store(CurrentPage, page);
}

// 1: Ctrl+Up runs the clock fast and counts the due scenario troubles down with it.
void FastForward() {
  if (!(Key(vk::Ctrl) && Key(vk::Up))) return;
  // No repeat delay applies, so the clock gains 10 in each tick the keys are held. The reached
  // troubles below lose the same 10, which keeps their countdown in step with the clock.
  orv::SetShared(SimClock, orv::Shared(SimClock) + 10.0);  // read by the simulation thread
  if (scenery <= 3) return;
  // The simulation thread moves the train on and counts the same troubles down meanwhile.
  const std::int32_t here = orv::Shared(CurrentSegment);
  const std::size_t count = std::min<std::size_t>(SceneryTroubleCount + 1u, SceneryTroubles.size());
  for (std::size_t t = 1; t < count; ++t) {
    TSceneryTrouble& trouble = SceneryTroubles[t];
    const auto position = static_cast<std::int16_t>(trouble.Segment);
    // Segment numbers fall along route 2 and rise along the other. With the train at 500, a
    // trouble at 520 is reached on route 2 and one at 480 on route 1. A position of 0 or below
    // does not count as reached.
    const bool reached =
        Route == 2 ? position > 0 && position >= here : position > 0 && position <= here;
    if (trouble.Done != 0 || !reached) continue;
    std::atomic_ref<std::int32_t> delay(trouble.Delay);
    std::int32_t d = delay.load(std::memory_order_relaxed);
    // A failed exchange reloads d with the value another thread has just written, and the loop
    // tries again from there, so neither countdown is lost. The floor matters for the last step:
    // 25 becomes 15, but 7 becomes 0 and not -3.
    while (d > 0 && !delay.compare_exchange_weak(d, std::max(d - 10, 0), std::memory_order_relaxed)) {
    }
  }
}

// 3: Shift+L opens the driver's valve isolating cock, L closes it.
void KeyCock() {
  // Storing the same value again in each tick changes nothing, so no delay is needed, and
  // releasing L leaves the cock as last set. An index of 0 or less, or one beyond the vector, is
  // ignored.
  if (KeyCockId <= 0 || !Key(vk::L)) return;
  const std::int32_t i = AirCockIndexOf(KeyCockId);
  if (i <= 0 || static_cast<std::size_t>(i) >= AirCocks.size()) return;
  Store(AirCocks[static_cast<std::size_t>(i)].Open, static_cast<std::uint8_t>(Key(vk::Shift) ? 1 : 0));
}

// Shift+F8 enables culling but keeps the mode, so after Ctrl+F8 it stays at 2. To get culling in
// mode 1, press F8 alone first, which resets the mode, and then Shift+F8.
void CullFaceKeys() {
  if (!Key(vk::F8)) return;
  if (Key(vk::Ctrl)) {
    CullFaceEnabled = true;
    CullFaceMode = 2;
  } else if (Key(vk::Shift)) {
    CullFaceEnabled = true;
  } else {
    CullFaceEnabled = false;
    CullFaceMode = 1;
  }
}

void CountDownDelays() {
  // The countdown runs before the steps that test for 0, so a counter at 1 lets an action through
  // in this same tick. Only positive values are lowered, which keeps the counters from going
  // negative here.
  if (Delay() > 0) SetDelay(Delay() - 1);
  if (ControlRepeatDelay > 0) Store(ControlRepeatDelay, ControlRepeatDelay - 1);
}

// 6 and 9: a random fault candidate; the last candidate only when it is the only one.
void ScheduleRandomFault(bool randomDelay) {
  // The delay is set before the candidate list is looked at, so a held key is paced even when the
  // list is empty.
  SetDelay(kRepeatTicks);
  const std::int32_t count = FaultCandidateCount;
  if (count <= 0) return;
  const std::int32_t k = count == 1 ? 1 : 1 + Random(count - 1);
  if (static_cast<std::size_t>(k) >= FaultCandidates.size()) return;
  const TFaultCandidate& c = FaultCandidates[static_cast<std::size_t>(k)];
  ScheduleFault(c.ElementId, c.Kind, static_cast<std::uint16_t>(randomDelay ? Random(1200) : 0));
}

// 7 and 8: one segment along the route (four on a long straight or gentle curve).
void JumpSegments(int sign) {
  SetDelay(5);
  // One reading: the simulation thread moves the train on meanwhile.
  const std::int32_t here = orv::Shared(CurrentSegment);
  if (here <= 0 || here >= TrackSegmentCount) return;
  // The sign is relative to the direction of travel. With RouteDirection at -1, a forward jump
  // from segment 100 asks for 99, or for 96 where the fourfold step applies.
  const int step = sign * RouteDirection;
  std::int32_t target = here + step;
  if (Route >= 1 && Route <= 2) {
    const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
    // The size of the code's leading number decides, whatever its sign: 500 or more gives the
    // fourfold step. Widening to 64 bits before abs keeps the lowest 32-bit value from
    // overflowing.
    if (static_cast<std::size_t>(here) < track.size() &&
        std::abs(static_cast<std::int64_t>(orv::LeadingInt(track[static_cast<std::size_t>(here)].Code))) >= 500)
      target = here + 4 * step;
  }
  Store(GotoSegment, target);
}

void InstructorKeys() {
  // The Ctrl+Insert test has to come before the plain Insert test, which does not look at Ctrl.
  // The delay set here makes that later test fail, so one press schedules one fault without delay
  // and not a second one with a random delay.
  if (Key(vk::Ctrl) && Key(vk::Insert) && Delay() == 0) ScheduleRandomFault(false);
  if (Key(vk::Ctrl) && Key(vk::NumPlus) && Delay() == 0) JumpSegments(+1);
  if (Key(vk::Ctrl) && Key(vk::NumMinus) && Delay() == 0) JumpSegments(-1);
  if (Key(vk::Insert) && Delay() == 0) ScheduleRandomFault(true);
}

void SheetKeys() {
  // With F3 and F4 both held F3 wins, since its delay is already running when F4 is tested.
  if (Key(vk::F3) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    StepSchemeViewerSheet(+1);
  }
  if (Key(vk::F4) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    StepSchemeViewerSheet(-1);
  }
}

// 12: the wheel zooms an open sheet or the view; with Ctrl it moves the eye or the outside view.
void MouseWheel() {
  const std::int32_t wheel = Vx.MouseWheelDelta ? Vx.MouseWheelDelta() : 0;
  // Wheel movement read while the delay runs is dropped. The delay is set even if the value is
  // already at its limit and nothing changes below.
  if (wheel == 0 || Delay() != 0) return;
  SetDelay(kRepeatTicks);
  const bool ctrl = Key(vk::Ctrl);
  TSchemeSheet* sheet = OpenSheet();
  if (wheel < 0 && !ctrl) {
    if (!sheet) {
      // The limit is tested before the step, so the end value depends on the start. From the 60
      // that a click in the cab restores, steps of 5 land exactly on 120 and, the other way, on
      // 10.
      if (ViewAngleTarget < 120) ViewAngleTarget += 5;
    } else {
      ZoomSchemeViewerSheet(-1);
    }
  } else if (wheel > 0 && !ctrl) {
    if (!sheet) {
      if (ViewAngleTarget > 10) ViewAngleTarget -= 5;
    } else {
      ZoomSchemeViewerSheet(+1);
    }
  } else if (wheel < 0) {
    // With Ctrl an open sheet is ignored and the camera mode decides: mode 0 shifts the eye by
    // 0.05 within about half a unit either way, and the other modes change the outside distance by
    // 10 between 20 and 50.
    if (CameraMode == 0) {
      if (CabViewZ < 0.5) CabViewZ += 0.05;
    } else if (ExternalViewDistance < 50) {
      ExternalViewDistance = static_cast<std::int16_t>(ExternalViewDistance + 10);
    }
  } else {
    if (CameraMode == 0) {
      if (CabViewZ > -0.5) CabViewZ -= 0.05;
    } else if (ExternalViewDistance > 20) {
      ExternalViewDistance = static_cast<std::int16_t>(ExternalViewDistance - 10);
    }
  }
}

// 13: the field of view eases toward its target and the projection follows at once.
void EaseFieldOfView() {
  if (std::fabs(ViewAngle - ViewAngleTarget) <= 0.1) return;
  // Each tick covers a fixed share of what is left, one eighth at 40 ticks a second: from 60
  // toward 65 the first step gives 60.625. The steps shrink, so the test above ends the easing
  // within 0.1 of the target.
  ViewAngle += (ViewAngleTarget - ViewAngle) * 5.0 / TicksPerSecond;
  const double aspect = ScreenHeight > 0 ? static_cast<double>(ScreenWidth) / ScreenHeight : 1.0;
  // Matrix 1 is reset to identity before Perspective so that the projections of successive ticks
  // do not pile up. Mode 0 is selected again at the end, or later matrix calls would change the
  // projection.
  orv::Gl.MatrixMode(1);
  orv::Gl.LoadIdentity();
  orv::Gl.Perspective(ViewAngle, aspect, 0.1, 1500.0);
  orv::Gl.MatrixMode(0);
}

void CycleCameraMode() {
  if (!Key(vk::NumSlash) || Delay() != 0) return;
  SetDelay(kRepeatTicks);
  std::uint8_t mode = static_cast<std::uint8_t>(CameraMode + 1);
  if (mode > 2) mode = 0;
  // Without wagons mode 2 is skipped, so the key then alternates between 0 and 1.
  if (mode == 2 && WagonsAmount == 0) mode = 0;
  CameraMode = mode;
}

// Moves an origin by 20 pixels while it is on the right side of its bound; int16 origins never
// wrap however large the picture is zoomed. A page's origin is read by the breaker clicks on the
// simulation thread, so it is written whole.
void ScrollUp(std::int16_t& origin) {
  // No upper guard is needed, because the callers scroll up only from a negative origin and the
  // result is at most 19.
  Store(origin, static_cast<std::int16_t>(origin + 20));
}
void ScrollDown(std::int16_t& origin) {
  if (origin > INT16_MIN + 20) Store(origin, static_cast<std::int16_t>(origin - 20));
}

// 15 and 16: arrow keys and the pointer at the screen edges scroll a picture larger than the screen.
void ScrollPicture(std::int16_t& x, std::int16_t& y, double width, double height, TScreenPoint m) {
  // An origin of 0 shows the left or top edge, and negative values show what lies further right or
  // down. On a screen 1920 wide, a picture 3000 wide scrolls right while x is above -1070: from 0
  // it stops at -1080, with its right edge at 1920. A picture 1000 wide fails that test at 0 and
  // stays put.
  const double sw = ScreenWidth, sh = ScreenHeight;
  if (Key(vk::Left) && x < 0) ScrollUp(x);
  if (Key(vk::Right) && x > sw + 10 - width) ScrollDown(x);
  if (Key(vk::Up) && y < 0) ScrollUp(y);
  if (Key(vk::Down) && y > sh + 20 - height) ScrollDown(y);
  // Pointer and key are tested separately and no delay applies, so an arrow key together with the
  // pointer at the same edge moves the picture 40 pixels in a tick.
  if (m.X < 10 && x < 0) ScrollUp(x);
  if (m.X > sw - 10 && x > sw + 10 - width) ScrollDown(x);
  if (m.Y < 10 && y < 0) ScrollUp(y);
  if (m.Y > sh - 10 && y > sh + 10 - height) ScrollDown(y);
}

void ScrollSheetAndPage(TScreenPoint m) {
  // A sheet's size is multiplied by its zoom to get screen pixels, while a page is taken at its
  // stored size. If both are open, the same keys scroll both.
  if (TSchemeSheet* s = OpenSheet())
    ScrollPicture(s->OriginX, s->OriginY, s->Width * static_cast<double>(s->Zoom),
                  s->Height * static_cast<double>(s->Zoom), m);
  if (TCabPage* p = ShownPage()) ScrollPicture(p->OriginX, p->OriginY, p->Width, p->Height, m);
}

// 17: F5, the reset after an incident.
void ResetAfterIncident() {
  // The hint line reads them on the simulation thread.
  orv::SetShared(ImpactShock, 0.0f);
  orv::SetShared(ImpactLatch, std::uint8_t{0});
  ObstacleX = ObstacleY = 0;
  ObstacleSegment.store(0, std::memory_order_relaxed);
  const auto& main1 = TrackSegments[1];
  const std::int32_t here = orv::Shared(CurrentSegment);  // one reading, checked and used
  if (here >= 1 && static_cast<std::size_t>(here) < main1.size()) {
    const std::uint8_t code = main1[static_cast<std::size_t>(here)].Electrification;
    // The segment's code selects the nominal voltage to restore. Codes other than 1, 25 and 3
    // leave the voltage as it is.
    if (code == 1 || code == 25) orv::SetShared(CatenaryVoltage, 27.5);
    if (code == 3) orv::SetShared(CatenaryVoltage, 3.3);
  }
  for (TWorldObject& o : WorldObjects)
    if (o.Name == "bad_track" || o.Name == "prep_wagon" || o.Name == "puteez" || o.Name == "kamaz") o.Z -= 20.0;
  const int sections = std::clamp<int>(LocoSectionCount, 0, MaxLocoSections);
  for (int k = 1; k <= sections; ++k) {
    TLocoSection& s = LocoSections[static_cast<std::size_t>(k)];
    if (Load(s.PantographCommand1) < 0) Store(s.PantographCommand1, 0.0);
    if (Load(s.PantographCommand2) < 0) Store(s.PantographCommand2, 0.0);
    // Wear must be cleared along with the negative commands above. WearPantograph in
    // keypad_codes.cpp sets a command to -1 whenever its wear is over the limit, so otherwise the
    // pantograph would fail again at once.
    s.PantographWear1 = s.PantographWear2 = 0;
    for (TPantographSymbol& p : s.PantographSymbols)
      if (Load(p.Raised) < 0) Store(p.Raised, 0.0);
  }
  if (TriggerEventActive(kEventRunawayWagons) > 0) SetTriggerEventActive(kEventRunawayWagons, 0);
  ViewHeading = LocoSections[1].Heading;
  const float charge = ChargingPressure;
  for (int k = 1; k <= sections; ++k) {
    TWagon& b = LocoSections[static_cast<std::size_t>(k)].Brake;
    // Pipe, reservoir and chamber get the same charging pressure, read once before the loop, so no
    // difference remains between them. This covers the locomotive sections only.
    Store(b.BrakePipe.Pressure, charge);
    Store(b.AuxReservoir.Pressure, charge);
    Store(b.AccelerationChamber.Pressure, charge);
  }
}

void FunctionKeys() {
  if (Key(vk::F5) && FunctionKeyDelay == 0 && !MultiPlayer) ResetAfterIncident();
  if (Key(vk::F6)) CabShown = Key(vk::Ctrl) ? 0 : 1;
  if (Key(vk::F7)) PanelScanEnabled = 0;

  // The counter falls only in a tick in which none of the three keys acts. A held F1 therefore
  // acts, waits ten ticks while 10 runs down to 0, and acts again in the eleventh. If several keys
  // are held, the first in this chain wins.
  if (Key(vk::F1) && FunctionKeyDelay == 0) {
    FunctionKeyDelay = kRepeatTicks;
    InfoOverlay = InfoOverlay == 0 ? 1 : 0;
  } else if (Key(vk::F2) && FunctionKeyDelay == 0) {
    FunctionKeyDelay = kRepeatTicks;
    std::uint8_t mode = static_cast<std::uint8_t>(BriefingMode + 1);
    if (mode > 2) mode = 0;
    // Mode 2 exists only for scenery above 3; with other sceneries F2 alternates between 0 and 1.
    if (mode == 2 && scenery <= 3) mode = 0;
    BriefingMode = mode;
  } else if (Key(vk::F9) && !Key(vk::Ctrl) && FunctionKeyDelay == 0) {
    FunctionKeyDelay = kRepeatTicks;
    HudCompact = HudCompact == 0 ? 1 : 0;
  } else if (FunctionKeyDelay > 0) {
    --FunctionKeyDelay;
  }

  // This uses the general delay and not FunctionKeyDelay, and the plain F9 branch above excludes
  // Ctrl, so one press changes either HudMode or HudCompact.
  if (Key(vk::Ctrl) && Key(vk::F9) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    HudMode = HudMode + 1 > 6 ? 0 : HudMode + 1;
  }
}

void VigilanceButtons() {
  if (ReceiverMode.Get() == "k2") return;  // the receiver supplies them
  const bool desk = PanelScanEnabled == 1;
  // Both values are rewritten in each tick, so letting go of a key or desk button clears its value
  // at the next pass.
  Store(VigilanceButton1, static_cast<std::int32_t>(desk ? DeskInput(kDeskVigilance1) : Key(vk::Z)));
  Store(VigilanceButton2, static_cast<std::int32_t>(desk ? DeskInput(kDeskVigilance2) : Key(vk::M)));
}

// The eye turns to face backwards when it walks into the back of the cab or the machine room.
void WalkTurnRule(bool rightHeld) {
  // While the right button is held the turn is left as it is, even when the eye crosses one of the
  // two bounds.
  if (rightHeld) return;
  CabViewTurn = (CabViewX >= 2.5 || CabViewX <= -1.3) ? 180.0f : 0.0f;
}

void WalkInCab(bool rightHeld) {
  // The arrow keys scroll an open sheet or a 2D page, so walking is limited to page 0 with no
  // sheet open. A delay of 2 ticks gives about one unit of X a second.
  if (CurrentPage != 0 || OpenSheet()) return;
  if (Key(vk::Left) && Delay() == 0) {
    if (CabViewX < 12.2) {
      SetDelay(2);
      CabViewX += 0.05;
    }
    WalkTurnRule(rightHeld);
  }
  if (Key(vk::Right) && Delay() == 0) {
    if (CabViewX > -11.1) {
      SetDelay(2);
      CabViewX -= 0.05;
    }
    WalkTurnRule(rightHeld);
  }
}

// The tuning value that Up and Down change in HudMode 1..6.
void ChangeTuningValue(std::int32_t by) {
  switch (HudMode) {
    case 1:
      ConX += static_cast<float>(by);
      break;
    case 2:
      ConY += by;
      break;
    case 3:
      ConZ += by;
      break;
    case 4:
      ConA += by;
      break;
    case 5:
      ConB += by;
      break;
    case 6:
      ConC += by;
      break;
    default:
      break;
  }
}

// 25: the eye height or the tuning values by Up and Down.
void UpDownKeys() {
  if (OpenSheet()) return;
  const bool shift = Key(vk::Shift), ctrl = Key(vk::Ctrl);
  // Shift+Up is tested before plain Up, and its delay keeps the plain test from acting in the same
  // tick; otherwise a tuning value would rise by 11 instead of 10. Shift+Down and Down depend on
  // the same order, or lowering the eye would also recentre it.
  if (shift && !ctrl && Key(vk::Up) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    if (HudMode == 0)
      DriverEyeY += 0.1f;
    else
      ChangeTuningValue(10);
  }
  if (Key(vk::Up) && HudMode >= 1 && HudMode <= 6 && Delay() == 0) {
    SetDelay(kRepeatTicks);
    ChangeTuningValue(1);
  }
  if (shift && Key(vk::Down) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    if (HudMode == 0)
      DriverEyeY -= 0.1f;
    else
      ChangeTuningValue(-10);
  }
  if (Key(vk::Down) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    if (HudMode == 0) {
      CabViewX = 0;
      CabViewTurn = 0;
    } else {
      ChangeTuningValue(-1);
    }
  }
}

// 26: the pointer at the screen edges walks and tilts the eye; a left click resets the view.
void MouseInCab(TScreenPoint m, bool leftHeld, bool rightHeld) {
  if (CurrentPage != 0 || OpenSheet()) return;
  const std::int32_t sw = ScreenWidth, sh = ScreenHeight;
  // Edge zones are limited to the middle third of each side. At 1920 by 1080 the left and right
  // edges react for Y between 360 and 720, the top and bottom ones for X between 640 and 1280.
  const std::int32_t b1 = sh / 3, b2 = 2 * sh / 3, c1 = sw / 3, c2 = 2 * sw / 3;
  if (m.X < 2 && b1 < m.Y && m.Y < b2) {
    if (CabViewX < 2.7) CabViewX += 0.05;
    WalkTurnRule(rightHeld);
  }
  if (m.X > sw - 2 && b1 < m.Y && m.Y < b2) {
    // A hovered screen panel stops the movement to this side, but the turn rule still runs.
    if (CabViewX > -1.5 && ScreenPanelHover == 0) CabViewX -= 0.05;
    WalkTurnRule(rightHeld);
  }
  if (leftHeld && ScreenPanelHover == 0) {
    CabViewX = 0;
    CabViewY = 0;
    CabViewTurn = 0;
    CabViewPitch = 0;
    // A height above 2.0 can be left by the walk view, which uses 2.25, and is dropped. The small
    // offset set with Ctrl and the wheel survives the click.
    if (CabViewZ > 2.0) CabViewZ = 0;
    ViewAngleTarget = 60;
    if (BriefingMode == 1) BriefingMode = 2;
  }
  if (m.Y < 2 && c1 < m.X && m.X < c2) CabViewPitch += 1.0f;
  if (m.Y > sh - 2 && c1 < m.X && m.X < c2) CabViewPitch -= 1.0f;
}

// 27: the walk view beside the locomotive; moving off above 10 km/h returns to the cab.
void WalkView() {
  if (CurrentPage != -1 || MenuState.load(std::memory_order_relaxed) != 0) return;
  if (Key(vk::Left) && Delay() == 0) {
    SetDelay(2);
    CabViewY += 0.05;
  }
  if (Key(vk::Right) && Delay() == 0) {
    SetDelay(2);
    CabViewY -= 0.05;
  }
  // X and Z are fixed again in each tick, so here the arrow keys move the eye along Y only. The
  // speed test must follow, because it zeroes all three for the cab.
  CabViewX = -2.5;
  CabViewZ = 2.25;
  if (orv::Shared(SpeedKmh) > 10) {
    SetCurrentPage(0);
    CabViewX = CabViewY = CabViewZ = 0;
  }
}

void WiperKeys() {
  if (Key(vk::Shift) && Key(vk::Backspace) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    // The sign of the rate is kept: Shift+Backspace moves it away from 0 in steps of 4 up to 8
    // either way, and Backspace alone brings it back. From 0 it goes positive.
    if (WiperRate >= 0) {
      if (WiperRate < 8) WiperRate += 4;
    } else if (WiperRate > -8) {
      WiperRate -= 4;
    }
  } else if (Key(vk::Backspace) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    if (WiperRate > 0)
      WiperRate -= 4;
    else if (WiperRate < 0)
      WiperRate += 4;
  }
}

void IndependentValveKeys() {
  float pos = IndependentValvePosition;
  if (PanelScanEnabled == 1) {
    // The desk has just two states for this valve: its release input gives 0, and without it the
    // valve stands at 4.
    pos = DeskInput(kDeskIndependentRelease) ? 0.0f : 4.0f;
  } else {
    if (Key(vk::RightBracket) && Delay() == 0 && pos < 4) {
      pos += 1;
      SetDelay(7);
    } else if (Key(vk::LeftBracket) && Delay() == 0 && pos > -1) {
      pos -= 1;
      SetDelay(7);
    }
    if (!Key(vk::LeftBracket) && pos == -1) pos = 0;  // the release position springs back
    // With Apps held, the number row selects a position directly and without a delay. If several
    // of these keys are held, the last one tested wins.
    if (Key(vk::Apps)) {
      if (Key(vk::Digit0)) pos = 0;
      if (Key(vk::Minus)) pos = 1;
      if (Key(vk::Equals)) pos = 2;
      if (Key(vk::Backslash)) pos = 3;
      if (Key(vk::Backspace)) pos = 4;
    }
  }
  Store(IndependentValvePosition, pos);
}

void BrakeValveKeys() {
  std::int32_t pos = BrakeValvePosition;
  if (PanelScanEnabled == 1) {
    // The first active input in this order wins, and with none active the valve stands at 3. The
    // lap-with-feed input counts only in that last case and turns 3 into 4.
    if (DeskInput(kDeskBrakeRelease))
      pos = 0;
    else if (DeskInput(kDeskBrakeTrain))
      pos = 1;
    else if (DeskInput(kDeskBrakeLap))
      pos = 2;
    else if (DeskInput(kDeskBrakeService))
      pos = 5;
    else if (DeskInput(kDeskBrakeEmergency))
      pos = 6;
    else
      pos = 3;
    if (pos == 3 && DeskInput(kDeskBrakeLapWithFeed)) pos = 4;
  } else {
    if (Key(vk::Quote) && Delay() == 0 && pos < 6) {
      ++pos;
      SetDelay(8);
    } else if (Key(vk::Semicolon) && Delay() == 0 && pos > 0) {
      --pos;
      SetDelay(8);
    }
    if (Key(vk::Apps)) {
      // The index in this table is the valve position, so "4" selects 3 and "7" selects 4.
      static constexpr std::int32_t kDigitKeys[] = {49, 50, 51, 52, 55, 56, 57};  // "1".."4", "7".."9"
      for (std::int32_t p = 0; p < 7; ++p)
        if (Key(kDigitKeys[p])) pos = p;
    }
  }
  static constexpr std::uint8_t kCodes[] = {1, 2, 3, 4, 50, 5, 6};
  // The clamp protects the table lookup, which has seven entries. Position 4 has the code 50, so
  // the codes are position plus one up to 3 and equal to the position from 5 on.
  pos = std::clamp(pos, 0, 6);
  Store(BrakeValvePosition, pos);
  Store(BrakeValveCode, kCodes[pos]);
}

// The option items 4 to 8: the item shows 1 for off and 2 for on.
void ToggleMenuOption(int item) {
  if (item < 4 || item > 8) return;
  if (Delay() != 0 || item > MenuItemCount || static_cast<std::size_t>(item) >= MenuItems.size()) return;
  if (item == 7 && MultiPlayer) return;
  SetDelay(kRepeatTicks);
  TMenuItem& entry = MenuItems[static_cast<std::size_t>(item)];
  const bool on = entry.State == 2;
  // An item that shows neither off nor on is left alone, though the delay has been set by then.
  if (entry.State != 1 && entry.State != 2) return;
  switch (item) {
    case 4:
      Lighting = on ? 0 : 1;
      break;
    case 5:
      CullFaceEnabled = !on;
      break;
    case 6:
      ShowTrackDebug = on ? 0 : 1;
      break;
    case 7:
      if (on) {
        MakeLocoReady();
        Professional = true;
      } else {
        Professional = false;
      }
      break;
    case 8:
      SunShading = on ? 0 : 1;
      break;
    default:
      return;
  }
  // The draw callback refreshes the item from its value while the menu is shown; this keeps
  // the next click right even before that.
  entry.State = on ? 1 : 2;
}

// 31: the pause menu.
void PauseMenu(bool leftHeld, bool rightHeld) {
  if (Key(vk::Esc) && Delay() == 0) {
    SetDelay(kRepeatTicks);
    // State 0 is closed, 1 is shown and 2 asks to quit. Esc moves between 0 and 1; the quit
    // request is acted on at the end of the same ProcessInput pass.
    const int next = MenuState.load(std::memory_order_relaxed) + 1;
    MenuState.store(static_cast<std::uint8_t>(next > 1 ? 0 : next), std::memory_order_relaxed);
  }
  if (MenuState.load(std::memory_order_relaxed) != 1) return;
  if (Key(vk::Enter)) {
    MenuState.store(2, std::memory_order_relaxed);
    return;
  }
  if (rightHeld) {
    MenuState.store(0, std::memory_order_relaxed);
    return;
  }
  if (!leftHeld) return;
  switch (MenuHoverItem) {
    case 1:
    // A click with no item under the pointer, hover 0, closes the menu just as item 1 does.
    case 0:
      MenuState.store(0, std::memory_order_relaxed);
      break;
    case 2:
      if (scenery > 3) {
        SaveScenario();
      } else {
        MessageText.Set(LangText[82]);
        Store(MessageTimer, std::int16_t{255});
        MessageScale = 1.0f;
      }
      break;
    case 3:
      MenuState.store(2, std::memory_order_relaxed);
      break;
    default:
      ToggleMenuOption(MenuHoverItem);
      break;
  }
}

}  // namespace

void ProcessInput() {
  // Pointer and buttons are read once, so the steps that take them work on the same values
  // throughout the tick.
  const TScreenPoint mouse = Mouse();
  const bool leftHeld = LeftButton();
  const bool rightHeld = RightButton();

  FastForward();                                                     // 1
  Store(ReleaseKeyHeld, static_cast<std::uint8_t>(Key(vk::Slash)));  // 2
  KeyCock();                                                         // 3
  CullFaceKeys();                                                    // 4
  CountDownDelays();                                                 // 5
  InstructorKeys();                                                  // 6 to 9
  SheetKeys();                                                       // 10, 11
  MouseWheel();                                                      // 12
  EaseFieldOfView();                                                 // 13
  CycleCameraMode();                                                 // 14
  ScrollSheetAndPage(mouse);                                         // 15, 16
  FunctionKeys();                                                    // 17 to 20
  VigilanceButtons();                                                // 21
  HandlePanelMouse();                                                // 22
  HandlePanelSwitches();
  // The menu state is read here before PauseMenu can change it, so the locomotive still gets its
  // input in the tick in which Esc opens the menu.
  if (MenuState.load(std::memory_order_relaxed) == 0) LocoHandleInput();  // 23
  WalkInCab(rightHeld);                                                   // 24
  UpDownKeys();                                                           // 25
  MouseInCab(mouse, leftHeld, rightHeld);                                 // 26
  WalkView();                                                             // 27
  WiperKeys();                                                            // 28
  IndependentValveKeys();                                                 // 29
  BrakeValveKeys();                                                       // 30
  PauseMenu(leftHeld, rightHeld);                                         // 31
  if (Key(vk::Tab) && Delay() == 0) {                                     // 32
    SetDelay(kRepeatTicks);
    TapePositionOffset += 500;
    Store(TapeLineRequest, std::uint8_t{1});
  }
  if (Key(vk::F11) && Delay() == 0 && MultiPlayer) {  // 33
    SetDelay(kRepeatTicks);
    NetConnect();
  }
  // Quitting comes last, after the other steps have finished their work for this tick.
  if (MenuState.load(std::memory_order_relaxed) == 2 && Vx.QuitEngine) Vx.QuitEngine();  // 34
}
