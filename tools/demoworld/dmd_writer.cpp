/*
 * Builds small triangle models in memory and turns them into DMD text. MakeBox and MakeQuad each
 * give a single-mesh model whose texture faces run in step with its mesh faces; Translated and
 * Combined derive new models from such parts, and WriteDmd turns the result into a string. Mesh
 * face i is paired with texture face i by position alone, so code that adds or drops faces must
 * keep both lists aligned. Mismatched counts throw std::runtime_error, but index values are not
 * checked.
 */
#include "tools/demoworld/dmd_writer.h"

#include <stdexcept>

#include "common/numtext.h"

namespace demoworld {
namespace {

std::string Num(float v) {
  return orv::FormatDouble(static_cast<double>(v));
}

void Triple(std::string& out, const std::array<float, 3>& v) {
  out += "  " + Num(v[0]) + " " + Num(v[1]) + " " + Num(v[2]) + "\n";
}
// Serves mesh and texture faces alike. Indexes are 0-based in memory and 1-based in the text, so
// {0, 2, 1} is written as "1 3 2".
void Face(std::string& out, const std::array<int, 3>& f) {
  out += "  " + std::to_string(f[0] + 1) + " " + std::to_string(f[1] + 1) + " " + std::to_string(f[2] + 1) + "\n";
}

}  // namespace

std::string WriteDmd(const DmdModel& model) {
  std::string out = "DMD model\n";
  // The texture section is written once, ahead of the meshes that share it. Without texture
  // vertices it is left out whole, and TexFaces is then ignored.
  if (!model.TexVertices.empty()) {
    for (const auto& m : model.Meshes)
      if (m.Faces.size() > model.TexFaces.size()) throw std::runtime_error("DMD writer: too few texture faces");
    out += "New Texture:\nnumtverts numtvfaces\n";
    out += std::to_string(model.TexVertices.size()) + " " + std::to_string(model.TexFaces.size()) + "\n";
    out += "Texture vertices:\n";
    for (const auto& t : model.TexVertices) Triple(out, t);
    out += "end texture vertices\nTexture faces:\n";
    for (const auto& f : model.TexFaces) Face(out, f);
    out += "end texture faces\n";
  }
  for (const auto& m : model.Meshes) {
    // Normals match vertices by position, so a partial list has no meaning; an empty one is
    // allowed and closes the mesh with "end mesh" instead.
    if (!m.Normals.empty() && m.Normals.size() != m.Vertices.size())
      throw std::runtime_error("DMD writer: one normal per vertex");
    out += "New object\nTriMesh()\nnumverts numfaces\n";
    out += std::to_string(m.Vertices.size()) + " " + std::to_string(m.Faces.size()) + "\n";
    out += "Mesh vertices:\n";
    for (const auto& v : m.Vertices) Triple(out, v);
    out += "end vertices\nMesh faces:\n";
    for (const auto& f : m.Faces) Face(out, f);
    out += "end faces\n";
    if (!m.Normals.empty()) {
      out += "Smooth normals:\n";
      for (const auto& n : m.Normals) Triple(out, n);
      out += "end normals\n";
    } else {
      out += "end mesh\n";
    }
  }
  if (model.Material) {
    const auto& mt = *model.Material;
    out += "Material:\nDiffuse color:\n";
    out += std::to_string(mt.Color[0]) + " " + std::to_string(mt.Color[1]) + " " + std::to_string(mt.Color[2]) + "\n";
    out += "Ambient color:\n0 0 0\nSpecular color:\n255 255 255\nShininess:\n" + Num(mt.Shininess) + "\n";
    out += "Opacity:\n" + Num(mt.Opacity) + "\n";
    for (int i = 0; i < 3; ++i) out += "Texture " + std::to_string(i + 1) + ":\n" + mt.Textures[i] + "\n";
  }
  out += "end of file\n";
  return out;
}

// Side s owns vertices 4s to 4s + 3 and faces 2s and 2s + 1, giving 24 vertices and 12 triangles;
// the texture loop below relies on this layout.
DmdModel MakeBox(float sx, float sy, float sz) {
  DmdModel m;
  DmdMesh mesh;
  // Four corners per side so every side has its own texture corners.
  const float x[2] = {0, sx}, y[2] = {0, sy}, z[2] = {0, sz};
  struct Side {
    int axis, hi;
  };
  const Side sides[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  for (const auto& s : sides) {
    int base = static_cast<int>(mesh.Vertices.size());
    // The other two axes in cyclic order, so that a1 x a2 points along +axis: for axis 1 (y) they
    // are z and x.
    int a1 = (s.axis + 1) % 3, a2 = (s.axis + 2) % 3;
    for (int k = 0; k < 4; ++k) {
      int c[3];
      c[s.axis] = s.hi;
      // Over k = 0..3 the corners (a1, a2) run (0,0), (1,0), (1,1), (0,1), the same order as
      // TexVertices below.
      c[a1] = (k == 1 || k == 2) ? 1 : 0;
      c[a2] = (k >= 2) ? 1 : 0;
      mesh.Vertices.push_back({x[c[0]], y[c[1]], z[c[2]]});
    }
    // Winding chosen so that (A - B) x (B - C) points away from the box.
    if (s.hi) {
      mesh.Faces.push_back({base, base + 1, base + 2});
      mesh.Faces.push_back({base, base + 2, base + 3});
    } else {
      mesh.Faces.push_back({base, base + 2, base + 1});
      mesh.Faces.push_back({base, base + 3, base + 2});
    }
  }
  m.TexVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int s = 0; s < 6; ++s) {
    const auto& f1 = mesh.Faces[static_cast<std::size_t>(2 * s)];
    const auto& f2 = mesh.Faces[static_cast<std::size_t>(2 * s + 1)];
    // Taking the side's first vertex off turns mesh indexes into texture corners 0..3 and keeps
    // the winding: side 2 has the face {8, 10, 9}, which becomes {0, 2, 1}.
    int base = 4 * s;
    m.TexFaces.push_back({f1[0] - base, f1[1] - base, f1[2] - base});
    m.TexFaces.push_back({f2[0] - base, f2[1] - base, f2[2] - base});
  }
  m.Meshes.push_back(std::move(mesh));
  return m;
}

DmdModel MakeQuad(float w, float h) {
  DmdModel m;
  DmdMesh mesh;
  mesh.Vertices = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
  mesh.Faces = {{0, 1, 2}, {0, 2, 3}};
  m.Meshes.push_back(std::move(mesh));
  m.TexVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  m.TexFaces = {{0, 1, 2}, {0, 2, 3}};
  return m;
}

// Works on its own copy of the model. Normals stay as they are, since a shift changes no
// direction.
DmdModel Translated(DmdModel model, float dx, float dy, float dz) {
  for (auto& mesh : model.Meshes)
    for (auto& v : mesh.Vertices) {
      v[0] += dx;
      v[1] += dy;
      v[2] += dz;
    }
  return model;
}

DmdModel Combined(const std::vector<DmdModel>& parts) {
  DmdModel out;
  DmdMesh mesh;
  bool anyNormals = false, allNormals = true;
  for (const auto& p : parts) {
    if (p.Meshes.size() != 1) throw std::runtime_error("DMD writer: only single-mesh parts combine");
    anyNormals |= !p.Meshes[0].Normals.empty();
    allNormals &= !p.Meshes[0].Normals.empty();
  }
  // A mixture would leave fewer normals than vertices in the joined mesh and shift them onto the
  // wrong ones.
  if (anyNormals && !allNormals) throw std::runtime_error("DMD writer: parts differ in having normals");
  for (const auto& p : parts) {
    const DmdMesh& src = p.Meshes[0];
    // Both offsets must be read before this part's data is appended. For the second of two boxes
    // they are 24 and 4, so its mesh face {0, 2, 1} becomes {24, 26, 25}.
    const int vBase = static_cast<int>(mesh.Vertices.size());
    const int tBase = static_cast<int>(out.TexVertices.size());
    mesh.Vertices.insert(mesh.Vertices.end(), src.Vertices.begin(), src.Vertices.end());
    mesh.Normals.insert(mesh.Normals.end(), src.Normals.begin(), src.Normals.end());
    for (const auto& f : src.Faces) mesh.Faces.push_back({f[0] + vBase, f[1] + vBase, f[2] + vBase});
    if (p.TexVertices.empty()) {
      // One dummy corner, used by a filler texture face for each mesh face, keeps the pairing
      // right for the parts that follow.
      out.TexVertices.push_back({0, 0, 0});
      for (std::size_t i = 0; i < src.Faces.size(); ++i) out.TexFaces.push_back({tBase, tBase, tBase});
    } else {
      if (p.TexFaces.size() < src.Faces.size()) throw std::runtime_error("DMD writer: too few texture faces");
      out.TexVertices.insert(out.TexVertices.end(), p.TexVertices.begin(), p.TexVertices.end());
      // Surplus texture faces are dropped here, as they would push later parts' faces out of step.
      for (std::size_t i = 0; i < src.Faces.size(); ++i) {
        const auto& t = p.TexFaces[i];
        out.TexFaces.push_back({t[0] + tBase, t[1] + tBase, t[2] + tBase});
      }
    }
    // The first material found wins, even if earlier parts had none.
    if (!out.Material && p.Material) out.Material = p.Material;
  }
  out.Meshes.push_back(std::move(mesh));
  return out;
}

}  // namespace demoworld
