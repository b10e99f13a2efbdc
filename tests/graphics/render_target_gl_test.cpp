// Checks drawing into textures and copying between them by reading the resulting texels back from
// GL. The RenderTargets tests run twice, once with frame-buffer objects switched on and once
// without, and expect the same results either way. The order of calls is fixed: create or register
// a target, StartRenderToTexture, draw, EndRenderToTexture, and only then read. The copy tests
// build small textures with known bytes, register their sizes with WriteTextureInfo and compare
// single texels, so an expected number can be traced to its source pixel.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/DrawFunc3D.h"
#include "engine/Textures.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "tests/graphics/gl_harness.h"

namespace {

constexpr int kSide = 64;

// Draws, in target pixels: the lower half red, the upper-left quarter green, the upper-right
// quarter blue. Untextured and unlit.
void DrawQuarters() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, kSide, 0, kSide, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glBegin(GL_QUADS);
  glColor3f(1, 0, 0);
  glVertex2f(0, 0), glVertex2f(kSide, 0), glVertex2f(kSide, kSide / 2), glVertex2f(0, kSide / 2);
  glColor3f(0, 1, 0);
  glVertex2f(0, kSide / 2), glVertex2f(kSide / 2, kSide / 2), glVertex2f(kSide / 2, kSide), glVertex2f(0, kSide);
  glColor3f(0, 0, 1);
  glVertex2f(kSide / 2, kSide / 2), glVertex2f(kSide, kSide / 2), glVertex2f(kSide, kSide),
      glVertex2f(kSide / 2, kSide);
  glEnd();
  glColor3f(1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// `px` holds four bytes per texel: with w = 64, texel (5, 5) starts at (5 * 64 + 5) * 4 = 1300.
// Alpha is dropped, and the caller must keep x and y inside the picture.
std::array<int, 3> Texel(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

// The parameter chooses the way: true asks for frame-buffer objects, false goes without. The
// setting is global, so it is saved before being changed and put back for later tests.
class RenderTargets : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    gltest::GlErrors();
    saved_ = vx::Settings.FBOEnabled;
    UseFBO(GetParam() ? 1 : 0);
  }
  void TearDown() override {
    UseFBO(saved_ ? 1 : 0);
    EXPECT_EQ(gltest::GlErrors(), "");
  }
  bool saved_ = true;
};

}  // namespace

TEST_P(RenderTargets, RoundTripGivesThePictureTheSameWayUp) {
  if (GetParam() && !vx::Caps.FBO) GTEST_SKIP() << "no frame-buffer objects";
  const TTextureHandle tex = CreateTextureToRenderIn(kSide, kSide);
  ASSERT_NE(tex, 0u);
  EXPECT_EQ(GetTextureInfo(tex).Kind, 4);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glClearColor(0, 0, 0, 0);

  StartRenderToTexture(tex);
  GLint inside[4];
  glGetIntegerv(GL_VIEWPORT, inside);
  EXPECT_EQ(inside[2], kSide);
  DrawQuarters();
  EndRenderToTexture();

  GLint after[4];
  glGetIntegerv(GL_VIEWPORT, after);
  EXPECT_EQ(after[2], viewport[2]);
  EXPECT_EQ(after[3], viewport[3]);

  int w, h;
  const auto px = gltest::TexturePixels(tex, w, h);
  ASSERT_EQ(w, kSide);
  // Texel row 0 is the bottom row drawn.
  EXPECT_EQ(Texel(px, w, 5, 5), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Texel(px, w, 5, kSide - 5), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Texel(px, w, kSide - 5, kSide - 5), (std::array<int, 3>{0, 0, 255}));

  // The window is left cleared, whichever way the picture was made.
  std::array<std::uint8_t, 4> back{};
  glReadBuffer(GL_BACK);
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], 0);
  FreeTexture(tex);
}

TEST_P(RenderTargets, UnregisteredTargetIsIgnored) {
  StartRenderToTexture(12345);
  EndRenderToTexture();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], vx::Engine.ViewportWidth > 0 ? vx::Engine.ViewportWidth : vx::Settings.ResX);
  EXPECT_EQ(CreateTextureToRenderIn(0, 10), 0u);
}

// gtest pairs tests with parameters at start-up, so the depth test further down also runs in both
// modes.
INSTANTIATE_TEST_SUITE_P(FboAndBackBuffer, RenderTargets, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Fbo" : "BackBufferCopy"; });

TEST(TextureCopies, TransparentCopyPutsSourcePixelsRowByRow) {
  gltest::GlErrors();
  // A 4 x 2 source: pixel i has red 10 * i; pixel 2 is the key colour.
  std::uint8_t src[4 * 2 * 3] = {};
  // Red is 10 * (i + 1), giving 10, 20 and so on up to 80, so a red value names its pixel: 50 is
  // pixel 4. Pixel 2 is then overwritten with (1, 2, 3), which is 0x030201 with red in the lowest
  // byte.
  for (int i = 0; i < 8; ++i) src[3 * i] = std::uint8_t(10 * i + 10);
  src[6] = 1, src[7] = 2, src[8] = 3;
  std::uint8_t dst[8 * 8 * 3];
  for (auto& b : dst) b = 200;
  const TTextureHandle s = CreateTexture(4, 2, GL_RGB, src), d = CreateTexture(8, 8, GL_RGB, dst);
  WriteTextureInfo(s, 4, 2, 0, 3);
  WriteTextureInfo(d, 8, 8, 0, 3);
  // Source pixel (x, y) lands at (3 + x, 5 + y). In rows of four, pixel 4 is (0, 1) and so ends at
  // (3, 6).
  DrawTextureToTextureTransparentColor(s, d, 3, 5, 0x030201);
  int w, h;
  auto px = gltest::TexturePixels(d, w, h);
  EXPECT_EQ(Texel(px, w, 3, 6)[0], 50);   // source pixel 4 at (x, y + 1)
  EXPECT_EQ(Texel(px, w, 4, 5)[0], 20);   // pixel 1
  EXPECT_EQ(Texel(px, w, 5, 5)[0], 200);  // pixel 2 was the key: skipped
  EXPECT_EQ(Texel(px, w, 2, 5)[0], 200);

  // The plain copy takes every pixel, and anything beyond the destination is clipped.
  DrawTextureToTexture(s, d, 6, 7);
  px = gltest::TexturePixels(d, w, h);
  EXPECT_EQ(Texel(px, w, 6, 7)[0], 10);
  EXPECT_EQ(Texel(px, w, 7, 7)[0], 20);
  // A source registered larger than its GL picture is read only as far as the picture goes.
  const TTextureHandle claims = CreateTexture(4, 2, GL_RGB, src);
  WriteTextureInfo(claims, 400, 200, 0, 3);
  DrawTextureToTexture(claims, d, 0, 0);
  px = gltest::TexturePixels(d, w, h);
  // Pixel 7, the last real one, arrives at (3, 1) with red 80; (4, 1) keeps its 200, although the
  // registered width of 400 would reach it.
  EXPECT_EQ(Texel(px, w, 3, 1)[0], 80);
  EXPECT_EQ(Texel(px, w, 4, 1)[0], 200);
  FreeTexture(claims);
  FreeTexture(s);
  FreeTexture(d);
  EXPECT_EQ(gltest::GlErrors(), "");
}

TEST(TextureCopies, ComposeThroughTheEngineFrameBuffer) {
  if (!vx::Caps.FBO) GTEST_SKIP() << "no frame-buffer objects";
  gltest::GlErrors();
  std::uint8_t baseRgba[8 * 8 * 4], overRgba[2 * 2 * 4];
  for (int i = 0; i < 64; ++i)
    baseRgba[4 * i] = 255, baseRgba[4 * i + 1] = 0, baseRgba[4 * i + 2] = 0, baseRgba[4 * i + 3] = 255;
  for (int i = 0; i < 4; ++i)
    overRgba[4 * i] = 0, overRgba[4 * i + 1] = 0, overRgba[4 * i + 2] = 255, overRgba[4 * i + 3] = 255;
  const TTextureHandle base = CreateTexture(8, 8, GL_RGBA, baseRgba), over = CreateTexture(2, 2, GL_RGBA, overRgba);
  WriteTextureInfo(base, 8, 8, 0, 2);
  WriteTextureInfo(over, 2, 2, 0, 2);
  const TTextureHandle target = CreateTextureToRenderIn(8, 8);
  // The 2 x 2 overlay placed at (1, 1) covers texels 1 and 2 each way, so (0, 0) and (3, 3) still
  // show the base.
  RenderTexToTexFBO(target, over, base, 1, 1);
  int w, h;
  auto px = gltest::TexturePixels(target, w, h);
  EXPECT_EQ(Texel(px, w, 0, 0), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Texel(px, w, 1, 1), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Texel(px, w, 2, 2), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(Texel(px, w, 3, 3), (std::array<int, 3>{255, 0, 0}));
  // Different sizes: nothing happens.
  const TTextureHandle small = CreateTextureToRenderIn(4, 4);
  RenderTexToTexFBO(small, over, base, 0, 0);
  for (auto t : {base, over, target, small}) FreeTexture(t);
  EXPECT_EQ(gltest::GlErrors(), "");
}

TEST_P(RenderTargets, DepthTargetTakesDepthAndRestoresTheState) {
  if (GetParam() && !vx::Caps.FBO) GTEST_SKIP() << "no frame-buffer objects";
  // A depth texture registered as kind 5, the way shadow maps are made.
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSide, kSide, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  // There are no mipmap levels, and with GL's default minifying filter the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  WriteTextureInfo(tex, kSide, kSide, 0, 5);
  // A view 90 degrees wide reaches 2 units to each side at z = -2, so the square from x = -4 to 0
  // fills the left half with room to spare.
  vx::Draw3D.ShadowRenderAngle = 90;
  // A light has to be on, so that lighting being off inside and on again afterwards shows both
  // steps.
  SetLight(0, 0, 0, 0, 0xFFFFFF, -1, 0, 1);

  StartRenderToTexture(tex);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_FALSE(mask[0]);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  // A square at z = -2 covering the left half of the view.
  glBegin(GL_QUADS);
  glVertex3f(-4, -4, -2), glVertex3f(0, -4, -2), glVertex3f(0, 4, -2), glVertex3f(-4, 4, -2);
  glEnd();
  EndRenderToTexture();

  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0]);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // a light slot is set
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  std::vector<float> depth(kSide * kSide);
  glBindTexture(GL_TEXTURE_2D, tex);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  // Row 32 is the middle; column 4 lies under the square, and at column 60 only the cleared depth
  // of 1 remains.
  EXPECT_LT(depth[kSide * (kSide / 2) + 4], 1.0f);                // left: the square
  EXPECT_FLOAT_EQ(depth[kSide * (kSide / 2) + kSide - 4], 1.0f);  // right: cleared
  DeactiveLight(-1);
  vx::Draw3D.ShadowRenderAngle = 0;
  FreeTexture(tex);
}

TEST(TextureCopies, OnlyTheCopiedRectangleChanges) {
  gltest::GlErrors();
  std::uint8_t src[2 * 2 * 3];
  for (auto& b : src) b = 99;
  std::uint8_t dst[4 * 4 * 4];
  for (int i = 0; i < 16; ++i) dst[4 * i] = 1, dst[4 * i + 1] = 2, dst[4 * i + 2] = 3, dst[4 * i + 3] = 7;
  const TTextureHandle s = CreateTexture(2, 2, GL_RGB, src), d = CreateTexture(4, 4, GL_RGBA, dst);
  WriteTextureInfo(s, 2, 2, 0, 3);
  WriteTextureInfo(d, 4, 4, 0, 2);
  DrawTextureToTexture(s, d, -1, 3);  // only source pixel (1, 0) lands, at (0, 3)
  int w, h;
  const auto px = gltest::TexturePixels(d, w, h);
  EXPECT_EQ(px[(3 * 4 + 0) * 4], 99);
  // The source has no alpha, so the copied texel becomes opaque, while its neighbour keeps alpha
  // 7.
  EXPECT_EQ(px[(3 * 4 + 0) * 4 + 3], 255);
  EXPECT_EQ(px[(3 * 4 + 1) * 4], 1);
  EXPECT_EQ(px[(3 * 4 + 1) * 4 + 3], 7);
  EXPECT_EQ(px[3], 7);
  // Starts as 1, so that a query that wrote nothing could not pass for GL_FALSE.
  GLint genMip = 1;
  glBindTexture(GL_TEXTURE_2D, d);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &genMip);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(genMip, GL_FALSE);
  FreeTexture(s);
  FreeTexture(d);
  EXPECT_EQ(gltest::GlErrors(), "");
}
