// The ChS7's demo files: the cab with its moving parts where the unit's drawing places them, the
// bodies and roofs of both sections, the wiper, the sounds, the machine-room plan and its small
// pictures.
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "sim/locos/chs7/chs7_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

using kit::At;

// The cab's drawing frame stands 0.3 above the section's: the parts below are placed in it, and
// section 1's body and roof (drawn in it) are built 0.3 lower than section 2's.
constexpr float kCabLift = 0.3f;

const kit::CabRoom kCabRoom{.Left = -1.45f,
                            .Right = 1.45f,
                            .Back = 5.6f,
                            .Front = 8.0f,
                            .Floor = 2.1f,
                            .Ceiling = 4.25f,
                            .Sill = 3.15f,
                            .ScreenTop = 3.95f,
                            .ScreenLean = 0.2f,
                            .SideFrom = 6.3f,
                            .SideTo = 7.5f,
                            .SideSill = 3.2f,
                            .SideTop = 3.9f};

struct CabModels {
  kit::Shape shell, glass, desk, controller, reverser, bracket, rotary, limb, ampNeedle, pressureNeedle, eptOn, eptLap,
      eptBrake, lampZero, lampRunning, lampSeries, lampSeriesParallel, lampParallel, deskLight, combinedCock,
      wiperValve, vigilanceRepeat, vigilanceAlarm;
};

CabModels BuildCab(kit::Texture& texture) {
  kit::Cab cab(texture, kCabRoom);
  // The desk: the switch shelf rising gently toward the instrument panel, which leans back; the
  // right wing under the pressure gauges a little lower and nearer.
  // The desk top carries the handles, dials and rotary switches (sloping by 8 to 9 degrees as
  // they do); the instrument panel rises from it a centimetre behind the meters' plane (tilted 32
  // back, through the row at y 7.472, z 3.161), so every dial face stands clear of it. On the
  // right the desk stops lower: the pressure gauges have a board of their own.
  cab.Desk({{7.0f, 2.1f}, {7.0f, 3.0f}, {7.15f, 3.052f}, {7.45f, 3.107f}, {7.571f, 3.30f}, {7.9f, 3.32f}, {7.9f, 2.1f}},
           -0.75f, 0.78f);
  cab.Desk({{6.8f, 2.1f}, {6.8f, 2.95f}, {7.2f, 3.0f}, {7.30f, 3.03f}, {7.9f, 3.03f}, {7.9f, 2.1f}}, 0.78f, 1.42f);
  cab.Box({1.26f, 7.25f, 3.0f}, {1.33f, 7.30f, 3.2f}, kit::Paint::Desk);  // the wiper valve's column
  cab.Seat(0.6f, 6.0f);

  CabModels c;
  // Handles turned about Z, leaning with the shelf.
  c.controller = cab.Handle(At(0.464f, 7.23f, 3.048f, -8.2f),
                            {.Height = 0.05f, .Reach = 0.12f, .KnobPaint = kit::Paint::KnobBlack});
  c.reverser =
      cab.Handle(At(0.273f, 7.223f, 3.06f, -8.2f), {.Height = 0.03f, .Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed});

  // Rotary switches: 45 degrees a position.
  const kit::Rotary rotary{.Radius = 0.016f, .Grip = 0.04f, .Marks = {-45, 0, 45, 90}};
  const std::array<std::array<float, 3>, 10> rotaries = {{{-0.052f, 7.367f, 3.097f},
                                                          {-0.052f, 7.263f, 3.081f},
                                                          {-0.134f, 7.367f, 3.097f},
                                                          {-0.134f, 7.263f, 3.081f},
                                                          {-0.216f, 7.367f, 3.097f},
                                                          {-0.216f, 7.263f, 3.081f},
                                                          {0.726f, 7.367f, 3.097f},
                                                          {-0.216f, 7.158f, 3.064f},
                                                          {0.06f, 7.158f, 3.064f},
                                                          {-0.468f, 7.263f, 3.081f}}};
  for (const auto& r : rotaries) c.rotary = cab.Rotary(At(r[0], r[1], r[2], -8.8f), rotary);

  // The breaker dials on the shelf and two fixed dials on the panel.
  c.limb = cab.Limb(At(0.027f, 7.303f, 3.08f, -8.8f), {});
  cab.Limb(At(0.089f, 7.303f, 3.08f, -8.8f), {});
  cab.Limb(At(-0.582f, 7.47f, 3.161f, -57.5f), {});
  cab.Limb(At(-0.267f, 7.47f, 3.161f, -57.5f), {});

  // The meter row on the panel: RotateX 32, the needle turned by RotateY 119 - k x value.
  const kit::Needle amp{.Length = 0.035f, .Tail = 0.008f, .NeedlePaint = kit::Paint::Black};
  // The meters' dials in the order of the row.
  struct Meter {
    kit::Dial dial;
  };
  const Meter meters[] = {
      {{.Min = 0, .Max = 80, .Major = 20, .Minor = 10, .ZeroAngle = 119, .DegreesPerUnit = -2.4f, .Caption = "В"}},
      {{.Min = 0, .Max = 4, .Major = 1, .Minor = 0.5f, .ZeroAngle = 119, .DegreesPerUnit = -60, .Caption = "кВ"}},
      {{.Min = 0, .Max = 1000, .Major = 250, .Minor = 50, .ZeroAngle = 119, .DegreesPerUnit = -0.242f, .Caption = "А"}},
      {{.Min = 0, .Max = 1000, .Major = 250, .Minor = 50, .ZeroAngle = 119, .DegreesPerUnit = -0.242f, .Caption = "А"}},
      {{.Min = 0, .Max = 1000, .Major = 250, .Minor = 50, .ZeroAngle = 119, .DegreesPerUnit = -0.242f, .Caption = "А"}},
      {{.Min = 0, .Max = 1000, .Major = 250, .Minor = 50, .ZeroAngle = 119, .DegreesPerUnit = -0.242f, .Caption = "А"}},
      {{.Min = 0, .Max = 15, .Major = 5, .Minor = 1, .ZeroAngle = 119, .DegreesPerUnit = -15.7f, .Caption = "А ЭПТ"}},
      {{.Min = 0, .Max = 80, .Major = 20, .Minor = 10, .ZeroAngle = 119, .DegreesPerUnit = -2.4f, .Caption = "В"}},
  };
  static_assert(std::size(meters) == Chs7MeterX.size());
  for (std::size_t k = 0; k < Chs7MeterX.size(); ++k)
    c.ampNeedle = cab.Gauge(At(static_cast<float>(Chs7MeterX[k]), static_cast<float>(Chs7MeterY),
                               static_cast<float>(Chs7MeterZ), static_cast<float>(Chs7MeterTurnX)),
                            0.032f, meters[k].dial, amp);

  // Pressure gauges: a block turned by RotateZ 15, the needle by RotateX 32.5 and RotateY.
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 134, .DegreesPerUnit = -26.4f, .Caption = "кгс/см²"};
  const kit::Dial reservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 135, .DegreesPerUnit = -16.5f, .Caption = "ГР"};
  const kit::Needle pressureNeedle{.Length = 0.038f, .Tail = 0.01f};
  std::vector<kit::Place> gaugePlaces;
  for (std::size_t i = 0; i < Chs7PressureGauges.size(); ++i) {
    const Chs7GaugePoint& g = Chs7PressureGauges[i];
    gaugePlaces.push_back(At(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Z), 0, 0,
                             static_cast<float>(Chs7PressureBlockTurnZ)) *
                          At(0, 0, 0, static_cast<float>(Chs7PressureNeedleTurnX)));
    c.pressureNeedle = cab.Gauge(gaugePlaces.back(), 0.042f, i == 2 ? reservoir : pressure, pressureNeedle);
  }
  cab.PanelBehind(gaugePlaces, 0.06f, 0.25f);

  // Lamps drawn at the cab origin carry their place: the EPT lamps beside the EPT ammeter, the
  // controller lamps at the panel's left, the vigilance lamps under the lamp box.
  const auto panelLamp = [&cab](float x, kit::Paint paint) {
    return cab.LampInPlace(At(x, 7.50f, 3.215f, 32), {.Radius = 0.009f, .LitPaint = paint});
  };
  c.eptOn = panelLamp(0.68f, kit::Paint::LampWhite);
  c.eptLap = panelLamp(0.71f, kit::Paint::LampYellow);
  c.eptBrake = panelLamp(0.74f, kit::Paint::LampRed);
  // The controller's position lamps between the voltmeter and the traction ammeters.
  c.lampZero = panelLamp(0.03f, kit::Paint::LampWhite);
  c.lampRunning = panelLamp(0.06f, kit::Paint::LampGreen);
  c.lampSeries = panelLamp(0.09f, kit::Paint::LampYellow);
  c.lampSeriesParallel = panelLamp(0.12f, kit::Paint::LampYellow);
  c.lampParallel = panelLamp(0.15f, kit::Paint::LampYellow);
  // Drawn at (0, 0, 0.04): built 0.04 lower.
  c.vigilanceRepeat = kit::Placed(kit::LampModel({.Radius = 0.012f, .LitPaint = kit::Paint::LampYellow}),
                                  At(-0.12f, 7.60f, 3.30f - 0.04f, 32));
  c.vigilanceAlarm = kit::Placed(kit::LampModel({.Radius = 0.012f, .LitPaint = kit::Paint::LampRed}),
                                 At(0.12f, 7.60f, 3.30f - 0.04f, 32));
  c.deskLight =
      kit::Placed(kit::LampModel({.Radius = 0.03f, .LitPaint = kit::Paint::LampYellow}), At(0.2f, 7.65f, 3.42f, 32));

  // The combined cock's lever (RotateX 45 when closed) and the wiper valves (RotateZ).
  c.combinedCock = cab.Toggle(At(1.061f, 6.902f, 2.647f, 0, 0, -30), {.Length = 0.06f, .Width = 0.01f});
  c.wiperValve = cab.Handle(At(1.294f, 7.273f, 3.208f), {.Height = 0.015f, .Reach = 0.03f, .Knob = 0.008f});
  cab.Handle(At(1.294f, 7.273f, 3.116f), {.Height = 0.015f, .Reach = 0.03f, .Knob = 0.008f});

  // The safety device's bracket: a post from the right wing up to the unit, drawn at the origin.
  // The housing hangs from an arm off the right wall: a post under it would stand in front of the
  // pressure gauges.
  c.bracket.Box({1.2f, 7.22f, 3.5f}, {1.45f, 7.28f, 3.56f}, kit::Paint::DarkSteel);
  // The safety device's signal lamps hang in front of the windscreen's middle pillar.
  cab.Box({-0.008f, 7.57f, 3.667f}, {0.012f, 7.59f, kCabRoom.Ceiling}, kit::Paint::DarkSteel);

  // The desk model drawn over the shell: the panel's board behind the meter row.
  // The desk model: a name plate lying on the desk top right of the controller (the panel itself
  // is the shell's).
  c.desk.Plate(At(0.66f, 7.30f, 3.082f, 81.2f), 0.16f, 0.04f, texture.AddLabel("ЧС7"));

  c.shell = cab.ShellShape();
  c.glass = cab.Glass();
  return c;
}

// The wiper: the arm along +x from the pivot (length 1, scaled by the blade length), the blade on
// its outer half, the glass the x-z plane.
kit::Shape WiperModel() {
  kit::Shape w;
  w.Box({0.0f, -0.02f, -0.008f}, {1.0f, -0.005f, 0.008f}, kit::Paint::Black);
  w.Box({0.35f, -0.03f, -0.012f}, {1.0f, -0.02f, 0.012f}, kit::Paint::Rubber);
  return w;
}

void MachineRoomPlan(kit::UnitFiles& files) {
  files.PanelPage("machinnoe.bmp", 1040, 760);
}

}  // namespace

DEMOWORLD_STEP(522, UnitChs7) {
  kit::UnitFiles files(out, "chs7", demoworld::LocoNumbers("chs7"));
  kit::Texture texture(kit::Palette{.Body = 0x9a2a2a, .Stripe = 0xe8dcc0, .Roof = 0x5a5e62, .Desk = 0x5a6e7a});

  const CabModels cab = BuildCab(texture);
  files.Model("dvornik.dmd", WiperModel());
  files.Model("cab.dmd", cab.shell);
  files.Model("pult.dmd", cab.desk);
  files.Model("okna.dmd", cab.glass);
  files.Model("kontroller.dmd", cab.controller);
  files.Model("reversivka.dmd", cab.reverser);
  files.Model("bil-pom_krep.dmd", cab.bracket);
  files.Model("paketnik.dmd", cab.rotary);
  files.Model("limb.dmd", cab.limb);
  files.Model("strelka_amp.dmd", cab.ampNeedle);
  files.Model("strelka_man.dmd", cab.pressureNeedle);
  files.Model("lamp_ept_s.dmd", cab.eptOn);
  files.Model("lamp_ept_p.dmd", cab.eptLap);
  files.Model("lamp_ept_t.dmd", cab.eptBrake);
  files.Model("lamp_pos_0.dmd", cab.lampZero);
  files.Model("lamp_pos_h.dmd", cab.lampRunning);
  files.Model("lamp_pos_s.dmd", cab.lampSeries);
  files.Model("lamp_pos_sp.dmd", cab.lampSeriesParallel);
  files.Model("lamp_pos_p.dmd", cab.lampParallel);
  files.Model("pult_podsvetka.dmd", cab.deskLight);
  files.Model("komb_kran.dmd", cab.combinedCock);
  files.Model("dvor_kran.dmd", cab.wiperValve);
  files.Model("pss.dmd", cab.vigilanceRepeat);
  files.Model("propusk.dmd", cab.vigilanceAlarm);
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 8.2f, 3.95f}, {-1.1f, 8.2f, 1.25f}, {1.1f, 8.2f, 1.25f}}, 1.0f));
  for (const char* name : {"kuzov.bmp", "roof.bmp", "cab.bmp", "pult.bmp", "okna.tga"}) files.Texture(name, texture);

  // The two sections: section 1 with its cab ahead (+y) and its pantograph over the cab end,
  // section 2 turned the same way with its cab at the far end.
  for (const bool first : {true, false}) {
    kit::Body body{.Length = 16.3f,
                   .Width = 3.1f,
                   .FrameZ = 1.35f,
                   .EavesZ = 4.35f,
                   .RoofRise = 0.35f,
                   .CabFront = first,
                   .CabRear = !first,
                   .Cab = kCabRoom,
                   .Bogies = {first ? 3.832f : -3.832f, first ? -4.098f : 4.098f},
                   .Axles = 2,
                   .AxleSpacing = 3.21f,
                   .AxleZ = 0.925f,
                   .WheelRadius = 0.625f,
                   .Pantographs = {first ? 4.189f : -4.189f},
                   .SideWindows = 5};
    const kit::BodyShapes shapes = kit::BuildBody(body);
    const kit::Place lowered = first ? At(0, 0, -kCabLift) : kit::Place();
    kit::Shape bodyShape, roofShape;
    bodyShape.Add(shapes.Body, lowered);
    roofShape.Add(shapes.Roof, lowered);
    files.Model(first ? "kuzov.dmd" : "kuzov_2.dmd", bodyShape);
    files.Model(first ? "roof.dmd" : "roof_2.dmd", roofShape);
  }

  // Sounds; the brake squeal is the ChS4's (the same bytes, written once).
  files.Sound("chs7/ezda.wav", kit::RunningSound());
  files.Sound("chs7/perestuk.wav", kit::RailJointSound());
  files.Sound("chs4/brake_scr.wav", kit::SquealSound(2800));
  files.Sound("chs7/vent.wav", kit::FanSound(125));
  files.Sound("chs7/bv.wav", kit::BreakerSound(true));
  files.Sound("chs7/tumbler.wav", kit::ClickSound());
  files.Sound("chs7/compr.wav", kit::CompressorSound(8));
  files.Sound("chs7/ted.wav", kit::MotorWhineSound(360));
  files.Sound("chs7/svistok.wav", kit::WhistleSound(1300));
  files.Sound("chs7/tifon.wav", kit::HornSound(320));
  files.Sound("chs7/ps.wav", kit::StepSound());
  files.Sound("chs7/zhalusi.wav", kit::BlindsSound());

  // The plan page and its pictures.
  MachineRoomPlan(files);
  files.Picture("zhalusi_right.bmp", kit::BlindsPicture(150, 70));
  files.Picture("zhalusi_left.bmp", kit::BlindsPicture(150, 70));
  files.Picture("bogie.bmp", kit::BogiePicture(360, 90, 2));
  files.Picture("koleso.bmp", kit::WheelPicture());
  for (const char* handbrake : {"handbrake1", "handbrake2"}) {
    files.Picture(std::string(handbrake) + "_0.bmp", kit::HandbrakePicture(false));
    files.Picture(std::string(handbrake) + "_1.bmp", kit::HandbrakePicture(true));
  }
}
