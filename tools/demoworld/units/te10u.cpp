// The 2TE10U's demo files: the cab with its desk and the moving parts at the places its drawing
// turns them, the bodies of both sections, the machine-room plan of both sections with the
// breaker panels, the battery switch and breaker pictures, the handbrake pictures it shares with
// the ChS4T, and its sounds (the diesel under rising load, its start valve and stop). The circuit
// diagram's picture comes from the circuit generator.
#include <string>
#include <vector>

#include "sim/locos/te10u/te10u_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace {

namespace kit = demoworld::kit;
using demoworld::Picture;
using kit::Paint;
using kit::Pose;

// Where the drawing draws its parts (at their animated angle 0).
const Pose kController{{0.396f, 7.197f, 3.159f}, -9};
const Pose kReverser{{0.396f, 7.195f, 3.174f}, -9, 0, 50};
const Pose kStartSwitch1{{0.578f, 7.415f, 3.318f}, -90};
const Pose kStartButton1{{0.623f, 7.409f, 3.322f}, -60};
const Pose kStartSwitch2{{0.752f, 7.415f, 3.318f}, -90};
const Pose kStartButton2{{0.799f, 7.409f, 3.322f}, -60};
const Pose kDeskToggles[] = {{{0.797f, 7.261f, 3.144f}, -39}, {{0.575f, 7.261f, 3.144f}, -39},
                             {{0.621f, 7.261f, 3.144f}, -39}, {{0.664f, 7.261f, 3.144f}, -39},
                             {{0.709f, 7.261f, 3.144f}, -39}, {{0.983f, 7.198f, 3.134f}, -39}};
constexpr float kGaugeRadius = 0.036f;
constexpr float kNeedleLength = 0.03f;

// A breaker of the panels, lever down (off) or up (on), on its black case.
Picture BreakerPicture(bool on) {
  Picture p(64, 159, 0x1c1c1c);
  p.Frame(0, 0, 64, 159, 0x606060, 3);
  p.Fill(20, 30, 24, 99, 0x303030);
  p.Fill(16, on ? 34 : 95, 32, 30, on ? 0xd0d0c8 : 0x909088);
  p.Text(8, 136, on ? "ВКЛ" : "ОТКЛ", 0xf0f0f0, 1);
  return p;
}

// The battery switch: a knife switch in or out.
Picture BatterySwitchPicture(bool on) {
  return kit::KnifeSwitchPicture(on, 56, 90, 0x3a3a34);
}

void WriteCab(kit::UnitFiles& files, kit::Texture& texture) {
  const kit::CabRoom room{.Back = 6.0f,
                          .Front = 7.95f,
                          .Floor = 2.35f,
                          .Ceiling = 4.3f,
                          .Sill = 3.35f,
                          .ScreenTop = 4.1f,
                          .SideFrom = 6.2f,
                          .SideTo = 7.4f};
  kit::Cab cab(texture, room);
  cab.Seat(0.675f, 6.6f);
  cab.Seat(-0.7f, 6.6f);
  // The desk: a top sloping under the handles and toggles, a panel leaning back under the
  // instruments. Its own model (pult.dmd) so the unit draws it with the desk texture.
  kit::Cab desk(texture, room);
  // The instrument panel leans back at the dials' 30 degrees, just behind the two rows of dials,
  // so that every dial face and the start switches above them stand in front of it.
  desk.Desk({{7.05f, 2.35f}, {7.05f, 3.12f}, {7.3426f, 3.1627f}, {7.4798f, 3.40f}, {7.95f, 3.40f}, {7.95f, 2.35f}},
            0.15f, 1.45f);

  const kit::Shape controller = desk.Handle(kController, {.Height = 0.04f, .Reach = 0.12f});
  const kit::Shape reverser = desk.Handle(kReverser, {.Height = 0.025f, .Reach = 0.08f, .KnobPaint = Paint::KnobRed});
  const kit::Shape toggle = desk.Toggle(kStartSwitch1, {});
  desk.Toggle(kStartSwitch2, {});
  for (const Pose& p : kDeskToggles) desk.Toggle(p, {});
  const kit::Shape button = desk.Button(kStartButton1, {.Radius = 0.01f});
  desk.Button(kStartButton2, {.Radius = 0.01f});

  const kit::Dial equalising{.Min = 0, .Max = 10, .ZeroAngle = 133, .DegreesPerUnit = -27, .Caption = "УР"};
  const kit::Dial reservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 130, .DegreesPerUnit = -16.8f, .Caption = "ГР ТМ"};
  const kit::Dial cylinder{.Min = 0, .Max = 10, .ZeroAngle = 130, .DegreesPerUnit = -16.8f, .Caption = "ТЦ"};
  const kit::Shape blackNeedle =
      desk.Gauge(kit::At(Te10uEqualisingGauge), kGaugeRadius, equalising, {.Length = kNeedleLength});
  desk.Gauge(kit::At(Te10uReservoirGauge), kGaugeRadius, reservoir, {.Length = kNeedleLength});
  desk.Gauge(kit::At(Te10uCylinderGauge), kGaugeRadius, cylinder, {.Length = kNeedleLength});
  const kit::Shape redNeedle = kit::NeedleModel({.Length = kNeedleLength, .NeedlePaint = Paint::KnobRed});

  const kit::Dial volts{.Min = 0, .Max = 150, .Major = 25, .Minor = 5, .ZeroAngle = 42.8f, .DegreesPerUnit = -0.58f};
  const kit::Dial generatorVolts{
      .Min = 0, .Max = 1000, .Major = 200, .Minor = 100, .ZeroAngle = 42.8f, .DegreesPerUnit = -0.086f, .Caption = "V"};
  const kit::Dial generatorAmps{.Min = 0,
                                .Max = 6000,
                                .Major = 1000,
                                .Minor = 500,
                                .ZeroAngle = 42.8f,
                                .DegreesPerUnit = -0.0143f,
                                .Caption = "A"};
  const kit::Shape meterNeedle = desk.Gauge(kit::At(Te10uMeters[0]), kGaugeRadius, volts, {.Length = kNeedleLength});
  desk.Gauge(kit::At(Te10uMeters[1]), kGaugeRadius, generatorVolts, {.Length = kNeedleLength});
  desk.Gauge(kit::At(Te10uMeters[2]), kGaugeRadius, generatorAmps, {.Length = kNeedleLength});
  // The lower row's two meters, whose needles the drawing holds at fixed angles: the first a
  // charging ammeter (its needle stands a little either side of zero), the second a voltmeter.
  const kit::Dial charging{
      .Min = -20, .Max = 20, .Major = 10, .Minor = 5, .ZeroAngle = 2.1f, .DegreesPerUnit = -3.5f, .Caption = "A"};
  desk.Gauge(kit::At(Te10uMeters[3]), kGaugeRadius, charging, {.Length = kNeedleLength});
  desk.Gauge(kit::At(Te10uMeters[4]), kGaugeRadius, volts, {.Length = kNeedleLength});
  const kit::Dial temperature{
      .Min = 0, .Max = 120, .Major = 20, .Minor = 10, .ZeroAngle = 112, .DegreesPerUnit = -1.77f, .Caption = "°C"};
  const kit::Shape thermometerNeedle =
      desk.Gauge(kit::At(Te10uThermometers[0]), kGaugeRadius, temperature, {.Length = kNeedleLength});
  for (int k = 1; k < 4; ++k)
    desk.Gauge(kit::At(Te10uThermometers[k]), kGaugeRadius, temperature, {.Length = kNeedleLength});
  const kit::Dial oil{.Min = 0, .Max = 6, .ZeroAngle = 69, .DegreesPerUnit = -21.2f, .Caption = "масло"};
  const kit::Shape oilNeedle = desk.Gauge(kit::At(Te10uOilGauges[0]), kGaugeRadius, oil, {.Length = kNeedleLength});
  desk.Gauge(kit::At(Te10uOilGauges[1]), kGaugeRadius, oil, {.Length = kNeedleLength});

  const kit::Shape lamp = cab.Lamp(kit::At(Te10uWallLamps[0]), {.Radius = 0.012f, .LitPaint = Paint::LampRed});
  cab.Lamp(kit::At(Te10uWallLamps[1]), {.Radius = 0.012f, .LitPaint = Paint::LampRed});
  // Lamps the drawing draws at the origin: their model carries their place.
  const kit::Shape pss = cab.LampInPlace(kit::At(Te10uVigilanceLamp), {.Radius = 0.012f});
  const kit::Shape pass =
      cab.LampInPlace(Pose{{1.2f, 7.5f, 3.5f}, 20}, {.Radius = 0.01f, .LitPaint = Paint::LampGreen});
  const kit::Shape eptS = cab.LampInPlace(Pose{{1.0f, 7.23f, 3.16f}, -9}, {.Radius = 0.008f});
  const kit::Shape eptP =
      cab.LampInPlace(Pose{{1.03f, 7.23f, 3.16f}, -9}, {.Radius = 0.008f, .LitPaint = Paint::LampRed});
  const kit::Shape eptT =
      cab.LampInPlace(Pose{{1.06f, 7.23f, 3.16f}, -9}, {.Radius = 0.008f, .LitPaint = Paint::LampRed});

  files.Model("cab.dmd", cab.ShellShape());
  files.Model("okna.dmd", cab.Glass());
  files.Model("pult.dmd", desk.ShellShape());
  files.Model("kontroller.dmd", controller);
  files.Model("reversivka.dmd", reverser);
  files.Model("tumbler.dmd", toggle);
  files.Model("knopka.dmd", button);
  files.Model("strelka_man_b.dmd", blackNeedle);
  files.Model("strelka_man_r.dmd", redNeedle);
  files.Model("strelka_amp1.dmd", meterNeedle);
  files.Model("strelka_temp.dmd", thermometerNeedle);
  files.Model("strelka_masl.dmd", oilNeedle);
  files.Model("lamp.dmd", lamp);
  files.Model("pss.dmd", kit::Frames({pss, pss}));
  files.Model("propusk.dmd", pass);
  files.Model("lamp_ept_s.dmd", eptS);
  files.Model("lamp_ept_p.dmd", eptP);
  files.Model("lamp_ept_t.dmd", eptT);
  // The headlight above the windscreen and the buffer-beam lamps.
  files.Model("lights.dmd", kit::GlowModel({{0, 8.3f, 4.35f}, {-1.1f, 8.75f, 2.3f}, {1.1f, 8.75f, 2.3f}}, 0.9f));
}

void WriteBodies(kit::UnitFiles& files) {
  // The wheelsets the drawing places at y = 6.194, 4.349, 2.504 and -2.712, -4.557, -6.402.
  for (const bool first : {true, false}) {
    const kit::Body body{.Length = 16.9f,
                         .Width = 3.08f,
                         .FrameZ = 1.45f,
                         .EavesZ = 4.35f,
                         .CabFront = true,
                         .CabRear = false,
                         .Cab = kit::CabRoom{.Back = 6.0f, .Front = 7.95f, .Floor = 2.35f, .Ceiling = 4.3f},
                         .Diesel = true,
                         .Bogies = {4.349f, -4.557f},
                         .Axles = 3,
                         .AxleSpacing = 1.845f,
                         .AxleZ = 0.55f,
                         .WheelRadius = 0.525f,
                         .Exhausts = {-2.5f},
                         .RoofFans = {-5.5f}};
    kit::BodyShapes shapes = kit::BuildBody(body);
    shapes.Body.Add(shapes.Roof);
    files.Model(first ? "2te10u_a.dmd" : "2te10u_b.dmd", shapes.Body);
  }
}

// The machine room of both sections (page 1): section 1 in the upper half, section 2 turned
// round below it; the bogies, handbrakes, cocks, battery switches and panel hot spots at the
// places the unit registers them.
void WritePlan(kit::UnitFiles& files) {
  files.PanelPage("machinnoe.bmp", 1320, 960);

  // The breaker panels (pages 2 and 4; sections 2 and 3, 5 reuse them).
  for (const char* file : {"azv_panel1.bmp", "azv_panel2.bmp"}) files.PanelPage(file, 320, 320);
  files.Picture("rub_ab_0.bmp", BatterySwitchPicture(false));
  files.Picture("rub_ab_1.bmp", BatterySwitchPicture(true));
  files.Picture("azv1a.bmp", BreakerPicture(false));
  files.Picture("azv1b.bmp", BreakerPicture(true));
  kit::WriteChs4tHandbrakePictures(files);
}

void WriteSounds(kit::UnitFiles& files) {
  files.Sound("tep70/ezda.wav", kit::RunningSound());
  files.Sound("motor.wav", kit::MotorWhineSound());
  files.Sound("perestuk.wav", kit::RailJointSound());
  files.Sound("2te10u/brake_scr.wav", kit::SquealSound(2400));
  files.Sound("2te10u/compr.wav", kit::CompressorSound());
  files.Sound("2te10u/oil_valve_start.wav", kit::DieselStartSound(270, 10));
  files.Sound("2te10u/stop.wav", kit::DieselStopSound(270, 10));
  files.Sound("2te10u/svistok.wav", kit::WhistleSound());
  files.Sound("2te10u/tifon.wav", kit::HornSound());
  files.Sound("2te10u/tumbler.wav", kit::ClickSound());
  files.Sound("2te10u/ventil.wav", kit::AirHissSound(0.4));
  // The diesel at idle and under rising load (positions 3 to 15).
  for (const int position : {0, 3, 6, 9, 12, 15}) {
    const double rpm = position == 0 ? 270.0 : 42.0 * position + 226.0;
    files.Sound("2te10u/pos/diesel" + std::to_string(position) + ".wav",
                kit::DieselSound(rpm, position / 15.0, 10, true));
  }
}

}  // namespace

DEMOWORLD_STEP(511, UnitTe10u) {
  kit::UnitFiles files(out, "2te10u", {"001", "002"});
  kit::Texture texture(kit::Palette{.Body = 0x2a5a3a, .Stripe = 0xe0c050, .Roof = 0x4e5652, .Desk = 0x5a6a70});
  WriteCab(files, texture);
  WriteBodies(files);
  for (const char* name : {"cab.bmp", "kuzov.bmp", "okna.tga", "pult.bmp"}) files.Texture(name, texture);
  WritePlan(files);
  WriteSounds(files);
}
