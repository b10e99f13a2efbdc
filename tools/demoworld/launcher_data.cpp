// The launcher's share of the demo world: locos.ini, a logo picture per locomotive (our own
// drawings, JPEG) and the locomotive numbers folders.
#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/picture.h"

namespace {

struct Loco {
  const char* name;
  const char* logo;
  const char* folder;
  std::uint32_t body;  // 0xRRGGBB
  bool electric;
  bool multipleUnit;
};

// Same rows and order as the launcher's table. locos.ini holds these names alone: the launcher
// makes every line of it an entry, an empty one too.
const Loco kLocos[] = {
    {"CHS4", "logo_chs4.jpg", "chs4", 0x2f6fb0, true, false},
    {"CHS2K", "logo_chs2k.jpg", "chs2k", 0x3c8a4a, true, false},
    {"CHS4 KVR", "logo_chs4kvr.jpg", "chs4kvr", 0x2a5f9e, true, false},
    {"CHS4t", "logo_chs4t.jpg", "chs4t", 0x4a7fc0, true, false},
    {"CHS7", "logo_chs7.jpg", "chs7", 0xa03030, true, false},
    {"CHS8", "logo_chs8.jpg", "chs8", 0xb04a2a, true, false},
    {"VL82m", "logo_vl82.jpg", "vl82", 0x3a7a3a, true, false},
    {"VL80t", "logo_vl80t.jpg", "vl80t", 0x4a8a3a, true, false},
    {"TEP70", "logo_tep70.jpg", "tep70", 0x8a5a9a, false, false},
    {"M62", "logo_m62.jpg", "m62", 0x6a8a2a, false, false},
    {"2TE10U", "logo_2te10u.jpg", "2te10u", 0x5a6a2a, false, false},
    {"ED4m", "logo_ed4m.jpg", "ed4m", 0xc04040, true, true},
    {"ED9m", "logo_ed9m.jpg", "ed9m", 0xc05a30, true, true},
    {"2ES5K", "logo_2es5k.jpg", "2es5k", 0xd08020, true, false},
    {"EP1m", "logo_ep1m.jpg", "ep1m", 0xb03a3a, true, false},
    {"VL11m", "logo_vl11m.jpg", "vl11m", 0x2f7a4a, true, false},
};

constexpr int kW = 433, kH = 129;

std::uint32_t Shade(std::uint32_t c, double k) {
  auto ch = [&](int s) { return static_cast<std::uint32_t>(std::clamp(((c >> s) & 0xff) * k, 0.0, 255.0)); };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Filled rectangle from corner (x0, y0) up to, not including, (x1, y1).
void Rect(demoworld::Picture& c, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  c.Fill(x0, y0, x1 - x0, y1 - y0, rgb);
}

void DrawLogo(demoworld::Picture& c, const Loco& l) {
  for (int y = 0; y < kH; ++y)  // evening sky
    Rect(c, 0, y, kW, y + 1, Shade(0x6a9ad0, 0.55 + 0.5 * y / kH));
  Rect(c, 0, 104, kW, kH, 0x4a5a3a);                                       // embankment
  Rect(c, 0, 106, kW, 109, 0x8a8a8a);                                      // rail
  for (int x = 0; x < kW; x += 14) Rect(c, x, 109, x + 8, 112, 0x5a4030);  // sleepers
  if (l.electric) Rect(c, 0, 22, kW, 23, 0x202020);                        // contact wire

  const int x0 = l.multipleUnit ? 150 : 190, x1 = 425, top = 50, bottom = 96;
  Rect(c, x0, top, x1, bottom, l.body);
  Rect(c, x0, top, x1, top + 5, Shade(l.body, 0.7));        // roof
  Rect(c, x0, bottom - 8, x1, bottom, Shade(l.body, 0.6));  // frame
  Rect(c, x0 + 4, top + 10, x0 + 24, top + 26, 0xcfe4f4);   // cab window
  for (int x = x0 + 34; x < x1 - 14; x += l.multipleUnit ? 22 : 40)
    Rect(c, x, top + 12, x + 14, top + 24, 0xb8d0e0);             // side windows
  c.Disc(x0 + 8, top + 32, 3, 0xfff4b0);                          // headlight
  for (int x = x0 + 24; x < x1; x += l.multipleUnit ? 60 : 34) {  // wheels
    c.Disc(x, 100, 7, 0x202020);
    c.Disc(x, 100, 3, 0x808080);
  }
  if (l.electric) {  // pantograph up to the wire
    const int px = x0 + 60;
    c.Line(px, top, px + 14, 34, 0x303030);
    c.Line(px + 28, top, px + 14, 34, 0x303030);
    c.Line(px + 14, 34, px + 4, 23, 0x303030);
    Rect(c, px - 4, 22, px + 14, 24, 0x303030);
  }
  c.Text(12, 14, l.name, 0xffffff, 5);
  c.Text(12, 64, "ORVANTIS", Shade(0xffffff, 0.85), 2);
}

}  // namespace

DEMOWORLD_STEP(70, LauncherData) {
  std::string locos;
  for (const Loco& l : kLocos) locos += std::string(l.name) + "\n";
  out.Text("locos.ini", locos);
  for (const Loco& l : kLocos) {
    demoworld::Picture c(kW, kH);
    DrawLogo(c, l);
    out.Bytes(l.logo, c.Jpeg());
    // Locomotive numbers: the launcher lists the sub-folders of each series' folder.
    for (const std::string& number : demoworld::LocoNumbers(l.folder))
      out.Folder(std::string("data/") + l.folder + "/" + number);
  }
}
