// 2D drawing, bitmap fonts and models through the real engine library under the virtual display:
// the test loads libVextrel.so by name, starts it in a small window and runs its checks inside the
// draw procedure, reading pixels back from the frame before it is shown.
#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/include/vextrel_exports.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/dmd_writer.h"

namespace {

struct Api {
#define VX_FIELD(ret, name, params) ret(*name) params = nullptr;
  VEXTREL_EXPORT_LIST(VX_FIELD)
#undef VX_FIELD
};
Api Vx;
void* Library = nullptr;

constexpr int kW = 320, kH = 240;

bool BindEngine() {
  const std::string path = (orvtest::DistDir() / "libVextrel.so").string();
  Library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Library) {
    ADD_FAILURE() << dlerror();
    return false;
  }
#define VX_BIND(ret, name, params) Vx.name = reinterpret_cast<ret(*) params>(dlsym(Library, #name));
  VEXTREL_EXPORT_LIST(VX_BIND)
#undef VX_BIND
  return true;
}

struct Rgb {
  int r, g, b;
};
Rgb Pixel(int x, int y) {
  unsigned char px[4] = {0, 0, 0, 0};
  glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2]};
}
bool IsBlack(Rgb c) {
  return c.r < 16 && c.g < 16 && c.b < 16;
}
::testing::AssertionResult Near(Rgb c, int r, int g, int b, int tol = 12) {
  if (std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << c.r << "," << c.g << "," << c.b << ") expected (" << r << ","
                                       << g << "," << b << ")";
}
void Clear() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
bool BlendStateIsDefault() {
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  return !glIsEnabled(GL_BLEND) && src == GL_SRC_ALPHA && dst == GL_ONE_MINUS_SRC_ALPHA;
}

// The checks, one per frame; each leaves the frame it drew on screen.
std::vector<std::function<void()>> Frames;
std::size_t FrameIndex = 0;
int QuitAfter = 0;
void DrawProc() {
  if (FrameIndex < Frames.size()) {
    Frames[FrameIndex++]();
  } else if (++QuitAfter == 2) {
    Vx.QuitEngine();
  }
}

// Test pictures go up directly, with exact texels (no filtering), independent of the texture module.
TTextureHandle Upload(int w, int h, const std::vector<unsigned char>& rgb) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return tex;
}
void FreeUploaded(TTextureHandle tex) {
  glDeleteTextures(1, &tex);
}

TTextureHandle SolidTexture(std::array<unsigned char, 3> rgb) {
  std::vector<unsigned char> px;
  for (int i = 0; i < 16; ++i) px.insert(px.end(), rgb.begin(), rgb.end());
  return Upload(4, 4, px);
}

// Four columns and two rows of 8 × 8 cells, each a colour of its own.
const std::array<std::array<unsigned char, 3>, 8> kCellColours = {{{255, 0, 0},
                                                                   {0, 255, 0},
                                                                   {0, 0, 255},
                                                                   {255, 255, 0},
                                                                   {255, 0, 255},
                                                                   {0, 255, 255},
                                                                   {255, 255, 255},
                                                                   {128, 64, 0}}};
TTextureHandle SheetTexture() {
  std::vector<unsigned char> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const auto& c = kCellColours[static_cast<std::size_t>((y / 8) * 4 + x / 8)];
      px.insert(px.end(), c.begin(), c.end());
    }
  return Upload(32, 16, px);
}

void Perspective() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, static_cast<double>(kW) / kH, 0.5, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A lit box in the middle of the window, seen from its +x, +y, +z corner, lit from about the eye.
void DrawLitBox(TModelHandle box) {
  Perspective();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat pos[4] = {0.3f, 0.5f, 1, 0}, white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_2D);
  glColor4ub(200, 170, 90, 255);
  gluLookAt(2.2, 1.8, 2.6, 0, 0, 0, 0, 1, 0);
  glTranslatef(-0.5f, -0.5f, -0.5f);
  Vx.DrawModel(box, 0, 0);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_TEXTURE_2D);
}

// The same, textured: lighting modulates the texture.
void DrawTexturedLitBox(TModelHandle box) {
  Perspective();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat pos[4] = {0.3f, 0.5f, 1, 0}, white[4] = {1, 1, 1, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glEnable(GL_COLOR_MATERIAL);
  glColor4ub(255, 255, 255, 255);
  gluLookAt(2.2, 1.8, 2.6, 0, 0, 0, 0, 1, 0);
  glTranslatef(-0.5f, -0.5f, -0.5f);
  Vx.DrawModel(box, 0, 1);
  glDisable(GL_LIGHTING);
}

}  // namespace

TEST(Draw2DAndModelsGl, InTheRunningEngine) {
  ASSERT_TRUE(BindEngine());
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd(dir.Path());
  const std::string dist = orvtest::DistDir().string();
  const std::string fontFile = dist + "/data/font.dft";
  const std::string boxFile = dist + "/data/models/demo_box.dmd";
  {
    demoworld::DmdModel plain;
    plain.Meshes.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}});
    dir.Write("plain.dmd", demoworld::WriteDmd(plain));
    plain.Meshes[0].Faces[0][2] = 7;  // a vertex that does not exist
    dir.Write("corrupt.dmd", demoworld::WriteDmd(plain));
    // Three frames: a unit square facing +z at x = -2.5, 0 and 2.5.
    demoworld::DmdModel frames;
    for (float cx : {-2.5f, 0.0f, 2.5f})
      frames.Meshes.push_back(
          {{{cx - 0.5f, -0.5f, 0}, {cx + 0.5f, -0.5f, 0}, {cx + 0.5f, 0.5f, 0}, {cx - 0.5f, 0.5f, 0}},
           {{0, 1, 2}, {0, 2, 3}},
           {}});
    dir.Write("frames.dmd", demoworld::WriteDmd(frames));
  }

  for (auto [name, fn] : {std::pair{"StartEngine", (void*)Vx.StartEngine},
                          {"UseVBO", (void*)Vx.UseVBO},
                          {"Begin2D", (void*)Vx.Begin2D},
                          {"LoadModel", (void*)Vx.LoadModel},
                          {"LoadFontFromFile", (void*)Vx.LoadFontFromFile}})
    ASSERT_NE(fn, nullptr) << name << " is not exported";
  Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
  Vx.PleaseNoLogo();
  Vx.RegProcedure(pkDraw, DrawProc);

  TFontHandle font = -1;
  TModelHandle box = 0;

  Frames.push_back([&] {  // filled and outlined rectangles
    Clear();
    Vx.Begin2D();
    Vx.DrawRectangle2D(10, 10, 20, 10, 0x0000FF, 255, 1);
    Vx.DrawRectangle2D(60, 10, 20, 10, 0x00FF00, 255, 0);
    Vx.End2D();
    EXPECT_TRUE(Near(Pixel(15, 15), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(29, 19), 255, 0, 0));
    EXPECT_TRUE(IsBlack(Pixel(30, 15)));
    EXPECT_TRUE(IsBlack(Pixel(15, 20)));
    for (auto [x, y] : {std::pair{60, 10}, {80, 10}, {70, 10}, {80, 20}, {60, 20}, {60, 15}, {80, 15}, {70, 20}})
      EXPECT_TRUE(Near(Pixel(x, y), 0, 255, 0)) << x << "," << y;
    EXPECT_TRUE(IsBlack(Pixel(70, 15)));
    EXPECT_TRUE(IsBlack(Pixel(81, 15)));
    EXPECT_TRUE(IsBlack(Pixel(59, 15)));
  });

  Frames.push_back([&] {  // quads: off screen, partly on screen, blend state, sprite cell
    Clear();
    const TTextureHandle white = SolidTexture({255, 255, 255});
    const TTextureHandle sheet = SheetTexture();
    Vx.Begin2D();
    Vx.DrawTexture2D_Simple(white, -20, 30, 20, 20, 0, 0);  // x + w = 0: nothing
    Vx.DrawTexture2D_Simple(white, 10, -20, 20, 20, 0, 0);  // y + h = 0: nothing
    EXPECT_TRUE(IsBlack(Pixel(0, 35)));
    EXPECT_TRUE(IsBlack(Pixel(15, 0)));
    Vx.DrawTexture2D_Simple(white, -10, 60, 20, 20, 0, 0);  // partly on screen: drawn
    EXPECT_TRUE(Near(Pixel(5, 65), 255, 255, 255));
    EXPECT_TRUE(BlendStateIsDefault());
    Vx.DrawTexture2D(white, 40, 60, 20, 20, 0, 255, 0xFFFFFF, 1, 0, 0);  // additive
    EXPECT_TRUE(BlendStateIsDefault());
    Vx.DrawSprite2D_Simple(sheet, 100, 60, 40, 40, 4, 2, 6, 0, 0);  // column 1, row 1
    EXPECT_TRUE(Near(Pixel(120, 80), 0, 255, 255));
    Vx.DrawSprite2D_Simple(sheet, 150, 60, 40, 40, 4, 2, 6, 1, 0);  // flipped: the same cell mirrored
    EXPECT_TRUE(Near(Pixel(170, 80), 0, 255, 255));
    Vx.DrawSprite2D_Simple(sheet, 200, 60, 40, 40, 4, 2, 1, 0, 0);
    EXPECT_TRUE(Near(Pixel(220, 80), 255, 0, 0));
    Vx.DrawRectangle2D_Fill_VertexColor(10, 120, 20, 20, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 255, 255, 255, 255);
    EXPECT_TRUE(BlendStateIsDefault());
    Vx.End2D();
    FreeUploaded(white);
    FreeUploaded(sheet);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  });

  Frames.push_back([&] {  // circles and arcs
    Clear();
    Vx.Begin2D();
    Vx.DrawCircle2D(60, 60, 20, 0xFFFFFF, 255);
    Vx.DrawCircle2D(150, 60, 0, 0xFFFFFF, 255);  // radius 0: the centre
    Vx.DrawCircleArc2D(100, 160, 40, 200, 56, 0xFFFFFF, 255);
    Vx.DrawCircleArc2D(250, 160, 0, 0, 100, 0xFFFFFF, 255);
    Vx.DrawCircle2D_Fill(250, 60, 15, 0x0000FF, 255);
    Vx.DrawEllipse2D_Fill(290, 60, 0, 10, 0x0000FF, 255);  // width 0: nothing to see, no fault
    Vx.End2D();
    EXPECT_TRUE(Near(Pixel(80, 60), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(60, 40), 255, 255, 255));
    EXPECT_TRUE(IsBlack(Pixel(60, 60)));
    EXPECT_TRUE(Near(Pixel(150, 60), 255, 255, 255));
    EXPECT_TRUE(IsBlack(Pixel(151, 60)));
    EXPECT_TRUE(Near(Pixel(140, 160), 255, 255, 255));  // angle 0 of the arc from 200 to 56
    EXPECT_TRUE(IsBlack(Pixel(60, 160)));               // angle 128 is not on it
    EXPECT_TRUE(Near(Pixel(250, 160), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(250, 60), 255, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  });

  Frames.push_back([&] {  // bitmap font: slots, metrics and drawn text
    Clear();
    TFontHandle missing = Vx.LoadFontFromFile("nothere.dft");
    font = Vx.LoadFontFromFile(fontFile.c_str());
    EXPECT_EQ(font, missing + 1);
    EXPECT_EQ(Vx.GetTextWidth(missing, "abc", 1), 0);
    const int w1 = Vx.GetTextWidth(font, "Test", 1);
    EXPECT_GT(w1, 20);
    EXPECT_NEAR(Vx.GetTextWidth(font, "Test", 2), 2 * w1, 1);
    EXPECT_EQ(Vx.GetTextWidth(font, "Te\x01st", 1), w1);
    EXPECT_GT(Vx.GetTextHeight(font, "\xC6", 1), 20);  // a Cyrillic capital from the font
    Vx.Begin2D();
    Vx.DrawText2D(font, 10, 10, "Test \xD2\xE5\xF1\xF2", 0x00FFFF, 255, 1);
    Vx.DrawText2D(missing, 10, 60, "nothing", 0xFFFFFF, 255, 1);
    Vx.End2D();
    int lit = 0, litBelow = 0, yellow = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < kW; ++x) {
        Rgb c = Pixel(x, y);
        if (IsBlack(c)) continue;
        (y < 10 + Vx.GetTextHeight(font, "T", 1) ? lit : litBelow)++;
        if (c.r > 128 && c.g > 128 && c.b < 64) ++yellow;
      }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(litBelow, 0);
    EXPECT_GT(yellow, 50);
    EXPECT_TRUE(IsBlack(Pixel(5, 20)));

    // Scale 2: glyphs twice as far apart and each twice as large about its own centre, so the ink
    // spans twice the width and starts half a glyph box further left.
    Clear();
    auto inkSpan = [](int y0, int y1) {
      int lo = kW, hi = -1;
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kW; ++x)
          if (!IsBlack(Pixel(x, y))) lo = std::min(lo, x), hi = std::max(hi, x);
      return std::pair{lo, hi};
    };
    Vx.Begin2D();
    Vx.DrawText2D(font, 100, 20, "HH", 0xFFFFFF, 255, 1);
    Vx.DrawText2D(font, 100, 120, "HH", 0xFFFFFF, 255, 2);
    Vx.End2D();
    const auto [lo1, hi1] = inkSpan(0, 90);
    const auto [lo2, hi2] = inkSpan(90, kH);
    const int box = Vx.GetTextWidth(font, "H", 1);
    EXPECT_NEAR(hi2 - lo2, 2 * (hi1 - lo1), 3);
    EXPECT_NEAR(lo2, 100 - box / 2 + 2 * (lo1 - 100), 3);

    // A freed font keeps its slot: the next load takes the following number.
    Vx.FreeFont(font);
    EXPECT_EQ(Vx.GetTextWidth(font, "H", 1), 0);
    const TFontHandle reloaded = Vx.LoadFontFromFile(fontFile.c_str());
    EXPECT_EQ(reloaded, font + 1);
    font = reloaded;
  });

  Frames.push_back([&] {  // a lit model from the demo world, from buffers and in immediate mode
    Clear();
    box = Vx.LoadModel(boxFile.c_str(), 1, 0);
    ASSERT_EQ(box, 1);
    EXPECT_EQ(Vx.ModelFramesCount(box), 1);
    EXPECT_EQ(Vx.ModelTrianglesCount(box, 0), 12);
    TVector3f bb = Vx.ModelBoundingBox(box, 7);
    EXPECT_FLOAT_EQ(bb.X, 1);
    TModelMaterial mat = Vx.ModelMaterial(box);
    EXPECT_EQ(mat.Alpha, 254);
    EXPECT_EQ(std::string(mat.Texture1.Chars, mat.Texture1.Length), "demo_box.tga");
    EXPECT_EQ(std::string(mat.Texture2.Chars, mat.Texture2.Length), "None");
    TModelGeometry geo{};
    Vx.GetModelGeometry(box, 3, &geo);
    EXPECT_EQ(geo.FaceCount, 12);
    EXPECT_EQ(geo.TexFaceCount, 12);
    DrawLitBox(box);
    Rgb fromBuffers = Pixel(kW / 2, kH / 2);
    EXPECT_FALSE(IsBlack(fromBuffers));
    EXPECT_GT(fromBuffers.r, fromBuffers.b);  // the material-coloured box, lit
    EXPECT_TRUE(IsBlack(Pixel(5, 5)));

    Vx.UseVBO(0);
    TModelHandle immediate = Vx.LoadModel(boxFile.c_str(), 1, 0);
    EXPECT_EQ(immediate, 2);
    Clear();
    DrawLitBox(immediate);
    Rgb fromImmediate = Pixel(kW / 2, kH / 2);
    EXPECT_TRUE(Near(fromImmediate, fromBuffers.r, fromBuffers.g, fromBuffers.b, 3));
    Vx.FreeModel(immediate);
    Vx.UseVBO(1);

    // Bump mode needs texture coordinates: an untextured model disappears.
    TModelHandle plain = Vx.LoadModel("plain.dmd", 0, 0);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(Vx.LoadModel("missing.dmd", 0, 0), 0);
    EXPECT_EQ(Vx.LoadModel("corrupt.dmd", 0, 0), 0);
    TModelHandle again = Vx.LoadModel("plain.dmd", 0, 0);
    EXPECT_EQ(again, 5);  // the corrupt file used id 4, the missing one none
    Vx.FreeModel(again);
    EXPECT_EQ(Vx.ModelFramesCount(again), 0);
    Clear();
    Vx.ModelsBump(1);
    DrawLitBox(plain);
    Vx.ModelsBump(0);
    EXPECT_TRUE(IsBlack(Pixel(kW / 2, kH / 2)));
    Vx.FreeModel(plain);
  });

  Frames.push_back([&] {  // frames by number, and bump mode with texture layers
    Clear();
    const TModelHandle frames = Vx.LoadModel("frames.dmd", 0, 0);
    ASSERT_EQ(Vx.ModelFramesCount(frames), 3);
    EXPECT_EQ(Vx.ModelTrianglesCount(frames, 3), 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4ub(255, 255, 255, 255);
    Vx.DrawModel(frames, 5, 0);  // beyond the last: mesh 0, on the left
    EXPECT_TRUE(Near(Pixel(60, 120), 255, 255, 255));
    EXPECT_TRUE(IsBlack(Pixel(260, 120)));
    Clear();
    Vx.DrawModel(frames, 2, 0);  // mesh 2, on the right
    EXPECT_TRUE(IsBlack(Pixel(60, 120)));
    EXPECT_TRUE(Near(Pixel(260, 120), 255, 255, 255));
    glEnable(GL_TEXTURE_2D);
    Vx.FreeModel(frames);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Bump mode with texture layers on: binormal, tangent and normal go to units 1..3, from
    // buffers and in immediate mode alike.
    for (uint8_t vbo : {1, 0}) {
      Vx.UseVBO(vbo);
      const TModelHandle m = Vx.LoadModel(boxFile.c_str(), 1, 0);
      Clear();
      Vx.ActivateMultitexturingLayer(1);
      Vx.ActivateMultitexturingLayer(0);
      Vx.ModelsBump(1);
      DrawLitBox(m);
      Vx.ModelsBump(0);
      Vx.DeactiveMultytexturing();
      EXPECT_FALSE(IsBlack(Pixel(kW / 2, kH / 2))) << "vbo " << int(vbo);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "vbo " << int(vbo);
      Vx.FreeModel(m);
    }
    Vx.UseVBO(1);
  });

  Frames.push_back([&] {  // everything together: 2D over a 3D scene (left on screen for a look)
    Clear();
    // The demo world's box with the texture its material names.
    const TModelMaterial mat = Vx.ModelMaterial(box);
    const std::string texName = dist + "/data/models/" + std::string(mat.Texture1.Chars, mat.Texture1.Length);
    const TTextureHandle panels = Vx.LoadTextureFromFile(texName.c_str(), 0, 0);
    EXPECT_NE(panels, 0u);
    glBindTexture(GL_TEXTURE_2D, panels);
    glEnable(GL_TEXTURE_2D);
    DrawTexturedLitBox(box);
    glBindTexture(GL_TEXTURE_2D, 0);
    const TTextureHandle sheet = SheetTexture();
    Vx.Begin2D();
    Vx.DrawRectangle2D(4, 4, kW - 9, kH - 9, 0x00FF00, 255, 0);
    Vx.DrawSprite2D(sheet, 10, 180, 48, 48, 4, 2, 3, 15, 200, 0xFFFFFF, 0, 0, 0);
    Vx.DrawSprite2D_Simple(panels, 250, 180, 48, 48, 2, 2, 2, 0, 0);  // a cell of the demo texture
    Vx.DrawCircle2D_Fill(290, 30, 14, 0x0000FF, 160);
    Vx.DrawText2D(font, 10, 10, "Vextrel \xD2\xE5\xF1\xF2", 0xFFFFFF, 255, 0.75);
    Vx.End2D();
    EXPECT_FALSE(IsBlack(Pixel(kW / 2, kH / 2)));
    std::vector<unsigned char> bgra(static_cast<std::size_t>(kW * kH * 4));
    glReadPixels(0, 0, kW, kH, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    // Kept beside the test programs (their working folder) for a human look at the composition.
    std::FILE* f = std::fopen((std::filesystem::current_path() / "draw2d_models.ppm").c_str(), "wb");
    if (f) {
      std::fprintf(f, "P6 %d %d 255\n", kW, kH);
      for (int y = kH - 1; y >= 0; --y)
        for (int x = 0; x < kW; ++x) {
          const unsigned char* p = &bgra[static_cast<std::size_t>((y * kW + x) * 4)];
          const unsigned char rgb[3] = {p[2], p[1], p[0]};
          std::fwrite(rgb, 1, 3, f);
        }
      std::fclose(f);
    }
    FreeUploaded(sheet);
    Vx.FreeTexture(panels);
    // The box and the font stay for shutdown to free.
  });

  Vx.StartEngine();
  EXPECT_EQ(FrameIndex, Frames.size());
  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  for (const std::string& line : std::vector<std::string>{
           "File \"nothere.dft\" not found!\r\n", "Font \"" + fontFile + "\" loaded successfully.\r\n",
           "Model \"" + boxFile + "\" loaded successfully.\r\n", "Model file \"missing.dmd\" not found!\r\n",
           "Model \"corrupt.dmd\" not loaded. May be file corrupted or wrong file.\r\n",
           "\r\n1 Models has been freed.\r\n", "\r\n1 Fonts has been freed.\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// The test client draws the showcase (text, shapes and sprites over the turning demo box); a
// screenshot of the display shows it.
TEST(Draw2DAndModelsGl, TestClientShowcaseScreenshot) {
  orvtest::TempDir dir;
  orvtest::RunOptions o;
  o.program = VX_TEST_CLIENT;
  o.args = {"--lib",    (orvtest::DistDir() / "libVextrel.so").string(),
            "--scene",  orvtest::DistDir().string(),
            "--res",    "400x300",
            "--run-ms", "120000"};
  o.workdir = dir.Path();
  o.timeout = std::chrono::seconds(90);
  const std::filesystem::path log = dir / "Vextrel_Log.txt";
  // The screenshot once the client has drawn its thirtieth frame of the showcase, however long a
  // busy machine takes to get there.
  o.until = [&] {
    return std::filesystem::exists(dir / "scene.shown") &&
           orvtest::ReadFileBytes(log).find("demo_box.tga\" loaded successfully.") != std::string::npos;
  };
  o.screenshot = dir / "shot.ppm";
  auto r = orvtest::RunProgram(o);
  ASSERT_TRUE(r.conditionMet) << r.err << orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.screenshotTaken);
  EXPECT_TRUE(r.exited) << r.out << r.err;  // ended by SIGTERM like a closed window
  EXPECT_FALSE(r.timedOut);
  std::filesystem::copy_file(o.screenshot, std::filesystem::current_path() / "showcase.ppm",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string ppm = orvtest::ReadFileBytes(o.screenshot);
  int w = 0, h = 0, maxv = 0, used = 0;
  ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &maxv, &used), 3);
  const std::size_t data = static_cast<std::size_t>(used) + 1;
  const std::size_t bytes = maxv > 255 ? 2 : 1;  // 16-bit samples are big-endian
  ASSERT_GE(ppm.size(), data + static_cast<std::size_t>(w * h) * 3 * bytes);
  auto at = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return Rgb{0, 0, 0};
    const std::size_t i =
        data + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3 * bytes;
    auto sample = [&](std::size_t k) { return static_cast<int>(static_cast<unsigned char>(ppm[i + k * bytes])); };
    return Rgb{sample(0), sample(1), sample(2)};
  };
  // The window is where the green frame's top-left corner (client pixel 4, 40) is.
  int ox = -1, oy = -1;
  for (int y = 0; y < h && ox < 0; ++y)
    for (int x = 0; x < w; ++x)
      if (const Rgb c = at(x, y); c.r == 0 && c.g == 255 && c.b == 0) {
        ox = x - 4;
        oy = y - 40;
        break;
      }
  ASSERT_GE(ox, 0) << "no green frame on the screen\n" << r.out << r.err;
  auto win = [&](int x, int y) { return at(ox + x, oy + y); };
  int textPixels = 0;
  for (int y = 4; y < 30; ++y)
    for (int x = 8; x < 200; ++x)
      if (win(x, y).r > 200 && win(x, y).g > 200 && win(x, y).b > 200) ++textPixels;
  EXPECT_GT(textPixels, 20) << "white text on the bar";  // the demo font's narrow glyphs: about 30 pixels
  EXPECT_FALSE(IsBlack(win(200, 160))) << "the lit box in the middle";
  EXPECT_TRUE(Near(win(4, 150), 0, 255, 0)) << "the frame's left edge";
  EXPECT_GT(win(370, 70).r, 150) << "the translucent red disc";
  EXPECT_LT(win(370, 70).b, 60) << "the translucent red disc";
  EXPECT_TRUE(Near(win(34, 270), 90, 140, 200, 40)) << "the blue cell of the demo texture";
}
