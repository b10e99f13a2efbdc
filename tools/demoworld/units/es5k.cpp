// The 2ES5K's demo files: the cab with its handles, toggles and needles where the unit's drawing
// places them, the display screen, the safety-device boxes of both variants, the two section
// bodies, the sounds, the machine-room plan, the vestibule, breaker and relay-panel pages (the
// relay panel with its relay windows and the terminal strips of the pins), the display's page
// pictures and the small pictures of the plan and panels.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "sim/locos/es5k/es5k_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/picture_text.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

using demoworld::Picture;

using kit::At;

const kit::CabRoom kCabRoom{.Left = -1.5f,
                            .Right = 1.5f,
                            .Back = 5.6f,
                            .Front = 8.2f,
                            .Floor = 2.1f,
                            .Ceiling = 4.25f,
                            .Sill = 3.35f,
                            .ScreenTop = 4.05f,
                            .ScreenLean = 0.2f,
                            .SideFrom = 6.3f,
                            .SideTo = 7.5f,
                            .SideSill = 3.25f,
                            .SideTop = 3.95f};

// The instrument panel leans back by the meters' 30 degrees and passes just behind their pivots
// (the lower kilovoltmeter and the ammeters above it), so that every dial face stands on it: its
// slope, y as a function of z, and the height of the desk top above it.
constexpr double kPanelTilt = 30, kPanelBehind = 0.008;
constexpr double kDeskTopZ = 3.25;
double PanelY(double z) {
  const CabPose& low = Es5kMeters[2];
  return low.Y + kPanelBehind * 0.866 + (z - (low.Z - kPanelBehind * 0.5)) * 0.577;
}
// A place on the panel's face (toward the driver by `out`), facing the driver.
kit::Place OnPanel(double x, double z, double out = 0) {
  return kit::At(static_cast<float>(x), static_cast<float>(PanelY(z) - out * 0.866), static_cast<float>(z + out * 0.5),
                 static_cast<float>(kPanelTilt));
}

void WriteCab(kit::UnitFiles& files, kit::UnitFiles& series, kit::Texture& texture) {
  kit::Cab cab(texture, kCabRoom);
  // The switch shelf at z 2.955 under the toggles, the instrument panel rising from it to the top.
  const auto y = [](double z) { return static_cast<float>(PanelY(z)); };
  const auto top = static_cast<float>(kDeskTopZ);
  cab.Desk({{7.1f, 2.1f}, {7.1f, 2.955f}, {y(2.955), 2.955f}, {y(kDeskTopZ), top}, {8.15f, top}, {8.15f, 2.1f}}, -0.4f,
           1.45f);
  cab.Seat(0.58f, 6.1f);

  // Controller and reverser (turned about X), the speed-setting knob (about Z).
  files.Model("kontroller.dmd", cab.Toggle(kit::At(Es5kController), {.Length = 0.12f, .Width = 0.014f, .Tip = 0.022f}));
  files.Model("reversivka.dmd",
              cab.Toggle(kit::At(Es5kReverserHandle),
                         {.Length = 0.07f, .Width = 0.01f, .Tip = 0.014f, .TipPaint = kit::Paint::KnobRed}));
  files.Model("kontr_skor.dmd", cab.Handle(kit::At(Es5kSpeedKnob), {.Height = 0.03f, .Reach = 0.05f, .Knob = 0.012f}));

  // The two rows of toggles of the first kind, and the three of the second kind on the left.
  const kit::Toggle small{.Length = 0.025f, .Width = 0.005f, .Tip = 0.005f};
  const auto f = [](double v) { return static_cast<float>(v); };
  kit::Shape tumb1;
  for (const double x : Es5kToggleRow1X) tumb1 = cab.Toggle(At(f(x), f(Es5kToggleRow1Y), f(Es5kToggleRow1Z)), small);
  for (const double x : Es5kToggleRow2X) cab.Toggle(At(f(x), f(Es5kToggleRow2Y), f(Es5kToggleRow2Z)), small);
  files.Model("tumb1.dmd", tumb1);
  const kit::Toggle large{.Length = 0.035f, .Width = 0.008f, .Tip = 0.008f, .TipPaint = kit::Paint::KnobRed};
  kit::Shape tumb2;
  for (const CabPose& t : Es5kLargeToggles) tumb2 = cab.Toggle(kit::At(t), large);
  files.Model("tumb2.dmd", tumb2);

  // Needles: the two double manometers on the right, each in a block turned toward the driver
  // and reaching back to the panel; the ammeters and the kilovoltmeter on the panel.
  const kit::Needle black{.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::Black};
  const kit::Needle red{.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::LampRed};
  const kit::Dial manometerDials[2] = {
      {.Min = 0, .Max = 10, .ZeroAngle = 134, .DegreesPerUnit = -26.85f, .Caption = "кгс/см²"},
      {.Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 133, .DegreesPerUnit = -16.35f, .Caption = "ГР"}};
  for (int k = 0; k < 2; ++k) {
    const Es5kManometerPlace& m = Es5kManometers[k];
    const kit::Place face = kit::At(m.Block) * At(0, 0, 0, static_cast<float>(m.Tilt));
    const kit::Shape needle = cab.Gauge(face, 0.05f, manometerDials[k], black);
    if (k == 0) files.Model("strelka_man_black.dmd", needle);
    cab.Shell().Cylinder(face({0, 0.03f, 0}), face({0, 0.16f, 0}), 0.054f, kit::Paint::DarkSteel, 20);
  }
  files.Model("strelka_man_red.dmd", kit::NeedleModel(red));
  const kit::Needle amp{.Length = 0.035f, .Tail = 0.008f, .NeedlePaint = kit::Paint::Black};
  const kit::Dial current{
      .Min = 0, .Max = 1500, .Major = 250, .Minor = 50, .ZeroAngle = 117, .DegreesPerUnit = -0.15f, .Caption = "А"};
  const kit::Dial volts{
      .Min = 0, .Max = 30, .Major = 5, .Minor = 1, .ZeroAngle = 117, .DegreesPerUnit = -7.8f, .Caption = "кВ"};
  files.Model("strelka_amp.dmd", cab.Gauge(kit::At(Es5kMeters[0]), 0.045f, current, amp));
  cab.Gauge(kit::At(Es5kMeters[1]), 0.045f, current, amp);
  cab.Gauge(kit::At(Es5kMeters[2]), 0.045f, volts, amp);

  // Lamps (drawn at their places by the unit), the instruments' night lighting, the headlight
  // beam.
  files.Model("lamp_red.dmd", kit::LampModel({.Radius = 0.008f, .LitPaint = kit::Paint::LampRed}));
  files.Model("lamp_green.dmd", kit::LampModel({.Radius = 0.008f, .LitPaint = kit::Paint::LampGreen}));
  files.Model("lamp_tm.dmd", kit::LampModel({.Radius = 0.01f, .LitPaint = kit::Paint::LampWhite}));
  kit::Shape sectionLamps;
  sectionLamps.Add(kit::LampModel({.Radius = 0.008f, .LitPaint = kit::Paint::LampYellow}), At(-0.02f, 0, 0));
  sectionLamps.Add(kit::LampModel({.Radius = 0.008f, .LitPaint = kit::Paint::LampYellow}), At(0.02f, 0, 0));
  files.Model("lamp_s1.dmd", sectionLamps);
  // The overhead lamp panel: a strip behind each row, the second row's a little further forward
  // and lower, so the two make a stepped board facing the driver.
  const auto row = [&](const auto& xs, double y, double z) {
    const auto fy = static_cast<float>(y), fz = static_cast<float>(z);
    cab.Panel(At(0.085f, fy + 0.001f, fz), 0.44f, 0.032f, kit::Paint::Panel);
    for (const double x : xs) cab.Lamp(At(static_cast<float>(x), fy, fz), {.Radius = 0.008f});
  };
  row(Es5kLampRow1X, Es5kLampRow1Y, Es5kLampRow1Z);
  row(Es5kLampRow2X, Es5kLampRow2Y, Es5kLampRow2Z);
  // The left console on the shelf: the two turned toggles on its top, the section-light lamps on
  // thin brackets above them.
  cab.Box({-0.075f, 7.60f, 2.955f}, {0.045f, 7.66f, 3.125f}, kit::Paint::Desk);
  for (const CabPose& l : Es5kSectionLamps) {
    const auto x = static_cast<float>(l.X), ly = static_cast<float>(l.Y), z = static_cast<float>(l.Z);
    cab.Box({x - 0.031f, ly + 0.001f, z - 0.011f}, {x + 0.031f, ly + 0.012f, z + 0.011f}, kit::Paint::Black);
    cab.Box({x - 0.004f, ly + 0.004f, 3.125f}, {x + 0.004f, ly + 0.012f, z - 0.011f}, kit::Paint::DarkSteel);
  }
  for (const CabPose& t : Es5kTurnedToggles) cab.Toggle(kit::At(t) * At(0, 0, 0, -60), large);
  kit::Shape night;
  night.Plate(OnPanel(0.8, 3.13, 0.004), 1.0f, 0.16f, kit::Paint::LampYellow);
  files.Model("night_prib.dmd", night);
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 9.2f, 4.3f}}, 1.1f));

  // The safety-device boxes of both variants. The fitted variant's box stands low on the desk top
  // on the left, under the windscreen's sill; the other variant's is the dark display plate on
  // the panel behind its lamp bar and its two texts.
  kit::Shape saut, alsmu;
  saut.Box({-0.36f, 7.95f, top}, {-0.14f, 8.1f, top + 0.09f}, kit::Paint::DarkSteel);
  saut.Plate(At(-0.25f, 7.949f, top + 0.045f), 0.2f, 0.07f, kit::Paint::LampOff);
  alsmu.Add(
      [] {
        kit::Shape plate;
        plate.Box({-0.08f, -0.004f, -0.075f}, {0.08f, 0.004f, 0.075f}, kit::Paint::Black);
        return plate;
      }(),
      OnPanel(0.662, 3.125, 0.003));
  files.Model("saut.dmd", saut);
  files.Model("alsmu.dmd", alsmu);

  // The display screen on the panel right of the safety device, showing the whole render target
  // the right way up (its rows run from the bottom); below the sill, clear of the windscreen.
  kit::Shape screen;
  const kit::Place screenAt = kit::At(Es5kDisplayScreen);
  const auto w = static_cast<float>(Es5kDisplayScreenWidth), h = static_cast<float>(Es5kDisplayScreenHeight);
  screen.Add(
      [&] {
        kit::Shape frame;
        frame.Box({-w / 2 - 0.02f, 0.0005f, -h / 2 - 0.01f}, {w / 2 + 0.02f, 0.015f, h / 2 + 0.01f},
                  kit::Paint::DarkSteel);
        return frame;
      }(),
      screenAt);
  screen.Plate(screenAt, w, h, demoworld::Uv{0, 1, 1, 0});
  series.Model("msud.dmd", screen);

  kit::Shape desk;
  desk.Plate(OnPanel(0.6, 3.10, 0.002), 1.7f, 0.28f, kit::Paint::Panel);
  files.Model("pult.dmd", desk);
  // The nameplate on the front wall above the desk top, on the left: clear of the loading text,
  // which is written over the lower left of the view.
  cab.Label(At(0.1f, kCabRoom.Front - 0.003f, top + 0.035f), 0.24f, "2ЭС5К");
  kit::Shape shell = cab.ShellShape();
  shell.Add(cab.Glass());
  files.Model("cab.dmd", shell);
}

// ---- Pages ----

void MachineRoomPlan(kit::UnitFiles& files) {
  files.PanelPage("machinnoe.bmp", 1300, 860);
}

// The 2D pages (the relay panel is both sections' pages 6 and 7).
void PanelPages(kit::UnitFiles& files) {
  files.PanelPage("tambur.bmp", 1640, 820);
  files.PanelPage("cab_azv.bmp", 600, 720);
  files.PanelPage("relay_panel.bmp", 960, 2300);
}

// A display page (518 x 389): a dark screen with its title, the scales its page shows and a mark
// in the top left corner that tells which way up the picture lies.
Picture DisplayPage(const char* title, int scales) {
  Picture p(518, 389, 0x101820);
  p.Frame(2, 2, 514, 385, 0x5a6a7a, 2);
  p.Fill(6, 6, 14, 14, 0xe0c040);
  demoworld::DrawText(p, 28, 6, title, 14, 0xc0d0e0);
  for (int k = 0; k < scales; ++k) p.Ring(90 + 170 * k, 220, 70, 2, 0x5a6a7a);
  return p;
}

void WritePictures(kit::UnitFiles& files) {
  struct Page {
    const char* file;
    const char* title;
    int scales;
  };
  for (const Page& p : {Page{"msud1.bmp", "МСУД: скорость, ток, напряжение", 3},
                        {"msud2.bmp", "Часы", 0},
                        {"msud3.bmp", "Вспомогательные машины", 0},
                        {"msud4.bmp", "Токи двигателей", 0},
                        {"msud5.bmp", "Тормоза", 1},
                        {"msud6.bmp", "Диагностика", 1},
                        {"msud7.bmp", "Меню", 0}})
    files.Picture(p.file, DisplayPage(p.title, p.scales));
  files.Picture("tel1.bmp", kit::BogiePicture(330, 90, 2));
  files.Picture("handbrake1_0.bmp", kit::HandbrakePicture(false));
  files.Picture("handbrake1_1.bmp", kit::HandbrakePicture(true));
  files.Picture("handbrake2_0.bmp", kit::HandbrakePicture(false));
  files.Picture("handbrake2_1.bmp", kit::HandbrakePicture(true));
  for (int k = 0; k < 3; ++k) files.Picture("sa1_" + std::to_string(k) + ".bmp", kit::PacketSwitchPicture(k * 2, 48));
  // The relay pictures: contact closed, open, held closed by a click.
  files.Picture("rkz-1.bmp", kit::KnifeSwitchPicture(true, 60, 90, 0x5a6a7a));
  files.Picture("rkz0.bmp", kit::KnifeSwitchPicture(false, 60, 90, 0x5a6a7a));
  files.Picture("rkz1.bmp", kit::KnifeSwitchPicture(true, 60, 90, 0x8a5a3a));
}

}  // namespace

DEMOWORLD_STEP(527, UnitEs5k) {
  kit::UnitFiles files(out, "2es5k", demoworld::LocoNumbers("2es5k"));
  kit::UnitFiles series(out, "2es5k", {""});
  kit::Texture texture(kit::Palette{.Body = 0x2f6a9a, .Stripe = 0xd8c070, .Roof = 0x5a5e62, .Desk = 0x4e5a6a});

  WriteCab(files, series, texture);

  // The two section bodies, each in its own frame: section 1 with its cab ahead, section 2 with
  // its cab at the far end.
  for (const bool first : {true, false}) {
    kit::BodyShapes shapes = kit::BuildBody(kit::Body{.Length = 16.0f,
                                                      .Width = 3.1f,
                                                      .FrameZ = 1.4f,
                                                      .EavesZ = 4.2f,
                                                      .RoofRise = 0.3f,
                                                      .CabFront = first,
                                                      .CabRear = !first,
                                                      .Cab = kCabRoom,
                                                      .Bogies = {4.1f, -4.1f},
                                                      .Axles = 2,
                                                      .AxleSpacing = 2.9f,
                                                      .AxleZ = 0.625f,
                                                      .WheelRadius = 0.625f,
                                                      .Pantographs = {first ? 3.2f : -3.2f},
                                                      .SideWindows = 5});
    shapes.Body.Add(shapes.Roof);
    files.Model(first ? "2es5k_a.dmd" : "2es5k_b.dmd", shapes.Body);
  }
  for (const char* name : {"pult.bmp", "kuzov.tga", "cab.tga", "saut.bmp", "alsmu.bmp"}) files.Texture(name, texture);

  // Sounds. The compressor, main-switch, whistle, horn and transformer sounds of data/sound/2es5k/
  // are the EP1M's demo step's (it shares them); the rail joints are the VL80T's bytes.
  files.Sound("2es5k/ezda.wav", kit::RunningSound());
  files.Sound("2es5k/vent.wav", kit::FanSound(125));
  files.Sound("2es5k/tumbler.wav", kit::ClickSound());
  files.Sound("perestuk.wav", kit::RailJointSound());
  files.Sound("brake_scr.wav", kit::SquealSound(2800));

  MachineRoomPlan(files);
  PanelPages(files);
  WritePictures(files);
}
