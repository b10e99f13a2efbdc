// Signal drawing: masts, title plates, route indicators and the lamps of the driven track's
// signals, and the lamp-with-glow drawer shared with the lineside lamp objects and the cabs.
#include "sim/world/signal_drawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/world/ref_files.h"
#include "sim/world/signals.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr TEngineColor kWhite = 0x00FFFFFF;
constexpr TEngineColor kBlack = 0;
constexpr int kEventExitSignal = 58;
constexpr int kEventAbnormalSignal = 59;
constexpr int kEventInvitation = 66;

// Red goes into the low byte: Rgb(255, 85, 85) gives 0x005555FF. Nothing is masked, so each part
// must be within 0..255.
constexpr TEngineColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

// A slot past the end of the table reads as 0, which DrawModelIfAny treats as nothing to draw.
std::uint32_t CommonModel(std::size_t slot) { return slot < CommonModels.size() ? CommonModels[slot] : 0; }
std::uint32_t CommonTexture(std::size_t slot) { return slot < CommonTextures.size() ? CommonTextures[slot] : 0; }

void DrawModelIfAny(std::uint32_t model, std::int32_t frame, std::uint8_t smooth) {
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), frame, smooth);
}

// A string that is too short yields '\0', so a comparison with a letter simply fails. The position
// must be 1 or more, since 0 would pass the size test and wrap the index.
char At(const std::string& s, std::size_t oneBased) { return s.size() >= oneBased ? s[oneBased - 1] : '\0'; }

bool IsEntryExitOrRoute(const TSvetofor& s) { return At(s.Kind, 4) == 'e' || At(s.Kind, 4) == 'r'; }

// The signal's segment of the driven track, or null outside 1..TrackSegmentCount.
const TTrackSegment* SignalTrackSegment(const TSvetofor& s) {
  // Route is used directly as an index below, so it has to be checked first.
  if (Route < 1 || Route > 2) return nullptr;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  if (s.SignalSegment < 1 || s.SignalSegment > TrackSegmentCount || static_cast<std::size_t>(s.SignalSegment) >= track.size())
    return nullptr;
  return &track[static_cast<std::size_t>(s.SignalSegment)];
}

std::int32_t AspectOf(const TSvetofor& s) {
  // The atomic read gets a whole value even if another thread stores at that moment. Relaxed order
  // promises nothing about the signal's other fields.
  return std::atomic_ref<const std::int32_t>(s.Aspect).load(std::memory_order_relaxed);
}

// The mast model through the REF tables; TSvetofor keeps its handles in its own fields.
void ResolveMast(TSvetofor& s) {
  if (s.Name.empty()) return;  // a signal without a mast: plates and lamps only
  // LoadRefModel works on a TModelRef, so the signal's handles and flags are copied into a
  // temporary one, completed there and copied back.
  TModelRef ref;
  ref.Name = s.Name;
  ref.Model = s.Model;
  ref.LodModel = s.LodModel;
  ref.Texture = s.Texture;
  ref.NightTexture = s.NightTexture;
  ref.Smooth = s.Smooth;
  ref.ModelResolved = s.ModelResolved;
  ref.TextureResolved = s.TextureResolved;
  if (ref.ModelResolved == 0) LoadRefModel(ref, RefModeModel);
  if (ref.TextureResolved == 0) LoadRefModel(ref, RefModeTexture);
  s.Model = ref.Model;
  s.LodModel = ref.LodModel;
  s.Texture = ref.Texture;
  s.NightTexture = ref.NightTexture;
  s.Smooth = ref.Smooth;
  // The flags must travel back with the handles; otherwise the next frame would find them unset
  // and load again.
  s.ModelResolved = ref.ModelResolved;
  s.TextureResolved = ref.TextureResolved;
}

void Resolve(TModelRef& ref, const std::string& name) {
  // A changed name replaces the whole entry, dropping the old handles and flags so that the tests
  // below load the new model.
  if (ref.Name != name) ref = TModelRef{name};
  if (name.empty()) return;  // the route names no such model
  if (ref.ModelResolved == 0) LoadRefModel(ref, RefModeModel);
  if (ref.TextureResolved == 0) LoadRefModel(ref, RefModeTexture);
}

void WriteChar(char c) {
  const char text[2] = {c, '\0'};
  Vx.Write3D(Font3D, text);
}

// Hangs one plate per character, top to bottom. The outer position moves down 0.35 after each, so
// the plates sit at heights 3.25, 2.90, 2.55 and so on.
void DrawTitlePlates(const std::string& title) {
  Vx.BeginObj3D();
  Vx.Position3D(-0.06f, 0.06f, 3.25f);
  for (const char c : title) {
    ResolvePlateRef();
    Vx.SetTexture(PlateRef.Texture);
    DrawModelIfAny(PlateRef.Model, 0, 0);
    // The inner pair confines the letter's rotation and scale, so the step to the next plate is
    // still measured in the mast's frame.
    Vx.BeginObj3D();
    Vx.Position3D(0, -0.07f, 0);
    Vx.RotateX(-90);
    Vx.Scale3D(0.3f);
    Vx.Color3D(kBlack, 255, 0, 0);
    Vx.SetTexture(0);
    WriteChar(c);
    Vx.EndObj3D();
    Vx.Position3D(0, 0, -0.35f);
  }
  Vx.EndObj3D();
}

void DrawRouteIndicator(const TSvetofor& s, double d) {
  Vx.BeginObj3D();
  // The whole indicator drops by 0.6 for this kind, so the top lamp of '|' moves from 4.48 to
  // 3.88.
  if (At(s.Kind, 5) == 'n') Vx.Position3D(0, 0, -0.6f);
  Resolve(SignalIndicatorRef, SignalIndicatorRefName);
  Vx.SetTexture(SignalIndicatorRef.Texture);
  DrawModelIfAny(SignalIndicatorRef.Model, 0, 0);
  Vx.DeactiveLight(-1);
  const TTrackSegment* seg = SignalTrackSegment(s);
  // The housing above is drawn in any case. Its content appears when the aspect is above 1 and the
  // segment is known and has no side shift.
  if (AspectOf(s) > 1 && seg && seg->SideShift == 0.0f) {
    float x = 0, z = 0;
    int count = 0;
    // Asking for lamp 0 doubles as the test for a known pattern and supplies the count. Longer
    // flags, and single characters without a pattern, are written as text.
    if (s.RouteFlag.size() == 1 && RouteIndicatorLamp(s.RouteFlag[0], 0, x, z, count)) {
      for (int i = 0; i < count; ++i) {
        RouteIndicatorLamp(s.RouteFlag[0], i, x, z, count);
        DrawSignalLamp(LampYellow, 255, x, z, 0.35f, d);
      }
    } else {
      WriteRouteIndicatorText(s.RouteFlag);
    }
  }
  Vx.EndObj3D();
}

}  // namespace

void ResolvePlateRef() { Resolve(PlateRef, PlateRefName); }

void WriteRouteIndicatorText(const std::string& text) {
  Vx.BeginObj3D();
  Vx.Scale3D(0.75f);
  Vx.Position3D(-0.35f, 0, 5.3f);
  Vx.RotateX(-90);
  Vx.SetTexture(0);
  Vx.Color3D(Rgb(255, 255, 136), 255, 0, 0);
  Vx.Write3D(Font3D, text.c_str());
  Vx.EndObj3D();
}

// The caller must keep i below count, as it is not checked here. The four patterns share the
// centre x 0, z 4.18: lamp 3 of '|' lies there, and lamp 2 of the other three.
bool RouteIndicatorLamp(char pattern, int i, float& x, float& z, int& count) {
  const float f = static_cast<float>(i);
  switch (pattern) {
    case '|': count = 7; x = 0; z = 4.48f - 0.1f * f; return true;
    case '\\': count = 5; x = 0.1f * f - 0.2f; z = 4.38f - 0.1f * f; return true;
    case '/': count = 5; x = 0.2f - 0.1f * f; z = 4.38f - 0.1f * f; return true;
    case '-': count = 5; x = 0.1f * f - 0.2f; z = 4.18f; return true;
    default: count = 0; return false;
  }
}

void DrawSignalLamp(std::int32_t colour, std::uint8_t alpha, float x, float z, float scale, double distance) {
  // Indexed by colour; entry 0 stands for no lens picture and is not looked up.
  static constexpr std::uint32_t kLensSlot[6] = {0, 42, 43, 44, 45, 46};
  static constexpr TEngineColor kGlow[6] = {Rgb(255, 255, 255), Rgb(255, 85, 85),  Rgb(255, 221, 85),
                                            Rgb(85, 255, 85),   Rgb(255, 255, 255), Rgb(85, 85, 255)};
  // An unknown colour falls back to 0, which draws an untextured lens with a white glow.
  const int c = colour >= 0 && colour <= 5 ? colour : 0;
  Vx.BeginObj3D();
  Vx.SetTexture(c == 0 ? 0 : CommonTexture(kLensSlot[c]));
  Vx.Position3D(x, 0, z);
  const double d = std::max(0.0, distance);
  // Size grows with the square root of distance, so a far lamp shrinks more slowly on screen than
  // perspective alone would make it. At 300 the root is 5 by day and about 5.8 at night.
  Vx.Scale3D(static_cast<float>(std::sqrt(d / (orv::Shared(IsNight) != 0 ? 9 : 12)) * scale));
  Vx.Color3D(kWhite, alpha, 0, 0);
  const std::uint32_t lamp = CommonModel(39);
  DrawModelIfAny(lamp, 0, 1);
  // Red gets half the factor under the root: at distance 300 it is about 5.5, against 7.7 for the
  // other colours.
  Vx.Scale3D(static_cast<float>(std::sqrt((c == 1 ? 0.1 : 0.2) * d) * scale));
  Vx.Position3D(0, static_cast<float>(c / 100.0 + 0.01), 0);
  // The flare is a soft sprite: with the alpha test on its faint rim would be cut off.
  orv::Gl.AlphaTest(false);
  Vx.Color3D(kGlow[c], std::min<std::uint8_t>(alpha, 254), 0, 0);
  Vx.SetTexture(CommonTexture(52));
  DrawModelIfAny(lamp, 0, 1);
  // Switched back on without saving the earlier state, so callers are expected to arrive with the
  // alpha test on.
  orv::Gl.AlphaTest(true);
  Vx.EndObj3D();
}

TLitLamps SignalLamps(const TSvetofor& s) {
  float yellow = 5.47f, lowerYellow = 5.14f, red = 4.78f, green = 5.13f;
  // With flag "4" red moves to 5.13 and green to 4.78. The entry, exit and route heights below
  // overwrite both, so the swap has no effect on those kinds.
  if (s.RouteFlag == "4") std::swap(red, green);
  if (IsEntryExitOrRoute(s)) {
    red = 6.4f;
    yellow = 6.7f;
    green = 5.5f;
  }
  TLitLamps out;
  const auto add = [&out](std::int32_t colour, float height, bool flashing = false) {
    // Lamps beyond the array's size are dropped. One signal can ask for five at most: two from the
    // abnormal event, one white and two from its aspect.
    if (out.Count < static_cast<int>(out.Lamps.size())) out.Lamps[static_cast<std::size_t>(out.Count++)] = {colour, height, flashing};
  };
  // Event lamps are added to those of the aspect and do not replace them.
  if (TriggerEventActive(kEventAbnormalSignal) == 1) {
    add(LampRed, red);
    add(LampGreen, green);
  }
  if (TriggerEventActive(kEventInvitation) == 1 && At(s.Kind, 5) == 'n') add(LampWhite, 4.4f, true);
  // An aspect not listed adds no lamp, so without an event the signal stays dark.
  switch (AspectOf(s)) {
    case 1: add(LampRed, red); break;
    case 11: add(LampWhite, lowerYellow); break;
    case 2: add(LampYellow, yellow); break;
    case 3:
      add(LampGreen, green);
      if (s.RouteFlag == "4") add(LampYellow, yellow);
      break;
    case 4: add(LampGreen, green); break;
    case 20:
      add(LampYellow, yellow);
      add(LampYellow, lowerYellow);
      break;
    case 21:
      add(LampYellow, yellow, true);
      add(LampYellow, lowerYellow);
      break;
    case 22: add(LampYellow, yellow, true); break;
    default: break;
  }
  return out;
}

// Overwrites the aspect of such a signal on a side-shifted segment with 1, or with 3 while the
// exit event is active and the other train is close behind it.
void ApplySideTrackRule(TSvetofor& s) {
  if (!IsEntryExitOrRoute(s)) return;
  const TTrackSegment* seg = SignalTrackSegment(s);
  if (!seg || seg->SideShift == 0.0f) return;
  std::int32_t aspect = 1;
  if (TriggerEventActive(kEventExitSignal) == 1) {
    // The sign is turned so that a signal ahead of the train counts as positive on both routes. On
    // route 1, signal segment 120 with the train on 113 gives 7 and aspect 3; with the train on
    // 110 it gives 10 and stays at 1.
    const std::int32_t ahead = Route == 1 ? s.SignalSegment - TrafficTrain.Segment : TrafficTrain.Segment - s.SignalSegment;
    if (ahead > 0 && ahead < 10) aspect = 3;
  }
  std::atomic_ref<std::int32_t>(s.Aspect).store(aspect, std::memory_order_relaxed);
}

void DrawSignals() {
  // Track 1's signals come first in the table. With 40 of them among 90, route 2 lights 41..90 and
  // route 1 lights 1..40.
  const int first = Route == 2 ? Track1SignalCount + 1 : 1;
  const int last = Route == 2 ? SignalCount : Track1SignalCount;
  const int count = std::min<int>(SignalCount, MaxSignals);
  // Computed once per call, so all flashing lamps pulse together. The brightness repeats every
  // pi/3 of SimClock, about 1.05.
  const auto flash = static_cast<std::uint8_t>(std::nearbyint(std::fabs(std::cos(3 * SimClock)) * 255));
  for (int i = 1; i <= count; ++i) {
    TSvetofor& s = Signals[static_cast<std::size_t>(i)];
    const double d = std::hypot(s.X - ViewPoint.X, s.Y - ViewPoint.Y);
    // Distance ignores height. A signal at 1200 or more is skipped entirely, including the
    // side-track rule, so its aspect is left as it was.
    if (d >= 1200) continue;
    Vx.BeginObj3D();
    SceneLightSetup(nullptr);
    Vx.Position3D(static_cast<float>(s.X), static_cast<float>(s.Y), static_cast<float>(s.Z));
    Vx.RotateZ(static_cast<float>(s.AngleZ));
    Vx.RotateX(static_cast<float>(s.AngleX));
    Vx.RotateY(static_cast<float>(s.AngleY));
    // From 500 to 1200 the mast, plates and indicator are left out and just the lamps remain.
    if (d < 500) {
      Vx.Color3D(kWhite, 254, 0, 0);
      ResolveMast(s);
      Vx.SetTexture(s.Texture);
      DrawModelIfAny(s.Model, 0, 1);
      DrawTitlePlates(s.Title);
      if (!s.RouteFlag.empty() && s.RouteFlag != "4" && s.RouteFlag != "Y" && s.RouteFlag != "I") DrawRouteIndicator(s, d);
    }
    Vx.DeactiveLight(-1);
    if (CullFaceEnabled) Vx.CullFace(CullFaceMode);
    // Must come before SignalLamps, which reads the aspect stored here. The indicator drawn
    // earlier is unaffected because it tests the side shift itself.
    ApplySideTrackRule(s);
    // Signals of the other track keep their masts but show no lamps.
    if (i >= first && i <= last) {
      const TLitLamps lamps = SignalLamps(s);
      for (int k = 0; k < lamps.Count; ++k) {
        const TLitLamp& l = lamps.Lamps[static_cast<std::size_t>(k)];
        DrawSignalLamp(l.Colour, l.Flashing ? flash : std::uint8_t{255}, 0, l.Height, 1.0f, d);
      }
    }
    Vx.EndObj3D();
  }
}
