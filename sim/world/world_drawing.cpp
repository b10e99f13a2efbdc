// The world drawing: one pass over WorldObjects per view, loading what is still missing,
// drawing far "big_" objects and near objects by the class their name gives them, then the
// signals.
#include "sim/world/world_drawing.h"

#include <cmath>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/world/object_placing.h"
#include "sim/world/ref_files.h"
#include "sim/world/signal_drawing.h"
#include "sim/world/signals.h"
#include "sim/world/world_object.h"
#include "sim/world/world_origin.h"

namespace {

// Draws the scenery around the viewpoint, or in a mirror view, in one walk over the object table.
// DrawWorld first decides whether the coordinate origin has to move, then measures each object's
// distance, lets LoadObject fetch what is missing and passes the object to the far or the near
// drawing. A near object goes through lights, placing, turning, texture, model, texts and lamps in
// that order, because each step works in the frame the earlier ones left. FarTextureLoaded rations
// distant texture loading within a pass, and LampLights carries the night lamps found on the way
// to SceneLightSetup for the objects lit later.
constexpr std::int32_t kVkShift = 16;
constexpr std::int32_t kVkControl = 17;
constexpr TEngineColor kWhite = 0x00FFFFFF;
constexpr TEngineColor kLampLightColour = 255u | (238u << 8) | (204u << 16);
constexpr double kPi = 3.14159265358979323846;

constexpr int kEventPonab = 15;
constexpr int kEventUgol = 55;
constexpr int kEventBarrier = 71;
constexpr TEngineColor kBlack = 0;

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool Contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

// Object translation and rotation in the fixed order of the route files.
void PlaceObject(const TWorldObject& o) {
  Vx.Position3D(static_cast<float>(o.X), static_cast<float>(o.Y), static_cast<float>(o.Z));
}
// Rotations do not commute, so Z, X, Y must stay in this order for stored angles to keep their
// meaning. AngleX goes to the engine as degrees here, whereas the rail vehicles keep a pitch in
// radians in the same field and convert it themselves.
void TurnObject(const TWorldObject& o) {
  Vx.RotateZ(static_cast<float>(o.AngleZ));
  Vx.RotateX(static_cast<float>(o.AngleX));
  Vx.RotateY(static_cast<float>(o.AngleY));
}
// The night texture needs both darkness and a handle above 0; an object without one keeps its day
// texture at night and is lit by the lamps instead, see SceneLightSetup.
void BindDayOrNight(const TWorldObject& o) {
  Vx.SetTexture(orv::Shared(IsNight) != 0 && o.NightTexture > 0 ? o.NightTexture : o.Texture);
}
void DrawModelIfAny(std::uint32_t model, std::int32_t frame, std::uint8_t smooth) {
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), frame, smooth);
}

// Frame of a switch object: 2 while a "b" segment of the driven track lies within the next 8
// segments in the direction of travel and within 50 m of the object in each axis.
std::int32_t SwitchFrame(const TWorldObject& o) {
  if (Route < 1 || Route > 2 || TrackSegmentCount <= 0) return 0;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  const int step = Route == 1 ? 1 : -1;
  // Read once, so that all eight steps count from the same segment even if the simulation thread
  // changes it meanwhile.
  const std::int32_t current = orv::Shared(CurrentSegment);
  for (int k = 0; k < 8; ++k) {
    const int s = current + step * k;
    // Steps past either end of the track are skipped, not clamped: on route 2 at segment 3 the
    // loop tests 3, 2 and 1 and ignores 0 to -4. The size test also covers a table shorter than
    // the segment count.
    if (s < 1 || s > TrackSegmentCount || static_cast<std::size_t>(s) >= track.size()) continue;
    const TTrackSegment& seg = track[static_cast<std::size_t>(s)];
    if (seg.Code == "b" && std::abs(seg.X1 - o.X) < 50 && std::abs(seg.Y1 - o.Y) < 50) return 2;
  }
  return 0;
}

// Loads what object i (counted from 1) still lacks. Near objects get texture and model at once;
// farther ones get their model at once too, but their texture only while the FarTextureLoaded gate
// is open, which spreads the texture loading over many passes.
void LoadObject(std::int32_t i, std::int16_t viewDistance, double d) {
  TWorldObject& o = WorldObjects[static_cast<std::size_t>(i - 1)];
  // The station clock without a model shows its text alone.
  if (o.Name.empty() || o.Name == "time_el") return;
  // The 300 margin loads an object before it comes into view: with a view distance of 1000,
  // everything closer than 1300 is made ready.
  if (d < viewDistance + 300) {
    if (o.TextureResolved == 0) LoadRefModel(o, RefModeTexture);
    if (o.ModelResolved == 0) LoadRefModel(o, RefModeModel);
    return;
  }
  if (WeakComputer) return;
  // Loading one far texture closes the gate for the rest of the pass, unless one of the random
  // draws below opens it again. An object whose texture is already resolved leaves the gate open
  // and only moves the percentage.
  if (FarTextureLoaded == 0) {
    if (o.TextureResolved == 0) {
      LoadRefModel(o, RefModeTexture);
      FarTextureLoaded = 1;
    }
    // Progress is the position in the list, not a count of loaded objects: object 50 of 200 gives
    // 25.
    const auto p = static_cast<std::int32_t>(std::nearbyint(i * 100.0 / WorldObjectCount));
    WorldLoadPercent = static_cast<std::int16_t>(p);
    if (Random(p) < 7) FarTextureLoaded = 0;
    const std::int32_t current = orv::Shared(CurrentSegment);
    if ((current > 500 || current < TrackSegmentCount - 500) && Random(p) < 15) FarTextureLoaded = 0;
  }
  // Outside the gate, so a far object gets its model even in a pass that has no texture left to
  // give.
  if (o.ModelResolved == 0) LoadRefModel(o, RefModeModel);
}

// True while the object still waits for its model or texture (a clock without a REF entry never does).
bool StillToLoad(const TWorldObject& o) {
  return !o.Name.empty() && o.Name != "time_el" && (o.ModelResolved == 0 || o.TextureResolved == 0);
}

void DrawFarBigObject(const TWorldObject& o) {
  Vx.BeginObj3D();
  // The lights are given in world coordinates, so they are set before the object's own translation
  // and rotation.
  SceneLightSetup(&o);
  PlaceObject(o);
  TurnObject(o);
  Vx.Color3D(kWhite, 254, 0, 0);
  BindDayOrNight(o);
  DrawModelIfAny(o.Model, 1, o.Smooth);
  Vx.EndObj3D();
}

// Step 5 of a near object: the model by the object's class.
void DrawNearModel(const TWorldObject& o, double d) {
  // This view points into the object's own name, so the object must stay where it is in
  // WorldObjects until the drawing is done.
  const std::string_view name = o.Name;
  switch (ClassifyNearObject(name)) {
    case NearObjectClass::PonabBoard:
      DrawModelIfAny(o.Model, TriggerEventActive(kEventPonab), 0);
      return;
    case NearObjectClass::Switch: {
      if (d > 700) return;
      const std::int32_t f = SwitchFrame(o);
      // Beyond 300 the simpler model takes the bare switch frame; the full model has ConX added to
      // it. Without a simpler model the full one is used up to 700.
      if (d > 300 && o.LodModel != 0)
        Vx.DrawModel(static_cast<TModelHandle>(o.LodModel), f, o.Smooth);
      else
        DrawModelIfAny(o.Model, f + static_cast<std::int32_t>(ConX), o.Smooth);
      return;
    }
    case NearObjectClass::SignalmanStop:
      DrawModelIfAny(o.Model, FrameCycle, 0);
      return;
    case NearObjectClass::Ks2:
      DrawModelIfAny(o.Model, TriggerEventActive(kEventUgol), 0);
      return;
    case NearObjectClass::TrackWorker:
      DrawModelIfAny(o.Model, WhistleOn == 1 || HornOn == 1 ? 1 : 0, 0);
      return;
    case NearObjectClass::RoadCrossing:
      DrawModelIfAny(o.Model, 0, 1);
      // The car is placed relative to the crossing, since the crossing's translation and rotation
      // are still in force. A table too short for the slot gives handle 0, which draws no model.
      if (std::abs(CrossingCarX) < 40) {
        Vx.Position3D(CrossingCarX, CrossingCarY, 0);
        Vx.SetTexture(CommonTextures.size() > 49 ? CommonTextures[49] : 0);
        DrawModelIfAny(CommonModels.size() > 42 ? CommonModels[42] : 0, 0, 1);
      }
      return;
    case NearObjectClass::Vegetation:
      if (StartsWith(name, "v_gr")) {
        if (d > 400) return;
        // Fades out between 300 and 400 instead of vanishing at once: at 350 the opacity is (400 -
        // 350) * 2.5 = 125, and at 400 it reaches 0. Plants in this band return before the sway
        // below.
        if (d > 300) {
          Vx.Color3D(kWhite, static_cast<std::uint8_t>(std::nearbyint((400 - d) * 2.5)), 0, 0);
          DrawModelIfAny(o.Model, 0, 1);
          return;
        }
      } else if (StartsWith(name, "v_bu") && d > 400) {
        return;
      }
      // A sway of at most 0.2 degrees, applied only below 10 km/h. The position is part of the
      // phase, so neighbouring plants do not move in step.
      if (orv::Shared(SpeedKmh) < 10) Vx.RotateY(static_cast<float>(std::cos(2 * SimClock + o.Y + o.X) * 0.2));
      DrawModelIfAny(o.Model, 0, 1);
      return;
    case NearObjectClass::Plain:
      if (name.size() > 3 && StartsWith(name, "wire") && d > 250) return;
      // The length test keeps substr from starting past the end of an empty name. Names containing
      // "track" never get here, because ClassifyNearObject has already made them switches.
      if (name.size() > 4 && name.substr(1, 4) == "trac" && d > 500) return;
      if (d > 300 && o.LodModel != 0)
        Vx.DrawModel(static_cast<TModelHandle>(o.LodModel), 1, o.Smooth);
      else
        DrawModelIfAny(o.Model, 1, o.Smooth);
      return;
  }
}

// Texts are written with face culling off, so that both faces of a letter show.
void WriteText(const std::string& text) {
  // Culling is touched only when the setting has it on, and it is put back to the configured mode,
  // so the models drawn next are culled as before.
  if (CullFaceEnabled) Vx.CullFace(0);
  Vx.Write3D(Font3D, text.c_str());
  if (CullFaceEnabled) Vx.CullFace(CullFaceMode);
}

// One face of a kilometre post or picket: black text at (x, y, z), turned to its side.
void WritePostFace(float x, float y, float z, bool back, const std::string& text) {
  Vx.BeginObj3D();
  Vx.Color3D(kBlack, 255, 0, 0);
  Vx.SetTexture(0);
  Vx.Position3D(x, y, z);
  Vx.RotateX(-90);
  if (back) Vx.RotateY(180);
  Vx.Scale3D(0.45f);
  WriteText(text);
  Vx.EndObj3D();
}

// The two faces sit at mirrored offsets, the second turned by 180 degrees. A Tag of "12" shows 12
// on one side and 13 on the other.
void WritePost(const TWorldObject& o, float x, float y, float z) {
  WritePostFace(-x, -y, z, false, o.Tag);
  // 64 bits: a number at the top of the 32-bit range still gets its successor.
  WritePostFace(x, y, z, true, std::to_string(std::int64_t{orv::LeadingInt(o.Tag)} + 1));
}

// Number plates of a signal-like object, one per character of its Tag.
void DrawObjectPlates(const TWorldObject& o) {
  const bool row = Contains(o.Name, "_k");
  Vx.BeginObj3D();
  if (row)
    Vx.Position3D(-0.1f, -0.03f, 0.25f);
  else
    Vx.Position3D(-0.06f, 0.06f, 3.25f);
  for (const char c : o.Tag) {
    ResolvePlateRef();
    Vx.SetTexture(PlateRef.Texture);
    DrawModelIfAny(PlateRef.Model, 0, 0);
    // The character has its own block, so that its rotation, scale and black colour do not reach
    // the step to the next plate.
    Vx.BeginObj3D();
    Vx.Position3D(row ? -0.05f : 0.0f, -0.07f, 0);
    Vx.RotateX(-90);
    Vx.Scale3D(0.3f);
    Vx.Color3D(kBlack, 255, 0, 0);
    Vx.SetTexture(0);
    WriteText(std::string(1, c));
    Vx.EndObj3D();
    if (row)
      Vx.Position3D(0.25f, 0, 0);
    else
      Vx.Position3D(0, 0, -0.35f);
  }
  Vx.EndObj3D();
}

// Colours hold red in the lowest byte and blue in the third, hence 0x0000FF for 'R' and red plus
// green for 'Y'. An empty tag or another letter gives black.
TEngineColor ClockColour(const std::string& tag) {
  switch (tag.empty() ? '\0' : tag[0]) {
    case 'R': return 0x0000FF;
    case 'G': return 0x00FF00;
    case 'B': return 0xFF0000;
    case 'Y': return 0x00FFFF;
    case 'W': return 0xFFFFFF;
    default: return kBlack;
  }
}

// The Tag is read by position: a colour letter, two digits of size in tenths, then an optional 's'
// for seconds. "R15s" gives red text at scale 1.5 with seconds; a tag shorter than three
// characters leaves the text unscaled.
void DrawClock(const TWorldObject& o) {
  Vx.RotateX(-90);
  Vx.SetTexture(0);
  Vx.Color3D(ClockColour(o.Tag), 255, 0, 0);
  if (o.Tag.size() > 2) Vx.Scale3D(static_cast<float>(orv::LeadingInt(o.Tag.substr(1, 2)) / 10.0));
  std::string text = HourText + ":" + MinuteText;
  if (o.Tag.size() > 3 && o.Tag[3] == 's') text += ":" + SecondText;
  WriteText(text);
}

// Step 6: boards, posts and plates with their texts; clocks.
void DrawNearExtras(const TWorldObject& o) {
  const std::string_view name = o.Name;
  if (name == "plate_blue") {
    Vx.BeginObj3D();
    Vx.Color3D(kWhite, 255, 0, 0);
    Vx.Position3D(-0.9f, -0.1f, 2.1f);
    Vx.RotateX(-90);
    Vx.Scale3D(0.5f);
    Vx.SetTexture(o.Texture);
    Vx.Write3D(Font3D, o.Tag.c_str());
    Vx.EndObj3D();
  } else if (name == "stolbik") {
    WritePost(o, 0.4f, 0.2f, 1.55f);
  } else if (name == "piket") {
    // "sig_ukaz" is left out because its Tag is shown as a lamp pattern or a letter by
    // DrawObjectLamps, not on plates.
    WritePost(o, 0.08f, 0.2f, 0.15f);
  } else if (StartsWith(name, "sig") && !o.Tag.empty() && name != "sig_ukaz") {
    DrawObjectPlates(o);
  }
  // Everything up to here was drawn with the object's lights; the clock text and the lamps that
  // follow are drawn after they are switched off.
  Vx.DeactiveLight(-1);
  if (StartsWith(name, "time")) DrawClock(o);
}

// Step 7: the lamps of signal-like world objects.
void DrawObjectLamps(const TWorldObject& o, double d) {
  const std::string& name = o.Name;
  if (!Contains(name, "sig")) return;
  // Only the object whose Tag matches the next signal shows its aspect, capped at 3, so 5 becomes
  // 3; the others show 1. The test for an empty name stops untagged objects from matching when
  // there is no next signal.
  const std::int32_t code = !NextSignalName.empty() && NextSignalName == o.Tag ? std::min(NextSignalAspect, 3) : 1;
  const auto lamp = [](std::int32_t colour, float z, double distance) {
    DrawSignalLamp(colour, 255, 0, z, 1.0f, distance);
  };
  Vx.BeginObj3D();
  if (name == "sig_ukaz") {
    if (!o.Tag.empty()) {
      float x = 0, z = 0;
      int count = 0;
      // The first call tells whether the character has a lamp pattern and how many lamps it needs;
      // the loop then asks for each lamp's position. A longer Tag, or a character without a
      // pattern, is written as text, first character only.
      if (o.Tag.size() == 1 && RouteIndicatorLamp(o.Tag[0], 0, x, z, count)) {
        for (int i = 0; i < count; ++i) {
          RouteIndicatorLamp(o.Tag[0], i, x, z, count);
          DrawSignalLamp(LampYellow, 255, x, z, 0.35f, d);
        }
      } else {
        WriteRouteIndicatorText(o.Tag.substr(0, 1));
      }
    }
  } else {
    if (StartsWith(name, "signal_line"))
      lamp(code, 5.13f, d);
    else if (StartsWith(name, "signal_enter") || StartsWith(name, "signal_exit"))
      lamp(code, 6.4f, d);
    else if (name == "sig_povt") {
      // A repeater matches by the next signal's title appearing anywhere in its Tag, unlike the
      // exact name comparison above.
      if (!NextSignalTitle.empty() && Contains(o.Tag, NextSignalTitle) && NextSignalAspect > 1) lamp(LampGreen, 5.47f, d);
    } else if (name == "sig_povt_k") {
      if (orv::Shared(CabSignalCode) > 1) lamp(LampGreen, 1.12f, d);
    } else if (name == "sig_zagr") {
      if (TriggerEventActive(kEventBarrier) == 1) lamp(LampRed, 5.47f, d);
    }
    // At least seven characters are needed because the fifth and seventh are read as the variant
    // letters.
    if (name.size() >= 7 && Contains(name, "sig_")) {
      // The white lamp needs a scenery below 4, a viewpoint closer than 62, and wagons that exist
      // but are not coupled; otherwise the blue lamp is shown, at a different height.
      const bool shunting = scenery < 4 && d < 62 && WagonsAmount > 0 && TrainCoupled == 0;
      const char c5 = name[4], c7 = name[6];
      if (c5 == 'm' && c7 == 'm') {
        lamp(shunting ? LampWhite : LampBlue, shunting ? 5.129f : 4.78f, d * 0.75);
      } else if (c5 == 'k' && c7 == 'm') {
        lamp(shunting ? LampWhite : LampBlue, shunting ? 1.05f : 0.8f, d * 0.75);
      } else if (c5 == 'k' && c7 == 'p') {
        // A code above 1 already means that this object's Tag is the next signal's name, so the
        // pair of yellow lamps appears only on that one signal.
        if ((NextSignalName == ORV_CP1251("ЧД") || NextSignalName == ORV_CP1251("НД")) && code > 1) {
          lamp(LampYellow, 0.8f, d);
          lamp(LampYellow, 1.294f, d);
        } else {
          lamp(code, 1.047f, d);
        }
      }
    }
  }
  Vx.EndObj3D();
}

void DrawNearObject(std::int32_t i, std::int16_t viewDistance, double d, int& lampSlot) {
  Vx.BeginObj3D();
  {
    const TWorldObject& o = WorldObjects[static_cast<std::size_t>(i - 1)];
    const std::string_view name = o.Name;
    // The flag is only raised here and never cleared in this pass; one such object within 300 is
    // enough.
    if (d < 300 && (Contains(name, "s_board") || Contains(name, "platform") || Contains(name, "road_cross")))
      std::atomic_ref<std::uint8_t>(NearRouteFeature).store(1, std::memory_order_relaxed);
    SceneLightSetup(&o);
    // Collects a street lamp as a light source. The mirror pass is left out, so it does not
    // overwrite the lamps gathered for the main view. Objects earlier in the list are lit by what
    // previous passes left in the slots.
    if (orv::Shared(IsNight) != 0 && name == "light" && viewDistance != MirrorViewDistance) {
      TLampLight& slot = LampLights[static_cast<std::size_t>(lampSlot)];
      slot.X = static_cast<float>(o.X);
      slot.Y = static_cast<float>(o.Y);
      slot.Z = static_cast<float>(o.Z + 11);
      // A range beyond the field saturates: a wrapped one changes sign (a negative range is a
      // light without fall-off).
      slot.Range = o.Tag.empty() ? std::int16_t{100}
                                 : static_cast<std::int16_t>(std::clamp<std::int32_t>(orv::LeadingInt(o.Tag), INT16_MIN, INT16_MAX));
      // Slots run from 1 to the limit and then start again at 1, so with more lamps than slots the
      // later ones in the list replace the earlier ones.
      lampSlot = lampSlot >= std::min<int>(LampLightLimit, MaxLampLights) ? 1 : lampSlot + 1;
    }
    PlaceObject(o);
  }
  // The event objects placed here may grow WorldObjects: the object is read again afterwards.
  ClassifyWorldObjects(i - 1);
  const TWorldObject& o = WorldObjects[static_cast<std::size_t>(i - 1)];
  TurnObject(o);
  BindDayOrNight(o);
  DrawNearModel(o, d);
  DrawNearExtras(o);
  DrawObjectLamps(o, d);
  Vx.EndObj3D();
}

}  // namespace

// The first match wins, so the order matters: a name such as "v_track" becomes a switch and not
// vegetation. Names that match no test are drawn as plain objects.
NearObjectClass ClassifyNearObject(std::string_view name) {
  if (name == "ukaz_ponab") return NearObjectClass::PonabBoard;
  if (Contains(name, "x100_") || Contains(name, "track")) return NearObjectClass::Switch;
  if (name == "signalistStop") return NearObjectClass::SignalmanStop;
  if (name == "ks2") return NearObjectClass::Ks2;
  if (name == "puteec") return NearObjectClass::TrackWorker;
  if (Contains(name, "road_cross") || Contains(name, "road100")) return NearObjectClass::RoadCrossing;
  if (StartsWith(name, "v_")) return NearObjectClass::Vegetation;
  return NearObjectClass::Plain;
}

// Red and green stay fixed while blue rises with daylight, from a warm 115 at 0 to a nearly white
// 230 at 28800. The clamp keeps blue within its byte, and a non-finite input gives 115 because
// converting it to an integer would be undefined.
TEngineColor SunColour(double daylight) {
  const double blue =
      std::isfinite(daylight) ? std::clamp(115 + std::nearbyint(115 * daylight / 28800), 0.0, 255.0) : 115;
  return (static_cast<TEngineColor>(blue) << 16) + 0xE6FF;
}

// Seconds since sunrise until 14:00 (50400), then seconds left until sunset, and 0 at night. With
// sunrise at 6 and sunset at 22, 10:00 gives 14400, 14:00 gives 28800 and 18:00 gives 14400 again.
double DayFactor(double t) {
  const double s = SunriseHour * 3600.0;
  const double e = SunsetHour * 3600.0;
  if (s < t && t < 50400) return t - s;
  if (50400 <= t && t < e) return e - t;
  return 0;
}

// Sets the lights for one object, or for the locomotive when the pointer is null. Light 1 is the
// headlight, 5 to 7 are the sun, and the night lamps start at 2. An object with a night texture
// gets no lights at all in the dark, since that texture is drawn unlit.
void SceneLightSetup(const TWorldObject* object) {
  if (Lighting != 1 || SceneLightsOff != 0) return;
  const TLocoSection& loco = LocoSections[1];
  const double px = object ? object->X : loco.DrawX;
  const double py = object ? object->Y : loco.DrawY;
  const double pz = object ? object->Z : loco.Z;
  const bool selfLit = object && object->NightTexture > 0;
  const bool night = orv::Shared(IsNight) != 0;
  const auto at = [](double v) { return static_cast<float>(v); };
  if (!(selfLit && night)) {
    const double t = SimClock;
    const double d = DayFactor(t);
    // The sun turns 15 degrees an hour: 0 degrees (+X) at 06:00, -90 (-Y) at 12:00 and -180 (-X)
    // at 18:00.
    const double a = (90 - t * 15 / 3600) * kPi / 180;
    const TEngineColor sun = SunColour(d);
    if (object && StartsWith(object->Name, "v_")) {
      // Plants get three equal lights about 1600 away and 120 degrees apart, so they are lit
      // evenly from all sides whatever the sun's direction; only range and colour follow the
      // clock.
      const float range = at(16000 * d / 28800);
      Vx.SetLight(5, at(px), at(py + 1600), at(pz + 400), sun, range, 0, 20);
      Vx.SetLight(6, at(px + 1385), at(py - 800), at(pz + 400), sun, range, 0, 20);
      Vx.SetLight(7, at(px - 1385), at(py - 800), at(pz + 400), sun, range, 0, 20);
    } else {
      const double q = kPi / 2;
      Vx.SetLight(5, at(px + 700 * std::cos(a)), at(py + 700 * std::sin(a)), at(pz + 200), sun, at(9000 * d / 25200),
                  0, 20);
      Vx.SetLight(6, at(px + 700 * std::cos(a - q)), at(py + 700 * std::sin(a - q)), at(pz + 200), sun,
                  at(8000 * d / 25200), 0, 0.1f);
      Vx.SetLight(7, at(px + 700 * std::cos(a + q)), at(py + 700 * std::sin(a + q)), at(pz + 200), sun,
                  at(8000 * d / 25200), 0, 0.1f);
    }
    if (HeadlightBrightness > 0) {
      // The light sits 55 ahead of the locomotive's drawn position along its heading, or on the
      // opposite side when cab 1 is active.
      const double h = (loco.Heading + (ActiveCab == 1 ? 180 : 0)) * kPi / 180;
      Vx.SetLight(1, at(loco.DrawX + 55 * std::cos(h)), at(loco.DrawY + 55 * std::sin(h)), at(loco.Z + 10),
                  kLampLightColour, at(HeadlightBrightness * 100), 0, 0.1f);
    }
  }
  if (night && !selfLit) {
    const int n = std::min<int>(LampLightLimit, MaxLampLights);
    for (int k = 1; k <= n; ++k) {
      const TLampLight& l = LampLights[static_cast<std::size_t>(k)];
      Vx.SetLight(k + 1, l.X, l.Y, l.Z, kLampLightColour, l.Range, 0, 0.1f);
    }
  }
}

// Draws one view. Signals are drawn even when the objects are skipped, and a view distance equal
// to MirrorViewDistance marks the mirror pass.
void DrawWorld(std::int16_t viewDistance) {
  if (ShowTrackDebug == 1) DrawTrackDebug(LocoSections[1].X, LocoSections[1].Y);
  bool drawObjects = true;
  const std::int32_t current = orv::Shared(CurrentSegment);
  if (TrackSegmentCount > 0 && Route >= 1 && Route <= 2 && current >= 1 && current <= TrackSegmentCount &&
      static_cast<std::size_t>(current) < TrackSegments[static_cast<std::size_t>(Route)].size()) {
    const TTrackSegment& seg = TrackSegments[static_cast<std::size_t>(Route)][static_cast<std::size_t>(current)];
    const double speed = orv::Shared(SpeedKmh);
    // The allowed distance from the origin grows with speed: 3000 at rest, 4200 at 60 km/h. Once
    // the current segment starts farther out on either axis, the origin is moved and this pass
    // draws no objects; at 200 km/h or more no move is made.
    const double t = speed * 20 + 3000;
    if ((std::abs(seg.X1) > t || std::abs(seg.Y1) > t) && speed < 200) {
      ShiftWorldOrigin(static_cast<float>(t));
      drawObjects = false;
    }
  }
  if (drawObjects) {
    const bool manyFarTextures = Vx.IsKeyPressed(kVkControl) != 0 && Vx.IsKeyPressed(kVkShift) != 0;
    // The count is taken before the loop, so objects appended while drawing wait for the next
    // pass.
    const std::int32_t count = WorldObjectCount;
    int lampSlot = 1;
    bool loadPending = false;
    for (std::int32_t i = 1; i <= count && static_cast<std::size_t>(i) <= WorldObjects.size(); ++i) {
      const TWorldObject& o = WorldObjects[static_cast<std::size_t>(i - 1)];
      const double d = std::hypot(o.X - ViewPoint.X, o.Y - ViewPoint.Y);
      LoadObject(i, viewDistance, d);
      // Holding Ctrl and Shift opens the gate again at every hundredth object, so a list of 1000
      // can load about ten more far textures in a pass.
      if (manyFarTextures && i % 100 == 0) FarTextureLoaded = 0;
      // Looked up again by index after loading, so the tests below see the updated flags.
      const TWorldObject& loaded = WorldObjects[static_cast<std::size_t>(i - 1)];
      if (!loadPending && StillToLoad(loaded)) loadPending = true;
      if (d > viewDistance && d < 2000 && StartsWith(loaded.Name, "big_")) DrawFarBigObject(loaded);
      if (d < viewDistance) DrawNearObject(i, viewDistance, d, lampSlot);
    }
    // The percentage only moves while far objects are met; with nothing left to load the
    // loading text must go even when the list ends with near objects (or has no far ones).
    if (!loadPending) WorldLoadPercent = 100;
  }
  DrawSignals();
  // Opens the gate for the next pass, whatever this one loaded.
  FarTextureLoaded = 0;
}
