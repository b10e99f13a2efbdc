// units/chs4t.cpp: the ChS4T's demo files. The 2D pages are drawn from the unit's page table
// (sim/locos/chs4t/chs4t_panels.h), the table its load registers the click areas from, with the
// terminal strips of the pin file the circuit generator wrote; then every small picture the
// rows name, the drum and louvre pictures, the cab and body models and textures of each number
// folder, and the sounds of data\sound\chs4t.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/locos/chs4t/chs4t_cab.h"
#include "sim/locos/chs4t/chs4t_panels.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;
using demoworld::Picture;

namespace {

constexpr std::uint32_t kKeyBlue = 0x0000FF;  // the engine's colour key 0xff0000
constexpr std::uint32_t kInk = 0x101010;

using kit::At;

// ---- Small pictures of controls and switches ----

// A state shown by a switch: closed by the circuits (-1), open (0), held closed (1), held open (2).
Picture SwitchBox(int w, int h, int state, std::uint32_t face, bool keyed) {
  Picture p(w, h, keyed ? kKeyBlue : face);
  p.Bevel(keyed ? 2 : 0, keyed ? 2 : 0, keyed ? w - 4 : w, keyed ? h - 4 : h, face);
  const bool closed = state == -1 || state == 1;
  const int x = w / 2;
  p.Disc(x, 6, 3, 0x202020);
  p.Disc(x, h - 7, 3, 0x202020);
  if (closed)
    p.Line(x, h - 7, x, 6, 0xe0c070, 3);
  else
    p.Line(x, h - 7, x + (h - 13) / 2, 10, 0xe0c070, 3);
  if (state == 1) p.Fill(3, 3, 6, 6, 0xe8c020);
  if (state == 2) p.Fill(3, 3, 6, 6, 0xd02a20);
  return p;
}

// The traction-braking changeover of a motor: traction, braking or off.
Picture ModePicture(std::string_view mode) {
  Picture p(180, 90, 0x4a524c);
  p.Bevel(0, 0, 180, 90, 0x5a6a62);
  const std::uint32_t colour = mode == "hod" ? 0x40b040 : (mode == "torm" ? 0xd08020 : 0xc03020);
  p.Fill(20, 30, 140, 30, colour);
  p.Text(30, 38, mode == "hod" ? "XOD" : (mode == "torm" ? "TORM" : "OTKL"), kInk, 2);
  return p;
}

// The picture a control or switch file names; its family is its name's stem.
Picture PictureOf(std::string_view file) {
  const std::string base = kit::FileStem(file);
  auto rest = [&](std::string_view prefix) { return base.substr(prefix.size()); };
  auto state = [&](std::string_view prefix) {
    const std::string r = rest(prefix);
    return r.empty() ? 0 : std::stoi(r);
  };
  if (base.starts_with("pak")) return kit::PacketSwitchPicture(base[3] - '0', 64);
  if (base.starts_with("knopka")) return kit::PushButtonPicture(base == "knopka2", 48);
  if (base.starts_with("p560_")) {
    Picture p = kit::PacketSwitchPicture(base == "p560_1" ? 2 : 0, 80);
    p.Text(4, 4, "560", 0xf0f0e8);
    return p;
  }
  if (base.starts_with("201ruk")) return kit::KnifeSwitchPicture(base == "201ruk1", 60, 120, 0x5a5e62);
  if (base.starts_with("201nozh")) return kit::KnifeSwitchPicture(base == "201nozh1", 90, 150, 0x4a524c);
  if (base.starts_with("rn")) return SwitchBox(44, 60, state("rn"), 0x4a524c, false);
  if (base.starts_with("v3c")) return SwitchBox(48, 48, state("v3c"), 0x384048, true);
  if (base.starts_with("tyco")) return SwitchBox(60, 80, state("tyco"), 0x5a6a5a, true);
  if (base == "31_nz") return SwitchBox(70, 60, -1, 0x6a5a4a, false);
  if (base.starts_with("71")) return ModePicture(base.substr(base.find('_') + 1));
  if (base == "blinker") {
    Picture p(24, 24, kKeyBlue);
    p.Disc(12, 12, 11, 0xf0a020);
    p.Ring(12, 12, 11, 2, 0x402000);
    return p;
  }
  if (base.starts_with("fuse")) {
    const int s = state("fuse");
    Picture p(40, 90, kKeyBlue);
    p.Fill(17, 0, 6, 6, 0x909090);
    p.Fill(17, 84, 6, 6, 0x909090);
    if (s != 2) {
      p.Bevel(2, 6, 36, 78, 0xe8e0c8);
      p.Line(20, 10, 20, 79, s == -1 ? 0x303030 : 0xd02a20, 2);
    }
    return p;
  }
  return SwitchBox(48, 48, 0, 0x606060, true);
}

// ---- Plan and pages ----

Picture DrumPicture(int position) {  // the air-driven drum at one of its eight positions
  Picture p(86, 80, 0x4a524c);
  p.Bevel(0, 0, 86, 80, 0x5a6460);
  const int k = (position - 10) / 5;
  for (int s = 0; s < 8; ++s) p.Fill(8 + s * 9, 10, 8, 44, s == k ? 0xe0b040 : (s % 2 == 0 ? 0x8a7a5a : 0x6a5a3a));
  const std::string text = std::to_string(position);
  p.Text((86 - Picture::TextWidth(text, 2)) / 2, 60, text, 0xf0f0e8, 2);
  return p;
}

// The pages' sizes (the PanelPages step draws them); the ChS4's pictures are the ChS4's.
void WritePages(kit::UnitFiles& files) {
  for (int n = 1; n <= Chs4tPageCount; ++n) {
    const PanelPageRow& row = Chs4tPages[static_cast<std::size_t>(n - 1)];
    if (row.File.empty() || row.File.starts_with("data\\chs4\\") || n == 7) continue;  // case PR2 shows PR1's
    const std::string name = kit::FileStem(row.File) + ".bmp";
    if (row.PlanPage != 255) files.PanelPage(name, row.Width, row.Height);
    for (const char* number : {"001", "002", "478"})
      if (row.PlanPage == 255) files.PanelPage(std::string(number) + "/" + name, row.Width, row.Height);
  }
}

}  // namespace

DEMOWORLD_STEP(524, UnitChs4t) {
  kit::UnitFiles files(out, "chs4t", demoworld::LocoNumbers("chs4t"));
  std::set<std::string> written;
  auto put = [&](std::string_view loadName, const Picture& picture) {
    const std::string rel = kit::DataRelative(loadName);
    std::string key = rel;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (written.insert(key).second) files.DataPicture(rel, picture);
  };

  WritePages(files);

  // Controls and switches.
  for (const PanelControlRow& c : Chs4tControls)
    for (const PanelControlPicture& pic : c.Pictures)
      if (!pic.File.empty() && pic.File.starts_with("data\\chs4t\\")) put(pic.File, PictureOf(pic.File));
  for (const PanelSwitchRow& s : Chs4tSwitches)
    for (const PanelSlotPicture& pic : s.Pictures)
      if (!pic.File.empty() && pic.File.starts_with("data\\chs4t\\")) put(pic.File, PictureOf(pic.File));
  for (const Chs4tLampRow& l : Chs4tLamps) {
    if (l.Pictures.empty() || !l.Pictures.starts_with("data\\chs4t\\")) continue;
    const auto pictures = kit::IndicatorLampPictures(0xf0c020, 48);
    for (int k = 0; k < 3; ++k)
      put(std::string(l.Pictures) + std::to_string(k + 1) + ".bmp", pictures[static_cast<std::size_t>(k)]);
  }
  Picture door(256, 128, 0x6a7a70);
  door.Bevel(0, 0, 256, 128, 0x6a7a70);
  door.Fill(230, 50, 8, 28, 0x202020);
  put("data\\chs4t\\door_stab.bmp", door);

  // Plan: bogies, handbrakes, the drum and the louvres.
  put(Chs4tBogieFile, kit::BogiePicture(Chs4tBogiePictureWidth, Chs4tBogiePictureHeight, 3));
  for (const Chs4tHandbrakeRow& h : Chs4tHandbrakes) {
    put(h.Released, kit::HandbrakePicture(false, Chs4tHandbrakePictureSize));
    put(h.Applied, kit::HandbrakePicture(true, Chs4tHandbrakePictureSize));
  }
  for (int position = 10; position <= 45; position += 5)
    put("data\\chs4t\\p157_" + std::to_string(position) + ".bmp", DrumPicture(position));
  // The louvres the overlay shows over the plan while they run: a strip above the body's
  // equipment, so that it covers none of the plan's hot spots.
  put(Chs4tLouvreFile, kit::BlindsPicture(112, 40));

  // The cab at the places the unit's drawing puts its parts (its cab frame: x across, y forward,
  // z up): the desk with its handles, switches, dials and lamps; the moving parts at the origin.
  kit::Texture texture(kit::Palette{.Body = 0x2a5a9a, .Stripe = 0xe8e0c8, .Roof = 0x5a5e62, .Desk = 0x4a6478});
  // The windscreen starts at the instrument panel's top edge, so the panel closes the cab under it.
  const kit::CabRoom room{.Back = 7.2f,
                          .Front = 9.3f,
                          .Floor = 2.2f,
                          .Ceiling = 4.35f,
                          .Sill = 3.33f,
                          .ScreenTop = 4.0f,
                          .SideFrom = 7.6f,
                          .SideTo = 8.7f,
                          .SideSill = 3.1f,
                          .SideTop = 3.9f};
  kit::Cab cab(texture, room);
  // The desk top carries the handles and packet switches, sloping up by 8 degrees as they do
  // (z 3.027 at y 8.767, 3.058 at y 8.989); it ends where the instrument panels rise. Under the
  // pressure gauges (x from 0.84) it stops short, since their lowest dials reach below it.
  const auto deskTopZ = [](float y) { return 3.027f + 0.1405f * (y - 8.767f); };
  cab.Desk({{8.45f, 2.2f}, {8.45f, deskTopZ(8.45f)}, {9.02f, deskTopZ(9.02f)}, {9.02f, 2.2f}}, -0.75f, 0.84f);
  cab.Desk({{8.45f, 2.2f}, {8.45f, deskTopZ(8.45f)}, {8.95f, deskTopZ(8.95f)}, {8.95f, 2.2f}}, 0.84f, 1.42f);
  cab.Box({-0.75f, 9.02f, 2.2f}, {1.42f, 9.3f, 3.0f}, kit::Paint::Desk);
  cab.Seat(0.5f, 7.9f);
  // Handles: the controller (two frames: at its running positions it sits lower), the braking
  // switch, the reverser; the two selectors, the eighteen packet switches.
  const kit::Shape controller = cab.Handle(At(0.45f, 8.823f, 3.075f, -8), {.Reach = 0.12f});
  const kit::Shape brakeSwitch = cab.Toggle(At(0.725f, 8.878f, 3.037f), {.Length = 0.06f});
  const kit::Shape reverser =
      cab.Handle(At(0.235f, 8.832f, 3.035f, -8), {.Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed});
  const kit::Shape limb = cab.Limb(At(0.028f, 8.992f, 3.067f, -8), {});
  cab.Limb(At(-0.465f, 9.108f, 3.195f, -54.6f), {});
  kit::Shape packet;
  for (float x : {-0.076f, -0.178f, -0.29f, -0.388f, -0.492f, -0.588f}) {
    packet = cab.Rotary(At(x, 8.989f, 3.058f, -8), {});
    cab.Rotary(At(x, 8.856f, 3.04f, -8), {});
  }
  for (float x : {0.025f, -0.076f, -0.178f, -0.29f, -0.388f, -0.492f}) cab.Rotary(At(x, 8.767f, 3.027f, -8), {});
  // The pressure gauges on their own panel, turned toward the driver as the drawing turns them.
  const auto place = [](const Chs4CabPlace& p) {
    return At(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z), static_cast<float>(p.RX),
              static_cast<float>(p.RY), static_cast<float>(p.RZ));
  };
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 141, .DegreesPerUnit = -27.15f, .Caption = "кгс/см²"};
  const kit::Dial reservoir{
      .Min = 0, .Max = 16, .Major = 2, .ZeroAngle = 140, .DegreesPerUnit = -16.77f, .Caption = "кгс/см²"};
  std::vector<kit::Place> gaugePlaces;
  for (const Chs4tPressureGauge& g : Chs4tPressureGauges)
    gaugePlaces.push_back(At(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Z), 0, 0,
                             static_cast<float>(Chs4tPressureBlockTurnZ)) *
                          At(0, 0, 0, static_cast<float>(Chs4tPressureNeedleTurnX)));
  kit::Shape manNeedle;
  for (std::size_t k = 0; k < gaugePlaces.size(); ++k)
    manNeedle = cab.Gauge(gaugePlaces[k], 0.045f, Chs4tPressureGauges[k].Gauge == 1 ? reservoir : pressure);
  cab.PanelBehind(gaugePlaces, 0.06f, 0.1f);
  // The controller's position indicator, the eight meters and the lamp row above them on the
  // instrument panel.
  const kit::Shape psNeedle = cab.Gauge(
      place(Chs4tPositionIndicator), 0.04f,
      {.Min = 0, .Max = 24, .Major = 4, .Minor = 1, .ZeroAngle = 138, .DegreesPerUnit = -9.9f, .Caption = "ПК"});
  const kit::Dial dials[] = {
      {.Min = 0, .Max = 1500, .Major = 500, .Minor = 100, .ZeroAngle = 118, .DegreesPerUnit = -0.119f, .Caption = "А"},
      {.Min = 0, .Max = 1500, .Major = 500, .Minor = 100, .ZeroAngle = 118, .DegreesPerUnit = -0.119f, .Caption = "А"},
      {.Min = 0, .Max = 1000, .Major = 250, .Minor = 50, .ZeroAngle = 117, .DegreesPerUnit = -0.237f, .Caption = "В"},
      {.Min = 8, .Max = 32, .Major = 4, .Minor = 1, .ZeroAngle = 180, .DegreesPerUnit = -7.43f, .Caption = "кВ"},
      {.Min = 0, .Max = 200, .Major = 50, .Minor = 10, .ZeroAngle = 117, .DegreesPerUnit = -1.175f, .Caption = "А"},
      {.Min = 0, .Max = 60, .Major = 20, .Minor = 5, .ZeroAngle = 0, .DegreesPerUnit = 2.02f, .Caption = "А"},
      {.Min = 0, .Max = 100, .Major = 25, .Minor = 5, .ZeroAngle = 121, .DegreesPerUnit = -2.41f, .Caption = "В"},
      {.Min = 0, .Max = 100, .Major = 25, .Minor = 5, .ZeroAngle = 120, .DegreesPerUnit = -2.4f, .Caption = "В"},
  };
  const auto meterAt = [](double x) {
    return At(static_cast<float>(x), static_cast<float>(Chs4tMeterY), static_cast<float>(Chs4tMeterZ),
              static_cast<float>(Chs4tMeterTurnX));
  };
  kit::Shape ampNeedle;
  std::vector<kit::Place> panelPlaces{place(Chs4tPositionIndicator)};
  for (std::size_t k = 0; k < Chs4tMeterX.size(); ++k) {
    ampNeedle = cab.Gauge(meterAt(Chs4tMeterX[k]), 0.04f, dials[k]);
    panelPlaces.push_back(meterAt(Chs4tMeterX[k]));
  }
  // The panel reaches down its slope to the desk top's edge and out to the left selector.
  const auto meterBelow = [](double x) {
    return At(static_cast<float>(x), static_cast<float>(Chs4tMeterY - 0.1 * 0.5358),
              static_cast<float>(Chs4tMeterZ - 0.1 * 0.8443), static_cast<float>(Chs4tMeterTurnX));
  };
  panelPlaces.push_back(meterBelow(-0.62));
  panelPlaces.push_back(meterBelow(0.78));
  for (int k = 0; k < Chs4tDeskLampCount; ++k) panelPlaces.push_back(place(Chs4tDeskLampAt(k)));
  cab.PanelBehind(panelPlaces, 0.05f, 0.12f);
  // The desk's lamps: the three of the electro-pneumatic brake and the twelve signal lamps, each
  // model drawn at the cab's origin (it carries its place).
  const kit::Lamp green{.Radius = 0.012f, .LitPaint = kit::Paint::LampGreen};
  const kit::Lamp yellow{.Radius = 0.012f, .LitPaint = kit::Paint::LampYellow};
  const kit::Lamp red{.Radius = 0.012f, .LitPaint = kit::Paint::LampRed};
  const kit::Shape eptSupply = cab.LampInPlace(place(Chs4tDeskLampAt(0)), green);
  const kit::Shape eptLap = cab.LampInPlace(place(Chs4tDeskLampAt(1)), yellow);
  const kit::Shape eptBrake = cab.LampInPlace(place(Chs4tDeskLampAt(2)), red);
  std::vector<kit::Shape> signalLamps;
  for (int k = 0; k < 12; ++k)
    signalLamps.push_back(
        cab.LampInPlace(place(Chs4tDeskLampAt(3 + k)), k == 1 || k == 2 ? yellow : (k == 6 ? green : red)));
  // The second vigilance button hangs on a bracket from the windscreen's middle pillar.
  cab.Box({0.0f, 9.25f, 3.60f}, {0.06f, 9.29f, 3.62f}, kit::Paint::DarkSteel);
  // The safety device's small signal-lamp box stands above the instrument panel's top edge: on a
  // foot of its own width reaching down onto the panel.
  {
    const auto f = [](double v) { return static_cast<float>(v); };
    const Chs4CabPlace& ls = Chs4tKlubSignalLamps;
    cab.Box({f(ls.X) - 0.012f, f(ls.Y) + 0.002f, f(ls.Z) - 0.08f},
            {f(ls.X) + 0.012f, f(ls.Y) + 0.018f, f(ls.Z) + 0.01f}, kit::Paint::DarkSteel);
  }
  const kit::Shape lampSmall = kit::LampModel({.Radius = 0.008f});
  const kit::Shape lamp = kit::LampModel({});
  kit::Shape shell = cab.ShellShape();
  // The desk model: the trim along the desk top's front edge (the desk body is part of the shell).
  kit::Shape desk;
  desk.Box({-0.75f, 8.43f, deskTopZ(8.45f) - 0.04f}, {1.42f, 8.452f, deskTopZ(8.45f) + 0.006f}, kit::Paint::Trim);
  kit::Shape light;
  light.Plate(At(0.0f, 7.9f, room.Ceiling - 0.02f, 90), 0.5f, 0.12f, kit::Paint::LampYellow);
  kit::Shape backlight;
  backlight.Plate(At(0.2f, 9.23f, 3.36f, 32.4f), 0.9f, 0.02f, kit::Paint::LampWhite);
  // The safety device's pedestal: from the desk top up to the housing's foot.
  const Chs4CabPlace& klub = Chs4tKlubUnit;
  kit::Shape mounting;
  mounting.Add(
      [&] {
        kit::Shape s;
        s.Box({-0.08f, 0.01f, deskTopZ(8.9f) - static_cast<float>(klub.Z)}, {0.08f, 0.08f, 0.0f},
              kit::Paint::DarkSteel);
        return s;
      }(),
      place(klub));
  kit::Shape autoDriving;
  autoDriving.Box({-0.95f, 8.9f, 2.2f}, {-0.78f, 9.05f, 3.12f}, kit::Paint::Panel);
  // The louvres on both sides of the body, shut and open.
  kit::Shape louvres, louvresOpen;
  for (float side : {1.52f, -1.52f}) {
    louvres.Plate(At(side, 0.0f, 3.4f, 0, 0, side > 0 ? 90.0f : -90.0f), 2.4f, 0.5f, kit::Paint::Grille);
    louvresOpen.Plate(At(side * 1.02f, 0.0f, 3.4f, 30, 0, side > 0 ? 90.0f : -90.0f), 2.4f, 0.5f, kit::Paint::Grille);
  }

  const kit::Body body{.Length = 18.5f,
                       .Width = 3.0f,
                       .FrameZ = 1.35f,
                       .EavesZ = 4.35f,
                       .Cab = room,
                       .Bogies = {4.706f, -4.706f},
                       .Axles = 3,
                       .AxleSpacing = 2.312f,
                       .Pantographs = {3.885f, -3.885f}};
  kit::BodyShapes shapes = kit::BuildBody(body);
  shapes.Body.Add(shapes.Roof);

  files.Model("kuzov.dmd", shapes.Body);
  files.Model("cab.dmd", shell);
  files.Model("kontroller.dmd", kit::Frames({controller, kit::Placed(controller, At(0, 0, -0.01f))}));
  files.Model("reversivka.dmd", reverser);
  files.Model("limb.dmd", limb);
  files.Model("paketnik.dmd", packet);
  files.Model("strelka_man.dmd", manNeedle);
  files.Model("ukaz_ps.dmd", psNeedle);
  files.Model("strelka_amp.dmd", ampNeedle);
  files.Model("lamp_small.dmd", lampSmall);
  files.Model("lamp.dmd", lamp);
  files.Model("kontr_reostat.dmd", brakeSwitch);
  files.Model("podsvetka.dmd", backlight);
  files.Model("projector.dmd", kit::GlowModel({{0.0f, 9.4f, 4.3f}}, 1.1f));
  files.Model("windows.dmd", cab.Glass());
  files.Model("zhalusi_closed.dmd", louvres);
  files.Model("pult.dmd", desk);
  files.Model("lights_cab.dmd", light);
  files.Model("bil_ls_krep.dmd", mounting);
  files.Model("usavpp.dmd", autoDriving);
  files.Model("lamp_ept_s.dmd", eptSupply);
  files.Model("lamp_ept_p.dmd", eptLap);
  files.Model("lamp_ept_t.dmd", eptBrake);
  static constexpr const char* kSignalLampFiles[12] = {
      "lamp_mn.dmd",    "lamp_ps0.dmd",   "lamp_ps_prom.dmd", "lamp_850.dmd",   "lamp_zemlya.dmd", "lamp_380.dmd",
      "lamp_vspom.dmd", "lamp_pesok.dmd", "lamp_vent1.dmd",   "lamp_vent2.dmd", "lamp_compr1.dmd", "lamp_compr2.dmd"};
  for (std::size_t k = 0; k < 12; ++k) files.Model(kSignalLampFiles[k], signalLamps[k]);
  files.Model("buf_light.dmd", kit::GlowModel({{0.0f, 0.02f, 0.0f}}, 0.35f));
  files.Model("zhalusi_open.dmd", louvresOpen);
  for (const char* name : {"kuzov.bmp", "windows.tga", "cab.bmp", "pult.bmp", "usavpp.bmp", "podsvetka.bmp"})
    files.Texture(name, texture);

  // Sounds of data\sound\chs4t (those of chs4 and the shared ones come with the ChS4).
  files.Sound("chs4t/vent.wav", kit::FanSound(120));
  files.Sound("chs4t/ted.wav", kit::MotorWhineSound(400));
  files.Sound("chs4t/svistok.wav", kit::WhistleSound(1300));
  files.Sound("chs4t/trans.wav", kit::HumSound(50));
  files.Sound("chs4t/kompressor.wav", kit::CompressorSound(8));
  files.Sound("chs4t/tifon.wav", kit::HornSound(330));
  files.Sound("chs4t/tumbler.wav", kit::ClickSound(2300));
  files.Sound("chs4t/zhalusi.wav", kit::BlindsSound());
}
