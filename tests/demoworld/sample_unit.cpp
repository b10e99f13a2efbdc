// The sample unit's demo step: a diesel with one section and a cab at each end, written the way
// tools/demoworld/units/<unit>.cpp builds a unit (units/README.md follows this file).
#include "tests/demoworld/sample_unit.h"

#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace sample_unit {

namespace kit = demoworld::kit;

std::vector<kit::PagePin> PanelPins() {
  std::vector<kit::PagePin> pins;
  // Two strips of six, a pair and a column of four, on page 2.
  for (int i = 0; i < 6; ++i) pins.push_back({120 + 26 * i, 200, 3101u + static_cast<std::uint32_t>(i), 2, 7});
  for (int i = 0; i < 6; ++i) pins.push_back({120 + 26 * i, 260, 15261u + static_cast<std::uint32_t>(i), 2, 7});
  pins.push_back({420, 210, 999, 2, 7});
  pins.push_back({452, 206, 999, 2, 7});
  for (int i = 0; i < 4; ++i) pins.push_back({560, 150 + 22 * i, 480u + static_cast<std::uint32_t>(i), 2, 7});
  return pins;
}

}  // namespace sample_unit

DEMOWORLD_STEP(900, SampleUnit) {
  using namespace sample_unit;
  kit::UnitFiles files(out, "sample", {"001"});
  kit::Texture texture(kit::Palette{.Body = 0x6a8a2a, .Stripe = 0xe8d8a0, .Desk = 0x5a7070});

  // The cab: room, desks, seat.
  const kit::CabRoom room{
      .Back = 6.0f, .Front = 8.0f, .Floor = 2.15f, .Ceiling = 4.15f, .SideFrom = 6.4f, .SideTo = 7.5f};
  kit::Cab cab(texture, room);
  cab.Desk(
      {{7.40f, 2.15f}, {7.40f, 2.62f}, {7.45f, 2.637f}, {7.812f, 2.79f}, {7.90f, 3.02f}, {8.0f, 3.02f}, {8.0f, 2.15f}},
      0.1f, 1.4f);
  cab.Desk({{7.55f, 2.15f}, {7.55f, 2.75f}, {8.0f, 2.9f}, {8.0f, 2.15f}}, -1.4f, 0.1f);
  cab.Seat(0.675f, 6.9f);

  // Moving parts: the mounting goes into the shell, the part is written at the origin.
  const kit::Shape controller = cab.Handle(kController, {.Reach = 0.12f, .KnobPaint = kit::Paint::KnobYellow});
  const kit::Shape reverser =
      cab.Handle(kReverser, {.Height = 0.03f, .Reach = 0.07f, .KnobPaint = kit::Paint::KnobRed});
  const kit::Shape toggle = cab.Toggle(kFuelPump, {});
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 46, .DegreesPerUnit = -26.7f, .Caption = "кгс/см²"};
  const kit::Shape needle = cab.Gauge(kBrakeGauge, 0.05f, pressure, {.Length = 0.045f});
  cab.Gauge(kPipeGauge, 0.05f, pressure, {.Length = 0.045f});  // the same needle model serves both
  const kit::Shape lamp = cab.Lamp(kAlarmLamp, {.Radius = 0.011f, .LitPaint = kit::Paint::LampRed});
  cab.Label(kit::Place(kit::Pose{{0.70f, 7.866f, 2.93f}, 20.5f}), 0.12f, "ТЦ   ТМ");
  kit::Shape shell = cab.ShellShape();
  shell.Add(cab.Glass());

  files.Model("cab_pult.dmd", shell);
  files.Model("kontroller.dmd", controller);
  files.Model("reversivka.dmd", reverser);
  files.Model("tumb.dmd", toggle);
  files.Model("strelka_black.dmd", needle);
  files.Model("pss.dmd", lamp);

  // The body, drawn in the same frame as the cab.
  const kit::Body body{.Length = 17.4f,
                       .Width = 3.0f,
                       .FrameZ = 1.4f,
                       .EavesZ = 4.25f,
                       .Cab = room,
                       .Diesel = true,
                       .Bogies = {-4.35f, 4.36f},
                       .Axles = 3,
                       .AxleSpacing = 2.2f,
                       .AxleZ = 0.81f,
                       .WheelRadius = 0.525f,
                       .Exhausts = {-1.0f, 0.8f},
                       .RoofFans = {-3.2f, 3.2f}};
  kit::BodyShapes shapes = kit::BuildBody(body);
  shapes.Body.Add(shapes.Roof);
  files.Model("kuzov.dmd", shapes.Body);
  files.Model("lights.dmd", kit::GlowModel({{-1.1f, 8.75f, 2.1f}, {1.1f, 8.75f, 2.1f}}, 0.9f));

  // Every texture the unit draws kit models with is the kit texture.
  files.Texture("cab_pult.tga", texture);
  files.Texture("kuzov.tga", texture);

  // Sounds.
  files.Sound("sample/diesel0.wav", kit::DieselSound(350, 0.0));
  files.Sound("sample/diesel1.wav", kit::DieselSound(500, 0.35));
  files.Sound("sample/diesel2.wav", kit::DieselSound(650, 0.7));
  files.Sound("sample/diesel3.wav", kit::DieselSound(750, 1.0));
  files.Sound("sample/diesel_beg.wav", kit::DieselStartSound(350));
  files.Sound("sample/diesel_end.wav", kit::DieselStopSound(350));
  files.Sound("sample/compressor.wav", kit::CompressorSound());
  files.Sound("sample/tifon.wav", kit::HornSound());
  files.Sound("sample/svistok.wav", kit::WhistleSound());
  files.Sound("sample/tumbler.wav", kit::ClickSound());

  // Pages: the machine-room plan and a panel page with its terminal strips.
  kit::Page plan(1600, 480);
  plan.BodyOutline({40, 150, 1520, 200});
  plan.CabArea({44, 154, 200, 192}, "Кабина 1");
  plan.CabArea({1356, 154, 200, 192}, "Кабина 2");
  plan.Equipment({300, 170, 380, 150}, "Дизель 14Д40");
  plan.Equipment({700, 170, 160, 150}, "Главный генератор");
  plan.Equipment({880, 170, 150, 70}, "Компрессор");
  plan.Equipment({880, 250, 150, 70}, "Топливный насос");
  plan.Equipment({1060, 170, 260, 150}, "Холодильник", 0x6a8aa0);
  plan.BogieOutline({100, 330, 560, 110});
  plan.BogieOutline({940, 330, 560, 110});
  files.Picture("machinnoe.bmp", plan.Canvas());
  files.Picture("tel.bmp", kit::BogiePicture(560, 100, 3));
  files.Picture("handbrake0.bmp", kit::HandbrakePicture(false));
  files.Picture("handbrake1.bmp", kit::HandbrakePicture(true));
  const auto lamps = kit::IndicatorLampPictures(0x40d040);
  for (int k = 0; k < 3; ++k)
    files.Picture("vent" + std::to_string(k + 1) + ".bmp", lamps[static_cast<std::size_t>(k)]);

  kit::Page panel(800, 600);
  panel.PanelBoard({40, 40, 720, 520});
  panel.Text(60, 60, "Панель аппаратов", 20, 0xf0f0e0);
  panel.TerminalStrips(PanelPins(), 2);
  files.Picture("panel.bmp", panel.Canvas());
}
