// The ChS2K's demo files: the cab with its moving parts where the unit's drawing places them, the
// lamps, buttons, monitors and night desk built in place, the body, the sounds, the machine-room
// plan with its four small pages and the monitors' backgrounds.
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

kit::Place At(float x, float y, float z, float ax = 0, float ay = 0, float az = 0) {
  return kit::Place(kit::Pose{{x, y, z}, ax, ay, az});
}

const kit::CabRoom kCabRoom{.Left = -1.45f,
                            .Right = 1.45f,
                            .Back = 6.2f,
                            .Front = 8.75f,
                            .Floor = 1.7f,
                            .Ceiling = 3.95f,
                            .Sill = 2.85f,
                            .ScreenTop = 3.7f,
                            .ScreenLean = 0.25f,
                            .SideFrom = 6.8f,
                            .SideTo = 8.0f,
                            .SideSill = 2.9f,
                            .SideTop = 3.6f};

// The desk's instrument board leans back by 39 degrees (the needles' X angle).
constexpr float kBoardTilt = 39.0f;

void WriteCab(kit::UnitFiles& files, kit::Texture& texture) {
  kit::Cab cab(texture, kCabRoom);
  cab.Desk({{7.85f, 1.7f},
            {7.85f, 2.5f},
            {8.05f, 2.56f},
            {8.15f, 2.59f},
            {8.26f, 2.62f},
            {8.42f, 2.75f},
            {8.75f, 2.76f},
            {8.75f, 1.7f}},
           -1.2f, 1.42f);
  cab.Seat(0.6f, 7.2f);

  // Handles: the controller and the reverser turning about Z at their shafts.
  files.Model("kontroller.dmd", cab.Handle(At(0.2f, 8.122f, 2.606f),
                                           {.Height = 0.05f, .Reach = 0.11f, .KnobPaint = kit::Paint::KnobBlack}));
  files.Model("reversivka.dmd",
              cab.Handle(At(0.0f, 8.198f, 2.58f), {.Height = 0.03f, .Reach = 0.08f, .KnobPaint = kit::Paint::KnobRed}));

  // The speedometer and the two double manometers: a black and a red needle on each.
  const kit::Needle speedNeedle{.Length = 0.055f, .Tail = 0.012f, .NeedlePaint = kit::Paint::White};
  files.Model("strelka_skor.dmd", cab.Gauge(At(0.346f, 8.371f, 2.696f, kBoardTilt), 0.07f,
                                            {.Min = 0,
                                             .Max = 160,
                                             .Major = 20,
                                             .Minor = 10,
                                             .ZeroAngle = 122,
                                             .DegreesPerUnit = -1.53f,
                                             .Caption = "км/ч"},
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
      {"lamp_ept_k.dmd", 0.56f, kit::Paint::LampYellow}, {"lamp_ept_o.dmd", 0.585f, kit::Paint::LampWhite},
      {"lamp_ept_p.dmd", 0.61f, kit::Paint::LampYellow}, {"lamp_ept_t.dmd", 0.635f, kit::Paint::LampRed},
      {"lamp_bv.dmd", 0.455f, kit::Paint::LampRed},      {"lamp_ks.dmd", 0.48f, kit::Paint::LampRed},
      {"lamp_vent.dmd", 0.505f, kit::Paint::LampGreen},
  };
  for (const LampFile& l : kRow1) files.Model(l.name, boardLamp(l.x, 8.405f, 2.745f, l.paint));
  static constexpr LampFile kRow2[] = {
      {"lamp_ps0.dmd", 0.455f, kit::Paint::LampWhite},    {"lamp_ps_s.dmd", 0.48f, kit::Paint::LampYellow},
      {"lamp_ps_sp.dmd", 0.505f, kit::Paint::LampYellow}, {"lamp_ps_p.dmd", 0.53f, kit::Paint::LampYellow},
      {"lamp_hpos.dmd", 0.555f, kit::Paint::LampGreen},   {"lamp_ps_op.dmd", 0.58f, kit::Paint::LampBlue},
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
  kit::Shape night;
  night.Plate(At(0.6f, 8.36f, 2.70f, kBoardTilt), 1.0f, 0.2f, kit::Paint::LampBlue);
  files.Model("pult_night.dmd", night);
  files.Model("lights.dmd", kit::GlowModel({{0.0f, 8.9f, 3.8f}, {-1.1f, 8.9f, 1.2f}, {1.1f, 8.9f, 1.2f}}, 1.0f));

  // The desk shell with a board behind the meters.
  kit::Shape desk;
  desk.Plate(At(0.5f, 8.41f, 2.70f, kBoardTilt), 1.4f, 0.18f, kit::Paint::Panel);
  files.Model("pult.dmd", desk);
  cab.Label(At(-0.5f, 8.41f, 2.72f, kBoardTilt), 0.2f, "ЧС2К");
  files.Model("cab.dmd", cab.ShellShape());
  files.Model("okna.dmd", cab.Glass());
}

// The two monitors: screens on the desk's left, textured with the whole picture.
void WriteMonitors(kit::UnitFiles& series) {
  const float xs[2] = {-0.75f, -0.3f};
  for (int k = 0; k < 2; ++k) {
    kit::Shape screen;
    screen.Box({xs[k] - 0.13f, 8.44f, 2.62f}, {xs[k] + 0.13f, 8.5f, 2.84f}, kit::Paint::DarkSteel);
    screen.Plate(At(xs[k], 8.435f, 2.73f, 0), 0.24f, 0.18f, demoworld::Uv{0, 0, 1, 1});
    series.Model(k == 0 ? "monitor1.dmd" : "monitor2.dmd", screen);
  }
}

void WritePictures(kit::UnitFiles& files) {
  kit::Page plan(1320, 420);
  plan.BodyOutline({40, 150, 1240, 200});
  plan.CabArea({76, 186, 60, 64}, "Кабина 1");
  plan.CabArea({144, 189, 37, 135}, "");
  plan.Equipment({847, 181, 112, 139}, "КС");
  plan.Equipment({960, 181, 137, 65}, "АЗВ");
  plan.Equipment({254, 175, 282, 126}, "Блок 3");
  plan.Equipment({540, 182, 48, 121}, "Пневм.");
  plan.Text(40, 40, "ЧС2К: машинное отделение", 18, 0x101010);
  files.Picture("machinnoe.bmp", plan.Canvas());

  struct Small {
    const char* file;
    const char* title;
  };
  for (const Small s : {Small{"ks.bmp", "Контакторы"},
                        {"azv1.bmp", "Автоматы"},
                        {"blok3.bmp", "Блок 3"},
                        {"pneumo.bmp", "Пневматика"}}) {
    kit::Page page(800, 560);
    page.PanelBoard({40, 60, 720, 460});
    page.Text(60, 24, s.title, 20, 0x101010);
    files.Picture(s.file, page.Canvas());
  }
  for (const char* monitor : {"monitor1.bmp", "monitor2.bmp"})
    files.Picture(monitor, demoworld::Picture(512, 384, 0x0a1a12));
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
