// Starts the engine in a 256 x 256 window and runs every test from its init procedure, so the
// GL context is current and the engine's state is real. Listing the tests needs no window.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "common/paths.h"
#include "engine/include/vextrel.h"
#include "tests/graphics/gl_harness.h"
#include "tests/support/tempdir.h"

namespace gltest {
namespace {

int Result = -1;
orvtest::TempDir* Dir = nullptr;

// The GL driver's libraries are unloaded at shutdown, and LeakSanitizer's exit scan can then
// trip over their stale thread-local blocks. Keeping every library loaded by now resident
// (dlopen with RTLD_NODELETE of what is already there) leaves the scan valid memory.
int PinLoadedLibrary(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

void RunTests() {
  dl_iterate_phdr(PinLoadedLibrary, nullptr);
  Result = RUN_ALL_TESTS();
  QuitEngine();
}

}  // namespace

const std::filesystem::path& WorkDir() {
  return Dir->Path();
}

void WriteFile(const std::string& name, const std::string& bytes) {
  Dir->Write(name, bytes);
  orv::ForgetResolvedFolders();  // the resolver caches folder listings
}

std::string EngineLog() {
  std::ifstream f(WorkDir() / "Vextrel_Log.txt", std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

int TextureLevelWidth(std::uint32_t tex, int level) {
  GLint w = 0;
  glBindTexture(GL_TEXTURE_2D, tex);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
  glBindTexture(GL_TEXTURE_2D, 0);
  return w;
}

int TextureLevelHeight(std::uint32_t tex, int level) {
  GLint h = 0;
  glBindTexture(GL_TEXTURE_2D, tex);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
  glBindTexture(GL_TEXTURE_2D, 0);
  return h;
}

std::vector<std::uint8_t> TexturePixels(std::uint32_t tex, int& width, int& height) {
  width = TextureLevelWidth(tex);
  height = TextureLevelHeight(tex);
  std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return px;
}

std::string GlErrors() {
  std::string s;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) s += "GL error " + std::to_string(e) + "; ";
  return s;
}

}  // namespace gltest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  orvtest::TempDir dir;
  gltest::Dir = &dir;
  orvtest::ScopedCwd cwd(dir.Path());
  SetEngineInitParametrs(256, 256, 32, 60, 0, 0, 0, 1);
  PleaseNoLogo();
  RegProcedure(pkInit, gltest::RunTests);
  if (!StartEngine() && gltest::Result < 0) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  return gltest::Result;
}
