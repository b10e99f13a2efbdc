// The ChS8's demo files: the two terminal-assembly pages with a terminal at every place of the
// pin file the circuit generator writes, and the unit's own sounds (the running, rail-joint and
// brake-squeal sounds it shares with the ChS4 come with that unit).
#include <string>
#include <string_view>
#include <vector>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace {

namespace kit = demoworld::kit;

// The terminal assemblies: the pins stand at x 139..825, y 7..761; their labels need some room
// below the last strip, and the right margin carries the page's name.
constexpr int kPageWidth = 1024, kPageHeight = 800;

demoworld::Picture TerminalAssembly(const std::vector<kit::PagePin>& pins, int page, std::string_view name,
                                    std::string_view section) {
  kit::Page p(kPageWidth, kPageHeight);
  p.PanelBoard({2, 2, kPageWidth - 4, kPageHeight - 4});
  p.TerminalStrips(pins, page);
  p.Text(858, 24, name, 14, 0xf0f0e0);
  p.Text(858, 44, section, 13, 0xd8d8c8);
  return p.Canvas();
}

}  // namespace

DEMOWORLD_STEP(512, UnitChs8) {
  kit::UnitFiles files(out, "chs8");

  const auto pins = kit::ReadPinFile(out, "data/chs8/chs8_pins.tab");
  files.Picture("klem_sborka1.bmp", TerminalAssembly(pins, 11, "Клеммная сборка №1", "секция 1"));
  files.Picture("klem_sborka2.bmp", TerminalAssembly(pins, 12, "Клеммная сборка №2", "секция 2"));

  // Sounds of the load's sound table under Data\sound\chs8\ (one of the two Unipuls converter
  // hums is chosen at random).
  files.Sound("chs8/vent_pusk.wav", kit::FanStartSound(120));
  files.Sound("chs8/vent.wav", kit::FanSound(120));
  files.Sound("chs8/gvon.wav", kit::BreakerSound(true));
  files.Sound("chs8/gvoff.wav", kit::BreakerSound(false));
  files.Sound("chs8/tumbler.wav", kit::ClickSound(2200));
  files.Sound("chs8/unipuls1.wav", kit::HumSound(200));
  files.Sound("chs8/unipuls2.wav", kit::HumSound(240));
  files.Sound("chs8/VspomKompr.wav", kit::CompressorSound(12));
  files.Sound("chs8/trans.wav", kit::HumSound(50));
  files.Sound("chs8/PSpshik.wav", kit::BrakeReleaseSound());
  files.Sound("chs8/compressor.wav", kit::CompressorSound(6));
  files.Sound("chs8/ted.wav", kit::MotorWhineSound(380));
  files.Sound("chs8/svistok.wav", kit::WhistleSound(1350));
  files.Sound("chs8/tifon.wav", kit::HornSound(330));
}
