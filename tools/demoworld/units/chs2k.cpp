// The ChS2K's demo files: the cab with its moving parts where the unit's drawing places them, the
// lamps, buttons, monitors and night desk built in place, the body, the sounds, the machine-room
// plan with its four small pages and the monitors' backgrounds.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "sim/locos/chs2k/chs2k_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/picture_text.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

using kit::At;

// The windscreen leans back by about 27 degrees (the wipers' X angle), its top just in front of
// the wipers' pivots at y 8.345, z 3.48.
const kit::CabRoom kCabRoom{.Left = -1.45f,
                            .Right = 1.45f,
                            .Back = 6.2f,
                            .Front = 8.72f,
                            .Floor = 1.7f,
                            .Ceiling = 3.95f,
                            .Sill = 2.85f,
                            .ScreenTop = 3.45f,  // the header shows at the top of the driver's view
                            .ScreenLean = -0.31f,
                            .SideFrom = 6.8f,
                            .SideTo = 8.0f,
                            .SideSill = 2.9f,
                            .SideTop = 3.6f};

// The desk's instrument board leans back by 39 degrees (the needles' X angle).
constexpr float kBoardTilt = 39.0f;

// A shift by d behind the board's face (away from the driver, into the board).
kit::Place BehindBoard(float d) {
  const float a = kBoardTilt * 3.14159265f / 180.0f;
  return At(0, d * std::cos(a), -d * std::sin(a));
}

void WriteCab(kit::UnitFiles& files, kit::Texture& texture) {
  kit::Cab cab(texture, kCabRoom);
  // The desk top, then the instrument board rising at the needles' lean from y 8.28 to 8.44; the
  // left end lower, under the second cab-signal lamp row.
  cab.Desk({{7.85f, 1.7f},
            {7.85f, 2.5f},
            {8.05f, 2.545f},
            {8.27f, 2.56f},
            {8.28f, 2.57f},
            {8.44f, 2.767f},
            {8.72f, 2.77f},
            {8.72f, 1.7f}},
           -0.9f, 1.42f);
  cab.Desk({{7.85f, 1.7f}, {7.85f, 2.35f}, {8.22f, 2.38f}, {8.45f, 2.67f}, {8.72f, 2.68f}, {8.72f, 1.7f}}, -1.2f,
           -0.9f);
  cab.Seat(0.6f, 7.2f);

  // Handles: the controller and the reverser turning about Z at their shafts.
  files.Model("kontroller.dmd", cab.Handle(At(0.2f, 8.122f, 2.606f),
                                           {.Height = 0.05f, .Reach = 0.11f, .KnobPaint = kit::Paint::KnobBlack}));
  files.Model("reversivka.dmd",
              cab.Handle(At(0.0f, 8.198f, 2.58f), {.Height = 0.03f, .Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed}));

  // The speedometer and the two double manometers: a black and a red needle on each.
  const kit::Needle speedNeedle{.Length = 0.055f, .Tail = 0.012f, .NeedlePaint = kit::Paint::White};
  // The speedometer's face lies a little behind its needle and behind the plane of the safety
  // device's dots and texts, centred between the needle's pivot and the dots' centre.
  const float faceX = static_cast<float>((Chs2kSpeedNeedle.X + Chs2kSpeedDots.X) / 2);
  const kit::Place faceAt = At(faceX, static_cast<float>(Chs2kSpeedNeedle.Y), static_cast<float>(Chs2kSpeedNeedle.Z));
  kit::Place speedFace = faceAt * BehindBoard(0.005f) * At(0, 0, 0, kBoardTilt);
  // A combined dial: the safety device writes the speed, the difference to the permitted speed
  // and the accelerations in green on it, so the face has dark windows round those texts (a glyph
  // is about 0.6 of the scale wide and 0.75 high; the windows are given in fractions of the radius).
  constexpr float kSpeedRadius = 0.105f;
  const auto window = [&](std::initializer_list<Chs2kTextPlace> texts) {
    const float a = kBoardTilt * 3.14159265f / 180.0f;
    std::array<float, 4> w{1, 1, -1, -1};
    for (const Chs2kTextPlace& t : texts) {
      const float x = static_cast<float>(t.At.X) - faceX;
      const float up = static_cast<float>(t.At.Y - Chs2kSpeedNeedle.Y) * std::sin(a) +
                       static_cast<float>(t.At.Z - Chs2kSpeedNeedle.Z) * std::cos(a);
      const float margin = 0.004f;
      w = {std::min(w[0], (x - margin) / kSpeedRadius), std::min(w[1], (up - margin) / kSpeedRadius),
           std::max(w[2], (x + 0.6f * t.Scale * static_cast<float>(t.Characters) + margin) / kSpeedRadius),
           std::max(w[3], (up + 0.75f * t.Scale + margin) / kSpeedRadius)};
    }
    return w;
  };
  files.Model("strelka_skor.dmd",
              cab.Gauge(speedFace, kSpeedRadius,
                        {.Min = 0,
                         .Max = 160,
                         .Major = 20,
                         .Minor = 10,
                         .ZeroAngle = 122,
                         .DegreesPerUnit = -1.53f,
                         .DarkFields = {window({Chs2kDialSpeed}),
                                        window({Chs2kDialDifference, Chs2kDialBraking, Chs2kDialDriving})}},
                        speedNeedle));
  const kit::Dial pressure{.Min = 0, .Max = 10, .ZeroAngle = 134.8f, .DegreesPerUnit = -17.15f, .Caption = "кгс/см²"};
  const kit::Needle black{.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::Black};
  files.Model("strelka_black.dmd", cab.Gauge(At(0.939f, 8.32f, 2.642f, kBoardTilt), 0.045f, pressure, black));
  cab.Gauge(At(0.825f, 8.327f, 2.642f, kBoardTilt), 0.045f, pressure, black);
  files.Model("strelka_red.dmd",
              kit::NeedleModel({.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::LampRed}));

  // The meters: line voltage, battery and EPT current.
  const kit::Needle amp{.Length = 0.03f, .Tail = 0.008f, .NeedlePaint = kit::Paint::Black};
  files.Model(
      "strelka_amp.dmd",
      cab.Gauge(
          At(0.682f, 8.355f, 2.674f, kBoardTilt), 0.032f,
          {.Min = 0, .Max = 4, .Major = 1, .Minor = 0.5f, .ZeroAngle = 51, .DegreesPerUnit = -26.4f, .Caption = "кВ"},
          amp));
  cab.Gauge(At(0.822f, 8.393f, 2.728f, kBoardTilt), 0.03f,
            {.Min = 0, .Max = 100, .Major = 25, .Minor = 5, .ZeroAngle = 49, .DegreesPerUnit = -0.97f, .Caption = "А"},
            amp);
  cab.Gauge(At(0.911f, 8.384f, 2.728f, kBoardTilt), 0.03f,
            {.Min = 0, .Max = 10, .Major = 2, .Minor = 1, .ZeroAngle = 48, .DegreesPerUnit = -9.5f, .Caption = "ЭПТ"},
            amp);

  // The combined cock (turned by X, Y and Z when closed) and the vigilance button at the origin.
  files.Model("KombKran.dmd", cab.Toggle(At(1.157f, 7.693f, 2.177f), {.Length = 0.06f, .Width = 0.012f}));
  files.Model("rb.dmd", kit::Placed(kit::ButtonModel({}), At(0.75f, 8.05f, 2.57f, 90 - 23)));

  // Lamps and buttons drawn at the origin carry their place.
  const auto boardLamp = [&cab](float x, float y, float z, kit::Paint paint) {
    return cab.LampInPlace(At(x, y, z, kBoardTilt), {.Radius = 0.008f, .LitPaint = paint});
  };
  struct LampFile {
    const char* name;
    float x;
    kit::Paint paint;
  };
  static constexpr LampFile kRow1[] = {
      {"lamp_ept_k.dmd", 0.58f, kit::Paint::LampYellow}, {"lamp_ept_o.dmd", 0.605f, kit::Paint::LampWhite},
      {"lamp_ept_p.dmd", 0.63f, kit::Paint::LampYellow}, {"lamp_ept_t.dmd", 0.655f, kit::Paint::LampRed},
      {"lamp_bv.dmd", 0.475f, kit::Paint::LampRed},      {"lamp_ks.dmd", 0.5f, kit::Paint::LampRed},
      {"lamp_vent.dmd", 0.525f, kit::Paint::LampGreen},
  };
  for (const LampFile& l : kRow1) files.Model(l.name, boardLamp(l.x, 8.405f, 2.745f, l.paint));
  static constexpr LampFile kRow2[] = {
      {"lamp_ps0.dmd", 0.475f, kit::Paint::LampWhite},    {"lamp_ps_s.dmd", 0.5f, kit::Paint::LampYellow},
      {"lamp_ps_sp.dmd", 0.525f, kit::Paint::LampYellow}, {"lamp_ps_p.dmd", 0.55f, kit::Paint::LampYellow},
      {"lamp_hpos.dmd", 0.575f, kit::Paint::LampGreen},   {"lamp_ps_op.dmd", 0.6f, kit::Paint::LampBlue},
  };
  for (const LampFile& l : kRow2) files.Model(l.name, boardLamp(l.x, 8.38f, 2.715f, l.paint));
  files.Model("pss.dmd", boardLamp(0.67f, 8.31f, 2.63f, kit::Paint::LampBlue));

  // The switch buttons on the shelf: the button lamp is built at the row's start, the drawing
  // shifts it along x to the lit button.
  kit::Shape buttons;
  for (const float dx : {0.054f, 0.081f, 0.135f, 0.189f, 0.216f, 0.323f})
    buttons.Add(kit::ButtonModel({}), At(0.3f + dx, 8.08f, 2.565f, 90 - 17));
  files.Model("knopki.dmd", buttons);
  files.Model("lamp_knopka.dmd", kit::Placed(kit::LampModel({.Radius = 0.006f, .LitPaint = kit::Paint::LampGreen}),
                                             At(0.3f, 8.075f, 2.58f, 90 - 17)));
  kit::Shape tumbler;
  tumbler.Add(kit::ToggleModel({.Length = 0.03f, .Width = 0.008f}), At(-0.3f, 8.1f, 2.57f));
  files.Model("tumbler1.dmd", tumbler);

  // The desk's light and its night picture, the glow of the headlights.
  kit::Shape podsvetka;
  podsvetka.Plate(At(0.6f, 8.37f, 2.74f, kBoardTilt), 0.8f, 0.14f, kit::Paint::LampYellow);
  files.Model("podsvetka.dmd", podsvetka);
  // The night desk: the board lit blue, just in front of the board and behind the dial faces.
  kit::Shape night;
  night.Plate(At(0.55f, 8.371f, 2.696f) * BehindBoard(0.005f) * At(0, 0, 0, kBoardTilt), 1.3f, 0.2f,
              kit::Paint::LampBlue);
  files.Model("pult_night.dmd", night);
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 8.9f, 3.8f}, {-1.1f, 8.9f, 1.2f}, {1.1f, 8.9f, 1.2f}}, 1.0f));

  // The desk shell: the board's face behind the meters and the type plate.
  kit::Shape desk;
  desk.Plate(At(0.55f, 8.371f, 2.696f) * BehindBoard(0.006f) * At(0, 0, 0, kBoardTilt), 1.3f, 0.2f, kit::Paint::Panel);
  files.Model("pult.dmd", desk);
  cab.Label(At(1.1f, 8.392f, 2.724f, kBoardTilt), 0.2f, "ЧС2К");
  // The safety device's own window on the board, where it writes the speed and the permitted
  // speed (x 0.575 to 0.66, 2 cm digits from z 2.619 up).
  cab.Shell().Plate(
      At(0.616f, 8.304f + 0.008f * 0.629f, 2.619f + 0.008f * 0.777f) * BehindBoard(0.003f) * At(0, 0, 0, kBoardTilt),
      0.088f, 0.026f, kit::Paint::Black);
  files.Model("cab.dmd", cab.ShellShape());
  files.Model("okna.dmd", cab.Glass());
}

// The two monitors set into the board left of the instruments, each screen showing the whole
// picture the right way up (a render target's rows run from the bottom).
void WriteMonitors(kit::UnitFiles& series) {
  const float xs[2] = {-0.7f, -0.33f};
  for (int k = 0; k < 2; ++k) {
    const kit::Place screenAt = At(xs[k], 8.392f, 2.724f, kBoardTilt);
    kit::Shape screen;
    screen.Plate(At(xs[k], 8.392f, 2.724f) * BehindBoard(0.004f) * At(0, 0, 0, kBoardTilt), 0.3f, 0.23f,
                 kit::Paint::DarkSteel);
    screen.Plate(screenAt, 0.26f, 0.195f, demoworld::Uv{0, 1, 1, 0});
    series.Model(k == 0 ? "monitor1.dmd" : "monitor2.dmd", screen);
  }
}

// Monitor 1 in its 512 x 384 grid: the clock, the safety device's fields (the permitted speed is
// written in black on a light field), the direction, position and field-step boxes, the mode
// letter, and the three current bars and the setpoint bar on a scale up to 800 A.
demoworld::Picture Monitor1Picture() {
  constexpr std::uint32_t kLine = 0x3c6a58, kLabel = 0x8fc0aa;
  demoworld::Picture p(512, 384, 0x0a1a12);
  p.Frame(2, 2, 508, 380, kLine, 2);
  const auto box = [&p](int x, int y, int w, int h, const char* label) {
    p.Frame(x, y, w, h, kLine, 1);
    if (label[0] != 0) demoworld::DrawText(p, x + 2, y - 11, label, 9, kLabel);
  };
  box(40, 22, 98, 42, "");
  box(142, 50, 150, 30, "Станция");
  box(450, 50, 54, 30, "Частота");
  p.Fill(56, 100, 64, 30, 0xe8e0a0);
  demoworld::DrawText(p, 58, 89, "Vдоп", 9, kLabel);
  box(152, 100, 80, 30, "S, м");
  box(246, 100, 64, 30, "Vцел");
  box(220, 138, 284, 26, "");
  box(54, 168, 120, 28, "км");
  box(244, 167, 120, 28, "");
  box(124, 204, 150, 26, "Направление");
  box(328, 203, 64, 30, "");
  demoworld::DrawText(p, 284, 212, "Поз.", 10, kLabel);
  box(328, 234, 64, 28, "");
  demoworld::DrawText(p, 296, 242, "ОП", 10, kLabel);
  box(458, 202, 42, 30, "");
  // Scale: a mark every 100 A, numbered every 200 A, above and below the bars.
  for (int amps = 0; amps <= 800; amps += 100) {
    const int x = 63 + static_cast<int>(std::lround(0.485 * amps));
    p.Line(x, 266, x, amps % 200 == 0 ? 271 : 269, kLabel, 1);
    p.Line(x, 354, x, amps % 200 == 0 ? 359 : 357, kLabel, 1);
    if (amps % 200 == 0) demoworld::DrawText(p, x - 8, 254, std::to_string(amps), 9, kLabel);
  }
  struct Bar {
    int y;
    const char* label;
  };
  for (const Bar b : {Bar{275, "I1"}, {298, "I2"}, {320, "I3"}, {342, "Iуст"}}) {
    p.Frame(62, b.y - 1, 390, 11, kLine, 1);
    demoworld::DrawText(p, 10, b.y - 2, b.label, 10, kLabel);
    p.Frame(460, b.y - 3, 48, 19, kLine, 1);
  }
  demoworld::DrawText(p, 470, 362, "А", 10, kLabel);
  return p;
}

// Monitor 2: three boxes at grid y 317 for the brake-pipe and equalising-reservoir pressures and
// the line voltage, with their labels and units.
demoworld::Picture Monitor2Picture() {
  constexpr std::uint32_t kLine = 0x3c6a58, kLabel = 0x8fc0aa;
  demoworld::Picture p(512, 384, 0x0a1a12);
  p.Frame(2, 2, 508, 380, kLine, 2);
  demoworld::DrawText(p, 20, 20, "Давление и напряжение", 14, kLabel);
  struct Field {
    int x;
    const char *label, *unit;
  };
  for (const Field f : {Field{235, "ТМ", "кгс/см²"}, {341, "УР", "кгс/см²"}, {440, "КС", "кВ"}}) {
    p.Frame(f.x - 6, 309, 68, 36, kLine, 1);
    demoworld::DrawText(p, f.x, 292, f.label, 11, kLabel);
    demoworld::DrawText(p, f.x, 350, f.unit, 9, kLabel);
  }
  return p;
}

void WritePictures(kit::UnitFiles& files) {
  files.PanelPage("machinnoe.bmp", 1320, 420);
  for (const char* file : {"ks.bmp", "azv1.bmp", "blok3.bmp", "pneumo.bmp"}) files.PanelPage(file, 800, 560);
  files.Picture("monitor1.bmp", Monitor1Picture());
  files.Picture("monitor2.bmp", Monitor2Picture());
}

}  // namespace

DEMOWORLD_STEP(525, UnitChs2k) {
  kit::UnitFiles files(out, "chs2k", demoworld::LocoNumbers("chs2k"));
  kit::UnitFiles series(out, "chs2k", {""});
  kit::Texture texture(kit::Palette{.Body = 0x2f5fa0, .Stripe = 0xe8dcc0, .Roof = 0x5a5e62, .Desk = 0x4e6a74});

  WriteCab(files, texture);
  WriteMonitors(series);

  const kit::BodyShapes shapes = kit::BuildBody(kit::Body{.Length = 17.8f,
                                                          .Width = 3.1f,
                                                          .FrameZ = 1.35f,
                                                          .EavesZ = 4.1f,
                                                          .RoofRise = 0.35f,
                                                          .CabFront = true,
                                                          .CabRear = true,
                                                          .Cab = kCabRoom,
                                                          .Bogies = {4.13f, -4.13f},
                                                          .Axles = 3,
                                                          .AxleSpacing = 2.204f,
                                                          .AxleZ = 0.6f,
                                                          .WheelRadius = 0.625f,
                                                          .Pantographs = {5.35f, -5.35f},
                                                          .SideWindows = 6});
  kit::Shape body;
  body.Add(shapes.Body);
  body.Add(shapes.Roof);
  files.Model("kuzov.dmd", body);
  for (const char* name : {"kuzov.bmp", "cab.bmp", "pult.bmp", "okna.tga", "podsvetka.bmp", "pult_night.bmp"})
    files.Texture(name, texture);

  // Sounds; the rail joints, switch click and whistle are the ChS7's, the squeal the ChS4's (the
  // same bytes, written once).
  files.Sound("chs2k/ezda.wav", kit::RunningSound());
  files.Sound("chs7/perestuk.wav", kit::RailJointSound());
  files.Sound("chs4/brake_scr.wav", kit::SquealSound(2800));
  files.Sound("chs2k/vent.wav", kit::FanSound(118));
  files.Sound("chs2k/bv.wav", kit::BreakerSound(true));
  files.Sound("chs7/tumbler.wav", kit::ClickSound());
  files.Sound("chs2k/compr.wav", kit::CompressorSound(7));
  files.Sound("chs2k/ted.wav", kit::MotorWhineSound(400));
  files.Sound("chs7/svistok.wav", kit::WhistleSound(1300));
  files.Sound("chs2k/tifon.wav", kit::HornSound(300));
  files.Sound("chs2k/ps.wav", kit::StepSound());

  WritePictures(files);
}
