#include "tools/demoworld/world_models.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/demoworld/mesh_builder.h"

namespace demoworld::world {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The rectangle (x, y, w, h) of a W x H picture (y from the top) as texture coordinates.
Uv Region(int x, int y, int w, int h, int W, int H) {
  return {float(x) / W, 1.0f - float(y + h) / H, float(x + w) / W, 1.0f - float(y) / H};
}

// A small deterministic noise so pictures are not flat colour.
std::uint32_t Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

std::uint32_t Shade(std::uint32_t rgb, int delta) {
  auto ch = [&](int s) {
    const int v = static_cast<int>((rgb >> s) & 0xFF) + delta;
    return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

// Fills a rectangle with a colour varied by noise of the given strength.
void Speckle(Picture& p, int x0, int y0, int w, int h, std::uint32_t rgb, int strength, int seed) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const int d = static_cast<int>(Hash(x, y, seed) % static_cast<std::uint32_t>(2 * strength + 1)) - strength;
      p.Set(x, y, Shade(rgb, d));
    }
  }
}

// Snow over the upper parts: every pixel a little whiter, some fully white.
Picture Snowed(const Picture& src, int seed) {
  Picture p = src;
  for (int y = 0; y < p.Height(); ++y) {
    for (int x = 0; x < p.Width(); ++x) {
      const std::uint32_t h = Hash(x, y, seed);
      std::uint32_t c = Shade(p.At(x, y), 70);
      if (h % 3 == 0) c = 0xF4F6FA;
      p.Set(x, y, c, p.AlphaAt(x, y));
    }
  }
  return p;
}

// A cone around the z axis at (x, y) from the ring at z0 (radius r) to the apex at z1.
void Cone(MeshBuilder& b, float x, float y, float z0, float z1, float r, int n, const Uv& uv) {
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * float(i) / float(n), c = 2 * kPi * float(i + 1) / float(n);
    b.Tri({x + r * std::cos(a), y + r * std::sin(a), z0}, {x + r * std::cos(c), y + r * std::sin(c), z0}, {x, y, z1},
          uv);
    b.Tri({x, y, z0}, {x + r * std::cos(c), y + r * std::sin(c), z0}, {x + r * std::cos(a), y + r * std::sin(a), z0},
          uv);
  }
}

// ---- Trees ----

ObjectKind Pine() {
  const Uv needles = Region(0, 0, 64, 48, 64, 64), bark = Region(0, 48, 64, 16, 64, 64);
  MeshBuilder b;
  b.CylinderZ(0, 3.0f, 0, 0, 0.22f, 6, bark, bark);
  Cone(b, 0, 0, 2.0f, 9.0f, 2.4f, 9, needles);
  Cone(b, 0, 0, 5.5f, 12.5f, 1.8f, 9, needles);
  Cone(b, 0, 0, 9.0f, 15.0f, 1.1f, 7, needles);
  MeshBuilder lod;
  lod.CylinderZ(0, 2.0f, 0, 0, 0.3f, 4, bark, bark);
  Cone(lod, 0, 0, 2.0f, 15.0f, 2.3f, 5, needles);
  Picture p(64, 64);
  Speckle(p, 0, 0, 64, 48, 0x1F4A24, 18, 1);
  for (int y = 4; y < 48; y += 6) p.Line(0, y, 63, y + 3, 0x163A1B);
  Speckle(p, 0, 48, 64, 16, 0x6A4A30, 14, 2);
  ObjectKind k{{"v_pine"}, "v_pine", true, b.Model(), {lod.Model()}, p, {Snowed(p, 3)}, {}, true};
  return k;
}

ObjectKind Birch() {
  const Uv leaves = Region(0, 0, 64, 40, 64, 64), bark = Region(0, 40, 64, 24, 64, 64);
  MeshBuilder b;
  b.CylinderZ(0, 6.0f, 0, 0, 0.16f, 6, bark, bark);
  b.Box({-1.8f, -1.6f, 4.0f}, {1.6f, 1.8f, 9.5f}, leaves);
  b.Box({-1.2f, -1.3f, 8.0f}, {1.3f, 1.1f, 11.5f}, leaves);
  b.Box({-2.2f, -0.9f, 5.0f}, {-0.6f, 1.0f, 8.0f}, leaves);
  Picture p(64, 64);
  Speckle(p, 0, 0, 64, 40, 0x5E8F3A, 22, 4);
  Speckle(p, 0, 40, 64, 24, 0xE8E6DE, 8, 5);
  for (int i = 0; i < 14; ++i)
    p.Fill(static_cast<int>(Hash(i, 1, 6) % 60), 41 + static_cast<int>(Hash(i, 2, 6) % 22), 4, 1, 0x202020);
  return {{"v_birch"}, "v_birch", true, b.Model(), {}, p, {Snowed(p, 7)}, {}, true};
}

ObjectKind Bush() {
  const Uv all = Region(0, 0, 32, 32, 32, 32);
  MeshBuilder b;
  b.Box({-1.4f, -1.2f, 0}, {1.3f, 1.4f, 1.3f}, all);
  b.Box({-0.8f, -0.9f, 1.0f}, {0.9f, 0.8f, 1.9f}, all);
  Picture p(32, 32);
  Speckle(p, 0, 0, 32, 32, 0x3F6B2A, 25, 8);
  return {{"v_bush"}, "v_bush", true, b.Model(), {}, p, {}, {}, false};
}

// ---- Buildings ----

// A house picture, 128 x 128: the wall (upper half) with windows, the roof (lower left), the
// gable (lower right).
Picture HousePicture(std::uint32_t wall, std::uint32_t roof, std::uint32_t frame, bool lit) {
  Picture p(128, 128);
  Speckle(p, 0, 0, 128, 64, wall, 10, 9);
  for (int y = 6; y < 64; y += 7) p.Line(0, y, 127, y, Shade(wall, -30));
  const std::uint32_t glass = lit ? 0xF2D27A : 0x5A7390;
  for (int x : {14, 54, 94}) {
    p.Fill(x, 20, 20, 26, frame);
    p.Fill(x + 3, 23, 14, 20, glass);
    p.Fill(x + 9, 23, 2, 20, frame);
  }
  Speckle(p, 0, 64, 64, 64, roof, 12, 10);
  for (int x = 4; x < 64; x += 8) p.Line(x, 64, x, 127, Shade(roof, -35));
  Speckle(p, 64, 64, 64, 64, Shade(wall, -20), 10, 11);
  p.Fill(88, 90, 16, 14, frame);
  p.Fill(90, 92, 12, 10, glass);
  return p;
}

ObjectKind House(const char* name, float w, float l, float h, std::uint32_t wall, std::uint32_t roof) {
  const Uv walls = Region(0, 0, 128, 64, 128, 128), roofUv = Region(0, 64, 64, 64, 128, 128),
           gable = Region(64, 64, 64, 64, 128, 128);
  MeshBuilder b;
  b.Box({-w / 2, -l / 2, 0}, {w / 2, l / 2, h}, walls, gable, roofUv);
  b.Roof(-w / 2 - 0.4f, w / 2 + 0.4f, -l / 2 - 0.3f, l / 2 + 0.3f, h, w * 0.45f, roofUv, gable);
  b.Box({w / 4, -l / 4, h}, {w / 4 + 0.6f, -l / 4 + 0.6f, h + w * 0.5f + 0.8f}, roofUv);  // chimney
  const Picture day = HousePicture(wall, roof, 0xF0F0F0, false);
  Picture snow = day;
  Speckle(snow, 0, 64, 64, 64, 0xEEF1F6, 8, 12);
  return {{name}, name, false,  b.Model(),
          {},     day,  {snow}, {HousePicture(Shade(wall, -90), Shade(roof, -90), 0x505050, true)},
          false};
}

ObjectKind StationBuilding() {
  // Facade toward the track (-x), 24 m long, two floors, a hipped roof.
  Picture p(256, 128);
  Speckle(p, 0, 0, 256, 80, 0xD9C7A0, 6, 13);
  p.Fill(0, 74, 256, 6, 0x8C7B5A);
  for (int x = 10; x < 250; x += 30) {
    p.Fill(x, 12, 16, 22, 0xFFFFFF);
    p.Fill(x + 2, 14, 12, 18, 0x4E6A88);
    p.Fill(x, 44, 16, 26, 0xFFFFFF);
    p.Fill(x + 2, 46, 12, 24, (x / 30) % 4 == 1 ? 0x6B4A2A : 0x4E6A88);
  }
  p.Fill(96, 2, 64, 9, 0x1E3C78);
  p.Text(100, 3, "VOKZAL", 0xFFFFFF);
  Speckle(p, 0, 80, 128, 48, 0x4F6A5A, 10, 14);   // roof, green sheet metal
  Speckle(p, 128, 80, 128, 48, 0xC9B48A, 6, 15);  // ends
  const Uv facade = Region(0, 0, 256, 80, 256, 128), roof = Region(0, 80, 128, 48, 256, 128),
           ends = Region(128, 80, 128, 48, 256, 128);
  MeshBuilder b;
  b.Box({0, -12, 0}, {10, 12, 7.5f}, facade, ends, roof);
  b.Roof(-0.5f, 10.5f, -12.5f, 12.5f, 7.5f, 3.0f, roof, ends);
  b.Box({-2.5f, -4, 3.4f}, {0, 4, 3.6f}, roof);  // canopy over the doors
  Picture night = p;
  for (int x = 10; x < 250; x += 30) night.Fill(x + 2, 46, 12, 24, 0xF4D886);
  return {{"vokzal"}, "vokzal", false, b.Model(), {}, p, {}, {night}, false};
}

ObjectKind Platform() {
  // A 25 m piece, 5 m wide, 1.1 m high, its edge on x = 0.
  Picture p(64, 64);
  Speckle(p, 0, 0, 64, 48, 0x9A9A96, 10, 16);
  for (int y = 0; y < 48; y += 12) p.Line(0, y, 63, y, 0x7E7E7A);
  p.Fill(0, 48, 64, 6, 0xE8C21E);
  Speckle(p, 0, 54, 64, 10, 0x6E6A64, 8, 17);
  const Uv top = Region(0, 0, 64, 48, 64, 64), edge = Region(0, 54, 64, 10, 64, 64);
  MeshBuilder b;
  b.Box({0, -12.5f, 0}, {5.0f, 12.5f, 1.1f}, edge, edge, top);
  b.Quad({0.02f, -12.5f, 1.1f}, {0.02f, 12.5f, 1.1f}, {0.55f, 12.5f, 1.1005f}, {0.55f, -12.5f, 1.1005f},
         Region(0, 48, 64, 6, 64, 64));  // the yellow edge line
  Picture snow = p;
  Speckle(snow, 0, 0, 64, 48, 0xE6E9EE, 6, 18);
  return {{"platform"}, "platform", false, b.Model(), {}, p, {snow}, {}, false};
}

ObjectKind Lamp() {
  Picture p(32, 32);
  Speckle(p, 0, 0, 32, 24, 0x7A7D80, 8, 19);
  p.Fill(0, 24, 32, 8, 0xFFF2B0);
  const Uv pole = Region(0, 0, 32, 24, 32, 32), lampUv = Region(0, 24, 32, 8, 32, 32);
  MeshBuilder b;
  b.CylinderZ(0, 9.0f, 0, 0, 0.12f, 6, pole, pole);
  b.Bar({0, 0, 8.8f}, {-1.4f, 0, 9.1f}, 0.12f, pole);
  b.Box({-1.8f, -0.25f, 8.8f}, {-1.1f, 0.25f, 9.05f}, lampUv);
  return {{"light"}, "light", false, b.Model(), {}, p, {}, {}, false};
}

// ---- Catenary ----

MeshBuilder MastBuilder(float lean) {
  const Uv concrete = Region(0, 0, 32, 48, 32, 64), steel = Region(0, 48, 32, 16, 32, 64);
  MeshBuilder b;
  // The mast leans by `lean` metres at the top (the event's skewed masts).
  b.Bar({0, 0, 0}, {lean, 0, 8.6f}, 0.32f, concrete);
  b.Bar({lean * 0.85f, 0, 7.4f}, {-3.9f, 0, 7.4f}, 0.1f, steel);   // the arm over track 1
  b.Bar({lean * 0.7f, 0, 6.2f}, {-3.4f, 0, 7.35f}, 0.08f, steel);  // its brace
  b.Bar({-3.2f, 0, 7.4f}, {-3.2f, 0, 6.0f}, 0.05f, steel);         // the dropper to the steady arm
  return b;
}

Picture MastPicture() {
  Picture p(32, 64);
  Speckle(p, 0, 0, 32, 48, 0xA4A29C, 12, 20);
  Speckle(p, 0, 48, 32, 16, 0x4A5058, 8, 21);
  return p;
}

ObjectKind Mast() {
  return {{"opora"}, "opora", false, MastBuilder(0).Model(), {}, MastPicture(), {}, {}, false};
}

ObjectKind Wire() {
  // One 50 m span along +y over the track centre: contact wire, messenger and droppers.
  Picture p(8, 8, 0x6B4A2A);
  const Uv all = Region(0, 0, 8, 8, 8, 8);
  MeshBuilder b;
  b.Bar({0, 0, 6.0f}, {0, 50, 6.0f}, 0.03f, all);
  for (int i = 0; i < 5; ++i) {
    const float y0 = 10.0f * i, y1 = y0 + 10.0f;
    auto sag = [](float y) {
      const float t = y / 50.0f - 0.5f;
      return 7.3f - 1.0f + 4.0f * t * t;
    };
    b.Bar({0, y0, sag(y0)}, {0, y1, sag(y1)}, 0.03f, all);
    if (i > 0) b.Bar({0, y0, 6.0f}, {0, y0, sag(y0)}, 0.015f, all);
  }
  return {{"wire_r", "wire_l"}, "wire", false, b.Model(), {}, p, {}, {}, false};
}

// ---- Posts, crossing, road, hills, switches ----

ObjectKind KilometrePost() {
  Picture p(32, 32, 0xF4F4F0);
  for (int y = 0; y < 32; y += 8) p.Fill(0, y, 16, 4, 0x202020);
  const Uv striped = Region(0, 0, 16, 32, 32, 32), white = Region(16, 0, 16, 32, 32, 32);
  MeshBuilder b;
  b.Box({-0.08f, -0.08f, 0}, {0.08f, 0.08f, 1.25f}, striped);
  b.Box({-0.55f, -0.12f, 1.25f}, {0.55f, 0.12f, 1.95f}, white);
  return {{"stolbik"}, "stolbik", false, b.Model(), {}, p, {}, {}, false};
}

ObjectKind Crossing() {
  // Across both tracks: track 1 at x = 0, track 2 at x = -4.1; the road runs along x.
  Picture p(128, 64);
  Speckle(p, 0, 0, 64, 64, 0x3C3C3E, 10, 22);  // deck
  for (int x = 64; x < 128; x += 16) {
    p.Fill(x, 0, 8, 32, 0xD42020);
    p.Fill(x + 8, 0, 8, 32, 0xF4F4F4);
  }
  p.Fill(64, 32, 64, 32, 0xF4F4F4);
  p.Line(66, 34, 125, 61, 0xC01818, 4);
  p.Line(125, 34, 66, 61, 0xC01818, 4);
  const Uv deck = Region(0, 0, 64, 64, 128, 64), stripes = Region(64, 0, 64, 32, 128, 64),
           sign = Region(64, 32, 64, 32, 128, 64), grey = Region(0, 0, 8, 8, 128, 64);
  MeshBuilder b;
  b.Box({-9.5f, -3.5f, 0}, {5.5f, 3.5f, 0.2f}, deck);
  // Barriers: posts with raised booms, one each side of the line, on the road's right.
  for (const float x : {7.5f, -11.5f}) {
    const float side = x > 0 ? -1.0f : 1.0f;
    b.Box({x - 0.2f, 3.8f * side - 0.2f, 0}, {x + 0.2f, 3.8f * side + 0.2f, 1.2f}, grey);
    b.Bar({x, 3.8f * side, 1.1f}, {x + 0.3f * side, 3.8f * side, 6.5f}, 0.12f, stripes);
    // The warning cross on its post.
    b.Box({x - 0.06f, -3.9f * side - 0.06f, 0}, {x + 0.06f, -3.9f * side + 0.06f, 2.6f}, grey);
    b.Quad({x, -3.9f * side - 0.7f, 2.3f}, {x, -3.9f * side + 0.7f, 2.3f}, {x, -3.9f * side + 0.7f, 3.1f},
           {x, -3.9f * side - 0.7f, 3.1f}, sign);
    b.Quad({x, -3.9f * side + 0.7f, 2.3f}, {x, -3.9f * side - 0.7f, 2.3f}, {x, -3.9f * side - 0.7f, 3.1f},
           {x, -3.9f * side + 0.7f, 3.1f}, sign);
  }
  return {{"road_cross"}, "road_cross", false, b.Model(), {}, p, {}, {}, false};
}

ObjectKind Road() {
  // A 50 m piece along +y, 6 m wide, with a dashed centre line.
  Picture p(64, 64);
  Speckle(p, 0, 0, 64, 64, 0x4A4A4C, 9, 23);
  for (int y = 0; y < 64; y += 16) p.Fill(31, y, 2, 8, 0xECECEC);
  MeshBuilder b;
  const Uv all = Region(0, 0, 64, 64, 64, 64);
  for (int i = 0; i < 5; ++i) {
    const float y0 = 10.0f * i;
    b.Quad({-3, y0, 0.05f}, {3, y0, 0.05f}, {3, y0 + 10, 0.05f}, {-3, y0 + 10, 0.05f}, all);
  }
  Picture snow = p;
  Speckle(snow, 0, 0, 64, 64, 0xD8DCE2, 12, 24);
  return {{"doroga"}, "doroga", false, b.Model(), {}, p, {snow}, {}, false};
}

ObjectKind Hill() {
  // A low wooded hill about 500 m across and 70 m high, seen from 800 m on.
  constexpr int kRings = 4, kSides = 12;
  const float radius[kRings + 1] = {260, 200, 130, 60, 0};
  const float height[kRings + 1] = {-5, 22, 48, 66, 72};
  Picture p(128, 128);
  Speckle(p, 0, 0, 128, 128, 0x3E5F34, 20, 25);
  for (int i = 0; i < 40; ++i) {
    p.Disc(static_cast<int>(Hash(i, 3, 26) % 128), static_cast<int>(Hash(i, 4, 26) % 128), 6, 0x2C4826);
  }
  MeshBuilder b;
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSides; ++s) {
      const float a = 2 * kPi * float(s) / kSides, c = 2 * kPi * float(s + 1) / kSides;
      const float wobble0 = 1.0f + 0.12f * std::sin(3.0f * a), wobble1 = 1.0f + 0.12f * std::sin(3.0f * c);
      const Vec3 p0{radius[r] * wobble0 * std::cos(a), radius[r] * wobble0 * std::sin(a), height[r]};
      const Vec3 p1{radius[r] * wobble1 * std::cos(c), radius[r] * wobble1 * std::sin(c), height[r]};
      const Vec3 q0{radius[r + 1] * wobble0 * std::cos(a), radius[r + 1] * wobble0 * std::sin(a), height[r + 1]};
      const Vec3 q1{radius[r + 1] * wobble1 * std::cos(c), radius[r + 1] * wobble1 * std::sin(c), height[r + 1]};
      const Uv uv = Region(s * 10 % 118, r * 30, 10, 30, 128, 128);
      if (r + 1 == kRings) {
        b.Tri(p0, p1, q0, uv);
      } else {
        b.Quad(p0, p1, q1, q0, uv);
      }
    }
  }
  return {{"big_hill"}, "big_hill", true, b.Model(), {}, p, {Snowed(p, 27)}, {}, false};
}

// The fields beyond either end of the line: a flat grass plate level with the track bed's ground
// (rail tops at z 0), reaching 1.5 km back from the place along -y and 1 km to either side, so
// that a view near an end of the route shows ground to the horizon. Cells of 100 m keep the
// lighting and fog even across it; the picture repeats every 25 m.
ObjectKind Field() {
  constexpr float kBack = 1500, kSide = 1000, kCell = 100, kTile = 25, kZ = -0.62f;
  Picture p(64, 64);
  Speckle(p, 0, 0, 64, 64, 0x4E7A34, 9, 31);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (Hash(x, y, 32) % 11 == 0) p.Set(x, y, 0x5C8A3C);
  MeshBuilder b;
  for (float y = -kBack; y < 0; y += kCell)
    for (float x = -kSide; x < kSide; x += kCell) {
      const Uv uv{x / kTile, y / kTile, (x + kCell) / kTile, (y + kCell) / kTile};
      b.Quad({x, y, kZ}, {x + kCell, y, kZ}, {x + kCell, y + kCell, kZ}, {x, y + kCell, kZ}, uv);
    }
  return {{"big_field"}, "big_field", false, b.Model(), {}, p, {Snowed(p, 33)}, {}, false};
}

// The turnout: frames 0 and 1 with the points set straight, 2 and 3 set to the siding on the
// right; a short siding ending at a buffer stop.
ObjectKind Switch() {
  Picture p(64, 32);
  Speckle(p, 0, 0, 32, 32, 0x6B4E33, 10, 28);   // sleepers
  Speckle(p, 32, 0, 32, 16, 0x8A8A88, 6, 29);   // rail steel
  Speckle(p, 32, 16, 32, 16, 0xB03028, 8, 30);  // buffer stop
  const Uv wood = Region(0, 0, 32, 32, 64, 32), rail = Region(32, 0, 32, 16, 64, 32),
           stop = Region(32, 16, 32, 16, 64, 32);
  auto build = [&](bool diverging) {
    MeshBuilder b;
    // Siding: leaves track 1 toward the right over 30 m, then runs straight 40 m.
    auto sidingX = [](float y) { return y < 30 ? 5.5f * (y / 30) * (y / 30) : 5.5f + 0.3f * (y - 30) / 40; };
    for (float y = 0; y < 70; y += 0.75f) {
      const float cx = sidingX(y);
      b.Box({cx - 1.3f, y - 0.13f, -0.2f}, {cx + 1.3f + (y < 30 ? 0.6f : 0), y + 0.13f, -0.05f}, wood);
    }
    for (float g : {-0.76f, 0.76f}) {
      for (float y = 0; y < 70; y += 5) {
        b.Bar({sidingX(y) + g, y, 0}, {sidingX(y + 5) + g, y + 5, 0}, 0.08f, rail);
      }
    }
    // Point blades against the stock rail they are set to.
    const float tip = diverging ? 0.1f : 0.0f;
    b.Bar({0.68f - tip * 8, 0, 0.02f}, {0.76f, 12, 0.02f}, 0.07f, rail);
    b.Bar({-0.68f + (diverging ? 0 : 0.12f), 0, 0.02f}, {-0.76f + 0.6f, 12, 0.02f}, 0.07f, rail);
    b.Box({4.3f, 68, 0}, {7.3f, 70, 1.1f}, stop);
    // The point lever beside the blades, thrown one way or the other.
    b.Box({-2.4f, 0.5f, 0}, {-1.9f, 1.1f, 0.4f}, rail);
    b.Bar({-2.15f, 0.8f, 0.4f}, {-2.15f + (diverging ? 0.35f : -0.35f), 0.8f, 1.1f}, 0.05f, stop);
    return b;
  };
  const MeshBuilder straight = build(false), diverging = build(true);
  DmdModel m = straight.Model({&straight, &diverging, &diverging});
  return {{"x100_r"}, "x100_r", false, m, {}, p, {}, {}, false};
}

ObjectKind ClockHousing() {
  // A dark board for the clock's figures, on two legs down to the ground 3.2 m below; the
  // figures are written at the origin. Named "time..." (a clock) but not "time_el", which shows
  // its text alone: the board is drawn with it.
  Picture p(16, 16, 0x202226);
  const Uv all = Region(0, 0, 16, 16, 16, 16);
  MeshBuilder b;
  // Wide enough for "hh:mm:ss" at the map's scale of 0.7 (about 2.2 m).
  b.Box({-0.2f, 0.03f, -0.25f}, {2.7f, 0.15f, 0.7f}, all);
  for (float x : {0.1f, 2.4f}) b.Box({x - 0.05f, 0.05f, -3.2f}, {x + 0.05f, 0.13f, -0.25f}, all);
  return {{"time_platform"}, "time_platform", false, b.Model(), {}, p, {}, {}, false};
}

// ---- Objects of the instructor events ----

ObjectKind Board(const char* name, std::uint32_t face, std::uint32_t mark, const char* letter, float side) {
  Picture p(64, 64, face);
  p.Frame(0, 0, 64, 64, 0x101010, 3);
  if (*letter) p.Text(32 - Picture::TextWidth(letter, 5) / 2, 14, letter, mark, 5);
  for (int x = 0; x < 8; ++x) p.Fill(x * 8, 56, 4, 8, 0x202020);
  const Uv faceUv = Region(3, 3, 58, 50, 64, 64), post = Region(0, 56, 64, 8, 64, 64);
  MeshBuilder b;
  b.Box({-0.05f, -0.05f, 0}, {0.05f, 0.05f, 2.4f}, post);
  // The face toward an approaching train (-y), set off toward the track by `side`.
  b.Quad({-0.45f + side, -0.08f, 2.0f}, {0.45f + side, -0.08f, 2.0f}, {0.45f + side, -0.08f, 2.9f},
         {-0.45f + side, -0.08f, 2.9f}, faceUv);
  b.Box({-0.45f + side, -0.06f, 2.0f}, {0.45f + side, -0.02f, 2.9f}, post);
  return {{name}, name, false, b.Model(), {}, p, {}, {}, false};
}

MeshBuilder Figure(float armLift, const Uv& vest, const Uv& legs, const Uv& skin, const Uv& flag) {
  MeshBuilder b;
  b.Box({-0.25f, -0.12f, 0}, {-0.05f, 0.12f, 0.9f}, legs);
  b.Box({0.05f, -0.12f, 0}, {0.25f, 0.12f, 0.9f}, legs);
  b.Box({-0.28f, -0.15f, 0.9f}, {0.28f, 0.15f, 1.55f}, vest);
  b.Box({-0.11f, -0.11f, 1.58f}, {0.11f, 0.11f, 1.82f}, skin);
  b.Bar({0.3f, 0, 1.5f}, {0.35f + 0.2f * armLift, -0.1f * armLift, 1.5f - 0.6f + 1.2f * armLift}, 0.09f, vest);
  b.Bar({-0.3f, 0, 1.5f}, {-0.35f, 0, 0.95f}, 0.09f, vest);
  // The flag (or the rolled-up flag in the lowered hand): every frame has the same faces.
  if (armLift > 0.5f) {
    b.Box({0.5f, -0.3f, 1.85f}, {0.55f, 0.1f, 2.15f}, flag);
  } else {
    b.Box({0.33f, -0.04f, 0.55f}, {0.38f, 0.04f, 0.95f}, flag);
  }
  return b;
}

ObjectKind Person(const char* name, std::uint32_t flagColour, int frames) {
  Picture p(32, 32);
  p.Fill(0, 0, 16, 16, 0xF07818);
  p.Fill(0, 6, 16, 3, 0xE8E8E8);
  p.Fill(16, 0, 16, 16, 0x2A3550);
  p.Fill(0, 16, 16, 16, 0xE0B090);
  p.Fill(16, 16, 16, 16, flagColour);
  const Uv vest = Region(0, 0, 16, 16, 32, 32), legs = Region(16, 0, 16, 16, 32, 32),
           skin = Region(0, 16, 16, 16, 32, 32), flag = Region(16, 16, 16, 16, 32, 32);
  const MeshBuilder down = Figure(0, vest, legs, skin, flag), up = Figure(1, vest, legs, skin, flag);
  std::vector<const MeshBuilder*> more;
  for (int i = 1; i < frames; ++i) more.push_back(i % 2 ? &up : &down);
  const MeshBuilder& first = flagColour != 0 && frames == 1 ? up : down;
  return {{name}, name, false, first.Model(more), {}, p, {}, {}, false};
}

ObjectKind BrokenRail(const char* name, float gap) {
  Picture p(32, 16);
  Speckle(p, 0, 0, 16, 16, 0x8A8A88, 6, 31);
  Speckle(p, 16, 0, 16, 16, 0x6B4E33, 10, 32);
  const Uv rail = Region(0, 0, 16, 16, 32, 16), wood = Region(16, 0, 16, 16, 32, 16);
  MeshBuilder b;
  // Rails of a 12 m piece with a gap (or a kink) in the right rail, on its sleepers.
  for (float y = -6; y < 6; y += 0.75f) b.Box({-1.3f, y - 0.13f, -0.2f}, {1.3f, y + 0.13f, -0.04f}, wood);
  b.Bar({-0.76f, -6, 0.02f}, {-0.76f, 6, 0.02f}, 0.08f, rail);
  b.Bar({0.76f, -6, 0.02f}, {0.76f + gap * 0.3f, -gap, 0.02f}, 0.08f, rail);
  b.Bar({0.76f + gap * 0.3f, gap, 0.02f}, {0.76f, 6, 0.02f}, 0.08f, rail);
  return {{name}, name, false, b.Model(), {}, p, {}, {}, false};
}

ObjectKind ObstacleWagon() {
  Picture p(64, 64);
  Speckle(p, 0, 0, 64, 48, 0x6E3B22, 10, 33);
  for (int x = 0; x < 64; x += 8) p.Line(x, 0, x, 47, 0x4E2A18);
  Speckle(p, 0, 48, 64, 16, 0x303030, 6, 34);
  const Uv body = Region(0, 0, 64, 48, 64, 64), gear = Region(0, 48, 64, 16, 64, 64);
  MeshBuilder b;
  b.Box({-1.5f, -7, 1.1f}, {1.5f, 7, 4.2f}, body);
  b.Box({-1.2f, -6, 0.3f}, {1.2f, -3.5f, 1.1f}, gear);
  b.Box({-1.2f, 3.5f, 0.3f}, {1.2f, 6, 1.1f}, gear);
  return {{"prep_wagon"}, "prep_wagon", false, b.Model(), {}, p, {}, {}, false};
}

// ---- Signal masts, number plates and the route indicator ----
// The signals stand 2.5 m right of their track, +y along the direction of travel; their lamps
// are drawn at x = 0, y = 0 facing an approaching train, so the heads stand just behind them.

Picture SignalPicture() {
  Picture p(32, 64);
  Speckle(p, 0, 0, 32, 32, 0x1A1A1C, 4, 35);  // head
  for (int y = 32; y < 64; y += 8) {          // mast: white and black bands
    p.Fill(0, y, 32, 4, 0xECECEC);
    p.Fill(0, y + 4, 32, 4, 0x202020);
  }
  return p;
}

ObjectKind SignalMast(const char* name, float headTop) {
  const Uv head = Region(0, 0, 32, 32, 32, 64), mast = Region(0, 32, 32, 32, 32, 64);
  MeshBuilder b;
  b.CylinderZ(0, headTop + 0.3f, 0, 0.22f, 0.1f, 8, mast, mast);
  b.Box({-0.28f, 0.04f, 4.55f}, {0.28f, 0.2f, headTop}, head);
  // Visors over the lenses.
  for (float z = 4.95f; z < headTop; z += 0.34f) b.Box({-0.14f, -0.12f, z}, {0.14f, 0.04f, z + 0.03f}, head);
  // A ladder up the back.
  b.Bar({-0.2f, 0.45f, 0}, {-0.2f, 0.3f, headTop}, 0.04f, head);
  b.Bar({0.2f, 0.45f, 0}, {0.2f, 0.3f, headTop}, 0.04f, head);
  return {{name}, name, true, b.Model(), {}, SignalPicture(), {}, {}, false};
}

ObjectKind NumberPlate() {
  // One plate per character of a signal's title; the character is written 0.07 m in front.
  Picture p(16, 16, 0xF4F4F4);
  p.Frame(0, 0, 16, 16, 0x202020, 1);
  MeshBuilder b;
  b.Box({-0.03f, -0.05f, -0.05f}, {0.25f, 0.0f, 0.27f}, Region(0, 0, 16, 16, 16, 16));
  return {{"plate"}, "plate", false, b.Model(), {}, p, {}, {}, false};
}

ObjectKind RouteIndicator() {
  // The black box behind the indicator's lamps (x -0.2..0.2, z 3.78..4.48).
  Picture p(16, 16, 0x161618);
  MeshBuilder b;
  b.Box({-0.32f, 0.03f, 3.62f}, {0.32f, 0.18f, 4.62f}, Region(0, 0, 16, 16, 16, 16));
  return {{"sig_ukaz"}, "sig_ukaz", false, b.Model(), {}, p, {}, {}, false};
}

}  // namespace

std::vector<ObjectKind> ObjectKinds() {
  std::vector<ObjectKind> kinds;
  kinds.push_back(TrackBed());
  kinds.push_back(Pine());
  kinds.push_back(Birch());
  kinds.push_back(Bush());
  kinds.push_back(House("house1", 7, 9, 3.2f, 0x8A5A32, 0x7A2E22));
  kinds.push_back(House("house2", 6, 11, 2.9f, 0x5E86A8, 0x4E4E52));
  kinds.push_back(StationBuilding());
  kinds.push_back(Platform());
  kinds.push_back(Lamp());
  kinds.push_back(Mast());
  kinds.push_back(Wire());
  kinds.push_back(KilometrePost());
  kinds.push_back(Crossing());
  kinds.push_back(Road());
  kinds.push_back(Hill());
  kinds.push_back(Field());
  kinds.push_back(Switch());
  kinds.push_back(ClockHousing());
  kinds.push_back(SignalMast("signal_line", 5.75f));
  kinds.push_back(SignalMast("signal_pred", 5.75f));
  kinds.push_back(SignalMast("signal_enter", 6.75f));
  kinds.push_back(SignalMast("signal_exit", 6.75f));
  kinds.push_back(NumberPlate());
  kinds.push_back(RouteIndicator());
  // Objects the instructor's events and the scenarios put on the line.
  kinds.push_back(Board("yellow_board", 0xF0C814, 0x101010, "", -0.6f));
  kinds.push_back(Board("nachalo_board", 0xF4F4F4, 0x101010, "H", -0.6f));
  kinds.push_back(Board("konec_board", 0xF4F4F4, 0x101010, "K", -0.6f));
  kinds.push_back(Board("s_board1", 0xF4F4F4, 0x101010, "C", -0.6f));
  kinds.push_back(Board("s_board2", 0xF4F4F4, 0x101010, "C", -0.6f));
  kinds.push_back(Board("prepTPdown", 0x2050B0, 0xF4F4F4, "-", 0.6f));
  kinds.push_back(Board("TPdown", 0x2050B0, 0xF4F4F4, "DN", 0.6f));
  kinds.push_back(Board("TPup", 0x2050B0, 0xF4F4F4, "UP", 0.6f));
  kinds.push_back(Person("puteec", 0, 2));
  kinds.push_back(Person("signalistY", 0xF0D010, 1));
  kinds.push_back(Person("signalistR", 0xD01818, 1));
  kinds.push_back(Person("signalistStop", 0xD01818, 4));
  kinds.push_back(BrokenRail("bad_track", 0.4f));
  kinds.push_back(BrokenRail("bad_track2", 0.0f));
  {
    ObjectKind skewed{
        {"opk_curvedR"}, "opk_curvedR", false, MastBuilder(0.9f).Model(), {}, MastPicture(), {}, {}, false};
    kinds.push_back(std::move(skewed));
  }
  kinds.push_back(ObstacleWagon());
  return kinds;
}

}  // namespace demoworld::world
