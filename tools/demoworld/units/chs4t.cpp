// units/chs4t.cpp: the ChS4T's demo files. The 2D pages are drawn from the unit's page table
// (sim/locos/chs4t/chs4t_panels.h), the table its load registers the click areas from, with the
// terminal strips of the pin file the circuit generator wrote; then every small picture the
// rows name, the drum and louvre pictures, the cab and body models and textures of each number
// folder, and the sounds of data\sound\chs4t.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/locos/chs4t/chs4t_panels.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;
using demoworld::Picture;

namespace {

constexpr std::uint32_t kKeyBlue = 0x0000FF;  // the engine's colour key 0xff0000
constexpr std::uint32_t kInk = 0x101010;

kit::Place At(float x, float y, float z, float ax = 0, float ay = 0, float az = 0) {
  return kit::Place(kit::Pose{{x, y, z}, ax, ay, az});
}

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

Picture PlanPage() {
  const PanelPageRow& row = Chs4tPages[0];
  kit::Page plan(row.Width, row.Height);
  plan.BodyOutline({40, 200, 1160, 190});
  plan.CabArea({Chs4tPlanCabZone1[0], Chs4tPlanCabZone1[1], Chs4tPlanCabZone1[2] - Chs4tPlanCabZone1[0],
                Chs4tPlanCabZone1[3] - Chs4tPlanCabZone1[1]},
               "Кабина 1");
  plan.CabArea({1090, 219, 110, 63}, "Кабина 2");
  // Each page's hot spot on the plan as a block named by its caption's page.
  for (std::size_t n = 1; n < Chs4tPages.size(); ++n) {
    const PanelPageRow& p = Chs4tPages[n];
    if (p.PlanPage != 1) continue;
    plan.Equipment({p.HotX1, p.HotY1, p.HotX2 - p.HotX1, p.HotY2 - p.HotY1}, std::to_string(n + 1));
  }
  plan.Text(40, 40, "ЧС4Т: машинное отделение", 18, kInk);
  return plan.Canvas();
}

constexpr std::array<std::string_view, Chs4tPageCount> kTitles = {
    "",
    "Низ кабины",
    "Стенка за кабиной 1",
    "Стабилизатор",
    "Стенка за кабиной 2",
    "Шкаф ПР1",
    "Шкаф ПР2",
    "Релейно-клеммный набор",
    "Высоковольтная камера",
    "Пневматическая панель",
    "Мотор-вентилятор ТЭД",
    "",
    "Мотор-вентилятор сглаживающих реакторов",
    "",
    "Выпрямительная установка",
    "",
    "Шкаф 201",
    "Пульт",
};

void WritePages(kit::UnitFiles& files, const std::vector<kit::PagePin>& pins,
                const std::function<void(std::string_view, const Picture&)>& put) {
  put(Chs4tPages[0].File, PlanPage());
  for (int n = 2; n <= Chs4tPageCount; ++n) {
    const PanelPageRow& row = Chs4tPages[static_cast<std::size_t>(n - 1)];
    if (row.File.empty() || row.File.starts_with("data\\chs4\\")) continue;  // the ChS4's pictures
    kit::Page page(row.Width, row.Height);
    page.PanelBoard({8, 8, row.Width - 16, row.Height - 16});
    page.Text(24, 20, kTitles[static_cast<std::size_t>(n - 1)], 18, 0xf0f0e0);
    // The rows of the page, each as a seat with its id.
    auto seat = [&](int x, int y, int w, int h, const std::string& label) {
      page.Canvas().Fill(x - 3, y - 3, w + 6, h + 6, 0x343c38);
      page.Text(x, y + h + 4, label, 10, 0xf0f0e0);
    };
    for (const PanelControlRow& c : Chs4tControls)
      if (c.Page == n)
        seat(c.X, c.Y, static_cast<int>(64 * c.Scale), static_cast<int>(64 * c.Scale), std::to_string(c.Id));
    for (const PanelSwitchRow& s : Chs4tSwitches)
      if (s.Page == n)
        seat(s.X, s.Y, static_cast<int>(48 * s.Scale), static_cast<int>(60 * s.Scale), std::to_string(s.Id));
    for (const PanelBreakerRow& b : Chs4tBreakers)
      if (b.Page == n)
        seat(b.X, b.Y, static_cast<int>(64 * b.Scale), static_cast<int>(159 * b.Scale), std::to_string(b.Id));
    page.TerminalStrips(pins, n);
    if (row.PlanPage == 255) {
      for (const char* number : {"001", "002", "478"})
        put(std::string("data\\chs4t\\") + number + std::string(row.File), page.Canvas());
    } else if (n == 7) {
      continue;  // case PR2 shows the picture of case PR1
    } else {
      put(row.File, page.Canvas());
    }
  }
  (void)files;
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

  const auto pins = kit::ReadPinFile(out, "data/chs4t/chs4t_pins.tab");
  WritePages(files, pins, put);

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
  put("data\\chs4t\\zhalusi.bmp", kit::BlindsPicture(256, 128));

  // The cab: desk, controller, reverser, limb, packet switch, needles and the lamps of the desk.
  kit::Texture texture(kit::Palette{.Body = 0x2a5a9a, .Stripe = 0xe8e0c8, .Roof = 0x5a5e62, .Desk = 0x4a6478});
  const kit::CabRoom room{.Back = 6.2f, .Front = 8.05f, .Floor = 2.1f, .Ceiling = 4.1f};
  kit::Cab cab(texture, room);
  cab.Desk({{7.3f, 2.1f}, {7.3f, 3.0f}, {7.6f, 3.05f}, {7.8f, 3.25f}, {8.05f, 3.25f}, {8.05f, 2.1f}}, 0.1f, 1.4f);
  cab.Seat(0.5f, 6.9f);
  const kit::Shape controller = cab.Handle(At(0.35f, 7.45f, 3.03f), {.Reach = 0.12f});
  const kit::Shape reverser = cab.Handle(At(0.25f, 7.45f, 3.03f), {.Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed});
  const kit::Shape limb = cab.Limb(At(0.9f, 7.9f, 3.3f), {});
  const kit::Shape packet = cab.Rotary(At(1.1f, 7.5f, 3.04f), {});
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 134, .DegreesPerUnit = -26.8f, .Caption = "кгс/см²"};
  const kit::Dial current{
      .Min = 0, .Max = 1500, .Major = 250, .Minor = 50, .ZeroAngle = 115, .DegreesPerUnit = -0.155f, .Caption = "А"};
  const kit::Shape manNeedle = cab.Gauge(At(0.6f, 7.85f, 3.35f, 20), 0.05f, pressure);
  const kit::Shape ampNeedle = cab.Gauge(At(0.75f, 7.85f, 3.35f, 20), 0.05f, current);
  const kit::Shape psNeedle = cab.Gauge(
      At(0.45f, 7.85f, 3.35f, 20), 0.05f,
      {.Min = 0, .Max = 32, .Major = 4, .Minor = 1, .ZeroAngle = 120, .DegreesPerUnit = -7.5f, .Caption = "ПС"});
  const kit::Shape lampSmall = cab.Lamp(At(0.9f, 7.7f, 3.15f, 20), {.Radius = 0.008f});
  const kit::Shape lamp = cab.Lamp(At(1.0f, 7.7f, 3.15f, 20), {});
  kit::Shape shell = cab.ShellShape();
  kit::Shape desk;
  desk.Plate(At(0.75f, 7.85f, 3.3f, 20), 1.1f, 0.3f, kit::Paint::Panel);
  kit::Shape light;
  light.Plate(At(0.0f, 7.0f, room.Ceiling - 0.02f, 90), 0.5f, 0.12f, kit::Paint::LampYellow);
  kit::Shape louvres;
  louvres.Plate(At(1.6f, 0.0f, 3.4f, 0, 0, 90), 1.2f, 0.5f, kit::Paint::Grille);
  kit::Shape louvresOpen;
  louvresOpen.Plate(At(1.62f, 0.0f, 3.4f, 30, 0, 90), 1.2f, 0.5f, kit::Paint::Grille);
  kit::Shape plate;
  plate.Plate(At(0.5f, 7.9f, 3.45f, 20), 0.2f, 0.06f, kit::Paint::Panel);

  const kit::Body body{.Length = 16.2f,
                       .Width = 3.0f,
                       .FrameZ = 1.35f,
                       .EavesZ = 4.2f,
                       .Cab = room,
                       .Bogies = {4.1f, -4.1f},
                       .Axles = 3,
                       .AxleSpacing = 2.1f,
                       .Pantographs = {3.5f, -3.5f}};
  kit::BodyShapes shapes = kit::BuildBody(body);
  shapes.Body.Add(shapes.Roof);

  files.Model("kuzov.dmd", shapes.Body);
  files.Model("cab.dmd", shell);
  files.Model("kontroller.dmd", controller);
  files.Model("reversivka.dmd", reverser);
  files.Model("limb.dmd", limb);
  files.Model("paketnik.dmd", packet);
  files.Model("strelka_man.dmd", manNeedle);
  files.Model("ukaz_ps.dmd", psNeedle);
  files.Model("strelka_amp.dmd", ampNeedle);
  files.Model("lamp_small.dmd", lampSmall);
  files.Model("lamp.dmd", lamp);
  files.Model("kontr_reostat.dmd", psNeedle);
  files.Model("podsvetka.dmd", light);
  files.Model("projector.dmd", kit::GlowModel({{0.0f, 8.2f, 4.3f}}, 1.1f));
  files.Model("windows.dmd", cab.Glass());
  files.Model("zhalusi_closed.dmd", louvres);
  files.Model("pult.dmd", desk);
  files.Model("lights_cab.dmd", light);
  files.Model("bil_ls_krep.dmd", plate);
  files.Model("usavpp.dmd", plate);
  for (const char* name : {"lamp_ept_s.dmd", "lamp_ept_p.dmd", "lamp_ept_t.dmd", "lamp_mn.dmd", "lamp_ps0.dmd",
                           "lamp_ps_prom.dmd", "lamp_850.dmd", "lamp_zemlya.dmd", "lamp_380.dmd", "lamp_vspom.dmd",
                           "lamp_pesok.dmd", "lamp_vent1.dmd", "lamp_vent2.dmd", "lamp_compr1.dmd", "lamp_compr2.dmd"})
    files.Model(name, lampSmall);
  files.Model("buf_light.dmd", kit::GlowModel({{-1.1f, 8.2f, 2.0f}, {1.1f, 8.2f, 2.0f}}, 0.6f));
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
