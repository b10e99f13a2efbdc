/*
 * Draws the cab's 3D parts and the live pieces of its 2D pages. Functions that return a mesh
 * number or line ends do the arithmetic, and the drawing functions turn the results into Vx calls.
 * Placed parts go through Chs4DrawCabPart, which opens and closes an object block for each part.
 * For page 9, Chs4DrawDrumPage draws the drum picture, then the controller's position, the crank
 * hints and the thermometer. The simulation values shown are read through orv::Shared and are not
 * changed here.
 */
#include "sim/locos/shared/chs4_family_cab.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "common/cp1251.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/chs4_family_panels.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr TEngineColor kBlack = 0x000000, kWhite = 0xFFFFFF;

}  // namespace

// The meshes of some switches are not stored in position order. For 456, positions 0, 1, 2 give
// meshes 7, 0, 1; for 611 they give 6, 7, 0; for 331 they give 0, 2, 4. Positions are not
// range-checked.
int Chs4PacketSwitchMesh(std::uint32_t control, int position) {
  switch (control) {
    case 456:
      return position == 0 ? 7 : position - 1;
    case 611:
      return position < 2 ? position + 6 : position - 2;
    case 331:
      return 2 * position;
    default:
      return position;
  }
}

void Chs4DrawCabPart(std::uint32_t model, std::uint32_t texture, double x, double y, double z, double rx, double ry,
                     double rz, double scale, std::int32_t frame, std::uint8_t alpha, std::uint32_t colour) {
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  // The order matters: heading and tilt are set before the turn about X, so a needle swings in the
  // plane of its tilted dial. Another order would swing it off the dial face.
  Vx.RotateZ(static_cast<float>(rz));
  Vx.RotateY(static_cast<float>(ry));
  Vx.RotateX(static_cast<float>(rx));
  if (scale != 1.0) Vx.Scale3D(static_cast<float>(scale));
  Vx.SetTexture(texture);
  Vx.Color3D(colour, alpha, 0, 0);
  // Model 0 draws nothing, but the object block is still opened and closed as a pair.
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), frame, 1);
  Vx.EndObj3D();
}

void Chs4DrawCabPartAt(std::uint32_t model, std::uint32_t texture, const Chs4CabPlace& at, std::int32_t frame,
                       std::uint8_t alpha, double turnX, double turnZ) {
  Chs4DrawCabPart(model, texture, at.X, at.Y, at.Z, at.RX + turnX, at.RY, at.RZ + turnZ, 1.0, frame, alpha, kWhite);
}

void Chs4DrawDrumPicture(std::int32_t drum, int firstTexture, int x, int y) {
  if (drum < 10 || drum > 45 || drum % 5 != 0) return;
  // Drum 10 gives the first entry, 25 the fourth (15 / 5 = 3) and 45 the eighth. Checking k covers
  // the first entry too, because k is never below it.
  const std::size_t k = static_cast<std::size_t>(firstTexture + (drum - 10) / 5);
  const std::size_t first = static_cast<std::size_t>(firstTexture);
  if (k >= LocoTextures.size()) return;
  const TTextureInfo info = Vx.GetTextureInfo(static_cast<TTextureHandle>(LocoTextures[first]));
  Vx.DrawTexture2D(static_cast<TTextureHandle>(LocoTextures[k]), x, y, info.Width, info.Height, 0, 255, kWhite, 0, 0,
                   0);
}

std::array<int, 4> Chs4DeskDialBar(int cx, int cy, double angle) {
  const double a = (45.0 + angle) * kDegToRad;
  // The offset is rounded once and used with both signs, so the bar stays centred on (cx, cy). At
  // angle 0 both offsets are 10.6, rounded to 11.
  const int dx = NearestInt(15.0 * std::cos(a)), dy = NearestInt(15.0 * std::sin(a));
  return {cx - dx, cy - dy, cx + dx, cy + dy};
}

void Chs4DrawDeskDial(int cx, int cy, double angle) {
  Vx.DrawCircle2D_Fill(cx, cy + ConY, 15 + ConZ, 0xcccccc, 255);
  Vx.DrawCircle2D(cx, cy, 15 + ConZ, kBlack, 255);
  const std::array<int, 4> bar = Chs4DeskDialBar(cx, cy, angle);
  Vx.DrawLine2D(bar[0], bar[1], bar[2], bar[3], kBlack, 255, 8.0, 0);
}

void Chs4DrawCrankHints(int mx, int my) {
  // The crank's zone is one table's, so the hint boxes and the layout that keeps names off them agree.
  const auto [left, top, right, bottom] = Chs4CrankZone;
  const int middle = (left + right) / 2;
  // The comparisons are strict, so the zone's edges and its exact middle column show no hint.
  if (!(my > top && my < bottom)) return;
  const std::string* text = nullptr;
  int x = 0;
  if (mx > left && mx < middle) {
    x = left;
    text = &ORV_CP1251("вращать против часовой");
  } else if (mx > middle && mx < right) {
    x = middle;
    text = &ORV_CP1251("вращать по часовой");
  } else {
    return;
  }
  Vx.DrawRectangle2D(x, top, middle - left, bottom - top, 0x00ffff, 75, 1);
  DrawTextBox(*text, static_cast<std::int16_t>(mx + 10), static_cast<std::int16_t>(my + 10), kBlack, kWhite, 255, 200,
              0.5);
}

std::array<int, 4> Chs4ThermometerNeedle(double t) {
  // The scale has two slopes that meet at 80, where both formulas give x 502 and 508. At 0 the
  // ends are at 450 and 441, at 100 at 533 and 545. Nothing clamps t, so the needle runs on past
  // the scale.
  if (t < 80) return {NearestInt(450 + 52 * t / 80), 565, NearestInt(441 + 67 * t / 80), 588};
  return {NearestInt(502 + 31 * (t - 80) / 20), 565, NearestInt(508 + 37 * (t - 80) / 20), 588};
}

void Chs4DrawDrumPage(std::int32_t drum, int firstTexture) {
  Chs4DrawDrumPicture(drum, firstTexture, Chs4DrumPicture.X, Chs4DrumPicture.Y);
  char text[32];  // "." as the separator whatever the locale: 12.25, 3
  // The hand crank moves this value by 0.25, and quarters are exact in binary, so no rounding
  // digits appear in the text.
  std::snprintf(text, sizeof text, "%.15g", static_cast<double>(orv::Shared(LocoSections[1].ControllerPosition)));
  Vx.DrawText2D(Font2D, Chs4ControllerText.X, Chs4ControllerText.Y, text, kBlack, 255, Chs4ControllerTextScale);
  const TScreenPoint mouse = Vx.GetMousePos();
  Chs4DrawCrankHints(mouse.X, mouse.Y);
  Chs4DrawThermometer();
}

void Chs4DrawThermometer() {
  const TThermalElement* transformer = ThermalElementById(15);
  const std::array<int, 4> n = Chs4ThermometerNeedle(transformer ? orv::Shared(transformer->Temperature) : 0.0);
  Vx.DrawLine2D(n[0], n[1], n[2], n[3], kBlack, 255, 2.0, 1);
}
