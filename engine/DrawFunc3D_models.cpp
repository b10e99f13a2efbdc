// The model exports: loading DMD files into the model list, uploading meshes into vertex buffers
// when the card has them (immediate mode otherwise), drawing by frame, and the queries.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/DMD_MultyMesh.h"
#include "engine/DrawFunc3D.h"
#include "engine/EngineUtils.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {
namespace {

// Loads models into one list, Models, and draws or describes them by handle. LoadModel logs a
// failure and returns 0; on success it may copy the meshes into vertex buffers, and DrawModel then
// picks the buffer path or the immediate path by the mesh's InBuffers flag. BumpMode is shared by
// all models and changes both paths. Buffer names live in the meshes, so FreeModel and
// FreeAllModels must release them while the meshes and the GL context still exist.
ModelList Models;
bool BumpMode = false;

// Storage behind the arrays GetModelGeometry hands out (valid until its next call or the model is freed).
struct GeometryCopy {
  std::vector<TVector3f> Vertices, Normals, TexVertices;
  std::vector<TTangentBasis> Tangents;
  std::vector<int32_t> Faces, TexFaces;
} Geometry;

// With a buffer bound, GL reads the pointer arguments as byte offsets into it, not as addresses.
const void* At(std::size_t byteOffset) {
  return reinterpret_cast<const void*>(byteOffset);
}

void UploadMesh(const TGLMultyMesh& model, TGLMesh& mesh) {
  MeshBufferImage img = BuildMeshBufferImage(model, mesh);
  GLuint names[2] = {0, 0};
  glGenBuffers(2, names);
  glBindBuffer(GL_ARRAY_BUFFER, names[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(img.Data.size() * sizeof(float)), img.Data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(img.Indices.size() * sizeof(std::uint32_t)),
               img.Indices.data(), GL_STATIC_DRAW);
  // Unbound again, or later client-side vertex arrays would be read as offsets into this buffer.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  mesh.ArrayBuffer = names[0];
  mesh.IndexBuffer = names[1];
  mesh.BufferVertexCount = img.VertexCount;
  // In this drawing code only the immediate path reads FaceNormals, and an uploaded mesh no longer
  // takes it. clear() alone would keep the memory. The other arrays stay for GetModelGeometry.
  mesh.FaceNormals.clear();
  mesh.FaceNormals.shrink_to_fit();
  mesh.InBuffers = true;
}

void ReleaseModel(TGLMultyMesh& model) {
  for (auto& mesh : model.Meshes) {
    if (!mesh->InBuffers) continue;
    GLuint names[2] = {mesh->ArrayBuffer, mesh->IndexBuffer};
    glDeleteBuffers(2, names);
    // Clearing the flag keeps a second release from deleting the same names.
    mesh->InBuffers = false;
  }
}

// The blocks lie one after another, not interleaved, for n vertices: positions, flat normals at
// 12n bytes, smooth normals at 24n, texture coordinates at 36n, then the bump vectors. With n =
// 300 the smooth normals start at byte 7200. These offsets must match what BuildMeshBufferImage
// lays out.
void DrawFromBuffers(const TGLMultyMesh& model, const TGLMesh& mesh, bool smooth, bool bump) {
  const std::size_t n = static_cast<std::size_t>(mesh.BufferVertexCount);
  const bool multi = Draw3D.MultitexturingActive;
  glBindBuffer(GL_ARRAY_BUFFER, mesh.ArrayBuffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, At(0));
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, At(smooth ? 24 * n : 12 * n));
  int unitsUsed = 0;
  if (model.Textured) {
    if (multi) glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, At(36 * n));
    unitsUsed = 1;
    // Bump vectors travel as texture coordinates of units 1 to 3, three floats each; without
    // active multitexturing the bump flag has no effect here.
    if (multi && bump) {
      const std::size_t offsets[3] = {44 * n, 56 * n, 68 * n};  // binormal, tangent, normal
      for (int u = 1; u <= 3; ++u) {
        glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(3, GL_FLOAT, 0, At(offsets[u - 1]));
      }
      unitsUsed = 4;
    }
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.IndexBuffer);
  // BufferVertexCount serves as the index count too, so the image must hold as many indices as
  // vertices.
  glDrawElements(GL_TRIANGLES, mesh.BufferVertexCount, GL_UNSIGNED_INT, At(0));
  // Counts down so that unit 0 is the active client unit at the end, where code that sets a single
  // texture array expects it.
  for (int u = unitsUsed - 1; u >= 0; --u) {
    if (multi) glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void DrawImmediate(const TGLMultyMesh& model, const TGLMesh& mesh, bool smooth, bool bump) {
  const bool multiBump = bump && Draw3D.MultitexturingActive;
  glBegin(GL_TRIANGLES);
  for (std::size_t f = 0; f < mesh.Faces.size(); ++f) {
    if (!smooth) {
      const Vec3f& n = mesh.FaceNormals[f];
      glNormal3f(n.X, n.Y, n.Z);
    }
    for (int k = 0; k < 3; ++k) {
      const auto vi = static_cast<std::size_t>(mesh.Faces[f][k]);
      if (smooth) {
        const Vec3f& n = mesh.VertexNormals[vi];
        glNormal3f(n.X, n.Y, n.Z);
      }
      if (model.Textured) {
        // Texture faces run parallel to the faces but have their own indices, so corners can share
        // a position and still differ in texture. 1 - V flips the picture: V = 0.75 becomes 0.25.
        const TexVertex& t = model.TexVertices[static_cast<std::size_t>(model.TexFaces[f][k])];
        if (multiBump) {
          const TangentRecord& tb = mesh.TangentBasis[vi];
          const Vec3f& n = mesh.VertexNormals[vi];
          glMultiTexCoord2f(GL_TEXTURE0, t.U, 1 - t.V);
          glMultiTexCoord3f(GL_TEXTURE1, tb.Binormal.X, tb.Binormal.Y, tb.Binormal.Z);
          glMultiTexCoord3f(GL_TEXTURE2, tb.Tangent.X, tb.Tangent.Y, tb.Tangent.Z);
          glMultiTexCoord3f(GL_TEXTURE3, n.X, n.Y, n.Z);
        } else {
          SendTexCoord(t.U, 1 - t.V, -1);
        }
      }
      const Vec3f& v = mesh.Vertices[vi];
      glVertex3f(v.X, v.Y, v.Z);
    }
  }
  glEnd();
}

// Longer text is cut to the size of Chars; a full buffer has no closing zero, so readers must go
// by Length.
void PutShortText(TShortText128& dst, const std::string& src) {
  const std::size_t n = std::min<std::size_t>(src.size(), sizeof dst.Chars);
  dst.Length = static_cast<uint8_t>(n);
  std::memset(dst.Chars, 0, sizeof dst.Chars);
  std::memcpy(dst.Chars, src.data(), n);
}

}  // namespace

int32_t FreeAllModels() {
  auto all = Models.TakeAll();
  for (auto& m : all) ReleaseModel(*m);
  return static_cast<int32_t>(all.size());
}

}  // namespace vx

using namespace vx;

extern "C" {

TModelHandle LoadModel(const char* fileName, uint8_t scaleMode, uint8_t invertNormals) {
  // A null name becomes an empty one, since std::string cannot be built from null.
  const std::string name = fileName ? fileName : "";
  auto loaded = Models.Load(name, scaleMode, invertNormals != 0);
  switch (loaded.Result) {
    case ModelList::LoadResult::Missing:
      Log("Model file \"" + name + "\" not found!");
      return 0;
    case ModelList::LoadResult::Corrupt:
      Log("Model \"" + name + "\" not loaded. May be file corrupted or wrong file.");
      Log("  " + loaded.Why);
      return 0;
    case ModelList::LoadResult::Loaded:
      break;
  }
  // Decided once, at loading: changing the setting later affects only models loaded afterwards.
  if (Caps.VBO && Settings.VBOEnabled)
    for (auto& mesh : loaded.Model->Meshes) UploadMesh(*loaded.Model, *mesh);
  Log("Model \"" + name + "\" loaded successfully.");
  return loaded.Id;
}

void DrawModel(TModelHandle model, int32_t frame, uint8_t smooth) {
  TGLMultyMesh* m = Models.Find(model);
  if (!m || m->Meshes.empty()) return;
  m->Smooth = smooth != 0;
  const auto count = static_cast<int32_t>(m->Meshes.size());
  // A frame outside the model falls back to 0: with 10 frames, 9 stays 9 while 10 and -1 give 0.
  m->CurrentFrame = (count > 1 && frame > 0 && frame < count) ? frame : 0;
  const TGLMesh& mesh = *m->Meshes[static_cast<std::size_t>(m->CurrentFrame)];
  bool smoothNow = m->Smooth;
  if (BumpMode) {
    // Returns before glPushMatrix, so the matrix stack stays balanced.
    if (!m->Textured) return;  // bump drawing needs texture coordinates
    // Overrides the caller's choice for this draw; m->Smooth still records it.
    smoothNow = true;
  }
  glPushMatrix();
  if (m->ScaleMode != kScaleNone) {
    const Vec3f s = MeshScale(*m, mesh);
    glScalef(s.X, s.Y, s.Z);
  }
  if (mesh.InBuffers)
    DrawFromBuffers(*m, mesh, smoothNow, BumpMode);
  else
    DrawImmediate(*m, mesh, smoothNow, BumpMode);
  glPopMatrix();
}

void FreeModel(TModelHandle model) {
  auto m = Models.Remove(model);
  if (m) ReleaseModel(*m);
}

int32_t ModelFramesCount(TModelHandle model) {
  const TGLMultyMesh* m = Models.Find(model);
  return m ? static_cast<int32_t>(m->Meshes.size()) : 0;
}

int32_t ModelTrianglesCount(TModelHandle model, int32_t frame) {
  const TGLMultyMesh* m = Models.Find(model);
  // Unlike in DrawModel, a frame out of range gives 0 and not the count of frame 0.
  if (!m || frame < 0 || static_cast<std::size_t>(frame) >= m->Meshes.size()) return 0;
  return m->Meshes[static_cast<std::size_t>(frame)]->FaceCount;
}

TVector3f ModelBoundingBox(TModelHandle model, int32_t frame) {
  const TGLMultyMesh* m = Models.Find(model);
  if (!m) return TVector3f{0, 0, 0};
  const TGLMesh* mesh = MeshForFrame(*m, frame);
  if (!mesh) return TVector3f{0, 0, 0};
  const Vec3f s = MeshScale(*m, *mesh);
  return TVector3f{mesh->Size.X * s.X, mesh->Size.Y * s.Y, mesh->Size.Z * s.Z};
}

void GetModelGeometry(TModelHandle model, int32_t frame, TModelGeometry* geometry) {
  const TGLMultyMesh* m = Models.Find(model);
  // On an unknown handle or a missing frame the caller's structure is left untouched, so it should
  // be cleared beforehand.
  if (!m || !geometry) return;
  const TGLMesh* mesh = MeshForFrame(*m, frame);
  if (!mesh) return;
  const Vec3f s = MeshScale(*m, *mesh);
  GeometryCopy g;
  for (const auto& v : mesh->Vertices) g.Vertices.push_back({v.X * s.X, v.Y * s.Y, v.Z * s.Z});
  for (const auto& n : mesh->VertexNormals) g.Normals.push_back({n.X, n.Y, n.Z});
  for (const auto& t : mesh->TangentBasis)
    g.Tangents.push_back(
        {{t.Binormal.X, t.Binormal.Y, t.Binormal.Z}, {t.Tangent.X, t.Tangent.Y, t.Tangent.Z}, t.Handedness});
  for (const auto& f : mesh->Faces) g.Faces.insert(g.Faces.end(), {f.A, f.B, f.C});
  // One entry per mesh vertex: with 8 vertices and 6 texture vertices the last two are default
  // values.
  for (std::size_t j = 0; j < mesh->Vertices.size(); ++j) {
    const TexVertex t = j < m->TexVertices.size() ? m->TexVertices[j] : TexVertex{};
    g.TexVertices.push_back({t.U, t.V, t.W});
  }
  if (m->Textured)
    for (int32_t f = 0; f < mesh->FaceCount; ++f) {
      const Face3& t = m->TexFaces[static_cast<std::size_t>(f)];
      g.TexFaces.insert(g.TexFaces.end(), {t.A, t.B, t.C});
    }
  // Replaced only once the copy is complete. This ends the life of the arrays from the previous
  // call, and the pointers below must be taken after the move.
  Geometry = std::move(g);
  geometry->VertexCount = mesh->VertexCount;
  geometry->FaceCount = mesh->FaceCount;
  geometry->Vertices = Geometry.Vertices.data();
  geometry->Normals = Geometry.Normals.data();
  geometry->TangentBasis = Geometry.Tangents.empty() ? nullptr : Geometry.Tangents.data();
  geometry->TangentCount = static_cast<int32_t>(Geometry.Tangents.size());
  geometry->Faces = Geometry.Faces.data();
  geometry->TexVertices = Geometry.TexVertices.data();
  geometry->TexFaces = Geometry.TexFaces.empty() ? nullptr : Geometry.TexFaces.data();
  // Three indices per triangle: 36 entries make 12 faces.
  geometry->TexFaceCount = static_cast<int32_t>(Geometry.TexFaces.size() / 3);
}

TModelMaterial ModelMaterial(TModelHandle model) {
  TModelMaterial out;
  // Zeroed first, so an unknown handle yields zero colour and alpha and empty texture names.
  std::memset(&out, 0, sizeof out);
  const TGLMultyMesh* m = Models.Find(model);
  if (!m) return out;
  out.Color = m->Material.Color;
  out.Shininess = m->Material.Shininess;
  out.Alpha = m->Material.Alpha;
  PutShortText(out.Texture1, m->Material.Texture[0]);
  PutShortText(out.Texture2, m->Material.Texture[1]);
  PutShortText(out.Texture3, m->Material.Texture[2]);
  return out;
}

// Holds for the models drawn from now on until changed, since DrawModel reads it at each call.
void ModelsBump(uint8_t on) {
  BumpMode = on != 0;
}

}  // extern "C"
