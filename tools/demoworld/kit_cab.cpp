// The cab builder and the moving parts of a cab: handles, switches, needles, lamps, built at the
// origin about the axis the unit's drawing turns them, with their fixed mountings in the shell.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/demoworld/unit_kit.h"

namespace demoworld::kit {
namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

// A flat ring facing local -y at depth y (the front of a bezel), with its outer wall back to y0.
void Bezel(Shape& s, const Place& at, float r0, float r1, float y, float y0, Paint paint) {
  // The ring lies in the place's x-z plane, with angles measured from +x towards +z. The last side
  // ends at a full turn, where its corners meet those of the first, so the ring closes.
  constexpr int kSides = 24;
  for (int i = 0; i < kSides; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
    const float b = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSides;
    auto p = [&](float r, float t, float depth) { return at({r * std::cos(t), depth, r * std::sin(t)}); };
    // Seen from -y, counter-clockwise runs from angle b to angle a.
    s.Quad(p(r0, b, y), p(r0, a, y), p(r1, a, y), p(r1, b, y), paint);
    // The outer wall runs from the front edge back to y0, so y has to be less than y0, as nearer
    // the viewer means more negative. Button passes -0.004 and 0.01. The hole gets no inner wall.
    s.Quad(p(r1, b, y), p(r1, a, y), p(r1, a, y0), p(r1, b, y0), paint);
  }
}

}  // namespace

// ---- Moving parts ----

Shape HandleModel(const Handle& h) {
  Shape s;
  s.Cylinder({0, 0, 0}, {0, 0, h.Height}, 0.01f, h.ArmPaint, 10);
  s.Cylinder({0, 0, h.Height - 0.012f}, {0, 0, h.Height + 0.008f}, 0.018f, h.ArmPaint, 12);
  // Heading 0 points the arm along -y and 90 along -x. Rotary mounts place their marks by the same
  // rule.
  const float a = h.Heading * kDegree;
  const Vec3 dir{-std::sin(a), -std::cos(a), 0};
  const Vec3 tip{dir[0] * h.Reach, dir[1] * h.Reach, h.Height + 0.02f};
  s.Bar({0, 0, h.Height}, tip, 0.014f, h.ArmPaint);
  // The stem ends 0.6 of Knob above the tip, while the ball's underside is at 1.3 - 1 = 0.3 of
  // Knob, so the two overlap and no gap shows between them.
  s.Cylinder({tip[0], tip[1], tip[2] - 0.01f}, {tip[0], tip[1], tip[2] + h.Knob * 0.6f}, 0.007f, h.ArmPaint, 8);
  s.Ball({tip[0], tip[1], tip[2] + h.Knob * 1.3f}, h.Knob, h.KnobPaint);
  return s;
}

Shape ToggleModel(const Toggle& t) {
  Shape s;
  s.Bar({0, 0, 0}, {0, 0, t.Length}, t.Width, t.LeverPaint);
  // A Tip of zero leaves a plain lever without a ball.
  if (t.Tip > 0) s.Ball({0, 0, t.Length}, t.Tip, t.TipPaint, 8);
  return s;
}

Shape RotaryModel(const Rotary& r) {
  Shape s;
  s.Cylinder({0, 0, 0}, {0, 0, 0.014f}, r.Radius, r.Radius * 0.85f, r.GripPaint, 16);
  // The grip starts at 0.010, below the knob's top at 0.014, so it is sunk into the knob. The
  // pointer sits just above the grip on its -y half, the direction of a mark at angle 0.
  s.Box({-0.006f, -r.Grip / 2, 0.010f}, {0.006f, r.Grip / 2, 0.026f}, r.GripPaint);
  s.Box({-0.0025f, -r.Grip / 2 + 0.002f, 0.0262f}, {0.0025f, -r.Grip / 4, 0.0272f}, Paint::White);  // pointer
  return s;
}

Shape NeedleModel(const Needle& n) {
  Shape s;
  // The needle points up z in a plane between the dial, which Gauge sets at -0.002, and the
  // bezel's front at -0.012. Moving y beyond either would bury the needle or make it stick out.
  constexpr float y = -0.006f, base = 0.0035f, tip = 0.0008f;
  // Front and back faces, so it shows from both sides.
  s.Quad({-base, y, -n.Tail}, {base, y, -n.Tail}, {tip, y, n.Length}, {-tip, y, n.Length}, n.NeedlePaint);
  // The same outline wound the other way and set 0.001 further back, so the two faces do not share
  // a plane.
  s.Quad({base, y + 0.001f, -n.Tail}, {-base, y + 0.001f, -n.Tail}, {-tip, y + 0.001f, n.Length},
         {tip, y + 0.001f, n.Length}, n.NeedlePaint);
  s.Cylinder({0, y + 0.002f, 0}, {0, y - 0.003f, 0}, 0.005f, Paint::Black, 10);  // hub cap
  return s;
}

Shape LimbModel(const Limb& l) {
  Shape s;
  s.Cylinder({0, 0, 0}, {0, 0, 0.004f}, l.Radius, l.FacePaint, 20);
  // The mark points along -y at rest and rises 0.0015 above the face, which ends at 0.004.
  s.Box({-0.002f, -l.Radius * 0.92f, 0.004f}, {0.002f, -l.Radius * 0.25f, 0.0055f}, l.MarkPaint);
  return s;
}

Shape ButtonModel(const Button& b, bool pressed) {
  Shape s;
  // Pressed, the cap's front is at -0.004, level with the front of the bezel that Cab::Button
  // builds. Released, it stands 0.007 proud of it.
  const float out = pressed ? 0.004f : 0.011f;
  s.Cylinder({0, 0.002f, 0}, {0, -out, 0}, b.Radius, b.Radius * 0.9f, b.CapPaint, 14);
  return s;
}

Shape LampModel(const Lamp& l) {
  Shape s;
  // This lit lens has to enclose the unlit one that Cab::Lamp leaves in the shell. It reaches
  // -0.007 against -0.005, and at -0.005 its radius is still 0.88 of Radius against 0.85, so the
  // unlit lens is hidden while this one is drawn.
  s.Cylinder({0, -0.002f, 0}, {0, -0.007f, 0}, l.Radius, l.Radius * 0.8f, l.LitPaint, 16);
  return s;
}

Shape EptValveAttachmentModel() {
  Shape s;
  s.Box({-0.03f, -0.03f, 0.0f}, {0.03f, 0.03f, 0.05f}, Paint::DarkSteel);
  s.Cylinder({0.0f, 0.0f, 0.05f}, {0.0f, 0.0f, 0.08f}, 0.012f, Paint::Brass);
  return s;
}

// Puts two crossed upright squares of side size round each centre into one mesh, each square
// showing the whole picture. The centres are used as given, so the mesh shares their coordinate
// frame.
DmdModel GlowModel(const std::vector<Vec3>& centres, float size) {
  MeshBuilder b;
  const Uv whole{0, 0, 1, 1};
  const float h = size / 2;
  for (const Vec3& c : centres) {
    const float x = c[0], y = c[1], z = c[2];
    // Facing forward, and across it upright and flat, each both ways.
    b.Quad({x + h, y, z - h}, {x - h, y, z - h}, {x - h, y, z + h}, {x + h, y, z + h}, whole);
    b.Quad({x - h, y, z - h}, {x + h, y, z - h}, {x + h, y, z + h}, {x - h, y, z + h}, whole);
    // The second square stands in the y-z plane, so the glow keeps some width when the first is
    // seen edge-on.
    b.Quad({x, y - h, z - h}, {x, y + h, z - h}, {x, y + h, z + h}, {x, y - h, z + h}, whole);
    b.Quad({x, y + h, z - h}, {x, y - h, z - h}, {x, y - h, z + h}, {x, y + h, z + h}, whole);
  }
  return b.Model();
}

Shape WheelsetModel(float radius, bool gearCase) {
  Shape s;
  for (float x : {-0.76f, 0.76f}) {
    // The parts are nested with growing widths, so their end faces do not coincide: half-widths of
    // 0.07 for the tyre, 0.075 for the centre and 0.09 for the hub. The axle goes on to 1.0, past
    // the hub's outer face at 0.85.
    s.Cylinder({x - 0.07f, 0, 0}, {x + 0.07f, 0, 0}, radius, Paint::Steel, 20);
    s.Cylinder({x - 0.075f, 0, 0}, {x + 0.075f, 0, 0}, radius * 0.8f, Paint::DarkSteel, 16);  // wheel centre
    s.Cylinder({x - 0.09f, 0, 0}, {x + 0.09f, 0, 0}, 0.18f, Paint::DarkSteel, 10);            // hub
  }
  s.Cylinder({-1.0f, 0, 0}, {1.0f, 0, 0}, 0.09f, Paint::DarkSteel, 10);  // axle
  if (gearCase) s.Box({0.25f, -0.35f, -0.3f}, {0.55f, 0.35f, 0.3f}, Paint::Black);
  return s;
}

// ---- The cab ----

Cab::Cab(Texture& texture, const CabRoom& room) : texture_(texture), room_(room) {
  // The room is built as soon as room_ is set, so the shell already holds it when desks, panels
  // and mountings are added.
  BuildRoom();
}

void Cab::BuildRoom() {
  const CabRoom& r = room_;
  const float L = r.Left, R = r.Right, B = r.Back, F = r.Front, Fl = r.Floor, C = r.Ceiling;
  // The windscreen's slope; above it the header stands upright up to the ceiling.
  const float rise = r.ScreenTop - r.Sill;
  // Forward shift per unit of height. With a sill at 1.2, a top at 2.0 and a lean of 0.4 it is
  // 0.5, so at z 1.6 the screen is 0.2 in front of F. A screen without height gets no slope
  // instead of a division by zero.
  const float lean = rise > 0 ? r.ScreenLean / rise : 0;
  auto screenY = [&](float z) { return F + (std::min(z, r.ScreenTop) - r.Sill) * lean; };
  const float FC = screenY(C);

  // Floor, ceiling and back wall face into the room.
  shell_.Quad({L, B, Fl}, {R, B, Fl}, {R, F, Fl}, {L, F, Fl}, Paint::Floor);
  // The ceiling runs to FC, not F, because the leaning screen carries the header further forward
  // than the front wall.
  shell_.Quad({L, FC, C}, {R, FC, C}, {R, B, C}, {L, B, C}, Paint::Ceiling);
  shell_.Quad({R, B, Fl}, {L, B, Fl}, {L, B, C}, {R, B, C}, Paint::Wall);
  if (r.Door) {
    const float w = 0.35f;
    // The trim plate and the smaller leaf stand 0.002 and 0.004 off the wall, as surfaces in one
    // plane would flicker. The leaf's inset of 0.03 leaves the trim showing as a door frame.
    shell_.Quad({w, B + 0.002f, Fl + 0.02f}, {-w, B + 0.002f, Fl + 0.02f}, {-w, B + 0.002f, Fl + 1.95f},
                {w, B + 0.002f, Fl + 1.95f}, Paint::Trim);
    shell_.Quad({w - 0.03f, B + 0.004f, Fl + 0.05f}, {-w + 0.03f, B + 0.004f, Fl + 0.05f},
                {-w + 0.03f, B + 0.004f, Fl + 1.92f}, {w - 0.03f, B + 0.004f, Fl + 1.92f}, Paint::Wall);
    shell_.Ball({w - 0.08f, B + 0.04f, Fl + 1.0f}, 0.025f, Paint::Steel, 8);
  }
  // Front wall under the windscreen.
  shell_.Quad({L, F, Fl}, {R, F, Fl}, {R, F, r.Sill}, {L, F, r.Sill}, Paint::Wall);

  // Side walls round their windows: side -1 the left wall (facing +x), +1 the right one.
  const bool windows = r.SideTo > r.SideFrom;
  for (int side : {-1, 1}) {
    const float x = side < 0 ? L : R;
    // A wall rectangle from (y0, z0) to (y1, z1), facing into the room.
    auto wall = [&](float y0, float z0, float y1, float z1, Paint paint) {
      // Drops strips with no extent, such as the one in front of a window that reaches the front
      // wall.
      if (y1 <= y0 || z1 <= z0) return;
      // The corner order is mirrored between the sides so that both walls face into the room.
      if (side < 0)
        shell_.Quad({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, paint);
      else
        shell_.Quad({x, y1, z0}, {x, y0, z0}, {x, y0, z1}, {x, y1, z1}, paint);
    };
    if (windows) {
      // Full-height strips behind and in front of the window, with shorter ones below and above
      // it, leave the opening free.
      wall(B, Fl, r.SideFrom, C, Paint::Wall);
      wall(r.SideFrom, Fl, r.SideTo, r.SideSill, Paint::Wall);
      wall(r.SideFrom, r.SideTop, r.SideTo, C, Paint::Wall);
      wall(r.SideTo, Fl, F, C, Paint::Wall);
      // Frame round the opening and its pane.
      const float t = 0.035f, x0 = x - side * 0.002f, x1 = x - side * 0.012f;
      auto frame = [&](float y0, float z0, float y1, float z1) {
        // x0 is nearer the wall than x1, so which is smaller depends on the side: a left wall at
        // -1.4 gives -1.398 and -1.388, a right one 1.398 and 1.388. Sorting them gives Box its
        // low corner first.
        shell_.Box({std::min(x0, x1), y0, z0}, {std::max(x0, x1), y1, z1}, Paint::Trim);
      };
      frame(r.SideFrom, r.SideSill - t, r.SideTo, r.SideSill);
      frame(r.SideFrom, r.SideTop, r.SideTo, r.SideTop + t);
      // The uprights run past the opening by t at both ends and so fill the corners that the sill
      // and top strips leave.
      frame(r.SideFrom - t, r.SideSill - t, r.SideFrom, r.SideTop + t);
      frame(r.SideTo, r.SideSill - t, r.SideTo + t, r.SideTop + t);
      // The pane sits 0.02 outside the wall's plane and goes into glass_, apart from the opaque
      // shell.
      const float gx = x + side * 0.02f;
      glass_.Quad({gx, r.SideTo, r.SideSill}, {gx, r.SideFrom, r.SideSill}, {gx, r.SideFrom, r.SideTop},
                  {gx, r.SideTo, r.SideTop}, Paint::Glass);
    } else {
      wall(B, Fl, F, C, Paint::Wall);
    }
    // The corner beside the leaning windscreen and its header.
    if (FC > F) {
      // The side wall stops at F while the screen moves forward above the sill. This quad closes
      // the wedge between them up to the ceiling.
      const Vec3 foot{x, F, r.Sill}, top{x, FC, r.ScreenTop}, high{x, FC, C}, back{x, F, C};
      if (side < 0)
        shell_.Quad(foot, top, high, back, Paint::Wall);
      else
        shell_.Quad(foot, back, high, top, Paint::Wall);
    }
  }

  // Windscreen: corner posts, a middle pillar, the header above; all on the screen's slope.
  auto onScreen = [&](float x, float z, float out) { return Vec3{x, screenY(z) + out, z}; };
  // The corners follow screenY, so a piece below ScreenTop slopes and the header above it stands
  // upright. The out argument shifts a piece forward; the panes use 0.02 to lie outside the trim.
  auto screenQuad = [&](float x0, float z0, float x1, float z1, float out, Paint paint, Shape& into) {
    into.Quad(onScreen(x0, z0, out), onScreen(x1, z0, out), onScreen(x1, z1, out), onScreen(x0, z1, out), paint);
  };
  const float post = 0.08f;
  screenQuad(L, r.Sill, L + post, r.ScreenTop, 0, Paint::Trim, shell_);
  screenQuad(R - post, r.Sill, R, r.ScreenTop, 0, Paint::Trim, shell_);
  screenQuad(L, r.ScreenTop, R, C, 0, Paint::Wall, shell_);
  if (r.Pillar > 0) screenQuad(-r.Pillar / 2, r.Sill, r.Pillar / 2, r.ScreenTop, 0, Paint::Trim, shell_);
  // A pillar of 0.1 gives a left pane ending at -0.05 and a right one starting at 0.05. Without a
  // pillar one pane spans from post to post.
  const float gap = r.Pillar > 0 ? r.Pillar / 2 : 0;
  screenQuad(L + post, r.Sill, r.Pillar > 0 ? -gap : R - post, r.ScreenTop, 0.02f, Paint::Glass, glass_);
  if (r.Pillar > 0) screenQuad(gap, r.Sill, R - post, r.ScreenTop, 0.02f, Paint::Glass, glass_);
  // A sill shelf under the windscreen and the cab lamp on the ceiling.
  shell_.Box({L + 0.002f, F - 0.06f, r.Sill - 0.03f}, {R - 0.002f, F - 0.002f, r.Sill}, Paint::Trim);
  shell_.Cylinder({0, (B + F) / 2, C - 0.002f}, {0, (B + F) / 2, C - 0.04f}, 0.14f, Paint::LampWhite, 16);
}

// The outline's pairs are y and z in the cab's own coordinates, and the section is drawn across
// the cab from x0 to x1.
void Cab::Desk(const std::vector<std::array<float, 2>>& outline, float x0, float x1) {
  shell_.Extrude(outline, x0, x1, Paint::DeskTop, Paint::Desk);
}

void Cab::Panel(const Place& at, float w, float h, Paint paint) {
  Shape s;
  // The panel is centred on the place, with its front in the place's own plane and its thickness
  // behind, so instruments set at that plane stand on its face.
  s.Box({-w / 2, 0, -h / 2}, {w / 2, 0.02f, h / 2}, paint);
  shell_.Add(s, at);
}

// Fits one panel behind a group of instruments. The first place gives the panel's axes, and the
// others count by position alone, so their own turns have no effect on it.
void Cab::PanelBehind(const std::vector<Place>& at, float margin, float depth, float gap, Paint paint) {
  if (at.empty()) return;
  const Place& frame = at.front();
  const Vec3 ex = frame.Turn({1, 0, 0}), ey = frame.Turn({0, 1, 0}), ez = frame.Turn({0, 0, 1});
  auto dot = [](const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  // Zero is a valid start for these limits because the first place is the origin of the measuring
  // frame.
  float x0 = 0, x1 = 0, z0 = 0, z1 = 0, y = 0;
  for (const Place& p : at) {
    const Vec3& o = frame.Shift();
    const Vec3 d{p.Shift()[0] - o[0], p.Shift()[1] - o[1], p.Shift()[2] - o[2]};
    // Projecting the offset on the turned axes gives the position in the first place's frame,
    // without needing an inverse.
    const float lx = dot(d, ex), ly = dot(d, ey), lz = dot(d, ez);
    x0 = std::min(x0, lx);
    x1 = std::max(x1, lx);
    z0 = std::min(z0, lz);
    z1 = std::max(z1, lz);
    // Keeps the deepest instrument, since +y is away from the viewer.
    y = std::max(y, ly);
  }
  Shape s;
  // Places at x 0, 0.2 and 0.4 with a greatest depth of 0.01, a margin of 0.05, a gap of 0.03 and
  // a depth of 0.02 give a box from x -0.05 to 0.45 and from y 0.04 to 0.06.
  s.Box({x0 - margin, y + gap, z0 - margin}, {x1 + margin, y + gap + depth, z1 + margin}, paint);
  shell_.Add(s, frame);
}

// The backrest is on the -y side, so with no turn the seat faces forward. The height comes from
// the room's floor, and the base starts 0.002 above it.
void Cab::Seat(float x, float y, float turn) {
  Shape s;
  s.Cylinder({0, 0, 0.002f}, {0, 0, 0.38f}, 0.05f, Paint::DarkSteel, 10);
  s.Cylinder({0, 0, 0.002f}, {0, 0, 0.03f}, 0.22f, Paint::DarkSteel, 12);
  s.Box({-0.25f, -0.24f, 0.38f}, {0.25f, 0.24f, 0.5f}, Paint::Seat);
  s.Box({-0.24f, -0.34f, 0.5f}, {0.24f, -0.22f, 1.1f}, Paint::Seat);
  for (float ax : {-0.27f, 0.27f}) s.Box({ax - 0.03f, -0.2f, 0.62f}, {ax + 0.03f, 0.18f, 0.67f}, Paint::DarkSteel);
  shell_.Add(s, Place(Pose{{x, y, room_.Floor}, 0, 0, turn}));
}

void Cab::Label(const Place& at, float w, std::string_view utf8) {
  // The plate floats 0.001 in front of the place to stay clear of the panel behind it. Its height
  // is a quarter of its width, so a width of 0.08 gives 0.02.
  shell_.Plate(at * Place(Pose{{0, -0.001f, 0}}), w, w / 4, texture_.AddLabel(utf8));
}

// Adds the fixed mounting to the shell at the given place, but returns the moving part still at
// the origin, so the caller has to apply the same place after the part's own turn. The other
// control builders below work alike. The type needs its kit:: prefix because the method's name
// hides it here.
Shape Cab::Handle(const Place& at, const kit::Handle& h) {
  Shape base;
  // The base plate grows with the arm but keeps a radius of at least 0.04: a reach of 0.12 gives
  // 0.09, while 0.04 would give 0.03 and is raised.
  base.Cylinder({0, 0, -0.01f}, {0, 0, 0.006f}, std::max(0.04f, h.Reach * 0.75f), Paint::Panel, 24);
  base.Cylinder({0, 0, 0.006f}, {0, 0, 0.014f}, 0.03f, Paint::DarkSteel, 16);
  shell_.Add(base, at);
  return HandleModel(h);
}

Shape Cab::Toggle(const Place& at, const kit::Toggle& t) {
  Shape base;
  base.Box({-0.013f, -0.019f, -0.006f}, {0.013f, 0.019f, 0.003f}, Paint::Black);
  base.Cylinder({0, 0, 0.003f}, {0, 0, 0.009f}, 0.007f, Paint::Steel, 6);
  shell_.Add(base, at);
  return ToggleModel(t);
}

Shape Cab::Rotary(const Place& at, const kit::Rotary& r) {
  Shape base;
  base.Cylinder({0, 0, -0.006f}, {0, 0, 0.002f}, r.Radius * 2, Paint::Black, 20);
  for (float angle : r.Marks) {
    const float a = angle * kDegree;
    const Vec3 d{-std::sin(a), -std::cos(a), 0};
    // The marks lie between the knob's edge and the rim of the plate: for a radius of 0.02 they
    // run from 0.027 to 0.037 on a plate of 0.04.
    const float r0 = r.Radius * 1.35f, r1 = r.Radius * 1.85f;
    base.Bar({d[0] * r0, d[1] * r0, 0.0025f}, {d[0] * r1, d[1] * r1, 0.0025f}, 0.003f, Paint::White);
  }
  shell_.Add(base, at);
  return RotaryModel(r);
}

Shape Cab::Limb(const Place& at, const kit::Limb& l) {
  Shape base;
  // The backing ends 0.0005 below the origin, where the turning disc begins, so the two do not
  // touch.
  base.Cylinder({0, 0, -0.006f}, {0, 0, -0.0005f}, l.Radius * 1.3f, Paint::Black, 20);
  shell_.Add(base, at);
  return LimbModel(l);
}

Shape Cab::Button(const Place& at, const kit::Button& b) {
  // The bezel's hole is 5 percent wider than the cap, which leaves it room to move.
  Bezel(shell_, at, b.Radius * 1.05f, b.Radius * 1.6f, -0.004f, 0.01f, Paint::Steel);
  // Returns the released cap; the pressed one has to be made by calling ButtonModel with true.
  return ButtonModel(b, false);
}

Shape Cab::Gauge(const Place& at, float radius, const Dial& dial, const kit::Needle& n, Axis turn) {
  // The gauge is built about Y; turned a quarter about Z, its RotateY becomes a RotateX.
  if (turn == Axis::Z) throw std::invalid_argument("a needle turns about X or Y (a disc about Z is a Limb)");
  const Place axis = turn == Axis::X ? Place(Pose{{0, 0, 0}, 0, 0, 90}) : Place();
  const Place face = at * axis;
  // The dial lies 0.0005 in front of the case's end face, which would otherwise cover it.
  shell_.Disc(face * Place(Pose{{0, -0.002f, 0}}), radius, texture_.AddDial(dial), 28);
  shell_.Cylinder(face({0, 0.03f, 0}), face({0, -0.0015f, 0}), radius * 1.12f, Paint::DarkSteel, 24);
  Bezel(shell_, face, radius, radius * 1.12f, -0.012f, -0.0015f, Paint::Steel);
  kit::Needle needle = n;
  // Keeps the needle inside the bezel whatever was asked for: a radius of 0.05 limits the length
  // to 0.046 and the tail to 0.015.
  needle.Length = std::min(n.Length, radius * 0.92f);
  needle.Tail = std::min(n.Tail, radius * 0.3f);
  // The needle gets the quarter turn but not the mounting place, so it still turns about the
  // origin. Applying face here would move it twice once the caller places it.
  return Placed(NeedleModel(needle), axis);
}

Shape Cab::Lamp(const Place& at, const kit::Lamp& l) {
  shell_.Cylinder(at({0, 0.01f, 0}), at({0, -0.002f, 0}), l.Radius * 1.45f, Paint::Black, 16);
  // The unlit lens stays in the shell for good, and the returned lit lens is drawn over it.
  shell_.Cylinder(at({0, -0.002f, 0}), at({0, -0.005f, 0}), l.Radius, l.Radius * 0.85f, Paint::LampOff, 16);
  return LampModel(l);
}

}  // namespace demoworld::kit
