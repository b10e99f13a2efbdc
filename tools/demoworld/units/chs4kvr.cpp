// units/chs4kvr.cpp: the ChS4 KVR's demo files. The KVR loads the ChS4's page rows from its own
// folder (sim/locos/shared/chs4_family_panels.h): each picture the ChS4's step drew under
// "data\chs4\" is taken into "data\chs4kvr\" with the same name, but the three fuses, which the
// KVR reads from the ChS4's folder. The pages of its terminal assemblies (4, 5 and 8) are drawn
// anew with its own terminals, and the pictures only the KVR has are drawn here. Then the sounds
// its load names.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim/locos/shared/chs4_family_panels.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;
using demoworld::Picture;

namespace {

constexpr std::string_view kChs4Folder = "data\\chs4\\";
constexpr std::uint32_t kKeyBlue = 0x0000FF;  // the engine's colour key 0xff0000

// The pages whose terminals the KVR places itself, with their titles.
struct TerminalPage {
  int Page;
  std::string_view Title;
};
constexpr TerminalPage kTerminalPages[] = {{4, "Стенка за кабиной 1"}, {5, "Шкаф PR3"}, {8, "Клеммная сборка"}};

bool IsTerminalPage(std::string_view file) {
  for (const TerminalPage& t : kTerminalPages)
    if (file == Chs4Pages[static_cast<std::size_t>(t.Page - 1)].File) return true;
  return false;
}

std::string ReadBytes(const demoworld::Out& out, const std::string& rel) {
  std::ifstream in(out.Path(rel), std::ios::binary);
  if (!in) throw std::runtime_error("chs4kvr: " + rel + " is missing (the ChS4's step writes it first)");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every ChS4 picture the KVR's load names from its own folder.
std::vector<std::string> FamilyPictures() {
  std::vector<std::string> names;
  auto add = [&](std::string_view file) {
    if (!file.starts_with(kChs4Folder) || file.find("fuse") != std::string_view::npos) return;
    if (IsTerminalPage(file)) return;
    // The compressor lamp's pictures of the KVR's folder are the ChS8's, which loads them too.
    if (file.find("\\compressor") != std::string_view::npos) return;
    names.emplace_back(file.substr(kChs4Folder.size()));
  };
  for (const Chs4PageRow& p : Chs4Pages)
    if (p.PlanPage != 255) add(p.File);
  for (const Chs4ControlRow& c : Chs4Controls)
    for (const Chs4ControlPicture& pic : c.Pictures) add(pic.File);
  for (const Chs4SwitchRow& s : Chs4Switches)
    for (const Chs4SlotPicture& pic : s.Pictures) add(pic.File);
  for (const Chs4LampRow& l : Chs4Lamps)
    if (!l.Pictures.empty())
      for (const char* k : {"1.bmp", "2.bmp", "3.bmp"}) add(std::string(l.Pictures) + k);
  for (const Chs4DoorRow& d : Chs4Doors) add(d.Picture);
  add(Chs4BogieFile);
  add(Chs4WheelFile);
  add("data\\chs4\\handbrake0.bmp");
  add("data\\chs4\\handbrake1.bmp");
  for (int position = 10; position <= 45; position += 5) add("data\\chs4\\p157_" + std::to_string(position) + ".bmp");
  return names;
}

Picture CablePicture(bool plugged) {  // the heating cable's plug, in its socket or hanging out
  Picture p(64, 64, kKeyBlue);
  p.Fill(8, 8, 48, 20, 0x5a5f66);
  p.Frame(8, 8, 48, 20, 0x202020, 2);
  p.Disc(32, 18, 6, plugged ? 0x202020 : 0x8a8a80);
  const int end = plugged ? 24 : 52;
  p.Line(32, end, 32, 62, 0x202020, 6);
  p.Fill(26, end - 2, 12, 10, 0x303438);
  return p;
}

Picture DoorPanel(int width, int height, std::uint32_t colour) {
  Picture p(width, height, colour);
  p.Frame(0, 0, width, height, 0x202020, 3);
  p.Fill(width - 18, height / 2 - 12, 8, 24, 0x303030);
  return p;
}

}  // namespace

DEMOWORLD_STEP(524, UnitChs4kvr) {
  kit::UnitFiles files(out, "chs4kvr");
  for (const std::string& name : FamilyPictures()) {
    const std::string rel = "data/chs4kvr/" + name;
    out.Shared(rel, ReadBytes(out, "data/chs4/" + name));
  }
  for (const char* number : {"001", "002"}) {
    const std::string desk = std::string(number) + "/pult_mouse.bmp";
    out.Shared("data/chs4kvr/" + desk, ReadBytes(out, "data/chs4/" + desk));
  }

  // The pages of the terminal assemblies, with the KVR's terminals at their places.
  const auto pins = kit::ReadPinFile(out, "data/chs4kvr/chs4kvr_pins.tab");
  for (const TerminalPage& t : kTerminalPages) {
    const Chs4PageRow& row = Chs4Pages[static_cast<std::size_t>(t.Page - 1)];
    const std::string file = kit::DataRelative(row.File).substr(std::string_view("chs4/").size());
    kit::WritePanelPage(files, pins, {file, row.Width, row.Height, t.Page, t.Title}, {});
  }

  // What only the KVR has: the heating cable, the rotary switch of 40612, the tumblers of 26312
  // and 37112, the door of page 4.
  files.Picture("cable0.bmp", CablePicture(false));
  files.Picture("cable1.bmp", CablePicture(true));
  files.Picture("v40e-1.bmp", kit::PacketSwitchPicture(7));
  files.Picture("v40e0.bmp", kit::PacketSwitchPicture(0));
  files.Picture("v40e1.bmp", kit::PacketSwitchPicture(1));
  files.Picture("tyco0.bmp", kit::TumblerPicture(false, false));
  files.Picture("tyco-1.bmp", kit::TumblerPicture(true, false));
  files.Picture("door5.bmp", DoorPanel(128, 96, 0x707a76));

  // Sounds of its own folder, and the compressor's of the common one.
  files.Sound("chs4kvr/svistok.wav", kit::WhistleSound(1180));
  files.Sound("chs4kvr/tifon.wav", kit::HornSound(294));
  files.Sound("chs4kvr/ted.wav", kit::MotorWhineSound(400));
  files.Sound("chs4kvr/tumbler.wav", kit::ClickSound(2200));
  files.Sound("kompressor.wav", kit::CompressorSound(7));
}
