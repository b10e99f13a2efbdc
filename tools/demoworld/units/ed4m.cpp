// The ED4M's demo files: the head car's cab in its two layouts (numbers below 164 and from 164
// on) with the moving parts where the unit's drawing places them (gauge needles and voltmeter,
// reverser and controller, headlight and door switches, whistle and horn buttons), the lamps and
// instrument lighting built in place, the head car, the trailer, motor and tail cars, the
// headlight glow, the sounds. The ED9M (ed9m.cpp) builds its smaller cab with the builders here.
#include "tools/demoworld/units/ed4m_cab.h"

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "sim/locos/shared/emu_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace demoworld::emu {

const kit::CabRoom kCabRoom{.Left = -1.72f,
                            .Right = 1.72f,
                            .Back = 8.1f,
                            .Front = 10.75f,
                            .Floor = 1.95f,
                            .Ceiling = 3.95f,
                            .Sill = 2.7f,
                            .ScreenTop = 3.6f,
                            .ScreenLean = 0.25f,
                            .SideFrom = 8.7f,
                            .SideTo = 10.0f,
                            .SideSill = 2.85f,
                            .SideTop = 3.55f};

kit::Cab MakeCab(kit::Texture& texture, bool second) {
  kit::Cab cab(texture, kCabRoom);
  // The desk across the driver's side: its top carries the handles and lamps at about 2.7 to
  // 2.87, the gauge board rises behind them and drops to the windscreen's sill. The second
  // layout's safety device lies in a recess of the board.
  const std::vector<std::array<float, 2>> desk = {{9.55f, 1.95f},  {9.55f, 2.68f},  {9.95f, 2.7f},
                                                  {10.05f, 2.78f}, {10.12f, 2.8f},  {10.25f, 2.87f},
                                                  {10.36f, 2.9f},  {10.75f, 2.68f}, {10.75f, 1.95f}};
  const std::vector<std::array<float, 2>> recess = {{9.55f, 1.95f},  {9.55f, 2.68f},  {9.95f, 2.7f},
                                                    {10.05f, 2.64f}, {10.75f, 2.62f}, {10.75f, 1.95f}};
  // Left of x 0.4 the desk top stays low under the lamp board, which stands on its own base.
  const std::vector<std::array<float, 2>> low = {{9.55f, 1.95f}, {9.55f, 2.68f},  {9.95f, 2.7f},
                                                 {10.4f, 2.74f}, {10.75f, 2.66f}, {10.75f, 1.95f}};
  cab.Desk(low, 0.1f, 0.4f);
  cab.Box({0.2f, 9.97f, 2.7f}, {0.37f, 10.26f, 2.785f}, kit::Paint::Desk);
  if (second) {
    // The recess reaches on under the gauges, whose dials come down to z 2.73; their housing
    // stands on a pedestal in it.
    cab.Desk(desk, 0.4f, 0.87f);
    cab.Desk(recess, 0.87f, 1.62f);
    cab.Box({1.38f, 9.98f, 2.62f}, {1.52f, 10.1f, 2.73f}, kit::Paint::DarkSteel);
  } else {
    cab.Desk(desk, 0.4f, 1.62f);
  }
  // The assistant's desk on the left, lower, with the timetable's stand on it.
  cab.Desk({{9.7f, 1.95f}, {9.7f, 2.68f}, {10.4f, 2.75f}, {10.75f, 2.62f}, {10.75f, 1.95f}}, -1.65f, 0.1f);
  cab.Box({-0.1f, 10.22f, 2.7f}, {0.0f, 10.26f, 2.81f}, kit::Paint::DarkSteel);
  cab.Label(At(-0.5f, 10.2f, 2.734f, 84), 0.2f, second ? "ЭД" : "ЭД4М");
  cab.Seat(0.85f, 8.75f);
  // The rear console under the EPK valve and the ceiling bracket of the second vigilance button.
  cab.Box({1.15f, 8.5f, 1.95f}, {1.45f, 8.8f, 2.34f}, kit::Paint::Desk);
  cab.Box({1.69f, 9.15f, 3.78f}, {1.72f, 9.32f, 3.92f}, kit::Paint::Panel);
  return cab;
}

void WriteGauges(kit::UnitFiles& files, kit::Cab& cab, bool second, bool ed9m) {
  const kit::Needle needle{.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::Black};
  const kit::Needle volts{.Length = 0.035f, .Tail = 0.008f, .NeedlePaint = kit::Paint::Black};
  kit::Shape face;  // the gauge faces of the second layout, a model of their own
  if (!second) {
    const kit::Dial brake{.Min = 0, .Max = 10, .ZeroAngle = 136, .DegreesPerUnit = -17, .Caption = "кгс/см²"};
    files.Model("strelka_man.dmd", cab.Gauge(At(0.581f, 10.142f, 2.887f, 28), 0.05f, brake, needle));
    cab.Gauge(At(0.698f, 10.142f, 2.887f, 28), 0.05f, brake, needle);
    files.Model("strelka_amp.dmd", cab.Gauge(At(0.462f, 10.139f, 2.886f, 28), 0.04f,
                                             {.Min = 0,
                                              .Max = 4,
                                              .Major = 1,
                                              .Minor = 0.5f,
                                              .ZeroAngle = 115.5f,
                                              .DegreesPerUnit = -57.5f,
                                              .Caption = "кВ"},
                                             volts));
    face.Box({0.4f, 10.16f, 2.83f}, {0.76f, 10.18f, 2.95f}, kit::Paint::DarkSteel);
  } else {
    const kit::Dial pipe{.Min = 0, .Max = 10, .ZeroAngle = 136, .DegreesPerUnit = -16.1f, .Caption = "кгс/см²"};
    const kit::Dial main{.Min = 0, .Max = 10, .ZeroAngle = 134, .DegreesPerUnit = -16.1f, .Caption = "кгс/см²"};
    files.Model("strelka_man.dmd",
                cab.Gauge(At(1.402f, 10.083f, 2.781f, 0, 0, 45) * At(0, 0, 0, 20), 0.05f, pipe, needle));
    cab.Gauge(At(1.496f, ed9m ? 9.9865f : 9.985f, 2.787f, 0, 0, 45) * At(0, 0, 0, 20), 0.05f, main, needle);
    const kit::Dial kv = ed9m ? kit::Dial{.Min = 0,
                                          .Max = 30,
                                          .Major = 10,
                                          .Minor = 5,
                                          .ZeroAngle = 118,
                                          .DegreesPerUnit = -5.8f,
                                          .Caption = "кВ"}
                              : kit::Dial{.Min = 0,
                                          .Max = 4,
                                          .Major = 1,
                                          .Minor = 0.5f,
                                          .ZeroAngle = 118,
                                          .DegreesPerUnit = -58,
                                          .Caption = "кВ"};
    files.Model("strelka_amp.dmd",
                cab.Gauge(At(1.324f, ed9m ? 10.211f : 10.21f, 2.86f, 0, 0, 48) * At(0, 0, 0, 18), 0.04f, kv, volts));
    // A housing round the three dials.
    face.Add(kit::Placed(
        [] {
          kit::Shape frame;
          frame.Box({-0.07f, 0.012f, -0.07f}, {0.07f, 0.03f, 0.07f}, kit::Paint::DarkSteel);
          return frame;
        }(),
        At(1.45f, 10.035f, 2.784f, 0, 0, 45) * At(0, 0, 0, 20)));
  }
  files.Model("manometers.dmd", face);
}

void WriteHandles(kit::UnitFiles& files, kit::Cab& cab, bool second) {
  const kit::Handle reverser{.Height = 0.04f, .Reach = 0.07f, .Knob = 0.012f, .KnobPaint = kit::Paint::KnobRed};
  const kit::Handle controller{.Height = 0.05f, .Reach = 0.11f, .Knob = 0.018f};
  if (!second) {
    files.Model("reversivka.dmd", cab.Handle(At(0.78f, 9.9f, 2.711f, -25), reverser));
    files.Model("kontroller.dmd", cab.Handle(At(0.686f, 9.891f, 2.731f, -25), controller));
  } else {
    files.Model("reversivka.dmd", cab.Handle(At(0.428f, 9.996f, 2.701f, -2), reverser));
    // This controller swings forward and back (about X).
    files.Model("kontroller.dmd",
                cab.Toggle(At(0.542f, 10.002f, 2.701f, -2), {.Length = 0.11f, .Width = 0.012f, .Tip = 0.02f}));
  }
}

// The indicator lamps (the drawing's table of places): the second layout lights spheres there, the
// first layout's lamp models carry the same places. The files and colours in the table's order.
struct LampFile {
  const char* file;
  kit::Paint paint;
};
constexpr LampFile kLamps[] = {
    {"lamp_ept_k.dmd", kit::Paint::LampWhite}, {"lamp_ept_o.dmd", kit::Paint::LampYellow},
    {"lamp_ept_t.dmd", kit::Paint::LampRed},   {"lamp_sot.dmd", kit::Paint::LampRed},
    {"lamp_sot_h.dmd", kit::Paint::LampRed},   {"lamp_rn.dmd", kit::Paint::LampYellow},
    {nullptr, kit::Paint::LampGreen},          {nullptr, kit::Paint::LampGreen},
    {"lamp_bv.dmd", kit::Paint::LampRed},      {"lamp_lk_t.dmd", kit::Paint::LampGreen},
    {"lamp_dveri.dmd", kit::Paint::LampGreen},
};
static_assert(std::size(kLamps) == EmuLampPlaces.size());

// The lamps' places lie in one plane left of the driver, turned toward him: the rows run from
// (0.23, 10.009) to (0.349, 10.235), the lower row 5 cm below the upper, a little nearer. The
// board faces (0.865, -0.466, 0.196): turned -61.7 about Z, leaning back 11.3.
kit::Place LampBoardAt(float x, float y, float z) {
  return At(x, y, z, 0, 0, -61.7f) * At(0, 0, 0, 11.3f);
}

void WriteLampBoard(kit::UnitFiles* files, kit::Cab& cab, bool second) {
  std::vector<kit::Place> places;
  for (const EmuLampPlace& p : EmuLampPlaces)
    places.push_back(LampBoardAt(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)));
  // The board stands behind the lamps by more than the spheres' radius.
  cab.PanelBehind(places, 0.045f, 0.04f, 0.008f);
  for (std::size_t k = 0; k < std::size(kLamps); ++k) {
    const LampFile& l = kLamps[k];
    // The second layout lights spheres over dark lenses; its lamp models stay undrawn.
    if (second)
      cab.Shell().Add(
          [] {
            kit::Shape lens;
            lens.Disc(At(0, 0.004f, 0), 0.008f, kit::Paint::LampOff, 12);
            return lens;
          }(),
          places[k]);
    if (files != nullptr && l.file != nullptr) {
      const kit::Lamp lamp{.Radius = 0.007f, .LitPaint = l.paint};
      files->Model(l.file, second ? kit::Placed(kit::LampModel(lamp), places[k]) : cab.LampInPlace(places[k], lamp));
    }
  }
}

void WriteInstrumentLight(kit::UnitFiles& files, bool second) {
  kit::Shape light;
  if (!second)
    light.Plate(At(0.58f, 10.13f, 2.95f, 28), 0.42f, 0.04f, kit::Paint::LampYellow);
  else
    light.Plate(At(1.42f, 10.02f, 2.86f, 0, 0, 45) * At(0, 0, 0, 20), 0.3f, 0.03f, kit::Paint::LampYellow);
  files.Model("night_prib.dmd", light);
}

void WriteCarsAndSounds(kit::UnitFiles& files, kit::Texture& texture, bool clickSound) {
  const auto car = [](bool frontCab, bool rearCab, bool pantograph) {
    kit::Body body{.Length = 21.6f,
                   .Width = 3.48f,
                   .FrameZ = 1.35f,
                   .EavesZ = 4.05f,
                   .RoofRise = 0.42f,
                   .CabFront = frontCab,
                   .CabRear = rearCab,
                   .Cab = kCabRoom,
                   .Bogies = {7.157f, -8.2475f},
                   .Axles = 2,
                   .AxleSpacing = 2.308f,
                   .AxleZ = 0.81f,
                   .WheelRadius = 0.475f,
                   .SideWindows = 10};
    if (pantograph) body.Pantographs = {0.0f};
    const kit::BodyShapes shapes = kit::BuildBody(body);
    kit::Shape s;
    s.Add(shapes.Body);
    s.Add(shapes.Roof);
    return s;
  };
  // The head car's wheelsets are drawn apart; the cars carry theirs.
  const auto withWheels = [](kit::Shape s) {
    for (const float y : {8.311f, 6.003f, -7.094f, -9.401f}) s.Add(kit::WheelsetModel(0.475f), At(0, y, 0.81f));
    return s;
  };
  files.Model("golova.dmd", car(true, false, false));
  files.Model("pric.dmd", withWheels(car(false, false, false)));
  files.Model("motor.dmd", withWheels(car(false, false, true)));
  files.Model("hvost.dmd", withWheels(car(false, true, false)));
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 11.0f, 3.9f}, {-1.2f, 11.0f, 1.5f}, {1.2f, 11.0f, 1.5f}}, 0.9f));
  kit::Shape timetable;
  timetable.Plate(At(-0.05f, 10.2f, 2.9f, 28), 0.16f, 0.2f, kit::Paint::White);
  files.Model("raspisanie.dmd", timetable);
  for (const char* name : {"golova.tga", "cab.tga", "pult.bmp", "kuzov_vag.tga"}) files.Texture(name, texture);

  files.Sound("ed4m/ezda.wav", kit::RunningSound());
  files.Sound("ed4m/perestuk.wav", kit::RailJointSound());
  files.Sound("brake_scr.wav", kit::SquealSound());
  files.Sound("ed4m/svistok.wav", kit::WhistleSound());
  files.Sound("ed4m/ted.wav", kit::MotorWhineSound(380));
  files.Sound("ed4m/tifon.wav", kit::HornSound());
  files.Sound("ed4m/compr.wav", kit::CompressorSound(6));
  files.Sound("ed4m/doors.wav", kit::DoorSound());
  if (clickSound) files.Sound("ed4m/tumbler.wav", kit::ClickSound());
}

}  // namespace demoworld::emu

namespace {

using namespace demoworld::emu;

void WriteSwitches(kit::UnitFiles& files, kit::Cab& cab) {
  files.Model("tumb_proj.dmd",
              cab.Rotary(At(0.913f, 9.941f, 2.721f, -25), {.Radius = 0.014f, .Grip = 0.035f, .Marks = {0, 45, 90}}));
  kit::Shape door;
  for (const float x : {0.823f, 0.905f})
    door = cab.Rotary(At(x, 10.098f, 2.811f, 28), {.Radius = 0.012f, .Grip = 0.03f, .Marks = {30, -30}});
  files.Model("tumb_dver.dmd", door);
  // The whistle and horn buttons are pressed down into the desk.
  for (const float y : {10.138f, 10.208f})
    cab.Shell().Cylinder({1.188f, y, 2.645f}, {1.188f, y, 2.657f}, 0.014f, kit::Paint::Black);
  kit::Shape button;
  button.Cylinder({1.188f, 10.138f, 2.655f}, {1.188f, 10.138f, 2.668f}, 0.009f, kit::Paint::KnobRed);
  files.Model("knopka_svist.dmd", kit::Placed(button, At(-1.188f, -10.138f, 0)));
}

void WriteCab(kit::UnitFiles& files, kit::Texture& texture, bool second) {
  kit::Cab cab = MakeCab(texture, second);
  WriteGauges(files, cab, second, false);
  WriteHandles(files, cab, second);
  WriteSwitches(files, cab);
  WriteLampBoard(&files, cab, second);
  WriteInstrumentLight(files, second);

  // Models drawn at the cab origin: the vigilance alarm lamp, the safety device's bracket, the
  // lamps the drawing never shows.
  // On the lamp board: the vigilance alarm lamp ends the upper row, the lamps never lit sit under it.
  files.Model("lamp_bdit.dmd", cab.LampInPlace(LampBoardAt(0.366f, 10.268f, 2.872f),
                                               {.Radius = 0.01f, .LitPaint = kit::Paint::LampRed}));
  for (const char* name : {"lamp_rb.dmd", "lamp_preob.dmd", "lamp_vspom.dmd"})
    files.Model(name, cab.LampInPlace(LampBoardAt(0.31f, 10.155f, 2.905f),
                                      {.Radius = 0.006f, .LitPaint = kit::Paint::LampWhite}));
  kit::Shape bracket;
  bracket.Box({1.4f, 10.06f, 2.78f}, {1.53f, 10.12f, 2.891f}, kit::Paint::DarkSteel);  // up to the housing's foot
  files.Model("ls_kronstein.dmd", bracket);

  kit::Shape desk;
  desk.Plate(At(0.85f, 10.3f, 2.89f, 28), 1.4f, 0.1f, kit::Paint::Panel);
  files.Model("pult.dmd", desk);
  files.Model("cab.dmd", cab.ShellShape());
  files.Model("okna.dmd", cab.Glass());
}

}  // namespace

DEMOWORLD_STEP(527, UnitEd4m) {
  // Numbers below 164 have the first cab layout, the others the second.
  kit::UnitFiles first(out, "ed4m", {"001", "002"});
  kit::UnitFiles second(out, "ed4m", {"200"});
  kit::Texture texture(kit::Palette{.Body = 0xc04040, .Stripe = 0xe8e0d0, .Roof = 0x70747a, .Desk = 0x4a5a66});
  WriteCab(first, texture, false);
  WriteCab(second, texture, true);
  WriteCarsAndSounds(first, texture, true);
  WriteCarsAndSounds(second, texture, true);
}
