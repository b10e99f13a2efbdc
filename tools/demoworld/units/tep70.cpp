// The TEP70's demo files: its cab with the desk the driver faces, the controller, reverser,
// toggle switches, gauges and lamps at the places its drawing draws them; the six-axle passenger
// body; the headlight glow; the machine-room plan with its handbrakes and cocks; its sounds.
#include <string>
#include <vector>

#include "sim/locos/tep70/tep70_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace {

namespace kit = demoworld::kit;
using kit::Paint;
using kit::Pose;

// Where the TEP70's drawing draws its parts (at their animated angle 0), in its cab frame: the
// unit's table of cab places.
const kit::Place kController = kit::At(Tep70Controller);    // turned by RotateZ 20.3 x notch
const kit::Place kReverser = kit::At(Tep70Reverser);        // turned by RotateZ 20 x direction
const kit::Place kFuelPump = kit::At(Tep70FuelPumpSwitch);  // turned by RotateX 60 x position - 30
const kit::Place kTraction = kit::At(Tep70TractionSwitch);
const kit::Place kCylinderGauge = kit::At(Tep70CylinderGauge);
const kit::Place kReservoirGauge = kit::At(Tep70ReservoirGauge);  // with the brake pipe's red needle
const kit::Place kEqualisingGauge = kit::At(Tep70EqualisingGauge);
const kit::Place kLoadGauge = kit::At(Tep70Ammeters[0]);
const kit::Place kAmmeter2 = kit::At(Tep70Ammeters[1]);
const kit::Place kAmmeter3 = kit::At(Tep70Ammeters[2]);
const kit::Place kWaterGauge1 = kit::At(Tep70Thermometers[0]);
const kit::Place kWaterGauge2 = kit::At(Tep70Thermometers[1]);
const kit::Place kOilGauge1 = kit::At(Tep70OilGauges[0]);
const kit::Place kOilGauge2 = kit::At(Tep70OilGauges[1]);

// The lamps the drawing draws at the cab origin: their models carry these places, on the
// gauge panel above the dials.
const Pose kVigilanceLamp{{0.45f, 10.15f, 2.94f}, 20};
const Pose kRepeatLamp{{0.50f, 10.15f, 2.94f}, 20};
const Pose kDieselLamp{{0.60f, 10.15f, 2.94f}, 20};
const Pose kEptOnLamp{{0.78f, 10.15f, 2.94f}, 20};
const Pose kEptLapLamp{{0.83f, 10.15f, 2.94f}, 20};
const Pose kEptBrakeLamp{{0.88f, 10.15f, 2.94f}, 20};

constexpr float kGaugeRadius = 0.05f;
constexpr float kSmallGaugeRadius = 0.03f;
constexpr float kNeedleLength = 0.042f;

// The lamp panel the cab has in place of the safety device's housing: a dark box with three
// lenses, placed where the recorder stands.
kit::Shape LampPanel() {
  kit::Shape panel;
  panel.Box({1.05f, 10.12f, 2.93f}, {1.20f, 10.17f, 3.0f}, Paint::Panel);
  const kit::Shape lens = kit::LampModel({.Radius = 0.012f, .LitPaint = Paint::LampOff});
  for (const float x : {1.08f, 1.125f, 1.17f}) panel.Add(lens, kit::Place(Pose{{x, 10.115f, 2.965f}}));
  return panel;
}

// The bracket the safety device's housing stands on: from the stand's top (z 2.8) up to the
// housing's underside, turned with the housing.
kit::Shape KlubMounting() {
  kit::Shape block;
  block.Box({-0.125f, 0.0f, -0.066f}, {0.11f, 0.11f, 0.095f}, Paint::DarkSteel);
  kit::Shape bracket;
  bracket.Add(block, kit::At(Tep70KlubUnit));
  return bracket;
}

// The desk's backlight: a thin lit strip over the dials.
kit::Shape Backlight() {
  kit::Shape strip;
  strip.Plate(kit::Place(Pose{{0.68f, 10.165f, 2.905f}, 20}), 0.72f, 0.008f, Paint::LampWhite);
  return strip;
}

}  // namespace

DEMOWORLD_STEP(512, UnitTep70) {
  kit::UnitFiles files(out, "tep70", demoworld::LocoNumbers("tep70"));
  kit::Texture texture(kit::Palette{.Body = 0x9a2e2a, .Stripe = 0xe8d49a, .Roof = 0x5a5e62, .Desk = 0x5a7070});

  // ---- The cab: the drawing lifts the cab by 0.3 m, so the driver's eye (0.75, 9.0, 3.53)
  // stands at 3.23 in this frame, facing the desk ----
  const kit::CabRoom room{.Back = 7.9f,
                          .Front = 10.4f,
                          .Floor = 2.0f,
                          .Ceiling = 4.35f,
                          .Sill = 3.1f,
                          // A windscreen reaching above the top of the view would show sky there:
                          // its header and the ceiling close the view's top.
                          .ScreenTop = 3.95f,
                          .SideFrom = 8.4f,
                          .SideTo = 9.8f,
                          .SideSill = 3.05f,
                          .SideTop = 4.0f};
  kit::Cab cab(texture, room);
  // The driver's desk: a flat top under the handles and switches, a strip sloping by 33 degrees
  // under the small dials, a panel leaning back by 20 degrees under the large ones.
  cab.Desk({{9.55f, 2.0f},
            {9.55f, 2.67f},
            {9.97f, 2.67f},
            {10.075f, 2.738f},
            {10.118f, 2.86f},
            {10.16f, 2.975f},
            {10.4f, 2.975f},
            {10.4f, 2.0f}},
           0.2f, 1.05f);
  // Right of it, the stand of the brake valves and the safety device.
  cab.Desk({{9.3f, 2.0f}, {9.3f, 2.8f}, {10.4f, 2.8f}, {10.4f, 2.0f}}, 1.05f, 1.45f);
  // The assistant's desk.
  cab.Desk({{9.7f, 2.0f}, {9.7f, 2.75f}, {10.4f, 2.9f}, {10.4f, 2.0f}}, -1.45f, -0.2f);
  cab.Seat(0.75f, 9.05f);
  cab.Seat(-0.75f, 9.05f);

  const kit::Shape controller =
      cab.Handle(kController, {.Height = 0.04f, .Reach = 0.1f, .Knob = 0.018f, .KnobPaint = Paint::KnobBlack});
  const kit::Shape reverser =
      cab.Handle(kReverser, {.Height = 0.06f, .Reach = 0.06f, .Knob = 0.012f, .KnobPaint = Paint::KnobRed});
  const kit::Shape toggle = cab.Toggle(kFuelPump, {});
  cab.Toggle(kTraction, {});

  const kit::Dial cylinder{.Min = 0, .Max = 6, .ZeroAngle = 134, .DegreesPerUnit = -27.25f, .Caption = "ТЦ"};
  const kit::Dial reservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 131, .DegreesPerUnit = -16.9f, .Caption = "ГР  ТМ"};
  const kit::Dial equalising{.Min = 0, .Max = 10, .ZeroAngle = 133, .DegreesPerUnit = -27, .Caption = "УР"};
  const kit::Dial load{.Min = 0, .Max = 10, .ZeroAngle = 111, .DegreesPerUnit = -22, .Caption = "кА"};
  const kit::Dial water{
      .Min = 0, .Max = 120, .Major = 20, .Minor = 10, .ZeroAngle = 70, .DegreesPerUnit = -1.2f, .Caption = "°C"};
  const kit::Dial oil{
      .Min = 0, .Max = 1, .Major = 0.5f, .Minor = 0.1f, .ZeroAngle = 62.5f, .DegreesPerUnit = -35, .Caption = "МПа"};
  const kit::Shape blackNeedle = cab.Gauge(kCylinderGauge, kGaugeRadius, cylinder, {.Length = kNeedleLength});
  cab.Gauge(kReservoirGauge, kGaugeRadius, reservoir, {.Length = kNeedleLength});
  cab.Gauge(kEqualisingGauge, kGaugeRadius, equalising, {.Length = kNeedleLength});
  const kit::Shape redNeedle = kit::NeedleModel({.Length = kNeedleLength, .NeedlePaint = Paint::KnobRed});
  const kit::Shape ammeterNeedle = cab.Gauge(kLoadGauge, kGaugeRadius, load, {.Length = kNeedleLength});
  cab.Gauge(kAmmeter2, kGaugeRadius, load, {.Length = kNeedleLength});
  cab.Gauge(kAmmeter3, kGaugeRadius, load, {.Length = kNeedleLength});
  const kit::Shape waterNeedle = cab.Gauge(kWaterGauge1, kSmallGaugeRadius, water, {.Length = 0.025f});
  cab.Gauge(kWaterGauge2, kSmallGaugeRadius, water, {.Length = 0.025f});
  const kit::Shape oilNeedle = cab.Gauge(kOilGauge1, kSmallGaugeRadius, oil, {.Length = 0.025f});
  cab.Gauge(kOilGauge2, kSmallGaugeRadius, oil, {.Length = 0.025f});

  files.Model("cab.dmd", cab.ShellShape());
  files.Model("okna.dmd", cab.Glass());
  // The desk stands in the cab shell; its own model is the footrest under it.
  kit::Shape footrest;
  footrest.Box({0.3f, 9.35f, 2.0f}, {1.0f, 9.55f, 2.12f}, Paint::DarkSteel);
  files.Model("pult.dmd", footrest);
  files.Model("kontroller.dmd", controller);
  files.Model("reversivka.dmd", reverser);
  files.Model("tumb.dmd", toggle);
  files.Model("tumbler1.dmd", toggle);
  files.Model("strelka_black.dmd", blackNeedle);
  files.Model("strelka_red.dmd", redNeedle);
  files.Model("strelka_amp.dmd", ammeterNeedle);
  files.Model("strelka_temp.dmd", waterNeedle);
  files.Model("strelka_davl.dmd", oilNeedle);
  files.Model("pss.dmd", cab.LampInPlace(kVigilanceLamp, {.Radius = 0.011f, .LitPaint = Paint::LampRed}));
  files.Model("propusk.dmd", cab.LampInPlace(kRepeatLamp, {.Radius = 0.011f, .LitPaint = Paint::LampYellow}));
  files.Model("lamp_zb.dmd", cab.LampInPlace(kDieselLamp, {.Radius = 0.011f, .LitPaint = Paint::LampRed}));
  files.Model("lamp_ept_s.dmd", cab.LampInPlace(kEptOnLamp, {.Radius = 0.011f, .LitPaint = Paint::LampGreen}));
  files.Model("lamp_ept_p.dmd", cab.LampInPlace(kEptLapLamp, {.Radius = 0.011f, .LitPaint = Paint::LampYellow}));
  files.Model("lamp_ept_t.dmd", cab.LampInPlace(kEptBrakeLamp, {.Radius = 0.011f, .LitPaint = Paint::LampRed}));
  files.Model("podsvetka.dmd", Backlight());
  files.Model("bil_pom_krep.dmd", KlubMounting());
  files.Model("pss_lamps.dmd", LampPanel());

  // ---- The body: a six-axle passenger diesel of 21.6 m on two three-axle bogies round the
  // wheelsets the unit draws at y = +-4.067, +-6.079, +-8.42, the exhaust where the smoke rises ----
  const kit::Body body{.Length = 21.6f,
                       .Width = 3.1f,
                       .FrameZ = 1.45f,
                       .EavesZ = 4.5f,
                       .Cab = room,
                       .Diesel = true,
                       .Bogies = {-6.24f, 6.24f},
                       .Axles = 3,
                       .AxleSpacing = 2.18f,
                       .AxleZ = 0.6f,
                       .WheelRadius = 0.6f,
                       .Exhausts = {1.5f},
                       .RoofFans = {-4.5f, -2.5f},
                       .SideWindows = 5};
  kit::BodyShapes shapes = kit::BuildBody(body);
  shapes.Body.Add(shapes.Roof);
  files.Model("kuzov.dmd", shapes.Body);
  // The headlight above the windscreen and the two buffer-beam lamps.
  files.Model("lights.dmd", kit::GlowModel({{0, 10.85f, 4.45f}, {-1.1f, 10.85f, 1.9f}, {1.1f, 10.85f, 1.9f}}, 0.9f));
  for (const char* name : {"kuzov.bmp", "cab.bmp", "pult.bmp", "okna.tga"}) files.Texture(name, texture);

  // ---- The machine-room plan (page 1) ----
  files.PanelPage("machinnoe.bmp", 1440, 360);
  kit::WriteVl82HandbrakePictures(files);

  // ---- Sounds: the diesel at idle and under load with its turbo, its start and stop, the
  // priming pump, the compressor, whistle and horn, switch and valve, brakes and rails ----
  files.Sound("tep70/ezda.wav", kit::RunningSound());
  files.Sound("perestuk.wav", kit::RailJointSound());
  files.Sound("brake_scr.wav", kit::SquealSound());
  files.Sound("tep70/diesel0.wav", kit::DieselSound(350, 0.0, 16, false));
  files.Sound("tep70/diesel_4.wav", kit::DieselSound(650, 0.8, 16, false));
  files.Sound("m62/diesel2.wav", kit::DieselSound(575, 0.7, 12, true));
  files.Sound("tep70/diesel_turbo.wav", kit::TurboSound(1900));
  files.Sound("tep70/diesel_start.wav", kit::DieselStartSound(350, 16));
  files.Sound("tep70/diesel_end.wav", kit::DieselStopSound(350, 16));
  files.Sound("tep70/prokachka.wav", kit::PumpSound(22));
  files.Sound("tep70/compressor.wav", kit::CompressorSound(8));
  files.Sound("tep70/svistok.wav", kit::WhistleSound(1350));
  files.Sound("tep70/tifon.wav", kit::HornSound(290));
  files.Sound("tep70/tumbler.wav", kit::ClickSound());
  files.Sound("tep70/ventil.wav", kit::RelaySound());
}
