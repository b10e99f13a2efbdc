// The log and screenshot exports, and the screenshot itself.
#include <GL/gl.h>

#include <vector>

#include "common/paths.h"
#include "engine/EngineUtils.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

// Reads the front buffer, finds the first unused number and writes the bitmap under it. The GL
// calls act on the context current in the calling thread, so this must run on the thread that owns
// it.
int32_t TakeScreenshot(std::string_view folder) {
  const int32_t w = Engine.ViewportWidth, h = Engine.ViewportHeight;
  // Sizes are checked before the casts to size_t below, where a negative one would ask for an
  // enormous buffer.
  if (!Engine.ContextReady || w <= 0 || h <= 0) {
    Log("Screenshot failed: there is no window to copy from.");
    return -1;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  // What is on screen: the last finished frame.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_FRONT);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  // Sets the read buffer back to the back buffer, so later reads do not take the front one.
  glReadBuffer(GL_BACK);

  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "\\";
  // The search stops at the first gap: with numbers 0, 1 and 3 taken, the picture becomes 2.
  int32_t n = 0;
  orv::ForgetResolvedFolders();
  while (orv::ResolvePath(prefix + "ScreenShot" + std::to_string(n) + ".bmp")) ++n;
  const std::string name = prefix + "ScreenShot" + std::to_string(n) + ".bmp";
  auto path = orv::ResolveForWrite(name);
  // An unresolvable target and a failed write share one log line and the result -1.
  if (!path || !orv::WriteFileAtomically(*path, EncodeBmp32(w, h, pixels.data()))) {
    Log("Screenshot could not be saved to:" + name + ".");
    return -1;
  }
  orv::ForgetResolvedFolders();
  Log("Screenshot saved to:" + name + ".");
  return n;
}

}  // namespace vx

extern "C" {

// A null or empty file name is ignored. A null text still writes a line, holding only the
// requested prefix and the line end.
void AddToLogFile(const char* fileName, const char* text, uint8_t withDate, uint8_t withTime, uint8_t recreate) {
  if (!fileName || !*fileName) return;
  vx::AddLogLine(fileName, text ? text : "", withDate != 0, withTime != 0, recreate != 0);
}

int32_t PrintScreen(const char* folder) { return vx::TakeScreenshot(folder ? folder : ""); }

}  // extern "C"
