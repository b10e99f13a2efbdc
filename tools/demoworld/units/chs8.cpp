// The ChS8's demo files: the panel pages of its load with the plan of both sections, the two
// terminal-assembly pages with a terminal at every place of the pin file the circuit generator
// writes, the pictures of its controls, switches, doors, lamps and running gear, and the unit's
// own sounds (the running, rail-joint and brake-squeal sounds it shares with the ChS4 come with
// that unit).
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/locos/chs8/chs8_panels.h"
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

demoworld::Picture DoorPicture(int width, int height, std::uint32_t colour) {
  demoworld::Picture p(width, height, colour);
  p.Bevel(0, 0, width, height, colour);
  for (int y = height / 6; y < height / 3; y += 8) p.Fill(width / 5, y, width * 3 / 5, 3, 0x303434);
  p.Fill(width - 22, height / 2 - 16, 8, 32, 0x202020);
  p.Frame(4, 4, width - 8, height - 8, 0x303434, 2);
  return p;
}

// The picture of a control or switch file by its name: packet switches, buttons, toggles and
// the knife switches of the relay and PR cases.
demoworld::Picture PictureOf(std::string_view file) {
  const std::string base = kit::FileStem(file);
  const auto ends = [&](std::string_view tail) { return base.ends_with(tail); };
  if (base.starts_with("pak")) return kit::PacketSwitchPicture(base[3] - '0');
  if (base.starts_with("knopka")) return kit::PushButtonPicture(base == "knopka2");
  if (base.starts_with("avar_sw")) return kit::PacketSwitchPicture(base.back() - '0', 48);
  if (base.starts_with("rog")) return kit::TumblerPicture(base == "rog2", false);
  if (base.starts_with("221_")) return kit::KnifeSwitchPicture(base == "221_1", 60, 90, 0x6a5a4a);
  if (base.starts_with("p560_")) return kit::PacketSwitchPicture(base == "p560_1" ? 2 : 0, 56);
  if (base.starts_with("tumb")) return kit::TumblerPicture(base[4] == '1', base.back() == 'b');
  if (base == "blinker") return kit::IndicatorLampPictures(0xf04020, 24)[1];
  if (base.starts_with("fuse")) return kit::KnifeSwitchPicture(ends("-1"), 40, 70, 0x5a5a5a);
  if (base.starts_with("revers_")) return kit::KnifeSwitchPicture(base == "revers_r", 80, 60, 0x5a6a5a);
  // rn, v40e, rp700pcl and h-t: "-1" closed, "0" open, "1" and "2" held in or out by hand.
  // The PR cases' contact pictures h-t_dl and h-t_dr are stored the other way round.
  const bool swapped = base.starts_with("h-t_d");
  const bool held = (ends("1") && !ends("-1")) || ends("2");
  const bool closed = (ends("-1") != swapped) || (swapped && ends("_0")) || (ends("1") && !ends("-1"));
  return kit::KnifeSwitchPicture(closed, 48, 64, held ? 0x8a4a3a : 0x4a5a6a);
}

}  // namespace

DEMOWORLD_STEP(512, UnitChs8) {
  kit::UnitFiles files(out, "chs8");
  std::set<std::string> written;
  auto put = [&](std::string_view loadName, const demoworld::Picture& picture) {
    std::string rel = kit::DataRelative(loadName);
    std::string key = rel;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (written.insert(key).second) files.DataPicture(rel, picture);
  };

  const auto pins0 = kit::ReadPinFile(out, "data/chs8/chs8_pins.tab");
  // Pages of the load (the terminal assemblies are drawn below with their pins).
  for (int n = 1; n <= Chs8PageCount; ++n) {
    const PanelPageRow& row = Chs8Pages[static_cast<std::size_t>(n - 1)];
    if (n == 11 || n == 12 || row.PlanPage == 255) continue;
    const std::string title = n == 1 ? "ЧС8: секции 1 и 2" : std::string(row.Caption.empty() ? "Кабина" : row.Caption);
    if (written.count(kit::DataRelative(row.File)) != 0) continue;
    kit::WritePanelPage(files, {}, {kit::FileStem(row.File) + ".bmp", row.Width, row.Height, 0, title}, {});
    written.insert(kit::DataRelative(row.File));
  }
  for (const char* number : {"001", "002"})
    kit::WritePanelPage(files, {}, {std::string(number) + "/pult_mouse.bmp", 1024, 300, 0, "Пульт"}, {});

  for (const Chs8ControlRow& c : Chs8Controls)
    for (const PanelControlPicture& pic : c.Row.Pictures)
      if (!pic.File.empty()) put(pic.File, PictureOf(pic.File));
  for (const PanelSwitchRow& s : Chs8Switches)
    for (const PanelSlotPicture& pic : s.Pictures)
      if (!pic.File.empty()) put(pic.File, PictureOf(pic.File));
  put("data\\chs8\\door_stab.bmp", DoorPicture(320, 117, 0x6a7a70));
  put("data\\chs8\\door4.bmp", DoorPicture(256, 192, 0x5a6a62));
  put("data\\chs8\\door_pr.tga", DoorPicture(180, 384, 0x6a7a70));
  put("data\\chs8\\bogie1.bmp", kit::BogiePicture(280, 80, 2));
  put("data\\chs8\\handbrake1_0.bmp", kit::HandbrakePicture(false));
  put("data\\chs8\\handbrake1_1.bmp", kit::HandbrakePicture(true));
  put("data\\chs8\\handbrake2_0.bmp", kit::HandbrakePicture(false));
  put("data\\chs8\\handbrake2_1.bmp", kit::HandbrakePicture(true));
  const auto vspom = kit::IndicatorLampPictures(0x40d040);
  const auto compressor = kit::IndicatorLampPictures(0xf0c020);
  for (int k = 0; k < 3; ++k) {
    put("data\\chs8\\vspom" + std::to_string(k + 1) + ".bmp", vspom[static_cast<std::size_t>(k)]);
    put("data\\chs4kvr\\compressor" + std::to_string(k + 1) + ".bmp", compressor[static_cast<std::size_t>(k)]);
  }

  const auto& pins = pins0;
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
