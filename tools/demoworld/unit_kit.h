#pragma once
// The locomotive-unit kit of the demo world: what a unit's demo step (units/<unit>.cpp) builds its
// cab, body, sounds and 2D pages with. See units/README.md for a worked example.
//
// Frames and turns. A unit's drawing places a model with Position3D(x, y, z), then RotateX,
// RotateY, RotateZ in degrees, and the engine turns about the negative axes. A Pose is exactly
// that, so a part built at the origin and drawn by the unit with the same numbers lands where
// the kit put its fixed mounting. In the cab frame x runs across (right of the driver
// positive), y forward, z up; the driver looks toward +y.
//
// Every model of the kit is painted from one texture (the unit's Texture below): write that
// texture under every texture name the unit draws kit models with ("cab.bmp", "pult.bmp", ...).
//
// Moving parts are built at the origin, turning about the axis the unit's drawing animates:
//   Handle, Rotary, Limb  turn about local Z (RotateZ) on a surface facing local +Z;
//   Toggle                turns about local X (RotateX), standing along +Z at angle 0;
//   Needle                turns about local Y (RotateY) in front of a dial facing local -Y,
//                         pointing along +Z at angle 0;
//   Lamp, Button          face local -Y (a panel) and do not turn.
// The Cab builder's method for each part puts the part's fixed mounting (base, bezel, dial face,
// dark lens) into the cab shell at the mounting place and returns the moving model.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "sim/locos/shared/cab_pose.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/mesh_builder.h"
#include "tools/demoworld/picture.h"

namespace demoworld::kit {

using demoworld::Uv;
using demoworld::Vec3;

// ---- Placement ----

// Position3D(At), RotateX(X), RotateY(Y), RotateZ(Z), as a unit's drawing calls them.
struct Pose {
  Vec3 At{0, 0, 0};
  float X = 0, Y = 0, Z = 0;
};

// A rigid placement: a turn and a shift. Built from a Pose, or by nesting (outer * inner) where
// a unit's drawing opens a block inside another (a block turned by Z, then a part turned by X).
class Place {
 public:
  Place();  // where it is: no turn, no shift
  Place(const Pose& pose);
  Place operator*(const Place& inner) const;
  Vec3 operator()(const Vec3& local) const;  // a point of the inner frame in the outer frame
  Vec3 Turn(const Vec3& dir) const;          // a direction
  const Vec3& Shift() const { return shift_; }

 private:
  std::array<std::array<float, 3>, 3> m_;
  Vec3 shift_;
};

// The units' short form of a placement: at (x, y, z), turned by ax, ay, az about X, Y and Z.
inline Place At(float x, float y, float z, float ax = 0, float ay = 0, float az = 0) {
  return Place(Pose{{x, y, z}, ax, ay, az});
}

// A place of a unit's table of cab places (the drawing's own numbers).
inline Place At(const CabPose& p) {
  return At(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z), static_cast<float>(p.RX),
            static_cast<float>(p.RY), static_cast<float>(p.RZ));
}
// The same place moved by `back` along its own +y: behind a face that looks toward -y (a panel
// behind a dial), or in front of it for a negative `back`.
inline Place Behind(const Place& at, float back) {
  return at * Place(Pose{{0, back, 0}});
}

// ---- Paints: the fixed swatches of the kit texture ----

enum class Paint : std::uint8_t {
  // Cab
  Desk,
  DeskTop,
  Panel,
  Wall,
  Ceiling,
  Floor,
  Seat,
  Trim,
  Steel,
  DarkSteel,
  Black,
  White,
  Brass,
  KnobBlack,
  KnobRed,
  KnobYellow,
  KnobGreen,
  KnobBlue,
  LampOff,
  LampRed,
  LampGreen,
  LampYellow,
  LampWhite,
  LampBlue,
  Glass,  // translucent in a TGA texture
  // Body
  Body,
  Stripe,
  Skirt,
  Roof,
  Frame,
  Bogie,
  Grille,
  DarkGlass,
  Headlight,
  TailLight,
  Buffer,
  Insulator,
  Rubber,
  Count
};

// The unit's own colours (0xRRGGBB); the other paints are the kit's.
struct Palette {
  std::uint32_t Body = 0x2f6fb0;
  std::uint32_t Stripe = 0xe8dcc0;
  std::uint32_t Roof = 0x5a6068;
  std::uint32_t Desk = 0x56707a;
  std::uint32_t Panel = 0x2e3a40;
  std::uint32_t Wall = 0xb4c2b0;
  std::uint32_t Seat = 0x6a4030;
};

// Where a paint lies on the kit texture.
Uv PaintUv(Paint paint);

// A dial face. The unit's drawing turns its needle by Y = ZeroAngle + DegreesPerUnit × value
// (a Part's "46 - 26.7 × value" is ZeroAngle 46, DegreesPerUnit -26.7), plus DegreesPerUnitSquared
// × value² for a scale that widens (a voltmeter's "112 - (1 + 0.0001 v) × 0.00189 v" is ZeroAngle
// 112, DegreesPerUnit -0.00189, DegreesPerUnitSquared -1.89e-7); the marks are drawn where the
// needle then points.
struct Dial {
  float Min = 0, Max = 10;
  float Major = 1;        // numbered marks
  float Minor = 0.5f;     // small marks (0: none)
  float ZeroAngle = 135;  // degrees
  float DegreesPerUnit = -27;
  float DegreesPerUnitSquared = 0;
  std::string Caption = {};  // UTF-8, under the centre ("кгс/см²", "кВ")
  std::uint32_t Face = 0xf2f0e6, Marks = 0x1a1a1a;
  float RedFrom = std::numeric_limits<float>::quiet_NaN();  // a red band from this value to Max
  float LabelScale = 1;                                     // numbers are written as value × LabelScale
  // Dark display windows let into the face (a combined dial on which a display writes its own
  // digits): x0, z0, x1, z1 as fractions of the radius from the centre, x to the right, z up.
  // A dial with windows writes its caption above the centre.
  std::vector<std::array<float, 4>> DarkFields = {};
};

// The unit's kit texture: the paint swatches in the unit's colours, then the dial faces and
// label plates the unit's cab asks for. 512 × 512.
class Texture {
 public:
  explicit Texture(const Palette& palette = {});
  // Room for a dial face; the Uv covers its square picture.
  Uv AddDial(const Dial& dial);
  // A small plate with a text on it (UTF-8, Cyrillic allowed); the Uv covers the plate, which is
  // four times as wide as it is high.
  Uv AddLabel(std::string_view utf8, std::uint32_t plate = 0x1c1c1c, std::uint32_t ink = 0xf0f0f0);
  const Palette& Colours() const { return palette_; }
  // The picture, alpha included (only a TGA keeps it).
  Picture Draw() const;

 private:
  Palette palette_;
  std::vector<Dial> dials_;
  struct Label {
    std::string Text;
    std::uint32_t Plate, Ink;
  };
  std::vector<Label> labels_;
};

// ---- Shapes: geometry painted from the kit texture ----

class Shape {
 public:
  // p0..p3 counter-clockwise seen from the side the quad faces.
  void Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, Paint paint);
  // The same with a picture region of its own, p0 at (U0, V0), p2 at (U1, V1).
  void Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Uv& uv);
  void Tri(const Vec3& p0, const Vec3& p1, const Vec3& p2, Paint paint);
  // Axis-aligned box, faces outward.
  void Box(const Vec3& lo, const Vec3& hi, Paint paint);
  void Box(const Vec3& lo, const Vec3& hi, Paint sides, Paint top);
  // A closed round body from a to b (any direction), radius ra at a and rb at b.
  void Cylinder(const Vec3& a, const Vec3& b, float ra, float rb, Paint paint, int sides = 12);
  void Cylinder(const Vec3& a, const Vec3& b, float r, Paint paint, int sides = 12) {
    Cylinder(a, b, r, r, paint, sides);
  }
  void Ball(const Vec3& centre, float r, Paint paint, int sides = 10);
  // A bar of square section w.
  void Bar(const Vec3& a, const Vec3& b, float w, Paint paint);
  // A round face in the local x-z plane of `at`, facing local -y (toward the driver for a panel),
  // the picture's up along local +z.
  void Disc(const Place& at, float r, const Uv& picture, int sides = 24);
  void Disc(const Place& at, float r, Paint paint, int sides = 24) { Disc(at, r, PaintUv(paint), sides); }
  // A w × h rectangle centred in the local x-z plane of `at`, facing local -y.
  void Plate(const Place& at, float w, float h, Paint paint);
  void Plate(const Place& at, float w, float h, const Uv& picture);
  // A side outline (y, z points in order round it) stretched across x from x0 to x1: faces that
  // look up take `top`, the others `side`; the two end faces take `side`.
  void Extrude(const std::vector<std::array<float, 2>>& outlineYZ, float x0, float x1, Paint top, Paint side);
  // Another shape, placed.
  void Add(const Shape& other, const Place& at = Place());

  bool Empty() const { return mesh_.FaceCount() == 0; }
  std::size_t FaceCount() const { return mesh_.FaceCount(); }
  const std::vector<Vec3>& Vertices() const { return mesh_.Vertices(); }
  // The DMD model; more shapes (the same faces in other poses) become its further frames.
  DmdModel Model(const std::vector<const Shape*>& moreFrames = {}) const;

 private:
  MeshBuilder mesh_;
};

// The shape moved into place: for parts the unit draws "at the origin" (their model carries its
// place), and for a second frame of a part.
Shape Placed(const Shape& shape, const Place& at);

// A model of several frames, one shape each (the unit's drawing picks the frame: a packet switch
// shown by the frame of its position, a handle in two mountings). The shapes must have the same
// faces: the same part in other poses.
DmdModel Frames(const std::vector<Shape>& frames);

// ---- Moving parts, built at the origin ----

// A lever on a shaft: controller, reverser, brake-valve handles. Turns about local Z.
struct Handle {
  float Height = 0.05f;  // shaft, up along +Z
  float Reach = 0.13f;   // arm from the shaft to the knob
  float Heading = 0;     // the arm's direction at angle 0, turned as RotateZ turns (0: toward -Y)
  float Knob = 0.02f;    // knob radius
  Paint KnobPaint = Paint::KnobBlack;
  Paint ArmPaint = Paint::Steel;
};
Shape HandleModel(const Handle& h);

// A toggle switch or cock lever: turns about local X, standing along +Z at angle 0.
struct Toggle {
  float Length = 0.035f;
  float Width = 0.006f;
  float Tip = 0.006f;  // ball at the end (0: none)
  Paint LeverPaint = Paint::Steel;
  Paint TipPaint = Paint::KnobBlack;
};
Shape ToggleModel(const Toggle& t);

// A rotary (packet) switch: a grip across a round boss, turning about local Z.
struct Rotary {
  float Radius = 0.018f;
  float Grip = 0.045f;  // length of the grip bar
  Paint GripPaint = Paint::KnobBlack;
  std::vector<float> Marks = {};  // RotateZ angles of its positions, marked on its base plate
};
Shape RotaryModel(const Rotary& r);

// The axis a unit's drawing turns a part about.
enum class Axis { X, Y, Z };

// A pointer needle: turns about local Y in front of its dial (local -Y side), along +Z at 0.
struct Needle {
  float Length = 0.05f;
  float Tail = 0.012f;
  Paint NeedlePaint = Paint::Black;
};
Shape NeedleModel(const Needle& n);

// A round indicator disc lying in the local x-y plane (facing +Z), turning about Z, with a mark.
struct Limb {
  float Radius = 0.025f;
  Paint FacePaint = Paint::White;
  Paint MarkPaint = Paint::KnobRed;
};
Shape LimbModel(const Limb& l);

// A push button facing local -Y; `pressed` gives the cap pushed in (a second frame).
struct Button {
  float Radius = 0.012f;
  Paint CapPaint = Paint::KnobRed;
};
Shape ButtonModel(const Button& b, bool pressed = false);

// The lit face of an indicator lamp facing local -Y, a little in front of its dark lens; the unit
// draws it with the lamp's alpha.
struct Lamp {
  float Radius = 0.01f;
  Paint LitPaint = Paint::LampGreen;
};
Shape LampModel(const Lamp& l);

// The EPT attachment of the driver's brake valve ("_395ept.dmd"): a block with its brass valve on
// top, standing on the origin; the units draw it with the common valve texture.
Shape EptValveAttachmentModel();

// Headlight glows: a cross of quads round each centre, covering the whole of the glow picture
// the unit binds (the shared light sprite), not the kit texture.
DmdModel GlowModel(const std::vector<Vec3>& centres, float size);

// A wheelset: axle along x through the origin, wheels of the given radius on 1.52 m gauge.
Shape WheelsetModel(float radius = 0.625f, bool gearCase = false);

// ---- The cab ----

// The cab room in the cab frame (metres). The windscreen stands on the front wall at Sill and
// leans forward by ScreenLean at ScreenTop.
struct CabRoom {
  float Left = -1.45f, Right = 1.45f;  // inner side walls (x)
  float Back = 6.2f, Front = 8.0f;     // back wall and front wall (y)
  float Floor = 2.1f, Ceiling = 4.1f;  // z
  float Sill = 3.05f, ScreenTop = 3.85f, ScreenLean = 0.15f;
  float Pillar = 0.12f;                   // middle pillar of the windscreen (0: one pane)
  float SideFrom = 6.6f, SideTo = 7.6f;   // side windows along y (none when equal)
  float SideSill = 3.0f, SideTop = 3.8f;  // and their height
  bool Door = true;                       // a door in the back wall
};

class Cab {
 public:
  Cab(Texture& texture, const CabRoom& room);

  // The fixed cab: walls, floor, ceiling and window frames come with the room.
  // The desk: a side outline (y, z) stretched across x0..x1.
  void Desk(const std::vector<std::array<float, 2>>& outlineYZ, float x0, float x1);
  // A panel w × h facing local -Y at `at`.
  void Panel(const Place& at, float w, float h, Paint paint = Paint::Panel);
  // A panel behind instruments turned alike (dials facing local -Y, as Gauge and Lamp build
  // them): a board `depth` deep whose face stands `gap` behind the instruments' plane, covering
  // every place with `margin` round it (each place's local x and z in the first place's frame).
  void PanelBehind(const std::vector<Place>& at, float margin, float depth = 0.03f, float gap = 0.004f,
                   Paint paint = Paint::Panel);
  void Box(const Vec3& lo, const Vec3& hi, Paint paint) { shell_.Box(lo, hi, paint); }
  // The driver's seat standing on the floor at (x, y), turned by RotateZ angle turn.
  void Seat(float x, float y, float turn = 0);
  // A label plate facing local -Y (w wide, w / 4 high).
  void Label(const Place& at, float w, std::string_view utf8);
  // Anything else fixed.
  Shape& Shell() { return shell_; }

  // Moving parts at their mounting places: the mounting goes into the shell, the moving model
  // (at the origin) is returned. `at` is the place the unit's drawing draws the part at with
  // its animated angle 0 (the Part's position and fixed angles).
  Shape Handle(const Place& at, const kit::Handle& h);
  Shape Toggle(const Place& at, const kit::Toggle& t);
  Shape Rotary(const Place& at, const kit::Rotary& r);
  Shape Limb(const Place& at, const kit::Limb& l);
  Shape Button(const Place& at, const kit::Button& b);
  // A gauge: face (with its scale), bezel and needle. Two needles on one dial take one call.
  // The needle turns about Y (face toward -Y), or about X (face toward -X) where the unit's
  // drawing turns it with RotateX; its angle 0 points along +Z either way.
  Shape Gauge(const Place& at, float radius, const Dial& dial, const kit::Needle& n = {}, Axis turn = Axis::Y);
  Shape Lamp(const Place& at, const kit::Lamp& l);
  // A lamp whose model the unit draws at the cab origin (its model carries its place).
  Shape LampInPlace(const Place& at, const kit::Lamp& l) { return Placed(Lamp(at, l), at); }

  const CabRoom& Room() const { return room_; }
  const Shape& ShellShape() const { return shell_; }
  // The window panes, for a unit that draws its glass apart (or Add() it to the shell).
  const Shape& Glass() const { return glass_; }

 private:
  void BuildRoom();
  Texture& texture_;
  CabRoom room_;
  Shape shell_, glass_;
};

// ---- The body ----

struct Body {
  float Length = 17.0f, Width = 3.1f;
  float Middle = 0;                      // y of the body's middle
  float FrameZ = 1.3f;                   // underframe top: the side walls start here
  float EavesZ = 4.3f;                   // top of the side walls
  float RoofRise = 0.3f;                 // roof crown above the eaves
  bool CabFront = true, CabRear = true;  // a cab end at +y, at -y
  CabRoom Cab;                           // the cab's windows (front cab; the rear one mirrored)
  bool Diesel = false;
  std::vector<float> Bogies = {};  // bogie centres (y); the wheelsets are drawn apart
  int Axles = 2;                   // per bogie
  float AxleSpacing = 2.3f;
  float AxleZ = 0.925f, WheelRadius = 0.625f;
  std::vector<float> Pantographs = {};  // y of pantograph platforms on the roof
  std::vector<float> Exhausts = {};     // y of exhaust stacks
  std::vector<float> RoofFans = {};     // y of radiator fan grilles on the roof
  int SideWindows = 4;                  // machine-room windows per side
};

struct BodyShapes {
  Shape Body;  // walls, ends, frame, bogies, buffers, lights
  Shape Roof;  // roof with its equipment
};
BodyShapes BuildBody(const Body& body);

// ---- Sounds: 16-bit mono WAV files. Loops last a whole number of every period in them. ----

// A diesel running at rpm (crankshaft) under load 0..1; twoStroke fires every turn.
std::string DieselSound(double rpm, double load, int cylinders = 12, bool twoStroke = false);
std::string DieselStartSound(double rpm, int cylinders = 12);  // cranking, firing, settling
std::string DieselStopSound(double rpm, int cylinders = 12);   // running down to rest
std::string TurboSound(double hz);                             // a turbocharger's whine and rush
std::string CompressorSound(double strokesPerSecond = 7);      // loop
std::string HornSound(double hz = 311);                        // a low two-tone horn, loop
std::string WhistleSound(double hz = 1250);                    // a high whistle, loop
std::string ClickSound(double hz = 2400);                      // a toggle or switch click
std::string StepSound();                                       // a controller or drum step
std::string RelaySound();                                      // a contactor closing
std::string BreakerSound(bool closing);                        // a main breaker's bang
std::string FanSound(double bladeHz = 110);                    // motor fans, loop
std::string FanStartSound(double bladeHz = 110);               // motor fans running up to speed
std::string MotorWhineSound(double hz = 420);                  // traction motors and gears, loop
std::string HumSound(double hz = 50);                          // a transformer's hum, loop
std::string BrakeReleaseSound();                               // air let out of the cylinders
std::string AirHissSound(double seconds = 1.0);                // a steady blow, loop
std::string RunningSound();                                    // rolling on the rails, loop
std::string RailJointSound();                                  // the four knocks of one joint
std::string SquealSound(double hz = 2800);                     // brake squeal, loop
std::string BlindsSound();                                     // shutters moving
std::string PumpSound(double hz = 18);                         // a small pump, loop
std::string DoorSound();                                       // a door sliding and thumping shut

// ---- 2D pages: machine-room plans and panel pages ----

struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
};

// A terminal pin of a panel page, as the unit registers it (place relative to the page).
struct PagePin {
  int X = 0, Y = 0;
  std::uint32_t Element = 0;  // the wire (element) it is on: written beside it
  int Page = 0;
  int Radius = 7;
};

// The terminal places of a unit's pin file (sim/core/circuit_file.h), which the circuit
// generator writes into dist/ before the demo world: its pin and pindead records, in file order;
// a missing or malformed file is an error naming it and the line.
std::vector<PagePin> ReadPinFile(const Out& out, std::string_view rel);

class Page {
 public:
  Page(int width, int height, std::uint32_t background = 0x9aa29a);
  // Plan pictures: a body outline, a cab, a block of equipment with its name, a bogie.
  void BodyOutline(const Rect& r);
  void CabArea(const Rect& r, std::string_view utf8);
  void Equipment(const Rect& r, std::string_view utf8, std::uint32_t colour = 0x7a8a96);
  void BogieOutline(const Rect& r);
  // Panel pictures: a painted panel with screws at its corners.
  void PanelBoard(const Rect& r, std::uint32_t colour = 0x4e5e56);
  // Terminal strips at the pin places: strips under neighbouring pins, a screw at each place and
  // the wire number beside it. Only the pins of `page` are drawn (all when page is 0).
  // The numbers keep clear of the `avoid` rectangles (other devices) wherever they can.
  void TerminalStrips(const std::vector<PagePin>& pins, int page = 0, const std::vector<Rect>& avoid = {});
  void Text(int x, int y, std::string_view utf8, int pixels = 14, std::uint32_t rgb = 0x101010);
  Picture& Canvas() { return picture_; }
  const Picture& Canvas() const { return picture_; }

 private:
  Picture picture_;
};

// Small pictures of the plan pages. A picture the unit loads with the colour key 0xff0000 has
// the keyed pure blue (0x0000FF here) round it.
// A handbrake wheel, released or applied (the applied one with its red chain drawn tight).
Picture HandbrakePicture(bool applied, int size = 48);
// The three state pictures of an indicator lamp ("<name>1.bmp", "2", "3"): dark, lit, lit
// brighter with a halo; on the keyed blue.
std::array<Picture, 3> IndicatorLampPictures(std::uint32_t lit, int size = 32);
// A bogie seen from the side for the plan page: frame, springs, axle boxes round empty wheel
// places (the wheelset pictures are drawn over them), on the keyed blue.
Picture BogiePicture(int width, int height, int axles);
// Open shutters (blinds) of a radiator or resistor room.
Picture BlindsPicture(int width, int height);
// Panel parts several units share (the same picture wherever a unit writes it), on the keyed
// blue. A packet (rotary) switch at one of eight positions: its pointer turns by 45 degrees a
// position, from straight down at 0 clockwise.
Picture PacketSwitchPicture(int position, int size = 40);
// A push button, up or pressed in.
Picture PushButtonPicture(bool pressed, int size = 32);
// A toggle switch on its plate, lever up or down; `dark` gives the black plate of the second kind.
Picture TumblerPicture(bool up, bool dark, int width = 24, int height = 40);

// A knife switch on its plate: the blade in (closed) or swung out (open).
Picture KnifeSwitchPicture(bool in, int width, int height, std::uint32_t plate);
// A wheelset of the plan page seen from the side, on the keyed blue.
Picture WheelPicture();

// Where TerminalStrips writes each pin's wire number on a width × height page: one rectangle per
// pin (in order) inside the page, clear of every pin's hit square and of the other labels
// wherever the pins leave room.
// Labels keep clear of the `avoid` rectangles (other devices of the page) wherever they can.
std::vector<Rect> PinLabelPlaces(const std::vector<PagePin>& pins, int width, int height,
                                 const std::vector<Rect>& avoid = {});

// ---- Writing a unit's files ----

// A file name as a unit's load names it ("data\chs4\rn-1.bmp") → its path under data/ ("chs4/rn-1.bmp").
std::string DataRelative(std::string_view loadName);
// The file's name without folder and extension ("data\\chs4\\rn-1.bmp" → "rn-1").
std::string FileStem(std::string_view file);

// The files of one unit: models and the kit texture into each locomotive number folder
// data/<series>/<number>/ (the launcher offers these numbers; "" is the series folder itself),
// pictures into data/<series>/, sounds into data/sound/. Paths take "/" or "\". A file may be
// written again by another unit only with the same bytes.
class UnitFiles {
 public:
  UnitFiles(Out& out, std::string series, std::vector<std::string> numbers = {"001", "002"});
  void Model(std::string_view name, const Shape& shape);
  void Model(std::string_view name, const DmdModel& model);
  // The kit texture under a name; .tga keeps the glass translucent, .bmp and .jpg do not.
  void Texture(std::string_view name, const kit::Texture& texture);
  // A picture of the series folder ("machinnoe.bmp"), by its extension.
  void Picture(std::string_view name, const demoworld::Picture& picture);
  // A picture anywhere under data/ ("vl82/handbrake1_0.bmp").
  void DataPicture(std::string_view rel, const demoworld::Picture& picture);
  // A 2D page's picture of the series folder ("machinnoe.bmp"; "001/pult_mouse.bmp"), of the
  // page's size only: the PanelPages step draws it from what the unit's load registers on it.
  void PanelPage(std::string_view name, int width, int height);
  // A sound under data/sound/ ("m62/diesel1.wav").
  void Sound(std::string_view rel, const std::string& wav);

  Out& Output() { return out_; }

 private:
  Out& out_;
  std::string series_;
  std::vector<std::string> numbers_;
};

// The handbrake pictures of data\vl82 ("handbrake1_0.bmp", "handbrake1_1.bmp", "handbrake2_0.bmp",
// "handbrake2_1.bmp": handbrakes 1 and 2, released and applied), which the VL82 loads and the
// diesel units M62 and TEP70 load from there too. Every unit that needs them calls this.
void WriteVl82HandbrakePictures(UnitFiles& files);
// The same two handbrakes' pictures under data\chs4t, which the ChS4T and the 2TE10U load (with
// the colour key 0xff0000).
void WriteChs4tHandbrakePictures(UnitFiles& files);

// The compressor governor's pictures of data\loc ("ak11b_1.bmp" contacts closed, "ak11b_0.bmp"
// open, on the keyed blue), which the VL82M and the VL80T load. Every unit that needs them calls
// this.
void WriteGovernorPictures(UnitFiles& files);

// An indicator lamp's three pictures in the series folder: "<stem>1.bmp", "2", "3" (see
// IndicatorLampPictures).
void WriteIndicatorLampPictures(UnitFiles& files, std::string_view stem, std::uint32_t lit, int size = 32);

// The picture in the file kind its name asks for (.bmp, .tga, .jpg).
std::string Encoded(std::string_view name, const demoworld::Picture& picture);

}  // namespace demoworld::kit
