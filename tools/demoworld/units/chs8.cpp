// The ChS8's demo files: the panel pages of its load with the plan of both sections, the two
// terminal-assembly pages with a terminal at every place of the pin file the circuit generator
// writes, the pictures of its controls, switches, doors, lamps and running gear, and the unit's
// own sounds (the running, rail-joint and brake-squeal sounds it shares with the ChS4 come with
// that unit).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/locos/chs8/chs8_cab.h"
#include "sim/locos/chs8/chs8_panels.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace {

namespace kit = demoworld::kit;

// The terminal assemblies: the pins stand at x 139..825, y 7..761; their labels need some room
// below the last strip.
constexpr int kPageWidth = 1024, kPageHeight = 800;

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

// ---- The cab and the bodies ----

using kit::At;

// The cab room in the cab's frame (0.3 m above the section's).
const kit::CabRoom kCabRoom{.Left = -1.45f,
                            .Right = 1.45f,
                            .Back = 5.9f,
                            .Front = 7.95f,
                            .Floor = 2.1f,
                            .Ceiling = 4.3f,
                            .Sill = 3.2f,
                            .ScreenTop = 4.1f,
                            .ScreenLean = 0.25f,
                            .SideFrom = 6.2f,
                            .SideTo = 7.4f,
                            .SideSill = 3.25f,
                            .SideTop = 4.0f};

struct CabModels {
  kit::Shape shell, desk, glass, lampBlock, vigilanceLamp, controller, reverser, rotary, packet, pressureNeedle,
      ampNeedle, backlight, rheostat, cock, wiperCock, klubMounting, controllerShadow, reverserShadow;
  std::vector<kit::Shape> lamps;  // models 12, 16, 17 and 23 .. 34 by their model number
};

// The instrument panel leans back by the instruments' 32 degrees, 4 mm behind the plane of their
// pivots, where the rotary switches and the figures lie on it: y on it as a function of z, and a
// place on its face (toward the driver by `out`) facing the driver.
constexpr double kPanelCos = 0.848, kPanelSin = 0.530, kPanelBehind = 0.004;
double PanelY(double z) {
  const double y0 = Chs8InstrumentY + kPanelBehind * kPanelCos, z0 = Chs8InstrumentZ - kPanelBehind * kPanelSin;
  return y0 + (z - z0) * (kPanelSin / kPanelCos);
}
kit::Place OnPanel(double x, double z, double out = 0) {
  return At(static_cast<float>(x), static_cast<float>(PanelY(z) - out * kPanelCos),
            static_cast<float>(z + out * kPanelSin), static_cast<float>(Chs8InstrumentTilt));
}
constexpr float kPanelTopZ = 3.27f;

// A lever's flat shadow: the lever's outline in black, lying just over the desk.
kit::Shape ShadowOf(float reach, float width) {
  kit::Shape s;
  s.Quad({-width, 0, 0}, {width, 0, 0}, {width, -reach, 0}, {-width, -reach, 0}, kit::Paint::Black);
  return s;
}

CabModels BuildCab(kit::Texture& texture) {
  kit::Cab cab(texture, kCabRoom);
  // The desk across the cab: the switch board low in front of the driver, the instrument panel
  // standing behind it, the brake valves' pedestal on the right.
  const auto panelY = [](double z) { return static_cast<float>(PanelY(z)); };
  cab.Desk({{6.75f, 2.1f},
            {6.75f, 2.95f},
            {6.95f, 3.03f},
            {7.30f, 3.08f},
            {panelY(3.08), 3.08f},
            {panelY(kPanelTopZ), kPanelTopZ},
            {7.50f, kPanelTopZ},
            {7.50f, 2.1f}},
           -1.1f, 1.4f);
  cab.Desk({{6.3f, 2.1f}, {6.3f, 3.1f}, {6.95f, 3.1f}, {6.95f, 2.1f}}, 1.0f, 1.4f);
  cab.Seat(0.6f, 5.9f + 0.5f);

  CabModels c;
  c.controller = cab.Handle(At(0.461f, 7.116f, 3.099f, -8.4f),
                            {.Height = 0.05f, .Reach = 0.12f, .KnobPaint = kit::Paint::KnobBlack});
  c.reverser =
      cab.Handle(At(0.274f, 7.118f, 3.06f, -8.2f), {.Height = 0.03f, .Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed});
  c.rheostat = cab.Toggle(At(0.692f, 7.158f, 3.042f), {.Length = 0.07f, .Width = 0.008f, .Tip = 0.012f});
  c.controllerShadow = ShadowOf(0.12f, 0.008f);
  c.reverserShadow = ShadowOf(0.08f, 0.006f);

  // The rotary switches: two on the switch board, two on the left of the instrument panel.
  const kit::Limb limb{.Radius = 0.02f};
  c.rotary = cab.Limb(At(0.028f, 7.198f, 3.08f, -8.8f), limb);
  cab.Limb(At(0.089f, 7.198f, 3.08f, -8.8f), limb);
  for (const CabPose& r : Chs8PanelRotaries) cab.Limb(kit::At(r), limb);

  // The packet switches: three rows on the board, the EPT switch, one under the desk.
  const kit::Rotary packet{.Radius = 0.015f, .Grip = 0.035f};
  for (float y : {7.256f, 7.157f}) {
    const float z = y > 7.2f ? 3.097f : 3.081f;
    for (float x : {-0.055f, -0.138f, -0.22f, -0.304f, -0.386f, -0.471f})
      c.packet = cab.Rotary(At(x, y, z, -8.5f), packet);
  }
  for (float x : {-0.056f, -0.138f, -0.221f, -0.304f, -0.557f}) cab.Rotary(At(x, 7.052f, 3.064f, -8.5f), packet);
  cab.Rotary(At(0.691f, 7.253f, 3.097f, -8.5f), packet);
  cab.Rotary(At(0.025f, 7.1f, 2.428f, -97), packet);

  // Manometers (turned by 15 about Z, tilted 32.5) and the instrument row (tilted 32).
  const kit::Needle pressureNeedle{.Length = 0.035f, .Tail = 0.008f};
  const kit::Dial reservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 134, .DegreesPerUnit = -16.5f, .Caption = "ГР"};
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 134, .DegreesPerUnit = -26.4f, .Caption = "кгс/см²"};
  // Each manometer stands on a stem reaching back to the panel.
  for (int k = 0; k < 5; ++k) {
    const kit::Place face = kit::At(Chs8Manometers[k]) * At(0, 0, 0, static_cast<float>(Chs8ManometerTilt));
    const kit::Shape needle = cab.Gauge(face, 0.04f, k == 0 ? reservoir : pressure, pressureNeedle);
    if (k == 0) c.pressureNeedle = needle;
    cab.Shell().Cylinder(face({0, 0.03f, 0}), face({0, 0.17f, 0}), 0.043f, kit::Paint::DarkSteel, 20);
  }
  // The traction motors' ammeters, four alike.
  const kit::Dial motor{
      .Min = 0, .Max = 2000, .Major = 500, .Minor = 100, .ZeroAngle = 120, .DegreesPerUnit = -0.098f, .Caption = "А"};
  const kit::Dial dials[Chs8InstrumentCount] = {
      {.Min = 0, .Max = 50, .Major = 10, .Minor = 5, .ZeroAngle = 115, .DegreesPerUnit = -2.34f, .Caption = "В ЭПТ"},
      {.Min = 0, .Max = 15, .Major = 5, .Minor = 1, .ZeroAngle = 122, .DegreesPerUnit = -15.9f, .Caption = "А ЭПТ"},
      motor,
      motor,
      motor,
      motor,
      {.Min = 0, .Max = 1000, .Major = 200, .Minor = 100, .ZeroAngle = 120, .DegreesPerUnit = -0.24f, .Caption = "В"},
      {.Min = 0, .Max = 40, .Major = 10, .Minor = 5, .ZeroAngle = 117, .DegreesPerUnit = -5.9f, .Caption = "кВ"},
      {.Min = -100, .Max = 100, .Major = 50, .Minor = 10, .ZeroAngle = 0, .DegreesPerUnit = -1.9f, .Caption = "А АБ"},
      {.Min = 0, .Max = 100, .Major = 20, .Minor = 10, .ZeroAngle = 118, .DegreesPerUnit = -2.35f, .Caption = "%"},
      {.Min = 0, .Max = 100, .Major = 20, .Minor = 10, .ZeroAngle = 118, .DegreesPerUnit = -2.35f, .Caption = "В"},
      {.Min = 0, .Max = 1, .Major = 1, .Minor = 0, .ZeroAngle = 115, .DegreesPerUnit = 0},
      {.Min = 0, .Max = 1, .Major = 1, .Minor = 0, .ZeroAngle = 115, .DegreesPerUnit = 0},
  };
  const kit::Needle ampNeedle{.Length = 0.025f, .Tail = 0.006f, .NeedlePaint = kit::Paint::Black};
  for (int k = 0; k < Chs8InstrumentCount; ++k)
    c.ampNeedle = cab.Gauge(At(static_cast<float>(Chs8InstrumentX[k]), static_cast<float>(Chs8InstrumentY),
                               static_cast<float>(Chs8InstrumentZ), static_cast<float>(Chs8InstrumentTilt)),
                            k >= Chs8LargeInstrumentsFrom ? 0.0375f : 0.03f, dials[k], ampNeedle);

  // Cocks: the levers under the desk and the wiper taps.
  c.cock = kit::ToggleModel({.Length = 0.06f, .Width = 0.008f, .Tip = 0.01f, .TipPaint = kit::Paint::KnobRed});
  c.wiperCock = kit::RotaryModel({.Radius = 0.012f, .Grip = 0.03f});

  // Lamps drawn at the cab origin carry their place: the EPT lamps, the signal lamp of the
  // safety device, the release lamp and ten pairs on the instrument panel (the second of each
  // pair 0.601 further along -x).
  const auto placed = [&](float x, float z, kit::Paint paint) {
    return cab.LampInPlace(OnPanel(x, z, 0.006), {.Radius = 0.008f, .LitPaint = paint});
  };
  c.lamps.assign(35, kit::Shape());
  c.lamps[12] = placed(0.64f, 3.2f, kit::Paint::LampWhite);
  c.lamps[16] = placed(0.68f, 3.2f, kit::Paint::LampYellow);
  c.lamps[17] = placed(0.72f, 3.2f, kit::Paint::LampRed);
  c.lamps[23] = placed(0.78f, 3.2f, kit::Paint::LampRed);
  c.lamps[24] = placed(0.82f, 3.2f, kit::Paint::LampGreen);
  for (int k = 25; k <= 34; ++k) {
    const float x = -0.04f + 0.05f * static_cast<float>(k - 25) - 0.2f;
    const kit::Paint paint = k == 32 || k == 33 || k == 26 ? kit::Paint::LampRed : kit::Paint::LampYellow;
    c.lamps[static_cast<std::size_t>(k)] = placed(x, 3.245f, paint);
    // The twin's lens, where the drawing draws the same lamp 0.601 further along -x.
    cab.Lamp(OnPanel(x - 0.601f, 3.245, 0.006) * At(0, -0.005f, 0), {.Radius = 0.008f, .LitPaint = paint});
  }
  c.lampBlock.Plate(At(0.0f, 7.62f, 3.5f, -70), 0.2f, 0.05f, kit::Paint::Panel);
  c.vigilanceLamp = cab.LampInPlace(OnPanel(0.70, 3.245, 0.006), {.Radius = 0.01f, .LitPaint = kit::Paint::LampYellow});
  // The backlight: a thin lit strip above the instrument row.
  c.backlight.Plate(OnPanel(-0.05, 3.21, 0.002), 1.4f, 0.012f, kit::Paint::LampYellow);
  // The housing hangs on an arm from the right wall, behind its top: a block under it would stand
  // in front of the manometers.
  const kit::Place klub = kit::At(Chs8KlubUnit);
  const demoworld::Vec3 hook = klub({0.0f, 0.08f, 0.3f});
  c.klubMounting.Bar(hook, {kCabRoom.Right - 0.01f, hook[1], hook[2]}, 0.035f, kit::Paint::DarkSteel);

  // The desk model: the instrument panel's face behind the dials and the switches.
  kit::Shape desk;
  desk.Plate(OnPanel(-0.1, 3.175, 0.0015), 1.9f, 0.17f, kit::Paint::Panel);
  c.desk = desk;
  c.shell = cab.ShellShape();
  c.glass = cab.Glass();
  return c;
}

// One drum-phase picture of the notching drum: the drum's face with its phase marked.
demoworld::Picture DrumPicture(int phase) {
  demoworld::Picture p(86, 80, 0x3a4440);
  p.Bevel(0, 0, 86, 80, 0x4a5650);
  p.Disc(43, 40, 30, 0x8a8a80);
  p.Disc(43, 40, 6, 0x202020);
  const double a = (phase - 10) / 40.0 * 2 * 3.14159265358979323846;
  p.Line(43, 40, 43 + static_cast<int>(26 * std::sin(a)), 40 - static_cast<int>(26 * std::cos(a)), 0xd03020, 4);
  p.Text(4, 4, std::to_string(phase), 0xf0f0e0, 1);
  return p;
}

void WriteCabAndBodies(kit::UnitFiles& files) {
  kit::Texture texture(kit::Palette{.Body = 0x2a4a8a, .Stripe = 0xe0d8c0, .Roof = 0x5a5e62, .Desk = 0x4a6070});
  const CabModels cab = BuildCab(texture);
  files.Model("cab.dmd", cab.shell);
  files.Model("pult.dmd", cab.desk);
  files.Model("okna.dmd", cab.glass);
  files.Model("pss_lamps.dmd", cab.lampBlock);
  files.Model("pss.dmd", cab.vigilanceLamp);
  files.Model("kontroller.dmd", cab.controller);
  files.Model("reversivka.dmd", cab.reverser);
  files.Model("limb.dmd", cab.rotary);
  files.Model("paketnik.dmd", cab.packet);
  files.Model("strelka_man.dmd", cab.pressureNeedle);
  files.Model("strelka_amp.dmd", cab.ampNeedle);
  files.Model("podsvetka.dmd", cab.backlight);
  files.Model("reostat_kontr.dmd", cab.rheostat);
  files.Model("raz_kran.dmd", cab.cock);
  files.Model("pit_kran.dmd", cab.wiperCock);
  files.Model("bil_pom_krep.dmd", cab.klubMounting);
  files.Model("kontroller_shad.dmd", cab.controllerShadow);
  files.Model("reversivka_shad.dmd", cab.reverserShadow);
  files.Model("propusk.dmd", cab.lamps[24]);
  const char* const lampFiles[] = {"lamp_vspom",  "lamp_blok850", "lamp_nasos",   "lamp_compr",     "lamp_vent_tr",
                                   "lamp_vent_2", "lamp_vent_1",  "lamp_zem_sil", "lamp_zem_vspom", "lamp_380"};
  for (int k = 25; k <= 34; ++k)
    files.Model(std::string(lampFiles[k - 25]) + ".dmd", cab.lamps[static_cast<std::size_t>(k)]);
  files.Model("lamp_ept_s.dmd", cab.lamps[12]);
  files.Model("lamp_ept_p.dmd", cab.lamps[16]);
  files.Model("lamp_ept_t.dmd", cab.lamps[17]);
  files.Model("lamp_sign.dmd", cab.lamps[23]);
  files.Model("lamp_otpusk.dmd", cab.lamps[24]);
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 8.5f, 3.9f}}, 1.1f));
  kit::Shape knife;
  knife.Bar({0, 0, 0}, {0, 0.9f, 0}, 0.05f, kit::Paint::Steel);
  files.Model("gv.dmd", knife);
  for (const char* name : {"kuzov.bmp", "cab.bmp", "pult.bmp", "roof.bmp", "okna.tga"}) files.Texture(name, texture);

  // Section 1's body in the cab's frame (0.3 m higher than the section's), its cab ahead;
  // section 2's in its own frame, its cab at the far end. Wheelsets and pantographs are drawn
  // apart.
  for (const bool first : {true, false}) {
    const float lift = first ? 0.3f : 0.0f;
    kit::Body body{.Length = 17.2f,
                   .Width = 3.15f,
                   .FrameZ = 1.35f - lift,
                   .EavesZ = 4.25f - lift,
                   .RoofRise = 0.3f,
                   .CabFront = first,
                   .CabRear = !first,
                   .Cab = kCabRoom,
                   .Bogies = {3.935f, -4.04f},
                   .Axles = 2,
                   .AxleSpacing = 2.98f,
                   .AxleZ = 0.925f - lift,
                   .WheelRadius = 0.625f,
                   .Pantographs = {first ? 2.4f : -2.4f},
                   .SideWindows = 5};
    const kit::BodyShapes shapes = kit::BuildBody(body);
    if (first) {
      files.Model("kuzov_a.dmd", shapes.Body);
      files.Model("roof.dmd", shapes.Roof);
    } else {
      kit::Shape whole = shapes.Body;
      whole.Add(shapes.Roof);
      files.Model("kuzov_b.dmd", whole);
      files.Model("roof_b.dmd", whole);
    }
  }
  for (int phase = 10; phase <= 45; phase += 5)
    files.Picture("p157_" + std::to_string(phase) + ".bmp", DrumPicture(phase));
}

}  // namespace

DEMOWORLD_STEP(512, UnitChs8) {
  kit::UnitFiles files(out, "chs8", demoworld::LocoNumbers("chs8"));
  std::set<std::string> written;
  auto put = [&](std::string_view loadName, const demoworld::Picture& picture) {
    std::string rel = kit::DataRelative(loadName);
    std::string key = rel;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (written.insert(key).second) files.DataPicture(rel, picture);
  };

  // Pages of the load (the terminal assemblies below).
  for (int n = 1; n <= Chs8PageCount; ++n) {
    const PanelPageRow& row = Chs8Pages[static_cast<std::size_t>(n - 1)];
    if (n == 11 || n == 12 || row.PlanPage == 255) continue;
    const std::string title = n == 1 ? "ЧС8: секции 1 и 2" : std::string(row.Caption.empty() ? "Кабина" : row.Caption);
    if (written.count(kit::DataRelative(row.File)) != 0) continue;
    files.PanelPage(kit::FileStem(row.File) + ".bmp", row.Width, row.Height);
    written.insert(kit::DataRelative(row.File));
  }
  for (const std::string& number : demoworld::LocoNumbers("chs8"))
    files.PanelPage(number + "/pult_mouse.bmp", 1024, 300);
  WriteCabAndBodies(files);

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

  files.PanelPage("klem_sborka1.bmp", kPageWidth, kPageHeight);
  files.PanelPage("klem_sborka2.bmp", kPageWidth, kPageHeight);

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
