#pragma once
// A gl test's drawing through the real engine library of dist/, bound as the simulator binds it,
// and the frames it reads back. Compiled into the tests that use it (they link the simulator's
// engine binding and OpenGL).
#include <cstdint>
#include <functional>
#include <vector>

namespace orvtest {

// A window of the given size without the logo, the view angle and near plane given, the test's
// init and draw procedures registered; returns when the draw procedure quits the engine. False,
// with a message on standard error, when the library does not load.
bool RunEngineWindow(int width, int height, float viewAngle, float nearPlane, void (*init)(), void (*draw)());

// Keeps every library loaded so far (the GL driver's among them) loaded to the end, so that
// LeakSanitizer's exit scan still finds their memory; called from the init procedure.
void KeepLoadedLibraries();

// An RGBA frame read back from GL.
struct GlFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows bottom first, as GL reads them
  struct Rgb {
    int r, g, b;
  };
  // (x, y) from the top-left corner.
  Rgb At(int x, int y) const;
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pred) const;
};

// The back buffer's pixels of a width × height window.
GlFrame ReadBackBuffer(int width, int height);

}  // namespace orvtest
