// The VL82M's cab drawing on the recording engine: the handles' angles, the instrument light, the
// electro-pneumatic brake's parts and power, section 2's running gear and the status text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/vl82/vl82_fixture.h"
#include "tests/support/drawn_models.h"

namespace vl82test {
namespace {

constexpr int kCommon = 500;  // shared model slot n is handle 500 + n
constexpr int kWheelSlot = 26;

// Loading a unit, drawing and checking all go through globals shared by the whole test program, so
// the set-up and the teardown both reset them.
class Vl82Drawing : public Vl82 {
 protected:
  void SetUp() override {
    Vl82::SetUp();
    Vl82ResetVariables();
    FrameScale = 100;  // handles and lamps take their targets at once
  }
  // Shared model handles, animation values and the current page outlive the fixture object; left
  // as they are, they would carry over into the next test.
  void TearDown() override {
    orvtest::ForgetSharedModels();
    Vl82ResetVariables();
    CabAnimValues = {};
    CurrentPage = 0;
    Vl82::TearDown();
  }
  // The numbering follows the load, and the clearing comes last, so that later counts hold only
  // calls made by the drawing under test.
  void LoadAndClear(const std::string& number = "001") {
    Load(number);
    orvtest::NumberSharedModels(kCommon);
    engine_.ClearCalls();
  }

  // The angles (about x, y, z) and alpha of the n-th drawing of a unit model, as its block set them.
  orvtest::DrawnPlacement PlacementOf(int model, int n = 0) const {
    // The unit's own models have handles from 100 up, apart from the shared ones: model 2 is
    // handle 102, shared slot 26 is handle 526.
    return orvtest::PlacementOfModel(engine_, 100 + model, n);
  }
  int Drawn(int model) const { return orvtest::TimesDrawn(engine_, 100 + model); }
  int Balance() const { return orvtest::BlockBalance(engine_); }
};

TEST_F(Vl82Drawing, HandlesTakeTheirAngles) {
  LoadAndClear();
  struct Case {
    int notch, reverser, field;
    float controller, reverserAngle, fieldAngle;
  };
  // The controller turns 2.25 degrees a notch from -42.3 at notch 0, so notch 38 gives -42.3 +
  // 85.5 = 43.2. The reverser turns 30 degrees either side of position 1, the field handle 20 a
  // position.
  for (const Case& c :
       {Case{38, 0, 3, 43.2f, 30, 60}, Case{-1, 1, -1, -44.55f, 0, -20}, Case{0, 2, 0, -42.3f, -30, 0}}) {
    Vl82ControllerNotch = static_cast<std::int8_t>(c.notch);
    Control(340).Position = static_cast<std::int8_t>(c.reverser);
    Control(341).Position = static_cast<std::int8_t>(c.field);
    // PlacementOf takes the first drawing recorded, which without this would still be the previous
    // case's.
    engine_.ClearCalls();
    Vl82DrawCab();
    EXPECT_NEAR(PlacementOf(2).rotate.at(2), c.controller, 1e-4) << "notch " << c.notch;
    EXPECT_NEAR(PlacementOf(3).rotate.at(2), c.reverserAngle, 1e-4) << "reverser " << c.reverser;
    EXPECT_NEAR(PlacementOf(9).rotate.at(2), c.fieldAngle, 1e-4) << "handle " << c.field;
    EXPECT_EQ(Balance(), 0);
  }
}

TEST_F(Vl82Drawing, InstrumentLightFollowsTheCabLight) {
  LoadAndClear();
  // The alpha is not proportional to the light: an eighth of 7.0 still gives 172, where proportion
  // would give about 32.
  for (const auto& [light, alpha] : {std::pair{7.0, 255}, {0.875, 172}, {0.0, 0}}) {
    CabLightIntensity = light;
    engine_.ClearCalls();
    Vl82DrawCab();
    EXPECT_EQ(PlacementOf(5).alpha, alpha) << light;
  }
}

TEST_F(Vl82Drawing, EptPartsAndPowerOnlyWithTheEquipment) {
  LoadAndClear("001");
  ASSERT_EQ(EptEquipped, 1);
  E(8963).Potential = 1;
  Vl82DrawCab();
  // The calls are not cleared between the draws below, so the counts of exactly one must be
  // checked after the first.
  EXPECT_EQ(Drawn(6), 1) << "the EPT panel";
  EXPECT_EQ(Drawn(15), 1) << "the EPT needle";
  EXPECT_EQ(EptPower, 1);
  E(8963).Potential = 0;
  // With 8963 dead but the circuits unsettled, the drawing must hold the old power; only the
  // settled pass below takes it to 0.
  SchemeSettled = 0;
  Vl82DrawCab();
  EXPECT_EQ(EptPower, 1) << "kept while the circuits propagate";
  SchemeSettled = 1;
  Vl82DrawCab();
  EXPECT_EQ(EptPower, 0);

  LoadAndClear("042");
  ASSERT_EQ(EptEquipped, 0);
  // A value that is neither 0 nor 1 shows up a write of either state.
  EptPower = 5;
  Vl82DrawCab();
  EXPECT_EQ(Drawn(6), 0);
  EXPECT_EQ(Drawn(11), 0);
  EXPECT_EQ(Drawn(15), 0);
  EXPECT_EQ(EptPower, 5) << "never written without the equipment";
}

TEST_F(Vl82Drawing, SectionTwoDrawsItsRunningGearOnly) {
  LoadAndClear();
  // Section 1 must record no engine call at all, so the wheels counted below come from section 2
  // alone.
  Vl82DrawSection(1);
  EXPECT_TRUE(engine_.Calls().empty());
  Vl82DrawSection(2);
  int wheels = 0;
  for (const auto& c : engine_.Calls("DrawModel"))
    if (c.Value<TModelHandle>(0) == kCommon + kWheelSlot) ++wheels;
  EXPECT_EQ(wheels, 4);
  EXPECT_EQ(Balance(), 0);
}

TEST_F(Vl82Drawing, StatusText) {
  LoadAndClear();
  // Collects the strings in drawing order: the controller's line first, the field handle's second.
  const auto texts = [this] {
    std::vector<std::string> out;
    for (const auto& c : engine_.Calls("DrawText2D")) out.push_back(c.args.at(3));
    return out;
  };
  Vl82DrawOverlay();
  EXPECT_EQ(texts(), (std::vector<std::string>{ORV_CP1251("КМЭ 0"), ORV_CP1251("ОП 0")}));
  engine_.ClearCalls();
  Vl82ControllerNotch = -1;
  Control(341).Position = 3;
  Vl82DrawOverlay();
  EXPECT_EQ(texts(), (std::vector<std::string>{ORV_CP1251("КМЭ -1"), ORV_CP1251("ОП 3")}));
  engine_.ClearCalls();
  // Below zero the field line shows a word in place of the number.
  Control(341).Position = -1;
  Vl82DrawOverlay();
  EXPECT_EQ(texts().at(1), ORV_CP1251("Реостат"));
}

}  // namespace
}  // namespace vl82test
