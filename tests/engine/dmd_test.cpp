/*
 * Checks the DMD model reader on texts written by hand and on shapes produced by the demo world's
 * writer. Accepted texts go through MustRead, and the tests then look at meshes, normals, material
 * and scale factors; damaged texts go straight to ReadDmd, which has to fail and give a reason.
 * Two further groups carry a read model on into the flat buffer image, or send a generated shape
 * through WriteDmd and back. The last test loads real files through ModelList to pin down its
 * numbering. Face indices count from 1 in the text and from 0 in memory, so expected values are
 * one lower than the strings show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/DMD_MultyMesh.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/dmd_writer.h"

using namespace vx;

namespace {

// A textured square of two triangles, with a material and file normals: written by hand in the
// layout the demo world's writer uses, CR LF as files on disk have it.
const char* const kTexturedSquare =
    "DMD model\r\n"
    "New Texture:\r\n"
    "numtverts numtvfaces\r\n"
    "4 2\r\n"
    "Texture vertices:\r\n"
    "0 0 0\r\n"
    "1 0 0\r\n"
    "1 1 0\r\n"
    "0 1 0\r\n"
    "end texture vertices\r\n"
    "Texture faces:\r\n"
    "1 2 3\r\n"
    "1 3 4\r\n"
    "end texture faces\r\n"
    "New object\r\n"
    "TriMesh()\r\n"
    "numverts numfaces\r\n"
    "4 2\r\n"
    "Mesh vertices:\r\n"
    "0 0 0\r\n"
    "2 0 0\r\n"
    "2 4 0\r\n"
    "0 4 0\r\n"
    "end vertices\r\n"
    "Mesh faces:\r\n"
    "1 2 3\r\n"
    "1 3 4\r\n"
    "end faces\r\n"
    "Smooth normals:\r\n"
    "0 0 1\r\n"
    "0 0.6 0.8\r\n"
    "0 0 1\r\n"
    "0 0 1\r\n"
    "end normals\r\n"
    "Material:\r\n"
    "Diffuse color:\r\n"
    "255 128.9 7\r\n"
    "a\r\nb\r\nc\r\nd\r\n"
    "Shininess:\r\n"
    "20.5\r\n"
    "Opacity:\r\n"
    "50\r\n"
    "Texture 1:\r\n"
    "brick.tga\r\n"
    "Texture 2:\r\n"
    "None\r\n"
    "Texture 3:\r\n"
    "None\r\n";

// One untextured mesh: the triangle (vertices) with the given faces.
std::string Mesh(const std::string& counts, const std::string& verts, const std::string& faces,
                 const std::string& tail = "end faces\nend mesh\n") {
  // Only counts gets its line end here; verts and faces must bring their own after each row, or
  // the next heading would run into the last number. An empty tail puts whatever follows directly
  // after the faces.
  return "New object\nTriMesh()\nnumverts numfaces\n" + counts + "\nMesh vertices:\n" + verts +
         "end vertices\nMesh faces:\n" + faces + tail;
}
// Counter-clockwise seen from +z, so the face 1 2 3 has the normal (0, 0, 1) unless it is
// inverted.
const std::string kTriVerts = "0 0 0\n1 0 0\n0 1 0\n";

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed read
// the caller therefore carries on with whatever m holds.
TGLMultyMesh MustRead(const std::string& text, bool invert = false) {
  TGLMultyMesh m;
  std::string why;
  EXPECT_TRUE(ReadDmd(text, invert, m, &why)) << why;
  return m;
}

void ExpectVec(Vec3f v, float x, float y, float z) {
  EXPECT_NEAR(v.X, x, 1e-5);
  EXPECT_NEAR(v.Y, y, 1e-5);
  EXPECT_NEAR(v.Z, z, 1e-5);
}

}  // namespace

TEST(DmdRead, TexturedSquareWithMaterialAndFileNormals) {
  auto m = MustRead(kTexturedSquare);
  ASSERT_EQ(m.Meshes.size(), 1u);
  const TGLMesh& mesh = *m.Meshes[0];
  EXPECT_EQ(mesh.VertexCount, 4);
  EXPECT_EQ(mesh.FaceCount, 2);
  // The second face is "1 3 4" in the text, which becomes 0, 2, 3 here.
  EXPECT_EQ(mesh.Faces[1].A, 0);
  EXPECT_EQ(mesh.Faces[1].C, 3);
  EXPECT_TRUE(m.Textured);
  ASSERT_EQ(m.TexVertices.size(), 4u);
  EXPECT_EQ(m.TexFaces[1].B, 2);
  // Normals from the file are taken as they are, not recomputed.
  ExpectVec(mesh.VertexNormals[1], 0, 0.6f, 0.8f);
  // (A - B) x (B - C): a counter-clockwise face seen from +z faces +z.
  ExpectVec(mesh.FaceNormals[0], 0, 0, 1);

  EXPECT_TRUE(m.HasMaterial);
  // 255, 128.9 and 7 become the bytes FF, 80 and 07, with red lowest.
  EXPECT_EQ(m.Material.Color, 0x0780FFu);  // truncated bytes, 0x00BBGGRR
  EXPECT_FLOAT_EQ(m.Material.Shininess, 20.5f);
  EXPECT_EQ(m.Material.Alpha, 127);  // trunc(50 * 2.55)
  EXPECT_EQ(m.Material.Texture[0], "brick.tga");
  EXPECT_EQ(m.Material.Texture[2], "None");

  // A tangent basis exists for textured models: u runs along +x here.
  ASSERT_EQ(mesh.TangentBasis.size(), 4u);
  // From vertex 0 to vertex 1 the position moves by (2, 0, 0) while u goes from 0 to 1. The
  // tangent is expected at unit length, not at length 2.
  ExpectVec(mesh.TangentBasis[0].Tangent, 1, 0, 0);
}

TEST(DmdRead, DefaultMaterialAndAveragedNormals) {
  // Two triangles sharing an edge, one in the z = 0 plane and one folded up into the x = 0 plane.
  auto m = MustRead(Mesh("4 2", "0 0 0\n0 1 0\n1 0 0\n0 0 1\n", "1 3 2\n1 2 4\n"));
  EXPECT_FALSE(m.HasMaterial);
  EXPECT_FALSE(m.Textured);
  EXPECT_EQ(m.Material.Color, 0xFFFFFFu);
  EXPECT_EQ(m.Material.Alpha, 255);
  EXPECT_FLOAT_EQ(m.Material.Shininess, 10);
  EXPECT_EQ(m.Material.Texture[1], "None");
  const TGLMesh& mesh = *m.Meshes[0];
  // Face "1 3 2" runs (0,0,0), (1,0,0), (0,1,0) and faces +z; face "1 2 4" runs (0,0,0), (0,1,0),
  // (0,0,1) and faces +x.
  ExpectVec(mesh.FaceNormals[0], 0, 0, 1);
  ExpectVec(mesh.FaceNormals[1], 1, 0, 0);
  // Shared vertices average both faces; vertex 3 belongs to the first face only.
  const float h = std::sqrt(0.5f);
  // The sum (1, 0, 1) has length sqrt(2), so each non-zero part is 1 / sqrt(2) = sqrt(0.5) after
  // normalising.
  ExpectVec(mesh.VertexNormals[0], h, 0, h);
  ExpectVec(mesh.VertexNormals[2], 0, 0, 1);
  EXPECT_TRUE(mesh.TangentBasis.empty());
}

TEST(DmdRead, InvertNormalsNegatesFaceNormals) {
  auto m = MustRead(Mesh("3 1", kTriVerts, "1 2 3\n"), true);
  ExpectVec(m.Meshes[0]->FaceNormals[0], 0, 0, -1);  // +z without inverting
  // The text has no normals of its own, so the vertex normals have to follow the inverted face
  // normal.
  ExpectVec(m.Meshes[0]->VertexNormals[0], 0, 0, -1);
}

TEST(DmdRead, MeshesAreFramesInFileOrder) {
  std::string text = Mesh("3 1", kTriVerts, "1 2 3\n") + Mesh("3 1", "0 0 0\n2 0 0\n0 2 0\n", "1 2 3\n") +
                     Mesh("4 2", "0 0 0\n3 0 0\n0 3 0\n3 3 0\n", "1 2 3\n2 4 3\n");
  auto m = MustRead(text);
  ASSERT_EQ(m.Meshes.size(), 3u);
  EXPECT_EQ(m.Meshes[2]->FaceCount, 2);
  EXPECT_EQ(MeshForFrame(m, 2), m.Meshes[2].get());
  EXPECT_EQ(MeshForFrame(m, 3), m.Meshes[0].get());
  // Frame 5 tells the fallback to mesh 0 from wrapping round: 5 modulo 3 would give mesh 2. Frame
  // 3 alone could not show the difference.
  EXPECT_EQ(MeshForFrame(m, 5), m.Meshes[0].get());
  EXPECT_EQ(MeshForFrame(m, -1), m.Meshes[0].get());
}

TEST(DmdRead, HeadingRightAfterFacesIsNotSwallowed) {
  // No trailer lines at all between two meshes and before the material.
  std::string text = Mesh("3 1", kTriVerts, "1 2 3\n", "") + Mesh("3 1", kTriVerts, "1 2 3\n", "") +
                     "Material:\nc\n10 20 30\n1\n2\n3\n4\n5\n7\n6\n100\nt\nA\nt\nB\nt\nC\n";
  // The material's headings are replaced by filler here, so its values must be found by their line
  // position after "Material:": colour on the second line, then shininess, opacity and the three
  // texture names further down.
  auto m = MustRead(text);
  EXPECT_EQ(m.Meshes.size(), 2u);
  EXPECT_EQ(m.Material.Color, 0x1E140Au);
  EXPECT_EQ(m.Material.Alpha, 254);  // trunc(100 * 2.55) in floating point
  EXPECT_EQ(m.Material.Texture[2], "C");
}

TEST(DmdRead, LastTextureBlockWinsAndABlockWithoutItsHeadingIsIgnored) {
  std::string tex1 = "New Texture:\nx\n3 1\nTexture vertices:\n0 0 0\n1 0 0\n0 1 0\ne\nf\n1 2 3\n";
  std::string tex2 = "New Texture:\nx\n3 1\nTexture vertices:\n0.5 0 0\n1 0 0\n0 1 0\ne\nf\n3 2 1\n";
  // The counts look valid, but the line after them is not the texture vertices heading, so this
  // block must leave the one from tex2 in force.
  std::string notTex = "New Texture:\nx\n3 1\nsomething else\n";
  auto m = MustRead(tex1 + Mesh("3 1", kTriVerts, "1 2 3\n") + tex2 + notTex);
  ASSERT_TRUE(m.Textured);
  EXPECT_FLOAT_EQ(m.TexVertices[0].U, 0.5f);
  // The winning block's face is "3 2 1", so A is 2; the first block's "1 2 3" would give 0.
  EXPECT_EQ(m.TexFaces[0].A, 2);
}

TEST(DmdRead, ScaleModes) {
  // Largest coordinate 4 (y); largest x 2; largest z 0 (flat), so its axis scale stays 1.
  auto m = MustRead(Mesh("3 1", "-1 0 0\n2 0 0\n0 4 0\n", "1 2 3\n") + Mesh("3 1", "0 0 0\n8 0 0\n0 1 0\n", "1 2 3\n"));
  const TGLMesh& a = *m.Meshes[0];
  // Size is the extent, largest minus smallest: x runs from -1 to 2 and gives 3. The scales below
  // divide by the largest coordinate instead, so x counts as 2 there.
  ExpectVec(a.Size, 3, 4, 0);
  EXPECT_FLOAT_EQ(a.UniformScale, 0.25f);
  ExpectVec(a.AxisScale, 0.5f, 0.25f, 1);
  // The model scale covers all meshes: the second one reaches x = 8, hence 1 / 8, while the first
  // mesh alone gives 1 / 4.
  EXPECT_FLOAT_EQ(m.ModelScale, 0.125f);
  struct {
    std::uint8_t mode;
    Vec3f scale;
  } cases[] = {{kScaleNone, {1, 1, 1}},
               {kScaleUniform, {0.25f, 0.25f, 0.25f}},
               {kScaleAxis, {0.5f, 0.25f, 1}},
               {kScaleModel, {0.125f, 0.125f, 0.125f}}};
  for (const auto& c : cases) {
    // MeshScale looks at the mode when it is called, so one loaded model serves all four cases
    // without being read again.
    m.ScaleMode = c.mode;
    ExpectVec(MeshScale(m, a), c.scale.X, c.scale.Y, c.scale.Z);
  }
}

TEST(DmdRead, ModelAtOrBelowTheOriginScalesByOne) {
  auto m = MustRead(Mesh("3 1", "0 0 0\n-1 0 0\n0 -1 0\n", "1 2 3\n"));
  // The largest coordinate is 0, which cannot be divided by, so the factors stay 1. The extents
  // are still measured as usual.
  EXPECT_FLOAT_EQ(m.ModelScale, 1);
  EXPECT_FLOAT_EQ(m.Meshes[0]->UniformScale, 1);
  ExpectVec(m.Meshes[0]->AxisScale, 1, 1, 1);
  ExpectVec(m.Meshes[0]->Size, 1, 1, 0);
}

TEST(DmdRead, DamagedFilesAreRefused) {
  // Declares three texture vertices and one texture face but stops before the face rows, which the
  // cases add themselves. The lines "e" and "f" fill the places of the end line and the faces
  // heading.
  const std::string tex = "New Texture:\nx\n3 1\nTexture vertices:\n0 0 0\n1 0 0\n0 1 0\ne\nf\n";
  struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"bad number in a vertex", Mesh("3 1", "0 0 0\n1 x 0\n0 1 0\n", "1 2 3\n")},
      {"bad count", Mesh("3.5 1", kTriVerts, "1 2 3\n")},
      {"face vertex beyond the count", Mesh("3 1", kTriVerts, "1 2 4\n")},
      {"face vertex 0", Mesh("3 1", kTriVerts, "0 1 2\n")},
      {"negative face vertex", Mesh("3 1", kTriVerts, "1 -2 3\n")},
      {"negative count", Mesh("-3 1", kTriVerts, "1 2 3\n")},
      {"absurd count", Mesh("2000000000 1", kTriVerts, "1 2 3\n")},
      {"short file", "New object\nTriMesh()\nnumverts numfaces\n3 1\nMesh vertices:\n0 0 0\n"},
      {"no numverts line", "New object\nTriMesh()\n3 1\n"},
      {"no mesh at all", "DMD model\nMaterial:\nc\n1 2 3\n1\n2\n3\n4\n5\n7\n6\n100\nt\nA\nt\nB\nt\nC\n"},
      {"empty file", ""},
      {"texture face beyond the texture vertices", tex + "1 2 4\n" + Mesh("3 1", kTriVerts, "1 2 3\n")},
      {"fewer texture faces than faces", tex + "1 2 3\n" + Mesh("3 2", kTriVerts, "1 2 3\n3 2 1\n")},
      {"short file in the normals", Mesh("3 1", kTriVerts, "1 2 3\n", "end faces\nSmooth normals:\n0 0 1\n")},
      {"short material", Mesh("3 1", kTriVerts, "1 2 3\n") + "Material:\nc\n1 2 3\n1\n2\n"},
      {"huge number", Mesh("3 1", "0 0 0\n1e300 0 0\n0 1 0\n", "1 2 3\n")},
  };
  for (const auto& c : cases) {
    // A fresh model and reason for each case, so that a message left by an earlier one cannot
    // satisfy the check for a non-empty reason.
    TGLMultyMesh m;
    std::string why;
    EXPECT_FALSE(ReadDmd(c.text, false, m, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(DmdBuffers, LayoutUntexturedAndTextured) {
  auto plain = MustRead(Mesh("3 1", kTriVerts, "1 2 3\n"));
  auto img = BuildMeshBufferImage(plain, *plain.Meshes[0]);
  EXPECT_EQ(img.VertexCount, 3);
  // Data holds floats, hence the factor 4 to get bytes: 36 bytes are 9 floats for each corner.
  EXPECT_EQ(img.Data.size() * 4, 36u * 3);
  EXPECT_EQ(img.Indices, (std::vector<std::uint32_t>{0, 1, 2}));

  auto tex = MustRead(kTexturedSquare);
  img = BuildMeshBufferImage(tex, *tex.Meshes[0]);
  // Two faces of three corners each. The square has only 4 vertices, but the buffer stores shared
  // ones again for every face that uses them.
  const std::size_t n = 6;
  ASSERT_EQ(img.VertexCount, 6);
  EXPECT_EQ(img.Data.size() * 4, 80u * n);
  const float* d = img.Data.data();
  // Corner 4 is face 1, corner 1: vertex 3 = (2, 4, 0), texture vertex 3 = (1, 1) -> (1, 0).
  EXPECT_FLOAT_EQ(d[img.PositionsAt() / 4 + 3 * 4 + 0], 2);
  // The At() offsets are in bytes, so dividing by 4 gives a float index. In 3 * 4 + 1 the 3 is the
  // floats per corner, the 4 is the corner and the 1 picks y. Texture coordinates take two floats
  // per corner, hence 2 * 4 below.
  EXPECT_FLOAT_EQ(d[img.PositionsAt() / 4 + 3 * 4 + 1], 4);
  EXPECT_FLOAT_EQ(d[img.FaceNormalsAt() / 4 + 3 * 4 + 2], 1);
  EXPECT_FLOAT_EQ(d[img.TexCoordsAt() / 4 + 2 * 4 + 0], 1);
  // The vertical texture coordinate is flipped on the way into the buffer: v = 1 becomes 1 - 1 =
  // 0.
  EXPECT_FLOAT_EQ(d[img.TexCoordsAt() / 4 + 2 * 4 + 1], 0);
  // Corner 1 is vertex 2 with the file normal (0, 0.6, 0.8), here and in the last array.
  EXPECT_FLOAT_EQ(d[img.VertexNormalsAt() / 4 + 3 * 1 + 1], 0.6f);
  EXPECT_FLOAT_EQ(d[img.NormalsAgainAt() / 4 + 3 * 1 + 2], 0.8f);
  EXPECT_FLOAT_EQ(d[img.TangentsAt() / 4 + 0], 1);
}

TEST(DmdWriter, BoxRoundTripsWithOutwardNormals) {
  auto box = demoworld::MakeBox(2, 3, 4);
  box.Material = demoworld::DmdMaterialText{{10, 20, 30}, 40, 50, {"a.bmp", "None", "None"}};
  auto m = MustRead(demoworld::WriteDmd(box));
  ASSERT_EQ(m.Meshes.size(), 1u);
  const TGLMesh& mesh = *m.Meshes[0];
  EXPECT_EQ(mesh.FaceCount, 12);
  EXPECT_EQ(m.Material.Alpha, 127);
  EXPECT_EQ(m.Material.Texture[0], "a.bmp");
  ExpectVec(mesh.Size, 2, 3, 4);
  // Half of 2, 3, 4, as the box has one corner at the origin.
  const Vec3f centre{1, 1.5f, 2};
  for (int f = 0; f < mesh.FaceCount; ++f) {
    const Vec3f& p = mesh.Vertices[static_cast<std::size_t>(mesh.Faces[static_cast<std::size_t>(f)].A)];
    const Vec3f& n = mesh.FaceNormals[static_cast<std::size_t>(f)];
    // Distance of the face's plane from the centre along its normal; any vertex of the face gives
    // the same value. The side at x = 2 gives (2 - 1) * 1 = 1, and the side at x = 0 gives (0 - 1)
    // * -1 = 1. A normal pointing inwards would make it negative.
    float out = (p.X - centre.X) * n.X + (p.Y - centre.Y) * n.Y + (p.Z - centre.Z) * n.Z;
    EXPECT_GT(out, 0) << "face " << f;
  }
}

TEST(DmdWriter, CombinedPartsKeepTheirTextureCoordinates) {
  auto quad = demoworld::Translated(demoworld::MakeQuad(2, 1), 5, 0, 0);
  demoworld::DmdModel plain;
  // The faces of a DmdModel count from 0, unlike those in the text. The last, empty list leaves
  // this part without texture data.
  plain.Meshes.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}});
  auto both = demoworld::Combined({demoworld::MakeBox(1, 1, 1), quad, plain});
  auto m = MustRead(demoworld::WriteDmd(both));
  ASSERT_EQ(m.Meshes.size(), 1u);
  const TGLMesh& mesh = *m.Meshes[0];
  EXPECT_EQ(mesh.FaceCount, 12 + 2 + 1);
  // The box has 24 vertices, four for each of its six sides, since corners are not shared between
  // sides.
  EXPECT_EQ(mesh.VertexCount, 24 + 4 + 3);
  // The quad's first face: moved by 5 along x; its top-right corner has v = 1 (sent as t = 0,
  // the picture's first row).
  const Face3& f = mesh.Faces[12];
  EXPECT_FLOAT_EQ(mesh.Vertices[static_cast<std::size_t>(f.A)].X, 5);
  EXPECT_FLOAT_EQ(mesh.Vertices[static_cast<std::size_t>(f.C)].Y, 1);
  // Texture faces run parallel to mesh faces, so the same face number picks the matching corner in
  // both lists.
  const TexVertex& t = m.TexVertices[static_cast<std::size_t>(m.TexFaces[12].C)];
  EXPECT_FLOAT_EQ(t.U, 1);
  EXPECT_FLOAT_EQ(t.V, 1);
  ExpectVec(mesh.FaceNormals[12], 0, 0, 1);
  // The untextured part samples one point of the texture.
  const TexVertex& z = m.TexVertices[static_cast<std::size_t>(m.TexFaces[14].B)];
  EXPECT_FLOAT_EQ(z.U, 0);
  EXPECT_FLOAT_EQ(z.V, 0);
}

TEST(ModelListTest, IdsFromOneNeverReusedCorruptTakesAnIdMissingDoesNot) {
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd(dir.Path());
  dir.Write("good.dmd", Mesh("3 1", kTriVerts, "1 2 3\n"));
  dir.Write("bad.dmd", Mesh("3 1", kTriVerts, "1 2 9\n"));
  ModelList list;
  auto a = list.Load("good.dmd", 1, false);
  EXPECT_EQ(a.Result, ModelList::LoadResult::Loaded);
  EXPECT_EQ(a.Id, 1);
  EXPECT_EQ(a.Model->ScaleMode, 1);
  EXPECT_EQ(list.Load("nothere.dmd", 0, false).Result, ModelList::LoadResult::Missing);
  auto bad = list.Load("bad.dmd", 0, false);
  EXPECT_EQ(bad.Result, ModelList::LoadResult::Corrupt);
  // The caller gets 0, yet the failed load has used up number 2, which shows when the next model
  // receives 3.
  EXPECT_EQ(bad.Id, 0);
  auto c = list.Load("GOOD.DMD", 0, false);  // names go through the resolver
  EXPECT_EQ(c.Id, 3);
  EXPECT_NE(list.Remove(1), nullptr);
  EXPECT_EQ(list.Remove(1), nullptr);
  EXPECT_EQ(list.Remove(-5), nullptr);
  EXPECT_EQ(list.Find(1), nullptr);
  // Removing model 1 must leave the pointer handed out for model 3 valid.
  EXPECT_EQ(list.Find(3), c.Model);
  // Number 1 is free again but is not handed out a second time. Models 3 and 4 are the two that
  // remain for the count below.
  EXPECT_EQ(list.Load("good.dmd", 0, false).Id, 4);
  EXPECT_EQ(list.Count(), 2u);
}
