/*
 * Opens a test window through the real engine library and reads its pixels back. RunEngineWindow
 * stays in StartEngine while the registered procedures run; ReadBackBuffer needs a current GL
 * context, so it belongs in the draw procedure.
 */
#include "tests/support/engine_window.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>

#include "sim/core/engine_binding.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace orvtest {
namespace {

int KeepLoaded(dl_phdr_info* info, size_t, void*) {
  // RTLD_NOLOAD loads nothing new; the call just adds RTLD_NODELETE to a library already there.
  // The main program, listed with an empty name, is skipped.
  if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace

bool RunEngineWindow(int width, int height, float viewAngle, float nearPlane, void (*init)(), void (*draw)()) {
  ScopedCwd cwd(DistDir());
  if (!LoadEngineLibrary("libVextrel.so")) {
    std::fprintf(stderr, "the engine library did not load from %s\n", DistDir().c_str());
    return false;
  }
  Vx.SetEngineInitParametrs(width, height, 32, 60, 0, 0, 0, 0);
  Vx.PleaseNoLogo();
  Vx.SetViewAngle(viewAngle);
  Vx.SetCutingPlanes(nearPlane, 1500.0f);
  Vx.RegProcedure(pkInit, init);
  Vx.RegProcedure(pkDraw, draw);
  Vx.StartEngine();
  return true;
}

void KeepLoadedLibraries() {
  dl_iterate_phdr(KeepLoaded, nullptr);
}

GlFrame::Rgb GlFrame::At(int x, int y) const {
  // Rows are stored bottom first: with height 600, y = 0 reads row 599.
  const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

int GlFrame::Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pred) const {
  int n = 0;
  // x1 and y1 are exclusive, and the range must lie inside the frame, as At does not check it.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
  return n;
}

GlFrame ReadBackBuffer(int width, int height) {
  GlFrame f;
  f.width = width;
  f.height = height;
  f.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return f;
}

}  // namespace orvtest
