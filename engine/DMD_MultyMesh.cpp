// DMD text reader and the quantities derived from a mesh.
#include "engine/DMD_MultyMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numtext.h"
#include "common/paths.h"

namespace vx {
namespace {

// Parses the text of a DMD model into meshes, texture faces and a material, derives normals,
// bounds, scales and tangents, and packs a mesh into vertex buffer data. ReadDmd passes over the
// lines twice, texture blocks first, then objects and materials, and computes the derived values
// once the parsing has succeeded. Parsing errors travel as BadFile exceptions and end in ReadDmd,
// which leaves the caller's model untouched. ModelList owns the loaded models and hands out ids;
// MeshForFrame, MeshScale and BuildMeshBufferImage work on a model that has been read.
constexpr std::string_view kNewTexture = "New Texture:";
constexpr std::string_view kTexVertices = "Texture vertices:";
constexpr std::string_view kNewObject = "New object";
constexpr std::string_view kNumVertsFaces = "numverts numfaces";
constexpr std::string_view kSmoothNormals = "Smooth normals:";
constexpr std::string_view kMaterial = "Material:";
constexpr std::size_t kMaxTextureName = 128;

// Headings are compared exactly; only the line end (and trailing blanks some exporters leave)
// is not part of a heading.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Recognises only the headings that open a block. ReadMesh uses it to stop before the next block;
// headings inside a block don't count.
bool IsHeading(std::string_view line) {
  line = Trimmed(line);
  return line == kNewTexture || line == kNewObject || line == kMaterial;
}

// Carries the reason from any depth of the parser up to ReadDmd, which catches it and passes the
// text on through why.
struct BadFile {
  std::string why;
};

// The text cut into lines. It stores views, so the text must outlive it, and the reading position
// belongs to the caller, which lets two passes use the same object.
class Lines {
 public:
  explicit Lines(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // The last line may lack a line end. A text that does end in one gets no extra empty line,
      // while blank lines in the middle are kept, because the format is read by counting lines.
      if (end == std::string_view::npos) end = text.size();
      std::string_view l = text.substr(start, end - start);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      lines_.push_back(l);
      start = end + 1;
    }
  }
  std::size_t Count() const { return lines_.size(); }
  std::string_view At(std::size_t i) const { return lines_[i]; }
  std::size_t Remaining(std::size_t pos) const { return pos < lines_.size() ? lines_.size() - pos : 0; }

  std::string_view Take(std::size_t& pos, const char* what) const {
    if (pos >= lines_.size()) throw BadFile{std::string("file ends before ") + what};
    return lines_[pos++];
  }
  // Checks before moving, so pos never passes the end of the file.
  void Skip(std::size_t& pos, std::size_t n, const char* what) const {
    if (Remaining(pos) < n) throw BadFile{std::string("file ends before ") + what};
    pos += n;
  }

 private:
  std::vector<std::string_view> lines_;
};

// Runs of blanks count as one separator, so no field is empty and a blank line gives no fields.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t s = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > s) out.push_back(line.substr(s, i - s));
  }
  return out;
}

// Reads the first N numbers and ignores further fields. The array's size sets N, so the caller's
// buffer decides how many are required.
template <std::size_t N>
void Reals(std::string_view line, float (&out)[N], const char* what) {
  auto f = Fields(line);
  if (f.size() < N) throw BadFile{std::string("missing number in ") + what};
  for (std::size_t i = 0; i < N; ++i) {
    auto v = orv::ParseDouble(f[i]);
    // The range is tested on the double, because a value beyond float's range can't be converted
    // to float properly.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max())
      throw BadFile{std::string("bad number \"") + std::string(f[i]) + "\" in " + what};
    out[i] = static_cast<float>(*v);
  }
}

double Real(std::string_view line, const char* what) {
  float v[1];
  Reals(line, v, what);
  return v[0];
}

template <std::size_t N>
void Ints(std::string_view line, std::int64_t (&out)[N], const char* what) {
  auto f = Fields(line);
  if (f.size() < N) throw BadFile{std::string("missing number in ") + what};
  for (std::size_t i = 0; i < N; ++i) {
    auto v = orv::ParseInt(f[i]);
    if (!v) throw BadFile{std::string("bad number \"") + std::string(f[i]) + "\" in " + what};
    out[i] = *v;
  }
}

// A count must be non-negative and leave room for its lines: a larger one can only come from a
// damaged file, and must not size an allocation.
std::int32_t CheckedCount(std::int64_t n, const Lines& lines, std::size_t pos, const char* what) {
  if (n < 0 || static_cast<std::uint64_t>(n) > lines.Remaining(pos))
    throw BadFile{std::string("impossible ") + what + " count " + std::to_string(n)};
  return static_cast<std::int32_t>(n);
}

// Turns the file's numbering from 1 into indices from 0: "1 2 3" becomes 0, 1, 2. Checking against
// limit here is what lets later code index vertices without testing; with a limit of 0 no face is
// accepted.
Face3 FaceFrom1Based(std::string_view line, std::int64_t limit, const char* what) {
  std::int64_t v[3];
  Ints(line, v, what);
  for (auto x : v)
    if (x < 1 || x > limit)
      throw BadFile{std::string(what) + " number " + std::to_string(x) + " outside 1.." + std::to_string(limit)};
  return Face3{static_cast<std::int32_t>(v[0] - 1), static_cast<std::int32_t>(v[1] - 1),
               static_cast<std::int32_t>(v[2] - 1)};
}

// Pass 1: texture blocks only; the last complete one wins.
void ReadTextureBlocks(const Lines& L, TGLMultyMesh& m) {
  std::size_t pos = 0;
  while (pos < L.Count()) {
    if (Trimmed(L.At(pos++)) != kNewTexture) continue;
    L.Skip(pos, 1, "the texture counts");
    std::int64_t counts[2];
    Ints(L.Take(pos, "the texture counts"), counts, "the texture counts");
    if (Trimmed(L.Take(pos, "the texture vertices")) != kTexVertices) continue;  // not a texture block after all
    // Only now is pos at the first vertex line, so the count can be held against the lines left.
    // The face count has to wait until the vertices are read for the same reason.
    std::int32_t nv = CheckedCount(counts[0], L, pos, "texture vertex");
    std::vector<TexVertex> tv(static_cast<std::size_t>(nv));
    for (auto& t : tv) {
      float r[3];
      Reals(L.Take(pos, "a texture vertex"), r, "a texture vertex");
      t = {r[0], r[1], r[2]};
    }
    L.Skip(pos, 2, "the texture faces");
    std::int32_t nf = CheckedCount(counts[1], L, pos, "texture face");
    std::vector<Face3> tf(static_cast<std::size_t>(nf));
    for (auto& f : tf) f = FaceFrom1Based(L.Take(pos, "a texture face"), nv, "texture vertex");
    // The model is changed only when the whole block has been read, so vertices and faces always
    // come from the same block.
    m.TexVertices = std::move(tv);
    m.TexFaces = std::move(tf);
    m.Textured = true;
  }
}

// Reads one object, starting after its heading. Lines before the counts heading are passed over;
// if it never comes, Take throws at the end of the file.
std::unique_ptr<TGLMesh> ReadMesh(const Lines& L, std::size_t& pos) {
  for (;;) {
    if (Trimmed(L.Take(pos, "\"numverts numfaces\"")) == kNumVertsFaces) break;
  }
  std::int64_t counts[2];
  Ints(L.Take(pos, "the mesh counts"), counts, "the mesh counts");
  L.Skip(pos, 1, "the vertices");
  auto mesh = std::make_unique<TGLMesh>();
  mesh->VertexCount = CheckedCount(counts[0], L, pos, "vertex");
  mesh->Vertices.resize(static_cast<std::size_t>(mesh->VertexCount));
  for (auto& v : mesh->Vertices) {
    float r[3];
    Reals(L.Take(pos, "a vertex"), r, "a vertex");
    v = {r[0], r[1], r[2]};
  }
  L.Skip(pos, 2, "the faces");
  mesh->FaceCount = CheckedCount(counts[1], L, pos, "face");
  mesh->Faces.resize(static_cast<std::size_t>(mesh->FaceCount));
  // Needs VertexCount, so the vertices must have been read first.
  for (auto& f : mesh->Faces) f = FaceFrom1Based(L.Take(pos, "a face"), mesh->VertexCount, "vertex");
  // Two lines follow; the second may announce the vertex normals. A heading is never swallowed
  // here, so a file that goes straight on to its next block keeps that block.
  for (int i = 0; i < 2 && pos < L.Count() && !IsHeading(L.At(pos)); ++i) {
    std::string_view line = L.At(pos++);
    // The heading counts only as the second line. The normals have no count of their own: there is
    // one per vertex, and a filled VertexNormals later tells ComputeDerived to keep them.
    if (i == 1 && Trimmed(line) == kSmoothNormals) {
      mesh->VertexNormals.resize(mesh->Vertices.size());
      for (auto& n : mesh->VertexNormals) {
        float r[3];
        Reals(L.Take(pos, "a vertex normal"), r, "a vertex normal");
        n = {r[0], r[1], r[2]};
      }
    }
  }
  return mesh;
}

// Finds its values by position, skipping fixed numbers of lines, so the order of these steps
// mirrors the file. A later material block replaces an earlier one.
void ReadMaterial(const Lines& L, std::size_t& pos, TGLMultyMesh& m) {
  DmdMaterial mat;
  L.Skip(pos, 1, "the material colour");
  float rgb[3];
  Reals(L.Take(pos, "the material colour"), rgb, "the material colour");
  // Cuts off the fraction, then clamps: 254.9 gives 254, -3 gives 0 and 300 gives 255. Clamping
  // before the cast matters, as a negative float can't be cast to unsigned properly.
  auto byte = [](float c) -> std::uint32_t {
    return static_cast<std::uint32_t>(std::clamp(std::trunc(c), 0.0f, 255.0f));
  };
  // Red goes into the lowest byte: 255, 128, 0 becomes 0x0080FF.
  mat.Color = byte(rgb[0]) | (byte(rgb[1]) << 8) | (byte(rgb[2]) << 16);
  L.Skip(pos, 5, "the shininess");
  mat.Shininess = static_cast<float>(Real(L.Take(pos, "the shininess"), "the shininess"));
  L.Skip(pos, 1, "the opacity");
  double p = Real(L.Take(pos, "the opacity"), "the opacity");
  // Scales a percentage to a byte and drops the fraction: 50 gives 127.
  mat.Alpha = static_cast<std::uint8_t>(std::clamp(std::trunc(p * 2.55), 0.0, 255.0));
  for (auto& name : mat.Texture) {
    L.Skip(pos, 1, "a texture name");
    std::string_view n = L.Take(pos, "a texture name");
    // Copies the name, since n only points into the file's text, and cuts it at kMaxTextureName.
    name.assign(n.substr(0, std::min(n.size(), kMaxTextureName)));
  }
  m.Material = std::move(mat);
  m.HasMaterial = true;
}

Vec3f Sub(Vec3f a, Vec3f b) {
  return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
Vec3f Add(Vec3f a, Vec3f b) {
  return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
Vec3f Mul(Vec3f a, float s) {
  return {a.X * s, a.Y * s, a.Z * s};
}
float Dot(Vec3f a, Vec3f b) {
  return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
Vec3f Cross(Vec3f a, Vec3f b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
// A zero vector (degenerate face, unused vertex) stays zero instead of becoming NaN.
Vec3f Normalised(Vec3f v) {
  float len = std::sqrt(Dot(v, v));
  return len > 0 ? Mul(v, 1 / len) : Vec3f{};
}

// Fills in what the file doesn't hold. The order is fixed: vertex normals are summed from face
// normals, and tangents are made perpendicular to vertex normals.
void ComputeDerived(TGLMultyMesh& m, TGLMesh& mesh, bool invertNormals) {
  const auto& V = mesh.Vertices;
  mesh.FaceNormals.resize(mesh.Faces.size());
  for (std::size_t f = 0; f < mesh.Faces.size(); ++f) {
    const Face3& F = mesh.Faces[f];
    // The normal points to the side from which A, B, C run counter-clockwise: (0,0,0), (1,0,0),
    // (0,1,0) gives (0,0,1).
    Vec3f n = Normalised(Cross(Sub(V[F.A], V[F.B]), Sub(V[F.B], V[F.C])));
    mesh.FaceNormals[f] = invertNormals ? Mul(n, -1) : n;
  }
  // Normals from the file are kept as they are, without invertNormals. Computed ones follow it,
  // because they are built from the face normals already turned.
  if (mesh.VertexNormals.empty()) {
    mesh.VertexNormals.assign(V.size(), Vec3f{});
    for (std::size_t f = 0; f < mesh.Faces.size(); ++f)
      for (int k = 0; k < 3; ++k) {
        auto& vn = mesh.VertexNormals[static_cast<std::size_t>(mesh.Faces[f][k])];
        // Unit normals are added, so a small face counts as much as a large one; Normalised then
        // brings the sum back to length 1.
        vn = Add(vn, mesh.FaceNormals[f]);
      }
    for (auto& n : mesh.VertexNormals) n = Normalised(n);
  }

  // Starting at zero means the box always includes the origin: x from 2 to 5 gives lo 0, hi 5 and
  // a size of 5.
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (const auto& v : V) {
    const float c[3] = {v.X, v.Y, v.Z};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], c[a]);
      hi[a] = std::max(hi[a], c[a]);
    }
  }
  mesh.Size = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  // Scales come from the largest positive coordinates, not from the size. With hi = 4, 2, 0.5 the
  // uniform scale is 0.25 and the axis scales are 0.25, 0.5 and 2.
  mesh.UniformScale = ScaleFromLargest(std::max({hi[0], hi[1], hi[2]}));
  mesh.AxisScale = {ScaleFromLargest(hi[0]), ScaleFromLargest(hi[1]), ScaleFromLargest(hi[2])};

  if (!m.Textured) return;
  std::vector<Vec3f> sdir(V.size()), tdir(V.size());
  for (std::size_t f = 0; f < mesh.Faces.size(); ++f) {
    const Face3& F = mesh.Faces[f];
    // Texture faces pair with mesh faces by index. ReadDmd has made sure that there are at least
    // as many of them as faces in any mesh.
    const Face3& T = m.TexFaces[f];
    Vec3f p0 = V[F.A], p1 = V[F.B], p2 = V[F.C];
    const TexVertex &t0 = m.TexVertices[T.A], &t1 = m.TexVertices[T.B], &t2 = m.TexVertices[T.C];
    Vec3f e1 = Sub(p1, p0), e2 = Sub(p2, p0);
    // V is turned over as in BuildMeshBufferImage, so the tangents match the coordinates that go
    // into the buffer.
    float du1 = t1.U - t0.U, dv1 = (1 - t1.V) - (1 - t0.V);
    float du2 = t2.U - t0.U, dv2 = (1 - t2.V) - (1 - t0.V);
    float det = du1 * dv2 - du2 * dv1;
    if (det == 0) continue;  // texture collapsed on this face: it says nothing about directions
    float r = 1 / det;
    // Solves e1 = du1*s + dv1*t and e2 = du2*s + dv2*t for the directions in which U and V grow.
    // With du1 = dv2 = 1 and du2 = dv1 = 0 this gives s = e1 and t = e2.
    Vec3f s = Mul(Sub(Mul(e1, dv2), Mul(e2, dv1)), r);
    Vec3f t = Mul(Sub(Mul(e2, du1), Mul(e1, du2)), r);
    for (int k = 0; k < 3; ++k) {
      auto vi = static_cast<std::size_t>(F[k]);
      sdir[vi] = Add(sdir[vi], s);
      tdir[vi] = Add(tdir[vi], t);
    }
  }
  mesh.TangentBasis.resize(V.size());
  for (std::size_t i = 0; i < V.size(); ++i) {
    Vec3f n = mesh.VertexNormals[i];
    // Takes out the part of the U direction that lies along the normal, leaving a tangent in the
    // surface. A vertex that no textured face reached gets a zero tangent.
    Vec3f t = Normalised(Sub(sdir[i], Mul(n, Dot(n, sdir[i]))));
    auto& rec = mesh.TangentBasis[i];
    rec.Tangent = t;
    rec.Binormal = Cross(n, t);
    // Tells whether V grows along the cross product of normal and U direction (+1) or against it
    // (-1), as on mirrored textures. Binormal isn't turned by it; the sign is kept separately.
    rec.Handedness = Dot(Cross(n, sdir[i]), tdir[i]) >= 0 ? 1.0f : -1.0f;
  }
}

}  // namespace

// Gives the factor that brings the largest coordinate to 1, so 4 gives 0.25. Zero or a negative
// value gives 1, which avoids a division by zero and a mirrored model.
float ScaleFromLargest(float largest) {
  return largest > 0 ? 1 / largest : 1.0f;
}

// Builds everything in a local model and moves it into the caller's only at the end, so a failure
// returns false with the caller's model unchanged. why may be null.
bool ReadDmd(std::string_view text, bool invertNormals, TGLMultyMesh& model, std::string* why) {
  TGLMultyMesh m;
  try {
    Lines L(text);
    // Runs ahead of the objects, so a texture block may stand anywhere in the file.
    ReadTextureBlocks(L, m);
    std::size_t pos = 0;
    while (pos < L.Count()) {
      std::string_view line = Trimmed(L.At(pos++));
      if (line == kNewObject) {
        auto mesh = ReadMesh(L, pos);
        // Points at the caller's object, not at the local m, because the meshes end up there after
        // the move.
        mesh->Owner = &model;
        m.Meshes.push_back(std::move(mesh));
      } else if (line == kMaterial) {
        ReadMaterial(L, pos, m);
      }
    }
    if (m.Meshes.empty()) throw BadFile{"no \"New object\" block"};
    // Must hold before ComputeDerived, which indexes TexFaces by face number without testing.
    // Spare texture faces are allowed.
    if (m.Textured)
      for (const auto& mesh : m.Meshes)
        if (static_cast<std::size_t>(mesh->FaceCount) > m.TexFaces.size())
          throw BadFile{"a mesh has " + std::to_string(mesh->FaceCount) + " faces but there are only " +
                        std::to_string(m.TexFaces.size()) + " texture faces"};
  } catch (const BadFile& e) {
    if (why) *why = e.why;
    return false;
  }
  float largest = 0;
  for (auto& mesh : m.Meshes) {
    ComputeDerived(m, *mesh, invertNormals);
    // Taken over the meshes together, so the model scale is the same for every frame and the model
    // doesn't change size as it moves.
    for (const auto& v : mesh->Vertices) largest = std::max({largest, v.X, v.Y, v.Z});
  }
  m.ModelScale = ScaleFromLargest(largest);
  model = std::move(m);
  return true;
}

Vec3f MeshScale(const TGLMultyMesh& model, const TGLMesh& mesh) {
  switch (model.ScaleMode) {
    case kScaleUniform:
      return {mesh.UniformScale, mesh.UniformScale, mesh.UniformScale};
    case kScaleAxis:
      return mesh.AxisScale;
    case kScaleModel:
      return {model.ModelScale, model.ModelScale, model.ModelScale};
    default:
      return {1, 1, 1};
  }
}

MeshBufferImage BuildMeshBufferImage(const TGLMultyMesh& model, const TGLMesh& mesh) {
  MeshBufferImage img;
  img.Textured = model.Textured;
  // Corners aren't shared between faces, since a vertex may need a different face normal and
  // texture coordinate in each of them.
  const std::size_t n = 3 * mesh.Faces.size();
  img.VertexCount = static_cast<std::int32_t>(n);
  // Floats per corner: position, face normal and vertex normal make 9; a texture adds 2
  // coordinates and 9 for binormal, tangent and the repeated normal. One textured face thus takes
  // 60 floats.
  img.Data.assign((model.Textured ? 20 : 9) * n, 0.0f);
  img.Indices.resize(n);
  auto put3 = [&](std::size_t byteOffset, std::size_t i, Vec3f v) {
    // Each kind of data has its own section rather than being interleaved. The offsets are in
    // bytes, so dividing by 4 gives the index of a float.
    float* p = img.Data.data() + byteOffset / 4 + 3 * i;
    p[0] = v.X;
    p[1] = v.Y;
    p[2] = v.Z;
  };
  for (std::size_t f = 0; f < mesh.Faces.size(); ++f) {
    for (int k = 0; k < 3; ++k) {
      std::size_t i = 3 * f + static_cast<std::size_t>(k);
      auto vi = static_cast<std::size_t>(mesh.Faces[f][k]);
      img.Indices[i] = static_cast<std::uint32_t>(i);
      put3(img.PositionsAt(), i, mesh.Vertices[vi]);
      put3(img.FaceNormalsAt(), i, mesh.FaceNormals[f]);
      put3(img.VertexNormalsAt(), i, mesh.VertexNormals[vi]);
      if (!model.Textured) continue;
      const TexVertex& t = model.TexVertices[static_cast<std::size_t>(model.TexFaces[f][k])];
      float* uv = img.Data.data() + img.TexCoordsAt() / 4 + 2 * i;
      uv[0] = t.U;
      uv[1] = 1 - t.V;
      put3(img.BinormalsAt(), i, mesh.TangentBasis[vi].Binormal);
      put3(img.TangentsAt(), i, mesh.TangentBasis[vi].Tangent);
      put3(img.NormalsAgainAt(), i, mesh.VertexNormals[vi]);
    }
  }
  return img;
}

// A frame number out of range falls back to the first mesh, so null means only that the model has
// no meshes.
const TGLMesh* MeshForFrame(const TGLMultyMesh& model, std::int32_t frame) {
  if (model.Meshes.empty()) return nullptr;
  if (frame < 0 || static_cast<std::size_t>(frame) >= model.Meshes.size()) frame = 0;
  return model.Meshes[static_cast<std::size_t>(frame)].get();
}

// The list keeps ownership and out.Model only borrows, so that pointer ends with the model. Adding
// entries doesn't move the model itself, as the list stores pointers.
ModelList::Loaded ModelList::Load(std::string_view fileName, std::uint8_t scaleMode, bool invertNormals) {
  Loaded out;
  auto text = orv::ReadWholeFile(fileName);
  if (!text) return out;  // a missing file uses no id
  // Taken before parsing, so a corrupt file uses up an id as well: if it gets 5, the next file
  // that can be read gets 6.
  std::int32_t id = ++counter_;
  auto model = std::make_unique<TGLMultyMesh>();
  if (!ReadDmd(*text, invertNormals, *model, &out.Why)) {
    out.Result = LoadResult::Corrupt;
    return out;
  }
  // Set after ReadDmd, which replaces the whole model and would overwrite an earlier value.
  model->ScaleMode = scaleMode;
  for (auto& mesh : model->Meshes) mesh->Owner = model.get();
  out.Result = LoadResult::Loaded;
  out.Id = id;
  out.Model = model.get();
  entries_.push_back({id, std::move(model)});
  return out;
}

TGLMultyMesh* ModelList::Find(std::int32_t id) const {
  if (id <= 0) return nullptr;
  for (const auto& e : entries_)
    if (e.Id == id) return e.Model.get();
  return nullptr;
}

// Hands ownership to the caller, or returns null for an unknown id.
std::unique_ptr<TGLMultyMesh> ModelList::Remove(std::int32_t id) {
  if (id <= 0) return nullptr;
  for (auto& e : entries_) {
    if (e.Id != id) continue;
    auto model = std::move(e.Model);
    // Fills the gap with the last entry, so the order isn't kept: removing 1 from 1, 2, 3 leaves
    // 3, 2. The test avoids moving the last entry onto itself.
    if (&e != &entries_.back()) e = std::move(entries_.back());
    entries_.pop_back();
    return model;
  }
  return nullptr;
}

// Empties the list and gives the models to the caller. The counter isn't reset, so ids handed out
// earlier don't come to name new models.
std::vector<std::unique_ptr<TGLMultyMesh>> ModelList::TakeAll() {
  std::vector<std::unique_ptr<TGLMultyMesh>> all;
  for (auto& e : entries_) all.push_back(std::move(e.Model));
  entries_.clear();
  return all;
}

}  // namespace vx
