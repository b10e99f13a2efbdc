// units/chs4kvr.cpp: the ChS4 KVR's demo files. The KVR loads the ChS4's page rows from its own
// folder (sim/locos/shared/chs4_family_panels.h): each picture the ChS4's step drew under
// "data\chs4\" is taken into "data\chs4kvr\" with the same name, but the three fuses, which the
// KVR reads from the ChS4's folder. The pages of its terminal assemblies (4, 5 and 8) are drawn
// anew with its own terminals, and the pictures only the KVR has are drawn here. Its cab and body
// are built from its table of places (sim/locos/chs4kvr/chs4kvr_cab.h), the table its drawing
// moves the parts by, so every part sits where it is drawn. Then the sounds its load names.
#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim/locos/chs4kvr/chs4kvr_cab.h"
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

// ---- The cab and the body ----

// The drawing's transform of a place: translate, turn about X, then Y, then Z (the kit's pose).
kit::Place PlaceOf(const Chs4CabPlace& p) {
  const auto f = [](double v) { return static_cast<float>(v); };
  return kit::Place(kit::Pose{{f(p.X), f(p.Y), f(p.Z)}, f(p.RX), f(p.RY), f(p.RZ)});
}

// The cab room in the cab's frame (0.3 m above the section's).
const kit::CabRoom kCabRoom{.Left = -1.45f,
                            .Right = 1.45f,
                            .Back = 7.35f,
                            .Front = 9.5f,
                            .Floor = 2.1f,
                            .Ceiling = 4.3f,
                            .Sill = 3.2f,
                            .ScreenTop = 4.1f,
                            .ScreenLean = 0.25f,
                            .SideFrom = 7.8f,
                            .SideTo = 9.0f,
                            .SideSill = 3.25f,
                            .SideTop = 4.0f};

// The dials of the fourteen needles, in the drawing's order.
std::array<kit::Dial, 14> NeedleDials() {
  std::array<kit::Dial, 14> d{{
      {.Min = 0, .Max = 10, .Major = 2, .Minor = 1, .Caption = "ГР"},
      {.Min = 0, .Max = 10, .Major = 2, .Minor = 1, .Caption = "ТЦ"},
      {.Min = 0, .Max = 10, .Major = 2, .Minor = 1, .Caption = "УР"},
      {.Min = 0, .Max = 10, .Major = 2, .Minor = 1, .Caption = "ТМ"},
      {.Min = 0, .Max = 28, .Major = 4, .Minor = 1, .Caption = "ПС"},
      {.Min = 0, .Max = 15, .Major = 5, .Minor = 1, .Caption = "А ЭПТ"},
      {.Min = 0, .Max = 2000, .Major = 500, .Minor = 100, .Caption = "А"},
      {.Min = 0, .Max = 2000, .Major = 500, .Minor = 100, .Caption = "А"},
      {.Min = 0, .Max = 1000, .Major = 200, .Minor = 100, .Caption = "В"},
      {.Min = 0, .Max = 35, .Major = 5, .Minor = 1, .Caption = "кВ"},
      {.Min = 0, .Max = 80, .Major = 20, .Minor = 10, .Caption = "А"},
      {.Min = -50, .Max = 50, .Major = 25, .Minor = 5, .Caption = "А АБ"},
      {.Min = 0, .Max = 80, .Major = 20, .Minor = 10, .Caption = "В"},
      {.Min = 0, .Max = 80, .Major = 20, .Minor = 10, .Caption = "В ЭПТ"},
  }};
  for (std::size_t k = 0; k < d.size(); ++k) {
    d[k].ZeroAngle = static_cast<float>(Chs4kvrNeedleScales[k].Zero);
    d[k].DegreesPerUnit = static_cast<float>(Chs4kvrNeedleScales[k].PerUnit);
  }
  return d;
}

// A lever's flat shadow: the lever's outline in black, lying just over the desk.
kit::Shape ShadowOf(float reach, float width) {
  kit::Shape s;
  s.Quad({-width, 0, 0}, {width, 0, 0}, {width, -reach, 0}, {-width, -reach, 0}, kit::Paint::Black);
  return s;
}

// The lit colours of the indicator lamps (models 14..30), in the order of their files.
constexpr kit::Paint kLampPaints[Chs4kvrLampCount] = {
    kit::Paint::LampGreen,  kit::Paint::LampYellow, kit::Paint::LampRed,     // EPT S, P, T
    kit::Paint::LampRed,    kit::Paint::LampRed,    kit::Paint::LampRed,     // 850, earth, Buchholz
    kit::Paint::LampYellow, kit::Paint::LampYellow, kit::Paint::LampYellow,  // fans
    kit::Paint::LampRed,    kit::Paint::LampYellow, kit::Paint::LampGreen,   // pump, slowing, zero position
    kit::Paint::LampWhite,  kit::Paint::LampRed,    kit::Paint::LampYellow,  // drum moving, 380, auxiliary
    kit::Paint::LampWhite,  kit::Paint::Desk,                                // sanding, the radio's backlight
};

void WriteCab(kit::UnitFiles& files) {
  kit::Texture texture(kit::Palette{
      .Body = 0x2a5f9e, .Stripe = 0xe8e0c8, .Roof = 0x50565a, .Desk = 0x4a6878, .Panel = 0x2c3432, .Wall = 0xc8ccb4});
  kit::Cab cab(texture, kCabRoom);
  // The desk across the cab: the switch board sloping up to the instrument panel, which leans
  // back behind it; the brake valves' pedestal on the right; the seat.
  cab.Desk(
      {{8.45f, 2.1f}, {8.45f, 2.98f}, {8.96f, 3.055f}, {8.985f, 3.12f}, {9.085f, 3.28f}, {9.5f, 3.28f}, {9.5f, 2.1f}},
      -0.75f, 0.95f);
  cab.Desk({{8.15f, 2.1f}, {8.15f, 3.13f}, {8.75f, 3.13f}, {8.75f, 2.1f}}, 0.95f, 1.45f);
  cab.Box({1.2f, 8.32f, 3.13f}, {1.36f, 8.49f, 3.22f}, kit::Paint::Desk);  // the independent valve's block
  cab.Seat(0.6f, 7.75f);

  const auto f = [](double v) { return static_cast<float>(v); };
  // Handles turned about Z: the controller (mounted at its lower place), the reverser.
  const kit::Shape controller =
      cab.Handle(PlaceOf(Chs4kvrControllerLow), {.Height = 0.05f, .Reach = 0.12f, .KnobPaint = kit::Paint::KnobBlack});
  const kit::Shape reverser =
      cab.Handle(PlaceOf(Chs4kvrReverser), {.Height = 0.03f, .Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed});
  files.Model("kontroller.dmd", kit::Frames({controller, controller}));
  files.Model("reversivka.dmd", kit::Frames({reverser, reverser}));
  const kit::Shape controllerShadow = ShadowOf(0.12f, 0.008f), reverserShadow = ShadowOf(0.08f, 0.006f);
  files.Model("kontroller_shad.dmd", kit::Frames({controllerShadow, controllerShadow}));
  files.Model("reversivka_shad.dmd", kit::Frames({reverserShadow, reverserShadow}));

  // The packet switches, the two rotary switches and the three cocks.
  kit::Shape packet;
  for (const Chs4kvrPacketPlace& p : Chs4kvrPacketSwitches)
    packet = cab.Rotary(PlaceOf(p.At), {.Radius = 0.015f, .Grip = 0.035f});
  files.Model("paketnik.dmd", kit::Frames({packet, packet}));
  kit::Shape limb;
  for (const Chs4CabPlace& p : Chs4kvrRotarySwitches) limb = cab.Limb(PlaceOf(p), {.Radius = 0.02f});
  files.Model("limb.dmd", kit::Frames({limb, limb}));
  kit::Shape cock;
  for (const Chs4kvrCockPlace& c : Chs4kvrCocks)
    cock = cab.Toggle(PlaceOf(c.At), {.Length = 0.06f, .Width = 0.008f, .Tip = 0.01f, .TipPaint = kit::Paint::KnobRed});
  files.Model("kran.dmd", kit::Frames({cock, cock}));

  // Needles on dials facing the driver, leaning back with the panel.
  const std::array<kit::Dial, 14> dials = NeedleDials();
  std::array<kit::Shape, 4> needles;  // models 10 .. 13
  for (std::size_t k = 0; k < Chs4kvrNeedles.size(); ++k) {
    const Chs4kvrNeedlePlace& n = Chs4kvrNeedles[k];
    const bool manometer = n.Model == kKvrManometerNeedle;
    const kit::Needle needle{.Length = manometer ? 0.04f : 0.03f,
                             .Tail = 0.008f,
                             .NeedlePaint = manometer ? kit::Paint::Black : kit::Paint::KnobRed};
    needles[static_cast<std::size_t>(n.Model - kKvrManometerNeedle)] =
        cab.Gauge(PlaceOf(n.At), manometer ? 0.055f : 0.04f, dials[k], needle);
  }
  const char* const needleFiles[] = {"strelka_man.dmd", "ukaz_ps.dmd", "strelka_amp1.dmd", "strelka_amp2.dmd"};
  for (std::size_t k = 0; k < needles.size(); ++k) files.Model(needleFiles[k], kit::Frames({needles[k], needles[k]}));

  // Lamps and backlights drawn at the cab origin carry their place.
  static constexpr const char* kLampFiles[Chs4kvrLampCount] = {
      "lamp_ept_s",   "lamp_ept_p",   "lamp_ept_t",     "lamp_blok850", "lamp_zemlya",    "lamp_buhgolc",
      "lamp_vent_td", "lamp_vent_vu", "lamp_vent_reak", "lamp_nasos",   "lamp_zamedl_ps", "lamp_ps0",
      "lamp_ps_prom", "lamp_380",     "lamp_vspom",     "lamp_pesok",   "podsvetka_rs"};
  for (int k = 0; k < Chs4kvrLampCount; ++k) {
    const kit::Shape lamp = cab.LampInPlace(PlaceOf(Chs4kvrLampAt(k)), {.Radius = 0.009f, .LitPaint = kLampPaints[k]});
    files.Model(std::string(kLampFiles[k]) + ".dmd", kit::Frames({lamp, lamp}));
  }
  kit::Shape backlight;
  backlight.Plate(PlaceOf(Chs4kvrDeskBacklight), 1.3f, 0.05f, kit::Paint::Desk);
  files.Model("podsvetka.dmd", kit::Frames({backlight, backlight}));
  kit::Shape vigilance;
  for (const Chs4CabPlace& p : Chs4kvrVigilanceLamps)
    vigilance = cab.Lamp(PlaceOf(p), {.Radius = 0.012f, .LitPaint = kit::Paint::LampYellow});
  files.Model("pss.dmd", kit::Frames({vigilance, vigilance}));

  // The end lamps' glow (drawn with the common light texture) and the headlight beams.
  const demoworld::DmdModel endLamp = kit::GlowModel({{0.0f, 0.02f, 0.0f}}, 0.35f);
  files.Model("buf_light.dmd", endLamp);
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 9.8f, 4.0f}}, 1.1f));

  // The shell (walls, desk and every mounting), the instrument panel's board and the glass.
  files.Model("cab.dmd", cab.ShellShape());
  kit::Shape desk;
  desk.Plate(PlaceOf({0.0, 8.75, 3.03, -8, 0, 0}), 1.6f, 0.3f, kit::Paint::Panel);
  desk.Plate(PlaceOf({0.1, 9.05, 3.2, 32, 0, 0}), 1.7f, 0.2f, kit::Paint::Panel);  // behind the dials
  files.Model("pult.dmd", desk);
  files.Model("okna.dmd", cab.Glass());

  // The body in the cab's frame (0.3 m above the section's): both cab ends, the wheelsets and
  // pantographs drawn apart; the roof switch's knife turning about Z.
  kit::Body body{.Length = 19.1f,
                 .Width = 3.1f,
                 .FrameZ = 1.35f - 0.3f,
                 .EavesZ = 4.52f - 0.3f,
                 .RoofRise = 0.3f,
                 .CabFront = true,
                 .CabRear = true,
                 .Cab = kCabRoom,
                 .Bogies = {4.706f, -4.706f},
                 .Axles = 3,
                 .AxleSpacing = 2.31f,
                 .AxleZ = 0.625f,
                 .WheelRadius = 0.625f,
                 .Pantographs = {f(Chs4kvrPantographs[0].Y), f(Chs4kvrPantographs[1].Y)},
                 .SideWindows = 5};
  kit::BodyShapes shapes = kit::BuildBody(body);
  shapes.Body.Add(shapes.Roof);
  files.Model("kuzov.dmd", shapes.Body);
  kit::Shape knife;
  knife.Bar({0, 0, 0}, {0, 0.9f, 0}, 0.05f, kit::Paint::Steel);
  files.Model("nozh_gv.dmd", kit::Frames({knife, knife}));

  for (const char* name : {"kuzov.bmp", "cab.bmp", "pult.bmp", "okna.tga"}) files.Texture(name, texture);
  files.Texture("podsvetka.bmp", kit::Texture(kit::Palette{.Desk = 0x90e0a0}));
}

}  // namespace

DEMOWORLD_STEP(524, UnitChs4kvr) {
  kit::UnitFiles files(out, "chs4kvr", demoworld::LocoNumbers("chs4kvr"));
  for (const std::string& name : FamilyPictures()) {
    const std::string rel = "data/chs4kvr/" + name;
    out.Shared(rel, ReadBytes(out, "data/chs4/" + name));
  }
  // The desk page of every number (number 7's is number 1's).
  for (const std::string& number : demoworld::LocoNumbers("chs4kvr")) {
    const std::string from = number == "002" ? "002" : "001";
    out.Shared("data/chs4kvr/" + number + "/pult_mouse.bmp", ReadBytes(out, "data/chs4/" + from + "/pult_mouse.bmp"));
  }
  WriteCab(files);

  // The pages of the terminal assemblies (the PanelPages step draws them with the KVR's terminals).
  for (const TerminalPage& t : kTerminalPages) {
    const Chs4PageRow& row = Chs4Pages[static_cast<std::size_t>(t.Page - 1)];
    const std::string file = kit::DataRelative(row.File).substr(std::string_view("chs4/").size());
    files.PanelPage(file, row.Width, row.Height);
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
