// The kit's placements and shapes: the engine's turns as matrices, and geometry painted from
// the swatches of the kit texture.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/demoworld/unit_kit.h"

namespace demoworld::kit {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Builds textured triangle and quad geometry and places it with the engine's turns. A Pose becomes
// a Place, a matrix and a shift that maps local points to outer ones; Shape adds faces to its
// mesh, with a Paint looked up as a patch of the texture, and Add copies another shape's faces
// through a Place. Corners are ordered so that the right-hand normal points out of a solid, and
// new faces have to keep to that order. Shape::Model and Frames turn finished shapes into a
// DmdModel.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

// The engine turns by `degrees` about the negative axis: a turn by -degrees about the axis.
Matrix EngineTurn(int axis, float degrees) {
  // The minus sign makes the engine's direction: 90 degrees about z gives c = 0 and s = -1, which
  // takes (1, 0, 0) to (0, -1, 0).
  const float a = -degrees * std::numbers::pi_v<float> / 180, c = std::cos(a), s = std::sin(a);
  switch (axis) {
    case 0:
      return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    case 1:
      return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    default:
      return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
  }
}

Vec3 Sub(const Vec3& a, const Vec3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Length(const Vec3& a) {
  return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}
Vec3 Scaled(const Vec3& a, float k) {
  return {a[0] * k, a[1] * k, a[2] * k};
}
Vec3 Sum(const Vec3& a, const Vec3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// Two unit directions across d, with u × w along d.
void Across(const Vec3& d, Vec3& u, Vec3& w) {
  // d must not have zero length, which Cylinder checks before the call.
  const Vec3 n = Scaled(d, 1 / Length(d));
  // A reference close to the direction would give a cross product near zero, so x takes over when
  // d runs mostly along z. For d = (0, 0, 5), u is (0, -1, 0) and w is (1, 0, 0), and u × w is +z
  // again.
  const Vec3 ref = std::fabs(n[2]) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  u = Cross(ref, n);
  u = Scaled(u, 1 / Length(u));
  w = Cross(n, u);
}

// Signed area by the shoelace sum: a unit square gives 1 counter-clockwise and -1 clockwise.
// Extrude needs the sign to find the direction of its outline.
float Area(const std::vector<std::array<float, 2>>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& q = p[i];
    const auto& r = p[(i + 1) % p.size()];
    a += q[0] * r[1] - r[0] * q[1];
  }
  return a / 2;
}

// Triangles of a simple polygon (counter-clockwise), by cutting off ears.
std::vector<std::array<std::size_t, 3>> Triangulate(const std::vector<std::array<float, 2>>& p) {
  // Holds the indices of the points not yet cut off. Each ear takes one away, so n points end as n
  // - 2 triangles.
  std::vector<std::size_t> left(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
  std::vector<std::array<std::size_t, 3>> tris;
  auto cross = [&](std::size_t a, std::size_t b, std::size_t c) {
    return (p[b][0] - p[a][0]) * (p[c][1] - p[a][1]) - (p[b][1] - p[a][1]) * (p[c][0] - p[a][0]);
  };
  auto inside = [&](std::size_t a, std::size_t b, std::size_t c, std::size_t q) {
    // Strictly inside: a point on the triangle's edge doesn't stop the ear.
    return cross(a, b, q) > 0 && cross(b, c, q) > 0 && cross(c, a, q) > 0;
  };
  std::size_t guard = 0;
  while (left.size() > 3 && guard++ < p.size() * p.size()) {
    bool cut = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::size_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // A corner that bends inward or runs straight can't be an ear.
      if (cross(a, b, c) <= 0) continue;
      bool ear = true;
      for (std::size_t q : left)
        if (q != a && q != b && q != c && inside(a, b, c, q)) ear = false;
      if (!ear) continue;
      tris.push_back({a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    // With no ear found, more than three points are left and the check below throws.
    if (!cut) break;
  }
  if (left.size() != 3) throw std::invalid_argument("an outline that crosses itself");
  tris.push_back({left[0], left[1], left[2]});
  return tris;
}

}  // namespace

// ---- Place ----

Place::Place() : m_{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, shift_{0, 0, 0} {}

// The product X * Y * Z acts on a point from the right: it is turned about z first, then y, then
// x, and shifted last. Another order gives a different pose.
Place::Place(const Pose& pose)
    : m_(Multiply(Multiply(EngineTurn(0, pose.X), EngineTurn(1, pose.Y)), EngineTurn(2, pose.Z))), shift_(pose.At) {}

// The result applies inner first and this place second. The inner shift goes through the whole
// outer place: with a 90 degree turn about z and a shift of (1, 0, 0) outside, an inner shift of
// (2, 0, 0) becomes (1, -2, 0).
Place Place::operator*(const Place& inner) const {
  Place p;
  p.m_ = Multiply(m_, inner.m_);
  p.shift_ = (*this)(inner.shift_);
  return p;
}

// Leaves out the shift, so it suits directions; points go through operator().
Vec3 Place::Turn(const Vec3& d) const {
  Vec3 r{};
  for (int i = 0; i < 3; ++i) r[i] = m_[i][0] * d[0] + m_[i][1] * d[1] + m_[i][2] * d[2];
  return r;
}

Vec3 Place::operator()(const Vec3& local) const {
  return Sum(Turn(local), shift_);
}

// ---- Shape ----

void Shape::Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, Paint paint) {
  mesh_.Quad(p0, p1, p2, p3, PaintUv(paint));
}

void Shape::Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Uv& uv) {
  mesh_.Quad(p0, p1, p2, p3, uv);
}

void Shape::Tri(const Vec3& p0, const Vec3& p1, const Vec3& p2, Paint paint) {
  mesh_.Tri(p0, p1, p2, PaintUv(paint));
}

void Shape::Box(const Vec3& lo, const Vec3& hi, Paint paint) {
  const Uv uv = PaintUv(paint);
  mesh_.Box(lo, hi, uv, uv, uv);
}

void Shape::Box(const Vec3& lo, const Vec3& hi, Paint sides, Paint top) {
  const Uv s = PaintUv(sides);
  mesh_.Box(lo, hi, s, s, PaintUv(top));
}

void Shape::Cylinder(const Vec3& a, const Vec3& b, float ra, float rb, Paint paint, int sides) {
  const Vec3 d = Sub(b, a);
  // A cylinder without length has no direction to build its ring on, and fewer than three sides
  // enclose nothing, so no faces are added.
  if (Length(d) <= 0 || sides < 3) return;
  Vec3 u, w;
  Across(d, u, w);
  const Uv uv = PaintUv(paint);
  auto at = [&](const Vec3& c, float r, int i) {
    const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    return Sum(c, Sum(Scaled(u, r * std::cos(t)), Scaled(w, r * std::sin(t))));
  };
  for (int i = 0; i < sides; ++i) {
    const Vec3 a0 = at(a, ra, i), a1 = at(a, ra, i + 1), b0 = at(b, rb, i), b1 = at(b, rb, i + 1);
    // With a radius of 0 that end is a point: a cone gets triangles instead of quads with two
    // equal corners, and no cap at the tip.
    if (ra > 0 && rb > 0)
      mesh_.Quad(a0, a1, b1, b0, uv);
    else if (ra > 0)
      mesh_.Tri(a0, a1, b, uv);
    else
      mesh_.Tri(a, b1, b0, uv);
    if (rb > 0) mesh_.Tri(b, b0, b1, uv);
    if (ra > 0) mesh_.Tri(a, a1, a0, uv);
  }
}

void Shape::Ball(const Vec3& c, float r, Paint paint, int sides) {
  // At least two rings, so that the lower and the upper pole have one each. Eight sides give four
  // rings of 45 degrees, from -90 to 90 in latitude.
  const int rings = std::max(2, sides / 2);
  const Uv uv = PaintUv(paint);
  auto at = [&](int ring, int i) {
    const float lat = std::numbers::pi_v<float> * (static_cast<float>(ring) / rings - 0.5f);
    const float lon = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    return Vec3{c[0] + r * std::cos(lat) * std::cos(lon), c[1] + r * std::cos(lat) * std::sin(lon),
                c[2] + r * std::sin(lat)};
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int i = 0; i < sides; ++i) {
      const Vec3 p0 = at(ring, i), p1 = at(ring, i + 1), p2 = at(ring + 1, i + 1), p3 = at(ring + 1, i);
      if (ring == 0)
        mesh_.Tri(p0, p2, p3, uv);  // the lower pole: p0 and p1 coincide
      else if (ring == rings - 1)
        mesh_.Tri(p0, p1, p2, uv);  // the upper pole: p2 and p3 coincide
      else
        mesh_.Quad(p0, p1, p2, p3, uv);
    }
}

void Shape::Bar(const Vec3& a, const Vec3& b, float w, Paint paint) {
  mesh_.Bar(a, b, w, PaintUv(paint));
}

void Shape::Disc(const Place& at, float r, const Uv& picture, int sides) {
  const Vec3 c = at({0, 0, 0});
  // The disc cuts the largest ellipse out of the picture's rectangle: the centre shows its middle,
  // local x runs along U and local z along V. The face looks along local -y, as a Plate does.
  const float uc = (picture.U0 + picture.U1) / 2, vc = (picture.V0 + picture.V1) / 2;
  const float hu = (picture.U1 - picture.U0) / 2, hv = (picture.V1 - picture.V0) / 2;
  auto angle = [&](int i) { return 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides); };
  for (int i = 0; i < sides; ++i) {
    const float a = angle(i), b = angle(i + 1);
    mesh_.Tri(c, at({r * std::cos(a), 0, r * std::sin(a)}), at({r * std::cos(b), 0, r * std::sin(b)}), {uc, vc},
              {uc + hu * std::cos(a), vc + hv * std::sin(a)}, {uc + hu * std::cos(b), vc + hv * std::sin(b)});
  }
}

void Shape::Plate(const Place& at, float w, float h, const Uv& picture) {
  mesh_.Quad(at({-w / 2, 0, -h / 2}), at({w / 2, 0, -h / 2}), at({w / 2, 0, h / 2}), at({-w / 2, 0, h / 2}), picture);
}

void Shape::Plate(const Place& at, float w, float h, Paint paint) {
  Plate(at, w, h, PaintUv(paint));
}

void Shape::Extrude(const std::vector<std::array<float, 2>>& outline, float x0, float x1, Paint top, Paint side) {
  // Either direction of the outline is accepted, but x0 has to be less than x1, or the faces look
  // inward.
  if (outline.size() < 3) throw std::invalid_argument("an outline of fewer than three points");
  std::vector<std::array<float, 2>> p = outline;
  if (Area(p) < 0) std::reverse(p.begin(), p.end());  // counter-clockwise in (y, z)
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& q = p[i];
    const auto& r = p[(i + 1) % p.size()];
    // The normal's z part is -dy / len, and above 0.5 it leans less than 60 degrees from upright
    // and takes the top paint. A roof edge from (1, 1) to (0, 1) gives 1; a floor edge gives -1
    // and takes the side paint. A repeated point has length 0 and is passed over before the
    // division.
    const float dy = r[0] - q[0], dz = r[1] - q[1], len = std::hypot(dy, dz);
    if (len <= 0) continue;
    // Counter-clockwise, the outside lies to the right of the edge: normal (dz, -dy).
    const Paint paint = -dy / len > 0.5f ? top : side;
    mesh_.Quad({x0, q[0], q[1]}, {x0, r[0], r[1]}, {x1, r[0], r[1]}, {x1, q[0], q[1]}, PaintUv(paint));
  }
  const Uv uv = PaintUv(side);
  for (const auto& t : Triangulate(p)) {
    auto at = [&](float x, std::size_t k) { return Vec3{x, p[k][0], p[k][1]}; };
    mesh_.Tri(at(x1, t[0]), at(x1, t[1]), at(x1, t[2]), uv);  // facing +x
    mesh_.Tri(at(x0, t[0]), at(x0, t[2]), at(x0, t[1]), uv);  // facing -x
  }
}

void Shape::Add(const Shape& other, const Place& at) {
  // A Place turns and shifts without mirroring, so the copied faces keep their outer side.
  mesh_.Append(other.mesh_, [&](const Vec3& v) { return at(v); });
}

DmdModel Shape::Model(const std::vector<const Shape*>& moreFrames) const {
  std::vector<const MeshBuilder*> frames;
  for (const Shape* s : moreFrames) {
    // Only the counts are compared; the caller has to build the frames by the same steps, so that
    // face k is the same part in each.
    if (s->FaceCount() != FaceCount()) throw std::logic_error("frames of a model must have the same faces");
    frames.push_back(&s->mesh_);
  }
  return mesh_.Model(frames);
}

DmdModel Frames(const std::vector<Shape>& frames) {
  if (frames.empty()) throw std::invalid_argument("a model needs at least one frame");
  std::vector<const Shape*> more;
  // The first frame is the model itself and the rest follow as further frames. The pointers lead
  // into the caller's vector and are needed just for this call.
  for (std::size_t i = 1; i < frames.size(); ++i) more.push_back(&frames[i]);
  return frames.front().Model(more);
}

Shape Placed(const Shape& shape, const Place& at) {
  Shape s;
  s.Add(shape, at);
  return s;
}

}  // namespace demoworld::kit
