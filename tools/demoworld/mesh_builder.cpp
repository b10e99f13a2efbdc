/*
 * Turns simple solids into one triangle mesh with a parallel set of texture triangles. The solids
 * break down into Quad and Tri calls, which append corners, texture points and index triples to
 * the builder. Append merges in another builder's geometry, and Model copies the result into a
 * DmdModel, optionally with further builders as frames. Throughout, face i of the mesh and face i
 * of the texture list describe the same triangle, so both lists must grow together and in the same
 * order.
 */
#include "tools/demoworld/mesh_builder.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace demoworld {

// Corners are never shared with earlier faces. The index bases are read before the pushes: with 8
// vertices present, the new triangles are 8, 9, 10 and 8, 10, 11, split along the p0-p2 diagonal.
void MeshBuilder::Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Uv& uv) {
  const int v = static_cast<int>(mesh_.Vertices.size());
  const int t = static_cast<int>(tv_.size());
  for (const Vec3* p : {&p0, &p1, &p2, &p3}) mesh_.Vertices.push_back(*p);
  tv_.push_back({uv.U0, uv.V0, 0});
  tv_.push_back({uv.U1, uv.V0, 0});
  tv_.push_back({uv.U1, uv.V1, 0});
  tv_.push_back({uv.U0, uv.V1, 0});
  mesh_.Faces.push_back({v, v + 1, v + 2});
  mesh_.Faces.push_back({v, v + 2, v + 3});
  tf_.push_back({t, t + 1, t + 2});
  tf_.push_back({t, t + 2, t + 3});
}

// The third corner takes the middle of the V1 edge, so the triangle stands upright in its
// rectangle, as a gable needs.
void MeshBuilder::Tri(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Uv& uv) {
  const int v = static_cast<int>(mesh_.Vertices.size());
  const int t = static_cast<int>(tv_.size());
  for (const Vec3* p : {&p0, &p1, &p2}) mesh_.Vertices.push_back(*p);
  tv_.push_back({uv.U0, uv.V0, 0});
  tv_.push_back({uv.U1, uv.V0, 0});
  tv_.push_back({(uv.U0 + uv.U1) / 2, uv.V1, 0});
  mesh_.Faces.push_back({v, v + 1, v + 2});
  tf_.push_back({t, t + 1, t + 2});
}

void MeshBuilder::Tri(const Vec3& p0, const Vec3& p1, const Vec3& p2, const UvPoint& t0, const UvPoint& t1,
                      const UvPoint& t2) {
  const int v = static_cast<int>(mesh_.Vertices.size());
  const int t = static_cast<int>(tv_.size());
  for (const Vec3* p : {&p0, &p1, &p2}) mesh_.Vertices.push_back(*p);
  for (const UvPoint* q : {&t0, &t1, &t2}) tv_.push_back({(*q)[0], (*q)[1], 0});
  mesh_.Faces.push_back({v, v + 1, v + 2});
  tf_.push_back({t, t + 1, t + 2});
}

// Indices are shifted by the counts held before the merge. Corner order is kept, so a `place` that
// mirrors would turn the faces inside out.
void MeshBuilder::Append(const MeshBuilder& other, const std::function<Vec3(const Vec3&)>& place) {
  const int v = static_cast<int>(mesh_.Vertices.size());
  const int t = static_cast<int>(tv_.size());
  for (const Vec3& p : other.mesh_.Vertices) mesh_.Vertices.push_back(place(p));
  tv_.insert(tv_.end(), other.tv_.begin(), other.tv_.end());
  for (const auto& f : other.mesh_.Faces) mesh_.Faces.push_back({f[0] + v, f[1] + v, f[2] + v});
  for (const auto& f : other.tf_) tf_.push_back({f[0] + t, f[1] + t, f[2] + t});
}

// Needs lo below hi on each axis, or the winding flips. The bottom reuses the top's rectangle.
void MeshBuilder::Box(Vec3 lo, Vec3 hi, const Uv& sides, const Uv& ends, const Uv& top) {
  const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
  Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, sides);
  Quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, sides);
  Quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, ends);
  Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, ends);
  Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, top);
  Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, top);
}

// Leaves the underside open. V0 lies at the eave on the x1 slope but at the ridge on the x0 slope.
void MeshBuilder::Roof(float x0, float x1, float y0, float y1, float z, float rise, const Uv& slope, const Uv& gable) {
  const float xm = (x0 + x1) / 2, zr = z + rise;
  Quad({x1, y0, z}, {x1, y1, z}, {xm, y1, zr}, {xm, y0, zr}, slope);
  Quad({xm, y0, zr}, {xm, y1, zr}, {x0, y1, z}, {x0, y0, z}, slope);
  Tri({x1, y1, z}, {x0, y1, z}, {xm, y1, zr}, gable);
  Tri({x0, y0, z}, {x1, y0, z}, {xm, y0, zr}, gable);
}

// Needs xa < xb for outward faces. Each segment repeats the whole rim rectangle instead of
// wrapping it once round, and adds four triangles: two for the rim, one per cap. So n = 8 gives
// 45-degree steps and 32 triangles.
void MeshBuilder::CylinderX(float xa, float xb, float y, float z, float r, int n, const Uv& rim, const Uv& cap) {
  const auto step = 2 * std::numbers::pi_v<float> / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float a = step * static_cast<float>(i), b = step * static_cast<float>(i + 1);
    const Vec3 pa0{xa, y + r * std::cos(a), z + r * std::sin(a)}, pa1{xa, y + r * std::cos(b), z + r * std::sin(b)};
    const Vec3 pb0{xb, pa0[1], pa0[2]}, pb1{xb, pa1[1], pa1[2]};
    Quad(pa0, pa1, pb1, pb0, rim);
    Tri({xb, y, z}, pb0, pb1, cap);
    Tri({xa, y, z}, pa1, pa0, cap);
  }
}

// Same scheme as CylinderX, with the angle running from x towards y; needs za < zb.
void MeshBuilder::CylinderZ(float za, float zb, float x, float y, float r, int n, const Uv& rim, const Uv& cap) {
  const auto step = 2 * std::numbers::pi_v<float> / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float a = step * static_cast<float>(i), b = step * static_cast<float>(i + 1);
    const Vec3 pa0{x + r * std::cos(a), y + r * std::sin(a), za}, pa1{x + r * std::cos(b), y + r * std::sin(b), za};
    const Vec3 pb0{pa0[0], pa0[1], zb}, pb1{pa1[0], pa1[1], zb};
    Quad(pa0, pa1, pb1, pb0, rim);
    Tri({x, y, zb}, pb0, pb1, cap);
    Tri({x, y, za}, pa1, pa0, cap);
  }
}

// Makes the four long sides only; both ends stay open.
void MeshBuilder::Bar(const Vec3& a, const Vec3& b, float w, const Uv& uv) {
  // Two perpendicular directions across the bar.
  const Vec3 d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Coinciding ends add no faces, which also avoids dividing by zero below.
  if (len <= 0) return;
  const Vec3 n{d[0] / len, d[1] / len, d[2] / len};
  // The reference must not be parallel to the bar, or the cross product vanishes. A nearly
  // vertical bar therefore takes the x axis instead of z.
  Vec3 ref = std::fabs(n[2]) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  auto cross = [](const Vec3& p, const Vec3& q) {
    return Vec3{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
  };
  Vec3 s = cross(n, ref);
  const float sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  // Half the width each way from the axis: w = 0.2 puts the corners at plus and minus 0.1 along s
  // and t.
  for (float& c : s) c *= w / 2 / sl;
  Vec3 t = cross(n, s);  // already of length w / 2
  auto at = [](const Vec3& p, const Vec3& u, float ku, const Vec3& v, float kv) {
    return Vec3{p[0] + ku * u[0] + kv * v[0], p[1] + ku * u[1] + kv * v[1], p[2] + ku * u[2] + kv * v[2]};
  };
  // Corner signs in order around the section, so neighbouring entries span one side and the last
  // joins the first.
  const float k[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    Quad(at(a, s, k[i][0], t, k[i][1]), at(a, s, k[j][0], t, k[j][1]), at(b, s, k[j][0], t, k[j][1]),
         at(b, s, k[i][0], t, k[i][1]), uv);
  }
}

DmdModel MeshBuilder::Model() const {
  return Model({});
}

// Frames supply only their vertices and faces; texture points and texture faces come from this
// builder alone. Frames must therefore add their faces in the same order as this one.
DmdModel MeshBuilder::Model(const std::vector<const MeshBuilder*>& moreFrames) const {
  DmdModel m;
  m.Meshes.push_back(mesh_);
  for (const MeshBuilder* f : moreFrames) {
    // Each frame face needs a texture face at its index. Only an excess is rejected: a frame with
    // fewer faces passes, and the order is not checked.
    if (f->mesh_.Faces.size() > tf_.size()) throw std::logic_error("a frame with more faces than the first");
    m.Meshes.push_back(f->mesh_);
  }
  m.TexVertices = tv_;
  m.TexFaces = tf_;
  m.Material = DmdMaterialText{};
  return m;
}

}  // namespace demoworld
