// The M62's demo files: its cab with the desk the driver faces, the handwheel, reverser, fuel-pump
// switch, gauges and lamps at the places its drawing turns them; the six-axle body; the headlight
// glow; the machine-room plan with its bogies, handbrakes and cocks; the diagram sheet of its
// stub; its sounds.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace {

namespace kit = demoworld::kit;
using kit::Paint;
using kit::Pose;

// Where the M62's drawing draws its parts (at their animated angle 0).
const Pose kController{{0.699f, 7.651f, 2.722f}, -23};  // turned by RotateZ 20.3 x notch
const Pose kReverser{{0.616f, 7.633f, 2.727f}, -23};    // turned by RotateZ 30 x direction
const Pose kFuelPump{{0.914f, 7.531f, 2.675f}, -23};    // turned by RotateX 60 x position - 50
const Pose kCylinderGauge{{0.624f, 7.829f, 2.836f}, 20.5f};
const Pose kReservoirGauge{{0.767f, 7.834f, 2.852f}, 20.5f};  // with the brake pipe's red needle
const Pose kEqualisingGauge{{0.917f, 7.827f, 2.832f}, 20.5f};
const Pose kCylinderLamp{{0.845f, 7.814f, 2.799f}, 20.5f};
const Pose kVigilanceLamp{{1.026f, 7.887f, 2.862f}, 10.5f};
const Pose kRepeatLamp{{0.984f, 7.651f, 2.724f}, 67};

constexpr float kGaugeRadius = 0.05f;
constexpr float kNeedleLength = 0.042f;

// The controller is a handwheel: a rim on three spokes round the shaft, its grip on the rim.
kit::Shape HandwheelAt(kit::Cab& cab) {
  constexpr float kRim = 0.085f, kHeight = 0.035f;
  kit::Shape wheel = cab.Handle(
      kController,
      {.Height = kHeight, .Reach = kRim, .Knob = 0.016f, .KnobPaint = Paint::KnobBlack, .ArmPaint = Paint::DarkSteel});
  constexpr int kSegments = 16;
  for (int k = 0; k < kSegments; ++k) {
    const double a0 = 2 * std::numbers::pi * k / kSegments, a1 = 2 * std::numbers::pi * (k + 1) / kSegments;
    wheel.Bar({static_cast<float>(kRim * std::sin(a0)), static_cast<float>(-kRim * std::cos(a0)), kHeight},
              {static_cast<float>(kRim * std::sin(a1)), static_cast<float>(-kRim * std::cos(a1)), kHeight}, 0.012f,
              Paint::DarkSteel);
  }
  for (const double a : {2 * std::numbers::pi / 3, 4 * std::numbers::pi / 3})
    wheel.Bar({0, 0, kHeight},
              {static_cast<float>(kRim * std::sin(a)), static_cast<float>(-kRim * std::cos(a)), kHeight}, 0.01f,
              Paint::DarkSteel);
  return wheel;
}

// The bogie of the plan page: a frame with three axle boxes at the places the unit draws its
// wheelsets (61, 267 and 465 pixels from the bogie's left edge, 64 below its top), on the keyed
// blue.
demoworld::Picture PlanBogie() {
  demoworld::Picture p(530, 100, 0x0000FF);
  p.Fill(8, 22, 514, 18, 0x34383a);  // frame
  for (const int x : {61, 267, 465}) {
    p.Fill(x - 16, 40, 32, 14, 0x4a4e52);                                 // axle box over the wheel
    for (int y = 24; y < 38; y += 4) p.Fill(x - 30, y, 10, 2, 0x8a8e90);  // springs
  }
  p.Fill(250, 8, 34, 14, 0x34383a);  // bolster
  return p;
}

}  // namespace

DEMOWORLD_STEP(510, UnitM62) {
  kit::UnitFiles files(out, "m62", {"001", "002"});
  kit::Texture texture(kit::Palette{.Body = 0x3a6e3e, .Stripe = 0xe6c65a, .Roof = 0x4e5652, .Desk = 0x5a7070});

  // ---- The cab: the driver sits at (0.675, 6.71) with the eye at 3.35 m, facing the desk ----
  const kit::CabRoom room{.Back = 6.0f,
                          .Front = 8.0f,
                          .Floor = 2.15f,
                          .Ceiling = 4.15f,
                          .Sill = 3.05f,
                          .ScreenTop = 3.85f,
                          .SideFrom = 6.4f,
                          .SideTo = 7.5f};
  kit::Cab cab(texture, room);
  // The driver's desk: a top sloping by 23 degrees under the handles and a panel leaning back by
  // 21 degrees under the gauges.
  cab.Desk(
      {{7.40f, 2.15f}, {7.40f, 2.62f}, {7.45f, 2.637f}, {7.812f, 2.79f}, {7.90f, 3.02f}, {8.0f, 3.02f}, {8.0f, 2.15f}},
      0.1f, 1.0f);
  // Right of it, under the brake valves, the lamp panel leaning back by 10.5 degrees.
  cab.Desk({{7.50f, 2.15f}, {7.50f, 2.70f}, {7.876f, 2.80f}, {7.904f, 2.95f}, {8.0f, 2.95f}, {8.0f, 2.15f}}, 1.0f,
           1.4f);
  // The assistant's desk.
  cab.Desk({{7.55f, 2.15f}, {7.55f, 2.75f}, {8.0f, 2.9f}, {8.0f, 2.15f}}, -1.4f, 0.1f);
  cab.Seat(0.675f, 6.9f);
  cab.Seat(-0.7f, 6.9f);

  const kit::Shape controller = HandwheelAt(cab);
  const kit::Shape reverser = cab.Handle(kReverser, {.Height = 0.03f, .Reach = 0.07f, .KnobPaint = Paint::KnobRed});
  const kit::Shape toggle = cab.Toggle(kFuelPump, {});

  const kit::Dial cylinder{.Min = 0, .Max = 6, .ZeroAngle = 46, .DegreesPerUnit = -26.7f, .Caption = "ТЦ"};
  const kit::Dial reservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 46, .DegreesPerUnit = -16.9f, .Caption = "ГР  ТМ"};
  const kit::Dial equalising{.Min = 0, .Max = 10, .ZeroAngle = 42, .DegreesPerUnit = -24, .Caption = "УР"};
  const kit::Shape blackNeedle = cab.Gauge(kCylinderGauge, kGaugeRadius, cylinder, {.Length = kNeedleLength});
  cab.Gauge(kReservoirGauge, kGaugeRadius, reservoir, {.Length = kNeedleLength});
  cab.Gauge(kEqualisingGauge, kGaugeRadius, equalising, {.Length = kNeedleLength});
  const kit::Shape redNeedle = kit::NeedleModel({.Length = kNeedleLength, .NeedlePaint = Paint::KnobRed});

  // One lamp model drawn at three places: the brake cylinder, the vigilance alarm, the repeat.
  const kit::Shape lamp = cab.Lamp(kCylinderLamp, {.Radius = 0.011f, .LitPaint = Paint::LampRed});
  cab.Lamp(kVigilanceLamp, {.Radius = 0.011f, .LitPaint = Paint::LampRed});
  cab.Lamp(kRepeatLamp, {.Radius = 0.011f, .LitPaint = Paint::LampRed});

  kit::Shape shell = cab.ShellShape();
  shell.Add(cab.Glass());
  files.Model("cab_pult.dmd", shell);
  files.Model("kontroller.dmd", controller);
  files.Model("reversivka.dmd", reverser);
  files.Model("tumb.dmd", toggle);
  files.Model("strelka_black.dmd", blackNeedle);
  files.Model("strelka_red.dmd", redNeedle);
  files.Model("pss.dmd", lamp);

  // ---- The body: 17.4 m, cabs at both ends, two three-axle bogies round the wheelsets the unit
  // draws at y = +-2.2, +-4.36, +-6.56, the exhaust where the smoke rises (y = -3) ----
  const kit::Body body{.Length = 17.4f,
                       .Width = 3.0f,
                       .FrameZ = 1.4f,
                       .EavesZ = 4.25f,
                       .Cab = room,
                       .Diesel = true,
                       .Bogies = {-4.35f, 4.375f},
                       .Axles = 3,
                       .AxleSpacing = 2.2f,
                       .AxleZ = 0.81f,
                       .WheelRadius = 0.625f,
                       .Exhausts = {-3.0f},
                       .RoofFans = {-4.9f}};
  kit::BodyShapes shapes = kit::BuildBody(body);
  shapes.Body.Add(shapes.Roof);
  files.Model("kuzov.dmd", shapes.Body);
  // The headlight above the windscreen and the two buffer-beam lamps.
  files.Model("lights.dmd", kit::GlowModel({{0, 8.25f, 4.05f}, {-1.1f, 8.75f, 2.15f}, {1.1f, 8.75f, 2.15f}}, 0.9f));
  files.Texture("cab_pult.tga", texture);
  files.Texture("kuzov.tga", texture);

  // ---- The machine-room plan (page 1) ----
  files.PanelPage("machinnoe.bmp", 1600, 480);
  files.Picture("tel.bmp", PlanBogie());
  kit::WriteVl82HandbrakePictures(files);

  // ---- The diagram sheet: the stub's one wire on the viewer's paper ----
  // The unit's diagram is one element: control wire 4051, fed by itself and feeding nothing,
  // drawn as five pieces low on the sheet. The sheet covers the screen; its head (where the viewer
  // opens it) says what the sheet holds and where, and the wire is drawn with its terminals and
  // its number.
  constexpr std::uint32_t kInk = 0x000000, kNote = 0x303040;
  kit::Page sheet(1024, 1480, 0xFFEEEE);
  demoworld::Picture& paper = sheet.Canvas();
  paper.Frame(16, 16, 992, 1448, kInk, 2);
  sheet.Text(40, 40, "М62. Схема цепей управления", 24, kInk);
  sheet.Text(40, 84, "На схеме одна цепь: провод 4051 (внизу листа, у левого края).", 16, kNote);
  sheet.Text(40, 110, "Лист прокручивается стрелками или мышью у края экрана, колесо мыши увеличивает.", 16, kNote);
  // A guide from the head down to the wire.
  for (int y = 150; y < 1300; y += 24) paper.Line(60, y, 60, y + 12, kNote, 2);
  paper.Line(60, 1300, 52, 1288, kNote, 2);
  paper.Line(60, 1300, 68, 1288, kNote, 2);
  // The wire where the viewer draws it, its two terminals and its number.
  const std::array<std::array<int, 4>, 5> wires{{{133, 1376, 148, 1376},
                                                 {141, 1376, 141, 1365},
                                                 {180, 1365, 141, 1365},
                                                 {180, 1365, 180, 1441},
                                                 {180, 1441, 203, 1441}}};
  for (const auto& w : wires) paper.Line(w[0], w[1], w[2], w[3], kInk, 2);
  for (const auto& [x, y] : {std::pair{129, 1376}, std::pair{207, 1441}}) {
    paper.Disc(x, y, 5, kInk);
    paper.Disc(x, y, 3, 0xFFEEEE);
  }
  sheet.Text(146, 1342, "4051", 14, kInk);
  sheet.Text(92, 1396, "Х1", 14, kInk);
  sheet.Text(216, 1448, "Х2", 14, kInk);
  sheet.Text(240, 1380, "Провод 4051: питается сам от себя, нагрузки нет.", 16, kNote);
  files.Picture("sch_m62.bmp", sheet.Canvas());

  // ---- Sounds: the diesel at idle and under the three notch groups, its start and stop, the
  // priming pump, the compressor, whistle and horn, the brakes and the rails ----
  files.Sound("ezda.wav", kit::RunningSound());
  files.Sound("perestuk.wav", kit::RailJointSound());
  files.Sound("m62/brake_scr.wav", kit::SquealSound(2400));
  files.Sound("m62/diesel0.wav", kit::DieselSound(400, 0.0, 12, true));
  files.Sound("m62/diesel1.wav", kit::DieselSound(450, 0.35, 12, true));
  files.Sound("m62/diesel2.wav", kit::DieselSound(575, 0.7, 12, true));
  files.Sound("m62/diesel3.wav", kit::DieselSound(700, 1.0, 12, true));
  files.Sound("m62/diesel_beg.wav", kit::DieselStartSound(400));
  files.Sound("m62/diesel_end.wav", kit::DieselStopSound(400));
  files.Sound("m62/topl_nasos.wav", kit::PumpSound());
  files.Sound("m62/compressor.wav", kit::CompressorSound());
  files.Sound("m62/svistok.wav", kit::WhistleSound());
  files.Sound("m62/tifon.wav", kit::HornSound());
}
