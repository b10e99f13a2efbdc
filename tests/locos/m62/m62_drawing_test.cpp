// The M62's drawing on the recording engine: the order and placement of its cab parts, the
// outside view, the smoothing of handles and lamps, the headlight glow, and the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/world/shared_resources.h"
#include "tests/locos/m62/m62_fixture.h"
#include "tests/support/drawn_models.h"

namespace m62test {
namespace {

// Chosen so shared handles stay clear of the unit's models, which load as 100 + n. With both
// ranges apart, a handle alone tells which set a drawn model belongs to.
constexpr int kCommon = 500;  // shared model slot n is handle 500 + n
constexpr int kWheelSlot = 26, kMirrorGlassSlot = 43;

// The calls that placed and coloured one drawn model: from its block's BeginObj3D to its DrawModel.
struct Placement {
  // The angles are kept in the order the rotations were called, so index 0 is x and index 2 is z
  // only for a block that turns about x, then y, then z.
  std::vector<float> position, rotate;  // x, y, z; angles about x, y, z
  // Stays -1 when the block sets no colour before the draw, which keeps "no colour" distinct from
  // a fully transparent 0.
  int alpha = -1;
  bool found = false;
};

class M62Drawing : public M62 {
 protected:
  // The shared models are numbered after the base SetUp has loaded the unit, and the calls are
  // cleared last, so a test sees only what its own drawing records. The three section coordinates
  // differ from each other, so a swapped axis would show.
  void SetUp() override {
    M62::SetUp();
    orvtest::NumberSharedModels(kCommon);
    LocoSections[1].DrawX = 100;
    LocoSections[1].DrawY = 200;
    LocoSections[1].Z = 3;
    engine_.ClearCalls();
  }

  std::vector<int> DrawnModels() const {
    std::vector<int> out;
    for (const auto& c : engine_.Calls("DrawModel")) out.push_back(c.Value<TModelHandle>(0));
    return out;
  }
  // Keeps handles 101 to 199 and returns the unit's own model numbers, so 103 becomes 3; shared
  // models at 500 and up drop out.
  std::vector<int> DrawnUnitModels() const {
    std::vector<int> out;
    for (int m : DrawnModels())
      if (m > 100 && m < 200) out.push_back(m - 100);
    return out;
  }
  // The n-th drawing of the model (0-based) as its block placed it.
  Placement PlacementOf(int model, int n = 0) const {
    const auto calls = engine_.Calls();
    Placement p;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      // The order of the tests matters: n is counted down only on a draw of the wanted model. With
      // n = 2 the first two matches are skipped and the third is taken. With too few matches the
      // result keeps found false and its vectors empty.
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != model || n-- > 0) continue;
      p.found = true;
      // Walks back from the draw to the nearest BeginObj3D. Position3D is overwritten on the way,
      // so the block's earliest position wins, while each rotation is put in front, which restores
      // call order.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        if (c.name == "Position3D") p.position = {c.Value<float>(0), c.Value<float>(1), c.Value<float>(2)};
        if (c.name == "RotateZ") p.rotate.insert(p.rotate.begin(), c.Value<float>(0));
        if (c.name == "RotateY") p.rotate.insert(p.rotate.begin(), c.Value<float>(0));
        if (c.name == "RotateX") p.rotate.insert(p.rotate.begin(), c.Value<float>(0));
        // Going backwards, the first colour met is the last one set before the draw, the one in
        // force; the check on alpha keeps earlier colours from replacing it.
        if (c.name == "Color3D" && p.alpha < 0) p.alpha = c.Value<std::uint8_t>(1);
      }
      break;
    }
    return p;
  }
  int Balance() const { return orvtest::BlockBalance(engine_); }
};

TEST_F(M62Drawing, CabPartsInOrder) {
  M62DrawCab();
  // Cab, controller, reverser, fuel-pump switch, four needles, three lamps, headlight glow.
  EXPECT_EQ(DrawnUnitModels(), (std::vector<int>{1, 3, 4, 5, 6, 6, 7, 6, 8, 8, 8, 9}));
  EXPECT_EQ(Balance(), 0);
  const auto wheels = DrawnModels();
  EXPECT_EQ(std::count(wheels.begin(), wheels.end(), kCommon + kWheelSlot), 0) << "no running gear in the cab";
  // The whole cab sits at the lead section's drawn position.
  const auto positions = engine_.Calls("Position3D");
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions[0].args, (std::vector<std::string>{"100", "200", "3"}));
}

TEST_F(M62Drawing, OutsideViewsDrawBodyAndSixWheelsets) {
  // The outside view is expected from the outside camera, and also from the cab camera once the
  // viewpoint is far enough to either side.
  for (const auto& [mode, viewX] : {std::pair{1, 0.0}, {0, 2.5}, {0, -1.0}}) {
    engine_.ClearCalls();
    CameraMode = static_cast<std::uint8_t>(mode);
    CabViewX = viewX;
    M62DrawCab();
    const auto unit = DrawnUnitModels();
    ASSERT_GE(unit.size(), 2u);
    EXPECT_EQ(unit[0], 2) << "body first";
    EXPECT_EQ(unit[1], 1);
    const auto all = DrawnModels();
    EXPECT_EQ(std::count(all.begin(), all.end(), kCommon + kWheelSlot), 6) << mode << " " << viewX;
    EXPECT_EQ(Balance(), 0);
  }
}

TEST_F(M62Drawing, HandlesAndSwitchPlacedAndTurned) {
  LocoSections[1].ControllerPosition = 5;
  Bogies[1].Direction = -1;
  SetControl(FuelPumpSwitchId, 1);
  M62DrawCab();
  const Placement controller = PlacementOf(103);
  ASSERT_TRUE(controller.found);
  EXPECT_EQ(controller.position, (std::vector<float>{0.699f, 7.651f, 2.722f}));
  // Five notches give 101.5 degrees, that is 20.3 a notch. The handle is expected at its target
  // after a single frame here, without smoothing.
  EXPECT_EQ(controller.rotate, (std::vector<float>{-23, 0, 101.5f}));
  EXPECT_EQ(controller.alpha, 255);
  EXPECT_EQ(PlacementOf(104).rotate, (std::vector<float>{-23, 0, -30}));
  EXPECT_EQ(PlacementOf(105).rotate, (std::vector<float>{10, 0, 0}));
  EXPECT_EQ(PlacementOf(105).position, (std::vector<float>{0.914f, 7.531f, 2.675f}));
}

TEST_F(M62Drawing, HandlesMoveSmoothlyAtHighFrameRates) {
  LocoSections[1].ControllerPosition = 10;
  FrameScale = 20;  // 41 frames a second: half way at one frame
  M62DrawCab();
  EXPECT_FLOAT_EQ(PlacementOf(103).rotate[2], 101.5f);
  FrameScale = 26;  // below 33 frames a second: jumps
  // PlacementOf finds the first matching draw, so without clearing it would return the previous
  // frame's angle.
  engine_.ClearCalls();
  M62DrawCab();
  EXPECT_FLOAT_EQ(PlacementOf(103).rotate[2], 203.0f);
}

TEST_F(M62Drawing, NeedlesFollowTheGauges) {
  const double needles[] = {5.0, 4.8, 8.0, 2.5};  // gauges 1-4: equalising, pipe, reservoir, cylinder
  for (int g = 1; g <= 4; ++g) Gauges[static_cast<std::size_t>(g)].Needle = needles[g - 1];
  M62DrawCab();
  // Model 6 serves three needles, told apart by draw order: cylinder (gauge 4), reservoir (gauge
  // 3), then equalising (gauge 1). Here 46 - 26.7 * 2.5 = -20.75 degrees.
  EXPECT_FLOAT_EQ(PlacementOf(106, 0).rotate[1], static_cast<float>(46 - 26.7 * 2.5));
  EXPECT_FLOAT_EQ(PlacementOf(106, 1).rotate[1], static_cast<float>(46 - 16.9 * 8.0));
  EXPECT_FLOAT_EQ(PlacementOf(107).rotate[1], static_cast<float>(46 - 16.9 * 4.8));
  EXPECT_FLOAT_EQ(PlacementOf(106, 2).rotate[1], static_cast<float>(42 - 24 * 5.0));
  EXPECT_FLOAT_EQ(PlacementOf(106, 2).rotate[0], 20.5f);
}

TEST_F(M62Drawing, ReservoirNeedleTremblesWhileTheCompressorCharges) {
  Gauges[3].Needle = 8.0;
  BlinkPhase = 3.0f;
  M62DieselLevel = 1.0f;
  M62CompressorOn = 1;
  M62DrawCab();
  // The cosine is about -0.76, so the needle stands near -89.96 instead of -89.2, well outside the
  // tolerance.
  EXPECT_NEAR(PlacementOf(106, 1).rotate[1], 46 - 16.9 * 8.0 + std::cos(15.0), 1e-4);
  // The compressor flag stays on, so this shows that the flag alone does not make the needle
  // tremble.
  M62DieselLevel = 0.8f;  // running up: no charging
  engine_.ClearCalls();
  M62DrawCab();
  EXPECT_NEAR(PlacementOf(106, 1).rotate[1], 46 - 16.9 * 8.0, 1e-4);
}

TEST_F(M62Drawing, LampsFadeAndWaitForSettledCircuits) {
  Air(17).Pressure = 1.0f;
  VigilanceAlarm = 1;
  FrameScale = 20;
  M62DrawCab();
  EXPECT_EQ(PlacementOf(108, 0).alpha, 128) << "half way at this frame rate";
  EXPECT_EQ(PlacementOf(108, 1).alpha, 128);
  EXPECT_EQ(PlacementOf(108, 2).alpha, 0);
  SchemeSettled.store(0);
  engine_.ClearCalls();
  M62DrawCab();
  // Half of the remaining way again: 255 * 3/4 = 191.25. The second lamp holds its 128 meanwhile.
  EXPECT_EQ(PlacementOf(108, 0).alpha, 191);
  EXPECT_EQ(PlacementOf(108, 1).alpha, 128) << "the safety lamps wait for the circuits";
}

TEST_F(M62Drawing, HeadlightGlowInAndOutsideTheCab) {
  struct Case {
    double brightness, fog;
    std::uint8_t camera;
    int alpha;
  };
  // In the cab the expected values fit the outside value times 1 - fog / 9000: 150 * (1 - 1000 /
  // 9000) = 133.3, giving 133, and at 4500 exactly half. Brightness is not proportional: a quarter
  // still gives 150 of 240, but zero gives 0.
  const Case cases[] = {{1.0, 4500, 0, 120}, {1.0, 4500, 1, 240}, {0.25, 4500, 0, 75}, {0.25, 4500, 1, 150},
                        {1.0, 0, 0, 240},    {0.0, 4500, 1, 0},   {0.25, 1000, 0, 133}};
  for (const Case& c : cases) {
    HeadlightBrightness = c.brightness;
    FogDistance = c.fog;
    CameraMode = c.camera;
    engine_.ClearCalls();
    M62DrawCab();
    EXPECT_EQ(PlacementOf(109).alpha, c.alpha) << c.brightness << " " << c.fog << " " << int(c.camera);
  }
}

TEST_F(M62Drawing, MirrorOnlyWithItsRenderTexture) {
  M62DrawCab();
  auto all = DrawnModels();
  EXPECT_EQ(std::count(all.begin(), all.end(), kCommon + kMirrorGlassSlot), 0);
  MirrorTexture = 77;
  engine_.ClearCalls();
  M62DrawCab();
  all = DrawnModels();
  EXPECT_EQ(std::count(all.begin(), all.end(), kCommon + kMirrorGlassSlot), 1);
}

TEST_F(M62Drawing, StatusLineAtIdle) {
  StartDiesel();
  M62StepEquipment();
  // Set after the equipment step, so nothing that step does to the pressures can change the
  // expected text.
  Air(1).Pressure = 5.0f;
  Air(2).Pressure = 5.0f;
  engine_.ClearCalls();
  M62DrawOverlay();
  const auto texts = engine_.Calls("DrawText2D");
  ASSERT_EQ(texts.size(), 1u);
  // Fuel is idle's 79.54 an hour, rounded.
  EXPECT_EQ(texts[0].args[3], "UR=5.00 TM=5.00  Pos=0  RPM=400  Fuel/Hour=80  OP=1.00");
  EXPECT_EQ(texts[0].args[1], "150");
  EXPECT_EQ(texts[0].args[2], "2");
  EXPECT_EQ(texts[0].args[5], "200");
  EXPECT_EQ(texts[0].args[6], "0.6");
}

TEST_F(M62Drawing, StatusLineRoundsAndShowsTheField) {
  Air(1).Pressure = 4.456f;
  Air(2).Pressure = 3.5f;
  LocoSections[1].ControllerPosition = 15;
  M62DieselRpm = 750;
  // The field holds one second's use, so the hourly 330.7006 is divided by 3600 here and comes
  // back as 331.
  LocoSections[1].EnergyLastSecond = static_cast<float>(330.7006 / 3600);
  LocoSections[1].FieldWeakeningStep = 0.36f;
  M62DrawOverlay();
  EXPECT_EQ(engine_.Calls("DrawText2D")[0].args[3], "UR=4.46 TM=3.50  Pos=15  RPM=750  Fuel/Hour=331  OP=0.36");
}

TEST_F(M62Drawing, OverlayOnThePlanPageOnly) {
  CabPages[1].OriginX = -300;
  CabPages[1].OriginY = 40;
  CurrentPage = 1;
  M62DrawOverlay();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  const auto lines = engine_.Calls("DrawLine2D");
  ASSERT_FALSE(lines.empty());
  // The spot at (1537, 401) on the page moves with the page's origin: 1537 - 300 = 1237 and 401 +
  // 40 = 441.
  EXPECT_EQ(lines[0].args[0], "1237");
  EXPECT_EQ(lines[0].args[1], "441");
  const auto button = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(button.size(), 1u);
  // Moves with the page too: 768 - 300 = 468, at the page's top edge.
  EXPECT_EQ(button[0].args[1], "468");
  EXPECT_EQ(button[0].args[2], "40");

  for (const std::int32_t page : {2, -1}) {
    CurrentPage = page;
    engine_.ClearCalls();
    M62DrawOverlay();
    EXPECT_TRUE(engine_.Calls().empty()) << page;
  }
}

}  // namespace
}  // namespace m62test
