// Shared cab and running-gear parts: each turns one part's state into transforms of a shared
// model. Values written by the simulation thread are read without locks; a frame may mix two
// steps, which only shows for that frame.
#include "sim/world/cab_parts.h"

#include <algorithm>
#include <cmath>

#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"

namespace {

using orv::Shared;

constexpr double kPi = 3.14159265358979323846;
constexpr TEngineColor kShoeColour = 0x323232;
constexpr TEngineColor kLampLightColour = 0xCCEEFF;

// Slots of the shared tables.
enum : int {
  kModelKlub = 2,
  kModelCock = 15,
  kModelValve254Base = 16,
  kModelValve254Handle = 17,
  kModelValve395Base = 18,
  kModelEpk = 19,
  kModelWheelset = 26,
  kModelShoe = 27,
  kModelValve395Handle = 34,
  kModel367 = 38,
  kModelKlub2 = 45,
  kModelKon = 46,
  kTextureShoe = 14,
  kTextureKlub = 26,
  kTextureValves = 28,
  kTextureEpk = 29,
  kTexturePantograph = 30,
  kTextureWheelset = 31,
  kTexture367 = 41,
  kTextureValve215 = 48,
  kTextureKlub2 = 53,
  kTextureKon = 55,
};


// Opens no block: the move and the turn stay in force until the caller's block ends.
void Place(float x, float y, float z, float angleZ) {
  Vx.Position3D(x, y, z);
  Vx.RotateZ(angleZ);
}

// An index without a wheelset record rolls by the path travelled, so such a wheel still turns with
// the train.
double WheelRollDistance(std::int32_t index) {
  if (index >= 1 && index <= MaxWheelsets) return Shared(Wheelsets[static_cast<std::size_t>(index)].Rotation);
  return PathCoordinate;
}

// 0x323232 warmed toward red by the shoe heat; the red byte stays within its byte.
TEngineColor ShoeColour(std::int32_t index) {
  double heat = 0;
  if (index >= 1 && index <= MaxWheelsets) heat = Shared(Wheelsets[static_cast<std::size_t>(index)].ShoeHeat);
  // The red byte starts at 0x32 = 50, so at most 205 may be added; more would carry into the green
  // byte. A heat of 60 adds 120 and gives 170. Negative or broken heat adds nothing.
  const double add = std::isfinite(heat) ? std::clamp(std::nearbyint(2 * heat), 0.0, 255.0 - 0x32) : 0;
  return kShoeColour + static_cast<TEngineColor>(add);
}

// Has no block of its own, so the offset moves the frame for whatever is drawn next;
// WheelsetCommon reckons with that for the second shoe.
void Shoe(std::int32_t index, bool move, float offset) {
  if (move) Vx.Position3D(0, offset, 0);
  Vx.Color3D(ShoeColour(index), 255, 0, 0);
  DrawSharedModel(kModelShoe);
}

void WheelsetCommon(std::int32_t index, float x, float y, float z, float angleZ, bool low) {
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  // The inner block keeps the wheel's roll away from the shoes, which must not go round with it.
  Vx.BeginObj3D();
  // Reduced to one turn in double: after a long run the degrees outgrow a float's precision and
  // the wheel would turn in jumps (or the conversion overflow).
  Vx.RotateX(static_cast<float>(std::fmod(91.67 * WheelRollDistance(index), 360.0)));
  BindSharedTexture(kTextureWheelset);
  DrawSharedModel(kModelWheelset);
  Vx.EndObj3D();
  BindSharedTexture(kTextureShoe);
  // Asked once for both shoes, so the pair can't disagree within a frame if the pressure changes
  // meanwhile.
  const bool applied = WheelsetShoesApplied(index);
  if (low) {
    Shoe(index, true, applied ? -0.2f : -0.15f);
    Vx.RotateZ(180);
    // The frame still carries the first shoe's offset and is now turned half round, so the second
    // offset is double: -0.2, then 0.4 back, ends at +0.2. Both shoes stand equally far from the
    // centre. Change the offsets only in pairs.
    Shoe(index, true, applied ? -0.4f : -0.3f);
  } else {
    Shoe(index, applied, -0.075f);
    Vx.RotateZ(180);
    // Same doubling as for the low shoes: -0.075, then 0.15 back, gives +0.075. Released shoes
    // aren't moved at all.
    Shoe(index, applied, -0.15f);
  }
  Vx.EndObj3D();
}

// Model slots of one pantograph type; the first arm pair is optional, the second is drawn in every
// case.
struct PantographModels {
  int Base, Head, Lower1, Upper1, Lower2, Upper2;  // Lower1/Upper1 0: single arm
};

void Arm(int slot, float y, float z, double degrees) {
  Vx.BeginObj3D();
  Vx.Position3D(0, y, z);
  Vx.RotateX(static_cast<float>(degrees));
  DrawSharedModel(slot);
  Vx.EndObj3D();
}

void PantographCommon(const TPantographGeometry& g, const PantographModels& m, float x, float y, float z, float angleZ,
                      float raise, float scale) {
  // The angle and the head's height come from the same limited raise, so an excessive raise stops
  // the arms and the head together.
  const double deg = PantographArmDegrees(g, raise);
  const double phi = deg * kPi / 180;
  const float h = PantographRaiseInReach(g, raise);
  // Offset of the elbow from the lower arm's pivot, along and up. The upper arm starts there and
  // leans back by the opposite angle; with a length of 2 at 30 degrees the elbow lies 1.73 out and
  // 1 up.
  const double lc = g.Length * std::cos(phi), ls = g.Length * std::sin(phi);
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  Vx.Scale3D(scale);
  BindSharedTexture(kTexturePantograph);
  DrawSharedModel(m.Base);
  Vx.BeginObj3D();
  // The head follows the raise directly and not the arms' ends, so it meets the arms only if the
  // geometry's Length, Reach and Base agree with each other.
  Vx.Position3D(0, 0, h + 0.515f);
  DrawSharedModel(m.Head);
  Vx.EndObj3D();
  // Only Lower1 is tested, so a single-arm type must set both slots of this pair to 0.
  if (m.Lower1 != 0) {
    Arm(m.Lower1, -g.Pivot, 0.312f, deg);
    Arm(m.Upper1, static_cast<float>(-g.Pivot - lc), static_cast<float>(0.312 + ls), -deg);
  }
  Arm(m.Lower2, g.Pivot, 0.312f, -deg);
  Arm(m.Upper2, static_cast<float>(g.Pivot + lc), static_cast<float>(0.312 + ls), deg);
  Vx.EndObj3D();
}

// A cock in its own block: placed, turned about z by `turnZ` (none when 0), about y by `turnY`.
void Cock(float x, float y, float z, float turnZ, float turnY, float scale, bool bindTexture = false) {
  Vx.BeginObj3D();
  // For callers with another texture bound, such as the EPK valve; the driver's valve already has
  // this one.
  if (bindTexture) BindSharedTexture(kTextureValves);
  Vx.Position3D(x, y, z);
  if (turnZ != 0) Vx.RotateZ(turnZ);
  Vx.RotateY(turnY);
  if (scale != 1) Vx.Scale3D(scale);
  DrawSharedModel(kModelCock);
  Vx.EndObj3D();
}

}  // namespace

float PantographRaiseInReach(const TPantographGeometry& g, float raise) {
  if (std::isnan(raise)) return 0;  // a broken value lowers the pantograph
  // Keeps h / Reach within -1..1, where the arcsine is defined. NaN needs the test above because
  // it would pass through the clamp unchanged.
  return std::clamp(raise, -g.Reach, g.Reach);
}

double PantographArmDegrees(const TPantographGeometry& g, float raise) {
  const double h = PantographRaiseInReach(g, raise);
  // Base is in radians and is the angle at raise 0; a raise equal to Reach adds 90 degrees to it.
  return (std::asin(h / g.Reach) + g.Base) * 180 / kPi;
}

// Either source is enough: more than 0.2 of pressure in the wheelset's brake volume, or an applied
// handbrake. An index outside the wheelsets counts as released.
bool WheelsetShoesApplied(std::int32_t index) {
  if (index < 1 || index > MaxWheelsets) return false;
  const TWheelset& w = Wheelsets[static_cast<std::size_t>(index)];
  const std::int32_t volume = AirVolumeIndexOf(w.BrakeVolumeId);
  // Volume 0 or below means no brake volume; the handbrake is still looked at then.
  if (volume > 0 && static_cast<std::size_t>(volume) < AirVolumes.size() &&
      Shared(AirVolumes[static_cast<std::size_t>(volume)].Pressure) > 0.2f)
    return true;
  // The handbrake table has its own limit, so a valid wheelset number may still lie beyond it.
  if (index > MaxHandbrakeId) return false;
  const std::uint8_t hb = HandbrakeIndex[static_cast<std::size_t>(index)];
  // Entry 0 means that no handbrake acts on this wheelset.
  return hb >= 1 && hb <= MaxHandbrakes && Shared(Handbrakes[hb].Applied) == 1;
}

void DrawWheelset(std::int32_t index, float x, float y, float z, float angleZ) {
  WheelsetCommon(index, x, y, z, angleZ, false);
}

void DrawWheelsetLowShoes(std::int32_t index, float x, float y, float z, float angleZ) {
  WheelsetCommon(index, x, y, z, angleZ, true);
}

void DrawPantograph(float x, float y, float z, float angleZ, float raise, float scale) {
  // The slots go in the order of PantographModels: base, head, then lower and upper arm of each
  // pair.
  PantographCommon(kDiamondPantograph, {20, 21, 22, 23, 24, 25}, x, y, z, angleZ, raise, scale);
}

void DrawPantographL13u(float x, float y, float z, float angleZ, float raise, float scale) {
  PantographCommon(kL13uPantograph, {28, 29, 30, 31, 32, 33}, x, y, z, angleZ, raise, scale);
}

void DrawPantographSingleArm(float x, float y, float z, float angleZ, float raise, float scale) {
  // Same geometry and models as the L13u, with the first arm pair left out.
  PantographCommon(kL13uPantograph, {28, 29, 0, 0, 32, 33}, x, y, z, angleZ, raise, scale);
}

void DrawBrakeDevice367(std::int32_t mesh, float x, float y, float z, float angleZ) {
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  BindSharedTexture(kTexture367);
  DrawSharedModel(kModel367, mesh);
  Vx.EndObj3D();
}

void DrawKonModel(float x, float y, float z, float angleZ) {
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  BindSharedTexture(kTextureKon);
  DrawSharedModel(kModelKon);
  Vx.EndObj3D();
}

void DrawEpkValve(std::int32_t mesh, std::int8_t cock1, std::int8_t cock2, float x, float y, float z, float angleZ) {
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  BindSharedTexture(kTextureEpk);
  DrawSharedModel(kModelEpk, mesh);
  // A negative cock state means that the cock is not fitted. State 1 stands at 0 degrees and state
  // 0 at 90.
  if (cock1 >= 0) Cock(-0.13f, 0.02f, -0.49f, 0, static_cast<float>((1 - cock1) * 90), 0.7f, true);
  if (cock2 >= 0) Cock(-0.003f, 0.03f, -0.5f, 0, static_cast<float>((1 - cock2) * 90), 1.5f, true);
  Vx.EndObj3D();
}

void DrawDriverBrakeValve(std::int8_t cock1, std::int8_t cock2, float x, float y, float z, float angleZ, float handle) {
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  BindSharedTexture(kTextureValves);
  DrawSharedModel(kModelValve395Base);
  if (cock1 >= 0) Cock(0.014f, 0.046f, -0.517f, -50, static_cast<float>((1 - cock1) * 90 + 180), 1.5f);
  // Turns opposite to the first cock: both stand at 180 degrees in state 1, but in state 0 the
  // first is at 270 and this one at 90.
  if (cock2 >= 0) Cock(-0.073f, -0.027f, -0.5f, -82, static_cast<float>((cock2 - 1) * 90 + 180), 1.5f);
  // Done after the cocks, because this turn has no block of its own and would swing them along
  // with the handle. Handle position 2 gives -45 degrees.
  Vx.RotateZ(-20 - 12.5f * handle);
  BindSharedTexture(kTextureValves);
  DrawSharedModel(kModelValve395Handle);
  Vx.EndObj3D();
}

void DrawIndependentBrakeValve(std::int16_t kind, std::int8_t cock, float x, float y, float z, float angleZ,
                               float handle) {
  // Only the two kinds have a picture; any other kind draws untextured.
  const int texture = kind == 254 ? kTextureValves : kind == 215 ? kTextureValve215 : 0;
  const auto bind = [texture] { Vx.SetTexture(texture != 0 ? SharedTexture(texture) : 0); };
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  bind();
  DrawSharedModel(kModelValve254Base);
  Vx.BeginObj3D();
  // Each step forward sinks the handle by 0.001 and turns it by -45 degrees: position 2 gives
  // -0.002 and -90. Behind zero only kind 254 turns, by 10 degrees the other way at -1; kind 215
  // stays at rest.
  if (handle > 0) {
    Vx.Position3D(0, 0, -0.001f * handle);
    Vx.RotateZ(-45 * handle);
  } else if (handle < 0 && kind == 254) {
    Vx.RotateZ(-10 * handle);
  }
  DrawSharedModel(kModelValve254Handle);
  Vx.EndObj3D();
  bind();
  // Here 0 also means no cock, unlike the other valves, where 0 draws it turned by 90 degrees.
  if (cock > 0) {
    Vx.Position3D(-0.065f, 0.006f, -0.342f);
    Vx.RotateZ(-75.3f);
    Vx.RotateY(static_cast<float>((1 - cock) * 90));
    DrawSharedModel(kModelCock);
  }
  Vx.EndObj3D();
}

void DrawKlubUnit(float x, float y, float z, float angleZ) {
  Vx.BeginObj3D();
  Place(x, y, z, angleZ);
  BindSharedTexture(kTextureKlub);
  DrawSharedModel(kModelKlub, 0, 0);
  Vx.EndObj3D();
}

void DrawKlubUnit2(float x, float y, float z, float tiltX, float angleZ) {
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  // Tilts before turning, the reverse of what Place followed by a tilt would give, so the tilt
  // axis doesn't turn with the unit.
  Vx.RotateX(tiltX);
  Vx.RotateZ(angleZ);
  BindSharedTexture(kTextureKlub2);
  DrawSharedModel(kModelKlub2, 0, 0);
  Vx.EndObj3D();
}

void SetSceneLights(float x, float y, float z, TEngineColor colour, float range, std::uint8_t showPoint) {
  // A unit that darkens its cab (SceneLightsOff) gets no dynamic light, as the world and the train.
  if (Lighting != 1 || Shared(SceneLightsOff) != 0) return;
  Vx.SetLight(0, x, y, z, colour, range, showPoint, 0.1f);
  const TLocoSection& section = LocoSections[1];
  if (Shared(IsNight) == 1) {
    const int n = std::min<int>(LampLightLimit, MaxLampLights);
    for (int i = 1; i <= n; ++i) {
      const TLampLight& l = LampLights[static_cast<std::size_t>(i)];
      // Lamp i takes light i + 1, so lamp 1 is light 2, while light 0 stays with the caller's
      // lamp. Positions are made relative to section 1.
      Vx.SetLight(i + 1, static_cast<float>(l.X - section.X), static_cast<float>(l.Y - section.Y),
                  static_cast<float>(l.Z - section.Z), kLampLightColour, l.Range, 0, 0.1f);
    }
    return;
  }
  const double e = DayFactor(SimClock);
  // SimClock is in seconds and the sun moves 15 degrees an hour: at 43200, noon, the clock part is
  // 0 and only the view heading remains. At 6:00 it is 90 degrees.
  const double alpha = (180 - SimClock * 15 / 3600 - ViewHeading) * kPi / 180;
  const TEngineColor sun = SunColour(e);
  const auto z0 = static_cast<float>(section.Z + 200);
  const auto sunLight = [&](int light, double a, double range, float pointSize) {
    Vx.SetLight(light, static_cast<float>(700 * std::cos(a)), static_cast<float>(700 * std::sin(a)), z0, sun,
                static_cast<float>(range), 0, pointSize);
  };
  // The range grows with the day factor: 25200 gives the full 9000, half of that 4500. The two
  // lights a quarter turn to either side reach 8000 at most and keep the sides away from the sun
  // from going dark.
  sunLight(5, alpha, 9000 * e / 25200, 10);
  sunLight(6, alpha - kPi / 2, 8000 * e / 25200, 0.1f);
  sunLight(7, alpha + kPi / 2, 8000 * e / 25200, 0.1f);
}
