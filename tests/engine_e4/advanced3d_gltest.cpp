// Advanced 3D through the real engine library under the virtual display: picking, display lists,
// ARB programs, shadow maps, video textures and 3D fonts, checked inside the draw procedure; and
// the console and 3D text in the test client, typed into through the X server.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/include/vextrel_exports.h"
#include "tests/engine_e4/avi_fixture.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"
#include "tests/support/window_input.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct Api {
#define VX_FIELD(ret, name, params) ret(*name) params = nullptr;
  VEXTREL_EXPORT_LIST(VX_FIELD)
#undef VX_FIELD
};
Api Vx;

constexpr int kW = 320, kH = 240;

bool BindEngine() {
  const std::string path = (orvtest::DistDir() / "libVextrel.so").string();
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    ADD_FAILURE() << dlerror();
    return false;
  }
#define VX_BIND(ret, name, params) Vx.name = reinterpret_cast<ret(*) params>(dlsym(lib, #name));
  VEXTREL_EXPORT_LIST(VX_BIND)
#undef VX_BIND
  return true;
}

std::array<int, 3> Pixel(int x, int y) {
  unsigned char px[4] = {0, 0, 0, 0};
  glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2]};
}
bool Near(std::array<int, 3> c, int r, int g, int b, int tol = 24) {
  return std::abs(c[0] - r) <= tol && std::abs(c[1] - g) <= tol && std::abs(c[2] - b) <= tol;
}
// Columns of the window that hold any lit pixel: the leftmost and rightmost, or -1.
std::pair<int, int> LitColumns() {
  std::vector<unsigned char> px(size_t(kW) * kH * 4);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  int lo = -1, hi = -1;
  for (int x = 0; x < kW; ++x)
    for (int y = 0; y < kH; ++y)
      if (px[(size_t(y) * kW + x) * 4] > 60) {
        if (lo < 0) lo = x;
        hi = x;
        break;
      }
  return {lo, hi};
}
void Clear() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
void Camera() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, double(kW) / kH, 0.5, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(3, 4, 5, 0, 1, 0, 0, 1, 0);
}
void Flat() {
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}
void Quad(float half) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex3f(-half, -half, 0);
  glTexCoord2f(1, 0), glVertex3f(half, -half, 0);
  glTexCoord2f(1, 1), glVertex3f(half, half, 0);
  glTexCoord2f(0, 1), glVertex3f(-half, half, 0);
  glEnd();
}

std::vector<std::function<void()>> Frames;
size_t FrameIndex = 0;
int QuitAfter = 0;
void DrawProc() {
  if (FrameIndex < Frames.size())
    Frames[FrameIndex++]();
  else if (++QuitAfter == 2)
    Vx.QuitEngine();
}

const char* kGreenFromParam = "!!ARBfp1.0\nMOV result.color, program.local[0];\nEND\n";
const char* kVertexPass =
    "!!ARBvp1.0\nDP4 result.position.x, state.matrix.mvp.row[0], vertex.position;\n"
    "DP4 result.position.y, state.matrix.mvp.row[1], vertex.position;\n"
    "DP4 result.position.z, state.matrix.mvp.row[2], vertex.position;\n"
    "DP4 result.position.w, state.matrix.mvp.row[3], vertex.position;\n"
    "MOV result.color, vertex.color;\nEND\n";

TEST(Advanced3DGl, InTheRunningEngine) {
  ASSERT_TRUE(BindEngine());
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd(dir.Path());
  e4test::AviSpec spec;
  spec.width = 8;
  spec.height = 8;
  spec.rate = 1;  // one frame a second: the first frame stays while the test looks
  spec.frames = {e4test::TwoTone(8, 8, {255, 0, 0}, {255, 0, 0}), e4test::TwoTone(8, 8, {0, 0, 255}, {0, 0, 255})};
  dir.Write("clip.avi", e4test::WriteAvi(spec));
  e4test::AviSpec other = spec;
  other.codec = "XVID";
  dir.Write("xvid.avi", e4test::WriteAvi(other));

  Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
  Vx.PleaseNoLogo();
  Vx.RegProcedure(pkDraw, DrawProc);

  Frames.push_back([] {  // picking: the look-at centre is in the middle; the point under it lies on the plane
    Clear();
    Camera();
    Flat();
    const TScreenPoint p = Vx.Get2DPos(0, 1, 0);
    EXPECT_EQ(p.X, kW / 2);
    EXPECT_EQ(p.Y, kH / 2 - 1);
    glEnable(GL_DEPTH_TEST);
    glPushMatrix();
    glTranslatef(0, 1, 0);
    glRotatef(-90, 1, 0, 0);  // a floor through the centre
    Quad(50);
    glPopMatrix();
    const TVector3f q = Vx.Get3DPosFree(p.X, p.Y);
    EXPECT_NEAR(q.X, 0, 0.05);
    EXPECT_NEAR(q.Y, 1, 0.05);
    EXPECT_NEAR(q.Z, 0, 0.05);
  });

  Frames.push_back([] {  // display lists
    Clear();
    Camera();
    Flat();
    const int32_t list = Vx.StartWriteToVideoMemory();
    ASSERT_GT(list, 0);
    glColor3f(1, 0, 0);
    Quad(0.5f);
    Vx.EndWriteToVideoMemory();
    EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), 0, 0, 0));  // compiled, not drawn
    glPushMatrix();
    glTranslatef(0, 1, 0);
    Vx.DrawFromVM(list);
    glPopMatrix();
    EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), 255, 0, 0));
    Vx.FreeFromVideoMemory(list);
    EXPECT_FALSE(glIsList(static_cast<GLuint>(list)));
    glColor3f(1, 1, 1);
  });

  Frames.push_back([] {  // ARB programs
    Clear();
    Camera();
    Flat();
    EXPECT_EQ(Vx.LoadShader(GL_TEXTURE_2D, kGreenFromParam), 0);  // not a program target: no id taken
    if (!Vx.IsPShadersSupported() || !Vx.IsVShadersSupported()) GTEST_SKIP() << "no ARB programs";
    const int32_t fp = Vx.LoadShader(GL_FRAGMENT_PROGRAM_ARB, kGreenFromParam);
    const int32_t vp = Vx.LoadShader(GL_VERTEX_PROGRAM_ARB, kVertexPass);
    EXPECT_EQ(fp, 1);
    EXPECT_EQ(vp, 2);
    const int32_t broken = Vx.LoadShader(GL_FRAGMENT_PROGRAM_ARB, "!!ARBfp1.0\nNOPE;\nEND\n");
    EXPECT_EQ(broken, 3);  // kept and counted, with the error in the log
    Vx.SetShader(fp);
    Vx.SetShader(vp);
    Vx.GiveShaderParams(fp, 0, 0, 1, 0, 1);
    glColor3f(1, 0, 0);
    glTranslatef(0, 1, 0);
    Quad(0.5f);
    EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), 0, 255, 0));
    Vx.SetShader(-1);  // fragment programs off, vertex programs stay on
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    Quad(0.5f);
    EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), 255, 0, 0));
    Vx.SetShader(-3);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    Vx.SetShader(99);  // unknown: nothing
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    for (int32_t id : {fp, vp, broken}) Vx.FreeShader(id);
    EXPECT_EQ(Vx.LoadShader(GL_FRAGMENT_PROGRAM_ARB, kGreenFromParam), 4);  // ids are never reused
    glColor3f(1, 1, 1);
    glGetError();
  });

  Frames.push_back([] {  // shadow maps and the projector leave the state as they found it
    Clear();
    const TTextureHandle map = Vx.CreateShadowMap(64);
    ASSERT_NE(map, 0u);
    const TTextureInfo info = Vx.GetTextureInfo(map);
    EXPECT_EQ(info.Kind, Vx.IsShadowMapsSupported() ? 5 : 4);
    Vx.SetShadowRenderAngle(50);
    Vx.CastShadowMap(map, 0, 5, 5, 0, 0, 0);
    Vx.DisableProjector();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    Vx.SetupProjector();
    Vx.RenderProjection(
        map, [] { Quad(0.5f); }, 0, 5, 5, 0, 0, 0, 0);
    Vx.DisableProjector();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_Q));
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    Vx.SetClipPlane(1, 0, 0, 0, 0, 1, 0);
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE1));
    glDisable(GL_CLIP_PLANE1);
    Vx.SetClipPlane(1000, 0, 0, 0, 0, 1, 0);  // no such plane: nothing
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  });

  Frames.push_back([] {  // video textures
    Clear();
    EXPECT_EQ(Vx.CreateAVITexture("missing.avi"), -1);
    EXPECT_EQ(Vx.CreateAVITexture("xvid.avi"), -1);
    const int32_t clip = Vx.CreateAVITexture("clip.avi");
    EXPECT_EQ(clip, 0);  // the first video texture, told apart from a failure
    const TTextureHandle tex = Vx.SetAviTexture(clip);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Vx.SetAviTexture(clip), 0u);  // the same frame again: nothing replaced
    EXPECT_EQ(Vx.SetAviTexture(7), 0u);
    EXPECT_EQ(Vx.SetAviTexture(-1), 0u);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Flat();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glColor3f(1, 1, 1);
    Quad(1);
    EXPECT_TRUE(Near(Pixel(kW / 2, kH / 2), 255, 0, 0));
    Vx.FreeAVITexture(clip);
    Vx.FreeAVITexture(clip);  // freed twice: ignored
    EXPECT_EQ(Vx.SetAviTexture(clip), 0u);
    EXPECT_EQ(Vx.CreateAVITexture("clip.avi"), 1);  // a freed entry keeps its place
    glDisable(GL_TEXTURE_2D);
  });

  Frames.push_back([] {  // 3D fonts: the lists draw, and two letters reach further than one
    const TFont3DHandle font = Vx.CreateFont3D("Arial");
    ASSERT_GE(font, 0);
    auto draw = [&](const char* text, TFont3DHandle f) {
      Clear();
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, 4, 0, 3, -5, 5);  // 80 pixels to the em
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glTranslatef(0.5f, 1, 0);
      Flat();
      glEnable(GL_DEPTH_TEST);
      glColor3f(1, 1, 1);
      Vx.Write3D(f, text);
      return LitColumns();
    };
    const auto one = draw("H", font);
    const auto two = draw("HH", font);
    ASSERT_GE(one.first, 0);
    EXPECT_NEAR(one.first, 40 + 6, 6);  // the left bearing of H is small
    EXPECT_GT(one.second - one.first, 30);
    EXPECT_GT(two.second - one.second, 40);  // moved on by the advance
    GLint modelviewDepth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    EXPECT_EQ(modelviewDepth, 1);            // pushed and popped
    const auto none = draw("HH", font + 5);  // no such font: nothing drawn
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(draw("HH", -1).first, -1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  });

  Vx.StartEngine();
  EXPECT_EQ(FrameIndex, Frames.size());
  const std::string log = orvtest::ReadFileBytes(dir.Path() / "Vextrel_Log.txt");
  EXPECT_NE(log.find("File \"missing.avi\" not found!"), std::string::npos);
  EXPECT_NE(log.find("Failed To Open The AVI Stream!"), std::string::npos);
  if (log.find("Vertex shaders!") == std::string::npos) {
    EXPECT_NE(log.find("Shader program contains errors:"), std::string::npos);
  }
}

// The console in the test client: the typed toggle opens it, a value command sets the client's
// variable and a procedure command gets its parameter; 3D text turns behind it. Every key waits
// for the effect of the one before, as the client's console.state shows it.
struct ConsoleState {
  long ticks = -1, fov = -1, enterTicks = -1;
  std::string typed;
};

ConsoleState ReadConsoleState(const fs::path& dir) {
  ConsoleState c;
  std::istringstream in(orvtest::ReadFileBytes(dir / "console.state"));
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "typed")
      c.typed = value;
    else if (key == "ticks")
      c.ticks = std::stol(value);
    else if (key == "fov")
      c.fov = std::stol(value);
    else if (key == "enter_ticks")
      c.enterTicks = std::stol(value);
  }
  return c;
}

// Types `text` and waits until the client has it, then until more ticks have run than the console's
// guard needs between two Enter presses.
bool TypeIntoConsole(const fs::path& dir, const std::string& target, const std::string& words,
                     const std::string& typedEnd) {
  orvtest::SendToWindow(words, target);
  const auto endsWith = [&] {
    const std::string t = ReadConsoleState(dir).typed;
    return t.size() >= typedEnd.size() && t.compare(t.size() - typedEnd.size(), typedEnd.size(), typedEnd) == 0;
  };
  if (!orvtest::WaitUntil(endsWith)) return false;
  const long typedAt = ReadConsoleState(dir).ticks;
  return orvtest::WaitUntil([&] { return ReadConsoleState(dir).ticks > typedAt + 12; });
}

// Enter, sent until `done`: the console runs its line in the first tick that reads Enter once its
// guard has passed; extra presses run an empty line, which does nothing.
bool EnterUntil(const fs::path& dir, const std::string& target, const std::function<bool(const ConsoleState&)>& done) {
  return orvtest::SendUntil({.target = target, .press = "key Return", .resendEvery = 3s},
                            [&] { return done(ReadConsoleState(dir)); });
}

std::map<std::string, std::string> RunConsoleClient(const std::string& font, orvtest::TempDir& dir) {
  orvtest::RunOptions o;
  o.program = VX_TEST_CLIENT;
  o.args = {"--lib", (orvtest::DistDir() / "libVextrel.so").string(), "--run-ms", "0", "--console", font};
  o.workdir = dir.Path();
  o.timeout = 120s;
  o.terminate = false;
  const fs::path where = dir.Path();
  std::string failedStep;
  o.until = [&] {
    if (!fs::exists(where / "loop.ready")) return false;
    const std::string target =
        orvtest::ClientWindow(std::to_string(std::stoul("0" + orvtest::ReadFileBytes(where / "loop.ready"))));
    const auto step = [&](bool ok, const char* name) {
      if (!ok && failedStep.empty()) failedStep = name;
      return ok;
    };
    // "fov 45" is taken; "fov 20" lies outside 30..90 and is refused; the typed "f" is rubbed out
    // before the procedure command, whose name is found in any case.
    step(TypeIntoConsole(where, target, "type --delay 40 '`fov 45'", "`fov 45"), "typing fov 45") &&
        step(EnterUntil(where, target, [](const ConsoleState& c) { return c.fov == 45; }), "fov 45 taken") &&
        step(TypeIntoConsole(where, target, "type --delay 40 'fov 20'", "fov 20"), "typing fov 20") &&
        step(EnterUntil(
                 where, target,
                 [seen = ReadConsoleState(where).enterTicks](const ConsoleState& c) { return c.enterTicks > seen; }),
             "fov 20 entered") &&
        step(TypeIntoConsole(where, target, "type --delay 40 'f'", "fov 20f"), "typing f") &&
        step(std::system(("import -window root '" + (where / "console.png").string() + "' >/dev/null 2>&1").c_str()) ==
                 0,
             "the screenshot") &&
        step(TypeIntoConsole(where, target, "key BackSpace type --delay 40 'BYE now'", "fov 20BYE now"),
             "typing BYE now") &&
        step(EnterUntil(where, target, [&](const ConsoleState&) { return fs::exists(where / "bye.done"); }), "bye run");
    return true;
  };
  const orvtest::RunResult r = orvtest::RunProgram(o);
  std::map<std::string, std::string> values;
  std::istringstream in(r.out);
  std::string w;
  while (in >> w) {
    const auto eq = w.find('=');
    if (eq != std::string::npos) values[w.substr(0, eq)] = w.substr(eq + 1);
  }
  values["out"] = "failed step: " + failedStep + "\n" + r.out + r.err;
  return values;
}

TEST(Advanced3DGl, ConsoleAndWrite3DInTheTestClient) {
  orvtest::TempDir dir;
  auto v = RunConsoleClient((orvtest::DistDir() / "data" / "font.dft").string(), dir);
  EXPECT_EQ(v["font3d"], "0") << v["out"];
  EXPECT_EQ(v["console_fov"], "45") << v["out"];  // 20 is outside 30..90 and was refused
  EXPECT_EQ(v["console_param"], "now") << v["out"];
}

TEST(Advanced3DGl, ConsoleWithAMissingFontStillRuns) {
  orvtest::TempDir dir;
  auto v = RunConsoleClient("no-such-font.dft", dir);
  EXPECT_EQ(v["console_fov"], "45") << v["out"];
  EXPECT_EQ(v["console_param"], "now") << v["out"];
}

}  // namespace
