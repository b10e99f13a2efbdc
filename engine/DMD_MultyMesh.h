#pragma once
// DMD text models: one or more meshes (frames), one shared set of texture coordinates and an
// optional material. Reading and every derived quantity (normals, sizes, scales, tangent basis,
// the vertex-buffer image) are plain code here; the GL upload and drawing live with the model
// exports in DrawFunc3D_models.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Vec3f {
  float X = 0, Y = 0, Z = 0;
};
struct TexVertex {
  float U = 0, V = 0, W = 0;
};
struct Face3 {
  std::int32_t A = 0, B = 0, C = 0;  // 0-based
  std::int32_t operator[](int i) const { return i == 0 ? A : (i == 1 ? B : C); }
};
struct TangentRecord {
  Vec3f Binormal;
  Vec3f Tangent;
  float Handedness = 1;
};

// The material as the file gives it (texture names are Windows-1251, at most 128 characters).
struct DmdMaterial {
  std::uint32_t Color = 0xFFFFFF;  // 0x00BBGGRR
  float Shininess = 10;
  std::uint8_t Alpha = 255;
  std::string Texture[3] = {"None", "None", "None"};
};

class TGLMultyMesh;

class TGLMesh {
 public:
  std::int32_t VertexCount = 0;
  std::int32_t FaceCount = 0;
  std::vector<Vec3f> Vertices;
  std::vector<Face3> Faces;
  std::vector<Vec3f> FaceNormals;  // released once the mesh lives in buffers
  std::vector<Vec3f> VertexNormals;
  Vec3f Size;
  float UniformScale = 1;
  Vec3f AxisScale{1, 1, 1};
  std::vector<TangentRecord> TangentBasis;  // one per vertex, textured models only
  bool InBuffers = false;
  std::uint32_t ArrayBuffer = 0;
  std::uint32_t IndexBuffer = 0;
  std::int32_t BufferVertexCount = 0;
  TGLMultyMesh* Owner = nullptr;
};

enum : std::uint8_t { kScaleNone = 0, kScaleUniform = 1, kScaleAxis = 2, kScaleModel = 3 };

class TGLMultyMesh {
 public:
  std::vector<std::unique_ptr<TGLMesh>> Meshes;
  std::int32_t CurrentFrame = 0;
  std::uint8_t ScaleMode = kScaleNone;
  bool Smooth = false;
  float ModelScale = 1;
  bool Textured = false;
  std::vector<TexVertex> TexVertices;
  std::vector<Face3> TexFaces;
  bool HasMaterial = false;
  DmdMaterial Material;
};

// Reads a DMD text into `model` and computes everything derived from it (normals, sizes, scales,
// tangent basis). False when the text is not a usable model: a bad number, a short file, a count
// that cannot be right, a face naming a vertex that does not exist, fewer texture faces than a mesh
// has faces, or no mesh at all. `why` then says what was wrong (for the log).
bool ReadDmd(std::string_view text, bool invertNormals, TGLMultyMesh& model, std::string* why = nullptr);

// 1 / the largest coordinate, or 1 when that is not above 0 (a model lying wholly at or below the
// origin would otherwise scale by infinity).
float ScaleFromLargest(float largest);

// The vertex-buffer image of one mesh: every face corner its own vertex (n = 3 × FaceCount);
// planar arrays of positions, face normals, vertex normals and, for textured models, texture
// coordinates (U, 1 − V), binormals, tangents and vertex normals again: 36n or 80n bytes.
struct MeshBufferImage {
  std::vector<float> Data;
  std::vector<std::uint32_t> Indices;
  std::int32_t VertexCount = 0;
  bool Textured = false;
  // Byte offsets of the arrays inside Data.
  std::size_t PositionsAt() const { return 0; }
  std::size_t FaceNormalsAt() const { return 12u * VertexCount; }
  std::size_t VertexNormalsAt() const { return 24u * VertexCount; }
  std::size_t TexCoordsAt() const { return 36u * VertexCount; }
  std::size_t BinormalsAt() const { return 44u * VertexCount; }
  std::size_t TangentsAt() const { return 56u * VertexCount; }
  std::size_t NormalsAgainAt() const { return 68u * VertexCount; }
};
MeshBufferImage BuildMeshBufferImage(const TGLMultyMesh& model, const TGLMesh& mesh);

// The mesh's scale for drawing and for the bounding box under the model's scale mode.
Vec3f MeshScale(const TGLMultyMesh& model, const TGLMesh& mesh);

// The mesh a frame number stands for: frames beyond the last (and negative ones) count as 0.
const TGLMesh* MeshForFrame(const TGLMultyMesh& model, std::int32_t frame);

// The model list: ids from a counter that is advanced before each load of an existing file, so
// the first model is 1 and no id is ever given twice; removal moves the last entry into the hole.
class ModelList {
 public:
  enum class LoadResult { Loaded, Missing, Corrupt };
  // Reads the file (through the path resolver) and enters it. The id is 0 unless Loaded.
  struct Loaded {
    LoadResult Result = LoadResult::Missing;
    std::int32_t Id = 0;
    TGLMultyMesh* Model = nullptr;
    std::string Why;
  };
  Loaded Load(std::string_view fileName, std::uint8_t scaleMode, bool invertNormals);

  TGLMultyMesh* Find(std::int32_t id) const;
  // Takes the model out of the list (the caller releases its GL buffers); nothing for unknown ids.
  std::unique_ptr<TGLMultyMesh> Remove(std::int32_t id);
  // Everything, for shutdown.
  std::vector<std::unique_ptr<TGLMultyMesh>> TakeAll();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::int32_t Id;
    std::unique_ptr<TGLMultyMesh> Model;
  };
  std::int32_t counter_ = 0;
  std::vector<Entry> entries_;
};

// Frees every model and its buffers (shutdown); the count freed, for the log.
std::int32_t FreeAllModels();

}  // namespace vx
