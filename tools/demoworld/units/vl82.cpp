// The VL82M's demo files: the cab with its moving parts where the unit's drawing places them, the
// two section bodies, the sounds, the machine-room plan and the panel pages with their terminal
// strips, and the small pictures of the plan and panel pages.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

using demoworld::Picture;

using kit::At;

// A toggle seen from the front, lever up (on) or down (off).
Picture TogglePicture(bool on) {
  Picture p(28, 44, 0x3a4440);
  p.Bevel(0, 0, 28, 44, 0x4a5650);
  p.Disc(14, 22, 7, 0x202020);
  p.Line(14, 22, 14, on ? 4 : 40, 0xd8d8d0, 4);
  p.Disc(14, on ? 5 : 39, 4, on ? 0x40c040 : 0xc04040);
  return p;
}

// A relay of the tambour panel: armature attracted (pulled) or dropped, with a marker of its
// state (held closed, held open).
Picture RelayPicture(bool pulled, std::uint32_t mark) {
  Picture p(56, 72, 0x2c3430);
  p.Bevel(0, 0, 56, 72, 0x5c6a62);
  p.Fill(14, 20, 28, 36, 0x8a6a3a);  // coil
  p.Line(8, pulled ? 16 : 10, 48, pulled ? 16 : 6, 0xc8c8c0, 4);
  if (mark) p.Disc(46, 60, 6, mark);
  return p;
}

// A plate of the power-system selector with its letters.
Picture SelectorPicture(const char* text, std::uint32_t colour) {
  Picture p(90, 30, colour);
  p.Bevel(0, 0, 90, 30, colour);
  p.Text(45 - Picture::TextWidth(text, 2) / 2, 8, text, 0x101010, 2);
  return p;
}

// ---- The cab ----

struct CabModels {
  kit::Shape shell, desk, controller, reverser, fieldHandle, pressureNeedle, ampNeedle, eptNeedle, toggle, toggle2,
      lamp, instrumentLight, eptPanel, eptValve;
};

// The cab room, shared by the cab model and the body's windows.
const kit::CabRoom kCabRoom{.Left = -1.5f,
                            .Right = 1.5f,
                            .Back = 5.0f,
                            .Front = 7.55f,
                            .Floor = 2.1f,
                            .Ceiling = 4.2f,
                            .Sill = 3.55f,
                            .ScreenTop = 4.0f,
                            .ScreenLean = 0.2f,
                            .SideFrom = 5.8f,
                            .SideTo = 7.0f,
                            .SideSill = 3.2f,
                            .SideTop = 3.95f};

CabModels BuildCab(kit::Texture& texture) {
  kit::Cab cab(texture, kCabRoom);
  // The desk in front of the driver (x 0.2 .. 1.45): the switch panel low at the front, the
  // instrument panel sloping up behind it; the controller column on its left.
  cab.Desk({{6.55f, 2.1f},
            {6.55f, 2.93f},
            {6.80f, 2.935f},
            {6.86f, 3.0f},
            {6.93f, 3.08f},
            {7.01f, 3.2f},
            {7.07f, 3.33f},
            {7.12f, 3.40f},
            {7.40f, 3.42f},
            {7.40f, 2.1f}},
           0.2f, 1.45f);
  // The controller column under the controller and the field-weakening handle; right of it a low
  // step under the reverser, so the column does not stand between the driver and the left gauges.
  cab.Desk({{6.0f, 2.1f}, {6.0f, 3.0f}, {6.2f, 3.01f}, {6.25f, 3.26f}, {6.55f, 3.26f}, {6.55f, 2.1f}}, 0.25f, 0.53f);
  cab.Desk({{6.0f, 2.1f}, {6.0f, 3.0f}, {6.55f, 3.01f}, {6.55f, 2.1f}}, 0.53f, 0.64f);
  cab.Seat(0.77f, 5.55f);

  CabModels c;
  // Handles turned about Z by the drawing.
  c.controller =
      cab.Handle(At(0.371f, 6.464f, 3.28f), {.Height = 0.05f, .Reach = 0.14f, .KnobPaint = kit::Paint::KnobBlack});
  c.reverser =
      cab.Handle(At(0.569f, 6.286f, 3.029f), {.Height = 0.03f, .Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed});
  c.fieldHandle =
      cab.Handle(At(0.464f, 6.274f, 3.282f), {.Height = 0.04f, .Reach = 0.09f, .KnobPaint = kit::Paint::KnobYellow});

  // Pressure gauges: RotateX 33, the needle turned by RotateY 130 - k x value.
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 130, .DegreesPerUnit = -26, .Caption = "кгс/см²"};
  const kit::Dial mainReservoir{
      .Min = 0, .Max = 16, .Major = 2, .Minor = 1, .ZeroAngle = 130, .DegreesPerUnit = -16.4f, .Caption = "ГР"};
  const kit::Needle pressureNeedle{.Length = 0.04f, .Tail = 0.01f};
  c.pressureNeedle = cab.Gauge(At(0.672f, 6.922f, 3.095f, 33), 0.045f, pressure, pressureNeedle);
  cab.Gauge(At(0.823f, 6.922f, 3.095f, 33), 0.045f, mainReservoir, pressureNeedle);
  cab.Gauge(At(0.972f, 6.922f, 3.095f, 33), 0.045f, pressure, pressureNeedle);
  cab.Gauge(At(1.119f, 6.922f, 3.095f, 33), 0.045f, pressure, pressureNeedle);
  // Electrical gauges: motor currents, an empty one, the DC and the AC line voltmeters.
  const kit::Needle ampNeedle{.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::KnobRed};
  const kit::Dial current{
      .Min = 0, .Max = 800, .Major = 100, .Minor = 50, .ZeroAngle = 112, .DegreesPerUnit = -0.31f, .Caption = "А"};
  c.ampNeedle = cab.Gauge(At(1.117f, 7.001f, 3.219f, 33), 0.045f, current, ampNeedle);
  cab.Gauge(At(0.973f, 7.001f, 3.219f, 33), 0.045f, current, ampNeedle);
  cab.Gauge(At(0.824f, 7.001f, 3.219f, 33), 0.045f,
            {.Min = 0, .Max = 1, .Major = 1, .Minor = 0, .ZeroAngle = 112, .DegreesPerUnit = 0}, ampNeedle);
  cab.Gauge(At(0.673f, 7.001f, 3.219f, 33), 0.045f,
            {.Min = 0, .Max = 4, .Major = 1, .Minor = 0.5f, .ZeroAngle = 112, .DegreesPerUnit = -55, .Caption = "кВ ="},
            ampNeedle);
  cab.Gauge(At(0.522f, 7.001f, 3.219f, 33), 0.045f,
            {.Min = 0, .Max = 30, .Major = 5, .Minor = 1, .ZeroAngle = 112, .DegreesPerUnit = -7.2f, .Caption = "кВ ~"},
            ampNeedle);
  // The brake line's ammeter of the electro-pneumatic brake: RotateY 40 - 5 x current.
  c.eptNeedle = cab.Gauge(
      At(0.616f, 7.053f, 3.342f), 0.035f,
      {.Min = 0, .Max = 20, .Major = 5, .Minor = 1, .ZeroAngle = 40, .DegreesPerUnit = -5, .Caption = "А ЭПТ"},
      {.Length = 0.03f, .Tail = 0.008f});

  // Switches turned about X: two rows of toggles, a third row and the EPT switch of the second
  // model.
  const float rowX[] = {1.174f, 1.128f, 1.082f, 1.034f, 0.987f, 0.936f, 0.888f, 0.839f, 0.791f};
  for (float x : rowX) c.toggle = cab.Toggle(At(x, 6.761f, 2.949f), {});
  for (float x : {1.174f, 1.128f, 1.082f, 1.034f, 0.987f, 0.936f, 0.839f, 0.791f})
    cab.Toggle(At(x, 6.686f, 2.949f), {});
  const kit::Toggle second{.Length = 0.03f, .Width = 0.008f, .TipPaint = kit::Paint::KnobRed};
  for (float x : {0.693f, 0.638f, 0.581f, 0.526f}) c.toggle2 = cab.Toggle(At(x, 6.751f, 2.966f), second);
  cab.Toggle(At(0.692f, 7.066f, 3.372f), second);
  cab.Toggle(At(0.791f, 7.066f, 3.356f), second);
  cab.Toggle(At(0.858f, 7.066f, 3.356f), second);

  // Lamps: the signal lamps of the desk (tilted 33), the vigilance and EPT lamps.
  const kit::Lamp lamp{.Radius = 0.009f, .LitPaint = kit::Paint::LampWhite};
  const std::array<std::array<float, 3>, 13> panelLamps = {{{0.301f, 7.017f, 3.283f},
                                                            {0.352f, 7.017f, 3.283f},
                                                            {0.402f, 7.017f, 3.283f},
                                                            {0.301f, 6.986f, 3.234f},
                                                            {0.352f, 6.986f, 3.234f},
                                                            {0.402f, 6.986f, 3.234f},
                                                            {0.301f, 6.954f, 3.185f},
                                                            {0.402f, 6.954f, 3.185f},
                                                            {0.301f, 6.922f, 3.136f},
                                                            {0.352f, 6.922f, 3.136f},
                                                            {0.402f, 6.922f, 3.136f},
                                                            {0.352f, 6.891f, 3.088f},
                                                            {0.352f, 6.86f, 3.041f}}};
  for (const auto& l : panelLamps) c.lamp = cab.Lamp(At(l[0], l[1], l[2], 33), lamp);
  for (const auto& l : std::vector<std::array<float, 3>>{{1.069f, 7.054f, 3.338f},
                                                         {0.47f, 7.054f, 3.342f},
                                                         {0.749f, 7.055f, 3.411f},
                                                         {0.799f, 7.055f, 3.411f},
                                                         {0.85f, 7.055f, 3.411f}})
    cab.Lamp(At(l[0], l[1], l[2]), lamp);

  // Parts drawn at the cab origin carry their place: the instrument light over the gauges and
  // the EPT panel with its switch, lamps and ammeter.
  c.instrumentLight =
      kit::Placed(kit::LampModel({.Radius = 0.02f, .LitPaint = kit::Paint::LampYellow}), At(0.82f, 6.86f, 3.30f, 33));
  kit::Shape panel;
  panel.Plate(At(0.74f, 7.075f, 3.38f, 10), 0.36f, 0.09f, kit::Paint::Panel);
  c.eptPanel = panel;
  cab.Label(At(0.74f, 7.07f, 3.44f, 10), 0.16f, "ЭПТ");
  // The EPT attachment of the driver's brake valve, drawn with the valve's own texture.
  c.eptValve = kit::EptValveAttachmentModel();

  // The desk model (drawn after the shell with the desk texture): the instrument panel's board.
  kit::Shape desk;
  desk.Plate(At(0.83f, 6.97f, 3.16f, 33), 1.0f, 0.26f, kit::Paint::Panel);
  c.desk = desk;

  c.shell = cab.ShellShape();
  c.shell.Add(cab.Glass());
  return c;
}

// ---- Pages ----

void MachineRoomPlan(kit::UnitFiles& files) {
  files.PanelPage("machinnoe.bmp", 1000, 720);
}

}  // namespace

DEMOWORLD_STEP(582, UnitVl82) {
  kit::UnitFiles files(out, "vl82", demoworld::LocoNumbers("vl82"));
  kit::Texture texture(kit::Palette{.Body = 0x2c6a3a, .Stripe = 0xd8c070, .Roof = 0x5a5e62, .Desk = 0x4a6a78});

  const CabModels cab = BuildCab(texture);
  files.Model("cab.dmd", cab.shell);
  files.Model("kontroller.dmd", cab.controller);
  files.Model("reversivka.dmd", cab.reverser);
  files.Model("pult.dmd", cab.desk);
  files.Model("meters_light.dmd", cab.instrumentLight);
  files.Model("ept.dmd", cab.eptPanel);
  files.Model("strelka_man.dmd", cab.pressureNeedle);
  files.Model("tumbler.dmd", cab.toggle);
  files.Model("kontr_op.dmd", cab.fieldHandle);
  files.Model("strelka_amp.dmd", cab.ampNeedle);
  files.Model("_395ept.dmd", cab.eptValve);
  files.Model("lamp.dmd", cab.lamp);
  files.Model("lights_proj.dmd", kit::GlowModel({{0.0f, 8.05f, 4.45f}}, 1.1f));
  files.Model("tumbler2.dmd", cab.toggle2);
  files.Model("strelka_amp2.dmd", cab.eptNeedle);
  for (const char* name : {"cab.tga", "pult.bmp", "ept.bmp", "kuzov.tga"}) files.Texture(name, texture);

  // The two section bodies, drawn in the cab frame: section 1 with its cab ahead (+y), section 2
  // with its cab at the far end; the pantograph platforms where the drawing raises them.
  for (const bool first : {true, false}) {
    kit::Body body{.Length = 16.2f,
                   .Width = 3.16f,
                   .FrameZ = 1.35f,
                   .EavesZ = 4.2f,
                   .RoofRise = 0.3f,
                   .CabFront = first,
                   .CabRear = !first,
                   .Cab = kCabRoom,
                   .Bogies = {3.8f, -3.75f},
                   .Axles = 2,
                   .AxleSpacing = 2.96f,
                   .AxleZ = 0.925f,
                   .WheelRadius = 0.625f,
                   .Pantographs = {first ? 4.25f : -4.25f},
                   .SideWindows = 5};
    kit::BodyShapes shapes = kit::BuildBody(body);
    shapes.Body.Add(shapes.Roof);
    files.Model(first ? "vl82a.dmd" : "vl82b.dmd", shapes.Body);
  }

  // Sounds of the unit; the rail-joint clatter and the brake squeal lie in the common folder.
  files.Sound("vl82/ezda.wav", kit::RunningSound());
  files.Sound("vl82/compr.wav", kit::CompressorSound(9));
  files.Sound("vl82/vent.wav", kit::FanSound(140));
  files.Sound("vl82/vspom.wav", kit::FanSound(95));
  files.Sound("vl82/svistok.wav", kit::WhistleSound(1400));
  files.Sound("vl82/tifon.wav", kit::HornSound(330));
  files.Sound("vl82/trans.wav", kit::HumSound(50));
  files.Sound("vl82/motor.wav", kit::MotorWhineSound(380));
  files.Sound("vl82/gvoff.wav", kit::BreakerSound(false));
  files.Sound("vl82/gvon.wav", kit::BreakerSound(true));
  files.Sound("vl82/tumbler.wav", kit::ClickSound());
  files.Sound("perestuk.wav", kit::RailJointSound());
  files.Sound("brake_scr.wav", kit::SquealSound());

  // Plan and panel pages: each picture covers every spot and pin of its pages.
  MachineRoomPlan(files);
  files.PanelPage("kabina.bmp", 1800, 1100);
  files.PanelPage("tambur.bmp", 2000, 1910);
  files.PanelPage("vvk1.bmp", 1200, 1280);
  files.PanelPage("pneumo1.bmp", 1280, 1050);
  files.PanelPage("pneumo2.bmp", 900, 1120);
  files.PanelPage("vvk2.bmp", 1100, 1270);

  // Small pictures of the plan and the panels.
  files.Picture("bogie.bmp", kit::BogiePicture(360, 90, 2));
  files.DataPicture("chs8/koleso.bmp", kit::WheelPicture());
  kit::WriteVl82HandbrakePictures(files);  // the M62 and the TEP70 load them too
  kit::WriteIndicatorLampPictures(files, "vent", 0x40d040);
  kit::WriteIndicatorLampPictures(files, "compr", 0xe0c040);
  files.Picture("tumb0.bmp", TogglePicture(false));
  files.Picture("tumb1.bmp", TogglePicture(true));
  files.Picture("pr_otkl.bmp", kit::KnifeSwitchPicture(false, 60, 90, 0x6a5a4a));
  files.Picture("pr_norm.bmp", kit::KnifeSwitchPicture(true, 60, 90, 0x6a5a4a));
  files.Picture("rubilnik46_0.bmp", kit::KnifeSwitchPicture(false, 80, 120, 0x5a6a5a));
  files.Picture("rubilnik46_1.bmp", kit::KnifeSwitchPicture(true, 80, 120, 0x5a6a5a));
  files.Picture("blok_shtor0.bmp", kit::KnifeSwitchPicture(false, 40, 60, 0x6a6a7a));
  files.Picture("blok_shtor1.bmp", kit::KnifeSwitchPicture(true, 40, 60, 0x6a6a7a));
  files.Picture("raz_sec_otkl.bmp", kit::KnifeSwitchPicture(false, 90, 110, 0x7a5a4a));
  files.Picture("raz_sec_vkl.bmp", kit::KnifeSwitchPicture(true, 90, 110, 0x7a5a4a));
  files.Picture("otkl_tp_0.bmp", kit::KnifeSwitchPicture(false, 90, 120, 0x5a5a6a));
  files.Picture("otkl_tp_1.bmp", kit::KnifeSwitchPicture(true, 90, 120, 0x5a5a6a));
  files.Picture("rub_ab_0.bmp", kit::KnifeSwitchPicture(false, 80, 110, 0x4a5a6a));
  files.Picture("rub_ab_1.bmp", kit::KnifeSwitchPicture(true, 80, 110, 0x4a5a6a));
  files.Picture("prt_perem.bmp", SelectorPicture("AC", 0xe0c040));
  files.Picture("prt_post.bmp", SelectorPicture("DC", 0x40a0e0));
  files.Picture("prt_0.bmp", SelectorPicture("0", 0xc0c0c0));
  files.Picture("relay1_0.bmp", RelayPicture(true, 0));
  files.Picture("relay1_-1.bmp", RelayPicture(false, 0));
  files.Picture("relay1_1.bmp", RelayPicture(true, 0x40c040));
  files.Picture("relay1_2.bmp", RelayPicture(false, 0xc04040));
  kit::WriteGovernorPictures(files);  // the VL80T loads them too
}
