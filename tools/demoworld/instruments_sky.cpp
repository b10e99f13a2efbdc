// The demo world's sky dome with its four time-of-day pictures, the shared cab instruments
// (speed indicator with clock, recorder pens and drive, cab-signal lamp boxes, vigilance button,
// wiper and rain drop) and the exhaust smoke picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/mesh_builder.h"
#include "tools/demoworld/picture.h"

namespace demoworld {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Uv kAll{0, 0, 1, 1};
constexpr int kSkyPictureHeight = 128;

void Model(Out& out, const std::string& rel, const DmdModel& m) {
  out.Text(rel, WriteDmd(m));
}

// A flat rectangle in the x-z plane at depth y, seen from both sides (cab faces look toward -y).
void FaceXZ(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, const Uv& uv) {
  b.Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, uv);
  b.Quad({x1, y, z0}, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}, Uv{uv.U1, uv.V0, uv.U0, uv.V1});
}

// A disc in the x-z plane at depth y, both sides, all of it taking the texture's rectangle uv
// (a patch of one colour).
void DiscXZ(MeshBuilder& b, float cx, float cz, float y, float r, int n, const Uv& uv) {
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * i / n, c = 2 * kPi * (i + 1) / n;
    const Vec3 p0{cx, y, cz}, p1{cx + r * std::cos(a), y, cz + r * std::sin(a)},
        p2{cx + r * std::cos(c), y, cz + r * std::sin(c)};
    b.Tri(p0, p1, p2, uv);
    b.Tri(p0, p2, p1, uv);
  }
}

// ---- Sky ----

// A sphere of radius r round the camera. Its upper part, from 10 degrees below the horizon to the
// zenith, carries the picture: u runs round the horizon, v from the lower rim (0) to the zenith
// (1). Below that rim the sphere closes to the nadir in the picture's lowest row (the far ground),
// so an outside view looking down past the edge of the drawn world (behind the route's first
// segment, beside the ground strips) meets distant ground and never the empty black of the
// cleared screen.
DmdModel SkyDome(float r) {
  MeshBuilder b;
  const int around = 24, up = 8, below = 4;
  const float low = -10 * kPi / 180;
  const auto p = [r](float a, float e) {
    return Vec3{r * std::cos(e) * std::cos(a), r * std::cos(e) * std::sin(a), r * std::sin(e)};
  };
  for (int j = 0; j < up; ++j) {
    const float e0 = low + (kPi / 2 - low) * j / up, e1 = low + (kPi / 2 - low) * (j + 1) / up;
    for (int i = 0; i < around; ++i) {
      const float a0 = 2 * kPi * i / around, a1 = 2 * kPi * (i + 1) / around;
      const Uv uv{static_cast<float>(i) / around, static_cast<float>(j) / up, static_cast<float>(i + 1) / around,
                  static_cast<float>(j + 1) / up};
      // Counter-clockwise seen from the centre. One face only: two coplanar faces of the
      // blended layers would fight in depth.
      b.Quad(p(a1, e0), p(a0, e0), p(a0, e1), p(a1, e1), Uv{uv.U1, uv.V0, uv.U0, uv.V1});
    }
  }
  // The middle of the picture's lowest row: a filtered or repeated look-up at v = 0 would take
  // in the zenith's row at the top edge.
  const float groundV = 0.5f / kSkyPictureHeight;
  for (int j = 0; j < below; ++j) {
    const float e0 = -kPi / 2 + (low + kPi / 2) * j / below, e1 = -kPi / 2 + (low + kPi / 2) * (j + 1) / below;
    for (int i = 0; i < around; ++i) {
      const float a0 = 2 * kPi * i / around, a1 = 2 * kPi * (i + 1) / around;
      const Uv uv{static_cast<float>(i + 1) / around, groundV, static_cast<float>(i) / around, groundV};
      if (j == 0)
        b.Tri(p(a1, e0), p(a0, e1), p(a1, e1), uv);  // the nadir: the quad's first two corners meet
      else
        b.Quad(p(a1, e0), p(a0, e0), p(a0, e1), p(a1, e1), uv);
    }
  }
  return b.Model();
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [&](int s) {
    const double x = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
    return static_cast<std::uint32_t>(std::lround(x)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

// Rows from the zenith (top) to below the horizon (bottom); the horizon sits at 1/9 from the
// bottom (10 of the dome's 100 degrees). A glow of `glow` colour around azimuth `sunU` (0..1).
Picture SkyPicture(std::uint32_t zenith, std::uint32_t horizon, std::uint32_t ground, std::uint32_t glow, double sunU,
                   bool stars, bool clouds) {
  const int w = 256, h = kSkyPictureHeight;
  Picture p(w, h);
  const int horizonRow = h - h / 9;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = y < horizonRow ? Mix(zenith, horizon, std::pow(static_cast<double>(y) / horizonRow, 2.0))
                                       : Mix(horizon, ground, static_cast<double>(y - horizonRow) / (h - horizonRow));
      if (sunU >= 0) {
        const double du = std::min(std::abs(x / double(w) - sunU), 1 - std::abs(x / double(w) - sunU)) * 4;
        const double dv = (horizonRow - y) / double(horizonRow) * 2.5;
        c = Mix(c, glow, std::max(0.0, 1 - std::sqrt(du * du + dv * dv)) * 0.9);
      }
      p.Set(x, y, c);
    }
  if (stars)
    for (int i = 0; i < 160; ++i) {
      const int x = (i * 97 + 13) % w, y = (i * 53 + 7) % (horizonRow - 8);
      p.Set(x, y, i % 5 == 0 ? 0xFFFFE0 : 0xB0B8D0);
    }
  if (clouds)
    for (int i = 0; i < 14; ++i) {
      const int cx = (i * 71 + 20) % w, cy = 20 + (i * 37) % (horizonRow - 40);
      for (int k = 0; k < 4; ++k) p.Disc(cx + k * 7 - 10, cy + (k % 2) * 3, 6 + (k % 2) * 2, 0xF4F6FA, 255);
    }
  return p;
}

// ---- Speed indicator (dial at the origin, facing -y; needle angle 119 - 1.56 v degrees) ----

constexpr float kDialRadius = 0.075f;

Picture DialPicture() {
  const int s = 256;
  Picture p(s, s, 0x202020);
  const int c = s / 2 + 40;  // the dial's centre; the recorder window above it
  p.Disc(s / 2, c, 84, 0xF0F0E8);
  p.Ring(s / 2, c, 84, 3, 0x303030);
  for (int v = 0; v <= 150; v += 10) {
    const double a = (119 - 1.56 * v) * std::numbers::pi / 180;
    const int x0 = s / 2 + static_cast<int>(std::lround(72 * std::cos(a))),
              y0 = c - static_cast<int>(std::lround(72 * std::sin(a)));
    const int x1 = s / 2 + static_cast<int>(std::lround(82 * std::cos(a))),
              y1 = c - static_cast<int>(std::lround(82 * std::sin(a)));
    p.Line(x0, y0, x1, y1, 0x101010, v % 50 == 0 ? 3 : 1);
    if (v % 30 == 0) {
      const std::string t = std::to_string(v);
      p.Text(s / 2 + static_cast<int>(std::lround(58 * std::cos(a))) - Picture::TextWidth(t) / 2,
             c - static_cast<int>(std::lround(58 * std::sin(a))) - 3, t, 0x101010);
    }
  }
  p.Text(s / 2 - 11, c + 30, "KM/H", 0x404040);
  p.Ring(s / 2, c - 27, 14, 1, 0x606060);    // the small clock
  p.Fill(s / 2 - 60, 8, 120, 40, 0xF8F4E0);  // the recorder's paper tape
  for (int i = 0; i < 8; ++i) p.Line(s / 2 - 60, 12 + i * 5, s / 2 + 60, 12 + i * 5, 0xC8C0A0);
  p.Fill(0, 240, 16, 16, 0x101010);   // black hands and pens
  p.Fill(16, 240, 16, 16, 0xE0C020);  // the yellow lamp pen
  p.Fill(32, 240, 16, 16, 0x808890);  // drive metal
  return p;
}

const Uv kBlackArea{0.0f, 0.0f, 0.0625f, 0.0625f};
const Uv kYellowArea{0.0625f, 0.0f, 0.125f, 0.0625f};
const Uv kMetalArea{0.125f, 0.0f, 0.1875f, 0.0625f};

void SpeedIndicator(Out& out, const std::string& folder) {
  MeshBuilder dial;
  // The picture's dial centre (128, 168) of 256 lies at the origin; one pixel is 0.075 / 84 m.
  const float px = kDialRadius / 84;
  // Only the face toward the driver: a back face in the same plane fights it for the pixels and,
  // lit from behind, darkens the dial.
  dial.Quad({-128 * px, 0, -(256 - 168) * px}, {128 * px, 0, -(256 - 168) * px}, {128 * px, 0, 168 * px},
            {-128 * px, 0, 168 * px}, kAll);
  dial.Box({-128 * px, 0.001f, -(256 - 168) * px}, {128 * px, 0.06f, 168 * px}, kBlackArea);
  Model(out, folder + "_skor.dmd", dial.Model());
}

void InstrumentParts(Out& out) {
  MeshBuilder needle;  // along +x from the pivot, in front of the face
  needle.Box({-0.01f, -0.006f, -0.002f}, {0.068f, -0.004f, 0.002f}, kBlackArea);
  DiscXZ(needle, 0, 0, -0.007f, 0.006f, 8, kBlackArea);
  Model(out, "data/loc/strelka_skor.dmd", needle.Model());

  MeshBuilder hand;  // up (+z) at minute 0
  hand.Box({-0.0012f, -0.006f, 0.0f}, {0.0012f, -0.005f, 0.014f}, kBlackArea);
  Model(out, "data/loc/strelka_skor_time.dmd", hand.Model());

  // Pens: short marks on the tape, drawn at their heights above the origin.
  MeshBuilder pen, lampPen;
  pen.Box({-0.0015f, -0.006f, -0.002f}, {0.0015f, -0.004f, 0.002f}, kBlackArea);
  lampPen.Box({-0.0015f, -0.006f, -0.002f}, {0.0015f, -0.004f, 0.002f}, kYellowArea);
  Model(out, "data/loc/pisec1.dmd", pen.Model());
  Model(out, "data/loc/pisec2.dmd", lampPen.Model());

  // The tape drive behind the dial: a gear turning about z and its shaft.
  MeshBuilder drive1, drive2;
  drive1.CylinderZ(-0.01f, 0.01f, 0, 0, 0.02f, 8, kMetalArea, kMetalArea);
  drive1.Box({0.015f, -0.003f, -0.012f}, {0.025f, 0.003f, 0.012f}, kMetalArea);  // a tooth shows the turn
  drive2.CylinderZ(-0.06f, 0.06f, 0, 0, 0.006f, 6, kMetalArea, kMetalArea);
  drive2.Box({0.004f, -0.002f, -0.01f}, {0.012f, 0.002f, 0.01f}, kMetalArea);
  Model(out, "data/loc/skor_privod1.dmd", drive1.Model());
  Model(out, "data/loc/skor_privod2.dmd", drive2.Model());
}

// ---- Cab-signal lamp boxes ----

// Bright patches of the five lamps (white, red, red-yellow, yellow, green) in the picture's
// bottom row of five squares; the box face above them.
constexpr std::array<std::uint32_t, 5> kLampColours{0xF8F8FF, 0xFF3030, 0xFFB040, 0xFFE030, 0x40FF60};

Picture LampBoxPicture() {
  Picture p(128, 128, 0x181A1C);
  p.Frame(0, 0, 128, 96, 0x505458, 3);
  for (int i = 0; i < 5; ++i) {
    p.Disc(64, 86 - i * 17, 7, 0x303030);
    p.Fill(i * 25 + 2, 100, 22, 26, kLampColours[static_cast<std::size_t>(i)]);
  }
  return p;
}

Uv LampPatch(int i) {
  const float u0 = (i * 25 + 4) / 128.0f, u1 = (i * 25 + 22) / 128.0f;
  return Uv{u0, 4 / 128.0f, u1, 26 / 128.0f};
}

void LampBoxes(Out& out) {
  // The separate box: lamps at the glows' places (x 0.024, y -0.073, heights 0.049 .. 0.219).
  static constexpr std::array<float, 5> kHeight{0.049f, 0.091f, 0.133f, 0.176f, 0.219f};
  MeshBuilder box;
  box.Box({-0.026f, -0.07f, 0.0f}, {0.074f, 0.0f, 0.27f}, Uv{0, 32 / 128.0f, 1, 1});
  Model(out, "data/loc/ls.dmd", box.Model());
  static constexpr const char* kSuffix[5] = {"_b", "_k", "_kzh", "_zh", "_z"};
  for (int i = 0; i < 5; ++i) {
    MeshBuilder lamp;
    DiscXZ(lamp, 0.024f, kHeight[static_cast<std::size_t>(i)], -0.0715f, 0.016f, 10, LampPatch(i));
    Model(out, std::string("data/loc/ls") + kSuffix[i] + ".dmd", lamp.Model());
  }
  // The safety device's small box: each lit lamp drawn at its height above the origin.
  MeshBuilder kbox;
  kbox.Box({-0.012f, 0.0f, 0.01f}, {0.012f, 0.02f, 0.097f}, Uv{0.1f, 0.1f, 0.2f, 0.2f});
  Model(out, "data/loc/klub_ls.dmd", kbox.Model());
  // The housing's picture is grey and green: the lit lamps take its light text area and get
  // their colour from the glow drawn over them.
  for (int i = 0; i < 5; ++i) {
    MeshBuilder lamp;
    DiscXZ(lamp, 0, 0, -0.0005f, 0.006f, 8, Uv{90 / 128.0f, 52 / 64.0f, 94 / 128.0f, 54 / 64.0f});
    Model(out, std::string("data/loc/klub_ls") + kSuffix[i] + ".dmd", lamp.Model());
  }
}

// ---- Vigilance button, wiper, rain drop ----

void VigilanceButton(Out& out) {
  // Mesh 0 released, mesh 1 pressed in by a few millimetres.
  MeshBuilder up, down;
  for (int i = 0; i < 2; ++i) {
    MeshBuilder& b = i == 0 ? up : down;
    b.CylinderZ(0.0f, 0.02f, 0, 0, 0.035f, 12, Uv{0, 0, 1, 0.3f}, Uv{0, 0, 1, 0.3f});
    b.CylinderZ(0.02f, i == 0 ? 0.045f : 0.03f, 0, 0, 0.025f, 12, Uv{0, 0.5f, 1, 1}, Uv{0, 0.5f, 1, 1});
  }
  Model(out, "data/loc/rb.dmd", up.Model({&down}));
  Picture p(32, 32, 0x303030);
  p.Fill(0, 0, 32, 16, 0xD02020);  // the red cap in the picture's upper half
  out.Bytes("data/loc/rb.bmp", p.Bmp());
}

void Wiper(Out& out) {
  // The arm along +x from the pivot (length 1, scaled by the blade length), the blade on its
  // outer half; the glass is the x-z plane.
  MeshBuilder b;
  b.Box({0.0f, -0.02f, -0.008f}, {1.0f, -0.005f, 0.008f}, kAll);
  b.Box({0.35f, -0.03f, -0.012f}, {1.0f, -0.02f, 0.012f}, kAll);
  b.CylinderX(-0.02f, 0.02f, -0.01f, 0, 0.02f, 8, kAll, kAll);
  Model(out, "data/global/dvornik.dmd", b.Model());

  // A drop 0.004 across: scaled by its size and the glass's scale.
  MeshBuilder drop;
  FaceXZ(drop, -0.002f, 0.002f, -0.001f, -0.002f, 0.002f, kAll);
  Model(out, "data/global/drop_on_glass.dmd", drop.Model());
}

// A soft round sprite: opaque colour in the middle fading to clear at the rim.
Picture SoftDisc(int size, std::uint32_t inner, std::uint32_t outer, double peakAlpha, double softness) {
  Picture p(size, size, outer, 0);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      if (d >= 1) continue;
      // A little unevenness, so that overlapping puffs do not look stamped.
      const double grain = 0.85 + 0.15 * std::sin(x * 0.9 + y * 0.6) * std::cos(y * 0.7 - x * 0.3);
      const double a = std::pow(1 - d, softness) * peakAlpha * grain;
      p.Set(x, y, Mix(inner, outer, d), static_cast<std::uint8_t>(std::clamp(a, 0.0, 255.0)));
    }
  return p;
}

}  // namespace
}  // namespace demoworld

using namespace demoworld;

DEMOWORLD_STEP(46, SkyAndInstruments) {
  Model(out, "routes/demo/models/sky.dmd", SkyDome(1000));
  out.Bytes("routes/demo/textures/sky_night.bmp", SkyPicture(0x050814, 0x141C34, 0x080808, 0, -1, true, false).Bmp());
  out.Bytes("routes/demo/textures/sky_sunrise.bmp",
            SkyPicture(0x3A5A98, 0xF0A070, 0x302820, 0xFFD080, 0.25, false, false).Bmp());
  out.Bytes("routes/demo/textures/sky_day.bmp",
            SkyPicture(0x3070D0, 0xB8D4F0, 0x5E7048, 0xFFFFF0, -1, false, true).Bmp());
  out.Bytes("routes/demo/textures/sky_sunset.bmp",
            SkyPicture(0x283870, 0xF08050, 0x281810, 0xFF9040, 0.75, false, false).Bmp());

  InstrumentParts(out);
  // The speed-indicator dial belongs to each locomotive's folder (and to "data" for a run
  // without a locomotive unit).
  const std::string dial = DialPicture().Bmp();
  for (const std::string folder : {"data/"}) {
    SpeedIndicator(out, folder);
    out.Bytes(folder + "_skor.bmp", dial);
  }
  static constexpr const char* kSeries[] = {"chs4",  "chs2k", "chs4kvr", "chs4t", "chs7", "chs8",  "vl82", "vl80t",
                                            "tep70", "m62",   "2te10u",  "ed4m",  "ed9m", "2es5k", "ep1m", "vl11m"};
  for (const char* series : kSeries)
    for (const std::string& number : LocoNumbers(series)) {
      const std::string folder = std::string("data/") + series + "/" + number + "/";
      SpeedIndicator(out, folder);
      out.Bytes(folder + "_skor.bmp", dial);
    }
  LampBoxes(out);
  out.Bytes("data/loc/ls.bmp", LampBoxPicture().Bmp());
  VigilanceButton(out);
  Wiper(out);
  out.Bytes("data/global/drop_on_glass.tga", SoftDisc(16, 0xF0F8FF, 0xA0B0C0, 150, 0.6).Tga());
  out.Bytes("data/global/smoke.tga", SoftDisc(64, 0xE0E0E0, 0x909090, 230, 1.4).Tga());
}
