// Calls the engine's 3D functions and then asks OpenGL what they left behind: matrices, colours,
// enable flags, light and fog parameters, and for some drawing tests real pixels or feedback
// vertices. The tests share one GL context and the engine's global Draw3D state, so the fixture
// sets a known start and switches lights, fog, culling and blending off afterwards. A test that
// changes other state, such as a texture layer, has to put it back itself. GL errors left at the
// end fail the test in TearDown.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/DrawFunc3D.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "tests/graphics/gl_harness.h"

namespace {

class State3D : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reading the errors empties GL's queue, so the check in TearDown reports only what came up
    // since this point.
    gltest::GlErrors();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
  }
  void TearDown() override {
    DeactiveLight(-1);
    DeactiveFog();
    CullFace(0);
    glDisable(GL_BLEND);
    EXPECT_EQ(gltest::GlErrors(), "");
  }
  // GL stores the matrix by columns: the image of axis c starts at element 4 * c, and the
  // translation sits in elements 12 to 14.
  static std::array<float, 16> Modelview() {
    std::array<float, 16> m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
  }
  static std::array<float, 4> CurrentColour() {
    std::array<float, 4> c;
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
  }
};

}  // namespace

TEST_F(State3D, RotationsTurnAboutTheNegativeAxes) {
  struct Case {
    void (*rotate)(float);
    int column;     // the image of this unit axis ...
    float x, y, z;  // ... after a quarter turn
  };
  // A plain GL rotation by +90 about y would take +x to -z; the engine's calls turn the other way,
  // as each row shows.
  const Case cases[] = {
      {RotateY, 0, 0, 0, 1},   // +x toward +z
      {RotateX, 1, 0, 0, -1},  // +y toward -z
      {RotateZ, 0, 0, -1, 0},  // +x toward -y
  };
  for (const auto& c : cases) {
    ResetMatrix();
    c.rotate(90);
    const auto m = Modelview();
    EXPECT_NEAR(m[4 * c.column + 0], c.x, 1e-5);
    EXPECT_NEAR(m[4 * c.column + 1], c.y, 1e-5);
    EXPECT_NEAR(m[4 * c.column + 2], c.z, 1e-5);
  }
}

TEST_F(State3D, TransformsAndTheFlatMatrix) {
  Position3D(1, 2, 3);
  Scale3D(2);
  auto m = Modelview();
  EXPECT_FLOAT_EQ(m[12], 1);
  EXPECT_FLOAT_EQ(m[14], 3);
  EXPECT_FLOAT_EQ(m[0], 2);
  AdductingMatrix3Dto2D();
  m = Modelview();
  // The flat mode puts its origin at the top left of a plane 4 units ahead. Moving by the full
  // resolution adds 4.42 and -3.314, twice the offsets here, so the opposite corner is at (2.21,
  // -1.657).
  EXPECT_FLOAT_EQ(m[12], -2.21f);
  EXPECT_FLOAT_EQ(m[13], 1.657f);
  EXPECT_FLOAT_EQ(m[14], -4.0f);
  Position3D(100, 100, 100);  // ignored in the flat mode
  Position2D(vx::Settings.ResX, vx::Settings.ResY);
  m = Modelview();
  EXPECT_NEAR(m[12], -2.21f + 4.42f, 1e-4);
  EXPECT_NEAR(m[13], 1.657f - 3.314f, 1e-4);
  ReturnStandartMatrix3D();
  Position2D(5, 5);  // ignored outside it
  m = Modelview();
  EXPECT_FLOAT_EQ(m[12], 1);
  EXPECT_FLOAT_EQ(m[0], 2);
  SetCamera(0, 0, 5, 0, 0, 0);
  m = Modelview();
  // The scale of 2 is already in the matrix, so the camera's shift of -5 counts double: 3 - 10 =
  // -7.
  EXPECT_NEAR(m[14], 3 - 2 * 5, 1e-4);  // the earlier translate then the look-at
}

TEST_F(State3D, ColourAlphaRules) {
  // Colours are packed with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
  Color3D(0x0000FF, 254, 0, 10);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  auto c = CurrentColour();
  EXPECT_FLOAT_EQ(c[0], 1);
  EXPECT_FLOAT_EQ(c[3], 1);  // 254 is sent as 255
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(src, GL_SRC_ALPHA);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
  float shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  EXPECT_FLOAT_EQ(shininess, 10);

  // The third argument picks the blend: 0 mixes with the background by alpha, 1 adds to it.
  Color3D(0xFF0000, 100, 1, 0);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(dst, GL_ONE);
  EXPECT_NEAR(CurrentColour()[3], 100 / 255.0, 1e-3);
  EXPECT_FLOAT_EQ(CurrentColour()[2], 1);

  // 255 leaves blending as it was, on or off.
  Color3D(0x00FF00, 255, 0, 0);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  glDisable(GL_BLEND);
  Color3D(0x00FF00, 255, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(State3D, ObjectBlockRestoresColourTextureAndMatrix) {
  std::uint8_t px[4 * 4 * 3] = {};
  const TTextureHandle a = CreateTexture(4, 4, GL_RGB, px), b = CreateTexture(4, 4, GL_RGB, px);
  SetTexture(a);
  Color3D(0x102030, 255, 0, 0);
  // Both snapshots are compared for exact equality, so the block has to bring back the saved
  // values; undoing each step by its inverse could leave rounding errors.
  const auto before = CurrentColour();
  const auto matrix = Modelview();
  BeginObj3D();
  Color3D(0xFFFFFF, 100, 0, 0);
  SetTexture(b);  // inside a block: bound, but the block's texture stays a
  EXPECT_EQ(vx::Draw3D.CurrentTexture, a);
  Position3D(5, 5, 5);
  RotateX(30);
  EnableSphereMapping();
  DrawCube(1, 1, 1);
  EndObj3D();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_EQ(CurrentColour(), before);
  EXPECT_EQ(Modelview(), matrix);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(GLuint(bound), a);
  EXPECT_FALSE(vx::Draw3D.InObjectBlock);
  // An unmatched end changes only the blending and the flag.
  EndObj3D();
  EXPECT_EQ(Modelview(), matrix);
  SetTexture(0);
  GLuint names[2] = {a, b};
  glDeleteTextures(2, names);
}

TEST_F(State3D, LightsAndAttenuation) {
  SetLight(0, 1, 2, 3, 0xFFFFFF, 50, 0, 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  float v = -1;
  glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &v);
  // With constant 0 and linear 0.2 the light is divided by 0.2 * d, so it falls to a tenth at
  // distance 50, the radius passed in.
  EXPECT_FLOAT_EQ(v, 0.2f);
  glGetLightfv(GL_LIGHT0, GL_CONSTANT_ATTENUATION, &v);
  EXPECT_FLOAT_EQ(v, 0);
  float diffuse[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 1);

  SetLight(1, 0, 0, 0, 0x0000FF, -1, 1, 4);  // visualised: the colour and point size come back
  glGetLightfv(GL_LIGHT1, GL_CONSTANT_ATTENUATION, &v);
  EXPECT_FLOAT_EQ(v, 1);
  glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &v);
  EXPECT_FLOAT_EQ(v, 0);
  float size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_FLOAT_EQ(size, 1);
  // The light is red, so a green of 1 proves that the white set in SetUp is current again.
  EXPECT_FLOAT_EQ(CurrentColour()[1], 1);

  // Lighting as a whole stays on while slot 1 is still in use; -1 then clears the slots and the
  // master switch.
  DeactiveLight(0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(vx::Draw3D.LightSlots[1]);
  DeactiveLight(-1);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  EXPECT_FALSE(vx::Draw3D.LightSlots[1]);

  // Numbers outside 0..20 change nothing; slots beyond the card's lights are only kept.
  SetLight(21, 0, 0, 0, 0xFFFFFF, 10, 0, 1);
  SetLight(-2, 0, 0, 0, 0xFFFFFF, 10, 0, 1);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  SetLight(20, 0, 0, 0, 0xFFFFFF, 10, 0, 1);
  EXPECT_TRUE(vx::Draw3D.LightSlots[20]);
  // No direct check follows: an out-of-range number has to pass without a GL error, which TearDown
  // looks for. Slot 20 is cleared there too.
  DeactiveLight(99);
}

TEST_F(State3D, FogCullingAndDepth) {
  SetFog(0x804020, 10, 100);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  GLint mode = 0;
  glGetIntegerv(GL_FOG_MODE, &mode);
  EXPECT_EQ(mode, GL_LINEAR);
  float f[4];
  glGetFloatv(GL_FOG_END, f);
  EXPECT_FLOAT_EQ(f[0], 100);
  glGetFloatv(GL_FOG_COLOR, f);
  EXPECT_NEAR(f[0], 0x20 / 255.0, 1e-3);
  EXPECT_NEAR(f[2], 0x80 / 255.0, 1e-3);
  EXPECT_FLOAT_EQ(f[3], 1);
  DeactiveFog();
  EXPECT_FALSE(glIsEnabled(GL_FOG));

  GLint face = 0;
  CullFace(1);
  glGetIntegerv(GL_CULL_FACE_MODE, &face);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(face, GL_FRONT);
  CullFace(2);
  glGetIntegerv(GL_CULL_FACE_MODE, &face);
  EXPECT_EQ(face, GL_BACK);
  CullFace(5);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  CullFace(0);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

  ZBuffer(0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // Depth testing is left on, since TearDown does not touch it.
  ZBuffer(1);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(State3D, PrimitivesLeaveTheMatrix) {
  const auto matrix = Modelview();
  DrawCylinder(1, 2);
  DrawSphere(2);
  DrawEllipse(1, 2, 3);
  DrawCube(1, 2, 3);
  DrawAxes(3);
  DrawPlane(1, 1);
  DrawSprite(1, 1, 4, 2, 6);
  DrawSprite_BillBoard(1, 1, 0, 0, 1);
  DrawLine(0, 0, 0, 1, 1, 1, 2.0, 1);
  DrawPoint(0, 0, 0);
  TPolygon3DVertex tri[3] = {
      {0, 0, 0, 0xFF, 255, {}, 0, 0}, {1, 0, 0, 0xFF, 255, {}, 1, 0}, {0, 1, 0, 0xFF, 255, {}, 0, 1}};
  DrawPolygon3D(tri, 2);
  DrawPolygon3D(nullptr, 5);
  EXPECT_EQ(Modelview(), matrix);
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(State3D, TextureLayersIgnoreNumbersOutsideOneToFive) {
  for (int l = 1; l <= vx::kTextureLayers; ++l) {
    EXPECT_FLOAT_EQ(vx::Draw3D.Layers[l].MultS, 1);
    EXPECT_FLOAT_EQ(vx::Draw3D.Layers[l].OffsetS, 0);
  }
  SetMultytexturingLayerOffset(2, 0.5f, 0.25f);
  SetMultytexturingLayerTexCoordMulti(2, 2, 3);
  for (int bad : {-1, 0, 6, 1000000}) {
    SetMultytexturingLayerOffset(bad, 9, 9);
    SetMultytexturingLayerTexCoordMulti(bad, 9, 9);
    ActivateMultitexturingLayer(bad == 0 ? 99 : bad);
  }
  EXPECT_FLOAT_EQ(vx::Draw3D.Layers[2].OffsetT, 0.25f);
  EXPECT_FLOAT_EQ(vx::Draw3D.Layers[2].MultT, 3);
  // Slot 0 exists in the array though the setters ignore that number, so the loop starts there to
  // catch a stray write.
  for (int l = 0; l <= vx::kTextureLayers; ++l) EXPECT_NE(vx::Draw3D.Layers[l].OffsetS, 9);
  if (vx::Caps.Multitexture && vx::Caps.TextureUnits > 2) {
    ActivateMultitexturingLayer(2);
    EXPECT_TRUE(vx::Draw3D.MultitexturingActive);
    glBegin(GL_POINTS);
    _glTexCoord2f(1, 1, -1);
    glVertex3f(0, 0, 0);
    glEnd();
    float tc[4];
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tc);  // unit 2 is active
    // The offset is added before the multiplication: (1 + 0.5) * 2 = 3 and (1 + 0.25) * 3 = 3.75.
    // The other order would give 2.5 and 3.25.
    EXPECT_FLOAT_EQ(tc[0], (1 + 0.5f) * 2);
    EXPECT_FLOAT_EQ(tc[1], (1 + 0.25f) * 3);
    DeactiveMultytexturing();
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    vx::ResetFrameState();
    EXPECT_FALSE(vx::Draw3D.MultitexturingActive);
  }
  // Back to the defaults that the loop at the top of this test expects, should it run again in
  // this process.
  SetMultytexturingLayerOffset(2, 0, 0);
  SetMultytexturingLayerTexCoordMulti(2, 1, 1);
}

namespace {

// The colour at the middle of the window after drawing `draw` into a cleared back buffer.
std::array<int, 3> CentreAfter(void (*draw)()) {
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  draw();
  glFinish();
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  std::uint8_t px[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(vp[2] / 2, vp[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return {px[0], px[1], px[2]};
}

TTextureHandle RedTexture() {
  static TTextureHandle tex = 0;
  if (!tex) {
    std::uint8_t px[4 * 4 * 3];
    for (int i = 0; i < 16; ++i) px[3 * i] = 255, px[3 * i + 1] = 0, px[3 * i + 2] = 0;
    tex = CreateTexture(4, 4, GL_RGB, px);
  }
  return tex;
}

void TexturedPlane() {
  SetTexture(RedTexture());
  Color3D(0xFFFFFF, 255, 0, 0);
  Position3D(0, 0, -3);
  DrawPlane(2, 2);
  SetTexture(0);
}

}  // namespace

TEST_F(State3D, TexturedPrimitivesUnderLightsAndFog) {
  EXPECT_EQ(CentreAfter(TexturedPlane), (std::array<int, 3>{255, 0, 0}));

  // A white light at the eye lights the red plane fully; a blue one leaves it dark. Lights
  // are placed in the current frame: the eye's here.
  glLoadIdentity();
  SetLight(0, 0, 0, 0, 0xFFFFFF, -1, 0, 1);
  EXPECT_GT(CentreAfter(TexturedPlane)[0], 200);
  glLoadIdentity();
  // A red texture under blue light reflects no red from it; the limit of 100 rather than 0 leaves
  // room for ambient light.
  SetLight(0, 0, 0, 0, 0xFF0000, -1, 0, 1);
  EXPECT_LT(CentreAfter(TexturedPlane)[0], 100);
  // Attenuation: radius 0.3 at a distance of 3 dims it to a tenth at most.
  glLoadIdentity();
  SetLight(0, 0, 0, 0, 0xFFFFFF, 0.3f, 0, 1);
  EXPECT_LT(CentreAfter(TexturedPlane)[0], 100);
  DeactiveLight(-1);

  // The plane lies beyond the fog's end: it takes the fog colour.
  SetFog(0x00FF00, 1, 2);
  EXPECT_EQ(CentreAfter(TexturedPlane), (std::array<int, 3>{0, 255, 0}));
  // Linear fog keeps the share (end - d) / (end - start) of the plane's colour, clamped to 0..1.
  // At distance 3, fog from 1 to 2 gives -1, so 0; fog from 10 to 20 gives 1.7, so 1.
  SetFog(0x00FF00, 10, 20);
  EXPECT_EQ(CentreAfter(TexturedPlane), (std::array<int, 3>{255, 0, 0}));
  DeactiveFog();

  // Cube and sphere are drawn at the current colour.
  EXPECT_EQ(CentreAfter([] {
              Color3D(0x00FFFF, 255, 0, 0);
              Position3D(0, 0, -5);
              glDisable(GL_TEXTURE_2D);
              DrawCube(1, 1, 1);
              glEnable(GL_TEXTURE_2D);
            }),
            (std::array<int, 3>{255, 255, 0}));
}

TEST_F(State3D, SphereFacesOutward) {
  // Seen from outside, the faces that survive back-face culling are the near ones.
  auto meanDepth = [](GLenum culled) {
    std::vector<GLfloat> buf(1 << 17);
    // GL wants the buffer before feedback mode is entered. Culling runs before feedback, so only
    // the surviving faces are recorded.
    glFeedbackBuffer(GLsizei(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    glEnable(GL_CULL_FACE);
    glCullFace(culled);
    glLoadIdentity();
    Position3D(0, 0, -5);
    DrawSphere(1);
    glDisable(GL_CULL_FACE);
    // This returns the number of floats written, or a negative number if the buffer overflowed;
    // then the loop does not run, the count stays 0 and the checks below fail.
    const GLint n = glRenderMode(GL_RENDER);
    double sum = 0;
    int count = 0;
    for (GLint i = 0; i < n;) {
      if (buf[i] != GL_POLYGON_TOKEN) break;
      const int verts = int(buf[i + 1]);
      // Each polygon is a token, a vertex count and x, y, z per vertex, so the depth is the third
      // value: a triangle takes 2 + 9 = 11 floats.
      for (int v = 0; v < verts; ++v) sum += buf[i + 2 + 3 * v + 2], ++count;
      i += 2 + 3 * verts;
    }
    return std::pair{count, count ? sum / count : 0.0};
  };
  const auto [frontCount, frontDepth] = meanDepth(GL_BACK);
  const auto [backCount, backDepth] = meanDepth(GL_FRONT);
  EXPECT_GT(frontCount, 0);
  EXPECT_GT(backCount, 0);
  // Smaller depth is nearer. A sphere wound the wrong way would swap the two averages.
  EXPECT_LT(frontDepth, backDepth);
}
