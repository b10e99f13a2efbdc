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

  // The desk's fixed equipment (the ED9M's cab works none of it): a row of toggle switches with
  // their plates on the desk top, the radio and the train-line switches on the assistant's desk.
  // The toggles stand on the desk's slope right of the controller (rising 2 cm over 7 cm there).
  static constexpr const char* kToggles[] = {"Свет", "Прож", "Обогр", "Стекл"};
  for (int k = 0; k < 4; ++k) {
    const float x = 0.64f + 0.06f * static_cast<float>(k);
    const kit::Place top = At(x, 10.1f, 2.794f, -16);
    cab.Shell().Add(kit::ToggleModel({.Length = 0.03f}), top * At(0, 0, 0, -20));
    cab.Toggle(top, {});
    cab.Label(At(x, 10.065f, 2.785f, 74), 0.05f, kToggles[k]);
  }
  cab.Box({-1.2f, 10.3f, 2.72f}, {-0.75f, 10.55f, 2.9f}, kit::Paint::DarkSteel);
  cab.Panel(At(-0.975f, 10.299f, 2.81f), 0.4f, 0.14f, kit::Paint::Panel);
  for (int k = 0; k < 4; ++k)
    cab.Shell().Cylinder({-1.12f + 0.1f * static_cast<float>(k), 10.298f, 2.8f},
                         {-1.12f + 0.1f * static_cast<float>(k), 10.285f, 2.8f}, 0.012f, kit::Paint::KnobBlack);
  cab.Label(At(-0.975f, 10.296f, 2.86f), 0.16f, "Радио");

  kit::Shape desk;
  desk.Plate(At(0.85f, 10.3f, 2.89f, 28), 1.4f, 0.1f, kit::Paint::Panel);
  files.Model("pult.dmd", desk);
  kit::Shape shell = cab.ShellShape();
  shell.Add(cab.Glass());  // the ED9M draws no windows of its own
  files.Model("cab.dmd", shell);
  demoworld::emu::WriteCarsAndSounds(files, texture, false);
}
