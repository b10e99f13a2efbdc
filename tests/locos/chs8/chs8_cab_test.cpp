// The ChS8's cab input and drawing on the recording engine, after its real load: the reverser and
// the controller from the keys and the desk, the other key controls, the drums' hand cranks, the
// drawn values of the cab and how they follow the frame rate and the settled circuits, the
// figures, levers, beam, shadows and the two safety-device fits, the 2D pages' extras and the
// outside views.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "tests/locos/chs8/chs8_load_fixture.h"
#include "tests/locos/shared/chs4_family_keys.h"
#include "tests/locos/shared/held_keys.h"

namespace orvtest::chs8 {
namespace {

using orvtest::HeldKeys;
using orvtest::KeyHeld;

// The mouse state sits behind references, so a test can write MousePoint() = {x, y} or MouseDown()
// = true, and the plain functions MousePos and LeftButton, which go into the engine's function
// table, read the same values. The statics outlive a test, so SetUp has to reset them.
TScreenPoint& MousePoint() {
  static TScreenPoint p{};
  return p;
}
bool& MouseDown() {
  static bool down = false;
  return down;
}
TScreenPoint MousePos() {
  return MousePoint();
}
std::uint8_t LeftButton() {
  return MouseDown() ? 1 : 0;
}

// Virtual-key codes of Shift and Ctrl. Letter and digit keys have the code of their capital
// character, which is why the tests can write 'A' or '5' directly in HeldKeys().
constexpr int kShift = 16, kCtrl = 17;

class Chs8Cab : public Chs8LoadTest {
 protected:
  void SetUp() override {
    Chs8LoadTest::SetUp();
    // The tests recognise a model by its handle: unit model n is expected to have handle 100 + n,
    // which PlacementOf and Drawn rely on. Hence the first result is 101, and each LoadModel call
    // moves the result on by one. Textures get consecutive handles from 201 in the same way.
    engine_.SetResult("LoadModel", TModelHandle{101});
    engine_.OnCall("LoadModel", [this] { engine_.SetResult("LoadModel", TModelHandle{++nextModel_}); });
    engine_.SetResult("LoadTextureFromFile", TTextureHandle{201});
    engine_.OnCall("LoadTextureFromFile",
                   [this] { engine_.SetResult("LoadTextureFromFile", TTextureHandle{++nextTexture_}); });
    // A fixed picture size. The drum picture test later looks for this width, 86, in the arguments
    // of the drawing call.
    TTextureInfo info{};
    info.Width = 86;
    info.Height = 80;
    engine_.SetResult("GetTextureInfo", info);
    // Keys and mouse are process-wide, so anything held by an earlier test would otherwise act in
    // the first tick of this one.
    HeldKeys().clear();
    MousePoint() = {};
    MouseDown() = false;
    // From here on the input the cab asks for through Vx comes from HeldKeys(), MousePoint() and
    // MouseDown().
    Vx.IsKeyPressed = &KeyHeld;
    Vx.GetMousePos = &MousePos;
    Vx.IsLeftMouseButtonPressed = &LeftButton;
    Load();
    // Drops the calls made while loading, so that a test counts only what it causes itself.
    engine_.ClearCalls();
    FrameScale = 100;  // every drawn value takes its target at once
    // The drawn values that show circuit state move only while this is set. At 0 they would keep
    // their old values whatever a test sets.
    SchemeSettled.store(1);
  }
  void TearDown() override {
    HeldKeys().clear();
    // These are globals of the program, not members of the fixture, so they survive the test
    // object. Each goes back to its resting value here, or a later test in the same process would
    // start with, for example, night, fog or the desk scan switched on. A test that changes
    // another global has to restore it itself.
    CabAnimValues = {};
    FrameScale = 100;
    KlubInstalled = 0;
    CabViewX = 0;
    CameraMode = 0;
    HeadlightBrightness = 0;
    FogDistance = FogTarget = 4500;
    IsNight = 0;
    SunShading = 1;
    EptPower = 0;
    PanelScanEnabled = 0;
    for (auto& row : PanelInputs)
      for (auto& bit : row) bit = 0;
    KeyRepeatDelay = 0;
    SchemeSettled.store(1);
    Chs8LoadTest::TearDown();
  }

  // One process tick of the input: the unit's procedure, then the pauses the program counts down.
  void Tick(int n = 1) {
    // The handler runs before the countdown, so a pause set in a tick already loses one in that
    // same tick. A pause of 10 set in tick 1 reaches 0 at the end of tick 10, and tick 11 is the
    // first that finds it expired. The cranks test counts on exactly this.
    for (int i = 0; i < n; ++i) {
      Chs8HandleInput();
      for (std::size_t k = 1; k < CabControls.size(); ++k)
        if (CabControls[k].RepeatTimer > 0) --CabControls[k].RepeatTimer;
      if (KeyRepeatDelay > 0) --KeyRepeatDelay;
    }
  }
  // Pos and Set go straight to the control's stored position. Set therefore bypasses the
  // interlocks and pauses of the input handler, which lets a test start from any position. The
  // position is a signed byte because the controller has positions below zero.
  static int Pos(std::uint32_t id) { return Control(id).Position; }
  static void Set(std::uint32_t id, int p) { Control(id).Position = static_cast<std::int8_t>(p); }

  // The n-th drawing of unit model `model`: the transform and colour calls of its block.
  struct Placement {
    // If found is false the other members mean nothing, so tests that read the vectors should
    // check it first. An alpha of -1 means that no colour call stood in the block.
    bool found = false;
    std::vector<float> position, rotate;
    int alpha = -1;
  };
  // Finds the wanted DrawModel call and then walks back through its block to collect what was set
  // before it.
  Placement PlacementOf(int model, int n = 0) const {
    const auto calls = engine_.Calls();
    Placement p;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      // n-- is reached only when both the name and the handle match, so n counts drawings of this
      // model alone. With n = 1 the first match is skipped and leaves n at 0, and the second is
      // taken.
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != 100 + model || n-- > 0) continue;
      p.found = true;
      // The walk starts at the call before the drawing and ends at the BeginObj3D that opened the
      // block, so nothing from a neighbouring object gets in. Rotations are inserted at the front
      // to keep the order of the calls: rotate.back() is the one nearest the drawing. For position
      // and colour the first found wins, which is the last one set before the drawing.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        if (c.name == "RotateZ" || c.name == "RotateY" || c.name == "RotateX")
          p.rotate.insert(p.rotate.begin(), c.Value<float>(0));
        if (c.name == "Position3D" && p.position.empty())
          p.position = {c.Value<float>(0), c.Value<float>(1), c.Value<float>(2)};
        if (c.name == "Color3D" && p.alpha < 0) p.alpha = c.Value<std::uint8_t>(1);
      }
      break;
    }
    return p;
  }
  int Drawn(int model) const {
    int n = 0;
    for (const auto& c : engine_.Calls("DrawModel"))
      if (c.Value<TModelHandle>(0) == 100 + model) ++n;
    return n;
  }
  void Frame() {
    // Clearing first makes Drawn, PlacementOf and Written3D answer for this one frame and not for
    // the sum of several.
    engine_.ClearCalls();
    Chs8DrawCab();
  }
  // What `draw` asks of the engine, one text per call (its name and arguments).
  std::vector<std::string> CallsOf(const std::function<void()>& draw) {
    // The log is cleared before the drawing but not after it, so a test can still query the engine
    // about the same calls, as the safety-device test does with Written3D. Turning calls into text
    // makes two drawings comparable by order, name and every argument.
    engine_.ClearCalls();
    draw();
    std::vector<std::string> texts;
    for (const auto& c : engine_.Calls()) {
      std::string t = c.name;
      for (const std::string& a : c.args) t += " " + a;
      texts.push_back(t);
    }
    return texts;
  }
  // The texts written in 3D, in their order.
  std::vector<std::string> Written3D() const {
    std::vector<std::string> texts;
    for (const auto& c : engine_.Calls("Write3D")) texts.push_back(c.args.at(1));
    return texts;
  }
  // Whether `part` stands in `whole` as one unbroken run of calls.
  static bool Within(const std::vector<std::string>& whole, const std::vector<std::string>& part) {
    // An empty part is refused on purpose: std::search finds an empty sequence at the very
    // beginning, so a reference drawing that made no calls would count as present in every frame.
    return !part.empty() && std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
  }

  TModelHandle nextModel_ = 101;
  TTextureHandle nextTexture_ = 201;
};

// ---- Input ----

TEST_F(Chs8Cab, ControllerKeysNeedTheReverserSetAndSpringBack) {
  // The test rests on the load leaving the reverser at 1, its neutral position. If that changed,
  // the loop below would prove nothing.
  ASSERT_EQ(Pos(34031), 1);
  for (int key : {'A', 'Q', 'D', 'E'}) {
    HeldKeys() = {key};
    Tick();
    EXPECT_EQ(Pos(340211), 0) << char(key) << " moved the controller with the reverser in neutral";
  }
  Set(34031, 0);
  HeldKeys() = {'E'};
  Tick();
  HeldKeys().clear();
  Tick(3);
  EXPECT_EQ(Pos(340211), -2) << "E latches";
  struct Case {
    int key, held;
  };
  // The first case starts from the -2 that E left behind, so it also shows that A moves the
  // controller out of the latched position. The others start from the 0 that the release before
  // them gave.
  for (const Case c : {Case{'A', 1}, Case{'Q', 2}, Case{'D', -1}}) {
    HeldKeys() = {c.key};
    Tick();
    EXPECT_EQ(Pos(340211), c.held) << char(c.key);
    HeldKeys().clear();
    Tick();
    EXPECT_EQ(Pos(340211), 0) << char(c.key) << " released";
  }
}

TEST_F(Chs8Cab, RunningPositionsStepWithShift) {
  Set(34031, 0);
  HeldKeys() = {kShift, 'A'};
  Tick();
  EXPECT_EQ(Pos(340211), 5) << "A sets 1 and Shift+A 5 in the same tick";
  std::vector<int> seen;
  // Only changes are recorded, so the list shows the order of the positions without depending on
  // the length of the pause between steps. A skipped position or a step back would show up in it.
  for (int i = 0; i < 60; ++i) {
    Tick();
    if (seen.empty() || seen.back() != Pos(340211)) seen.push_back(Pos(340211));
  }
  EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 8, 9}));
  // Holding the keys on does not carry the controller beyond 9.
  Tick(20);
  EXPECT_EQ(Pos(340211), 9);

  HeldKeys().clear();
  // Ten ticks without keys let a pause left from stepping up run out, so that the first tick below
  // can step at once.
  Tick(10);
  Set(340211, 7);
  HeldKeys() = {kShift, 'D'};
  seen.clear();
  for (int i = 0; i < 40; ++i) {
    Tick();
    if (seen.empty() || seen.back() != Pos(340211)) seen.push_back(Pos(340211));
  }
  // The first tick already steps, so 7 itself is never seen. Below 5 the controller goes straight
  // to 0 and not through 4.
  EXPECT_EQ(seen, (std::vector<int>{6, 5, 0}));
}

TEST_F(Chs8Cab, ReverserOnlyWithTheControllerAtZeroAndItsLatchLive) {
  struct Case {
    int controller, flow, key, expect;
  };
  // W moves the reverser from 1 towards 0 and S towards 2. The third case has the controller at
  // zero but no current in the latch, and the last two have the latch fed but the controller off
  // zero; in each of these the reverser must stay at 1.
  for (const Case c :
       {Case{0, 1, 'W', 0}, Case{0, 1, 'S', 2}, Case{0, 0, 'W', 1}, Case{5, 1, 'W', 1}, Case{9, 1, 'S', 1}}) {
    Set(34031, 1);
    Set(340211, c.controller);
    // A case that moved the reverser leaves its pause running, which would block the next case for
    // the wrong reason.
    Control(34031).RepeatTimer = 0;
    E(34031).Flow = static_cast<std::uint8_t>(c.flow);
    HeldKeys() = {c.key};
    Chs8HandleInput();
    EXPECT_EQ(Pos(34031), c.expect) << "controller " << c.controller << ", flow " << c.flow << ", " << char(c.key);
  }
  // One step per pause: the reverser goes 1 -> 0 and waits.
  Set(34031, 2);
  Set(340211, 0);
  Control(34031).RepeatTimer = 0;
  E(34031).Flow = 1;
  HeldKeys() = {'W'};
  // The first tick makes the step 2 -> 1 and the next four fall into the pause. By the ninth tick
  // the pause is over and the second step has been made.
  Tick(5);
  EXPECT_EQ(Pos(34031), 1);
  Tick(4);
  EXPECT_EQ(Pos(34031), 0);
}

// A control that moved asks for the switch click once.
TEST_F(Chs8Cab, SwitchClickOncePerRequest) {
  // Compared with the count before, so plays from earlier in the test do not matter.
  // MouseOverControl works as a request flag here: the input handler plays the sound in slot 22
  // and sets the flag back to 0, and without that reset the click would repeat in every tick.
  const int before = sound_.Slots[22].Plays;
  MouseOverControl = 1;
  Tick();
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(sound_.Slots[22].Plays, before + 1);
  EXPECT_FLOAT_EQ(sound_.Slots[22].Gain, 1.0f);
  Tick(3);
  EXPECT_EQ(sound_.Slots[22].Plays, before + 1);
}

TEST_F(Chs8Cab, SpringReturnsAndTheThreePositionControl) {
  // Both controls start at 0 with their keys held, so the first check shows that they do not
  // return early and the second that releasing the keys alone brings them back to 1.
  Set(4141, 0);
  Set(4151, 0);
  HeldKeys() = {'5', 'F'};
  Tick();
  EXPECT_EQ(Pos(4141), 0);
  EXPECT_EQ(Pos(4151), 0);
  HeldKeys().clear();
  Tick();
  EXPECT_EQ(Pos(4141), 1);
  EXPECT_EQ(Pos(4151), 1);

  Set(3241, 1);
  // 0xBE is the key code of the full stop and 0xBC that of the comma.
  HeldKeys() = {0xBE};
  Tick();
  EXPECT_EQ(Pos(3241), 2) << "held at 2 while '.' is";
  HeldKeys().clear();
  Tick();
  EXPECT_EQ(Pos(3241), 1) << "2 springs back";
  HeldKeys() = {0xBC};
  // Twenty ticks are more than the single step from 1 to 0 needs, so this also shows that the
  // control stops at 0.
  Tick(20);
  EXPECT_EQ(Pos(3241), 0);

  Set(34031, 0);
  HeldKeys() = {kCtrl, 'A'};
  Tick();
  EXPECT_EQ(Pos(3441), 1);
  EXPECT_EQ(Pos(3461), 0);
  HeldKeys() = {kCtrl, 'D'};
  Tick();
  // Each button is at 1 only for its own key: changing from A to D under Ctrl drops 3441 in the
  // same tick that sets 3461.
  EXPECT_EQ(Pos(3441), 0);
  EXPECT_EQ(Pos(3461), 1);
}

TEST_F(Chs8Cab, CranksTurnTheirSectionsDrum) {
  struct Case {
    int page, x, y, drum1, drum2;
    float set1, set2;
  };
  // One turn moves the phase by 5 within 10 to 45 and the set point by 0.25. The left area (x
  // below 144) turns back and the right one forward. From 10 a step back would give 5, below the
  // lowest phase, so it becomes 45, while the set point simply goes to -0.25.
  for (const Case c : {
           Case{15, 120, 600, 45, 10, -0.25f, 0},  // back from 10 wraps to 45
           Case{15, 160, 600, 15, 10, 0.25f, 0},
           Case{16, 160, 600, 10, 15, 0, 0.25f},  // page 16 turns section 2's drum
           Case{15, 144, 600, 10, 10, 0, 0},      // the bounds are strict
           Case{15, 120, 544, 10, 10, 0, 0},
           Case{15, 120, 624, 10, 10, 0, 0},
           Case{14, 120, 600, 10, 10, 0, 0},
       }) {
    Chs8DrumPhase1 = Chs8DrumPhase2 = 10;
    LocoSections[1].ControllerPosition = LocoSections[2].ControllerPosition = 0;
    // Without this the pause from the previous case's click would swallow the next one. The
    // handler is called directly and not through Tick, so nothing counts the pause down here.
    KeyRepeatDelay = 0;
    CurrentPage = c.page;
    MousePoint() = {c.x, c.y};
    MouseDown() = true;
    Chs8HandleInput();
    EXPECT_EQ(Chs8DrumPhase1, c.drum1) << c.page << " " << c.x << "," << c.y;
    EXPECT_EQ(Chs8DrumPhase2, c.drum2) << c.page << " " << c.x << "," << c.y;
    // An exact comparison is fine because 0.25 has an exact float representation.
    EXPECT_EQ(LocoSections[1].ControllerPosition, c.set1);
    EXPECT_EQ(LocoSections[2].ControllerPosition, c.set2);
  }
  // Held down, the crank turns once per pause.
  Chs8DrumPhase1 = 10;
  CurrentPage = 15;
  MousePoint() = {160, 600};
  KeyRepeatDelay = 0;
  // Tick 1 turns the drum from 10 to 15 and the pause covers the rest of the ten. The eleventh
  // tick makes the next turn, to 20.
  Tick(10);
  EXPECT_EQ(Chs8DrumPhase1, 15);
  Tick();
  EXPECT_EQ(Chs8DrumPhase1, 20);
  MouseDown() = false;
  Tick(30);
  EXPECT_EQ(Chs8DrumPhase1, 20);
  CurrentPage = 0;
}

TEST_F(Chs8Cab, DeskDecodesTheControllerAndItsSwitches) {
  PanelScanEnabled = 1;
  Set(34031, 0);
  struct Row {
    std::vector<std::pair<int, int>> bits;
    int position;
  };
  // Each row lists the contacts closed, as input and row, and the controller position they must
  // give. The contacts combine: {4, 3} alone is 5 and together with {1, 7} it is 8. No contact at
  // all is a valid pattern too and means -1.
  for (const Row& r : std::vector<Row>{
           {{{4, 3}}, 5},
           {{{3, 6}}, 6},
           {{{1, 7}}, 7},
           {{{4, 3}, {1, 7}}, 8},
           {{{3, 6}, {1, 7}}, 9},
           {{{0, 2}, {0, 4}}, 0},
           {{{0, 0}, {0, 2}}, 1},
           {{{0, 0}, {0, 2}, {0, 4}}, 2},
           {{}, -1},
           {{{0, 4}}, -2},
       }) {
    // A contact left over from the previous row would combine with the new ones into another
    // position.
    for (auto& row : PanelInputs)
      for (auto& bit : row) bit = 0;
    for (const auto& [input, row] : r.bits) PanelInputs[input][row] = 1;
    PanelInputs[0][3] = 1;  // the reverser forward
    // No row gives 3, so every expected value has to come from decoding the contacts and cannot be
    // a leftover.
    Set(340211, 3);
    Chs8HandleInput();
    EXPECT_EQ(Pos(340211), r.position);
    EXPECT_EQ(Pos(34031), 0);
  }
  // No matching pattern leaves it.
  for (auto& row : PanelInputs)
    for (auto& bit : row) bit = 0;
  // One closed contact is used here because an empty desk would not do: that already decodes to
  // -1.
  PanelInputs[0][0] = 1;  // alone: no row
  Set(340211, 3);
  Chs8HandleInput();
  EXPECT_EQ(Pos(340211), 3);
  EXPECT_EQ(Pos(34031), 1) << "no reverser bit: neutral";

  // Three-position switches: the later bit wins; keys do nothing meanwhile.
  PanelInputs[2][0] = 1;
  PanelInputs[1][4] = 1;
  PanelInputs[3][0] = 1;
  PanelInputs[3][6] = 1;
  HeldKeys() = {kCtrl, 'A'};
  Chs8HandleInput();
  EXPECT_EQ(Pos(4181), 2);
  EXPECT_EQ(Pos(4191), 0);
  EXPECT_EQ(Pos(4561), 3);
  EXPECT_EQ(Pos(3471), 0);
  EXPECT_EQ(Pos(3441), 0) << "the Ctrl keys are skipped with the desk";
  // [3][6], which put 3471 at 0 above, is still closed. The control goes to 2 all the same, so
  // [4][6] takes precedence.
  PanelInputs[4][6] = 1;
  Chs8HandleInput();
  EXPECT_EQ(Pos(3471), 2);
}

// Each desk switch follows its own bit and no other.
TEST_F(Chs8Cab, DeskSwitchesFollowTheirBits) {
  PanelScanEnabled = 1;
  struct Bit {
    std::uint32_t control;
    int input, row, closed;
  };
  static constexpr Bit kBits[] = {{3691, 0, 1, 1}, {3681, 0, 5, 1}, {4571, 1, 0, 1}, {5361, 1, 2, 1},
                                  {8192, 1, 6, 1}, {3961, 2, 2, 1}, {1505, 2, 4, 1}, {4561, 3, 0, 3},
                                  {3971, 3, 4, 1}, {5401, 4, 3, 1}, {8321, 4, 5, 1}};
  const auto clear = [] {
    for (auto& row : PanelInputs)
      for (auto& bit : row) bit = 0;
  };
  for (const Bit& b : kBits) {
    clear();
    PanelInputs[b.input][b.row] = 1;
    Chs8HandleInput();
    // Comparing addresses picks out the control whose bit is set. All the others must be at 0,
    // which also shows that a switch drops back when its bit from the previous round is cleared.
    for (const Bit& other : kBits)
      EXPECT_EQ(Pos(other.control), &other == &b ? other.closed : 0)
          << "bit [" << b.input << "][" << b.row << "], control " << other.control;
  }
  // 6081: [3][2] sets 1, [3][1] sets 2 over it; neither leaves it.
  struct Case {
    bool one, two;
    int start, expect;
  };
  for (const Case c : {Case{true, false, 0, 1}, Case{false, true, 0, 2}, Case{true, true, 0, 2},
                       Case{false, false, 2, 2}, Case{false, false, 1, 1}}) {
    clear();
    PanelInputs[3][2] = c.one ? 1 : 0;
    PanelInputs[3][1] = c.two ? 1 : 0;
    Set(6081, c.start);
    Chs8HandleInput();
    EXPECT_EQ(Pos(6081), c.expect) << c.one << " " << c.two << " from " << c.start;
  }
  // The three-position switches: 4191 on [3][3] and [3][5]; 3471 at 1 with neither of its bits.
  clear();
  PanelInputs[3][3] = 1;
  Chs8HandleInput();
  EXPECT_EQ(Pos(4191), 1);
  EXPECT_EQ(Pos(3471), 1);
  EXPECT_EQ(Pos(4181), 0);
  // [3][3] stays closed, so this shows [3][5] winning over it.
  PanelInputs[3][5] = 1;
  Chs8HandleInput();
  EXPECT_EQ(Pos(4191), 2);
}

// ---- The cab ----

TEST_F(Chs8Cab, DrawnValuesFollowTheFrameRateAndTheSettledCircuits) {
  E(568).Flow = 1;       // lamp 9
  E(460).Potential = 1;  // switch 26 toward +45
  E(558).Potential = 1;  // switch 28 toward +45
  E(8963).Potential = 1;
  // A value moves by rate x FrameScale / 40 of the remaining distance each frame, and takes its
  // target at once when rate x FrameScale is above 25. At 32.7 even rate 1 is above that, so every
  // value checked here jumps.
  FrameScale = 32.7f;
  Frame();
  EXPECT_DOUBLE_EQ(CabAnimValues[9], 255);
  EXPECT_DOUBLE_EQ(CabAnimValues[26], 45);
  EXPECT_DOUBLE_EQ(CabAnimValues[28], 45);
  EXPECT_DOUBLE_EQ(CabAnimValues[30], 255);
  EXPECT_EQ(EptPower, 1);

  CabAnimValues = {};
  FrameScale = 13.9f;
  Frame();
  // Rate 1: 13.9 is below 25, so the lamp covers 13.9 / 40 of the way, about 88.6 of 255.
  EXPECT_NEAR(CabAnimValues[9], 255 * 13.9 / 40, 0.01) << "the lamp fades in";
  EXPECT_DOUBLE_EQ(CabAnimValues[26], 45) << "2 x 13.9 is above 25: the switch jumps";
  EXPECT_NEAR(CabAnimValues[28], 45 * 13.9 / 40, 0.01);

  // A frame while the circuits propagate keeps the last settled picture and the EPT flag.
  const auto before = CabAnimValues;
  // The supply goes while the circuits are unsettled. Neither value 30 nor EptPower may react
  // until the next settled frame.
  E(8963).Potential = 0;
  SchemeSettled.store(0);
  Frame();
  for (std::size_t k = 1; k <= 37; ++k) {
    if (k == 33) continue;  // the controller handle follows its control in every frame
    EXPECT_EQ(CabAnimValues[k], before[k]) << k;
  }
  EXPECT_EQ(EptPower, 1);
  SchemeSettled.store(1);
  Frame();
  EXPECT_EQ(EptPower, 0);
}

// Every drawn value aims where its state says; the circuit's elements are cleared first, so
// each case shows the one state it sets.
TEST_F(Chs8Cab, EveryDrawnValueTakesItsTarget) {
  // The order matters: the element at index k - 1 belongs to drawn value k.
  static constexpr std::uint32_t kLampElements[21] = {88301, 833, 832, 894, 895,   285,   284, 567, 568, 547, 546,
                                                      596,   595, 597, 594, 86201, 86301, 845, 846, 750, 751};
  static constexpr std::uint32_t kStates[] = {308, 307, 306, 309, 460, 459, 458, 457, 558, 560, 8963, 11201, 63601};
  const auto clear = [] {
    for (std::uint32_t id : kLampElements) E(id).Flow = 0;
    for (std::uint32_t id : kStates) E(id).Potential = E(id).Flow = 0;
    // EptCommand picks which of the values 31 and 32 lights, so it has to be cleared together with
    // the elements, and the drawn values too, so that no case inherits a picture.
    EptCommand = 0;
    CabAnimValues = {};
  };
  for (std::size_t k = 1; k <= 21; ++k) {
    clear();
    E(kLampElements[k - 1]).Flow = 1;
    Frame();
    for (std::size_t j = 1; j <= 21; ++j)
      EXPECT_DOUBLE_EQ(CabAnimValues[j], j == k ? 255 : 0) << "lamp " << j << " with element " << kLampElements[k - 1];
  }
  struct Case {
    const char* what;
    std::function<void()> set;
    std::size_t value;
    double target;
  };
  // The handle cases follow two scales: up to position 4 it is 15 degrees a position, so 3 gives
  // 45 and -1 gives -15. From 5 on it is 10 degrees for each position above 4, so 7 gives 30.
  const std::vector<Case> cases = {
      {"308", [] { E(308).Potential = 1; }, 22, 255},
      {"307", [] { E(307).Potential = 1; }, 23, 255},
      {"306", [] { E(306).Potential = 1; }, 24, 255},
      {"309", [] { E(309).Potential = 1; }, 25, 255},
      {"460", [] { E(460).Potential = 1; }, 26, 45},
      {"460 over 459", [] { E(460).Potential = E(459).Potential = 1; }, 26, 45},
      {"459", [] { E(459).Potential = 1; }, 26, -45},
      {"458", [] { E(458).Potential = 1; }, 27, 45},
      {"457", [] { E(457).Potential = 1; }, 27, -45},
      {"558", [] { E(558).Potential = 1; }, 28, 45},
      {"560", [] { E(560).Potential = 1; }, 29, 45},
      {"8963", [] { E(8963).Potential = 1; }, 30, 255},
      {"8963 lap", [] { E(8963).Potential = 1, EptCommand = 1; }, 31, 255},
      {"8963 brake", [] { E(8963).Potential = 1, EptCommand = 2; }, 32, 255},
      {"lap without 8963", [] { EptCommand = 1; }, 31, 0},
      {"brake at lap", [] { E(8963).Potential = 1, EptCommand = 1; }, 32, 0},
      {"handle 3", [] { Set(340211, 3); }, 33, 45},
      {"handle 7", [] { Set(340211, 7); }, 33, 30},
      {"handle -1", [] { Set(340211, -1); }, 33, -15},
      {"11201", [] { E(11201).Potential = 1; }, 34, 200},
      {"63601", [] { E(63601).Flow = 1; }, 35, 56},
  };
  for (const Case& c : cases) {
    clear();
    Set(340211, 0);
    c.set();
    Frame();
    EXPECT_DOUBLE_EQ(CabAnimValues[c.value], c.target) << c.what;
  }
  Set(340211, 0);

  // The two slow needles move at rate 2 whatever the frame rate: a twentieth of the way a frame.
  clear();
  LocoSections[1].ChargeRate = 40;
  LocoSections[1].BatteryVoltage = 50;
  E(87101).Potential = 1;
  Frame();
  // 40 x 2 / 40 = 2 and 50 x 2 / 40 = 2.5. FrameScale is 100 here, so if these needles followed it
  // they would already stand at 40 and 50.
  EXPECT_DOUBLE_EQ(CabAnimValues[36], 2);
  EXPECT_DOUBLE_EQ(CabAnimValues[37], 2.5);
  E(87101).Potential = 0;
}

// At FrameScale 10 nothing jumps but the knob 26 on its way back to 0 (3 x 10 is above 25).
TEST_F(Chs8Cab, DrawnValuesMoveAtTheirRates) {
  FrameScale = 10;
  E(568).Flow = 1;
  E(460).Potential = E(458).Potential = E(558).Potential = E(11201).Potential = 1;
  Set(340211, 2);
  Frame();
  // Rate 1 covers a quarter of the way at this frame scale and rate 2 half of it: the lamp reaches
  // 63.75 of 255 and the knobs 22.5 of 45. The handle's target is 30, for position 2.
  EXPECT_DOUBLE_EQ(CabAnimValues[9], 255 * 10 / 40.0);
  EXPECT_DOUBLE_EQ(CabAnimValues[26], 45 * 20 / 40.0);
  EXPECT_DOUBLE_EQ(CabAnimValues[27], 45 * 20 / 40.0);
  EXPECT_DOUBLE_EQ(CabAnimValues[28], 45 * 10 / 40.0);
  EXPECT_DOUBLE_EQ(CabAnimValues[33], 30 * 10 / 40.0);
  EXPECT_DOUBLE_EQ(CabAnimValues[34], 200 * 10 / 40.0);
  // Both knobs start from 45 with their supplies gone. Only 26 returns at rate 3 and jumps; 27
  // keeps rate 2 and is halfway, at 22.5.
  CabAnimValues[26] = CabAnimValues[27] = 45;
  E(460).Potential = E(458).Potential = 0;
  Frame();
  EXPECT_DOUBLE_EQ(CabAnimValues[26], 0) << "back to 0 at three times the frame scale";
  EXPECT_DOUBLE_EQ(CabAnimValues[27], 45 - 45 * 20 / 40.0);
  // The handle is no circuit state: it moves in an unsettled frame too.
  SchemeSettled.store(0);
  const double handle = CabAnimValues[33], lamp = CabAnimValues[9];
  Frame();
  EXPECT_GT(CabAnimValues[33], handle);
  EXPECT_DOUBLE_EQ(CabAnimValues[9], lamp);
  Set(340211, 0);
}

// The EPT line's voltmeter shows the voltage the process tick keeps on the line.
TEST_F(Chs8Cab, EptLineVoltmeterFollowsTheLineVoltage) {
  // The needle turns 2.34 degrees a volt down from 115: 115 - 2.34 x 50 = -2 and 115 - 2.34 x 57.5
  // = -19.55.
  for (const auto& [volts, angle] : {std::pair{0.0, 115.0f}, {50.0, -2.0f}, {57.5, -19.55f}}) {
    ControlVoltmeterValue = volts;
    Frame();
    const Placement p = PlacementOf(18, 0);
    ASSERT_TRUE(p.found);
    // The x position ties the drawing found to this instrument, so the angle below is not read
    // from another object that uses the same model.
    EXPECT_FLOAT_EQ(p.position.at(0), 0.589f);
    EXPECT_NEAR(p.rotate.at(1), angle, 1e-3) << volts << " V";
  }
  ControlVoltmeterValue = 0;
}

// Without the integrated device: the recorder, the lamp box and its cab-signal lamps, no
// display; with it: the mounting, the unit, its signal lamps and display, figures led by "0".
TEST_F(Chs8Cab, BothSafetyDeviceFitsDrawTheirOwnParts) {
  LocoSections[1].ControllerPosition = 3.25f;
  LocoSections[2].ControllerPosition = 3.25f;
  CabSignalLamp = 1;
  // Each part is first drawn alone with the arguments the cab should use, and the recording is
  // then searched for in the whole frame. The state the parts read must be the same both times, so
  // the set points and CabSignalLamp are set before recording and left alone until the loop is
  // over.
  const auto recorder = CallsOf([] { DrawSpeedRecorder(true, 1.157f, 7.069f, 3.535f, 44, -5); });
  const auto lampBox = CallsOf([] { DrawCabSignalLamps(1, 0.005f, 7.664f, 3.55f, 0, 31); });
  const auto unit = CallsOf([] { DrawKlubUnit(1.175f, 7.09f, 3.36f, 45); });
  const auto klubLamps = CallsOf([] { DrawKlubSignalLamps(1, 0.002f, 7.467f, 3.572f, 0, 32); });
  // The display takes the device's switch, its supply element, the reverser (forward 1) and the
  // equalising reservoir.
  Set(1505, 1);
  E(150156).Potential = 1;
  Set(34031, 0);
  Volume(9091).Pressure = 5.0f;
  const auto display = CallsOf([] { DrawKlubDisplay(1, 1, 1, 1.175f, 7.09f, 3.36f, 45, 5.0f); });
  struct Fit {
    int klub;
    const char* figure;
  };
  for (const Fit f : {Fit{0, "  3"}, Fit{1, "03"}}) {
    KlubInstalled = static_cast<std::uint8_t>(f.klub);
    const auto frame = CallsOf([] { Chs8DrawCab(); });
    EXPECT_EQ(Within(frame, recorder), f.klub == 0) << "klub " << f.klub;
    EXPECT_EQ(Within(frame, lampBox), f.klub == 0) << "klub " << f.klub;
    EXPECT_EQ(Within(frame, unit), f.klub == 1) << "klub " << f.klub;
    EXPECT_EQ(Within(frame, klubLamps), f.klub == 1) << "klub " << f.klub;
    EXPECT_EQ(Within(frame, display), f.klub == 1) << "klub " << f.klub;
    // The figures are the last texts written (the display writes its own before them).
    const std::vector<std::string> texts = Written3D();
    // An assertion and not an expectation, because end() - 2 below would be invalid with fewer
    // than two texts.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()), (std::vector<std::string>{f.figure, f.figure}));
  }
  CabSignalLamp = 0;
}

TEST_F(Chs8Cab, ControllerFigures) {
  struct Case {
    double setpoint;
    const char *klub, *plain;
  };
  // The set point is rounded to a whole number, with halves going to the even one: 2.5 gives 2 but
  // 9.5 gives 10. -0.4 becomes 0 without a minus sign. Below 10 the figure is led by "0" with the
  // device and by two spaces without it; from 10 on both forms are the same.
  for (const Case c : {Case{3.25, "03", "  3"}, Case{2.5, "02", "  2"}, Case{9.5, "10", "10"}, Case{12.7, "13", "13"},
                       Case{-0.4, "00", "  0"}}) {
    EXPECT_EQ(Chs8ControllerFigure(c.setpoint, true), c.klub) << c.setpoint;
    EXPECT_EQ(Chs8ControllerFigure(c.setpoint, false), c.plain) << c.setpoint;
  }
  EXPECT_EQ(Chs8SetpointText(4.25), "4.25");
  EXPECT_EQ(Chs8SetpointText(0), "0");
  LocoSections[1].ControllerPosition = 3.25f;
  LocoSections[2].ControllerPosition = 12.7f;
  Frame();
  EXPECT_EQ(Written3D(), (std::vector<std::string>{"  3", "13"}));
}

TEST_F(Chs8Cab, LeversTurnWithTheirControls) {
  struct Case {
    int position;
    float angle, z;
  };
  // The same two scales as drawn value 33, here read from the model: 4 x 15 = 60 but (5 - 4) x 10
  // = 10. From position 5 the lever also sits 0.03 lower.
  for (const Case c : {Case{4, 60, 3.099f}, Case{5, 10, 3.069f}, Case{-2, -30, 3.099f}, Case{9, 50, 3.069f}}) {
    Set(340211, c.position);
    Frame();
    const Placement p = PlacementOf(10);
    ASSERT_TRUE(p.found);
    EXPECT_FLOAT_EQ(p.position.at(2), c.z) << c.position;
    EXPECT_FLOAT_EQ(p.rotate.back(), c.angle) << c.position;
  }
  for (const auto& [position, angle] : {std::pair{0, 30.0f}, {1, 0.0f}, {2, -30.0f}}) {
    Set(34031, position);
    Frame();
    EXPECT_FLOAT_EQ(PlacementOf(11).rotate.back(), angle) << position;
  }
}

TEST_F(Chs8Cab, BeamShadowsExteriorAndTheSafetyDeviceFits) {
  const auto beamAlpha = [this] { return PlacementOf(5).alpha; };
  struct Beam {
    double brightness, fog;
    int camera, alpha;
  };
  // The shorter the fog distance, the stronger the beam: alpha 120 at 4500 and 239 at 30. With the
  // lights out it is 0.
  for (const Beam b : {Beam{0, 4500, 0, 0}, Beam{1, 4500, 0, 120}, Beam{1, 30, 0, 239}, Beam{1, 30, 1, 240}}) {
    HeadlightBrightness = b.brightness;
    FogDistance = b.fog;
    CameraMode = static_cast<std::uint8_t>(b.camera);
    Frame();
    EXPECT_EQ(beamAlpha(), b.alpha) << b.brightness << " " << b.fog << " " << b.camera;
  }
  CameraMode = 0;

  struct View {
    double x;
    int camera;
    bool exterior;
  };
  // The limits belong to the inside: at 2.0 the outer models 1 and 38 are still left out and at
  // 2.01 they are drawn. Camera 2 draws them wherever the view stands.
  for (const View v :
       {View{0, 0, false}, View{2.0, 0, false}, View{2.01, 0, true}, View{-0.81, 0, true}, View{0, 2, true}}) {
    CabViewX = v.x;
    CameraMode = static_cast<std::uint8_t>(v.camera);
    Frame();
    EXPECT_EQ(Drawn(1), v.exterior ? 1 : 0) << v.x << " " << v.camera;
    EXPECT_EQ(Drawn(38), v.exterior ? 1 : 0);
  }
  CabViewX = 0;
  CameraMode = 0;

  struct Sun {
    int night;
    double fog;
    int shading;
    bool shadows;
  };
  // Shadows need daylight, distant fog and sun shading together. Each case after the first takes
  // away one of the three. The fog condition reads FogTarget, while the beam above reads
  // FogDistance.
  for (const Sun s : {Sun{0, 4500, 1, true}, Sun{1, 4500, 1, false}, Sun{0, 500, 1, false}, Sun{0, 4500, 0, false}}) {
    IsNight = static_cast<std::uint8_t>(s.night);
    FogTarget = s.fog;
    SunShading = static_cast<std::uint8_t>(s.shading);
    Frame();
    EXPECT_EQ(Drawn(40) + Drawn(41), s.shadows ? 2 : 0) << s.night << " " << s.fog << " " << s.shading;
  }

  VigilanceAlarm = 1;
  KlubInstalled = 0;
  Frame();
  EXPECT_EQ(Drawn(8), 1);
  EXPECT_EQ(Drawn(37), 0);
  EXPECT_EQ(Drawn(9), 2) << "two vigilance lamps";
  KlubInstalled = 1;
  Frame();
  EXPECT_EQ(Drawn(8), 0);
  EXPECT_EQ(Drawn(37), 1);
  EXPECT_EQ(Drawn(9), 0);
  VigilanceAlarm = 0;
  // Covers the last frame only, since Frame clears the log. An unclosed block would carry its
  // transforms over to whatever is drawn next.
  EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
}

// The colour call takes alpha as a byte, so the drawn value must be capped before the conversion.
// At 13.9 the value goes 177, then about 293; cut to a byte without a cap, 293 would become 37 and
// the lamp would go dark while brightening.
TEST_F(Chs8Cab, ALampOnALoadFreePathStaysFullyLit) {
  E(568).Flow = 2;  // lamp 9: target 510
  FrameScale = 13.9f;
  std::vector<int> alphas;
  for (int i = 0; i < 40; ++i) {
    Frame();
    alphas.push_back(PlacementOf(28, 1).alpha);
  }
  for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]) << "frame " << i;
  EXPECT_EQ(alphas.back(), 255);
}

// ---- The pages and the outside ----

TEST_F(Chs8Cab, OverlayDrawsOnItsPagesOnly) {
  const std::set<int> pages = {1, 7, 8, 15, 16, 17, 18, 27};
  for (int page = 0; page <= 27; ++page) {
    CurrentPage = page;
    engine_.ClearCalls();
    Chs8DrawOverlay();
    const int drawn = static_cast<int>(engine_.Calls().size());
    EXPECT_EQ(drawn > 0, pages.count(page) == 1) << "page " << page;
  }
  // The plan's two widgets move with its origin.
  CabPages[1].OriginX = 5;
  CabPages[1].OriginY = 7;
  CurrentPage = 1;
  EXPECT_EQ(CallsOf([] { Chs8DrawOverlay(); }), CallsOf([] {
              DrawClickSpot(998, 727, 1.0f);
              DrawChangeCabButton(485, 367);
            }));
  CabPages[1].OriginX = CabPages[1].OriginY = 0;
  CurrentPage = 0;
}

TEST_F(Chs8Cab, OverlayCountersSwitchesAndDrumPictures) {
  LocoSections[1].EnergyMeter = 12.4f;
  LocoSections[2].EnergyMeter = 12.4f;
  // The lambda leaves the page's calls in the log, so the checks after a call to texts can also
  // look at its pictures and rectangles.
  const auto texts = [this](int page) {
    CurrentPage = page;
    engine_.ClearCalls();
    Chs8DrawOverlay();
    std::vector<std::string> t;
    for (const auto& c : engine_.Calls("DrawText2D")) t.push_back(c.args.at(3));
    return t;
  };
  // The counters show 100000 plus the reading, which keeps the leading zeros visible: 12.4 gives
  // 100012 on page 7 and, counted in tenths, 100124 on page 8.
  EXPECT_EQ(texts(7), std::vector<std::string>{"100012"});
  EXPECT_EQ(texts(8), std::vector<std::string>{"100124"});
  Set(5601, 3);
  EXPECT_EQ(texts(17), std::vector<std::string>{"3"});

  Chs8DrumPhase1 = 10;
  Chs8DrumPhase2 = 30;
  LocoSections[2].ControllerPosition = 2.75f;
  EXPECT_EQ(texts(16), std::vector<std::string>{"2.75"});
  const auto pictures = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Value<TTextureHandle>(0), LocoTextures[15]) << "section 2's phase 30";
  EXPECT_EQ(pictures[0].args.at(3), "86");  // every phase drawn at the size of the first picture
  // 12 is not one of the phases the cranks stop at, which go from 10 to 45 in steps of 5, so there
  // is no picture for it.
  Chs8DrumPhase2 = 12;
  texts(16);
  EXPECT_EQ(engine_.Count("DrawTexture2D"), 0);
  EXPECT_EQ(engine_.Count("DrawText2D"), 1) << "the set point still shows";

  struct Mouse {
    int x, y, rectangleX;
  };
  // The same areas and strict bounds as the cranks test: the frame appears exactly where a click
  // would turn the drum. The mouse button is up here, so pointing alone is enough.
  for (const Mouse m :
       {Mouse{120, 600, 101}, Mouse{160, 600, 144}, Mouse{144, 600, -1}, Mouse{120, 544, -1}, Mouse{120, 624, -1}}) {
    MousePoint() = {m.x, m.y};
    texts(15);
    const auto boxes = engine_.Calls("DrawRectangle2D");
    if (m.rectangleX < 0) {
      EXPECT_TRUE(boxes.empty()) << m.x << "," << m.y;
    } else {
      ASSERT_FALSE(boxes.empty()) << m.x << "," << m.y;
      EXPECT_EQ(boxes[0].args.at(0), std::to_string(m.rectangleX));
    }
  }
  CurrentPage = 0;
}

TEST_F(Chs8Cab, DeskKnobBars) {
  struct Case {
    double angle;
    Chs8KnobBar bar;
  };
  // The bar reaches 17 to each side of the centre and stands at 45 degrees when the angle is 0,
  // where 17 x cos 45 rounds to 12. Turning by +45 makes it vertical and by -45 horizontal.
  for (const Case c : {Case{0, {-12, -12, 12, 12}}, Case{45, {0, -17, 0, 17}}, Case{-45, {-17, 0, 17, 0}}}) {
    const Chs8KnobBar b = Chs8DeskKnobBar(0, 0, c.angle);
    EXPECT_EQ(b.X1, c.bar.X1) << c.angle;
    EXPECT_EQ(b.Y1, c.bar.Y1) << c.angle;
    EXPECT_EQ(b.X2, c.bar.X2) << c.angle;
    EXPECT_EQ(b.Y2, c.bar.Y2) << c.angle;
  }
  // On the desk page, which scrolls: the discs, then the left knob's bar (value 27), then the
  // right one's (value 26), about centres that move with the page's origin.
  CabPages[27].OriginX = 10;
  CabPages[27].OriginY = -20;
  CabAnimValues[27] = 0;
  CabAnimValues[26] = 45;
  CurrentPage = 27;
  EXPECT_EQ(CallsOf([] { Chs8DrawOverlay(); }), CallsOf([] {
              Vx.DrawCircle2D_Fill(568, 84, 17, 0xCCCCCC, 255);
              Vx.DrawCircle2D_Fill(633, 84, 17, 0xCCCCCC, 255);
              Vx.DrawLine2D(556, 72, 580, 96, 0, 255, 8.0, 0);
              Vx.DrawLine2D(633, 67, 633, 101, 0, 255, 8.0, 0);
            }));
  CurrentPage = 0;
  CabPages[27].OriginX = CabPages[27].OriginY = 0;
}

TEST_F(Chs8Cab, SectionsDrawTheirRunningGear) {
  // Section 1: its four wheelsets and nothing else (its body and pantograph are the cab's).
  EXPECT_EQ(CallsOf([] { Chs8DrawSection(1); }), CallsOf([] {
              DrawWheelset(1, 0, 5.421f, 0.925f, 0);
              DrawWheelset(2, 0, 2.441f, 0.925f, 0);
              DrawWheelset(3, 0, -2.549f, 0.925f, 0);
              DrawWheelset(4, 0, -5.529f, 0.925f, 0);
            }));

  // Section 2: its body, its pantograph at 0.92 of the raise, wheelsets 5 to 8 0.002 further
  // toward +y; any further section number draws the same.
  for (const auto& [raise, drawn] : {std::pair{0.0f, 0.0f}, {0.7f, 0.644f}}) {
    LocoSections[2].PantographSymbols[0].Raised = raise;
    const auto expected = CallsOf([drawn] {
      Vx.SetTexture(static_cast<TTextureHandle>(LocoTextures[6]));
      Vx.DrawModel(static_cast<TModelHandle>(LocoModels[39]), 0, 1);
      DrawPantograph(0, -2.4f, 5.0f, 0, drawn, 1.0f);
      DrawWheelset(5, 0, 5.423f, 0.925f, 0);
      DrawWheelset(6, 0, 2.443f, 0.925f, 0);
      DrawWheelset(7, 0, -2.547f, 0.925f, 0);
      DrawWheelset(8, 0, -5.527f, 0.925f, 0);
    });
    EXPECT_EQ(CallsOf([] { Chs8DrawSection(2); }), expected) << "raise " << raise;
    EXPECT_EQ(CallsOf([] { Chs8DrawSection(3); }), expected);
  }
  LocoSections[2].PantographSymbols[0].Raised = 0;
}

// Every key of the unit's own input, one tick each: the controller 340211 with the reverser 34031
// (its latch element 34031 fed) and the buttons 3441 and 3461, the switch 3241 on "," and ".", and
// the controls 4141 and 4151 that keys 5 and F hold at 0.
TEST_F(Chs8Cab, KeyTable) {
  // Key codes of F, S and 5.
  constexpr int kF = 0x46, kS = 0x53, kFive = 0x35;
  std::vector<orvtest::KeyRow> rows = orvtest::ControllerKeyRows<340211, 34031, 3441, 3461>();
  for (const auto& more : {orvtest::CommaPeriodKeyRows<3241>(), orvtest::SpringReturnKeyRows<4141, kFive>(kS),
                           orvtest::SpringReturnKeyRows<4151, kF>(kS)})
    rows.insert(rows.end(), more.begin(), more.end());
  // 34031 is passed twice because the control and its latch element share the number: first the
  // reverser control, then the element that has to carry current.
  orvtest::CheckControllerKeyTable(rows, &Chs8HandleInput, 340211, 34031, 34031);
}

}  // namespace
}  // namespace orvtest::chs8
