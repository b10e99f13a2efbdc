// units/chs4.cpp: the ChS4's demo files. Its 2D pages and every picture on them are drawn from the
// unit's page table (sim/locos/chs4/chs4_panels.h), the table its load registers the click areas
// from, so each picture stands where it is clicked; the pictures come out at the sizes the table
// gives. Then the sounds its load names.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/locos/chs4/chs4_panels.h"
#include "sim/locos/shared/chs4_family_cab.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/unit_kit.h"

namespace kit = demoworld::kit;
using demoworld::Picture;

namespace {

constexpr std::uint32_t kKeyBlue = 0x0000FF;  // the engine's colour key 0xff0000
constexpr std::uint32_t kInk = 0x101010;

// ---- Names ----

// The family a picture belongs to (its prefix in the table) and what follows it ("-1", "7", "1b").
struct Family {
  std::string Prefix, Rest;
  Chs4Size Size;
};
Family FamilyOf(std::string_view file) {
  const std::string base = kit::FileStem(file);
  Family f;
  for (const Chs4PictureSize& s : Chs4PictureSizes)
    if (base.starts_with(s.Prefix) && s.Prefix.size() > f.Prefix.size()) {
      f.Prefix = std::string(s.Prefix);
      f.Size = {s.Width, s.Height};
    }
  f.Rest = base.substr(f.Prefix.size());
  return f;
}

int StateOf(const std::string& rest) {
  return rest.empty() ? 0 : std::stoi(rest);
}

// ---- The pictures of controls and switches ----

// The states a panel switch shows: -2 current through it, -1 closed by the circuits, 0 open,
// 1 held closed by hand (a yellow mark), 2 held open by hand (a red mark).
void StateMark(Picture& p, int state) {
  if (state == 1) p.Fill(3, 3, 6, 6, 0xe8c020);
  if (state == 2) p.Fill(3, 3, 6, 6, 0xd02a20);
}

// A contact: two terminals on the picture's middle line and the blade between them, closed or
// standing open.
void Blade(Picture& p, int x, int y0, int y1, bool closed, std::uint32_t colour, int thickness) {
  p.Disc(x, y0, thickness, 0x202020);
  p.Disc(x, y1, thickness, 0x202020);
  if (closed)
    p.Line(x, y1, x, y0, colour, thickness);
  else
    p.Line(x, y1, x + (y1 - y0) / 2, y0 + (y1 - y0) / 5, colour, thickness);
}

Picture RelayPicture(const Chs4Size& s, int state) {  // rn: a relay in its box
  Picture p(s.Width, s.Height, 0x4a524c);
  p.Bevel(1, 1, s.Width - 2, s.Height - 2, 0x8a8478);
  p.Fill(8, s.Height / 2 - 3, s.Width - 16, 6, 0x6a5030);  // the coil
  Blade(p, s.Width / 2, 6, s.Height - 7, state == -1 || state == 1, 0xc8a040, 3);
  StateMark(p, state);
  return p;
}

Picture RoundSwitchPicture(const Chs4Size& s, int state) {  // v3c: a small rotary switch, keyed
  Picture p(s.Width, s.Height, kKeyBlue);
  const int c = s.Width / 2;
  p.Disc(c, c, c - 1, 0x384048);
  p.Ring(c, c, c - 1, 2, 0xa0a8a0);
  const bool closed = state == -1 || state == 1;
  p.Line(closed ? c : 6, closed ? 5 : c, closed ? c : s.Width - 7, closed ? s.Height - 6 : c, 0xf0f0e8, 4);
  StateMark(p, state);
  return p;
}

Picture LeverSwitchPicture(const Chs4Size& s, int state) {  // tlb: a lever switch with its lamp, keyed
  Picture p(s.Width, s.Height, kKeyBlue);
  p.Bevel(0, 0, s.Width, s.Height, 0x303438);
  const bool closed = state == -1 || state == 1;
  p.Disc(s.Width / 2, 9, 5, closed ? 0x40d040 : 0x203020);
  p.Line(s.Width / 2, s.Height - 12, closed ? s.Width / 2 + 8 : s.Width / 2 - 8, 20, 0xd8d8d0, 4);
  StateMark(p, state);
  return p;
}

Picture IsolatorPicture(const Chs4Size& s, int state) {  // td_otkl: a traction motor's isolator
  Picture p(s.Width, s.Height, 0x4a524c);
  p.Bevel(1, 1, s.Width - 2, s.Height - 2, 0x6a7a88);
  const bool closed = state != 0 && state != 2;
  const int y = s.Height / 2;
  p.Disc(8, y, 4, 0x202020);
  p.Disc(s.Width - 9, y, 4, 0x202020);
  p.Line(8, y, closed ? s.Width - 9 : s.Width - 20, closed ? y : 6, 0xd0b060, 4);
  if (state == 2) p.Text(s.Width / 2 - 8, s.Height - 10, "OFF", 0xd02a20);
  return p;
}

Picture LimbPicture(const Chs4Size& s) {  // the main switch's indicator disc behind its window
  Picture p(s.Width, s.Height, 0x4a524c);
  const int c = s.Width / 2;
  p.Disc(c, c, c - 2, 0x202020);
  p.Disc(c, c, c - 8, 0xf0f0e8);
  p.Line(c, c, c, 12, 0xd02a20, 4);
  p.Text(c - 8, c + 14, "GV", kInk, 2);
  return p;
}

Picture ContactorPicture(const Chs4Size& s, int state) {  // sm: a contactor
  Picture p(s.Width, s.Height, 0x4a524c);
  p.Bevel(1, 1, s.Width - 2, s.Height - 2, 0x5a6a5a);
  p.Fill(6, 6, s.Width - 12, 10, 0x383838);  // the arc chute
  Blade(p, s.Width / 2, 20, s.Height - 6, state == -1 || state == 1, 0xd09a40, 3);
  StateMark(p, state);
  return p;
}

Picture KnifePicture(const Chs4Size& s) {  // nozh1: a knife switch, closed
  Picture p(s.Width, s.Height, 0x4a524c);
  p.Bevel(1, 1, s.Width - 2, s.Height - 2, 0x7a6a5a);
  Blade(p, s.Width / 2, 10, s.Height - 11, true, 0xe0c070, 5);
  p.Fill(s.Width / 2 - 8, 4, 16, 6, 0x202020);  // the handle
  return p;
}

Picture FusePicture(const Chs4Size& s, int state) {  // fuse: in and whole (-1), blown (0), taken out (2)
  Picture p(s.Width, s.Height, kKeyBlue);
  p.Fill(s.Width / 2 - 3, 0, 6, 6, 0x909090);
  p.Fill(s.Width / 2 - 3, s.Height - 6, 6, 6, 0x909090);
  if (state == 2) return p;
  p.Bevel(2, 6, s.Width - 4, s.Height - 12, 0xe8e0c8);
  p.Line(s.Width / 2, 10, s.Width / 2, s.Height - 11, state == -1 ? 0x303030 : 0xd02a20, 2);
  if (state == 0) p.Fill(4, s.Height / 2 - 2, s.Width - 8, 4, 0xd02a20);
  return p;
}

Picture FlagPicture(const Chs4Size& s) {  // blinker: the dropped flag of a relay
  Picture p(s.Width, s.Height, kKeyBlue);
  p.Disc(s.Width / 2, s.Height / 2, s.Width / 2 - 1, 0xf0a020);
  p.Ring(s.Width / 2, s.Height / 2, s.Width / 2 - 1, 2, 0x402000);
  return p;
}

Picture WirePicture(const Chs4Size& s, int state) {  // wire: a link in place (-1), taken off (2)
  Picture p(s.Width, s.Height, kKeyBlue);
  const int y = s.Height / 2;
  p.Disc(5, y, 4, 0x303030);
  p.Disc(s.Width - 6, y, 4, 0x303030);
  if (state == 2)
    p.Line(5, y, 22, s.Height - 2, 0xc03020, 3);
  else
    p.Line(5, y, s.Width - 6, y, 0xc03020, 3);
  return p;
}

Picture ChangeoverPicture(const Chs4Size& s, int position) {  // p201: the auxiliaries' changeover
  Picture p = kit::PacketSwitchPicture(position == 0 ? 6 : 2, s.Width);
  p.Text(2, 2, "0", 0xf0f0e8);
  p.Text(s.Width - 7, 2, "1", 0xf0f0e8);
  return p;
}

Picture ShuntPicture(const Chs4Size& s, int on) {  // shunt: the flexible shunt of a rectifier
  Picture p(s.Width, s.Height, 0x5a625c);
  p.Bevel(0, 0, s.Width, s.Height, 0x6a726c);
  const int y = s.Height / 2;
  p.Disc(12, y, 6, 0x303030);
  p.Disc(s.Width - 13, y, 6, 0x303030);
  if (on != 0)
    p.Line(12, y, s.Width - 13, y, 0xc87a30, 6);
  else
    p.Line(12, y, 30, s.Height - 3, 0xc87a30, 6);
  return p;
}

Picture HornLeverPicture(const Chs4Size& s, int which) {  // rog: a lever thrown one way or the other
  Picture p(s.Width, s.Height, kKeyBlue);
  const int cx = s.Width / 2, cy = s.Height - 10;
  p.Fill(4, cy - 4, s.Width - 8, 12, 0x404448);
  p.Line(cx, cy, which == 1 ? s.Width - 6 : 6, 6, 0xd8d8d0, 5);
  p.Disc(which == 1 ? s.Width - 6 : 6, 6, 5, 0x101010);
  return p;
}

Picture PantographIsolatorPicture(const Chs4Size& s, int on) {  // otkl_tp: the pantograph's isolator
  Picture p(s.Width, s.Height, kKeyBlue);
  for (int y : {10, s.Height - 11}) {
    p.Fill(6, y - 5, 12, 10, 0xa05030);  // insulators
    p.Disc(12, y, 4, 0x303030);
  }
  p.Line(12, s.Height - 11, on ? 12 : s.Width - 6, on ? 10 : 14, 0xe0c070, 5);
  p.Text(22, s.Height / 2 - 3, on ? "ON" : "OFF", on ? 0x108010 : 0xc02020);
  return p;
}

// The picture a control or switch file of the table names.
Picture PictureOf(std::string_view file) {
  const Family f = FamilyOf(file);
  const std::string& r = f.Rest;
  if (f.Prefix == "pak") return kit::PacketSwitchPicture(StateOf(r), f.Size.Width);
  if (f.Prefix == "knopka") return kit::PushButtonPicture(r == "2", f.Size.Width);
  if (f.Prefix == "tumb") return kit::TumblerPicture(r.starts_with('1'), r.ends_with('b'), f.Size.Width, f.Size.Height);
  if (f.Prefix == "p201_") return ChangeoverPicture(f.Size, StateOf(r));
  if (f.Prefix == "shunt") return ShuntPicture(f.Size, StateOf(r));
  if (f.Prefix == "rog") return HornLeverPicture(f.Size, StateOf(r));
  if (f.Prefix == "otkl_tp") return PantographIsolatorPicture(f.Size, StateOf(r));
  if (f.Prefix == "rn") return RelayPicture(f.Size, StateOf(r));
  if (f.Prefix == "v3c") return RoundSwitchPicture(f.Size, StateOf(r));
  if (f.Prefix == "tlb") return LeverSwitchPicture(f.Size, StateOf(r));
  if (f.Prefix == "td_otkl") return IsolatorPicture(f.Size, StateOf(r));
  if (f.Prefix == "limb") return LimbPicture(f.Size);
  if (f.Prefix == "sm") return ContactorPicture(f.Size, StateOf(r));
  if (f.Prefix == "nozh") return KnifePicture(f.Size);
  if (f.Prefix == "fuse") return FusePicture(f.Size, StateOf(r));
  if (f.Prefix == "blinker") return FlagPicture(f.Size);
  if (f.Prefix == "wire") return WirePicture(f.Size, StateOf(r));
  throw std::runtime_error("chs4: no picture for " + std::string(file));
}

// ---- Plan pictures ----

Picture BogieSide() {  // the frame above the wheels, axle boxes at the wheelsets' places
  Picture p(Chs4BogiePictureWidth, Chs4BogiePictureHeight, kKeyBlue);
  const int axleY = Chs4WheelsetY - Chs4Bogies[0].Y;
  p.Fill(6, axleY - 46, Chs4BogiePictureWidth - 12, 22, 0x34383a);
  for (int k = 0; k < 3; ++k) {
    const int x = Chs4WheelsetX[static_cast<std::size_t>(k)] - Chs4Bogies[0].X;
    p.Fill(x - 14, axleY - 14, 28, 28, 0x4a4e52);                                         // axle box
    for (int y = axleY - 24; y < axleY - 14; y += 4) p.Fill(x - 12, y, 24, 2, 0x8a8e90);  // springs
  }
  p.Fill(Chs4BogiePictureWidth / 2 - 30, axleY - 56, 60, 12, 0x2a2e30);  // the pivot
  return p;
}

Picture Wheel() {
  const int size = Chs4WheelPictureSize, c = size / 2;
  Picture p(size, size, kKeyBlue);
  p.Disc(c, c, c - 1, 0x202224);
  p.Disc(c, c, c - 10, 0x505458);
  for (int k = 0; k < 8; ++k) {
    const double a = k * std::numbers::pi / 4;
    p.Line(c, c, c + static_cast<int>(std::lround((c - 12) * std::cos(a))),
           c + static_cast<int>(std::lround((c - 12) * std::sin(a))), 0x2a2c2e, 6);
  }
  p.Disc(c, c, 14, 0x8a8e90);
  p.Disc(c + c / 2, c, 6, 0xc0c4c8);  // a mark that shows the wheel turning
  return p;
}

Picture DrumPicture(int position) {  // the air-driven drum at one of its eight positions
  Picture p(Chs4DrumPictureWidth, Chs4DrumPictureHeight, 0x4a524c);
  p.Bevel(0, 0, Chs4DrumPictureWidth, Chs4DrumPictureHeight, 0x5a6460);
  const int k = (position - 10) / 5;
  for (int s = 0; s < 8; ++s)  // the drum's segments, the one at the contacts lit
    p.Fill(8 + s * 9, 10, 8, 44, s == k ? 0xe0b040 : (s % 2 == 0 ? 0x8a7a5a : 0x6a5a3a));
  p.Line(4, 32, Chs4DrumPictureWidth - 5, 32, 0x202020, 1);
  const std::string text = std::to_string(position);
  p.Text((Chs4DrumPictureWidth - Picture::TextWidth(text, 2)) / 2, 60, text, 0xf0f0e8, 2);
  return p;
}

Picture DoorPicture(int width, int height, std::uint32_t colour) {
  Picture p(width, height, colour);
  p.Bevel(0, 0, width, height, colour);
  for (int y = height / 6; y < height / 3; y += 8) p.Fill(width / 5, y, width * 3 / 5, 3, 0x303434);  // louvres
  p.Fill(width - 22, height / 2 - 16, 8, 32, 0x202020);                                               // the handle
  p.Frame(4, 4, width - 8, height - 8, 0x303434, 2);
  return p;
}

// ---- The cab and the body: every moving part where the cab drawing places it (the family's
// table of places), built at the origin and turned the way the drawing turns it ----

// The drawing's transform of a place: translate, turn about Z, then Y, then X.
kit::Place PlaceOf(const Chs4CabPlace& p) {
  const auto f = [](double v) { return static_cast<float>(v); };
  return kit::Place(kit::Pose{{f(p.X), f(p.Y), f(p.Z)}, 0, 0, f(p.RZ)}) *
         kit::Place(kit::Pose{{0, 0, 0}, 0, f(p.RY), 0}) * kit::Place(kit::Pose{{0, 0, 0}, f(p.RX), 0, 0});
}
// The same shape turned about its local Z by each angle: one frame per angle.
demoworld::DmdModel TurnedFrames(const kit::Shape& shape, std::initializer_list<float> angles) {
  std::vector<kit::Shape> frames;
  for (float a : angles) frames.push_back(kit::Placed(shape, kit::Place(kit::Pose{{0, 0, 0}, 0, 0, a})));
  return kit::Frames(frames);
}

const kit::CabRoom kCabRoom{.Left = -1.42f,
                            .Right = 1.42f,
                            .Back = 7.2f,
                            .Front = 9.4f,
                            .Floor = 2.0f,
                            .Ceiling = 4.0f,
                            .Sill = 3.15f,
                            .ScreenTop = 3.95f,
                            .ScreenLean = 0.12f,
                            .SideFrom = 7.6f,
                            .SideTo = 8.9f,
                            .SideSill = 3.05f,
                            .SideTop = 3.8f};

// The dials of the thirteen needles, in the drawing's order: angle = ZeroAngle + DegreesPerUnit x value.
std::array<kit::Dial, Chs4NeedleCount> NeedleDials() {
  return {{
      {.Min = 0, .Max = 10, .Major = 2, .Minor = 1, .ZeroAngle = 130, .DegreesPerUnit = -16.4f, .Caption = "ГР"},
      {.Min = 0, .Max = 6, .Major = 1, .Minor = 0.5f, .ZeroAngle = 130, .DegreesPerUnit = -24.5f, .Caption = "ТЦ"},
      {.Min = 0, .Max = 6, .Major = 1, .Minor = 0.5f, .ZeroAngle = 130, .DegreesPerUnit = -25.8f, .Caption = "УР"},
      {.Min = 0, .Max = 6, .Major = 1, .Minor = 0.5f, .ZeroAngle = 130, .DegreesPerUnit = -25.8f, .Caption = "ТМ"},
      {.Min = 0, .Max = 28, .Major = 4, .Minor = 1, .ZeroAngle = 141, .DegreesPerUnit = -9.9f, .Caption = "ПС"},
      {.Min = 0, .Max = 2000, .Major = 500, .Minor = 100, .ZeroAngle = 115, .DegreesPerUnit = -0.115f, .Caption = "А"},
      {.Min = 0, .Max = 2000, .Major = 500, .Minor = 100, .ZeroAngle = 115, .DegreesPerUnit = -0.115f, .Caption = "А"},
      {.Min = 0, .Max = 35, .Major = 5, .Minor = 1, .ZeroAngle = 115, .DegreesPerUnit = -4.4f, .Caption = "кВ"},
      {.Min = 0, .Max = 1000, .Major = 200, .Minor = 50, .ZeroAngle = 115, .DegreesPerUnit = -0.23f, .Caption = "В"},
      {.Min = 0, .Max = 150, .Major = 50, .Minor = 10, .ZeroAngle = 115, .DegreesPerUnit = -1.5f, .Caption = "А"},
      {.Min = -70, .Max = 70, .Major = 35, .Minor = 5, .ZeroAngle = 0, .DegreesPerUnit = -1.5f, .Caption = "А"},
      {.Min = 0, .Max = 80, .Major = 20, .Minor = 5, .ZeroAngle = 115, .DegreesPerUnit = -2.4f, .Caption = "В"},
      {.Min = 0, .Max = 80, .Major = 20, .Minor = 5, .ZeroAngle = 115, .DegreesPerUnit = -2.3f, .Caption = "В"},
  }};
}

// A wall of the body's cab end in the plane through `o` spanned by `u` (w long) and `v` (h
// high), with a rectangular opening from (a0, b0) to (a1, b1) in those units.
void WallWithOpening(kit::Shape& s, kit::Vec3 o, kit::Vec3 u, kit::Vec3 v, float w, float h, float a0, float b0,
                     float a1, float b1) {
  const auto at = [&](float a, float b) {
    return kit::Vec3{o[0] + u[0] * a + v[0] * b, o[1] + u[1] * a + v[1] * b, o[2] + u[2] * a + v[2] * b};
  };
  const auto quad = [&](float x0, float y0, float x1, float y1) {
    if (x1 > x0 && y1 > y0) s.Quad(at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), kit::Paint::Body);
  };
  quad(0, 0, w, b0);
  quad(0, b1, w, h);
  quad(0, b0, a0, b1);
  quad(a1, b0, w, b1);
}

void WriteCab(kit::UnitFiles& files) {
  kit::Texture texture(kit::Palette{
      .Body = 0x2a5a9a, .Stripe = 0xe8e0c8, .Roof = 0x50565a, .Desk = 0x4a6878, .Panel = 0x2c3432, .Wall = 0xc8ccb4});
  kit::Cab cab(texture, kCabRoom);
  const Chs4CabLayout& c = Chs4Cab;
  // The desk across the cab's right half: its lower slope and the instrument panel over it
  // (the places' table gives both surfaces), the flat top under the windscreen.
  cab.Desk({{8.15f, 2.0f}, {8.15f, 2.72f}, {8.74f, 2.86f}, {8.83f, 3.11f}, {9.4f, 3.11f}, {9.4f, 2.0f}}, -0.08f, 1.48f);
  cab.Box({-0.42f, 8.2f, 2.0f}, {-0.18f, 8.5f, 2.58f}, kit::Paint::Desk);  // the EPK valve's pedestal
  cab.Seat(0.6f, 7.55f);

  // Handles turned about Z: the controller (a longer arm through the running positions) and the
  // reverser (forward, neutral, back).
  const kit::Handle controller{.Height = 0.06f, .Reach = 0.12f, .KnobPaint = kit::Paint::KnobBlack};
  const kit::Shape controller0 = cab.Handle(PlaceOf(c.Controller[0]), controller);
  kit::Handle running = controller;
  running.Reach = 0.15f;
  files.Model("cab_chs_kontroller.dmd", kit::Frames({controller0, kit::HandleModel(running)}));
  const kit::Shape reverser =
      cab.Handle(PlaceOf(c.Reverser), {.Height = 0.04f, .Reach = 0.07f, .KnobPaint = kit::Paint::KnobRed});
  files.Model("Cab_chs_reversivka.dmd", TurnedFrames(reverser, {-35, 0, 35}));

  // Packet switches: eight pictures, the grip turned by 45 degrees each.
  kit::Shape packet;
  for (const Chs4CabPlace& p : c.PacketSwitches) packet = cab.Rotary(PlaceOf(p), {});
  cab.Rotary(PlaceOf(c.MainSwitchControl), {.GripPaint = kit::Paint::KnobRed});
  files.Model("Cab_chs_paketnik.dmd", TurnedFrames(packet, {0, 45, 90, 135, 180, 225, 270, 315}));
  // The main switch's indicator disc: open, closed (lamp 3782), on (lamp 3781).
  const kit::Shape dial = cab.Limb(PlaceOf(c.MainSwitchDial), {});
  files.Model("Cab_chs_limb_gv.dmd", TurnedFrames(dial, {0, 90, 45}));

  // Needles, turned about X on dials facing the driver.
  const std::array<kit::Dial, Chs4NeedleCount> dials = NeedleDials();
  kit::Shape manometer, indicator, ammeter;
  for (int k = 0; k < Chs4NeedleCount; ++k) {
    Chs4CabPlace p = c.Needles[static_cast<std::size_t>(k)];
    p.RX = 0;
    const kit::Needle needle{
        .Length = 0.034f, .Tail = 0.009f, .NeedlePaint = k < 4 ? kit::Paint::Black : kit::Paint::KnobRed};
    const kit::Shape n = cab.Gauge(PlaceOf(p), 0.042f, dials[static_cast<std::size_t>(k)], needle, kit::Axis::X);
    (k < 4 ? manometer : k == 4 ? indicator : ammeter) = n;
  }
  files.Model("cab_strelka_man.dmd", manometer);
  files.Model("ukaz_ps.dmd", indicator);
  files.Model("Cab_chs_strelka_amp.dmd", ammeter);

  // Lamps: the lit face (frame 1 is the one drawn), painted by each lamp's own texture.
  kit::Shape lamp;
  for (const Chs4CabPlace& p : c.Lamps) lamp = cab.Lamp(PlaceOf(p), {.Radius = 0.011f, .LitPaint = kit::Paint::Desk});
  files.Model("lamp.dmd", kit::Frames({lamp, lamp}));
  kit::Shape vigilance;
  for (const Chs4CabPlace& p : c.VigilanceLamps)
    vigilance = cab.Lamp(PlaceOf(p), {.Radius = 0.013f, .LitPaint = kit::Paint::LampYellow});
  files.Model("Cab_chs_pss.dmd", kit::Frames({vigilance, vigilance}));

  // The radio on the desk top, drawn at the cab origin, and its two backlit windows.
  kit::Shape radio;
  const auto f = [](double v) { return static_cast<float>(v); };
  radio.Box({f(Chs4RadioLo[0]), f(Chs4RadioLo[1]), f(Chs4RadioLo[2])},
            {f(Chs4RadioHi[0]), f(Chs4RadioHi[1]), f(Chs4RadioHi[2])}, kit::Paint::DarkSteel, kit::Paint::Panel);
  files.Model("rs.dmd", radio);
  kit::Shape backlight;
  backlight.Plate(kit::Place(), 0.07f, 0.03f, kit::Paint::Desk);
  files.Model("podsvetka_rs.dmd", kit::Frames({backlight, backlight}));

  // The walls (drawn with the inside texture, a BMP) and the desk's board with the window glass
  // (drawn with the desk's TGA, which keeps the glass translucent).
  files.Model("cab_chs4_stenki.dmd", cab.ShellShape());
  kit::Shape desk;
  desk.Plate(PlaceOf({0.68, Chs4PanelY(2.97), 2.97, Chs4PanelLampTurnX, 0, 0}), 1.5f, 0.26f, kit::Paint::Panel);
  desk.Add(cab.Glass());
  files.Model("cab_chs4_pult.dmd", kit::Frames({desk, desk}));

  // The body: machine room and rear cab from the kit, the front cab's skin with its openings
  // (the driver looks out through it: the body is drawn in the cab view too), the wheelsets.
  const kit::CabRoom& r = kCabRoom;
  kit::Body body{.Length = 19.4f - 2.45f,
                 .Width = 3.1f,
                 .Middle = -1.225f,
                 .FrameZ = 1.0f,
                 .EavesZ = 4.0f,
                 .RoofRise = 0.3f,
                 .CabFront = false,
                 .CabRear = true,
                 .Cab = r,
                 .Bogies = {-5.4f, 5.4f},
                 .Axles = 3,
                 .AxleSpacing = 2.1f,
                 .AxleZ = 0.325f,
                 .WheelRadius = 0.625f,
                 .Pantographs = {-4.9f, 4.9f},
                 .SideWindows = 5};
  kit::BodyShapes shapes = kit::BuildBody(body);
  kit::Shape& skin = shapes.Body;
  skin.Add(shapes.Roof);
  const float y0 = 7.15f, y1 = 9.7f, hw = 1.55f, z0 = 1.0f, z1 = 4.0f;
  for (float side : {-1.0f, 1.0f})
    WallWithOpening(skin, {side * hw, side > 0 ? y0 : y1, z0}, {0, side, 0}, {0, 0, 1}, y1 - y0, z1 - z0,
                    side > 0 ? r.SideFrom - y0 : y1 - r.SideTo, r.SideSill - z0,
                    side > 0 ? r.SideTo - y0 : y1 - r.SideFrom, r.SideTop - z0);
  WallWithOpening(skin, {hw, y1, z0}, {-1, 0, 0}, {0, 0, 1}, 2 * hw, z1 - z0, hw + r.Left + 0.05f, r.Sill - z0,
                  hw + r.Right - 0.05f, r.ScreenTop - z0);
  skin.Quad({-hw, y0, z1}, {hw, y0, z1}, {hw, y1, z1}, {-hw, y1, z1}, kit::Paint::Roof);
  // Under the cab the frame, along its sides and across its front the stripe and the skirt.
  skin.Box({-hw, y0, 0.72f}, {hw, y1, z0}, kit::Paint::Frame);
  for (const auto& [lo, hi, paint] :
       {std::tuple{2.55f, 2.71f, kit::Paint::Stripe}, std::tuple{z0, z0 + 0.22f, kit::Paint::Skirt}}) {
    skin.Quad({hw + 0.004f, y0, lo}, {hw + 0.004f, y1, lo}, {hw + 0.004f, y1, hi}, {hw + 0.004f, y0, hi}, paint);
    skin.Quad({-hw - 0.004f, y1, lo}, {-hw - 0.004f, y0, lo}, {-hw - 0.004f, y0, hi}, {-hw - 0.004f, y1, hi}, paint);
    skin.Quad({hw, y1 + 0.004f, lo}, {-hw, y1 + 0.004f, lo}, {-hw, y1 + 0.004f, hi}, {hw, y1 + 0.004f, hi}, paint);
  }
  for (float bogie : {-5.4f, 5.4f})
    for (int a = -1; a <= 1; ++a)
      skin.Add(kit::WheelsetModel(0.625f), kit::Place(kit::Pose{{0, bogie + 2.1f * static_cast<float>(a), 0.325f}}));
  files.Model("chs4.dmd", skin);

  for (const char* name : {"chs4.bmp", "cab_pult.tga", "cab_chs4_inside.bmp"}) files.Texture(name, texture);
  // Each desk lamp's texture gives its lit colour (the lamp's face is painted with the desk swatch).
  struct LampColour {
    const char* file;
    std::uint32_t colour;
  };
  static constexpr LampColour kLampColours[Chs4DeskLampCount] = {
      {"lamp_mv_td.bmp", 0xf0c020}, {"lamp_mv_vu.bmp", 0xf0c020}, {"lamp_mv_reak.bmp", 0xf0c020},
      {"lamp_nasos.bmp", 0xe03020}, {"lamp_0ps.bmp", 0x40e040},   {"lamp_ps.bmp", 0xf0e060},
      {"lamp_850.bmp", 0xe03020},   {"lamp_buh.bmp", 0xe03020},   {"lamp_bb.bmp", 0xe03020},
      {"lamp_pesok.bmp", 0xf0f0f0}, {"lamp_vspom.bmp", 0xf0c020}, {"lamp_ept_t.bmp", 0xe03020},
      {"lamp_ept_p.bmp", 0xf0e060}, {"lamp_ept_s.bmp", 0x40e040}, {"lamp_zemlya.bmp", 0xe03020}};
  for (const LampColour& l : kLampColours) files.Texture(l.file, kit::Texture(kit::Palette{.Desk = l.colour}));
  files.Texture("podsvetka_rs.bmp", kit::Texture(kit::Palette{.Desk = 0x90e0a0}));
}

}  // namespace

DEMOWORLD_STEP(523, UnitChs4) {
  kit::UnitFiles files(out, "chs4");
  std::set<std::string> written;
  auto put = [&](std::string_view loadName, const Picture& picture) {
    std::string rel = kit::DataRelative(loadName);
    std::string key = rel;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (written.insert(key).second) files.DataPicture(rel, picture);
  };

  // Pages: their sizes (the PanelPages step draws them).
  for (int n = 1; n <= Chs4DeskPage; ++n) {
    const Chs4PageRow& row = Chs4Pages[static_cast<std::size_t>(n - 1)];
    if (row.File.empty()) continue;
    // Every page lies in data\\chs4, the desk in each number's folder.
    const std::string name = kit::FileStem(row.File) + ".bmp";
    if (n != Chs4DeskPage) files.PanelPage(name, row.Width, row.Height);
    for (const char* number : {"001", "002"})
      if (n == Chs4DeskPage) files.PanelPage(std::string(number) + "/" + name, row.Width, row.Height);
  }

  // Controls, switches, lamps, doors.
  for (const Chs4ControlRow& c : Chs4Controls)
    for (const Chs4ControlPicture& pic : c.Pictures)
      if (!pic.File.empty()) put(pic.File, PictureOf(pic.File));
  for (const Chs4SwitchRow& s : Chs4Switches)
    for (const Chs4SlotPicture& pic : s.Pictures)
      if (!pic.File.empty()) put(pic.File, PictureOf(pic.File));
  // The other ChS4 picture of the KVR folder the load does not name, so the set is whole.
  put("data\\chs4kvr\\pak3.bmp", kit::PacketSwitchPicture(3));
  put("data\\chs4kvr\\pak5.bmp", kit::PacketSwitchPicture(5));
  for (const Chs4LampRow& l : Chs4Lamps) {
    if (l.Pictures.empty()) continue;
    const std::uint32_t lit = l.Element == 2430 || l.Element == 2480 || l.Element == 8120 ? 0xf0c020 : 0x40d040;
    const Chs4Size s = Chs4PictureSizeOf(std::string(l.Pictures) + "1.bmp");
    const auto pictures = kit::IndicatorLampPictures(lit, s.Width);
    for (int k = 0; k < 3; ++k)
      put(std::string(l.Pictures) + std::to_string(k + 1) + ".bmp", pictures[static_cast<std::size_t>(k)]);
  }
  put("data\\chs4\\door_pr.tga", DoorPicture(128, 256, 0x6a7a70));
  put("data\\chs4\\door2.bmp", DoorPicture(128, 160, 0x7a8070));
  put("data\\chs4\\door3.bmp", DoorPicture(128, 256, 0x708078));
  put("data\\chs4\\door4.bmp", DoorPicture(256, 170, 0x5a6a62));

  // The plan's running gear and the drum of the overlay.
  put(Chs4BogieFile, BogieSide());
  put(Chs4WheelFile, Wheel());
  put("data\\chs4\\handbrake0.bmp", kit::HandbrakePicture(false, Chs4HandbrakePictureSize));
  put("data\\chs4\\handbrake1.bmp", kit::HandbrakePicture(true, Chs4HandbrakePictureSize));
  for (int position = 10; position <= 45; position += 5)
    put("data\\chs4\\p157_" + std::to_string(position) + ".bmp", DrumPicture(position));

  WriteCab(files);

  // Sounds.
  files.Sound("chs4/ezda.wav", kit::RunningSound());
  files.Sound("chs4/perestuk.wav", kit::RailJointSound());
  files.Sound("chs4/brake_scr.wav", kit::SquealSound(2800));
  files.Sound("chs4/svistok.wav", kit::WhistleSound(1250));
  files.Sound("chs4/kompressor.wav", kit::CompressorSound(7));
  files.Sound("chs4/tifon.wav", kit::HornSound(311));
  files.Sound("chs4/ted.wav", kit::MotorWhineSound(420));
  files.Sound("chs4/tumbler.wav", kit::ClickSound(2400));
  files.Sound("ventTD.wav", kit::FanSound(110));
  files.Sound("ventVU.wav", kit::FanSound(150));
  files.Sound("gvon.wav", kit::BreakerSound(true));
  files.Sound("gvoff.wav", kit::BreakerSound(false));
  files.Sound("PSpshik.wav", kit::BrakeReleaseSound());
  files.Sound("VspomKompr.wav", kit::CompressorSound(12));
  files.Sound("trans.wav", kit::HumSound(50));
}
