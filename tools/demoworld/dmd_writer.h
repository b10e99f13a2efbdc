#pragma once
// A small writer of DMD text models for the demo world: meshes (one per frame), optional
// texture coordinates shared by all meshes, optional vertex normals and an optional material.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace demoworld {

struct DmdMesh {
  std::vector<std::array<float, 3>> Vertices;
  std::vector<std::array<int, 3>> Faces;  // 0-based vertex indexes
  // Written as "Smooth normals:" when given (one per vertex); the engine averages face normals
  // otherwise.
  std::vector<std::array<float, 3>> Normals;
};

struct DmdMaterialText {
  std::array<int, 3> Color{255, 255, 255};
  float Shininess = 10;
  float Opacity = 100;  // percent
  std::array<std::string, 3> Textures{"None", "None", "None"};
};

struct DmdModel {
  std::vector<DmdMesh> Meshes;
  // Texture coordinates (u, v, w) and one texture face (0-based) per mesh face; a mesh's face i
  // uses texture face i, so there must be at least as many texture faces as any mesh has faces.
  std::vector<std::array<float, 3>> TexVertices;
  std::vector<std::array<int, 3>> TexFaces;
  std::optional<DmdMaterialText> Material;
};

// The model as DMD text ("\n" line ends; the demo world's Text() writes CR LF).
std::string WriteDmd(const DmdModel& model);

// An axis-aligned box from (0, 0, 0) to (sx, sy, sz) with its faces facing outwards, texture
// coordinates covering each side once.
DmdModel MakeBox(float sx, float sy, float sz);

// A w × h rectangle in the z = 0 plane from (0, 0) facing +z, the texture once over it, upright:
// v runs up with y, and the engine sends 1 - v, so the picture's first row lands at the top edge.
DmdModel MakeQuad(float w, float h);

// The model moved by (dx, dy, dz).
DmdModel Translated(DmdModel model, float dx, float dy, float dz);

// Single-mesh parts joined into one mesh (one frame), their texture coordinates kept; a part
// without texture coordinates gets (0, 0) everywhere. The first part's material is kept.
DmdModel Combined(const std::vector<DmdModel>& parts);

}  // namespace demoworld
