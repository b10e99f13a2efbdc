// The shared paper picture ("data\paper.bmp"), behind the scenario briefing on screen: a warm off-white sheet
// with faint ruled lines every 20 pixels, where the briefing's text rows fall.
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/picture.h"

DEMOWORLD_STEP(47, BriefingPaper) {
  demoworld::Picture p(256, 256, 0xF4EEDC);
  for (int y = 19; y < 256; y += 20) p.Fill(0, y, 256, 1, 0xE2D9C0);
  p.Frame(0, 0, 256, 256, 0xC8BC9C);
  out.Bytes("data/paper.bmp", p.Bmp());
}
