#pragma once
// Builds the demo world's DMD models from boxes, roofs and cylinders, each side mapped to a
// rectangle of the model's one texture (u, v from 0 to 1, v = 0 at the picture's bottom).
#include <array>
#include <functional>
#include <vector>

#include "tools/demoworld/dmd_writer.h"

namespace demoworld {

struct Uv {
  float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
};
using Vec3 = std::array<float, 3>;

class MeshBuilder {
 public:
  // p0..p3 counter-clockwise seen from outside; p0 takes (U0, V0), p1 (U1, V0), p2 (U1, V1), p3 (U0, V1).
  void Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Uv& uv);
  void Tri(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Uv& uv);
  // A triangle with its own texture point (u, v) at each corner.
  using UvPoint = std::array<float, 2>;
  void Tri(const Vec3& p0, const Vec3& p1, const Vec3& p2, const UvPoint& t0, const UvPoint& t1, const UvPoint& t2);
  // Every face of another builder, its points mapped by `place`.
  void Append(const MeshBuilder& other, const std::function<Vec3(const Vec3&)>& place);
  // Box from (x0, y0, z0) to (x1, y1, z1): sides (x faces), ends (y faces), top and bottom.
  void Box(Vec3 lo, Vec3 hi, const Uv& sides, const Uv& ends, const Uv& top);
  void Box(Vec3 lo, Vec3 hi, const Uv& all) { Box(lo, hi, all, all, all); }
  // A pitched roof over the rectangle x0..x1, y0..y1 at height z, ridge along y rising by rise.
  void Roof(float x0, float x1, float y0, float y1, float z, float rise, const Uv& slope, const Uv& gable);
  // A cylinder along x from xa to xb around (y, z), with n sides.
  void CylinderX(float xa, float xb, float y, float z, float r, int n, const Uv& rim, const Uv& cap);
  // A cylinder along z from za to zb around (x, y).
  void CylinderZ(float za, float zb, float x, float y, float r, int n, const Uv& rim, const Uv& cap);
  // A bar of square section w from a to b (any direction).
  void Bar(const Vec3& a, const Vec3& b, float w, const Uv& uv);

  std::size_t FaceCount() const { return mesh_.Faces.size(); }
  const std::vector<Vec3>& Vertices() const { return mesh_.Vertices; }
  // The model of this one mesh; others (the same faces in other poses) may follow as frames.
  DmdModel Model() const;
  DmdModel Model(const std::vector<const MeshBuilder*>& moreFrames) const;

 private:
  DmdMesh mesh_;
  std::vector<std::array<float, 3>> tv_;
  std::vector<std::array<int, 3>> tf_;
};

}  // namespace demoworld
