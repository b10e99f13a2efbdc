// Exercises the engine's texture loaders, texture registry and upload settings against a live GL
// context. Tests build small picture files or client buffers in memory, pass them through the
// public loading calls, then compare the pixels and level sizes read back from GL, the recorded
// texture info and the engine log. The capability flags, the upload settings and the registry are
// shared by the whole process, so a test that changes one puts a fixed or saved value back, and
// registry sizes are compared with the size at the start of the test. Textures made through the
// loaders are released with FreeTexture, bare CreateTexture handles with glDeleteTextures.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Textures.h"
#include "engine/Textures_fonts.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "tests/engine_e4/avi_fixture.h"
#include "tests/graphics/gl_harness.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"
#include "tests/textures/picture_writers.h"
#include "tools/dpcpack/dpcpack.h"
#include "tools/o3tcwrite/o3tcwrite.h"

namespace {

using gltest::EngineLog;

// A 2 x 2 TGA: pixels stored B, G, R(, A).
std::string Tga2x2(int bits) {
  // Each channel gets its own value, so a swapped channel or a misplaced pixel shows up: pixel 2
  // is stored as 21, 22, 23 and, at 32 bits, alpha 202.
  std::string payload;
  for (int i = 0; i < 4; ++i) {
    payload += char(10 * i + 1);
    payload += char(10 * i + 2);
    payload += char(10 * i + 3);
    if (bits == 32) payload += char(200 + i);
  }
  return texfix::Tga(2, bits, 2, 2, payload);
}

std::string SolidBmp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  texfix::BmpSpec s;
  s.bits = 24, s.width = w, s.height = h;
  // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12, a
  // width of 4 needs 12 and gets no padding.
  const int stride = (w * 3 + 3) / 4 * 4;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += {char(b), char(g), char(r)};
    row.resize(std::size_t(stride), '\0');
    s.pixels += row;
  }
  return texfix::Bmp(s);
}

// One value fills all three channels, so the picture is a flat grey and JPEG loss has hardly
// anything to disturb.
std::string SolidJpeg(int w, int h, std::uint8_t v) {
  return texfix::Jpeg(w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 3, v));
}

// Brackets each test with a read of the GL errors: those pending from earlier work are dropped
// first, so an error found in TearDown belongs to this test. A GL error therefore fails a test
// even where no expectation in its body mentions it.
class Textures : public ::testing::Test {
 protected:
  void SetUp() override { gltest::GlErrors(); }
  void TearDown() override { EXPECT_EQ(gltest::GlErrors(), ""); }
  void Write(const std::string& name, const std::string& bytes) { gltest::WriteFile(name, bytes); }
};

}  // namespace

TEST_F(Textures, TgaTypesLoadExactBytes) {
  for (int type : {2, 10})
    for (int bits : {24, 32}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", " << bits << " bits");
      std::string file = Tga2x2(bits);
      if (type == 10) {  // the same pixels as four literal ones in one packet
        // Byte 2 of a TGA header is the image type; 10 is run-length encoded true colour.
        file[2] = 10;
        // The header is 18 bytes long, so this lands just before the first pixel. A packet byte
        // with its top bit clear is literal and holds the pixel count less one: 3 announces four
        // pixels.
        file.insert(18, 1, '\x03');
      }
      Write("t.tga", file);
      TTextureHandle tex = 0;
      ASSERT_EQ(LoadTGATexture("t.tga", &tex, nullptr), 1);
      const TTextureInfo info = GetTextureInfo(tex);
      EXPECT_EQ(info.Width, 2);
      EXPECT_EQ(info.Kind, 1);
      int w, h;
      auto px = gltest::TexturePixels(tex, w, h);
      for (int i = 0; i < 4; ++i) {
        // The file stores blue first and the read-back has red first, so pixel 2, stored as 21,
        // 22, 23, must come back as 23, 22, 21.
        EXPECT_EQ(px[4 * i], 10 * i + 3);
        EXPECT_EQ(px[4 * i + 1], 10 * i + 2);
        EXPECT_EQ(px[4 * i + 2], 10 * i + 1);
        // A 24 bit file carries no alpha, and the texture must then be fully opaque.
        EXPECT_EQ(px[4 * i + 3], bits == 32 ? 200 + i : 255);
      }
      FreeTexture(tex);
    }
}

TEST_F(Textures, TgaRefusalsAreLoggedAndLoadNothing) {
  // Refused files must leave no entry behind, whatever number of textures was registered before.
  const std::size_t before = vx::TextureRegistry().size();
  Write("d16.tga", texfix::Tga(2, 16, 1, 1, "ab"));
  // 0x7F as a packet byte announces 128 literal pixels, 384 bytes at 24 bits. The first packet
  // uses 385 of the 600 bytes, and the second finds 214 where it needs 384, so the data ends far
  // short of the 4096 pixels.
  Write("cut.tga", texfix::Tga(10, 24, 64, 64, std::string(600, '\x7F')));
  TTextureHandle tex = 0;
  EXPECT_EQ(LoadTGATexture("d16.tga", &tex, nullptr), 0);
  EXPECT_EQ(LoadTGATexture("missing.tga", &tex, nullptr), 0);
  // This one goes through the general loader, which adds its own "loaded with errors" line to the
  // reader's message; both are looked for below.
  EXPECT_EQ(LoadTextureFromFile("cut.tga", 0, -1), 0u);
  // The two direct calls above were given this variable, and a refusal must not store a handle in
  // it.
  EXPECT_EQ(tex, 0u);
  EXPECT_EQ(vx::TextureRegistry().size(), before);
  const std::string log = EngineLog();
  EXPECT_NE(log.find("Couldn't load \"d16.tga\". Only 24 bit TGA files supported."), std::string::npos);
  EXPECT_NE(log.find("File \"missing.tga\" not found!"), std::string::npos);
  EXPECT_NE(log.find("Couldn't read file \"cut.tga\"!"), std::string::npos);
  EXPECT_NE(log.find("Texture \"cut.tga\" loaded with errors!"), std::string::npos);
}

TEST_F(Textures, NonPowerOfTwoPictureIsScaledWhereTheCardNeedsIt) {
  const bool npot = vx::Caps.NonPowerOfTwo;
  // Switched off so that the scaling path runs even on a card that could take the picture as it
  // is.
  vx::Caps.NonPowerOfTwo = false;
  std::vector<std::uint8_t> rgb(300 * 200 * 3, 90);
  TEnginePicture pic{300, 200, rgb.data()};
  const TTextureHandle tex = LoadTexture(&pic, 0, -1, 0, nullptr);
  // Put back before the assertion, since a failing ASSERT leaves the test at once and would keep
  // the flag off for the tests that follow.
  vx::Caps.NonPowerOfTwo = npot;
  ASSERT_NE(tex, 0u);
  // Sides go up to a power of two: 300 becomes 512 although 256 is closer, and 200 becomes 256.
  EXPECT_EQ(gltest::TextureLevelWidth(tex), 512);
  EXPECT_EQ(gltest::TextureLevelHeight(tex), 256);
  const TTextureInfo info = GetTextureInfo(tex);
  // The info keeps the picture's own size, not the size of the scaled upload.
  EXPECT_EQ(info.Width, 300);
  EXPECT_EQ(info.Height, 200);
  EXPECT_EQ(info.Kind, 3);
  EXPECT_NE(EngineLog().find("Texture is being scaled to nearest suitable size."), std::string::npos);
  FreeTexture(tex);

  // With the capability the picture keeps its size.
  if (npot) {
    const TTextureHandle t2 = LoadTexture(&pic, 0, -1, 0, nullptr);
    EXPECT_EQ(gltest::TextureLevelWidth(t2), 300);
    FreeTexture(t2);
  }
}

TEST_F(Textures, DetailReducesTheUploadNotTheInfo) {
  Write("big.bmp", SolidBmp(256, 256, 10, 20, 30));
  // Each step of detail halves the uploaded side: 256, then 128, then 64. The recorded width stays
  // 256 throughout.
  for (auto [detail, side] : {std::pair{0, 256}, {1, 128}, {2, 64}}) {
    const TTextureHandle tex = LoadTextureFromFile("big.bmp", std::uint8_t(detail), -1);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(gltest::TextureLevelWidth(tex), side);
    const TTextureInfo info = GetTextureInfo(tex);
    EXPECT_EQ(info.Width, 256);
    EXPECT_EQ(info.Detail, detail);
    EXPECT_EQ(info.Kind, 3);
    FreeTexture(tex);
  }
}

TEST_F(Textures, JpegKeyUsesTheDefaultTolerance) {
  Write("dark.jpg", SolidJpeg(8, 8, 30));
  Write("grey.jpg", SolidJpeg(8, 8, 60));
  int w, h;
  // The last argument is the colour to make transparent, here black; the loads that pass -1 ask
  // for no key.
  const TTextureHandle dark = LoadTextureFromFile("dark.jpg", 0, 0x000000);
  const TTextureHandle grey = LoadTextureFromFile("grey.jpg", 0, 0x000000);
  ASSERT_NE(dark, 0u);
  ASSERT_NE(grey, 0u);
  // With a key the picture is recorded as kind 2, the kind of a colour picture with alpha; without
  // one a JPEG is kind 3.
  EXPECT_EQ(GetTextureInfo(dark).Kind, 2);
  // Index 3 is the alpha of the first pixel. A grey of 30 still counts as the black key and
  // vanishes, while 60 is too far from it and stays opaque.
  EXPECT_EQ(gltest::TexturePixels(dark, w, h)[3], 0);
  EXPECT_EQ(gltest::TexturePixels(grey, w, h)[3], 255);
  FreeTexture(dark);
  FreeTexture(grey);
  // Tolerance 0: only the exact key goes.
  SetDefaultJPGTransparentColorTolerance(0);
  const TTextureHandle strict = LoadTextureFromFile("dark.jpg", 0, 0x000000);
  EXPECT_EQ(gltest::TexturePixels(strict, w, h)[3], 255);
  FreeTexture(strict);
  // The tolerance outlasts the test, so later JPEG loads would be keyed strictly without this
  // call.
  SetDefaultJPGTransparentColorTolerance(15);
}

TEST_F(Textures, LoaderIsChosenByTheEnding) {
  Write("a.bmp", SolidBmp(4, 4, 1, 2, 3));
  Write("b.JPG", SolidJpeg(8, 8, 100));
  Write("c.tga", Tga2x2(24));
  Write("d.o3tc", orvtools::BuildSolidO3tc(8, 8, 1, 0, 0xFF00FF00));
  // The contents are a valid JPEG, but this ending is not accepted. The BMP named g.bmp.txt below
  // is refused in the same way, as only the last ending counts.
  Write("e.jpeg", SolidJpeg(8, 8, 100));
  Write("f.png", "\x89PNG\r\n");
  Write("g.bmp.txt", SolidBmp(4, 4, 1, 2, 3));
  // For a refused file the kind is 0, which is what the info of handle 0 reports.
  struct Case {
    const char* name;
    bool loads;
    std::uint8_t kind;
  };
  const Case cases[] = {{"a.bmp", true, 3},   {"b.JPG", true, 3},  {"c.tga", true, 1},     {"d.o3tc", true, 7},
                        {"e.jpeg", false, 0}, {"f.png", false, 0}, {"g.bmp.txt", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compressed pictures load only where the card supports them, so this case is left out
    // elsewhere.
    if (c.kind == 7 && !vx::Caps.TextureCompression) continue;
    const TTextureHandle tex = LoadTextureFromFile(c.name, 0, -1);
    EXPECT_EQ(tex != 0, c.loads);
    EXPECT_EQ(GetTextureInfo(tex).Kind, c.kind);
    const std::string line =
        std::string("Texture \"") + c.name + (c.loads ? "\" loaded successfully." : "\" loaded with errors!");
    EXPECT_NE(EngineLog().find(line), std::string::npos) << line;
    FreeTexture(tex);
  }
}

TEST_F(Textures, RegistryKeepsOrderByMovingTheLastEntry) {
  const std::size_t base = vx::TextureRegistry().size();
  std::uint8_t px[4 * 4 * 3] = {};
  TTextureHandle t[3];
  for (auto& tex : t) {
    // Creating the texture and registering it are separate steps; it enters the registry only with
    // the info written next.
    tex = CreateTexture(4, 4, GL_RGB, px);
    WriteTextureInfo(tex, 4, 4, 0, 3);
  }
  // Removal fills the gap with the last entry instead of shifting the rest: t0, t1, t2 becomes t2,
  // t1. Code that keeps a position in the registry must not expect it to survive a FreeTexture.
  FreeTexture(t[0]);
  // A reference, not a copy, so the size checks further down see the later removals.
  const auto& reg = vx::TextureRegistry();
  ASSERT_EQ(reg.size(), base + 2);
  EXPECT_EQ(reg[base].Index, t[2]);
  EXPECT_EQ(reg[base + 1].Index, t[1]);
  FreeTexture(t[0]);  // no longer registered: ignored
  EXPECT_EQ(reg.size(), base + 2);
  // Handle 0 is never a texture, and asking about it gives an all-zero record instead of failing.
  const TTextureInfo none = GetTextureInfo(0);
  EXPECT_EQ(none.Index, 0u);
  EXPECT_EQ(none.Width, 0);
  EXPECT_EQ(none.Kind, 0);
  FreeTexture(t[1]);
  FreeTexture(t[2]);
  EXPECT_EQ(reg.size(), base);
  // CreateTexture alone registers nothing; bad sizes make nothing.
  const TTextureHandle loose = CreateTexture(4, 4, GL_RGB, px);
  EXPECT_NE(loose, 0u);
  EXPECT_EQ(reg.size(), base);
  // Both a zero side and an unknown pixel format give handle 0, and TearDown also requires that no
  // GL error was raised on the way.
  EXPECT_EQ(CreateTexture(0, 4, GL_RGB, px), 0u);
  EXPECT_EQ(CreateTexture(4, 4, 12345, px), 0u);
  // FreeTexture ignores handles that are not registered, so this texture has to be deleted through
  // GL directly.
  GLuint n = loose;
  glDeleteTextures(1, &n);
}

TEST_F(Textures, O3tcUploadsEveryLevelAndSetsTheLastAsMaximum) {
  if (!vx::Caps.TextureCompression) GTEST_SKIP() << "no texture compression";
  Write("chain.o3tc", orvtools::BuildSolidO3tc(13, 7, 1, 0, 0xFF0000FF));
  Write("alpha.O3TC", orvtools::BuildSolidO3tc(16, 16, 4, 0, 0x800000FF));
  std::string bad = orvtools::BuildSolidO3tc(8, 8, 1, 0, 0);
  // Damages one header byte and leaves the rest as built, so the refusal must come from the header
  // check.
  bad[7] = 'X';
  Write("bad.o3tc", bad);
  std::string cut = orvtools::BuildSolidO3tc(64, 64, 4, 0, 0);
  // The header stays whole and still promises a full 64 x 64 picture, but the last 10 bytes of
  // data are gone.
  Write("cut.o3tc", cut.substr(0, cut.size() - 10));

  const TTextureHandle tex = LoadTextureFromFile("chain.o3tc", 0, -1);
  ASSERT_NE(tex, 0u);
  glBindTexture(GL_TEXTURE_2D, tex);
  GLint maxLevel = -1, compressed = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The file's chain stops before 1x1. GL's default maximum level is far higher, and with it a
  // mipmapped texture lacking the smaller levels would be incomplete, so the loader has to set the
  // limit to the last level present.
  EXPECT_EQ(maxLevel, 2);  // levels 13x7, 6x3, 3x1
  EXPECT_TRUE(compressed);
  EXPECT_EQ(gltest::TextureLevelWidth(tex, 2), 3);
  const TTextureInfo info = GetTextureInfo(tex);
  EXPECT_EQ(info.Width, 13);
  EXPECT_EQ(info.Height, 7);
  EXPECT_EQ(info.Kind, 7);
  int w, h;
  auto px = gltest::TexturePixels(tex, w, h);
  // Block compression stores colours at reduced precision, so the channels are compared with a
  // margin. The colour 0xFF0000FF has red in its lowest byte and alpha in its highest.
  EXPECT_NEAR(px[0], 255, 8);  // solid red
  EXPECT_NEAR(px[1], 0, 8);
  FreeTexture(tex);

  const TTextureHandle alpha = LoadTextureFromFile("alpha.O3TC", 0, -1);
  ASSERT_NE(alpha, 0u);
  EXPECT_NEAR(gltest::TexturePixels(alpha, w, h)[3], 0x80, 2);
  FreeTexture(alpha);

  EXPECT_EQ(LoadTextureFromFile("bad.o3tc", 0, -1), 0u);
  EXPECT_EQ(LoadTextureFromFile("cut.o3tc", 0, -1), 0u);
  const std::string log = EngineLog();
  EXPECT_NE(log.find("Couldn't load O3TC \"bad.o3tc\"! Wrong O3TC header."), std::string::npos);
  EXPECT_NE(log.find("Texture \"cut.o3tc\" loaded with errors!"), std::string::npos);

  // Without compression support nothing is read and nothing is said.
  vx::Caps.TextureCompression = false;
  EXPECT_EQ(LoadTextureFromFile("bad.o3tc", 0, -1), 0u);
  // Plain true is the right value to restore, because the test skips itself at the top when the
  // capability is missing.
  vx::Caps.TextureCompression = true;
}

TEST_F(Textures, PackageEntriesLoadLikeFiles) {
  std::vector<orvtools::DpcEntry> entries = {
      {"grass.tga", Tga2x2(32)},         {"wall.bmp", SolidBmp(4, 2, 200, 100, 50)},
      {"sky.jpg", SolidJpeg(8, 8, 180)}, {"metal.o3tc", orvtools::BuildSolidO3tc(8, 8, 1, 0, 0xFFFFFFFF)},
      {"broken.bmp", "BMnot really"},
  };
  Write("pack.dpc", orvtools::BuildDpc(entries));
  // The names differ in case from the stored ones: lookup in a package ignores case, and so does
  // the choice of loader by ending.
  for (const char* entry : {"GRASS.TGA", "Wall.bmp", "sky.JPG", "metal.O3TC"}) {
    SCOPED_TRACE(entry);
    if (std::string(entry) == "metal.O3TC" && !vx::Caps.TextureCompression) continue;
    const TTextureHandle tex = LoadTextureFromPackage("pack.dpc", entry, 0, -1);
    EXPECT_NE(tex, 0u);
    // The log repeats the name as the caller wrote it, not as the package stores it.
    EXPECT_NE(EngineLog().find(std::string("Texture \"") + entry + "\" loaded successfully from package \"pack.dpc\"."),
              std::string::npos);
    FreeTexture(tex);
  }
  // Three different failures, each with its own message below: no such entry, an entry whose bytes
  // are no BMP, and no such package.
  EXPECT_EQ(LoadTextureFromPackage("pack.dpc", "none.tga", 0, -1), 0u);
  EXPECT_EQ(LoadTextureFromPackage("pack.dpc", "broken.bmp", 0, -1), 0u);
  EXPECT_EQ(LoadTextureFromPackage("nopack.dpc", "grass.tga", 0, -1), 0u);
  const std::string log = EngineLog();
  EXPECT_NE(log.find("Record \"none.tga\" not found in \"pack.dpc\"!"), std::string::npos);
  EXPECT_NE(log.find("Texture \"none.tga\" loaded with errors from package \"pack.dpc\"!"), std::string::npos);
  EXPECT_NE(log.find("Couldn't load BMP from stream!"), std::string::npos);
  EXPECT_NE(log.find("Package file not found \"nopack.dpc\"!"), std::string::npos);

  // The stream export: caller-owned, read by the TGA loader from its position.
  TEngineStream* s = LoadFromPackage("pack.dpc", "grass.tga");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size, Tga2x2(32).size());
  EXPECT_EQ(s->Position, 0u);
  TTextureHandle tex = 0;
  EXPECT_EQ(LoadTGATexture("grass.tga", &tex, s), 1);
  EXPECT_EQ(GetTextureInfo(tex).Kind, 1);
  FreeTexture(tex);
  // The loader has read the stream but not released it; the caller does so with std::free, once
  // nothing reads from it any more.
  std::free(s);
  EXPECT_EQ(LoadFromPackage("pack.dpc", "nothing"), nullptr);

  ExtractFromPackage("pack.dpc", "wall.bmp", "out.bmp");
  // Extraction copies the entry byte for byte, without decoding the picture.
  EXPECT_EQ(orvtest::ReadFileBytes(gltest::WorkDir() / "out.bmp"), entries[1].data);
  ExtractFromPackage("pack.dpc", "nothing", "none.bmp");
  // A missing entry must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(gltest::WorkDir() / "none.bmp"));
}

TEST_F(Textures, BitmapLoaderTakesClientPictures) {
  // Four RGB pixels: red, black, green, blue. Only the second matches the black key used below.
  std::vector<std::uint8_t> main = {255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255};
  // Each pixel has its value in the first byte of its triple, so the alpha map gives 10, 20, 30
  // and 40.
  std::vector<std::uint8_t> alpha = {10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0};
  TEnginePicture mp{2, 2, main.data()}, ap{2, 2, alpha.data()};
  // Without a main picture and without an alpha picture there is nothing to build, and the result
  // is 0.
  EXPECT_EQ(LoadTexture(nullptr, 0, -1, 0, nullptr), 0u);
  int w, h;
  const TTextureHandle keyed = LoadTexture(&mp, 0, 0x000000, 0, nullptr);
  auto px = gltest::TexturePixels(keyed, w, h);
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(px[7], 0);
  const TTextureHandle mapped = LoadTexture(&mp, 0, -1, 0, &ap);
  // Index 15 is the alpha of the fourth pixel, taken from the fourth triple of the map.
  EXPECT_EQ(gltest::TexturePixels(mapped, w, h)[15], 40);
  EXPECT_EQ(GetTextureInfo(mapped).Kind, 2);
  // An alpha picture on its own is enough, and is recorded under a kind of its own.
  const TTextureHandle alphaOnly = LoadTexture(nullptr, 0, -1, 0, &ap);
  EXPECT_EQ(GetTextureInfo(alphaOnly).Kind, 6);
  for (auto t : {keyed, mapped, alphaOnly}) FreeTexture(t);
}

TEST_F(Textures, WrapModes) {
  std::uint8_t px[4 * 4 * 3] = {};
  const TTextureHandle tex = CreateTexture(4, 4, GL_RGB, px);
  GLint s = 0, t = 0;
  // The two queries that follow bind nothing themselves, so they rely on this texture being bound
  // when the call returns.
  TextureParametrs(tex, 1);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
  EXPECT_EQ(s, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(t, GL_CLAMP_TO_EDGE);
  // No wrap mode is read after the value 7; what is checked is that it raises no GL error and that
  // mode 0 still takes effect after it.
  TextureParametrs(tex, 7);
  TextureParametrs(tex, 0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
  EXPECT_EQ(s, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLuint n = tex;
  glDeleteTextures(1, &n);
}

TEST_F(Textures, DemoWorldSamplesLoad) {
  const std::string dir = (orvtest::DistDir() / "data" / "samples").string() + "/";
  for (const char* name : {"checker.tga", "checker.bmp", "grey.o3tc"}) {
    SCOPED_TRACE(name);
    if (std::string(name) == "grey.o3tc" && !vx::Caps.TextureCompression) continue;
    // The same sample is loaded once as a loose file and once from the package beside it, where it
    // is found by its bare name.
    const TTextureHandle loose = LoadTextureFromFile((dir + name).c_str(), 0, -1);
    const TTextureHandle packed = LoadTextureFromPackage((dir + "samples.dpc").c_str(), name, 0, -1);
    EXPECT_NE(loose, 0u);
    EXPECT_NE(packed, 0u);
    EXPECT_EQ(GetTextureInfo(packed).Width, 64);
    FreeTexture(loose);
    FreeTexture(packed);
  }
}

TEST_F(Textures, UploadFollowsTheTextureSettings) {
  struct Case {
    bool filtering, mipmaps;
    GLint minFilter, magFilter;
  };
  // A mipmap minifying filter is expected only when mipmaps are built: with level 0 alone such a
  // filter would make the texture incomplete.
  const Case cases[] = {{true, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
                        {true, false, GL_LINEAR, GL_LINEAR},
                        {false, true, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
                        {false, false, GL_NEAREST, GL_NEAREST}};
  std::vector<std::uint8_t> px(16 * 16 * 4, 77);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "filtering " << c.filtering << ", mipmaps " << c.mipmaps);
    // The settings apply to textures created afterwards, so they have to be set before
    // CreateTexture.
    TextureFiltering(c.filtering);
    TextureMipMapping(c.mipmaps);
    const TTextureHandle tex = CreateTexture(16, 16, GL_RGBA, px.data());
    GLint minF = 0, magF = 0;
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minF);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magF);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(minF, c.minFilter);
    EXPECT_EQ(magF, c.magFilter);
    // Level 1 of a 16 pixel side is 8 wide; a width of 0 means that the level does not exist.
    EXPECT_EQ(gltest::TextureLevelWidth(tex, 1), c.mipmaps ? 8 : 0);
    GLuint n = tex;
    glDeleteTextures(1, &n);
  }
  // Leaves filtering on and mipmaps off for whatever is created next, here and in later tests.
  TextureFiltering(1);
  TextureMipMapping(0);

  // Generic compression where the card has it and it is asked for.
  if (vx::Caps.TextureCompression) {
    TextureCompression(1);
    const TTextureHandle packed = CreateTexture(16, 16, GL_RGBA, px.data());
    // Turned off straight after the one upload that needs it, so the clamping check below works on
    // an uncompressed texture.
    TextureCompression(0);
    GLint compressed = 0;
    glBindTexture(GL_TEXTURE_2D, packed);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_TRUE(compressed);
    GLuint n = packed;
    glDeleteTextures(1, &n);
  }

  // Sides beyond the card's maximum are clamped to it.
  const int maxSize = vx::Caps.MaxTextureSize;
  // A false limit of 8 makes a 16 pixel side too big on any card, without allocating a huge
  // picture.
  vx::Caps.MaxTextureSize = 8;
  const TTextureHandle big = CreateTexture(16, 16, GL_RGBA, px.data());
  vx::Caps.MaxTextureSize = maxSize;
  EXPECT_EQ(gltest::TextureLevelWidth(big), 8);
  const std::string log = EngineLog();
  EXPECT_NE(log.find("Your card does not support such big textures!"), std::string::npos);
  EXPECT_NE(log.find("Texture is being rescaled."), std::string::npos);
  GLuint n = big;
  glDeleteTextures(1, &n);
}

TEST_F(Textures, PicturesBeyondTheSizeLimitAreRefusedAndTheRunGoesOn) {
  // Each reader's file claims a picture beyond 8192 a side or 16 million pixels in a few bytes.
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // 8000 a side is within 8192, but 8000 x 8000 is 64 million pixels, so it is the area limit that
  // refuses this file and the TGA. The JPEG's 9000 breaks the side limit. The string is given its
  // length because its first byte is zero and would otherwise end it.
  Write("big.bmp", texfix::Bmp({8, 8000, 8000, 1, palette, {}, std::string("\0\1", 2)}));
  Write("big.tga", texfix::Tga(10, 32, 8000, 8000, std::string(64, '\xFF')));
  Write("big.jpg", texfix::JpegClaiming(9000, 9000));
  std::string o3tc = orvtools::BuildSolidO3tc(8, 8, 1, 0, 0xFF0000FF);
  // Sets the second byte of the little-endian width: 8 + 0x40 * 256 = 16392.
  o3tc[37] = char(0x40);  // width 16392
  Write("big.o3tc", o3tc);
  vx::FontFile font;
  font.AtlasWidth = 9000;
  // One row of 9000 pixels is a tiny area, so only the side limit can refuse this atlas.
  font.AtlasHeight = 1;
  for (auto& g : font.Glyphs) g = {0, 0, 1, 1};
  font.Atlas.assign(9000, 0);
  Write("big.dft", vx::SerializeFontFile(font));
  e4test::AviSpec avi;
  avi.width = 9000;
  avi.frames = {{}};
  Write("big.avi", e4test::WriteAvi(avi));
  Write("fine.bmp", SolidBmp(4, 4, 10, 20, 30));

  const std::size_t before = vx::TextureRegistry().size();
  for (const char* name : {"big.bmp", "big.tga", "big.jpg", "big.o3tc"}) {
    SCOPED_TRACE(name);
    if (std::string(name) == "big.o3tc" && !vx::Caps.TextureCompression) continue;
    EXPECT_EQ(LoadTextureFromFile(name, 0, -1), 0u);
    const std::string log = EngineLog();
    EXPECT_NE(log.find("Couldn't load \"" + std::string(name) + "\". The picture is too large."), std::string::npos);
    EXPECT_NE(log.find("Texture \"" + std::string(name) + "\" loaded with errors!"), std::string::npos);
  }
  // None of the refused pictures may have been registered.
  EXPECT_EQ(vx::TextureRegistry().size(), before);
  const TFontHandle f = LoadFontFromFile("big.dft");
  // A refused font is seen through its use: text measured with the returned handle has no width.
  EXPECT_EQ(GetTextWidth(f, "abc", 1.0), 0);
  // Failure is -1 here, unlike the picture loaders, which return 0.
  EXPECT_EQ(CreateAVITexture("big.avi"), -1);
  const std::string log = EngineLog();
  EXPECT_NE(log.find("Couldn't load \"big.dft\". The picture is too large."), std::string::npos);
  EXPECT_NE(log.find("Couldn't load \"big.avi\". The picture is too large."), std::string::npos);

  // The loads after them go on as before.
  const TTextureHandle fine = LoadTextureFromFile("fine.bmp", 0, -1);
  EXPECT_NE(fine, 0u);
  FreeTexture(fine);
}
