// Scenes, sound and plugins in the running engine under the virtual display:
// the test loads libVextrel.so by name, starts it in a small window and runs
// its checks inside the client procedures.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/include/vextrel_exports.h"
#include "tests/engine_e5/plugin_counts.h"
#include "tests/engine_e5/wav_fixture.h"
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

constexpr int kW = 320, kH = 240;

// An uncompressed 24-bit TGA of one colour.
std::string SolidTga(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = static_cast<char>(w & 0xFF);
  s[13] = static_cast<char>(w >> 8);
  s[14] = static_cast<char>(h & 0xFF);
  s[15] = static_cast<char>(h >> 8);
  s[16] = 24;
  for (int i = 0; i < w * h; ++i) s += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
  return s;
}

std::string Entity(const std::string& name, const std::string& position, const std::string& scale) {
  return "Entity()\n-\n-\n-\n" + name + "\n-\n" + position + "\n-\n" + scale + "\n";
}

struct Rgb {
  int r, g, b;
};
Rgb Pixel(int x, int y) {
  unsigned char px[4] = {0, 0, 0, 0};
  glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2]};
}

// The ARB program entry points, from the GL library the engine uses (not every link library has them).
struct ArbPrograms {
  PFNGLGENPROGRAMSARBPROC Gen = nullptr;
  PFNGLBINDPROGRAMARBPROC Bind = nullptr;
  PFNGLPROGRAMSTRINGARBPROC String = nullptr;
  PFNGLDELETEPROGRAMSARBPROC Delete = nullptr;
  bool Load() {
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!gl) return false;
    Gen = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(dlsym(gl, "glGenProgramsARB"));
    Bind = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(dlsym(gl, "glBindProgramARB"));
    String = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(dlsym(gl, "glProgramStringARB"));
    Delete = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(dlsym(gl, "glDeleteProgramsARB"));
    return Gen && Bind && String && Delete;
  }
};

void Camera() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, static_cast<double>(kW) / kH, 0.5, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, 8, 0, 0, 0, 0, 1, 0);
  glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// What the procedures see and do.
int32_t SceneId = 0;
int32_t Sample = -1;
int32_t DemoScene = 0, DemoSample = -1;
std::string PluginName;
void* PluginHold = nullptr;
const e5test::PluginCounts* Counts = nullptr;
std::vector<std::function<void()>> Frames;
std::size_t FrameIndex = 0;
long Ticks = 0;

void InitProc() {
  PluginName = Vx.LoadPlugin("plugins/water.so", 7);
  Vx.DirectSoundInit();
  Sample = Vx.LoadSample("beep.wav", 0, "");
  Vx.PlaySample(Sample);
  SceneId = Vx.LoadScene("world.txt", "models", "textures");
  const std::string data = (orvtest::DistDir() / "data").string();
  DemoScene =
      Vx.LoadScene((data + "/scenes/demo_scene.txt").c_str(), (data + "/models").c_str(), (data + "/models").c_str());
  DemoSample = Vx.LoadSample((data + "/scenes/chime.wav").c_str(), 0, "");
}
void ProcessProc() {
  ++Ticks;
}
void DrawProc() {
  if (FrameIndex < Frames.size())
    Frames[FrameIndex++]();
  else
    Vx.QuitEngine();
}

TEST(EngineE5Gl, SceneSoundAndPluginInTheRunningEngine) {
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd(dir.Path());
  demoworld::DmdModel box = demoworld::MakeBox(2, 2, 2);
  box.Material = demoworld::DmdMaterialText{};
  box.Material->Textures = {"red.tga", "None", "None"};
  dir.Write("models/crate.dmd", demoworld::WriteDmd(box));
  box.Material->Textures = {"red.tga", "red.tga", "None"};
  dir.Write("models/crate2.dmd", demoworld::WriteDmd(box));
  dir.Write("textures/red.tga", SolidTga(8, 8, 230, 20, 20));
  // Two crates side by side (x -1..1 and 3..5 once moved by their model
  // origin), and a third.
  dir.Write("world.txt",
            Entity("crate", "-1 -1 -1", "1") + Entity("crate", "-4 -1 -1", "0.5") + Entity("crate2", "3 -1 -1", "0.5"));
  e5test::WavSpec beep;
  beep.DataBytes = 16000;  // one second: "~2 sec." by the rounding rule
  dir.Write("beep.wav", e5test::MakeWav(beep));
  std::filesystem::create_directories(dir / "plugins");
  std::filesystem::copy_file(VX_TEST_PLUGIN, dir / "plugins" / "water.so");
  PluginHold = dlopen((dir / "plugins" / "water.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(PluginHold, nullptr);
  Counts = static_cast<const e5test::PluginCounts*>(
      reinterpret_cast<const void* (*)()>(dlsym(PluginHold, "PluginCounts"))());

  void* lib = dlopen((orvtest::DistDir() / "libVextrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
#define VX_BIND(ret, name, params) Vx.name = reinterpret_cast<ret(*) params>(dlsym(lib, #name));
  VEXTREL_EXPORT_LIST(VX_BIND)
#undef VX_BIND
  ASSERT_NE(Vx.LoadScene, nullptr);
  ASSERT_NE(Vx.LoadPlugin, nullptr);
  ASSERT_NE(Vx.PlaySample, nullptr);

  TSceneEntity first{}, second{}, third{}, demoFirst{};
  int32_t demoCount = 0;
  Rgb centre{}, culled{}, inactive{}, plain{}, blended{}, alphaTested{};
  bool bumpStateRestored = false;
  GLenum glError = GL_NO_ERROR;
  // Frame by frame: draw and read back before the frame is shown.
  Frames = {
      [&] {
        first = Vx.SceneGetObj(SceneId, 0);
        second = Vx.SceneGetObj(SceneId, 1);
        third = Vx.SceneGetObj(SceneId, 2);
        demoCount = Vx.SceneObjCount(DemoScene);
        demoFirst = Vx.SceneGetObj(DemoScene, 0);
        Camera();
        Vx.DrawScene(SceneId);
        centre = Pixel(kW / 2, kH / 2);
      },
      [&] {
        // Looking away, with the frustum computed: every entity is culled.
        Camera();
        glLoadIdentity();
        gluLookAt(0, 0, 8, 0, 0, 20, 0, 1, 0);
        Vx.CalculateFrustum();
        glLoadIdentity();
        gluLookAt(0, 0, 8, 0, 0, 0, 0, 1, 0);
        Vx.DrawScene(SceneId);
        culled = Pixel(kW / 2, kH / 2);
      },
      [&] {
        Camera();
        Vx.SceneSetObjActive(SceneId, 0, 0);
        Vx.DrawScene(SceneId);
        inactive = Pixel(kW / 2, kH / 2);
        Vx.SceneSetObjActive(SceneId, 0, 1);
      },
      [&] {
        Camera();
        Vx.SceneUseMaterial(0);
        glDisable(GL_TEXTURE_2D);
        glColor4ub(255, 255, 255, 255);
        Vx.DrawScene(SceneId);
        plain = Pixel(kW / 2, kH / 2);
        Vx.SceneUseMaterial(1);
      },
      [&] {
        // Material alpha 100 blends; 230 draws opaque with the alpha test, which is off again afterwards.
        Camera();
        TSceneEntity e = Vx.SceneGetObj(SceneId, 0);
        e.Material.Alpha = 100;
        Vx.SceneSetObj(SceneId, 0, e);
        Vx.DrawScene(SceneId);
        blended = Pixel(kW / 2, kH / 2);
        Camera();
        e.Material.Alpha = 230;
        Vx.SceneSetObj(SceneId, 0, e);
        Vx.DrawScene(SceneId);
        alphaTested = Pixel(kW / 2, kH / 2);
        e.Material.Alpha = 255;
        Vx.SceneSetObj(SceneId, 0, e);
      },
      [&] {
        // A bump-mapped entity: the texture units, programs and bump mode are undone after it.
        Camera();
        // The client binds its bump programs; the scene only switches them on and off.
        const char* vp = "!!ARBvp1.0\nOPTION ARB_position_invariant;\nMOV result.color, vertex.color;\nEND\n";
        const char* fp = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
        GLuint programs[2] = {0, 0};
        ArbPrograms arb;
        ASSERT_TRUE(arb.Load());
        arb.Gen(2, programs);
        arb.Bind(GL_VERTEX_PROGRAM_ARB, programs[0]);
        arb.String(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(vp)), vp);
        arb.Bind(GL_FRAGMENT_PROGRAM_ARB, programs[1]);
        arb.String(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(fp)), fp);
        while (glGetError() != GL_NO_ERROR) {
        }
        TSceneEntity e = Vx.SceneGetObj(SceneId, 2);
        e.BumpMapped = 1;
        Vx.SceneSetObj(SceneId, 2, e);
        Vx.DrawScene(SceneId);
        glError = glGetError();
        GLint unit = 0, bound1 = -1;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound1);
        glActiveTexture(GL_TEXTURE0);
        bumpStateRestored = unit == GL_TEXTURE0 && bound1 == 0 && !glIsEnabled(GL_VERTEX_PROGRAM_ARB) &&
                            !glIsEnabled(GL_FRAGMENT_PROGRAM_ARB) && !glIsEnabled(GL_ALPHA_TEST);
        e.BumpMapped = 0;
        Vx.SceneSetObj(SceneId, 2, e);
        arb.Delete(2, programs);
      },
  };
  // Let the engine run for over a second so the once-a-second window timer
  // reaches the plugin too.
  for (int i = 0; i < 90; ++i) Frames.push_back([] { glClear(GL_COLOR_BUFFER_BIT); });
  for (int i = 0; i < 120; ++i) Frames.push_back([] { usleep(10000); });

  Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
  Vx.PleaseNoLogo();
  Vx.SetGameProcessInterval(20);
  Vx.RegProcedure(pkInit, InitProc);
  Vx.RegProcedure(pkProcess, ProcessProc);
  Vx.RegProcedure(pkDraw, DrawProc);
  Vx.StartEngine();

  EXPECT_EQ(PluginName, "water");
  EXPECT_EQ(Counts->Inits, 1);
  EXPECT_EQ(Counts->InitParam, 7);
  EXPECT_EQ(Counts->InitInterval, 20);
  EXPECT_EQ(Counts->Frees, 1);  // shutdown frees it
  EXPECT_GT(Counts->DrawPres, static_cast<int32_t>(Frames.size()));
  EXPECT_EQ(Counts->DrawPosts, Counts->DrawPres);
  EXPECT_EQ(Counts->Processes, Ticks);
  EXPECT_GT(Ticks, 0);
  EXPECT_GT(Counts->Messages, 0);

  EXPECT_EQ(Sample, 0);
  EXPECT_EQ(DemoSample, 1);  // the demo world's own scene and chime
  EXPECT_EQ(DemoScene, SceneId + 1);
  EXPECT_EQ(demoCount, 5);
  EXPECT_NE(demoFirst.Model, 0);
  EXPECT_NE(demoFirst.Texture1, 0u);
  EXPECT_NE(first.Texture1, 0u);
  EXPECT_EQ(second.Texture1, first.Texture1);  // one texture per name and slot
  EXPECT_EQ(third.Texture1, first.Texture1);
  EXPECT_NE(third.Texture2, 0u);
  EXPECT_NE(third.Texture2,
            first.Texture1);  // the same name in another slot is loaded again
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 80);
  EXPECT_LT(culled.r + culled.g + culled.b, 30);
  EXPECT_LT(inactive.r + inactive.g + inactive.b, 30);
  EXPECT_GT(plain.g, 150);
  // Blended faces of the box lie over each other: darker than the opaque box, brighter than nothing.
  EXPECT_GT(alphaTested.r, 200);
  EXPECT_LT(blended.r, alphaTested.r - 30);
  EXPECT_GT(blended.r, 40);
  EXPECT_TRUE(bumpStateRestored);
  EXPECT_EQ(glError, static_cast<GLenum>(GL_NO_ERROR));  // no texture, no material colour: the white we set

  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  EXPECT_NE(log.find("Plugin \"water\" loaded successfully."), std::string::npos);
  EXPECT_NE(log.find("Plugin \"water\" has been freed properly."), std::string::npos);
  EXPECT_NE(log.find("Sound \"beep.wav\" (~2 sec.) loaded successfully."), std::string::npos);
  EXPECT_NE(log.find("Direct Sound has been freed and closed."), std::string::npos);
  EXPECT_EQ(log.find("Couldn't"), std::string::npos);
  EXPECT_EQ(log.find("failed"), std::string::npos);
  dlclose(PluginHold);
}

}  // namespace
