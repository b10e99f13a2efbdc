// The VL11M's demo files: the cab with its moving parts where the unit's drawing places them (the
// controller, reverser and field-weakening handles over their housing, twelve toggle switches,
// five meter and four pressure needles), the lamps, lights and machine rooms built in place, both
// sections' bodies and windows, the sounds, the two-section machine-room plan and its handbrakes.
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

using kit::At;

// The cab's drawing frame and the sections' (the unit lifts both by 0.3) are one frame here: the
// rails lie at z 0, the wheelsets turn at z 0.625.
const kit::CabRoom kCabRoom{.Left = -1.45f,
                            .Right = 1.45f,
                            .Back = 5.2f,
                            .Front = 7.25f,
                            .Floor = 1.75f,
                            .Ceiling = 3.9f,
                            .Sill = 3.2f,
                            .ScreenTop = 3.8f,
                            .ScreenLean = 0.05f,
                            .SideFrom = 5.8f,
                            .SideTo = 7.0f,
                            .SideSill = 2.9f,
                            .SideTop = 3.75f};

constexpr float kSectionLength = 16.4f;
// The instrument panel leans back by 30 degrees (the needles' X angle).
constexpr float kPanelTilt = 30.0f;

// The desks, drawn apart from the cab's shell: the driver's with a shelf for the toggles, then
// the panel of meters and gauges leaning back toward the windscreen; the right wing under the
// brake valves, a little lower; the assistant's side.
kit::Shape Desks() {
  kit::Shape desk;
  desk.Extrude({{6.30f, 1.75f},
                {6.30f, 2.62f},
                {6.70f, 2.705f},
                {6.97f, 2.73f},
                {7.0f, 2.78f},
                {7.045f, 2.94f},
                {7.075f, 3.07f},
                {7.25f, 3.10f},
                {7.25f, 1.75f}},
               -0.2f, 1.12f, kit::Paint::DeskTop, kit::Paint::Desk);
  desk.Extrude({{6.20f, 1.75f}, {6.20f, 2.86f}, {7.25f, 2.90f}, {7.25f, 1.75f}}, 1.12f, 1.42f, kit::Paint::DeskTop,
               kit::Paint::Desk);
  desk.Extrude({{6.50f, 1.75f}, {6.50f, 2.70f}, {7.25f, 2.76f}, {7.25f, 1.75f}}, -1.42f, -0.2f, kit::Paint::DeskTop,
               kit::Paint::Desk);
  return desk;
}

// The handles stand on their housing (drawn see-through with them), not in the shell.
void WriteHandles(kit::UnitFiles& files) {
  kit::Shape housing;
  housing.Box({0.22f, 6.33f, 1.75f}, {0.47f, 6.68f, 2.96f}, kit::Paint::DarkSteel, kit::Paint::DeskTop);
  housing.Cylinder({0.363f, 6.431f, 2.96f}, {0.363f, 6.431f, 3.085f}, 0.012f, kit::Paint::Steel);
  housing.Box({0.47f, 6.36f, 2.65f}, {0.52f, 6.44f, 2.70f}, kit::Paint::DarkSteel);
  files.Model("pult_tumb_kontr.dmd", housing);
  files.Model("kontroller.dmd",
              kit::HandleModel({.Height = 0.04f, .Reach = 0.13f, .KnobPaint = kit::Paint::KnobBlack}));
  files.Model("reversivka.dmd",
              kit::HandleModel({.Height = 0.03f, .Reach = 0.08f, .Knob = 0.014f, .KnobPaint = kit::Paint::KnobRed}));
  files.Model("kontr_reost.dmd",
              kit::HandleModel({.Height = 0.02f, .Reach = 0.07f, .Knob = 0.012f, .KnobPaint = kit::Paint::KnobYellow}));
}

void WriteToggles(kit::UnitFiles& files, kit::Cab& cab) {
  const kit::Toggle toggle{.Length = 0.03f, .Width = 0.006f, .Tip = 0.006f};
  kit::Shape lever;
  for (const float x : {1.066f, 1.022f, 0.975f, 0.931f, 0.881f, 0.837f, 0.79f, 0.746f, 0.695f, 0.651f, 0.603f, 0.56f})
    lever = cab.Toggle(At(x, 6.835f, 2.735f), toggle);
  files.Model("tumbler.dmd", lever);
  cab.Label(At(0.81f, 6.80f, 2.722f, 80), 0.12f, "ВЛ11М");
}

void WriteNeedles(kit::UnitFiles& files, kit::Cab& cab) {
  const kit::Needle black{.Length = 0.045f, .Tail = 0.01f, .NeedlePaint = kit::Paint::Black};
  struct Meter {
    float x;
    kit::Dial dial;
  };
  const Meter meters[] = {
      {0.519f,
       {.Min = 0, .Max = 4, .Major = 1, .Minor = 0.5f, .ZeroAngle = 114, .DegreesPerUnit = -56, .Caption = "кВ"}},
      {0.6585f, {.Min = -50, .Max = 50, .Major = 25, .Minor = 5, .ZeroAngle = 0, .DegreesPerUnit = -2, .Caption = "А"}},
      {0.7995f,
       {.Min = 0, .Max = 1000, .Major = 250, .Minor = 50, .ZeroAngle = 0, .DegreesPerUnit = -0.15f, .Caption = "А"}},
      {0.9385f,
       {.Min = 0, .Max = 1000, .Major = 250, .Minor = 50, .ZeroAngle = 0, .DegreesPerUnit = -0.15f, .Caption = "А"}},
      {1.073f,
       {.Min = 0, .Max = 800, .Major = 200, .Minor = 50, .ZeroAngle = 116, .DegreesPerUnit = -0.3f, .Caption = "А"}},
  };
  kit::Shape amp;
  for (const Meter& m : meters) amp = cab.Gauge(At(m.x, 7.028f, 2.994f, kPanelTilt), 0.055f, m.dial, black);
  files.Model("strelka_amp.dmd", amp);

  const kit::Dial reservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 129, .DegreesPerUnit = -16.6f, .Caption = "ГР"};
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 134, .DegreesPerUnit = -27.4f, .Caption = "кгс/см²"};
  const kit::Needle red{.Length = 0.045f, .Tail = 0.01f, .NeedlePaint = kit::Paint::LampRed};
  kit::Shape man;
  for (const float x : {0.521f, 0.659f, 0.795f, 0.933f})
    man = cab.Gauge(At(x, 6.992f, 2.87f, kPanelTilt), 0.055f, x < 0.6f ? reservoir : pressure, red);
  files.Model("strelka_man.dmd", man);
}

// Lamps drawn at the origin carry their place: a row along the panel's top, the vigilance lamps
// beside the cab-signal lamps. The ones the cab never lights are there all the same.
void WriteLamps(kit::UnitFiles& files, kit::Cab& cab) {
  struct LampFile {
    const char* name;
    kit::Paint paint;
  };
  static constexpr LampFile kRow[] = {
      {"lamp_3bv.dmd", kit::Paint::LampRed},    {"lamp_2bv.dmd", kit::Paint::LampRed},
      {"lamp_1bv.dmd", kit::Paint::LampRed},    {"lamp_bv.dmd", kit::Paint::LampRed},
      {"lamp_3mv.dmd", kit::Paint::LampYellow}, {"lamp_2mv.dmd", kit::Paint::LampYellow},
      {"lamp_1mv.dmd", kit::Paint::LampYellow}, {"lamp_mv.dmd", kit::Paint::LampYellow},
      {"lamp_td.dmd", kit::Paint::LampGreen},   {"lamp_p.dmd", kit::Paint::LampWhite},
      {"lamp_mk.dmd", kit::Paint::LampWhite},   {"lamp_kp.dmd", kit::Paint::LampWhite},
      {"lamp_rn.dmd", kit::Paint::LampWhite},   {"lamp_bk.dmd", kit::Paint::LampWhite},
      {"lamp_rkz.dmd", kit::Paint::LampWhite},  {"lamp_vspom.dmd", kit::Paint::LampWhite},
      {"lamp_psr.dmd", kit::Paint::LampWhite},  {"lamp_tm.dmd", kit::Paint::LampWhite},
      {"lamp_rb.dmd", kit::Paint::LampWhite},   {"lamp_rp.dmd", kit::Paint::LampWhite},
      {"lamp_kt.dmd", kit::Paint::LampWhite},
  };
  float x = 0.45f;
  for (const LampFile& l : kRow) {
    files.Model(l.name, cab.LampInPlace(At(x, 7.052f, 3.075f, kPanelTilt), {.Radius = 0.008f, .LitPaint = l.paint}));
    x += 0.031f;
  }
  files.Model("pss.dmd", cab.LampInPlace(At(-0.14f, 7.17f, 3.10f, kPanelTilt),
                                         {.Radius = 0.012f, .LitPaint = kit::Paint::LampRed}));
  files.Model("propusk.dmd", cab.LampInPlace(At(0.14f, 7.17f, 3.10f, kPanelTilt),
                                             {.Radius = 0.012f, .LitPaint = kit::Paint::LampYellow}));
}

void WriteLights(kit::UnitFiles& files) {
  // The instrument backlight over the gauge panel and the lamps under the ceiling.
  kit::Shape backlight;
  backlight.Plate(At(0.8f, 6.98f, 2.93f, kPanelTilt), 0.7f, 0.3f, kit::Paint::LampYellow);
  files.Model("podsvetka.dmd", backlight);
  kit::Shape lamps;
  lamps.Box({-0.2f, 5.9f, 3.84f}, {0.2f, 6.1f, 3.89f}, kit::Paint::LampWhite);
  files.Model("cab_lamps.dmd", lamps);
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 8.3f, 3.95f}, {-1.1f, 8.3f, 1.45f}, {1.1f, 8.3f, 1.45f}}, 1.0f));
}

// Equipment of a machine room between the cab and the far end: the frames of the resistors, the
// compressor and the fans, seen through the side windows.
kit::Shape MachineRoom(bool first) {
  const float s = first ? 1.0f : -1.0f;
  kit::Shape room;
  const auto box = [&room, s](float y0, float y1, float x0, float x1, float z1, kit::Paint paint) {
    const float a = s * y0, b = s * y1;
    room.Box({x0, a < b ? a : b, 1.15f}, {x1, a < b ? b : a, z1}, paint);
  };
  box(-7.6f, -4.0f, -1.0f, -0.2f, 3.4f, kit::Paint::Grille);
  box(-7.6f, -4.0f, 0.2f, 1.0f, 3.4f, kit::Paint::Grille);
  box(-3.6f, -1.0f, -0.9f, 0.9f, 2.6f, kit::Paint::DarkSteel);
  box(-0.6f, 2.4f, -1.0f, -0.2f, 3.2f, kit::Paint::Steel);
  box(-0.6f, 2.4f, 0.2f, 1.0f, 3.2f, kit::Paint::Steel);
  box(2.8f, 4.9f, -0.8f, 0.8f, 2.4f, kit::Paint::DarkSteel);
  return room;
}

// Window panes of section 2 over its body's dark glass: the cab's windscreen at the rear end and
// the machine room's side windows.
kit::Shape SectionTwoWindows() {
  kit::Shape glass;
  const float hw = 3.1f / 2 + 0.012f, end = -kSectionLength / 2 - 0.012f;
  glass.Quad({-1.3f, end, 3.25f}, {1.3f, end, 3.25f}, {1.3f, end, 3.75f}, {-1.3f, end, 3.75f}, kit::Paint::Glass);
  for (const float x : {-hw, hw}) {
    const float y0 = -7.0f, y1 = -5.8f;
    if (x > 0)
      glass.Quad({x, y0, 2.9f}, {x, y1, 2.9f}, {x, y1, 3.75f}, {x, y0, 3.75f}, kit::Paint::Glass);
    else
      glass.Quad({x, y1, 2.9f}, {x, y0, 2.9f}, {x, y0, 3.75f}, {x, y1, 3.75f}, kit::Paint::Glass);
  }
  return glass;
}

void WriteBodies(kit::UnitFiles& files) {
  // Section 1 with its cab ahead (+y), section 2 turned the same way with its cab at the far end;
  // each pantograph over the inner bogie.
  for (const bool first : {true, false}) {
    kit::Body body{.Length = kSectionLength,
                   .Width = 3.1f,
                   .FrameZ = 1.1f,
                   .EavesZ = 4.0f,
                   .RoofRise = 0.35f,
                   .CabFront = first,
                   .CabRear = !first,
                   .Cab = kCabRoom,
                   .Bogies = {first ? 3.7855f : 3.7265f, first ? -3.7265f : -3.7855f},
                   .Axles = 2,
                   .AxleSpacing = 3.023f,
                   .AxleZ = 0.625f,
                   .WheelRadius = 0.625f,
                   .Pantographs = {first ? 3.65f : -3.65f},
                   .SideWindows = 5};
    const kit::BodyShapes shapes = kit::BuildBody(body);
    kit::Shape whole;
    whole.Add(shapes.Body);
    whole.Add(shapes.Roof);
    files.Model(first ? "kuzov_a.dmd" : "kuzov_b.dmd", whole);
    files.Model(first ? "mash_a.dmd" : "mash_b.dmd", MachineRoom(first));
  }
  files.Model("okna_b.dmd", SectionTwoWindows());
}

void WritePlan(kit::UnitFiles& files) {
  // Section 1 on the left with its cab at the left end, section 2 on the right with its cab at
  // the right end; the cocks, handbrakes and the click spot stand where the unit puts them.
  files.PanelPage("machinnoe.bmp", 2048, 400);
  for (const char* handbrake : {"handbrake1", "handbrake2"}) {
    files.Picture(std::string(handbrake) + "_0.bmp", kit::HandbrakePicture(false));
    files.Picture(std::string(handbrake) + "_1.bmp", kit::HandbrakePicture(true));
  }
}

void WriteSounds(kit::UnitFiles& files) {
  files.Sound("vl11m/ezda.wav", kit::RunningSound());
  files.Sound("perestuk.wav", kit::RailJointSound());
  files.Sound("vl11m/brake_scr.wav", kit::SquealSound(2700));
  files.Sound("vl11m/vent.wav", kit::FanSound(96));
  files.Sound("vl11m/bv.wav", kit::BreakerSound(true));
  files.Sound("vl11m/tumbler.wav", kit::ClickSound());
  files.Sound("vl11m/compr.wav", kit::CompressorSound(6));
  files.Sound("vl11m/ted.wav", kit::MotorWhineSound(300));
  files.Sound("vl11m/svistok.wav", kit::WhistleSound(1200));
  files.Sound("vl11m/tifon.wav", kit::HornSound(290));
}

}  // namespace

DEMOWORLD_STEP(527, UnitVl11m) {
  kit::UnitFiles files(out, "vl11m", demoworld::LocoNumbers("vl11m"));
  kit::Texture texture(kit::Palette{.Body = 0x2f7a4a, .Stripe = 0xd8c060, .Roof = 0x5a5e62, .Desk = 0x56707a});

  kit::Cab cab(texture, kCabRoom);
  cab.Seat(0.86f, 5.7f);
  cab.Seat(-0.86f, 5.9f);
  WriteHandles(files);
  WriteToggles(files, cab);
  WriteNeedles(files, cab);
  WriteLamps(files, cab);
  WriteLights(files);
  files.Model("pult.dmd", Desks());
  files.Model("cab.dmd", cab.ShellShape());
  files.Model("okna_a.dmd", cab.Glass());

  WriteBodies(files);
  for (const char* name : {"kuzov.bmp", "mash.bmp", "cab.bmp", "pult.bmp", "okna.tga", "podsvetka.bmp"})
    files.Texture(name, texture);
  WriteSounds(files);
  WritePlan(files);
}
