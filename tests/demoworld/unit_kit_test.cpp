// The locomotive-unit kit of the demo world: placements as the engine turns, the sample unit's
// models read by the engine's own DMD reader (faces outward, parts at the origin, mountings in
// place, dial marks under the needle), its textures and WAV files (valid, loops seamless), and its
// panel page with the terminal strips at the pin places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DMD_MultyMesh.h"
#include "engine/Textures_decode.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/sound_sink.h"
#include "tests/demoworld/sample_unit.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/panel_picture.h"
#include "tools/demoworld/unit_kit.h"
#include "tools/pagelayout/page_layout.h"

namespace {

namespace fs = std::filesystem;
namespace kit = demoworld::kit;
using demoworld::Vec3;

float Distance(const Vec3& a, const Vec3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// ---- Placements ----

// glRotatef(angle, axis) by Rodrigues' formula: the engine's turns, built independently.
Vec3 GlRotate(const Vec3& v, float degrees, const Vec3& axis) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  const Vec3& k = axis;
  const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
  const Vec3 kxv{k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  Vec3 r;
  for (int i = 0; i < 3; ++i) r[i] = static_cast<float>(v[i] * c + kxv[i] * s + k[i] * kv * (1 - c));
  return r;
}

// Position3D, RotateX, RotateY, RotateZ applied to a model point, as the matrix stack does it.
Vec3 EngineDraws(const kit::Pose& p, Vec3 v) {
  v = GlRotate(v, p.Z, {0, 0, -1});
  v = GlRotate(v, p.Y, {0, -1, 0});
  v = GlRotate(v, p.X, {-1, 0, 0});
  return {v[0] + p.At[0], v[1] + p.At[1], v[2] + p.At[2]};
}

TEST(UnitKitPlace, TurnsAsTheEngineDoes) {
  const kit::Pose poses[] = {{{0, 0, 0}, 90, 0, 0},
                             {{0, 0, 0}, 0, 90, 0},
                             {{0, 0, 0}, 0, 0, 90},
                             {{1, 2, 3}, -23, 0, 40},
                             {{0.5f, 7, 2.8f}, 20.5f, -60, 0},
                             {{-1, 0, 4}, 33, 71, -128}};
  const Vec3 points[] = {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0.1f, -0.2f, 0.3f}};
  for (const auto& pose : poses)
    for (const auto& v : points) {
      const Vec3 want = EngineDraws(pose, v), got = kit::Place(pose)(v);
      EXPECT_LT(Distance(want, got), 1e-5f) << "pose " << pose.X << " " << pose.Y << " " << pose.Z;
    }
  // Plain facts of the engine's turns: RotateX tips +Z forward, RotateZ swings -Y to -X.
  EXPECT_LT(Distance(kit::Place(kit::Pose{{0, 0, 0}, 90})({0, 0, 1}), {0, 1, 0}), 1e-6f);
  EXPECT_LT(Distance(kit::Place(kit::Pose{{0, 0, 0}, 0, 0, 90})({0, -1, 0}), {-1, 0, 0}), 1e-6f);
}

TEST(UnitKitPlace, NestedBlocksCompose) {
  // A block turned by Z 15 at a point, a part turned by X 32.5 and Y 40 inside it.
  const kit::Pose outer{{0.96f, 7.456f, 3.186f}, 0, 0, 15}, inner{{0, 0, 0}, 32.5f, 40, 0};
  const Vec3 v{0.01f, -0.006f, 0.04f};
  const Vec3 want = EngineDraws(outer, EngineDraws(inner, v));
  EXPECT_LT(Distance((kit::Place(outer) * kit::Place(inner))(v), want), 1e-5f);
}

// ---- The sample unit's files ----

class SampleUnitFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<orvtest::TempDir>();
    demoworld::Out out(dir_->Path());
    ASSERT_TRUE(demoworld::RunSteps(out, {"SampleUnit"}));
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static std::string Bytes(const std::string& rel) { return orvtest::ReadFileBytes(dir_->Path() / rel); }

  static vx::TGLMultyMesh Read(const std::string& rel) {
    vx::TGLMultyMesh model;
    std::string why;
    EXPECT_TRUE(vx::ReadDmd(Bytes(rel), false, model, &why)) << rel << ": " << why;
    return model;
  }

  static std::vector<Vec3> Points(const vx::TGLMultyMesh& m) {
    std::vector<Vec3> v;
    if (!m.Meshes.empty())
      for (const auto& p : m.Meshes[0]->Vertices) v.push_back({p.X, p.Y, p.Z});
    return v;
  }

  static std::unique_ptr<orvtest::TempDir> dir_;
};
std::unique_ptr<orvtest::TempDir> SampleUnitFiles::dir_;

const char* const kModels[] = {"cab_pult.dmd",      "kontroller.dmd", "reversivka.dmd", "tumb.dmd",
                               "strelka_black.dmd", "pss.dmd",        "kuzov.dmd",      "lights.dmd"};

TEST_F(SampleUnitFiles, EveryModelReadsWithTheEnginesReader) {
  for (const char* name : kModels) {
    const auto m = Read(std::string("data/sample/001/") + name);
    ASSERT_EQ(m.Meshes.size(), 1u) << name;
    EXPECT_GT(m.Meshes[0]->FaceCount, 0) << name;
    EXPECT_TRUE(m.Textured) << name;
    // Texture coordinates stay on the picture.
    for (const auto& t : m.TexVertices) {
      EXPECT_GE(t.U, 0.0f) << name;
      EXPECT_LE(t.U, 1.0f) << name;
      EXPECT_GE(t.V, 0.0f) << name;
      EXPECT_LE(t.V, 1.0f) << name;
    }
  }
  // DMD text is written with CR LF line ends.
  const std::string text = Bytes("data/sample/001/tumb.dmd");
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST_F(SampleUnitFiles, MovingPartsAreBuiltAtTheirPivot) {
  // Each part lies within its own size of the origin, so the unit's transforms turn it in place;
  // a part built at its cab place would lie metres away.
  for (const char* name : {"kontroller.dmd", "reversivka.dmd", "tumb.dmd", "strelka_black.dmd", "pss.dmd"}) {
    const auto points = Points(Read(std::string("data/sample/001/") + name));
    ASSERT_FALSE(points.empty()) << name;
    float far = 0, near = 1e9f;
    for (const auto& p : points) {
      far = std::max(far, Distance(p, {0, 0, 0}));
      near = std::min(near, Distance(p, {0, 0, 0}));
    }
    EXPECT_LT(far, 0.25f) << name;
    EXPECT_LT(near, 0.02f) << name << " does not reach its pivot";
  }
  // The handle's shaft stands on the turning axis: turning it moves the knob, not the shaft.
  for (const auto& p : Points(Read("data/sample/001/kontroller.dmd")))
    if (p[2] < 0.03f) {
      EXPECT_LT(std::hypot(p[0], p[1]), 0.012f);
    }
}

TEST_F(SampleUnitFiles, MountingsSitWhereTheDrawingPutsTheParts) {
  const auto shell = Points(Read("data/sample/001/cab_pult.dmd"));
  auto nearest = [&](const Vec3& q) {
    float best = 1e9f;
    for (const auto& p : shell) best = std::min(best, Distance(p, q));
    return best;
  };
  // The dial face's centre lies a little in front of the gauge's place, on its axis.
  EXPECT_LT(nearest(kit::Place(sample_unit::kBrakeGauge)({0, -0.002f, 0})), 1e-4f);
  EXPECT_LT(nearest(kit::Place(sample_unit::kPipeGauge)({0, -0.002f, 0})), 1e-4f);
  // The handle bases are round the pivots in the desk's plane (the pivot is their centre).
  EXPECT_LT(nearest(kit::Place(sample_unit::kController)({0, 0, 0.006f})), 1e-4f);
  EXPECT_LT(nearest(kit::Place(sample_unit::kReverser)({0, 0, 0.006f})), 1e-4f);
}

// Faces of the engine's reading of a model, with their normals and centres.
struct Face {
  Vec3 Centre, Normal;
};
std::vector<Face> Faces(const vx::TGLMultyMesh& m) {
  std::vector<Face> out;
  const auto& mesh = *m.Meshes[0];
  for (std::size_t f = 0; f < mesh.Faces.size(); ++f) {
    const auto& F = mesh.Faces[f];
    const auto& a = mesh.Vertices[static_cast<std::size_t>(F.A)];
    const auto& b = mesh.Vertices[static_cast<std::size_t>(F.B)];
    const auto& c = mesh.Vertices[static_cast<std::size_t>(F.C)];
    const auto& n = mesh.FaceNormals[f];
    out.push_back({{(a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3, (a.Z + b.Z + c.Z) / 3}, {n.X, n.Y, n.Z}});
  }
  return out;
}

TEST(UnitKitCab, TheRoomFacesInward) {
  // Walls, floor and ceiling turn their lit side to the driver; nothing of the room's fittings
  // shows its back on them.
  const kit::CabRoom room{.Back = 6.0f, .Front = 8.0f, .Floor = 2.15f, .Ceiling = 4.15f};
  kit::Texture texture;
  kit::Cab cab(texture, room);
  vx::TGLMultyMesh m;
  ASSERT_TRUE(vx::ReadDmd(demoworld::WriteDmd(cab.ShellShape().Model()), false, m));
  int checked = 0;
  for (const Face& f : Faces(m)) {
    const Vec3& c = f.Centre;
    Vec3 inward{0, 0, 0};
    if (std::fabs(c[2] - room.Floor) < 1e-4f) inward = {0, 0, 1};
    if (std::fabs(c[2] - room.Ceiling) < 1e-4f) inward = {0, 0, -1};
    if (std::fabs(c[0] - room.Left) < 1e-4f) inward = {1, 0, 0};
    if (std::fabs(c[0] - room.Right) < 1e-4f) inward = {-1, 0, 0};
    if (std::fabs(c[1] - room.Back) < 1e-4f) inward = {0, 1, 0};
    if (std::fabs(c[1] - room.Front) < 1e-4f) inward = {0, -1, 0};
    if (inward == Vec3{0, 0, 0}) continue;
    ++checked;
    const float dot = f.Normal[0] * inward[0] + f.Normal[1] * inward[1] + f.Normal[2] * inward[2];
    EXPECT_GT(dot, 0.99f) << "face at " << c[0] << " " << c[1] << " " << c[2];
  }
  EXPECT_GT(checked, 10);
}

TEST(UnitKitShapes, SolidsFaceOutward) {
  // Every face of a closed solid turns away from the solid's middle.
  kit::Shape box, cylinder, cone, ball, prism;
  box.Box({-1, -2, 0}, {1, 2, 1}, kit::Paint::Steel);
  cylinder.Cylinder({0.2f, 0.1f, 0}, {1.2f, 0.8f, 0.4f}, 0.3f, kit::Paint::Steel);
  cone.Cylinder({0, 0, 0}, {0, 0, 1}, 0.5f, 0, kit::Paint::Steel);
  ball.Ball({1, 1, 1}, 0.5f, kit::Paint::Steel);
  // A desk-like outline, given clockwise (the extrusion accepts either way round).
  prism.Extrude({{7.4f, 2.1f}, {7.4f, 2.6f}, {7.8f, 2.8f}, {8.0f, 3.0f}, {8.0f, 2.1f}}, 0.1f, 1.4f, kit::Paint::DeskTop,
                kit::Paint::Desk);
  const std::pair<const char*, const kit::Shape*> shapes[] = {
      {"box", &box}, {"cylinder", &cylinder}, {"cone", &cone}, {"ball", &ball}, {"prism", &prism}};
  for (const auto& [name, shape] : shapes) {
    vx::TGLMultyMesh m;
    ASSERT_TRUE(vx::ReadDmd(demoworld::WriteDmd(shape->Model()), false, m)) << name;
    Vec3 mid{0, 0, 0};
    for (const auto& v : shape->Vertices())
      for (int i = 0; i < 3; ++i) mid[i] += v[i] / static_cast<float>(shape->Vertices().size());
    for (const Face& f : Faces(m)) {
      const float dot = f.Normal[0] * (f.Centre[0] - mid[0]) + f.Normal[1] * (f.Centre[1] - mid[1]) +
                        f.Normal[2] * (f.Centre[2] - mid[2]);
      if (std::hypot(f.Normal[0], f.Normal[1], f.Normal[2]) < 0.5f) continue;  // a pole's sliver
      EXPECT_GT(dot, 0) << name << " face at " << f.Centre[0] << " " << f.Centre[1] << " " << f.Centre[2];
    }
  }
}

TEST_F(SampleUnitFiles, TheCabFitsInsideTheBody) {
  // The interior drawn with the body from outside stays within the body's walls and roof.
  const auto body = Points(Read("data/sample/001/kuzov.dmd"));
  float bx = 0, by0 = 1e9f, by1 = -1e9f, bz = 0;
  for (const auto& p : body) {
    bx = std::max(bx, std::fabs(p[0]));
    by0 = std::min(by0, p[1]);
    by1 = std::max(by1, p[1]);
    bz = std::max(bz, p[2]);
  }
  EXPECT_NEAR(bx, 1.56f, 0.1f);  // half the width, handrails included
  for (const auto& p : Points(Read("data/sample/001/cab_pult.dmd"))) {
    ASSERT_LT(std::fabs(p[0]), 1.5f);
    ASSERT_GT(p[1], by0);
    ASSERT_LT(p[1], by1);
    ASSERT_LT(p[2], bz);
  }
}

// A picture as the engine uploads it, with its alpha when the file has one. The engine sends a
// model's texture point (u, v) as (u, 1 - v): v = 1 is the first row uploaded.
struct Pixels {
  int W = 0, H = 0;
  std::vector<std::uint8_t> Rgba;
  std::uint32_t Rgb(int x, int y) const {
    const std::uint8_t* p = &Rgba[(static_cast<std::size_t>(y) * W + x) * 4];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
  int Alpha(int x, int y) const { return Rgba[(static_cast<std::size_t>(y) * W + x) * 4 + 3]; }
};

// A TGA as the engine uploads it: rows in file order, whatever its header says.
Pixels FromTga(const std::string& bytes) {
  vx::TgaImage img;
  EXPECT_EQ(vx::DecodeTga(bytes, img), vx::TgaStatus::Ok);
  Pixels p{img.width, img.height, {}};
  for (std::size_t i = 0; i < img.pixels.size(); i += static_cast<std::size_t>(img.channels))
    p.Rgba.insert(p.Rgba.end(), {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2],
                                 img.channels == 4 ? img.pixels[i + 3] : std::uint8_t{255}});
  return p;
}

Pixels FromBmp(const std::string& bytes) {
  vx::Picture pic;
  std::string why;
  EXPECT_TRUE(vx::DecodeBmp(bytes, pic, &why)) << why;
  Pixels p{pic.width, pic.height, {}};
  for (std::size_t i = 0; i < pic.rgb.size(); i += 3)
    p.Rgba.insert(p.Rgba.end(), {pic.rgb[i], pic.rgb[i + 1], pic.rgb[i + 2], 255});
  return p;
}

// The pixel a texture point (u, v) stands for.
std::uint32_t Texel(const Pixels& p, float u, float v) {
  const int x = std::clamp(static_cast<int>(u * p.W), 0, p.W - 1),
            y = std::clamp(static_cast<int>((1 - v) * p.H), 0, p.H - 1);
  return p.Rgb(x, y);
}

bool Dark(std::uint32_t c) {
  return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 200;
}

TEST_F(SampleUnitFiles, KitTextureKeepsGlassTranslucent) {
  const Pixels t = FromTga(Bytes("data/sample/001/cab_pult.tga"));
  ASSERT_EQ(t.W, 512);
  ASSERT_EQ(t.H, 512);
  auto alphaOf = [&](kit::Paint paint) {
    const kit::Uv uv = kit::PaintUv(paint);
    return t.Alpha(static_cast<int>((uv.U0 + uv.U1) / 2 * 512), static_cast<int>((1 - (uv.V0 + uv.V1) / 2) * 512));
  };
  EXPECT_LT(alphaOf(kit::Paint::Glass), 128);
  EXPECT_EQ(alphaOf(kit::Paint::Desk), 255);
  EXPECT_EQ(alphaOf(kit::Paint::KnobYellow), 255);
}

TEST(UnitKitTexture, TgaAndBmpReachTheModelTheSameWayUp) {
  // The engine uploads BMP rows top first and TGA rows in file order; the kit's files of either
  // kind must put the same texel under the same texture point.
  kit::Texture texture;
  texture.AddDial({});
  const demoworld::Picture pic = texture.Draw();
  const Pixels tga = FromTga(kit::Encoded("cab.tga", pic)), bmp = FromBmp(kit::Encoded("cab.bmp", pic));
  ASSERT_EQ(tga.W, bmp.W);
  ASSERT_EQ(tga.H, bmp.H);
  int differ = 0;
  for (int y = 0; y < tga.H; ++y)
    for (int x = 0; x < tga.W; ++x) differ += tga.Rgb(x, y) != bmp.Rgb(x, y) ? 1 : 0;
  EXPECT_EQ(differ, 0);
}

// The texture point under a point of the shape's surface, from the triangle it lies in (those
// lying in the plane through `origin` square to `normal`, a little in front of it).
std::array<float, 2> UvAt(const demoworld::DmdModel& m, const Vec3& p, const Vec3& origin, const Vec3& normal,
                          float depth) {
  auto dot = [](const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  auto sub = [](const Vec3& a, const Vec3& b) { return Vec3{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
  const auto& mesh = m.Meshes[0];
  for (std::size_t f = 0; f < mesh.Faces.size(); ++f) {
    const auto& F = mesh.Faces[f];
    const Vec3 a = mesh.Vertices[static_cast<std::size_t>(F[0])], b = mesh.Vertices[static_cast<std::size_t>(F[1])],
               c = mesh.Vertices[static_cast<std::size_t>(F[2])];
    bool inPlane = true;
    for (const Vec3& v : {a, b, c}) inPlane = inPlane && std::fabs(dot(sub(v, origin), normal) - depth) < 1e-4f;
    if (!inPlane) continue;
    // Barycentric co-ordinates of p in the triangle.
    const Vec3 e1 = sub(b, a), e2 = sub(c, a), q = sub(p, a);
    const float d11 = dot(e1, e1), d12 = dot(e1, e2), d22 = dot(e2, e2), q1 = dot(q, e1), q2 = dot(q, e2);
    const float den = d11 * d22 - d12 * d12;
    const float l1 = (d22 * q1 - d12 * q2) / den, l2 = (d11 * q2 - d12 * q1) / den;
    if (l1 < -1e-4f || l2 < -1e-4f || l1 + l2 > 1 + 1e-4f) continue;
    const auto& T = m.TexFaces[f];
    std::array<float, 2> uv{};
    for (std::size_t k = 0; k < 2; ++k)
      uv[k] = m.TexVertices[static_cast<std::size_t>(T[0])][k] * (1 - l1 - l2) +
              m.TexVertices[static_cast<std::size_t>(T[1])][k] * l1 +
              m.TexVertices[static_cast<std::size_t>(T[2])][k] * l2;
    return uv;
  }
  ADD_FAILURE() << "no face under " << p[0] << " " << p[1] << " " << p[2];
  return {0, 0};
}

TEST(UnitKitDial, MarksLieUnderTheNeedle) {
  // A gauge built by the cab builder and its needle turned as the unit's drawing turns it (about
  // Y, or about X): at every numbered value the needle's tip points at a mark of the face,
  // half-way between two marks at bare face. The same for a scale that widens toward its end.
  const kit::Dial linear{.Min = 0, .Max = 10, .Major = 1, .Minor = 0.5f, .ZeroAngle = 46, .DegreesPerUnit = -26.7f};
  const kit::Dial widening{.Min = 0,
                           .Max = 10,
                           .Major = 1,
                           .Minor = 0.5f,
                           .ZeroAngle = 112,
                           .DegreesPerUnit = -22,
                           .DegreesPerUnitSquared = -0.8f};
  for (const kit::Dial& dial : {linear, widening})
    for (kit::Axis axis : {kit::Axis::Y, kit::Axis::X}) {
      kit::Texture texture;
      kit::Cab cab(texture, {});
      const kit::Pose at{{0.3f, 30, 5}, 20.5f, 0, 15};  // away from the room, tilted and turned
      const float r = 0.05f;
      const kit::Shape needle = cab.Gauge(at, r, dial, {.Length = 0.045f}, axis);
      const demoworld::DmdModel shell = cab.ShellShape().Model();
      const Pixels pic = FromBmp(texture.Draw().Bmp());
      Vec3 tip{0, 0, 0};
      for (const auto& v : needle.Vertices())
        if (std::hypot(v[0], v[1], v[2]) > std::hypot(tip[0], tip[1], tip[2])) tip = v;
      const kit::Place place(at);
      const Vec3 centre = place({0, 0, 0});
      const Vec3 normal = place.Turn(axis == kit::Axis::Y ? Vec3{0, -1, 0} : Vec3{-1, 0, 0});

      // Dark texels among the 3 x 3 round the point of the face under the tip at `value`.
      auto darkUnderTip = [&](float value) {
        const float angle = dial.ZeroAngle + dial.DegreesPerUnit * value + dial.DegreesPerUnitSquared * value * value;
        const kit::Pose turned = axis == kit::Axis::Y ? kit::Pose{{0, 0, 0}, 0, angle, 0} : kit::Pose{{0, 0, 0}, angle};
        const Vec3 t = (place * kit::Place(turned))(tip);
        // Onto the face's plane, then in to 0.8 of the radius, where the marks are.
        Vec3 d{t[0] - centre[0], t[1] - centre[1], t[2] - centre[2]};
        const float along = d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2];
        for (int i = 0; i < 3; ++i) d[i] -= along * normal[i];
        const float k = 0.8f * r / std::hypot(d[0], d[1], d[2]);
        const Vec3 p{centre[0] + d[0] * k + normal[0] * 0.002f, centre[1] + d[1] * k + normal[1] * 0.002f,
                     centre[2] + d[2] * k + normal[2] * 0.002f};
        const auto uv = UvAt(shell, p, centre, normal, 0.002f);
        int dark = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) dark += Dark(Texel(pic, uv[0] + dx / 512.0f, uv[1] + dy / 512.0f)) ? 1 : 0;
        return dark;
      };
      for (float v = 0; v <= 10; v += 1) {
        EXPECT_GE(darkUnderTip(v), 2) << "no mark under the needle at " << v
                                      << (axis == kit::Axis::X ? " (X)" : " (Y)");
        if (v < 10) {
          EXPECT_EQ(darkUnderTip(v + 0.25f), 0) << "a mark off the scale at " << v + 0.25f;
        }
      }
    }
}

// ---- Sounds ----

struct Wav {
  std::vector<double> S;  // -1..1
};

Wav ReadWav(const std::string& bytes, const std::string& name) {
  PcmSound pcm;
  const std::string why = DecodeWav(bytes, pcm);
  EXPECT_EQ(why, "") << name;
  EXPECT_EQ(pcm.Channels, 1) << name;
  EXPECT_EQ(pcm.BitsPerSample, 16) << name;
  EXPECT_EQ(pcm.SampleRate, 22050u) << name;
  Wav w;
  for (std::size_t i = 0; i + 1 < pcm.Data.size(); i += 2)
    w.S.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(pcm.Data[i]) |
                                            (static_cast<std::uint8_t>(pcm.Data[i + 1]) << 8)) /
                  32768.0);
  return w;
}

double Rms(const std::vector<double>& s, std::size_t from, std::size_t n) {
  double sum = 0;
  for (std::size_t i = from; i < from + n; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(n));
}

// Whether the sound runs on from its end into its start as it runs on anywhere else: the step
// across the loop point is no larger than the largest step inside the sound, and the level
// changes there no more than it does between any two neighbouring stretches of it.
testing::AssertionResult LoopsSeamlessly(const std::vector<double>& s) {
  constexpr std::size_t n = 1102;  // 50 ms
  if (s.size() < 8 * n) return testing::AssertionFailure() << "shorter than 0.4 s";
  double largest = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) largest = std::max(largest, std::fabs(s[i + 1] - s[i]));
  const double seam = std::fabs(s.front() - s.back());
  if (seam > largest * 1.02 + 1e-3)
    return testing::AssertionFailure() << "the loop point jumps by " << seam << " (largest step " << largest << ")";
  auto change = [](double a, double b) { return std::max(a, b) / std::max(std::min(a, b), 1e-6); };
  double within = 1;
  for (std::size_t i = 0; i + 2 * n <= s.size(); i += n)
    within = std::max(within, change(Rms(s, i, n), Rms(s, i + n, n)));
  const double across = change(Rms(s, s.size() - n, n), Rms(s, 0, n));
  if (across > std::max(1.25, within * 1.1))
    return testing::AssertionFailure() << "the level changes by " << across << " at the loop point, at most " << within
                                       << " elsewhere";
  return testing::AssertionSuccess();
}

TEST(UnitKitSound, TheSeamCheckCatchesBrokenLoops) {
  // A tone of broken periods clicks; a sound that swells jumps in level at the loop point.
  std::vector<double> tone(22050), whole(22050), swell(22050);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const double t = static_cast<double>(i) / 22050;
    tone[i] = 0.5 * std::sin(2 * std::numbers::pi * 440.25 * t);
    whole[i] = 0.5 * std::sin(2 * std::numbers::pi * 440 * t);
    swell[i] = (0.2 + 0.6 * t) * std::sin(2 * std::numbers::pi * 440 * t);
  }
  EXPECT_FALSE(LoopsSeamlessly(tone));
  EXPECT_TRUE(LoopsSeamlessly(whole));
  EXPECT_FALSE(LoopsSeamlessly(swell));
}

TEST_F(SampleUnitFiles, LoopedSoundsAreSeamless) {
  for (const char* name : {"diesel0", "diesel1", "diesel2", "diesel3", "compressor", "tifon", "svistok"}) {
    const Wav w = ReadWav(Bytes(std::string("data/sound/sample/") + name + ".wav"), name);
    EXPECT_TRUE(LoopsSeamlessly(w.S)) << name;
    EXPECT_GT(Rms(w.S, 0, w.S.size()), 0.05) << name << " is nearly silent";
  }
}

TEST_F(SampleUnitFiles, DieselStagesGrowLouder) {
  // Each load stage is louder than the one below: the unit's stages must be told apart.
  double last = 0;
  for (const char* name : {"diesel0", "diesel1", "diesel2", "diesel3"}) {
    const Wav w = ReadWav(Bytes(std::string("data/sound/sample/") + name + ".wav"), name);
    const double level = Rms(w.S, 0, w.S.size());
    EXPECT_GT(level, last) << name;
    last = level;
  }
}

TEST(UnitKitSound, EveryLoopOfTheKitIsSeamless) {
  const std::pair<const char*, std::string> loops[] = {{"diesel 2-stroke", kit::DieselSound(750, 0.5, 16, true)},
                                                       {"turbo", kit::TurboSound(1800)},
                                                       {"compressor", kit::CompressorSound(5.5)},
                                                       {"horn", kit::HornSound(305)},
                                                       {"whistle", kit::WhistleSound(1333)},
                                                       {"fans", kit::FanSound(97)},
                                                       {"motor", kit::MotorWhineSound(437)},
                                                       {"hum", kit::HumSound()},
                                                       {"air", kit::AirHissSound()},
                                                       {"running", kit::RunningSound()},
                                                       {"squeal", kit::SquealSound()},
                                                       {"pump", kit::PumpSound()}};
  for (const auto& [name, wav] : loops) EXPECT_TRUE(LoopsSeamlessly(ReadWav(wav, name).S)) << name;
}

TEST(UnitKitSound, OneShotSoundsStartAndEndInSilence) {
  const std::pair<const char*, std::string> shots[] = {{"start", kit::DieselStartSound(400)},
                                                       {"stop", kit::DieselStopSound(400)},
                                                       {"fans starting", kit::FanStartSound(120)},
                                                       {"click", kit::ClickSound()},
                                                       {"step", kit::StepSound()},
                                                       {"relay", kit::RelaySound()},
                                                       {"on", kit::BreakerSound(true)},
                                                       {"off", kit::BreakerSound(false)},
                                                       {"release", kit::BrakeReleaseSound()},
                                                       {"joint", kit::RailJointSound()},
                                                       {"blinds", kit::BlindsSound()},
                                                       {"door", kit::DoorSound()}};
  for (const auto& [name, wav] : shots) {
    const Wav w = ReadWav(wav, name);
    ASSERT_GT(w.S.size(), 100u) << name;
    EXPECT_LT(std::fabs(w.S.front()), 0.01) << name;
    EXPECT_LT(std::fabs(w.S.back()), 0.01) << name;
    EXPECT_GT(Rms(w.S, 0, w.S.size()), 0.02) << name << " is nearly silent";
  }
}

// ---- Pages and pins ----

TEST(UnitKitPins, LabelsKeepClearOfPinsAndOfEachOther) {
  const auto pins = sample_unit::PanelPins();
  const auto labels = kit::PinLabelPlaces(pins, 800, 600);
  ASSERT_EQ(labels.size(), pins.size());
  auto overlap = [](const kit::Rect& a, const kit::Rect& b) {
    return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
  };
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const auto& r = labels[i];
    EXPECT_TRUE(r.X >= 0 && r.Y >= 0 && r.X + r.W <= 800 && r.Y + r.H <= 600) << "label " << i;
    for (const auto& p : pins)
      EXPECT_FALSE(overlap(r, {p.X - p.Radius, p.Y - p.Radius, 2 * p.Radius + 1, 2 * p.Radius + 1}))
          << "label " << i << " covers the pin at " << p.X << "," << p.Y;
    for (std::size_t j = i + 1; j < labels.size(); ++j) EXPECT_FALSE(overlap(r, labels[j])) << i << " and " << j;
  }
  // At the page's edge a label moves inside rather than off the page.
  const auto edge = kit::PinLabelPlaces({{4, 4, 12345, 1, 7}}, 100, 100);
  EXPECT_GE(edge[0].X, 0);
  EXPECT_GE(edge[0].Y, 0);
}

TEST_F(SampleUnitFiles, PanelPageShowsAScrewAtEveryPin) {
  const Pixels page = FromBmp(Bytes("data/sample/panel.bmp"));
  ASSERT_EQ(page.W, 800);
  for (const auto& p : sample_unit::PanelPins()) {
    // Brass round the pin's centre (the slot crosses the centre itself).
    const std::uint32_t c = page.Rgb(p.X + 3, p.Y + 3);
    EXPECT_GT((c >> 16) & 0xFF, 150u) << p.X << "," << p.Y;
    EXPECT_LT(c & 0xFF, 120u) << p.X << "," << p.Y;
  }
  EXPECT_EQ(Bytes("data/sample/machinnoe.bmp").substr(0, 2), "BM");
}

TEST(UnitKitPins, PinFilesReadAsTheSimulatorReadsThem) {
  // The places and nodes the kit draws are those the simulator registers from the same file.
  orvtest::TempDir dir;
  demoworld::Out out(dir.Path());
  out.Bytes("data/x/x_pins.tab",
            "pin\t2\t120\t200\t7\t3101\r\npin\t2\t146\t200\t7\t999\r\n\r\n"
            "pingroup\t1\t5\t3\r\npin\t3\t300\t40\t6\t481\t482\r\npin\t3\t330\t40\t6\t483\r\n"
            "pindead\t4\t50\t60\t7\t15261\t20\t0\r\n");
  const auto pins = kit::ReadPinFile(out, "data/x/x_pins.tab");
  ResetCircuitTables();
  std::string why;
  ASSERT_TRUE(LoadTerminalPins((dir.Path() / "data/x/x_pins.tab").string(), {[](int, int) { return 1; }}, &why)) << why;
  ASSERT_EQ(pins.size(), static_cast<std::size_t>(TerminalPinCount));
  for (std::size_t i = 0; i < pins.size(); ++i) {
    const TTerminalPin& t = TerminalPins[i + 1];
    EXPECT_EQ(pins[i].X, t.X) << i;
    EXPECT_EQ(pins[i].Y, t.Y) << i;
    EXPECT_EQ(pins[i].Page, t.Page) << i;
    EXPECT_EQ(pins[i].Radius, t.Radius) << i;
    EXPECT_EQ(pins[i].Element, t.ElementId) << i;
  }
  ResetCircuitTables();

  out.Bytes("data/x/bad_pins.tab", "pin\t1\t2\t3\t4\t7\npin\t1\tzwei\t3\t4\t7\n");
  try {
    kit::ReadPinFile(out, "data/x/bad_pins.tab");
    ADD_FAILURE() << "a malformed pin record was read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  EXPECT_THROW(kit::ReadPinFile(out, "data/x/none_pins.tab"), std::runtime_error);
}

TEST(UnitKitPictures, PlanPicturesKeyTheirBackgroundOut) {
  // Lamps and bogies are loaded with the colour key pure blue: their corners must be that blue,
  // and their lit and dark states must differ where the lamp is.
  constexpr std::uint32_t kKey = 0x0000FF;
  const auto lamps = kit::IndicatorLampPictures(0x40d040);
  for (const auto& p : lamps) {
    EXPECT_EQ(p.At(0, 0), kKey);
    EXPECT_EQ(p.At(p.Width() - 1, p.Height() - 1), kKey);
  }
  EXPECT_NE(lamps[0].At(16, 20), lamps[1].At(16, 20));
  EXPECT_NE(lamps[1].At(16, 20), lamps[2].At(16, 20));
  const demoworld::Picture bogie = kit::BogiePicture(560, 100, 3);
  EXPECT_EQ(bogie.At(0, 0), kKey);
  EXPECT_EQ(bogie.At(559, 0), kKey);
  int drawn = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 560; ++x) drawn += bogie.At(x, y) != kKey ? 1 : 0;
  EXPECT_GT(drawn, 560 * 100 / 10);
  // Applied and released handbrakes tell apart.
  const demoworld::Picture on = kit::HandbrakePicture(true), off = kit::HandbrakePicture(false);
  int differ = 0;
  for (int y = 0; y < on.Height(); ++y)
    for (int x = 0; x < on.Width(); ++x) differ += on.At(x, y) != off.At(x, y) ? 1 : 0;
  EXPECT_GT(differ, 50);
}

// ---- Writing ----

TEST(UnitKitFiles, SharedFilesMayRepeatOnlyWithTheSameBytes) {
  orvtest::TempDir dir;
  demoworld::Out out(dir.Path());
  out.Shared("data/sound/chs4/brake_scr.wav", "abc");
  EXPECT_NO_THROW(out.Shared("Data/Sound/chs4/brake_scr.wav", "abc"));
  EXPECT_THROW(out.Shared("data/sound/chs4/brake_scr.wav", "abd"), std::runtime_error);
  EXPECT_THROW(out.Bytes("data/sound/chs4/brake_scr.wav", "abc"), std::runtime_error);
  out.Bytes("data/x.bmp", "1");
  EXPECT_THROW(out.Shared("data/x.bmp", "1"), std::runtime_error);
}

TEST(UnitKitFiles, ModelsGoToEveryNumberFolder) {
  orvtest::TempDir dir;
  demoworld::Out out(dir.Path());
  kit::UnitFiles files(out, "m62", {"001", "002", ""});
  files.Model("tumb.dmd", kit::ToggleModel({}));
  for (const char* rel : {"data/m62/001/tumb.dmd", "data/m62/002/tumb.dmd", "data/m62/tumb.dmd"})
    EXPECT_TRUE(fs::exists(dir.Path() / rel)) << rel;
  EXPECT_THROW(files.Model("empty.dmd", kit::Shape()), std::invalid_argument);
  EXPECT_THROW(files.Picture("plan.png", demoworld::Picture(4, 4)), std::invalid_argument);
  EXPECT_THROW(files.Sound("../../escape.wav", "x"), std::invalid_argument);
}

TEST(UnitKitShapes, FramesHoldThePartInEachPose) {
  // A packet switch shown by the frame of its position: frame k turned by 45 × k.
  std::vector<kit::Shape> poses;
  for (int k = 0; k < 4; ++k) poses.push_back(kit::Placed(kit::RotaryModel({}), kit::Pose{{0, 0, 0}, 0, 0, 45.0f * k}));
  vx::TGLMultyMesh m;
  ASSERT_TRUE(vx::ReadDmd(demoworld::WriteDmd(kit::Frames(poses)), false, m));
  ASSERT_EQ(m.Meshes.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    // The pointer mark's corner, found by its place in the first frame, turns with the frame.
    const auto& v = m.Meshes[static_cast<std::size_t>(k)]->Vertices;
    const auto& first = poses[0].Vertices();
    std::size_t far = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
      if (std::hypot(first[i][0], first[i][1]) > std::hypot(first[far][0], first[far][1])) far = i;
    const Vec3 want = kit::Place(kit::Pose{{0, 0, 0}, 0, 0, 45.0f * k})(first[far]);
    EXPECT_LT(Distance({v[far].X, v[far].Y, v[far].Z}, want), 1e-5f) << "frame " << k;
  }
  EXPECT_THROW(kit::Frames({kit::RotaryModel({}), kit::ToggleModel({})}), std::logic_error);
}

TEST(UnitKitTexture, AFullTextureIsAnErrorNotAnOverlap) {
  kit::Texture t;
  for (int i = 0; i < 20; ++i) t.AddDial({});
  EXPECT_THROW(t.AddDial({}), std::length_error);
  for (int i = 0; i < 4; ++i) t.AddLabel("x");
  EXPECT_THROW(t.AddLabel("x"), std::length_error);
  kit::Texture u;
  for (int i = 0; i < 15; ++i) u.AddDial({});
  for (int i = 0; i < 16; ++i) u.AddLabel("x");
  EXPECT_THROW(u.AddLabel("x"), std::length_error);
  EXPECT_THROW(u.AddDial({}), std::length_error);
}

// An item of page 1 of a layout table, with its name.
pagelayout::Item PageItem(pagelayout::Kind what, int x, int y, int w, int h, std::uint32_t id = 0,
                          std::string name = {}) {
  pagelayout::Item i = pagelayout::MakeItem(what, 1, x, y, w, h, id);
  i.Name = std::move(name);
  return i;
}

TEST(UnitKitPanelPages, LayoutTablesKeepNamesAndWheels) {
  pagelayout::Layout layout;
  layout.TypeCode = 523;
  layout.Pages.push_back({1, 0, "data\\chs4\\machinnoe.bmp", 1100, 600});
  const pagelayout::Item breaker = PageItem(pagelayout::Kind::Breaker, 10, 0, 43, 108, 8010, "АЗВ баттареи");
  pagelayout::Item wheel = PageItem(pagelayout::Kind::Wheel, 300, 500, 0, 0);
  wheel.File = "data\\chs4\\koleso.bmp";
  wheel.Text = "Data\\loc\\kolodka.bmp";
  layout.Items = {breaker, wheel};
  pagelayout::Layout back;
  std::string error;
  ASSERT_TRUE(pagelayout::Read(pagelayout::Write(layout), back, error)) << error;
  ASSERT_EQ(back.Items.size(), 2u);
  EXPECT_EQ(back.Items[0].Name, "АЗВ баттареи");
  EXPECT_EQ(kit::PanelItemName(back.Items[0]), "АЗВ баттареи");
  EXPECT_EQ(back.Items[1].What, pagelayout::Kind::Wheel);
  EXPECT_EQ(back.Items[1].Text, "Data\\loc\\kolodka.bmp");
  // A device without a name of its own keeps its kind and number.
  back.Items[0].Name.clear();
  EXPECT_EQ(kit::PanelItemName(back.Items[0]), "Автомат 8010");
  // A record of the table without its name field is refused with the line named.
  EXPECT_FALSE(pagelayout::Read("unit\t523\nitem\t1\tbreaker\t0\t0\t43\t108\t8010\t0.68\t0\t\t\n", back, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(UnitKitPanelPages, NamesAreShortenedWordByWordKeepingNumbers) {
  EXPECT_EQ(kit::ShortenedNames("Лампы буферных фонарей"),
            (std::vector<std::string>{"Лампы буферных фона.", "Лампы буфе. фона."}));
  EXPECT_EQ(kit::ShortenedNames("Выключатель 2621134"), (std::vector<std::string>{"Выкл. 2621134"}));
  EXPECT_TRUE(kit::ShortenedNames("АЗВ 50В").empty());
}

// A row of narrow breakers side by side, each with a long name, above a wheel the engine draws:
// every name finds a place of its own on the page, over no device, no other name and no wheel.
TEST(UnitKitPanelPages, CrowdedNamesNeverOverlap) {
  std::vector<pagelayout::Item> items;
  for (int k = 0; k < 12; ++k)
    items.push_back(PageItem(pagelayout::Kind::Breaker, 100 + 52 * k, 160, 43, 108,
                             static_cast<std::uint32_t>(6000 + 10 * k),
                             k % 2 == 0 ? "Лампы подсветки приборов" : "К-р вент.ВУ1, сгаж.реак.1тел"));
  items.push_back(PageItem(pagelayout::Kind::Wheel, 300, 280, 120, 80));
  const auto marks = kit::PlaceMarks(items, 900, 600);
  ASSERT_EQ(marks.size(), 12u);
  const kit::Rect page{0, 0, 900, 600}, wheelBox{300, 280, 120, 80};
  for (const kit::PanelMark& m : marks) {
    EXPECT_TRUE(m.Label.X >= 0 && m.Label.Y >= 0 && m.Label.X + m.Label.W <= page.W && m.Label.Y + m.Label.H <= page.H);
    EXPECT_FALSE(kit::Overlaps(m.Label, wheelBox)) << m.Name;
    for (const kit::PanelMark& o : marks) {
      if (&o == &m) continue;
      EXPECT_FALSE(kit::Overlaps(m.Label, o.Label)) << m.Item.Id << " and " << o.Item.Id;
      EXPECT_FALSE(kit::Overlaps(m.Label, o.Box)) << m.Item.Id << " over " << o.Item.Id;
    }
  }
}

// The places a unit's overlay draws at (a needle with its readings, a counter in light digits,
// the change-cab button) beside devices whose names would go there first: no name lies under an
// overlay or under what the page draws for it, and the page draws the needle's scale and the
// counter's window.
TEST(UnitKitPanelPages, NamesKeepClearOfTheOverlaysAndTheirScales) {
  using pagelayout::Kind;
  pagelayout::Item needle = PageItem(Kind::Overlay, 441, 565, 104, 23);
  needle.Text = "needle";
  pagelayout::Item counter = PageItem(Kind::Overlay, 300, 200, 60, 16);
  counter.Text = "light-reading";
  pagelayout::Item button = PageItem(Kind::Overlay, 480, 90, 64, 32);
  button.Text = "picture";
  std::vector<pagelayout::Item> items{needle, counter, button};
  // The needle's line at 0, 50 and 100: its tips move apart along both ends of its place.
  for (const auto& [t, x1, x2] : {std::tuple{0, 450, 441}, std::tuple{50, 483, 483}, std::tuple{100, 533, 545}})
    items.push_back(PageItem(Kind::Tick, x1, 565, x2 - x1, 23, static_cast<std::uint32_t>(t)));
  items.push_back(PageItem(Kind::Breaker, 470, 470, 43, 70, 8010, "Лампы подсветки приборов"));   // above the scale
  items.push_back(PageItem(Kind::Switch, 310, 224, 40, 40, 25112, "К-р выс.напр.перем.вспом."));  // below the counter
  items.push_back(PageItem(Kind::Control, 500, 132, 40, 40, 201, "Перекл.вспом.маш.на роз."));    // below the button
  pagelayout::Layout layout;
  layout.Items = items;
  pagelayout::Layout back;
  std::string error;
  ASSERT_TRUE(pagelayout::Read(pagelayout::Write(layout), back, error)) << error;
  ASSERT_EQ(back.Items.size(), items.size());
  EXPECT_EQ(back.Items[0].What, Kind::Overlay);
  EXPECT_EQ(back.Items[0].Text, "needle");
  EXPECT_EQ(back.Items[3].What, Kind::Tick);
  EXPECT_EQ(back.Items[3].W, -9);

  const auto marks = kit::PlaceMarks(back.Items, 1024, 680);
  ASSERT_EQ(marks.size(), 3u);  // the overlays and their readings are no click areas
  for (const kit::PanelMark& m : marks)
    for (const pagelayout::Item& o : back.Items)
      if (o.What == Kind::Overlay) {
        EXPECT_FALSE(kit::Overlaps(m.Label, kit::OverlayGround(o))) << m.Name << " under the " << o.Text;
        EXPECT_TRUE(kit::Overlaps(kit::OverlayGround(o), {o.X, o.Y, o.W, o.H}));
      }
  const pagelayout::Page page{1, 0, "data\\chs4\\vvk.bmp", 1024, 680};
  const demoworld::Picture p = kit::PanelPagePicture(page, false, back.Items, "Высоковольтная камера");
  const auto luma = [&](int x, int y) {
    const std::uint32_t c = p.At(x, y);
    return (((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10;
  };
  for (std::size_t k = 3; k < 6; ++k) {
    const pagelayout::Item& t = back.Items[k];
    EXPECT_LT(luma(t.X, t.Y - 3), 90) << "no mark over the tip at " << t.Id;
    EXPECT_LT(luma(t.X + t.W, t.Y + t.H + 2), 90) << "no mark under the foot at " << t.Id;
    EXPECT_GT(luma(t.X + t.W / 2, t.Y + t.H / 2), 170) << "no plate where the needle sweeps at " << t.Id;
  }
  EXPECT_LT(luma(330, 208), 40) << "no dark window under the light digits";
}

}  // namespace
