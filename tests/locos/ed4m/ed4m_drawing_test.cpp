// The ED4M's drawing on the recording engine: the two cab layouts by the number (gauge faces,
// lamp models or spheres, the safety device's variant), the handles settling at their angles,
// the mirror, the instrument lighting, the outside view, the headlight glow, and the pantographs
// on the motor cars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/core/cab_state.h"
#include "sim/core/klub_state.h"
#include "tests/locos/ed4m/ed4m_fixture.h"

namespace ed4mtest {
namespace {

constexpr int kModel = 100;  // unit model n is handle 100 + n

class Ed4mDrawing : public Ed4mUnloaded {
 protected:
  void LoadNumber(const char* number) {
    // Every load numbers its models from 101 again.
    nextModel_ = 101;
    engine_.SetResult("LoadModel", TModelHandle{101});
    nextTexture_ = 200;
    const TSettingsItem n{"LocNum", number, std::atoi(number), std::atof(number)};
    SettingsItems = {TSettingsItem{}, n};
    LoadFiveCars();
    FrameScale = 100.0f;  // slow frames: the handles jump to their targets
  }
  void Draw() {
    engine_.ClearCalls();
    Ed4mDrawCab();
  }
  int TimesDrawn(int model) const {
    int n = 0;
    for (const auto& c : engine_.Calls("DrawModel")) n += c.Value<TModelHandle>(0) == static_cast<TModelHandle>(model);
    return n;
  }
  // The last call of `name` before the first drawing of the model within its block.
  float Before(int model, const char* name, int arg = 0) const {
    const auto calls = engine_.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != static_cast<TModelHandle>(model)) continue;
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";)
        if (calls[j].name == name) return calls[j].Value<float>(static_cast<std::size_t>(arg));
      return NAN;
    }
    return NAN;
  }
  std::uint8_t AlphaOfModel(int model) const {
    const auto calls = engine_.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != static_cast<TModelHandle>(model)) continue;
      for (std::size_t j = i; j-- > 0;)
        if (calls[j].name == "Color3D") return calls[j].Value<std::uint8_t>(1);
    }
    return 0;
  }
};

TEST_F(Ed4mDrawing, TheNumberChoosesTheLayout) {
  struct Case {
    const char* number;
    bool second;
  };
  for (const Case c : {Case{"163", false}, Case{"164", true}}) {
    electrictest::ResetUnitWorld(&ResetAll);
    LoadNumber(c.number);
    EptPower = 1;
    EptCommand = 2;
    Draw();
    EXPECT_EQ(TimesDrawn(kModel + 4), c.second ? 1 : 0) << c.number << ": the gauge faces";
    EXPECT_EQ(TimesDrawn(kModel + 16), c.second ? 0 : 1) << c.number << ": the EPT lamp model";
    EXPECT_EQ(TimesDrawn(kModel + 18), c.second ? 0 : 1) << c.number;
    EXPECT_EQ(TimesDrawn(kModel + 31), c.second ? 0 : 1) << c.number << ": the first safety device's bracket";
    // The second layout's spheres: EPT on and braking, the voltage lamp, the main switch, the doors
    // open (no door lamp), the reverser in neutral (no line-contactor lamp).
    EXPECT_EQ(engine_.Count("DrawSphere"), c.second ? 4 : 0) << c.number;
    EXPECT_EQ(TimesDrawn(kModel + 32), 1) << c.number << ": the windows";
    EXPECT_EQ(TimesDrawn(kModel + 14), 0) << c.number << ": the timetable is never drawn";
  }
  // Without the safety device the second layout still switches every light off before its lamps.
  KlubInstalled = 0;
  Draw();
  EXPECT_EQ(engine_.Count("DeactiveLight"), 1);
  electrictest::ResetUnitWorld(&ResetAll);
  LoadNumber("163");
  KlubInstalled = 0;
  Draw();
  EXPECT_EQ(engine_.Count("DeactiveLight"), 0);
}

TEST_F(Ed4mDrawing, HandlesSettleAtTheirAngles) {
  for (const char* number : {"163", "164"}) {
    electrictest::ResetUnitWorld(&ResetAll);
    LoadNumber(number);
    const bool second = std::string(number) == "164";
    Bogies[1].Direction = 1;
    Ed4mController = -5;
    Draw();
    EXPECT_EQ(CabAnimValues[1], -70.0) << number;
    EXPECT_EQ(CabAnimValues[2], 30.0) << number;
    EXPECT_EQ(Before(kModel + 6, "RotateZ"), 30.0f) << number << ": the reverser";
    if (second) {
      EXPECT_EQ(Before(kModel + 7, "RotateX"), -72.0f) << number << ": the controller";
    } else {
      EXPECT_EQ(Before(kModel + 7, "RotateZ"), -70.0f) << number << ": the controller";
    }
  }
  // At fast frames the handle moves a share of the way.
  FrameScale = 10.0f;
  Ed4mController = 0;
  Draw();
  EXPECT_NEAR(CabAnimValues[1], -70.0 + 70.0 * 10.0 / 40.0, 1e-9);
}

TEST_F(Ed4mDrawing, MirrorInstrumentLightingOutsideViewAndGlow) {
  LoadNumber("001");
  Draw();
  EXPECT_EQ(engine_.Count("SetTexture") > 0, true);
  for (const auto& c : engine_.Calls("SetTexture")) EXPECT_NE(c.Value<TTextureHandle>(0), 77u) << "no mirror";
  MirrorTexture = 77;
  Draw();
  bool mirror = false;
  for (const auto& c : engine_.Calls("SetTexture")) mirror = mirror || c.Value<TTextureHandle>(0) == 77u;
  EXPECT_TRUE(mirror);
  MirrorTexture = 0;

  EXPECT_EQ(AlphaOfModel(kModel + 13), 0) << "instrument lighting off: transparent";
  Ed4mInstrumentLight = 1;
  Draw();
  EXPECT_EQ(AlphaOfModel(kModel + 13), 96);

  EXPECT_EQ(TimesDrawn(kModel + 1), 0) << "the head car only from outside";
  CameraMode = 1;
  Draw();
  EXPECT_EQ(TimesDrawn(kModel + 1), 1);
  CameraMode = 0;
  CabViewX = 2.5;
  Draw();
  EXPECT_EQ(TimesDrawn(kModel + 1), 1);
  CabViewX = 0;

  HeadlightBrightness = 1.0;
  FogDistance = 4500;
  Draw();
  EXPECT_EQ(AlphaOfModel(kModel + 12), 120) << "the beams";
  FogDistance = 0;
  Draw();
  EXPECT_EQ(AlphaOfModel(kModel + 12), 240);

  VigilanceAlarm = 1;
  Draw();
  EXPECT_EQ(TimesDrawn(kModel + 15), 1) << "the vigilance alarm lamp";
}

TEST_F(Ed4mDrawing, VoltmeterAndGaugeNeedlesOfTheFirstLayout) {
  LoadNumber("001");
  Ed4mLineVoltage = 2.0;
  Gauge(1).Needle = 5.0;
  Draw();
  EXPECT_FLOAT_EQ(Before(kModel + 8, "RotateY"), 115.5f - 115.0f);
  EXPECT_FLOAT_EQ(Before(kModel + 5, "RotateY"), 136.0f) << "gauge 4 first, at 0";
  EXPECT_EQ(TimesDrawn(kModel + 5), 4);
}

TEST_F(Ed4mDrawing, OnePantographPerMotorCarFourAndAHalfMetresUp) {
  WagonsAmount = 5;
  WagonsWithCondition = 3;
  Ed4mLoad();
  for (int n = 1; n <= 5; ++n) {
    Car(n).PlaceX = 100.0 + n;
    Car(n).PlaceY = 200.0 - 22 * n;
    Car(n).Object.Z = 10.0 + n;
    Car(n).Object.AngleZ = 30;
  }
  const auto heads = [this] {
    engine_.ClearCalls();
    Ed4mDrawCars();
    std::vector<float> z;
    const auto calls = engine_.Calls("Position3D");
    for (int n = 1; n <= 5; ++n) {
      int found = 0;
      for (const auto& c : calls)
        found += c.Value<float>(0) == static_cast<float>(100.0 + n) &&
                 c.Value<float>(1) == static_cast<float>(200.0 - 22 * n) &&
                 c.Value<float>(2) == static_cast<float>(10.0 + n + 4.5);
      EXPECT_EQ(found, n <= 3 ? 1 : 0) << "car " << n;
    }
    for (const auto& c : calls)
      if (c.Value<float>(0) == 0 && c.Value<float>(1) == 0) z.push_back(c.Value<float>(2));
    return z;
  };
  const std::vector<float> lowered = heads();
  Ed4mPantographUp = 1;
  const std::vector<float> raised = heads();
  ASSERT_EQ(lowered.size(), 3u);
  ASSERT_EQ(raised.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_GT(raised[i], lowered[i] + 0.5f) << "raised by 1.4";
  const auto turns = engine_.Calls("RotateZ");
  ASSERT_FALSE(turns.empty());
  EXPECT_EQ(turns[0].Value<float>(0), 60.0f) << "90 - the car's heading";
  // A later header that raises the setting draws no more than the load built.
  WagonsWithCondition = 5;
  Ed4mPantographUp = 0;
  EXPECT_EQ(heads().size(), 3u);
}

}  // namespace
}  // namespace ed4mtest
