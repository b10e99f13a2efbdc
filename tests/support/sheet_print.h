#pragma once
// The circuit-diagram viewer's gl tests against the generated sheet pictures: one sheet drawn by
// the real viewer and read back, and the walk along its wires that compares the frame with the
// print. Header only: the tests that include it link the simulator and OpenGL.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/main/circuit_viewer.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace orvtest {

// The real engine library of dist/ started in a w × h window from a scratch folder whose data/ is
// `data`, the test's init and draw procedures registered; returns when the draw procedure quits
// the engine, false when the library does not load.
inline bool RunViewerWindow(const char* application, const std::filesystem::path& data, int w, int h, void (*init)(),
                            void (*draw)()) {
  TempDir dir;
  std::filesystem::create_symlink(DistDir() / "libVextrel.so", dir / "libVextrel.so");
  std::filesystem::create_directory_symlink(data, dir / "data");
  ScopedCwd cwd(dir.Path());
  if (!LoadEngineLibrary("libVextrel.so")) return false;
  Vx.ApplicationName(application);
  Vx.SetEngineInitParametrs(w, h, 32, 60, 0, 0, 0, 1);
  Vx.PleaseNoLogo();
  Vx.RegProcedure(pkInit, init);
  Vx.RegProcedure(pkDraw, draw);
  Vx.StartEngine();
  return true;
}

// The screen colour of an engine colour value (0xBBGGRR).
inline BmpPicture::Rgb FromEngineColour(TEngineColor c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// The viewer over `sheet` at zoom 1 on black in a w × h window, read back (RGBA, bottom row
// first). Called from the test's draw procedure.
inline std::vector<std::uint8_t> DrawSheetFrame(int sheet, int w, int h) {
  SchemeViewerSheet = sheet;
  SchemeSheets[static_cast<std::size_t>(sheet)].Zoom = 1.0f;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Vx.Begin2D();
  DrawSchemeViewer();
  Vx.End2D();
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(w * h * 4), 0);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
  return frame;
}

// A pixel of such a frame, (x, y) from the top-left corner.
inline BmpPicture::Rgb FramePixel(const std::vector<std::uint8_t>& frame, int w, int h, int x, int y) {
  const std::uint8_t* p = &frame[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4)];
  return {p[0], p[1], p[2]};
}

// Along every wire of the sheet that lies in the window, pixel by pixel with the ends left out:
// how many pixels were walked, how many show their owner's live colour in the frame (where two
// wires cross, the one drawn later shows), and how many of those colours are not black; the walk
// stops at the first pixel not printed black in the picture, named in offPrint.
struct SheetWireWalk {
  int checked = 0, matching = 0, live = 0;
  std::string offPrint;
};
inline SheetWireWalk WalkSheetWires(int sheet, const std::vector<std::uint8_t>& frame, int w, int h,
                                    const BmpPicture& pic) {
  SheetWireWalk walk;
  const BmpPicture::Rgb black{0, 0, 0};
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    if (l.Sheet != sheet || l.Kind != 2 || std::max(l.X1, l.X2) >= w || std::max(l.Y1, l.Y2) >= h) continue;
    const BmpPicture::Rgb colour = FromEngineColour(SchemeStateColour(ElementById(l.OwnerId)));
    const int len = std::max(std::abs(l.X2 - l.X1), std::abs(l.Y2 - l.Y1));
    for (int t = 1; t < len; ++t) {
      const int x = l.X1 + (l.X2 - l.X1) * t / len, y = l.Y1 + (l.Y2 - l.Y1) * t / len;
      if (!(pic.At(x, y) == black)) {
        walk.offPrint = "sheet " + std::to_string(sheet) + ", wire of " + std::to_string(l.OwnerId) + " at " +
                        std::to_string(x) + "," + std::to_string(y) + " is not printed black";
        return walk;
      }
      walk.matching += FramePixel(frame, w, h, x, y) == colour;
      ++walk.checked;
      walk.live += !(colour == black);
    }
  }
  return walk;
}

}  // namespace orvtest
