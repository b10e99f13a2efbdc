// The VL80T's demo files: the cab with its moving parts where the unit's drawing places them, the
// EPT parts of the equipped locomotive, the two section bodies, the sounds, the machine-room plan
// and the panel pages with their terminal strips, and the small pictures of the plan and panels.
#include <array>
#include <string>
#include <vector>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

using demoworld::Picture;

constexpr std::uint32_t kKeyBlue = 0x0000FF;  // the engine's colour key 0xff0000

using kit::At;

// A picture set on the keyed blue with a margin round it (a switch the unit loads with the key).
Picture OnKeyedBlue(const Picture& part, int margin) {
  Picture p(part.Width() + 2 * margin, part.Height() + 2 * margin, kKeyBlue);
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) p.Set(x + margin, y + margin, part.At(x, y));
  return p;
}

// The three-pole knife switch of the charger: three blades, in (on) or swung out (off).
Picture ThreePoleSwitchPicture(bool in) {
  Picture p(120, 110, 0x4a4a5a);
  p.Bevel(0, 0, 120, 110, 0x4a4a5a);
  for (int k = 0; k < 3; ++k) {
    const int x = 24 + 36 * k;
    p.Fill(x - 6, 6, 12, 10, 0x806040);
    p.Fill(x - 6, 94, 12, 10, 0x806040);
    if (in)
      p.Line(x, 12, x, 98, 0xd0c8b0, 5);
    else
      p.Line(x, 98, x + 14, 18, 0xd0c8b0, 5);
    p.Disc(x, 98, 4, 0x303030);
  }
  p.Line(18, in ? 55 : 62, 102, in ? 55 : 62, 0x2a2a2a, 4);  // the insulating bar across the blades
  return p;
}

// ---- The cab ----

struct CabModels {
  kit::Shape shell, desk, controller, reverser, toggle, ampNeedle, pressureNeedle, lamp, positionNeedle, cabLight,
      eptToggle, eptBox, eptValve, eptNeedle;
};

CabModels BuildCab(kit::Texture& texture, const kit::CabRoom& room) {
  kit::Cab cab(texture, room);
  // The desk's body is the desk model, drawn with the desk texture after the shell.
  kit::Shape deskBody;
  const auto desk = [&deskBody](const std::vector<std::array<float, 2>>& outline, float x0, float x1) {
    deskBody.Extrude(outline, x0, x1, kit::Paint::DeskTop, kit::Paint::Desk);
  };
  // The desk across the cab (x 0.1 .. 1.45): the switch shelf in front of the driver, the
  // instrument panel rising at 57 degrees behind it (the dials tilted back 33), the top on which
  // the EPT box stands.
  desk({{6.45f, 2.1f},
        {6.45f, 2.935f},
        {6.81f, 2.935f},
        {6.92f, 3.099f},
        {7.04f, 3.278f},
        {7.06f, 3.30f},
        {7.40f, 3.30f},
        {7.40f, 2.1f}},
       0.1f, 1.45f);
  // The controller column on the left, the brake-valve pedestals on the right, the stand of the
  // safety-device unit on the panel.
  desk({{6.45f, 2.1f}, {6.45f, 3.0f}, {6.70f, 3.0f}, {6.70f, 2.1f}}, 0.35f, 0.575f);
  desk({{6.42f, 2.1f}, {6.42f, 3.20f}, {6.66f, 3.20f}, {6.66f, 2.1f}}, 1.17f, 1.40f);
  desk({{6.66f, 2.1f}, {6.66f, 3.28f}, {6.84f, 3.28f}, {6.84f, 2.1f}}, 1.20f, 1.45f);
  cab.Box({1.17f, 6.88f, 3.0f}, {1.36f, 7.0f, 3.44f}, kit::Paint::DarkSteel);
  cab.Seat(0.77f, 5.6f);

  CabModels c;
  // The controller and the reverser on one shaft, the reverser's short handle above; both turn
  // about Z.
  c.controller =
      cab.Handle(At(0.466f, 6.575f, 3.026f), {.Height = 0.04f, .Reach = 0.15f, .KnobPaint = kit::Paint::KnobBlack});
  c.reverser = cab.Handle(At(0.466f, 6.575f, 3.039f),
                          {.Height = 0.045f, .Reach = 0.09f, .Heading = 180, .KnobPaint = kit::Paint::KnobRed});

  // Manometers of the lower row (RotateX 33, the needle by RotateY): brake cylinder, main
  // reservoir, surge reservoir, brake pipe.
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 134, .DegreesPerUnit = -26.8f, .Caption = "кгс/см²"};
  const kit::Dial mainReservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 130, .DegreesPerUnit = -16.4f, .Caption = "ГР"};
  const kit::Needle pressureNeedle{.Length = 0.05f, .Tail = 0.012f};
  const float r = 0.058f;
  c.pressureNeedle = cab.Gauge(At(0.5335f, 6.923f, 3.103f, 33), r, pressure, pressureNeedle);
  cab.Gauge(At(0.6815f, 6.923f, 3.103f, 33), r, mainReservoir, pressureNeedle);
  cab.Gauge(At(0.8325f, 6.923f, 3.103f, 33), r, pressure, pressureNeedle);
  cab.Gauge(At(0.9795f, 6.923f, 3.103f, 33), r, pressure, pressureNeedle);

  // Electrical meters of the upper row: motor currents, the drum position, the rectified
  // voltage; the contact-line voltmeter below them on the left, its scale widening.
  const kit::Needle ampNeedle{.Length = 0.05f, .Tail = 0.012f, .NeedlePaint = kit::Paint::KnobRed};
  const kit::Dial current{
      .Min = 0, .Max = 1500, .Major = 250, .Minor = 50, .ZeroAngle = 115, .DegreesPerUnit = -0.155f, .Caption = "А"};
  cab.Gauge(At(1.126f, 7.004f, 3.224f, 33), r, current, ampNeedle);
  c.positionNeedle =
      cab.Gauge(At(0.979f, 7.004f, 3.224f, 33), r,
                {.Min = 0, .Max = 38, .Major = 2, .Minor = 1, .ZeroAngle = 0, .DegreesPerUnit = -9, .Caption = "ПОЗ"},
                {.Length = 0.05f, .Tail = 0.012f, .NeedlePaint = kit::Paint::KnobBlack});
  c.ampNeedle = cab.Gauge(At(0.831f, 7.004f, 3.224f, 33), r, current, ampNeedle);
  cab.Gauge(At(0.681f, 7.004f, 3.224f, 33), r, current, ampNeedle);
  cab.Gauge(At(0.532f, 7.004f, 3.224f, 33), r, current, ampNeedle);
  cab.Gauge(
      At(0.385f, 7.004f, 3.224f, 33), r,
      {.Min = 0, .Max = 1500, .Major = 250, .Minor = 50, .ZeroAngle = 116, .DegreesPerUnit = -0.156f, .Caption = "В"},
      ampNeedle);
  cab.Gauge(At(0.386f, 6.923f, 3.102f, 33), r,
            {.Min = 0,
             .Max = 30000,
             .Major = 5000,
             .Minor = 1000,
             .ZeroAngle = 112,
             .DegreesPerUnit = -0.00189f,
             .DegreesPerUnitSquared = -1.89e-7f,
             .Caption = "кВ",
             .LabelScale = 0.001f},
            ampNeedle);

  // The two rows of toggles on the shelf (RotateX: -30 off, 0 on).
  for (float x : {1.157f, 1.107f, 1.06f, 1.014f, 0.966f, 0.914f, 0.866f, 0.818f, 0.771f})
    c.toggle = cab.Toggle(At(x, 6.782f, 2.949f), {});
  for (float x : {1.157f, 1.109f, 1.059f, 1.015f, 0.967f, 0.915f, 0.872f, 0.818f, 0.771f})
    cab.Toggle(At(x, 6.704f, 2.949f, 0, 0, x < 1.15f ? 1.0f : 0.0f), {});

  // The signal lamps on the panel (tilted 33) and the two vigilance lamps in front of the
  // screen.
  const kit::Lamp lamp{.Radius = 0.011f, .LitPaint = kit::Paint::LampWhite};
  const std::array<std::array<float, 2>, 6> rows = {
      {{7.02f, 3.281f}, {6.988f, 3.232f}, {6.957f, 3.184f}, {6.926f, 3.137f}, {6.895f, 3.088f}, {6.864f, 3.041f}}};
  for (const auto& row : rows)
    for (float x : {0.278f, 0.229f, 0.179f}) {
      if (row[0] < 6.87f && x < 0.2f) continue;  // the last row has two lamps
      c.lamp = cab.Lamp(At(x, row[0], row[1], 33), lamp);
    }
  cab.Lamp(At(1.069f, 7.056f, 3.338f), lamp);
  cab.Lamp(At(0.5f, 7.056f, 3.342f), lamp);

  // The cab lighting, drawn at the origin: a lit panel under the ceiling.
  kit::Shape light;
  light.Plate(At(0.0f, 6.3f, room.Ceiling - 0.02f, 90), 0.5f, 0.12f, kit::Paint::LampYellow);
  light.Plate(At(0.0f, 6.3f, room.Ceiling - 0.02f, -90), 0.5f, 0.12f, kit::Paint::LampYellow);
  c.cabLight = light;

  // The EPT box of the equipped locomotive, drawn at (0.28, 7.1, 3.375): its switches, lamps and
  // ammeter are separate models drawn at their own places, their lenses and dial on the box.
  const auto local = [&](float x, float y, float z) { return At(x - 0.28f, y - 7.1f, z - 3.375f); };
  kit::Shape ept;
  ept.Box({-0.15f, -0.038f, -0.075f}, {0.16f, 0.06f, 0.075f}, kit::Paint::Panel);
  for (float x : {0.299f, 0.349f, 0.4f}) ept.Disc(local(x, 7.061f, 3.411f), 0.011f, kit::Paint::LampOff);
  for (const auto& [x, z] : std::vector<std::array<float, 2>>{{0.241f, 3.371f}, {0.341f, 3.355f}, {0.408f, 3.355f}})
    ept.Box({x - 0.28f - 0.01f, -0.04f, z - 3.375f - 0.008f}, {x - 0.28f + 0.01f, -0.036f, z - 3.375f + 0.008f},
            kit::Paint::DarkSteel);
  const kit::Dial eptCurrent{
      .Min = 0, .Max = 20, .Major = 5, .Minor = 1, .ZeroAngle = 40, .DegreesPerUnit = -5, .Caption = "А ЭПТ"};
  ept.Disc(local(0.167f, 7.06f, 3.342f), 0.03f, texture.AddDial(eptCurrent));
  c.eptBox = ept;
  c.eptToggle = kit::ToggleModel({.Length = 0.03f, .Width = 0.008f, .TipPaint = kit::Paint::KnobRed});
  c.eptNeedle = kit::NeedleModel({.Length = 0.026f, .Tail = 0.007f});
  // The EPT attachment of the driver's brake valve, drawn with the common valve texture.
  c.eptValve = kit::EptValveAttachmentModel();

  // The board of the instrument panel on the desk.
  deskBody.Plate(At(0.75f, 6.965f, 3.163f, 33), 0.95f, 0.28f, kit::Paint::Panel);
  c.desk = deskBody;

  c.shell = cab.ShellShape();
  c.shell.Add(cab.Glass());
  return c;
}

// ---- Pages ----

void MachineRoomPlan(kit::UnitFiles& files) {
  files.PanelPage("machinnoe.bmp", 1920, 460);
}

void PanelPages(kit::UnitFiles& files) {
  files.PanelPage("azv215.bmp", 1400, 1520);
  files.PanelPage("tambur.bmp", 1700, 1320);
  files.PanelPage("revers1.bmp", 1400, 1500);
  files.PanelPage("korridor1.bmp", 2450, 1760);
  files.PanelPage("vvk.bmp", 420, 1320);
  files.PanelPage("korridor2.bmp", 1240, 1600);
  files.PanelPage("revers2.bmp", 800, 600);
  files.PanelPage("pneumo.bmp", 1520, 1800);
}

}  // namespace

DEMOWORLD_STEP(583, UnitVl80t) {
  kit::UnitFiles files(out, "vl80t", demoworld::LocoNumbers("vl80t"));
  kit::Texture texture(kit::Palette{.Body = 0x3a6a3a, .Stripe = 0xc8b060, .Roof = 0x5a5e62, .Desk = 0x4a6478});

  const kit::CabRoom room{.Left = -1.5f,
                          .Right = 1.5f,
                          .Back = 5.0f,
                          .Front = 7.45f,
                          .Floor = 2.1f,
                          .Ceiling = 4.2f,
                          .Sill = 3.35f,
                          .ScreenTop = 4.0f,
                          .ScreenLean = 0.2f,
                          .SideFrom = 5.8f,
                          .SideTo = 7.0f,
                          .SideSill = 3.2f,
                          .SideTop = 3.95f};
  const CabModels cab = BuildCab(texture, room);
  // In the order of the unit's model table.
  files.Model("kab.dmd", cab.shell);
  files.Model("pult.dmd", cab.desk);
  files.Model("kontroller.dmd", cab.controller);
  files.Model("reversivka.dmd", cab.reverser);
  files.Model("tumbler.dmd", cab.toggle);
  files.Model("strelka_amp.dmd", cab.ampNeedle);
  files.Model("strelka_man.dmd", cab.pressureNeedle);
  files.Model("lamp.dmd", cab.lamp);
  files.Model("strelka_up.dmd", cab.positionNeedle);
  files.Model("lights.dmd", cab.cabLight);
  files.Model("tumbler2.dmd", cab.eptToggle);
  files.Model("ept.dmd", cab.eptBox);
  files.Model("_395ept.dmd", cab.eptValve);
  files.Model("strelka_amp2.dmd", cab.eptNeedle);
  files.Model("lights_proj.dmd", kit::GlowModel({{0.0f, 8.15f, 4.35f}}, 1.1f));
  for (const char* name : {"kab.tga", "pult.bmp", "ept.bmp", "kuzov.tga"}) files.Texture(name, texture);

  // The two section bodies, each in its own frame: section 1 with its cab ahead (+y), section 2
  // with its cab at the far end; the pantograph where the drawing raises it.
  for (const bool first : {true, false}) {
    kit::Body body{.Length = 16.2f,
                   .Width = 3.16f,
                   .FrameZ = 1.35f,
                   .EavesZ = 4.2f,
                   .RoofRise = 0.3f,
                   .CabFront = first,
                   .CabRear = !first,
                   .Cab = room,
                   .Bogies = {first ? 3.8f : 3.75f, -3.75f},
                   .Axles = 2,
                   .AxleSpacing = first ? 2.96f : 3.0f,
                   .AxleZ = 0.925f,
                   .WheelRadius = 0.625f,
                   .Pantographs = {first ? 4.25f : -4.25f},
                   .SideWindows = 5};
    kit::BodyShapes shapes = kit::BuildBody(body);
    shapes.Body.Add(shapes.Roof);
    files.Model(first ? "vl80t_a.dmd" : "vl80t_b.dmd", shapes.Body);
  }

  // Sounds of the unit; the rail-joint clatter lies in the common folder.
  files.Sound("vl80t/ezda.wav", kit::RunningSound());
  files.Sound("vl80t/brake_scr.wav", kit::SquealSound(2600));
  files.Sound("vl80t/compr.wav", kit::CompressorSound(8));
  files.Sound("vl80t/vent.wav", kit::FanSound(130));
  files.Sound("vl80t/trans.wav", kit::HumSound(50));
  files.Sound("vl80t/start.wav", kit::RelaySound());
  files.Sound("vl80t/svistok.wav", kit::WhistleSound(1350));
  files.Sound("vl80t/tifon.wav", kit::HornSound(320));
  files.Sound("vl80t/fasan.wav", kit::MotorWhineSound(150));
  files.Sound("vl80t/motor.wav", kit::MotorWhineSound(400));
  files.Sound("vl80t/serv.wav", kit::PumpSound(30));
  files.Sound("vl80t/gvoff.wav", kit::BreakerSound(false));
  files.Sound("vl80t/gvon.wav", kit::BreakerSound(true));
  files.Sound("vl80t/tumbler.wav", kit::ClickSound());
  files.Sound("perestuk.wav", kit::RailJointSound());

  // Plan and panel pages: each picture covers every spot, control and pin of its pages.
  MachineRoomPlan(files);
  PanelPages(files);

  // Small pictures of the plan and the panels.
  // A bogie stands at its x with its wheelsets 52 and 228 px in: the frame reaches as far past the
  // second wheel as before the first.
  files.Picture("bogie.bmp", kit::BogiePicture(280, 90, 2));
  files.Picture("koleso.bmp", kit::WheelPicture());
  kit::WriteVl82HandbrakePictures(files);
  kit::WriteGovernorPictures(files);
  kit::WriteIndicatorLampPictures(files, "vent", 0x40d040);
  kit::WriteIndicatorLampPictures(files, "compr", 0xe0c040);
  kit::WriteIndicatorLampPictures(files, "fr", 0x40a0e0, 40);
  files.Picture("blok_shtor0.bmp", kit::KnifeSwitchPicture(false, 40, 60, 0x6a6a7a));
  files.Picture("blok_shtor1.bmp", kit::KnifeSwitchPicture(true, 40, 60, 0x6a6a7a));
  files.Picture("tumb0.bmp", kit::TumblerPicture(false, false));
  files.Picture("tumb1.bmp", kit::TumblerPicture(true, false));
  files.Picture("tumb0a.bmp", kit::TumblerPicture(false, true));
  files.Picture("tumb1a.bmp", kit::TumblerPicture(true, true));
  files.Picture("rub_ab_0.bmp", kit::KnifeSwitchPicture(false, 80, 110, 0x4a5a6a));
  files.Picture("rub_ab_1.bmp", kit::KnifeSwitchPicture(true, 80, 110, 0x4a5a6a));
  files.Picture("rub_3p_1.bmp", ThreePoleSwitchPicture(false));
  files.Picture("rub_3p_2.bmp", ThreePoleSwitchPicture(true));
  files.Picture("rubilnik2.bmp", OnKeyedBlue(kit::KnifeSwitchPicture(false, 60, 90, 0x5a6a5a), 6));
  files.Picture("rubilnik1.bmp", OnKeyedBlue(kit::KnifeSwitchPicture(true, 60, 90, 0x5a6a5a), 6));
}
