#pragma once
// The cab of the ChS4 family in 3D and the live pictures of its 2D pages: where every part of the
// cab stands (one table, read by the cab drawing and by the demo world's cab builder, so every
// model sits where the drawing moves it), the part placer, the arithmetic of the handles and
// needles, and the pieces of the panel overlay the family's units draw alike.
//
// The cab frame: x across (the driver sits at +0.6), y forward, z up, the cab floor at 2.0 and
// the rails 0.3 below z 0 (the drawing lifts the cab frame by 0.3 above the section's frame).
#include <array>
#include <cstdint>

// ---- Places ----

// Where a part is drawn: translated to (X, Y, Z), then turned by RZ about Z, RY about Y and RX
// about X (degrees); a moving part's animated turn replaces the one it moves by.
struct Chs4CabPlace {
  double X = 0, Y = 0, Z = 0;
  double RX = 0, RY = 0, RZ = 0;
};

// The needles turn about X on a dial turned -90 about Z and -20 about Y: the dial faces the
// driver, leaning back by 20 degrees (the instrument panel's slope).
inline constexpr double Chs4NeedleTurnZ = -90, Chs4NeedleTurnY = -20;
// The desk's two surfaces: the lower slope (from y 8.15 at z 2.72 to y 8.74 at z 2.86) and the
// instrument panel above it (from there to y 8.83 at z 3.11).
inline constexpr double Chs4DeskSlopeTurnX = -13.35;  // a part facing +z laid on the slope
inline constexpr double Chs4PanelTurnX = -70;         // a part facing +z set on the panel
inline constexpr double Chs4PanelLampTurnX = 20;      // a part facing -y set on the panel
constexpr double Chs4DeskSlopeZ(double y) {
  return 2.72 + (y - 8.15) * (0.14 / 0.59);
}
constexpr double Chs4PanelY(double z) {
  return 8.74 + (z - 2.86) * (0.09 / 0.25);
}

inline constexpr int Chs4PacketSwitchCount = 10;
inline constexpr int Chs4NeedleCount = 13;
inline constexpr int Chs4DeskLampCount = 15;

struct Chs4CabLayout {
  Chs4CabPlace Mirror;  // the rear-view mirror (turned 30 about Z)
  Chs4CabPlace WiperLeft, WiperRight;
  // Turned -90 about Z its dial faces +x: it stands on the desk's left end, its face turned to
  // the driver on its right, the dial clear above the desk top.
  Chs4CabPlace SpeedRecorder;
  Chs4CabPlace IndependentValve;  // the shared instruments
  Chs4CabPlace DriverValve;
  Chs4CabPlace EpkValve;
  Chs4CabPlace VigilanceButton;
  Chs4CabPlace MainSwitchControl;                                  // control 368, a packet switch on the desk
  Chs4CabPlace Reverser;                                           // turned about Z by its mesh
  std::array<Chs4CabPlace, Chs4PacketSwitchCount> PacketSwitches;  // 456, 396, 402, 608, 611, 420, 418, 8192, 414, 331
  std::array<Chs4CabPlace, 2> Controller;                          // the handle below and from position 5
  Chs4CabPlace MainSwitchDial;
  std::array<Chs4CabPlace, Chs4NeedleCount> Needles;  // in the order of the drawing's needle table
  Chs4CabPlace CabSignalLamps;
  // In the order of the drawing's lamp table: EPT s, p, t, 850, earth, Buchholz, reactor fan,
  // rectifier fan, motor fan, zero position, oil pump, drum moving, fast switch, auxiliary
  // compressor, sanding.
  std::array<Chs4CabPlace, Chs4DeskLampCount> Lamps;
  std::array<Chs4CabPlace, 2> RadioBacklight;
  std::array<Chs4CabPlace, 3> VigilanceLamps;  // alarm, alarm, repeat
};

// The packet switches' row on the desk slope, x from 0.3 by 0.085.
constexpr Chs4CabPlace Chs4PacketSwitchPlace(int k) {
  return {0.30 + 0.085 * k, 8.62, Chs4DeskSlopeZ(8.62), Chs4DeskSlopeTurnX, 0, 0};
}
// The needles' row on the instrument panel, x from 0.05 by 0.095, centres at z 2.975.
constexpr Chs4CabPlace Chs4NeedlePlace(int k) {
  return {0.05 + 0.095 * k, Chs4PanelY(2.975), 2.975, 0, Chs4NeedleTurnY, Chs4NeedleTurnZ};
}
// The lamps' row above the needles, x from 0.02 by 0.08.
constexpr Chs4CabPlace Chs4LampPlace(int k) {
  return {0.02 + 0.08 * k, Chs4PanelY(3.075), 3.075, Chs4PanelLampTurnX, 0, 0};
}

inline constexpr Chs4CabLayout Chs4Cab{
    .Mirror = {1.62, 8.7, 3.45, 0, 0, 30},
    .WiperLeft = {-0.7, 9.22, 3.2, 0, 0, 0},
    .WiperRight = {0.7, 9.22, 3.2, 0, 0, 0},
    .SpeedRecorder = {0.0, 8.9, 3.2, 0, 0, -90},
    .IndependentValve = {1.32, 8.55, Chs4DeskSlopeZ(8.55), 0, 0, -90},
    .DriverValve = {1.32, 8.28, Chs4DeskSlopeZ(8.28), 0, 0, -90},
    .EpkValve = {-0.3, 8.35, 2.6, 0, 0, 90},
    .VigilanceButton = {0.8, 8.3, Chs4DeskSlopeZ(8.3), 0, 0, 0},
    .MainSwitchControl = {0.95, 8.4, Chs4DeskSlopeZ(8.4), Chs4DeskSlopeTurnX, 0, 0},
    .Reverser = {0.45, 8.3, Chs4DeskSlopeZ(8.3), 0, 0, 0},
    .PacketSwitches = {Chs4PacketSwitchPlace(0), Chs4PacketSwitchPlace(1), Chs4PacketSwitchPlace(2),
                       Chs4PacketSwitchPlace(3), Chs4PacketSwitchPlace(4), Chs4PacketSwitchPlace(5),
                       Chs4PacketSwitchPlace(6), Chs4PacketSwitchPlace(7), Chs4PacketSwitchPlace(8),
                       Chs4PacketSwitchPlace(9)},
    .Controller = {Chs4CabPlace{0.15, 8.4, Chs4DeskSlopeZ(8.4), 0, 0, 0},
                   Chs4CabPlace{0.15, 8.4, Chs4DeskSlopeZ(8.4), 0, 0, 0}},
    .MainSwitchDial = {1.08, 8.4, Chs4DeskSlopeZ(8.4), Chs4DeskSlopeTurnX, 0, 0},
    .Needles = {Chs4NeedlePlace(0), Chs4NeedlePlace(1), Chs4NeedlePlace(2), Chs4NeedlePlace(3), Chs4NeedlePlace(4),
                Chs4NeedlePlace(5), Chs4NeedlePlace(6), Chs4NeedlePlace(7), Chs4NeedlePlace(8), Chs4NeedlePlace(9),
                Chs4NeedlePlace(10), Chs4NeedlePlace(11), Chs4NeedlePlace(12)},
    .CabSignalLamps = {0.0, 9.15, 3.6, 0, 0, 0},
    .Lamps = {Chs4LampPlace(0), Chs4LampPlace(1), Chs4LampPlace(2), Chs4LampPlace(3), Chs4LampPlace(4),
              Chs4LampPlace(5), Chs4LampPlace(6), Chs4LampPlace(7), Chs4LampPlace(8), Chs4LampPlace(9),
              Chs4LampPlace(10), Chs4LampPlace(11), Chs4LampPlace(12), Chs4LampPlace(13), Chs4LampPlace(14)},
    .RadioBacklight = {Chs4CabPlace{0.06, 9.045, 3.15, 0, 0, 0}, Chs4CabPlace{0.16, 9.045, 3.15, 0, 0, 0}},
    .VigilanceLamps = {Chs4LampPlace(15), Chs4LampPlace(16), Chs4LampPlace(17)},
};

// The radio on the desk top (drawn at the cab origin: its model carries its place): a box from
// lo to hi.
inline constexpr std::array<double, 3> Chs4RadioLo{0.0, 9.05, 3.1}, Chs4RadioHi{0.24, 9.2, 3.2};

// ---- Arithmetic of the drawing ----

// The controller handle's target angle for handle position h.
constexpr double Chs4ControllerAngle(int h) {
  return h < 5 ? 15.0 * h - 30.0 : 10.0 * (h - 4) - 30.0;
}
// The battery ammeter's needle angle: -1.5 x current, but 115 from 115 on.
constexpr double Chs4BatteryAmmeterAngle(double current) {
  const double a = -1.5 * current;
  return a >= 115 ? 115 : a;
}
// The mesh of a packet switch of the panel for its control and position.
int Chs4PacketSwitchMesh(std::uint32_t control, int position);

// One model with a full transform in its own object block: translate, turn by rz about Z, ry
// about Y, rx about X, scale unless exactly 1, the texture, the colour (not additive), mesh
// `frame` with smooth normals.
void Chs4DrawCabPart(std::uint32_t model, std::uint32_t texture, double x, double y, double z, double rx, double ry,
                     double rz, double scale, std::int32_t frame, std::uint8_t alpha, std::uint32_t colour);
// The same at a place of the layout, turned further by `turnX` about X and `turnZ` about Z.
void Chs4DrawCabPartAt(std::uint32_t model, std::uint32_t texture, const Chs4CabPlace& at, std::int32_t frame,
                       std::uint8_t alpha, double turnX = 0, double turnZ = 0);

// ---- Pieces of the panel overlay (2D, window thread) ----

// The drum picture of drum position p (10, 15, ..., 45) at (x, y) from LocoTextures entries
// first .. first + 7, at the size of the first; any other position draws nothing.
void Chs4DrawDrumPicture(std::int32_t drum, int firstTexture, int x, int y);
// The main-breaker rotary switch of the desk page: a light disc, its outline and the black bar
// at 45 + angle degrees through the centre (cx, cy).
void Chs4DrawDeskDial(int cx, int cy, double angle);
// The desk dial's bar ends for an angle (degrees): (x1, y1, x2, y2).
std::array<int, 4> Chs4DeskDialBar(int cx, int cy, double angle);
// The hand crank's hints over the drum picture at (50, 577) on page 9, for the mouse at (mx, my).
void Chs4DrawCrankHints(int mx, int my);
// The transformer thermometer's needle for a temperature: (x1, y1, x2, y2).
std::array<int, 4> Chs4ThermometerNeedle(double temperature);
// The thermometer's needle on page 9 at the temperature of thermal element 15 (the transformer;
// 0 while none is registered).
void Chs4DrawThermometer();
// Page 9 of the ChS4 and the ChS4 KVR: the drum picture (from LocoTextures entry firstTexture on),
// the controller's position in its shortest decimal form, the crank hints under the mouse and the
// thermometer.
void Chs4DrawDrumPage(std::int32_t drum, int firstTexture);
