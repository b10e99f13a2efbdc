// The start-up logo: three 128 x 128 pictures drawn here in code (no image files), keyed by cyan 0xFFFF00.
#include <cmath>
#include <ctime>
#include <random>

#include "engine/EngineCore.h"
#include "engine/EngineCore_tick.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

// Textures come from their own module; until it is linked in there is no logo.
#pragma weak LoadTexture

namespace vx {

namespace {

// Draws the logo pixel by pixel into an RGB string and hands it to the texture loader at start-up.
// LoadLogo picks the picture by date, setting and chance, MakeLogoPicture paints it, and the
// texture id goes into Engine.LogoTexture, which the frame code tests before drawing.
struct Rgb {
  uint8_t r, g, b;
};

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  // Projects the point onto the line, and the clamp below keeps it between the ends. The ends must
  // differ, or this divides by zero.
  float t = ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::string MakeLogoPicture(int which) {
  const Rgb key{0x00, 0xFF, 0xFF};  // 0xFFFF00 as 0x00BBGGRR
  const Rgb badge[3] = {{24, 44, 96}, {96, 24, 36}, {176, 124, 20}};
  const Rgb rim{220, 220, 228}, letter{250, 250, 250}, rail{150, 150, 160};
  // A number outside 0 to 2 gets the first colour.
  const Rgb& fill = badge[which < 0 || which > 2 ? 0 : which];
  std::string px(128 * 128 * 3, '\0');
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float cx = x + 0.5f - 64, cy = y + 0.5f - 64;
      const float r = std::sqrt(cx * cx + cy * cy);
      Rgb c = key;
      // Radius 55 to 60 is the rim, and beyond 60 the key colour stays. Later assignments paint
      // over earlier ones.
      if (r < 60) c = r > 55 ? rim : fill;
      if (r < 55) {
        // The letter V over two rails.
        const float dv = std::fmin(SegmentDistance(x, y, 34, 28, 64, 92), SegmentDistance(x, y, 94, 28, 64, 92));
        if (dv < 7) c = letter;
        if ((y == 100 || y == 101 || y == 106 || y == 107) && std::fabs(cx) < 40) c = rail;
        if (which == 2) {
          // Candles for the birthday picture.
          for (int k = -1; k <= 1; ++k) {
            const int bx = 64 + k * 16;
            if (x >= bx - 2 && x <= bx + 2 && y >= 14 && y <= 24) c = letter;
            if (std::abs(x - bx) <= 1 && y >= 10 && y < 14) c = {255, 90, 0};
          }
        }
      }
      // Three bytes per pixel, row by row: x 1, y 1 starts at 129 * 3 = 387.
      const size_t i = (static_cast<size_t>(y) * 128 + static_cast<size_t>(x)) * 3;
      px[i] = static_cast<char>(c.r);
      px[i + 1] = static_cast<char>(c.g);
      px[i + 2] = static_cast<char>(c.b);
    }
  }
  return px;
}

void LoadLogo() {
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  int which;
  if (IsLogoBirthday(today)) {
    // On this date the logo shows even if the client switched it off.
    Settings.LogoEnabled = true;
    which = 2;
  } else if (Settings.LogoEnabled) {
    // Static, so it is seeded on first use only.
    static std::mt19937 random(static_cast<unsigned>(now));
    which = static_cast<int>(random() % 2);
  } else {
    return;
  }
  if (!LoadTexture) return;
  const std::string pixels = MakeLogoPicture(which);
  TEnginePicture picture{128, 128, reinterpret_cast<const uint8_t*>(pixels.data())};
  // The pixel string must outlive this call, as the picture only points into it.
  Engine.LogoTexture = LoadTexture(&picture, 0, 0xFFFF00, 0, nullptr);
}

}  // namespace vx
