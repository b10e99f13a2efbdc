// The ED9M's demo files: the ED4M's second cab layout with the ED9M's own places (the brake
// cylinder's needle, the AC voltmeter, the first vigilance button on the desk's edge), its
// timetable, no switches or lamp models and the windows in the shell; the cars and sounds as the
// ED4M's.
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"
#include "tools/demoworld/units/ed4m_cab.h"

namespace kit = demoworld::kit;
using demoworld::emu::At;

DEMOWORLD_STEP(528, UnitEd9m) {
  kit::UnitFiles files(out, "ed9m", demoworld::LocoNumbers("ed9m"));
  kit::Texture texture(kit::Palette{.Body = 0xc05a30, .Stripe = 0xe8e0d0, .Roof = 0x70747a, .Desk = 0x56606a});
  kit::Cab cab = demoworld::emu::MakeCab(texture, true);
  demoworld::emu::WriteGauges(files, cab, true, true);
  demoworld::emu::WriteHandles(files, cab, true);
  demoworld::emu::WriteLampBoard(nullptr, cab, true);
  demoworld::emu::WriteInstrumentLight(files, true);
  // The first vigilance button's bracket on the desk's left edge.
  cab.Box({0.34f, 9.6f, 2.6f}, {0.42f, 9.66f, 2.69f}, kit::Paint::DarkSteel);

  kit::Shape desk;
  desk.Plate(At(0.85f, 10.3f, 2.89f, 28), 1.4f, 0.1f, kit::Paint::Panel);
  files.Model("pult.dmd", desk);
  cab.Label(At(-0.3f, 10.3f, 2.95f, 28), 0.2f, "ЭД9М");
  kit::Shape shell = cab.ShellShape();
  shell.Add(cab.Glass());  // the ED9M draws no windows of its own
  files.Model("cab.dmd", shell);
  demoworld::emu::WriteCarsAndSounds(files, texture, false);
}
