// The permanent way of the demo route, one 25 m segment at a time: the ground on both sides,
// the ballast beds with their sleepers and the rails of both main tracks. Its name reads as a
// track span to the world drawing (second to fifth letters "trac"), which leaves it out beyond
// 500 m.
#include <cstdint>

#include "tools/demoworld/mesh_builder.h"
#include "tools/demoworld/route_layout.h"
#include "tools/demoworld/world_models.h"

namespace demoworld::world {
namespace {

constexpr int kW = 64, kH = 64;

Uv Cell(int x, int y, int w, int h) {
  return {float(x) / kW, 1.0f - float(y + h) / kH, float(x + w) / kW, 1.0f - float(y) / kH};
}

Picture TrackBedPicture() {
  Picture p(kW, kH, 0x4E7A34);
  for (int y = 0; y < 32; ++y)  // grass, a little uneven
    for (int x = 0; x < kW; ++x)
      if ((x * 7 + y * 13) % 11 == 0) p.Set(x, y, 0x5C8A3C);
  p.Fill(0, 32, 32, 32, 0x7A746C);  // ballast
  for (int y = 32; y < 64; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x * 5 + y * 3) % 7 == 0) p.Set(x, y, 0x8E877C);
  p.Fill(32, 32, 16, 32, 0x5A3E2A);  // sleeper wood
  p.Fill(48, 32, 16, 16, 0x9A9AA0);  // rail head
  p.Fill(48, 48, 16, 16, 0x4A3A30);  // rusty rail web
  return p;
}

}  // namespace

ObjectKind TrackBed() {
  const float len = static_cast<float>(route::kSegmentLength);
  // The grass and the ballast keep a texel off their cells' edges along the track: filtered at a
  // piece's ends, the rows beyond (the next cell, or the picture's far edge by the repeat) drew a
  // brown seam across the ground every 25 m.
  const Uv grass = Cell(0, 1, 64, 30), ballast = Cell(0, 33, 32, 30), sleeper = Cell(32, 32, 16, 32),
           head = Cell(48, 32, 16, 16), web = Cell(48, 48, 16, 16);
  MeshBuilder b;
  // Rail tops at z = 0; ballast crest 0.2 m below, the ground 0.6 m below.
  constexpr float kGround = -0.6f, kCrest = -0.2f;
  const float far = 70.0f;
  const float t2 = -static_cast<float>(route::kTrackSpacing);
  b.Quad({-far, 0, kGround}, {far, 0, kGround}, {far, len, kGround}, {-far, len, kGround}, grass);
  for (const float c : {0.0f, t2}) {
    b.Quad({c - 1.6f, 0, kCrest + 0.01f}, {c + 1.6f, 0, kCrest + 0.01f}, {c + 1.6f, len, kCrest + 0.01f},
           {c - 1.6f, len, kCrest + 0.01f}, ballast);
    b.Quad({c + 1.6f, 0, kCrest}, {c + 2.8f, 0, kGround + 0.01f}, {c + 2.8f, len, kGround + 0.01f},
           {c + 1.6f, len, kCrest}, ballast);
    b.Quad({c - 2.8f, 0, kGround + 0.01f}, {c - 1.6f, 0, kCrest}, {c - 1.6f, len, kCrest},
           {c - 2.8f, len, kGround + 0.01f}, ballast);
    for (float y = 0.25f; y < len; y += 0.55f)
      b.Box({c - 1.35f, y - 0.12f, kCrest}, {c + 1.35f, y + 0.12f, kCrest + 0.05f}, sleeper);
    for (const float r : {-0.76f, 0.76f}) {
      b.Box({c + r - 0.035f, 0, kCrest + 0.05f}, {c + r + 0.035f, len, -0.02f}, web);
      b.Quad({c + r - 0.036f, 0, 0}, {c + r + 0.036f, 0, 0}, {c + r + 0.036f, len, 0}, {c + r - 0.036f, len, 0}, head);
    }
  }
  return {{"ptrac"}, "ptrac", false, b.Model(), {}, TrackBedPicture(), {}, {}, false};
}

}  // namespace demoworld::world
