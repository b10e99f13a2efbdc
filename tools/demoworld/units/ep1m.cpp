// The EP1M's demo files: the cab with its moving parts where the unit's drawing places them (the
// controller, reverser and speed-setting handles, fourteen toggles, three vigilance buttons, the
// needles of two double manometers and four meters), the lamps, cab lighting, display and glow
// built in place, the body, the sounds, the machine-room plan and the display's page pictures.
#include <cmath>
#include <cstdint>
#include <string>

#include "sim/locos/ep1m/ep1m_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/picture_text.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;

namespace {

using kit::At;

const kit::CabRoom kCabRoom{.Left = -1.45f,
                            .Right = 1.45f,
                            .Back = 8.3f,
                            .Front = 10.8f,
                            .Floor = 1.9f,
                            .Ceiling = 4.15f,
                            .Sill = 3.05f,
                            .ScreenTop = 3.95f,
                            .ScreenLean = 0.25f,
                            .SideFrom = 8.9f,
                            .SideTo = 10.1f,
                            .SideSill = 3.1f,
                            .SideTop = 3.8f};

// The instrument board leans back by 30 degrees (the meters' X angle).
constexpr float kBoardTilt = 30.0f;

void WriteHandlesAndSwitches(kit::UnitFiles& files, kit::Cab& cab) {
  // The controller and the reverser turn about X (forward and back), the speed setting about Z.
  files.Model("kontroller.dmd", cab.Toggle(kit::At(Ep1mController), {.Length = 0.11f, .Width = 0.012f, .Tip = 0.02f}));
  files.Model("reversivka.dmd",
              cab.Toggle(kit::At(Ep1mReverserHandle),
                         {.Length = 0.07f, .Width = 0.01f, .Tip = 0.014f, .TipPaint = kit::Paint::KnobRed}));
  files.Model("kontr_skor.dmd",
              cab.Handle(kit::At(Ep1mSpeedSetter), {.Height = 0.03f, .Reach = 0.05f, .Knob = 0.012f}));

  // The two rows of toggles and the automatic-control switch.
  const kit::Toggle toggle{.Length = 0.025f, .Width = 0.005f, .Tip = 0.005f};
  const auto f = [](double v) { return static_cast<float>(v); };
  kit::Shape tumbler;
  for (const double x : Ep1mToggleRow1X) tumbler = cab.Toggle(At(f(x), f(Ep1mToggleRow1Y), f(Ep1mToggleRow1Z)), toggle);
  for (const double x : Ep1mToggleRow2X) cab.Toggle(At(f(x), f(Ep1mToggleRow2Y), f(Ep1mToggleRow2Z)), toggle);
  files.Model("tumbler1.dmd", tumbler);
  files.Model("tumbler2.dmd", cab.Toggle(kit::At(Ep1mAutoSwitch), {.Length = 0.03f, .Width = 0.007f}));

  // The vigilance buttons: two on the desk, one overhead.
  kit::Shape rb;
  for (const CabPose& b : Ep1mVigilanceButtons) rb = cab.Button(kit::At(b), {.Radius = 0.015f});
  files.Model("rb.dmd", rb);
}

void WriteNeedles(kit::UnitFiles& files, kit::Cab& cab) {
  // The manometers: blocks turned by Z 48, the dials leaning by X 23, two needles on each.
  const kit::Needle red{.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::LampRed};
  const kit::Needle black{.Length = 0.04f, .Tail = 0.01f, .NeedlePaint = kit::Paint::Black};
  const auto tilt = static_cast<float>(Ep1mManometerTilt);
  files.Model(
      "strelka_man_black.dmd",
      cab.Gauge(kit::At(Ep1mManometers[0]) * At(0, 0, 0, tilt), 0.05f,
                {.Min = 0, .Max = 10, .ZeroAngle = 137, .DegreesPerUnit = -16.9f, .Caption = "кгс/см²"}, black));
  cab.Gauge(kit::At(Ep1mManometers[1]) * At(0, 0, 0, tilt), 0.05f,
            {.Min = 0, .Max = 10, .ZeroAngle = 139, .DegreesPerUnit = -27.4f, .Caption = "кгс/см²"}, black);
  files.Model("strelka_man_red.dmd", kit::NeedleModel(red));

  // The meters: motor current, line voltage, EPT current and battery current.
  const kit::Needle amp{.Length = 0.035f, .Tail = 0.008f, .NeedlePaint = kit::Paint::Black};
  const kit::Dial dials[4] = {
      {.Min = 0, .Max = 1500, .Major = 500, .Minor = 100, .ZeroAngle = 118, .DegreesPerUnit = -0.158f, .Caption = "А"},
      {.Min = 0, .Max = 30, .Major = 10, .Minor = 5, .ZeroAngle = 116, .DegreesPerUnit = -7.7f, .Caption = "кВ"},
      {.Min = -10, .Max = 10, .Major = 5, .Minor = 1, .ZeroAngle = -2, .DegreesPerUnit = -11.5f, .Caption = "ЭПТ"},
      {.Min = -50, .Max = 150, .Major = 50, .Minor = 10, .ZeroAngle = 114, .DegreesPerUnit = -1.53f, .Caption = "А"},
  };
  kit::Shape needle;
  for (int k = 0; k < 4; ++k) needle = cab.Gauge(kit::At(Ep1mMeters[k]), 0.04f, dials[k], amp);
  files.Model("strelka_amp.dmd", needle);
}

// Lamps drawn at the origin carry their place: rows on the board above the toggles.
void WriteLamps(kit::UnitFiles& files, kit::Cab& cab) {
  struct LampFile {
    const char* name;
    kit::Paint paint;
  };
  static constexpr LampFile kRow1[] = {
      {"lamp_vuv.dmd", kit::Paint::LampRed},    {"lamp_vip.dmd", kit::Paint::LampGreen},
      {"lamp_tc3.dmd", kit::Paint::LampYellow}, {"lamp_tc2.dmd", kit::Paint::LampYellow},
      {"lamp_tc1.dmd", kit::Paint::LampYellow}, {"lamp_trr.dmd", kit::Paint::LampRed},
      {"lamp_zb.dmd", kit::Paint::LampRed},     {"lamp_gv.dmd", kit::Paint::LampRed},
      {"lamp_db.dmd", kit::Paint::LampYellow},  {"lamp_v3.dmd", kit::Paint::LampRed},
      {"lamp_v2.dmd", kit::Paint::LampRed},     {"lamp_v1.dmd", kit::Paint::LampRed},
  };
  static constexpr LampFile kRow2[] = {
      {"lamp_td6.dmd", kit::Paint::LampRed},   {"lamp_td5.dmd", kit::Paint::LampRed},
      {"lamp_td4.dmd", kit::Paint::LampRed},   {"lamp_td3.dmd", kit::Paint::LampRed},
      {"lamp_td2.dmd", kit::Paint::LampRed},   {"lamp_td1.dmd", kit::Paint::LampRed},
      {"lamp_si.dmd", kit::Paint::LampWhite},  {"lamp_kk-pchf.dmd", kit::Paint::LampWhite},
      {"lamp_rkz.dmd", kit::Paint::LampWhite}, {"lamp_rn.dmd", kit::Paint::LampWhite},
      {"lamp_dm2.dmd", kit::Paint::LampWhite}, {"lamp_dm1.dmd", kit::Paint::LampWhite},
  };
  static constexpr LampFile kRow3[] = {
      {"lamp_ps.dmd", kit::Paint::LampWhite},     {"lamp_rz.dmd", kit::Paint::LampWhite},
      {"lamp_nch.dmd", kit::Paint::LampWhite},    {"lamp_op.dmd", kit::Paint::LampWhite},
      {"lamp_v4.dmd", kit::Paint::LampWhite},     {"lamp_mk2.dmd", kit::Paint::LampWhite},
      {"lamp_mk1.dmd", kit::Paint::LampWhite},    {"lamp_ept_o.dmd", kit::Paint::LampWhite},
      {"lamp_ept_p.dmd", kit::Paint::LampYellow}, {"lamp_ept_t.dmd", kit::Paint::LampRed},
  };
  // The rows start right of the safety device's mode letter, which its display writes just under
  // the first row.
  const auto row = [&](const auto& lamps, float y, float z) {
    float x = 0.705f;
    for (const LampFile& l : lamps) {
      files.Model(l.name, cab.LampInPlace(At(x, y, z, kBoardTilt), {.Radius = 0.007f, .LitPaint = l.paint}));
      x += 0.024f;
    }
  };
  row(kRow1, 10.38f, 2.99f);
  row(kRow2, 10.40f, 3.02f);
  row(kRow3, 10.42f, 3.05f);
}

// The display on the desk left of the meters, where the driver sees it: a screen showing the whole render target the
// right way up (its rows run from the bottom).
void WriteDisplay(kit::UnitFiles& series) {
  kit::Shape screen;
  screen.Box({-0.19f, 10.36f, 2.78f}, {0.27f, 10.42f, 3.16f}, kit::Paint::DarkSteel);
  screen.Plate(At(0.04f, 10.35f, 2.97f, 0), 0.42f, 0.315f, demoworld::Uv{0, 1, 1, 0});
  series.Model("msud.dmd", screen);
}

void WriteCab(kit::UnitFiles& files, kit::UnitFiles& series, kit::Texture& texture) {
  kit::Cab cab(texture, kCabRoom);
  cab.Desk({{9.85f, 1.9f},
            {9.85f, 2.68f},
            {10.1f, 2.72f},
            {10.2f, 2.75f},
            {10.3f, 2.8f},
            {10.45f, 3.05f},
            {10.8f, 3.06f},
            {10.8f, 1.9f}},
           -1.3f, 1.42f);
  cab.Seat(0.7f, 9.0f);

  WriteHandlesAndSwitches(files, cab);
  WriteNeedles(files, cab);
  WriteLamps(files, cab);
  WriteDisplay(series);

  // The desk light (alpha 160), the ceiling lamps and the headlight glows.
  kit::Shape podsvetka;
  podsvetka.Plate(At(0.6f, 10.36f, 2.95f, kBoardTilt), 0.9f, 0.16f, kit::Paint::LampYellow);
  files.Model("podsvetka.dmd", podsvetka);
  kit::Shape lamps;
  lamps.Box({-0.15f, 9.3f, 4.1f}, {0.15f, 9.5f, 4.14f}, kit::Paint::LampWhite);
  files.Model("cab_lamps.dmd", lamps);
  files.Model("loc_lights.dmd", kit::GlowModel({{0.0f, 11.2f, 4.0f}, {-1.1f, 11.2f, 1.4f}, {1.1f, 11.2f, 1.4f}}, 1.0f));

  kit::Shape desk;
  desk.Plate(At(0.5f, 10.43f, 2.95f, kBoardTilt), 1.5f, 0.3f, kit::Paint::Panel);
  files.Model("pult.dmd", desk);
  cab.Label(At(-0.7f, 10.43f, 2.98f, kBoardTilt), 0.2f, "ЭП1М");
  files.Model("cab.dmd", cab.ShellShape());
  files.Model("windows.dmd", cab.Glass());
}

// A display page in the 518 x 384 grid: a dark screen with the page's title and the clock's box.
constexpr std::uint32_t kScreen = 0x101820, kRule = 0x5a6a7a, kCaption = 0x8898a8, kScale = 0xd0d8e0;

demoworld::Picture DisplayPage(const char* title) {
  demoworld::Picture p(518, 384, kScreen);
  p.Frame(2, 2, 514, 380, kRule, 2);
  demoworld::DrawText(p, 16, 5, title, 12, 0xc0d0e0);
  p.Frame(428, 359, 84, 20, kRule);
  return p;
}

void Caption(demoworld::Picture& p, int x, int y, const char* text, int pixels = 10) {
  demoworld::DrawText(p, x, y, text, pixels, kCaption);
}

// A dial of page 1 around (cx, cy): the needle's band between radius 80 and 144 bounded by two
// arcs, a mark every `minor` of the value (longer every `major`, with its number outside the
// band), each at the needle's angle value x k + 0.84: 0 up and to the left, turning clockwise
// across the top to `top`.
void DialScale(demoworld::Picture& p, int cx, int cy, double k, int top, int minor, int major, const char* unit) {
  constexpr double kInner = 80, kOuter = 144, kZero = 0.84;
  const auto at = [&](double a, double r, int& x, int& y) {
    x = static_cast<int>(std::lround(cx - std::cos(a) * r));
    y = static_cast<int>(std::lround(cy - std::sin(a) * r));
  };
  for (double a = kZero; a <= kZero + top * k + 1e-9; a += 0.004)
    for (const double r : {kInner, kOuter}) {
      int x = 0, y = 0;
      at(a, r, x, y);
      p.Fill(x, y, 2, 2, kRule);
    }
  for (int v = 0; v <= top; v += minor) {
    const double a = v * k + kZero;
    const bool big = v % major == 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    at(a, kOuter - (big ? 18 : 9), x0, y0);
    at(a, kOuter, x1, y1);
    p.Line(x0, y0, x1, y1, kScale, big ? 2 : 1);
    if (!big) continue;
    const std::string number = std::to_string(v);
    int x = 0, y = 0;
    at(a, kOuter + 12, x, y);
    demoworld::DrawText(p, x - demoworld::TextWidth(number, 10) / 2, y - 5, number, 10, kScale);
  }
  Caption(p, cx - demoworld::TextWidth(unit, 11) / 2, cy - 112, unit, 11);
}

// Page 1: the status words' boxes, the handle and excitation bars, the speed and current dials
// with the boxes of their set and actual values, the field-weakening steps and the EPT and
// battery bars, each where the unit draws into it.
demoworld::Picture DisplayPageOne() {
  demoworld::Picture p = DisplayPage("МСУД");
  struct Rect {
    int x, y, w, h;
  };
  // The words of the two status rows, the bars with their numbers, the field-weakening steps.
  static constexpr Rect kFrames[] = {{28, 22, 144, 21},  {184, 22, 30, 21},  {216, 22, 30, 21},   {420, 22, 30, 21},
                                     {455, 22, 56, 21},  {52, 70, 110, 21},  {195, 70, 135, 21},  {378, 70, 120, 21},
                                     {14, 114, 169, 17}, {198, 113, 52, 19}, {269, 114, 169, 17}, {450, 113, 62, 19},
                                     {73, 314, 28, 20},  {108, 314, 28, 20}, {143, 314, 28, 20},  {280, 285, 170, 17},
                                     {280, 328, 170, 17}};
  for (const Rect& r : kFrames) p.Frame(r.x, r.y, r.w, r.h, kRule);
  struct Label {
    int x, y;
    const char* text;
  };
  static constexpr Label kLabels[] = {
      {30, 48, "РЕЖИМ"},          {54, 96, "РЕВЕРСОР"},         {197, 96, "ВИД РАБОТЫ"}, {380, 96, "СХЕМА"},
      {14, 134, "ПОЗИЦИЯ КМ, %"}, {269, 134, "ВОЗБУЖДЕНИЕ, А"}, {62, 270, "ЗАДАНО"},     {158, 270, "ФАКТ"},
      {308, 270, "ЗАДАНО"},       {409, 270, "ФАКТ"},           {30, 319, "ОП"},         {238, 288, "ЭПТ, А"},
      {244, 331, "АБ, А"}};
  for (const Label& l : kLabels) Caption(p, l.x, l.y, l.text);
  DialScale(p, 129, 325, 0.0092, 160, 10, 40, "км/ч");
  DialScale(p, 384, 325, 0.00092, 1600, 100, 400, "А");
  return p;
}

// Page 4: the set values and the six wheelsets' speeds and currents in two columns of bars.
demoworld::Picture DisplayPageFour() {
  demoworld::Picture p = DisplayPage("Скорость и ток");
  Caption(p, 20, 48, "СКОРОСТЬ, км/ч");
  Caption(p, 295, 48, "ТОК, А");
  for (int i = 0; i < 8; ++i) {
    const int y = i == 0 ? 65 : (i == 1 ? 97 : 33 * (i - 1) + 118);
    p.Frame(20, y, 159, 20, kRule);
    p.Frame(295, y, 149, 20, kRule);
    const std::string row = i == 0 ? "З" : (i == 1 ? "Ф" : std::to_string(i - 1));
    Caption(p, 6, y + 5, row.c_str());
    Caption(p, 281, y + 5, row.c_str());
  }
  return p;
}

void WritePictures(kit::UnitFiles& files) {
  files.PanelPage("machinnoe.bmp", 1480, 420);
  files.Picture("handbrake1_0.bmp", kit::HandbrakePicture(false));
  files.Picture("handbrake1_1.bmp", kit::HandbrakePicture(true));

  const demoworld::Picture page1 = DisplayPageOne();
  files.Picture("msud1.bmp", page1);
  // Page 1's variant: the same screen in a yellow border.
  demoworld::Picture page1b = page1;
  page1b.Frame(0, 0, 518, 384, 0xa0a020, 1);
  files.Picture("msud1_1.bmp", page1b);
  files.Picture("msud4.bmp", DisplayPageFour());
  struct Page {
    const char* file;
    const char* title;
  };
  for (const Page p : {Page{"msud3.bmp", "Вспомогательные машины"},
                       {"msud5.bmp", "Тормоза"},
                       {"msud6.bmp", "Диагностика"},
                       {"msud7.bmp", "Меню"}})
    files.Picture(p.file, DisplayPage(p.title));
}

}  // namespace

DEMOWORLD_STEP(526, UnitEp1m) {
  kit::UnitFiles files(out, "ep1m", demoworld::LocoNumbers("ep1m"));
  kit::UnitFiles series(out, "ep1m", {""});
  kit::Texture texture(kit::Palette{.Body = 0xb03a3a, .Stripe = 0xe8dcc0, .Roof = 0x5a5e62, .Desk = 0x4e6a74});

  WriteCab(files, series, texture);

  const kit::BodyShapes shapes = kit::BuildBody(kit::Body{.Length = 22.6f,
                                                          .Width = 3.16f,
                                                          .FrameZ = 1.45f,
                                                          .EavesZ = 4.15f,
                                                          .RoofRise = 0.3f,
                                                          .CabFront = true,
                                                          .CabRear = true,
                                                          .Cab = kCabRoom,
                                                          .Bogies = {6.691f, -0.0165f, -6.7565f},
                                                          .Axles = 2,
                                                          .AxleSpacing = 2.906f,
                                                          .AxleZ = 0.6f,
                                                          .WheelRadius = 0.625f,
                                                          .Pantographs = {7.6f, -7.6f},
                                                          .SideWindows = 6});
  kit::Shape body;
  body.Add(shapes.Body);
  body.Add(shapes.Roof);
  files.Model("ep1m.dmd", body);
  for (const char* name : {"kuzov.bmp", "cab.bmp", "pult.bmp", "windows.tga"}) files.Texture(name, texture);

  files.Sound("ep1m/ezda.wav", kit::RunningSound());
  files.Sound("ep1m/perestuk.wav", kit::RailJointSound());
  files.Sound("ep1m/brake_scr.wav", kit::SquealSound(2800));
  files.Sound("ep1m/vent.wav", kit::FanSound(118));
  files.Sound("ep1m/ted.wav", kit::MotorWhineSound(430));
  files.Sound("ep1m/tumbler.wav", kit::ClickSound());
  // The 2ES5K's sounds, which the EP1M shares (the same bytes, written once).
  files.Sound("2es5k/compr.wav", kit::CompressorSound());
  files.Sound("2es5k/gvon.wav", kit::BreakerSound(true));
  files.Sound("2es5k/gvoff.wav", kit::BreakerSound(false));
  files.Sound("2es5k/svistok.wav", kit::WhistleSound());
  files.Sound("2es5k/tifon.wav", kit::HornSound());
  files.Sound("2es5k/trans.wav", kit::HumSound());

  WritePictures(files);
}
