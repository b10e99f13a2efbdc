// The ED9M where it differs from the ED4M: fourteen models of its own folder, no click, one cab
// control, motor code 3159; the headlights by Shift+H and H, the controller's top at 2; the line
// voltage only above 10 kV, traction flags whatever the voltage, the compressor above 19 kV and
// the governor above 10 kV, the set point's caps and the AC supply of the hints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/loco_units.h"
#include "sim/locos/ed9m/ed9m.h"
#include "tests/locos/ed4m/emu_fixture.h"

namespace ed9mtest {
namespace {

using namespace emutest;

// The unit's own reset does not cover the train and door values that loading and stepping also
// use, so both resets are needed for tests to start alike.
void ResetAll() {
  Ed9mResetVariables();
  ResetTrain();
}

// The make-up has to be set before the load, which builds the running gear from it: two motor cars
// give four bogies and eight wheelsets.
void LoadFiveCars() {
  WagonsAmount = 5;
  WagonsWithCondition = 2;
  Ed9mLoad();
}

class Ed9m : public EmuTest<&ResetAll, &LoadFiveCars, &Ed9mHandleInput, &Ed9mStepEquipment> {
 protected:
  // Brings the unit to a state ready to drive without going through the start-up. The line voltage
  // is written directly, which saves the ticks it would need to climb to 27.5.
  static void Powered() {
    SetControl(EmuEpkKeyId, 1);
    Ed9mMainSwitch = 1;
    Ed9mPantographUp = 1;
    CatenaryVoltage = 27.5;
    Ed9mLineVoltage = 27.5;
    Bogies[1].Direction = 1;
  }
};

TEST_F(Ed9m, FourteenModelsOfItsFolderNoClickOneControlMotorCode3159) {
  const char* expected[] = {"golova",      "cab",  "pult",  "manometers", "strelka_man", "reversivka", "kontroller",
                            "strelka_amp", "pric", "motor", "hvost",      "lights",      "night_prib", "raspisanie"};
  // The order of loading is checked as well as the names, because drawing picks models by their
  // number: "hvost" is the eleventh, and the last car below must carry LocoModels[11].
  const auto calls = engine_.Calls("LoadModel");
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i].args.at(0), "data\\ed9m\\001\\" + std::string(expected[i]) + ".dmd");
  EXPECT_EQ(LocoModelCount, 14);
  EXPECT_EQ(LocoTextureCount, 4);
  EXPECT_EQ(engine_.Calls("LoadTGATexture").at(0).args.at(0), "data\\ed9m\\001\\golova.tga");
  // A sound that is asked for but absent leaves a line in the missing-file list, as the next check
  // shows for doors.wav. No line for the click therefore means it was never requested.
  EXPECT_FALSE(LoggedLine("tumbler.wav")) << "no click sound is loaded";
  EXPECT_TRUE(LoggedLine("Data\\sound\\ed4m\\doors.wav")) << "the ED4M's sounds (absent here)";
  ASSERT_EQ(CabControlCount, 1);
  EXPECT_EQ(CabControls[1].Id, EmuEpkKeyId);
  EXPECT_EQ(CabControls[1].ClickSound, 0);
  ASSERT_EQ(WheelsetCount, 8);
  for (int w = 1; w <= 8; ++w) EXPECT_EQ(Wheelset(w).MotorCode, 3159);
  EXPECT_EQ(Ed9mMotorCars, 2);
  EXPECT_EQ(Car(5).Object.Model, LocoModels[11]);
  EXPECT_EQ(TrainMass, 200);
  EXPECT_EQ(GaugeCount, 4);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);
}

TEST_F(Ed9m, TheMakeUpIsLimitedAsTheEd4msIs) {
  // The fixture has already loaded five cars, so the world is cleared before the second load.
  // Eleven motor cars are cut to ten, giving 10 * 2 = 20 bogies and 20 * 2 = 40 wheelsets, while
  // the log keeps the number asked for.
  electrictest::ResetUnitWorld(&ResetAll);
  WagonsAmount = 12;
  WagonsWithCondition = 11;
  Ed9mLoad();
  EXPECT_EQ(WagonsWithCondition, 10);
  EXPECT_EQ(BogieCount, 20);
  EXPECT_EQ(WheelsetCount, 40);
  EXPECT_TRUE(LoggedLine("WagonsWithCondition 11"));
}

TEST_F(Ed9m, TheControllerStopsAtTwoAndNothingClicks) {
  Bogies[1].Direction = 1;
  Hold({kA});
  Ticks(60);
  EXPECT_EQ(Ed9mController, 2);
  Ed9mController = 2;
  // With the delay run out, the key is read on the very next tick. A at the top position still
  // sets the delay to 10 although the controller does not move.
  KeyRepeatDelay = 0;
  Ticks(1);
  EXPECT_EQ(Ed9mController, 2) << "A at 2 moves nothing";
  EXPECT_EQ(KeyRepeatDelay, 10) << "but starts the delay";
  EXPECT_EQ(MouseOverControl, 0) << "no click is requested";
  Release();
  Hold({kD});
  // From 2 to -5 is seven moves, each followed by the repeat delay; 200 ticks leave time to spare
  // and show that -5 is the lower stop.
  Ticks(200);
  EXPECT_EQ(Ed9mController, -5);
  Release();
  Ed9mController = 0;
  KeyRepeatDelay = 0;
  Hold({kS});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 0);
  EXPECT_EQ(MouseOverControl, 0);
  // The request is set by hand so that a unit clearing it on a tick without keys would be noticed.
  MouseOverControl = 1;
  Release();
  Ticks(1);
  EXPECT_EQ(MouseOverControl, 1) << "the ED9M leaves the click request alone";
  EXPECT_EQ(sound_.Slots[23].Plays, 0);
}

TEST_F(Ed9m, HeadlightsByShiftHAndH) {
  Hold({kShift, kH});
  Ticks(1);
  EXPECT_EQ(HeadlightSwitch, 0.25);
  // The tick without keys shows that the switch keeps its position after release, and only H
  // without Shift puts it out.
  Release();
  Ticks(1);
  EXPECT_EQ(HeadlightSwitch, 0.25);
  Hold({kH});
  Ticks(1);
  EXPECT_EQ(HeadlightSwitch, 0.0);
}

// The count fits closing 7.5% of the gap on each tick: 27.5 * (1 - 0.925^15) = 18.96 is still
// under 19.0, and the sixteenth tick gives 19.60. A supply of exactly 10.0 is already too low and
// drops the line to 0 at once, without a decay.
TEST_F(Ed9m, TheLineVoltageWorksOnlyAboveTenKilovolts) {
  Ed9mPantographUp = 1;
  CatenaryVoltage = 27.5;
  int ticks = 0;
  while (Ed9mLineVoltage <= 19.0 && ticks < 100) {
    Ed9mStepOutputs();
    ++ticks;
  }
  EXPECT_EQ(ticks, 16) << "above 19.0 on the sixteenth tick";
  EXPECT_NEAR(Ed9mLineVoltage, 19.6, 0.05);
  for (const double supply : {3.3, 10.0}) {
    CatenaryVoltage = supply;
    Ed9mStepOutputs();
    EXPECT_EQ(Ed9mLineVoltage, 0.0) << supply;
  }
}

TEST_F(Ed9m, TractionFlagsFollowTheSwitchesWhateverTheVoltage) {
  Powered();
  // The low supply makes the output step zero the line. The flags must still be set, and later
  // cleared by the main switch, at 0 kV, where the ED4M would hold its old ones.
  CatenaryVoltage = 3.3;
  Ed9mStepOutputs();
  EXPECT_EQ(Ed9mLineVoltage, 0.0);
  Equipment();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(Bogie(b).TractionEnabled, 1) << b;
  Ed9mMainSwitch = 0;
  Equipment();
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(Bogie(b).TractionEnabled, 0) << b;
}

// The two limits differ and both are exclusive. Between 10 and 19 kV the governor may ask for the
// compressor, but the equipment step does not run it.
TEST_F(Ed9m, TheCompressorRunsAboveNineteenAndTheGovernorAsksAboveTen) {
  Powered();
  struct Case {
    double volts;
    bool runs;
  };
  for (const Case c : {Case{27.5, true}, {19.01, true}, {19.0, false}, {3.3, false}}) {
    Ed9mCompressorOn = 1;
    Ed9mLineVoltage = c.volts;
    Air(8).Pressure = 6.0f;
    Equipment();
    EXPECT_NEAR(Air(8).Pressure, c.runs ? 6.002f : 6.0f, 1e-6) << c.volts;
  }
  // In lap the valve draws nothing from the main reservoir, so volume 8 stays at the pressure set
  // for the governor.
  BrakeValveCode = ValveLap;
  for (const auto& [volts, asks] : {std::pair{10.0, 0}, {10.01, 1}}) {
    Ed9mCompressorOn = 0;
    Ed9mLineVoltage = volts;
    Air(8).Pressure = 6.0f;
    Ed9mStepPneumatics();
    EXPECT_EQ(Ed9mCompressorOn, asks) << volts;
  }
}

TEST_F(Ed9m, SetPointCapsOfItsTwoPositions) {
  Powered();
  Ed9mController = 1;
  Equipment(20);
  EXPECT_NEAR(P(), 1.0, 1e-5);
  Ed9mController = 2;
  Equipment(300);
  const float sp = P();
  EXPECT_GE(CalcEd9mMotorForce(sp, 0), 17.0f) << "held by one motor's force at a stand";
  EXPECT_LT(CalcEd9mMotorForce(sp - 0.2f, 0), 17.0f);
  Wheelsets[1].WheelSpeedKmh = 150.0f;
  // The set point goes on from where the force limit held it, since the higher speed lowers one
  // motor's force for the same value. At 0.2 a call, 300 calls are far more than the way to 23
  // needs.
  Equipment(300);
  EXPECT_GE(P(), 23.0f - 1e-4f);
  EXPECT_LT(P(), 23.2f) << "never beyond 23";
}

TEST_F(Ed9m, TheHintsWarnOfADirectCurrentLine) {
  CatenaryVoltage = 3.3;
  Ed9mBuildHintLine();
  // The whole line is compared: the warning stands alone, with no key after it, and takes the
  // place of the pantograph hint that the same switches give at 27.5 kV.
  EXPECT_EQ(HintLine.Get(), "E157") << "an AC unit under less than 10 kV";
  CatenaryVoltage = 27.5;
  Ed9mBuildHintLine();
  EXPECT_EQ(HintLine.Get().rfind("E170 Shift+O", 0), 0u) << HintLine.Get();
}

int TimesDrawn(const orvtest::FakeEngine& engine, int model) {
  int n = 0;
  for (const auto& c : engine.Calls("DrawModel")) n += c.Value<TModelHandle>(0) == static_cast<TModelHandle>(model);
  return n;
}

// The last call of `name` in the model's block before its first drawing.
float Before(const orvtest::FakeEngine& engine, int model, const char* name) {
  const auto calls = engine.Calls();
  // Only the model's first drawing counts. NAN is returned if the model is not drawn or its block
  // lacks the call, and as NAN equals nothing, the caller's comparison then fails.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != static_cast<TModelHandle>(model)) continue;
    // The index is tested before it is decremented, so the body sees i - 1 down to 0 and the
    // unsigned value never wraps inside it. Stopping at BeginObj3D keeps out calls that belong to
    // an earlier model.
    for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";)
      if (calls[j].name == name) return calls[j].Value<float>(0);
    return NAN;
  }
  return NAN;
}

TEST_F(Ed9m, TheCabIsTheSecondLayoutWithItsOwnParts) {
  // The fake engine's handles start after 100 in loading order, so kModel + n is the unit's model
  // n; 8, for example, is "strelka_amp".
  constexpr int kModel = 100;
  Ed9mLineVoltage = 27.5;
  Ed9mInstrumentLight = 1;
  KlubInstalled = 0;
  Bogies[1].Direction = 1;
  Ed9mController = -5;
  FrameScale = 100.0f;
  engine_.ClearCalls();
  Ed9mDrawCab();
  EXPECT_FLOAT_EQ(Before(engine_, kModel + 8, "RotateY"), -41.5f) << "the voltmeter at 27.5 kV";
  EXPECT_EQ(TimesDrawn(engine_, kModel + 4), 1) << "the gauge faces";
  EXPECT_EQ(TimesDrawn(engine_, kModel + 14), 1) << "the timetable";
  EXPECT_EQ(Before(engine_, kModel + 7, "RotateX"), -72.0f) << "the controller";
  EXPECT_EQ(engine_.Count("DeactiveLight"), 1) << "all lights off, safety device or not";
  EXPECT_GT(engine_.Count("DrawSphere"), 0) << "the lamps are spheres";
  for (const auto& c : engine_.Calls("Color3D"))
    if (c.Value<std::uint8_t>(1) == 96) ADD_FAILURE() << "the ED4M's instrument alpha";
  // Passes once a Color3D with alpha 100 is found among the calls recorded before a drawing of
  // model 13, "night_prib".
  bool instrument = false;
  const auto calls = engine_.Calls();
  for (std::size_t i = 1; i < calls.size(); ++i)
    if (calls[i].name == "DrawModel" && calls[i].Value<TModelHandle>(0) == kModel + 13)
      for (std::size_t j = i; j-- > 0 && !instrument;)
        if (calls[j].name == "Color3D") instrument = calls[j].Value<std::uint8_t>(1) == 100;
  EXPECT_TRUE(instrument) << "instrument lighting at alpha 100";
}

TEST_F(Ed9m, PantographsOnItsMotorCars) {
  Ed9mPantographUp = 1;
  for (int n = 1; n <= 5; ++n) Car(n).Object.Z = 1.0;
  engine_.ClearCalls();
  Ed9mDrawCars();
  int up = 0;
  // Counts the parts placed at a height of 5.5, which is 4.5 above the cars' own 1.0. Two are
  // expected, one for each motor car.
  for (const auto& c : engine_.Calls("Position3D")) up += c.Value<float>(2) == 5.5f;
  EXPECT_EQ(up, 2);
}

// Every key the unit reads itself, one tick with the repeat delay run out: the multiple unit's
// keys with the controller's top at 2, and the headlights by Shift+H and H.
TEST_F(Ed9m, KeyTable) {
  auto rows = EmuKeyRows<Ed9mController, Ed9mMainSwitch, Ed9mPantographUp, Ed9mInstrumentLight, 2>();
  rows.push_back({kH, orvtest::kWithShift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.25});
  // A second Shift+H leaves the switch at 0.25, so the key sets the position and does not toggle
  // it.
  rows.push_back({kH, orvtest::kWithShift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0.25});
  rows.push_back({kH, orvtest::kPlain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0});
  CheckEmuKeyTable<Ed9mController>(rows, [] { Ticks(1); });
}

TEST(Ed9mUnit, TheRowHasEveryRoleButMakeReady) {
  const TLocoUnit* u = FindLocoUnit(Ed9mTypeCode);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Load, &Ed9mLoad);
  // A multiple unit has no ready state, so this role stays null. Comparing the other pointers one
  // by one catches a row that names another unit's procedure or has two roles swapped.
  EXPECT_EQ(u->MakeReady, nullptr);
  EXPECT_EQ(u->HandleInput, &Ed9mHandleInput);
  EXPECT_EQ(u->StepEquipment, &Ed9mStepEquipment);
  EXPECT_EQ(u->StepPneumatics, &Ed9mStepPneumatics);
  EXPECT_EQ(u->StepOutputs, &Ed9mStepOutputs);
  EXPECT_EQ(u->StepEverySecond, &Ed9mStepEverySecond);
  EXPECT_EQ(u->DrawCars, &Ed9mDrawCars);
  EXPECT_EQ(u->DrawCab, &Ed9mDrawCab);
  EXPECT_EQ(u->DrawOverlay, &Ed9mDrawOverlay);
}

}  // namespace
}  // namespace ed9mtest
