// Shared cab parts of the demo world: pantographs, wheelsets and brake shoes, brake valves and
// cocks, the safety-device housings, mirrors, the crossing car and the spark flash (models), and
// the shared pictures of the 2D panels and cab parts. The sky, the signal lights, the smoke and
// the speed-indicator and cab-signal instruments come with their own drawing code.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/mesh_builder.h"
#include "tools/demoworld/picture.h"

namespace demoworld {
namespace {

const Uv kAll{0, 0, 1, 1};

void Model(Out& out, const std::string& rel, const DmdModel& m) {
  out.Text(rel, WriteDmd(m));
}

// ---- Pantographs: base frame, head and four arms of length L starting at their pivots ----

void Pantograph(Out& out, const std::string& prefix, float armLength, float pivot) {
  const float side = 0.55f;  // the two sides of the frame, across the roof
  MeshBuilder base;
  base.Box({-0.8f, -pivot - 0.1f, 0.0f}, {0.8f, pivot + 0.1f, 0.06f}, kAll);
  for (float x : {-0.7f, 0.7f})
    for (float y : {-pivot, pivot}) base.CylinderZ(0.06f, 0.3f, x, y, 0.05f, 8, kAll, kAll);  // insulators
  Model(out, "data/loc/" + prefix + "podstavka.dmd", base.Model());

  MeshBuilder head;
  head.Box({-0.95f, -0.12f, -0.03f}, {0.95f, 0.12f, 0.03f}, kAll);
  head.Bar({-0.95f, 0.0f, 0.03f}, {-1.1f, 0.0f, -0.1f}, 0.04f, kAll);  // horns
  head.Bar({0.95f, 0.0f, 0.03f}, {1.1f, 0.0f, -0.1f}, 0.04f, kAll);
  Model(out, "data/loc/" + prefix + "ski.dmd", head.Model());

  // Lower arms point outwards from their pivot, upper arms back toward the middle.
  auto arm = [&](const std::string& name, float dir) {
    MeshBuilder b;
    for (float x : {-side, side}) b.Bar({x, 0.0f, 0.0f}, {x, dir * armLength, 0.0f}, 0.04f, kAll);
    b.Bar({-side, dir * armLength, 0.0f}, {side, dir * armLength, 0.0f}, 0.03f, kAll);
    Model(out, "data/loc/" + prefix + name + ".dmd", b.Model());
  };
  arm("lever1bot", -1);
  arm("lever1top", 1);
  arm("lever2bot", 1);
  arm("lever2top", -1);
}

// ---- Wheelsets and brake shoes: axle along x, wheels of 0.625 m radius on 1.52 m gauge ----

void Wheelset(Out& out, const std::string& rel, bool diesel) {
  MeshBuilder b;
  const Uv tyre{0, 0, 1, 0.25f}, face{0, 0.25f, 1, 1};
  for (float x : {-0.76f, 0.76f}) {
    b.CylinderX(x - 0.07f, x + 0.07f, 0, 0, 0.625f, 16, tyre, face);
    b.CylinderX(x - 0.08f, x + 0.08f, 0, 0, 0.2f, 8, tyre, face);  // hub
  }
  b.CylinderX(-0.9f, 0.9f, 0, 0, 0.09f, 8, tyre, tyre);                // axle
  if (diesel) b.CylinderX(-0.45f, 0.45f, 0, 0, 0.3f, 10, tyre, face);  // traction motor gear case
  Model(out, rel, b.Model());
}

void BrakeShoe(Out& out) {
  MeshBuilder b;
  for (float x : {-0.76f, 0.76f}) b.Box({x - 0.06f, -0.72f, -0.2f}, {x + 0.06f, -0.64f, 0.2f}, kAll);
  Model(out, "data/loc/kolodka.dmd", b.Model());
}

// ---- Valves: bodies hanging below their mounting point, handles turning about z ----

void IsolatingCock(Out& out) {
  MeshBuilder b;
  b.CylinderX(-0.02f, 0.02f, 0, 0, 0.02f, 8, kAll, kAll);
  b.Box({-0.01f, 0.0f, -0.008f}, {0.01f, 0.09f, 0.008f}, kAll);  // lever
  Model(out, "data/loc/raz_kran.dmd", b.Model());
}

// The driver's brake valve's handle is `handle395` long from its pivot to its knob.
void ValveSet(Out& out, const std::string& folder, float handle395 = 0.3f) {
  {  // independent brake valve (254 and 215 kinds): body and handle
    for (const char* kind : {"_254", "_013"}) {
      MeshBuilder pod;
      pod.CylinderZ(-0.34f, 0.0f, 0, 0, 0.08f, 12, kAll, kAll);
      pod.Box({-0.1f, -0.1f, -0.4f}, {0.1f, 0.1f, -0.34f}, kAll);
      Model(out, folder + kind + "pod.dmd", pod.Model());
      MeshBuilder ruk;
      ruk.CylinderZ(0.0f, 0.04f, 0, 0, 0.03f, 8, kAll, kAll);
      ruk.Bar({0, 0, 0.03f}, {0, 0.22f, 0.05f}, 0.025f, kAll);
      ruk.CylinderZ(0.03f, 0.09f, 0, 0.22f, 0.022f, 8, kAll, kAll);  // knob
      Model(out, folder + kind + "ruk.dmd", ruk.Model());
    }
  }
  {  // driver's brake valve: a taller body with a wider handle
    MeshBuilder pod;
    pod.CylinderZ(-0.52f, 0.0f, 0, 0, 0.11f, 12, kAll, kAll);
    pod.Box({-0.14f, -0.14f, -0.6f}, {0.14f, 0.14f, -0.52f}, kAll);
    Model(out, folder + "_395pod.dmd", pod.Model());
    MeshBuilder ruk;
    ruk.CylinderZ(0.0f, 0.05f, 0, 0, 0.04f, 8, kAll, kAll);
    ruk.Bar({0, 0, 0.04f}, {0, handle395, 0.06f}, 0.03f, kAll);
    ruk.CylinderZ(0.04f, 0.11f, 0, handle395, 0.026f, 8, kAll, kAll);
    Model(out, folder + "_395ruk.dmd", ruk.Model());
  }
  // Two-mesh valves: mesh 0 and mesh 1 show the key or lever in its two positions.
  auto twoPose = [&](const std::string& rel, float height) {
    MeshBuilder poses[2];
    for (int i = 0; i < 2; ++i) {
      poses[i].Box({-0.08f, -0.06f, -height}, {0.08f, 0.06f, 0.0f}, kAll);
      const float a = i == 0 ? 0.0f : std::numbers::pi_v<float> / 2;
      poses[i].Bar({0.0f, -0.06f, -height / 2}, {0.12f * std::sin(a), -0.06f - 0.12f * std::cos(a), -height / 2}, 0.02f,
                   kAll);
    }
    Model(out, rel, poses[0].Model({&poses[1]}));
  };
  twoPose(folder + "_epk.dmd", 0.45f);
  twoPose(folder + "_367.dmd", 0.3f);
}

// The VL11M's driver's valve stands so close to the brake-cylinder gauge that a full-length
// handle's knob would stand before the gauge in the running position: its handle is shorter.
float Handle395(std::string_view series) {
  return series == "vl11m" ? 0.24f : 0.3f;
}

// ---- Housings, mirrors, the crossing car and the spark flash ----

// The safety device's housing in its display's frame: the display writes its texts at y 0.001
// (the second layout at y 0) and its lamps just in front, so the face stands at y 0.002 behind
// them and covers every place the display writes at; the keypad fills the face below the screen.
struct KlubFaceSize {
  float X0, X1;  // across
  float Z0, Z1;  // bottom and top of the face
};
constexpr KlubFaceSize kKlubFace1{-0.118f, 0.128f, 0.0f, 0.345f};
constexpr KlubFaceSize kKlubFace2{-0.105f, 0.13f, -0.06f, 0.255f};
// The face takes the picture's left half and top three quarters; the rest of the picture holds
// the lit patches the lamps and the vigilance indicator are painted from.
constexpr Uv kKlubFaceUv{0, 0.25f, 0.5f, 1};

void KlubHousing(Out& out, const std::string& rel, const KlubFaceSize& f) {
  constexpr float kFaceY = 0.002f, kDepth = 0.09f;
  MeshBuilder b;
  // Seen from -y (the driver) +x is to the right: p0 at the bottom right takes (U1, V0).
  b.Quad({f.X1, kFaceY, f.Z0}, {f.X0, kFaceY, f.Z0}, {f.X0, kFaceY, f.Z1}, {f.X1, kFaceY, f.Z1},
         Uv{kKlubFaceUv.U1, kKlubFaceUv.V0, kKlubFaceUv.U0, kKlubFaceUv.V1});
  b.Box({f.X0, kFaceY + 0.001f, f.Z0}, {f.X1, kFaceY + kDepth, f.Z1}, Uv{0.9f, 0.02f, 0.95f, 0.05f});
  Model(out, rel, b.Model());
}

void Mirrors(Out& out) {
  MeshBuilder glass;
  // The glass shows the rendered rear view, whose first texel row is the bottom of the view (the
  // engine draws texture rows 1 - v): the bottom edge takes v 1. Its left edge takes the view's
  // right edge, as a mirror shows the scene behind reversed.
  glass.Quad({-0.1f, 0, -0.15f}, {0.1f, 0, -0.15f}, {0.1f, 0, 0.15f}, {-0.1f, 0, 0.15f}, Uv{1, 1, 0, 0});
  Model(out, "data/loc/mirror.dmd", glass.Model());
  MeshBuilder housing;
  housing.Box({-0.115f, 0.002f, -0.165f}, {0.115f, 0.04f, 0.165f}, kAll);
  housing.Bar({0.0f, 0.04f, 0.0f}, {0.0f, 0.25f, -0.05f}, 0.025f, kAll);  // arm to the cab wall
  Model(out, "data/loc/mirror_korp.dmd", housing.Model());
}

void CrossingCar(Out& out) {
  MeshBuilder b;
  // Lower body across the whole texture's lower half, the cabin its upper half.
  b.Box({-0.85f, -2.1f, 0.3f}, {0.85f, 2.1f, 1.0f}, Uv{0, 0, 1, 0.5f});
  b.Box({-0.75f, -1.0f, 1.0f}, {0.75f, 1.0f, 1.45f}, Uv{0, 0.5f, 1, 1});
  for (float y : {-1.3f, 1.3f}) b.CylinderX(-0.9f, 0.9f, y, 0.3f, 0.3f, 10, Uv{0, 0, 0.1f, 0.1f}, Uv{0, 0, 0.1f, 0.1f});
  Model(out, "data/global/car0.dmd", b.Model());
}

void Flash(Out& out) {
  MeshBuilder b;
  // A star of crossed planes, seen from any side.
  for (int i = 0; i < 3; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3;
    const float c = 0.5f * std::cos(a), s = 0.5f * std::sin(a);
    b.Quad({-c, -s, -0.3f}, {c, s, -0.3f}, {c, s, 0.3f}, {-c, -s, 0.3f}, kAll);
    b.Quad({c, s, -0.3f}, {-c, -s, -0.3f}, {-c, -s, 0.3f}, {c, s, 0.3f}, kAll);
  }
  Model(out, "data/global/flashing.dmd", b.Model());
}

// ---- Pictures ----

std::uint32_t Metal(int x, int y, std::uint32_t base) {
  // A little brushed grain so parts do not look flat.
  const int g = ((x * 7 + y * 13) % 11) - 5;
  auto ch = [&](int s) { return static_cast<std::uint32_t>(std::clamp<int>(((base >> s) & 0xFF) + g, 0, 255)); };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

Picture MetalPicture(int w, int h, std::uint32_t base) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, Metal(x, y, base));
  return p;
}

Picture Breaker(bool on, std::uint32_t body) {
  Picture p(32, 48, 0x303030);
  p.Bevel(2, 2, 28, 44, body);
  p.Fill(12, 10, 8, 28, 0x202020);
  p.Bevel(9, on ? 10 : 26, 14, 12, on ? 0x30A030 : 0xC03030);
  p.Text(10, 40, on ? "I" : "O", 0xFFFFFF);
  return p;
}

Picture Valve(int state) {
  Picture p(32, 32, 0x0000FF);  // blue is transparent
  p.Disc(16, 16, 13, 0x606060);
  p.Ring(16, 16, 13, 2, 0x202020);
  const std::uint32_t c = state == 0 ? 0xC03030 : state == 1 ? 0x30A030 : 0xD0A020;
  if (state == 0)
    p.Line(6, 16, 26, 16, c, 4);
  else
    p.Line(16, 6, 16, 26, c, 4);
  return p;
}

Picture Gauge() {
  Picture p(128, 128, 0x0000FF);
  p.Disc(64, 64, 60, 0xF0F0E8);
  p.Ring(64, 64, 60, 4, 0x303030);
  for (int i = 0; i <= 10; ++i) {  // 0..10 over 270 degrees
    const double a = (225.0 - 27.0 * i) * std::numbers::pi / 180.0;
    const int x0 = 64 + static_cast<int>(std::lround(50 * std::cos(a))),
              y0 = 64 - static_cast<int>(std::lround(50 * std::sin(a)));
    const int x1 = 64 + static_cast<int>(std::lround(42 * std::cos(a))),
              y1 = 64 - static_cast<int>(std::lround(42 * std::sin(a)));
    p.Line(x0, y0, x1, y1, 0x202020, 2);
    const std::string n = std::to_string(i);
    const int tx = 64 + static_cast<int>(std::lround(33 * std::cos(a))),
              ty = 64 - static_cast<int>(std::lround(33 * std::sin(a)));
    p.Text(tx - Picture::TextWidth(n) / 2, ty - 3, n, 0x202020);
  }
  p.Text(55, 100, "KGS", 0x404040);
  return p;
}

Picture Needle() {
  Picture p(128, 128, 0x0000FF);
  p.Line(64, 64, 64, 12, 0xD02020, 3);
  p.Disc(64, 64, 6, 0x202020);
  return p;
}

Picture Flame(int phase) {
  Picture p(32, 32, 0, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double w = 12.0 * (y / 31.0) * (1.0 + 0.2 * std::sin(y * 0.5 + phase));
      const double d = std::fabs(x - 15.5 - 2 * std::sin(y * 0.3 + phase)) / std::max(w, 0.5);
      if (d >= 1) continue;
      const double k = 1 - d;
      const auto g = static_cast<std::uint32_t>(80 + 170 * k);
      p.Set(x, y, 0xFF0000 | (g << 8) | static_cast<std::uint32_t>(60 * k), static_cast<std::uint8_t>(230 * k));
    }
  return p;
}

Picture Weather(bool snow) {
  Picture p(64, 64, 0xFFFFFF, 0);
  for (int i = 0; i < 24; ++i) {
    const int x = (i * 37) % 64, y = (i * 23 + 7) % 64;
    if (snow)
      p.Disc(x, y, 1 + i % 2, 0xFFFFFF, 220);
    else
      for (int k = 0; k < 6; ++k) p.Set(x, (y + k) % 64, 0xC8D8E8, 150);
  }
  return p;
}

Picture Wheel(bool diesel) {
  Picture p = MetalPicture(64, 64, 0x505458);
  p.Fill(0, 0, 64, 16, 0x8A8E92);                      // tyre tread (bottom quarter)
  p.Fill(0, 40, 64, 6, diesel ? 0xD0C020 : 0xD03030);  // a painted mark shows the turning
  return p;
}

// The housing's picture (256 x 128). The face (left half, top three quarters, see kKlubFaceUv):
// a dark screen for the display's own texts and lamps, the keypad under it. Outside the face:
// the green patch of the vigilance indicator and the light patch the lit lamps take.
Picture KlubFace() {
  Picture p(256, 128, 0x1a1e22);
  // The screen from the top down to the keypad, which takes the lowest 28 % of the face.
  constexpr int screenBottom = 69;
  p.Fill(0, 0, 128, 96, 0x2a3036);
  p.Fill(4, 3, 120, screenBottom - 6, 0x060806);
  p.Frame(3, 2, 122, screenBottom - 4, 0x5a646c, 1);
  // The keypad: three rows of grey keys.
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 8; ++k) p.Bevel(8 + k * 14, screenBottom + 2 + row * 9, 11, 7, k == 7 ? 0x9a4a3a : 0x8a9096);
  p.Fill(140, 96, 8, 8, 0x30D030);  // the vigilance indicator's green
  p.Fill(180, 20, 8, 4, 0xF0F0F0);  // the lit lamps' light patch
  p.Fill(230, 120, 26, 8, 0x1a1e22);
  return p;
}

Picture ChangeCab() {
  Picture p(64, 32, 0x303848);
  p.Bevel(0, 0, 64, 32, 0x4A5A78);
  p.Text(8, 5, "CAB", 0xFFFFFF);
  p.Text(8, 17, "1<>2", 0xFFE060);
  return p;
}

// The two buttons stand side by side in the screen's top left corner over every plan and panel
// page: low enough to leave the pages' titles (from 16 pixels down) readable.
Picture JumperButton(bool add) {
  Picture p(48, 15, 0xFF0000);  // red is transparent
  p.Bevel(1, 1, 46, 13, add ? 0x3A7A3A : 0x7A3A3A);
  p.Text(8, 4, add ? "+ JMP" : "- JMP", 0xFFFFFF);
  return p;
}

Picture Extinguisher() {
  Picture p(32, 64, 0x404040);
  p.Fill(8, 12, 16, 48, 0xC02020);
  p.Fill(12, 4, 8, 8, 0x202020);
  p.Line(20, 8, 28, 20, 0x202020, 2);
  p.Fill(8, 28, 16, 10, 0xF0F0F0);
  return p;
}

Picture ValveLabel(const char* text, std::uint32_t base) {
  Picture p = MetalPicture(64, 64, base);
  p.Frame(0, 0, 64, 64, 0x202020, 2);
  p.Text(6, 6, text, 0x101010);
  return p;
}

Picture BrakeValvePicture() {
  Picture p(64, 64, 0x000000);  // black is transparent
  p.Disc(32, 32, 26, 0x707478);
  p.Ring(32, 32, 26, 3, 0x303030);
  p.Line(32, 32, 52, 14, 0x202020, 5);
  p.Disc(52, 14, 5, 0xC02020);
  return p;
}

Picture CarPicture() {
  Picture p(128, 64, 0x2050A0);
  p.Fill(0, 0, 128, 32, 0x2050A0);  // upper rows: cabin with windows
  for (int i = 0; i < 3; ++i) p.Fill(8 + i * 40, 6, 32, 20, 0x90B8D8);
  p.Fill(0, 32, 128, 32, 0x1F4C98);  // lower rows: body
  p.Fill(6, 44, 14, 6, 0xF0F0D0);    // lamps
  p.Fill(108, 44, 14, 6, 0xD02020);
  return p;
}

const char* const kSeries[] = {"chs4",  "chs2k", "chs4kvr", "chs4t", "chs7", "chs8",  "vl82", "vl80t",
                               "tep70", "m62",   "2te10u",  "ed4m",  "ed9m", "2es5k", "ep1m", "vl11m"};

}  // namespace
}  // namespace demoworld

using namespace demoworld;

DEMOWORLD_STEP(41, CabPartModels) {
  Pantograph(out, "tp_", 1.18f, 0.61f);
  Pantograph(out, "l13u_", 1.07f, 0.5f);
  Wheelset(out, "data/loc/kolpara_el.dmd", false);
  Wheelset(out, "data/loc/kolpara_tepl.dmd", true);
  BrakeShoe(out);
  IsolatingCock(out);
  KlubHousing(out, "data/loc/klub_bil_v.dmd", kKlubFace1);
  KlubHousing(out, "data/loc/klub_bil_v2.dmd", kKlubFace2);
  Mirrors(out);
  CrossingCar(out);
  Flash(out);
  // The valves of every locomotive number folder; a run without a locomotive unit has an empty
  // folder name, so its files are looked for in "data" itself.
  ValveSet(out, "data/");
  for (const char* series : kSeries)
    for (const std::string& number : LocoNumbers(series))
      ValveSet(out, std::string("data/") + series + "/" + number + "/", Handle395(series));
}

DEMOWORLD_STEP(42, CabPartPictures) {
  out.Bytes("data/loc/kran.jpg", BrakeValvePicture().Jpeg());
  out.Bytes("data/loc/azv1a.bmp", Breaker(true, 0x8A8A8A).Bmp());
  out.Bytes("data/loc/azv1b.bmp", Breaker(false, 0x8A8A8A).Bmp());
  out.Bytes("data/loc/azv2a.bmp", Breaker(true, 0x5A6A8A).Bmp());
  out.Bytes("data/loc/azv2b.bmp", Breaker(false, 0x5A6A8A).Bmp());
  out.Bytes("data/loc/azv2c.bmp", Breaker(false, 0x8A5A3A).Bmp());  // tripped
  out.Bytes("data/loc/azv3a.bmp", Breaker(true, 0x3A3A3A).Bmp());
  out.Bytes("data/loc/azv3b.bmp", Breaker(false, 0x3A3A3A).Bmp());
  out.Bytes("data/loc/add_jumper.bmp", JumperButton(true).Bmp());
  out.Bytes("data/loc/del_jumper.bmp", JumperButton(false).Bmp());
  Picture dark(64, 64, 0x000000, 170);
  out.Bytes("data/loc/dark.tga", dark.Tga());
  out.Bytes("data/loc/ventil0.bmp", Valve(0).Bmp());
  out.Bytes("data/loc/ventil1.bmp", Valve(1).Bmp());
  out.Bytes("data/loc/ventil2.bmp", Valve(2).Bmp());
  out.Bytes("data/loc/manometr.bmp", Gauge().Bmp());
  out.Bytes("data/loc/manometr_str.bmp", Needle().Bmp());
  out.Bytes("data/loc/ognegas.bmp", Extinguisher().Bmp());
  out.Bytes("data/loc/kolodka.bmp", MetalPicture(32, 32, 0x4A3A30).Bmp());
  for (int i = 1; i <= 3; ++i) out.Bytes("data/loc/fire" + std::to_string(i) + ".tga", Flame(i * 2).Tga());
  out.Bytes("data/snow.tga", Weather(true).Tga());
  out.Bytes("data/rain.tga", Weather(false).Tga());
  out.Bytes("data/loc/klub_bil.bmp", KlubFace().Bmp());
  out.Bytes("data/loc/klub_bil2.bmp", KlubFace().Bmp());
  out.Bytes("data/loc/2sls1.bmp", MetalPicture(32, 32, 0x9098A0).Bmp());
  out.Bytes("data/loc/kolpara_el.bmp", Wheel(false).Bmp());
  out.Bytes("data/loc/kolpara_tepl.bmp", Wheel(true).Bmp());
  out.Bytes("data/global/car0.tga", CarPicture().Tga());
  out.Bytes("data/global/loc_light.tga", Sprite(64, 0xFFFFF0, 0xFFE8B0, 2.0).Tga());
  out.Bytes("data/change_cab.bmp", ChangeCab().Bmp());

  auto valvePictures = [&](const std::string& folder) {
    out.Bytes(folder + "_254_395.bmp", ValveLabel("395", 0x8C8478).Bmp());
    out.Bytes(folder + "_epk.bmp", ValveLabel("EPK", 0x707C70).Bmp());
    out.Bytes(folder + "_367.bmp", ValveLabel("367", 0x787070).Bmp());
    out.Bytes(folder + "_013.bmp", ValveLabel("215", 0x6C7480).Bmp());
  };
  valvePictures("data/");
  for (const char* series : kSeries)
    for (const std::string& number : LocoNumbers(series))
      valvePictures(std::string("data/") + series + "/" + number + "/");
}
