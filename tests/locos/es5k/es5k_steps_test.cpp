// The 2ES5K's steps on its real load, element states set by hand between calls: the equipment
// step (main-switch latches and their sounds, the overcurrent trip, the handle contacts, the line
// contactors, fans, headlight and the hint line), the once-a-second step (governor, compressors,
// drums and switches, relays), the output step (line voltage, pantographs, whistle) and the air
// brakes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/engine_binding.h"
#include "sim/core/widgets.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/es5k/es5k_fixture.h"
#include "tests/sound/fake_sound_sink.h"

namespace es5ktest {
namespace {

std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}
std::uint8_t KeyHeld(std::int32_t vk) {
  return HeldKeys().count(vk) ? 1 : 0;
}

void ResetEs5kValues() {
  Es5kResetVariables();
  HeadlightSwitch = 0;
  WhistleOn = HornOn = 0;
  SceneLightsOff = 0;
  HintLine.Set("");
  Professional = false;
  IndependentValvePosition = 4.0f;
  CabSignalLamp = 0;
  BrakeValvePosition = 0;
  BrakeValveCode = 1;
}

class Es5kSteps : public Es5k {
 protected:
  void SetUp() override {
    Es5k::SetUp();
    ResetEs5kValues();
    HeldKeys().clear();
    Vx.IsKeyPressed = &KeyHeld;
    Load("001");
    Professional = true;
    for (int n = 150; n <= 199; ++n) LangText[static_cast<std::size_t>(n)] = "T" + std::to_string(n);
  }
  void TearDown() override {
    Vx.IsKeyPressed = nullptr;
    HeldKeys().clear();
    ResetEs5kValues();
    for (int n = 150; n <= 199; ++n) LangText[static_cast<std::size_t>(n)].clear();
    Es5k::TearDown();
  }
  orvtest::FakeSoundSink& Sound() { return *sound_; }
  static void Flow(std::initializer_list<std::uint32_t> ids, std::uint8_t v = 1) {
    for (std::uint32_t id : ids) E(id).Flow = v;
  }
  static void Live(std::initializer_list<std::uint32_t> ids, std::int8_t v = 1) {
    for (std::uint32_t id : ids) E(id).Potential = v;
  }
  static int Contact(std::uint32_t id) { return E(id).Contact; }
  static void SetPosition(std::uint32_t id, int p) { Control(id).Position = static_cast<std::int8_t>(p); }

  orvtest::ScopedFakeSoundSink sound_;
};

// ---- The equipment step ----

TEST_F(Es5kSteps, MainSwitchLatchSoundsAndTrip) {
  struct Row {
    const char* what;
    std::uint8_t hold, close;
    float current;  // wheelset 5's motor current
    int closed;     // Es5kMainSwitch1 after the step
    int on, off;    // plays of slots 19 and 20 so far
    int contactA;   // contact 1761112 after the step
  };
  const Row rows[] = {
      {"closing coil alone: stays open", 0, 1, 0, 0, 0, 0, 0},
      {"both coils: each switch closes, slot 19 once each", 1, 1, 0, 1, 2, 0, 1},
      {"both still: nothing plays", 1, 1, 0, 1, 2, 0, 1},
      {"holding coil alone: stays closed", 1, 0, 0, 1, 2, 0, 1},
      {"exactly 1500 A: no trip", 1, 0, 1500, 1, 2, 0, 1},
      {"above 1500 A: both open, slot 20 once; contacts not yet", 1, 0, 1500.5f, 0, 2, 1, 1},
      {"still above: slot 20 again, contacts follow", 1, 0, 1600, 0, 2, 2, 0},
      {"current gone, holding coil alone: stays open", 1, 0, 0, 0, 2, 2, 0},
      {"both coils: closes again", 1, 1, 0, 1, 4, 2, 1},
      {"holding coils lose current: both open, slot 20 each", 0, 1, 0, 0, 4, 4, 0},
      {"without them again: no sound", 0, 0, 0, 0, 4, 4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Flow({251201, 251202}, r.hold);
    Flow({251101, 251102}, r.close);
    Wheelsets[5].MotorCurrent = r.current;
    Es5kStepEquipment();
    EXPECT_EQ(Es5kMainSwitch1, r.closed);
    EXPECT_EQ(Es5kMainSwitch2, r.closed);
    EXPECT_EQ(Sound().Slots[19].Plays, r.on);
    EXPECT_EQ(Sound().Slots[20].Plays, r.off);
    EXPECT_EQ(Contact(1761112), r.contactA);
    EXPECT_EQ(Contact(1761234), r.contactA);
    EXPECT_EQ(Contact(1761156), 1 - r.contactA);
  }
}

TEST_F(Es5kSteps, HandleContactsFollowControllerAndReverser) {
  struct Row {
    float x;
    int traction, braking, offZero, zeroZone;
  };
  for (const Row& r : {Row{4, 1, 0, 1, 1}, Row{0, 0, 0, 0, 1}, Row{4.5f, 1, 0, 1, 0}, Row{-4, 0, 1, 1, 1},
                       Row{-4.5f, 0, 1, 1, 0}, Row{36, 1, 0, 1, 0}}) {
    SCOPED_TRACE(r.x);
    Es5kControllerPosition = r.x;
    Es5kStepEquipment();
    EXPECT_EQ(Contact(19319), r.traction);
    EXPECT_EQ(Contact(193111), r.braking);
    EXPECT_EQ(Contact(193113), r.offZero);
    EXPECT_EQ(Contact(193115), r.zeroZone);
  }
  struct Reverser {
    std::int16_t r;
    int forward, backward, set;
  };
  for (const Reverser& r : {Reverser{-1, 0, 1, 1}, Reverser{0, 0, 0, 0}, Reverser{1, 1, 0, 1}}) {
    SCOPED_TRACE(r.r);
    Es5kReverser = r.r;
    Es5kStepEquipment();
    EXPECT_EQ(Contact(19311), r.forward);
    EXPECT_EQ(Contact(19313), r.backward);
    EXPECT_EQ(Contact(19315), r.set);
  }
}

TEST_F(Es5kSteps, LineContactorsLatchAndTheirOpenContacts) {
  struct Row {
    const char* what;
    std::uint8_t close, hold;
    std::uint32_t id;  // every wheelset's Id after the step
  };
  const Row rows[] = {
      {"holding coil alone: stays open", 0, 1, 0}, {"closing and holding: closes", 1, 1, 1},
      {"holding alone: stays closed", 0, 1, 1},    {"closing without holding: the holding coil wins", 1, 0, 0},
      {"closing again with holding", 1, 1, 1},     {"holding coil dead: opens", 0, 0, 0},
  };
  const std::uint32_t open[] = {7811112, 7812112, 7813112, 7814112, 7811212, 7812212, 7813212, 7814212};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Flow({1762101, 1762201, 1762301, 1762401, 1762102, 1762202, 1762302, 1762402}, r.close);
    Flow({1761101, 1761201, 1761301, 1761401, 1761102, 1761202, 1761302, 1761402}, r.hold);
    Es5kStepEquipment();
    for (std::size_t k = 1; k <= 8; ++k) {
      EXPECT_EQ(Wheelsets[k].Id, r.id) << k;
      EXPECT_EQ(Contact(open[k - 1]), 1 - static_cast<int>(r.id)) << k;
    }
  }
}

TEST_F(Es5kSteps, LineCurrentFansHumHeadlightAuxAndSand) {
  // Line current: the motor voltage times each motor's current, negative in regeneration.
  Bogies[1].Setpoint = 500;
  for (std::size_t k = 1; k <= 8; ++k) Wheelsets[k].MotorCurrent = 100;
  Es5kStepEquipment();
  EXPECT_FLOAT_EQ(Es5kLineCurrent, 8 * 500 * 100 / 1000.0f);
  Bogies[1].RheostaticBrake = 1;
  Es5kStepEquipment();
  EXPECT_FLOAT_EQ(Es5kLineCurrent, -400);

  // Fans: four motors, the switch on, main switch 1 closed, 30 kV: the gain ramps to 1 by 0.02.
  Flow({131101, 131201, 131202, 131102});
  Flow({251201, 251101});
  Es5kLineVoltage = 30;
  SetPosition(Es5kFansSwitch, 1);
  for (int i = 0; i < 5; ++i) Es5kStepEquipment();
  const float rising = Sound().Slots[24].Gain;
  EXPECT_GT(rising, 0.05f);
  EXPECT_LT(rising, 0.11f);                         // 0.02 a tick
  EXPECT_TRUE(Sound().Slots[23].Playing);           // the hum: above 10 kV with main switch 1 closed
  SetPosition(Es5kFansSwitch, 0);                   // target 0: the gain ramps down
  for (int i = 0; i < 3; ++i) Es5kStepEquipment();  // the source takes the ramp's value one call late
  EXPECT_LT(Sound().Slots[24].Gain, rising);
  EXPECT_GT(Sound().Slots[24].Gain, rising - 0.05f);

  // The auxiliary contacts: fans or compressor of the section.
  EXPECT_EQ(Contact(1200178), 1);
  EXPECT_EQ(Contact(1200191), 0);
  Flow({131101, 131201, 131401, 131102, 131202, 131402}, 0);
  Es5kStepEquipment();
  EXPECT_EQ(Contact(1200178), 0);
  EXPECT_EQ(Contact(1200291), 1);

  // Headlight: the relay gives 0.25, the bright position doubles it; no relay, no light.
  struct Light {
    std::uint8_t relay, bright;
    double expect;
  };
  for (const Light& l : {Light{1, 0, 0.25}, Light{1, 2, 0.5}, Light{0, 2, 0.0}}) {
    Flow({512101}, l.relay);
    Flow({192021}, l.bright);
    Es5kStepEquipment();
    EXPECT_DOUBLE_EQ(HeadlightSwitch, l.expect);
  }

  // The voltmeters read the (absent) control-circuit voltage; the other dials 20.
  Live({1913112, 1913212});
  Es5kStepEquipment();
  EXPECT_EQ(Es5kGaugeValue1, 0);
  EXPECT_EQ(Es5kGaugeValue2, 0);
  EXPECT_EQ(Es5kGaugeValue3, 20);
  EXPECT_EQ(Es5kGaugeValue4, 20);

  // Sand by the valve's potential; Ctrl+C forces the compressors.
  Live({3152});
  HeldKeys() = {17, 67};
  Es5kStepEquipment();
  EXPECT_EQ(LocoSections[1].Sanding, 1);
  EXPECT_EQ(Contact(199112), 1);
  HeldKeys() = {67};
  Es5kStepEquipment();
  EXPECT_EQ(Contact(199112), 0);
}

TEST_F(Es5kSteps, HintLineLastApplicableRuleWins) {
  Professional = false;
  // The shared rules that follow stay silent: the brake valve at train, the line live, the
  // safety device's valve armed.
  BrakeValvePosition = 1;
  CatenaryVoltage = 25;
  EpkArmed = 1;
  // Everything done but the rule's own condition: each row undoes one step, the lower rows win.
  const auto ready = [] {
    for (std::uint32_t id : {Es5kSwitch8, Es5kSwitchY, Es5kSwitchJ, Es5kSwitchO, Es5kSwitchC, Es5kSwitchF, Es5kSwitchR,
                             Es5kSafetyDeviceSwitch, Es5kFansSwitch})
      SetPosition(id, 1);
    Flow({251201, 251101});
    Es5kMainSwitch1 = 1;  // the line is built before the latch is stepped
    Es5kReverser = 1;
    IndependentValvePosition = 0;
    Es5kSpeedSetting = 60;
    Wheelsets[1].Id = 1;
    Es5kControllerPosition = 0;
  };
  struct Row {
    const char* what;
    void (*undo)();
    std::string hint;
  };
  const Row rows[] = {
      {"all done", [] {}, "T160"},
      {"contactors open", [] { Wheelsets[1].Id = 0; }, "T197 K"},
      {"contactors open, controller off 0", [] { Wheelsets[1].Id = 0, Es5kControllerPosition = 4; }, "T197 Ctrl+D"},
      {"no speed setting", [] { Es5kSpeedSetting = 0; }, "T187 Q"},
      {"independent brake on", [] { IndependentValvePosition = 4; }, "T161"},
      {"reverser at 0", [] { Es5kReverser = 0; }, "T162 W"},
      {"safety device off", [] { Control(Es5kSafetyDeviceSwitch).Position = 0; }, "T164 Shift+N"},
      {"fans 2 off", [] { Control(Es5kSwitchR).Position = 0; }, "T171 Shift+R"},
      {"fans 1 off (over fans 2)", [] { Control(Es5kSwitchF).Position = 0, Control(Es5kSwitchR).Position = 0; },
       "T171 Shift+F"},
      {"compressors off", [] { Control(Es5kSwitchC).Position = 0; }, "T168 Shift+C"},
      {"fan switch off", [] { Control(Es5kFansSwitch).Position = 0; }, "T185 Shift+T"},
      {"both pantographs down", [] { Control(Es5kSwitchO).Position = 0; }, "T170 Shift+O"},
      {"J off", [] { Control(Es5kSwitchJ).Position = 0; }, "T174 Shift+J"},
      {"display supply off", [] { Control(Es5kSwitchY).Position = 0; }, "T186 Shift+Y"},
      {"Switch 8 off, over every other",
       [] {
         for (std::uint32_t id : {Es5kSwitch8, Es5kSwitchY, Es5kSwitchJ, Es5kSwitchO, Es5kSwitchC})
           Control(id).Position = 0;
         Es5kReverser = 0;
       },
       "T177 Shift+8"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ready();
    r.undo();
    Es5kStepEquipment();
    EXPECT_EQ(HintLine.Get(), r.hint);
  }
  // The main switch open: its rule.
  ready();
  Flow({251201}, 0);
  Es5kMainSwitch1 = 0;
  Es5kStepEquipment();
  EXPECT_EQ(HintLine.Get(), "T172 Shift+P, K");

  // A professional's line is never touched.
  Professional = true;
  HintLine.Set("kept");
  Es5kStepEquipment();
  EXPECT_EQ(HintLine.Get(), "kept");
  CatenaryVoltage = 0;
  EpkArmed = 0;
}

// The hint line reads the main switch as the pass before left it: in the pass in which both coils
// close the latch it still asks for the main switch, in the next it has nothing left to ask.
TEST_F(Es5kSteps, StepOrderTheHintReadsTheMainSwitchOfThePassBefore) {
  Professional = false;
  BrakeValvePosition = 1;
  CatenaryVoltage = 25;
  EpkArmed = 1;
  for (std::uint32_t id : {Es5kSwitch8, Es5kSwitchY, Es5kSwitchJ, Es5kSwitchO, Es5kSwitchC, Es5kSwitchF, Es5kSwitchR,
                           Es5kSafetyDeviceSwitch, Es5kFansSwitch})
    SetPosition(id, 1);
  Es5kReverser = 1;
  IndependentValvePosition = 0;
  Es5kSpeedSetting = 60;
  Wheelsets[1].Id = 1;
  Es5kControllerPosition = 0;
  Flow({1762101, 1761101});  // the first motor's contactor stays closed
  Flow({251201, 251101});
  Es5kMainSwitch1 = 0;
  Es5kStepEquipment();
  ASSERT_EQ(Es5kMainSwitch1, 1);
  EXPECT_EQ(HintLine.Get(), "T172 Shift+P, K");
  Es5kStepEquipment();
  EXPECT_EQ(HintLine.Get(), "T160");
  CatenaryVoltage = 0;
  EpkArmed = 0;
}

// ---- Once a second and every tick ----

TEST_F(Es5kSteps, GovernorCompressorsAndRelays) {
  TAirVolume& main = AirVolumeById(Es5kMainReservoir);
  struct Governor {
    float pressure;
    int before, after;
  };
  for (const Governor& g : {Governor{7.4f, 0, 1}, Governor{9.05f, 1, 0}, Governor{8.0f, 1, 1}, Governor{8.0f, 0, 0}}) {
    SCOPED_TRACE(g.pressure);
    main.Pressure = g.pressure;
    E(1966112).Contact = static_cast<std::uint8_t>(g.before);
    Es5kStepEverySecond();
    EXPECT_EQ(Contact(1966112), g.after);
  }

  struct Compressors {
    const char* what;
    double kv;
    std::uint8_t c1, c2;
    float rise;
    bool sound;
    int idle1, idle2;
  };
  const Compressors rows[] = {
      {"both at 25 kV", 25, 1, 1, 0.1f, true, 0, 0},
      {"exactly 19 kV: neither", 19, 1, 1, 0, false, 1, 1},
      {"section 2 alone: silent", 25, 0, 1, 0.05f, false, 1, 0},
  };
  for (const Compressors& c : rows) {
    SCOPED_TRACE(c.what);
    Es5kLineVoltage = c.kv;
    Flow({131401}, c.c1);
    Flow({131402}, c.c2);
    main.Pressure = 6.0f;
    Es5kStepEverySecond();
    EXPECT_NEAR(main.Pressure, 6.0f + c.rise, 1e-5);
    EXPECT_EQ(Sound().Slots[18].Playing, c.sound);
    EXPECT_EQ(Contact(1615112), c.idle1);
    EXPECT_EQ(Contact(1615212), c.idle2);
    EXPECT_EQ(Contact(191112), 1);  // above 5 bar
  }
  main.Pressure = 5.0f;
  Es5kLineVoltage = 0;
  Es5kStepEverySecond();
  EXPECT_EQ(Contact(191212), 0);

  // Voltage relays: above 19 kV with the section's main switch; the no-supply contacts.
  Es5kLineVoltage = 25;
  Es5kMainSwitch1 = 1;
  Es5kMainSwitch2 = 0;
  Live({20101});
  Live({3125});
  Es5kStepEverySecond();
  EXPECT_EQ(Contact(3451), 1);
  EXPECT_EQ(Contact(3452), 0);
  EXPECT_EQ(Contact(1250112), 0);
  EXPECT_EQ(Contact(1250212), 1);
  EXPECT_EQ(Es5kMotorMode, 1);

  // Cylinders, the EPK and the emergency position.
  AirVolumeById(Es5kBrakeCylinder1).Pressure = 1.2f;
  AirVolumeById(Es5kBrakeCylinder2).Pressure = 1.1f;
  EpkChamberPressure = 1.4;
  BrakeValvePosition = 6;
  Es5kStepEverySecond();
  EXPECT_EQ(Contact(1611112), 1);
  EXPECT_EQ(Contact(1611212), 1);
  EXPECT_EQ(Contact(1612112), 0);
  EXPECT_EQ(Contact(1612212), 0);
  EXPECT_EQ(Contact(2525112), 1);
  EXPECT_EQ(Contact(1974112), 1);
  EpkChamberPressure = 8.0;
}

// The governor reads the main reservoir before the compressors of this second pump into it, the
// reservoir contacts read it after both: 7.48 closes the governor (7.53 after), 8.98 keeps it
// closed (9.03 after); 4.97 with section 2's compressor alone closes both contacts (5.02).
TEST_F(Es5kSteps, StepOrderTheGovernorBeforeTheCompressorsTheReservoirContactsAfterThem) {
  TAirVolume& main = AirVolumeById(Es5kMainReservoir);
  Es5kLineVoltage = 25;
  const struct {
    float pressure;
    std::uint8_t c1, c2;
    int governorBefore, governorAfter, charged;
  } kRows[] = {{7.48f, 1, 0, 0, 1, 1}, {8.98f, 1, 0, 1, 1, 1}, {4.97f, 0, 1, 0, 1, 1}};
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.pressure);
    main.Pressure = r.pressure;
    Flow({131401}, r.c1);
    Flow({131402}, r.c2);
    E(1966112).Contact = static_cast<std::uint8_t>(r.governorBefore);
    E(191112).Contact = E(191212).Contact = 0;
    Es5kStepEverySecond();
    ASSERT_NEAR(main.Pressure, r.pressure + 0.05f, 1e-5);
    EXPECT_EQ(Contact(1966112), r.governorAfter);
    EXPECT_EQ(Contact(191112), r.charged);
    EXPECT_EQ(Contact(191212), r.charged);
  }
}

TEST_F(Es5kSteps, DrumsAndBrakeSwitchesOfTheFourBogies) {
  struct Row {
    const char* what;
    std::uint8_t forward, backward, traction, braking;
    int direction, regeneration;
  };
  const Row rows[] = {
      {"as loaded, no coil", 0, 0, 0, 0, 1, 0},
      {"backward coil", 0, 1, 0, 0, -1, 0},
      {"none: keeps -1", 0, 0, 0, 0, -1, 0},
      {"both drum coils: backward wins", 1, 1, 0, 0, -1, 0},
      {"forward", 1, 0, 0, 0, 1, 0},
      {"braking coil", 0, 0, 0, 1, 1, 1},
      {"both switch coils: braking wins", 0, 0, 1, 1, 1, 1},
      {"traction coil", 0, 0, 1, 0, 1, 0},
  };
  const std::uint32_t fc[] = {761101, 761201, 761202, 761102}, bc[] = {762101, 762201, 762202, 762102};
  const std::uint32_t tc[] = {701101, 701201, 701202, 701102}, rc[] = {702101, 702201, 702202, 702102};
  const std::uint32_t fk[] = {7611112, 7612112, 7612212, 7611212}, bk[] = {7621112, 7622112, 7622212, 7621212};
  const std::uint32_t tk[] = {7011112, 7012112, 7012212, 7011212}, rk[] = {7021112, 7022112, 7022212, 7021212};
  for (std::size_t b = 1; b <= 4; ++b) Bogies[b].Direction = 1, Bogies[b].RheostaticBrake = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (std::size_t i = 0; i < 4; ++i) {
      E(fc[i]).Flow = r.forward;
      E(bc[i]).Flow = r.backward;
      E(tc[i]).Flow = r.traction;
      E(rc[i]).Flow = r.braking;
    }
    Es5kStepEverySecond();
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(Bogies[i + 1].Direction, r.direction) << i + 1;
      EXPECT_EQ(Bogies[i + 1].RheostaticBrake, r.regeneration) << i + 1;
      EXPECT_EQ(Contact(fk[i]), r.direction == 1 ? 1 : 0);
      EXPECT_EQ(Contact(bk[i]), r.direction == -1 ? 1 : 0);
      EXPECT_EQ(Contact(tk[i]), 1 - r.regeneration);
      EXPECT_EQ(Contact(rk[i]), r.regeneration);
    }
  }
}

TEST_F(Es5kSteps, LineVoltagePantographsWhistleAndArc) {
  LineVoltageVolts = 25000;
  Flow({251001});
  Es5kMainSwitch1 = 1;
  Es5kStepOutputs();
  EXPECT_NEAR(Es5kLineVoltage, 0.625, 1e-9);  // 25 x 1/40
  Es5kStepOutputs();
  EXPECT_NEAR(Es5kLineVoltage, 0.625 + (25 - 0.625) / 40, 1e-9);
  EXPECT_NEAR(Es5kPantographHeight1, 2.0 / 40 - 1.0 / 1600, 1e-6);
  EXPECT_EQ(Es5kPantographHeight2, 0);

  // Main switch 1 open: falling at rate 3, 7.5 % of the gap a tick.
  Es5kLineVoltage = 20;
  Es5kMainSwitch1 = 0;
  Es5kStepOutputs();
  EXPECT_NEAR(Es5kLineVoltage, 20 - 20 * 3.0 / 40, 1e-9);

  // Whistle for one tick: full gain at once, then down by 0.04 a tick (the source takes the
  // ramp's value one call late).
  Flow({251801});
  Es5kStepOutputs();
  EXPECT_EQ(WhistleOn, 1);
  Flow({251801}, 0);
  Es5kStepOutputs();
  EXPECT_EQ(WhistleOn, 0);
  EXPECT_FLOAT_EQ(Sound().Slots[21].Gain, 1.0f);
  Es5kStepOutputs();
  EXPECT_NEAR(Sound().Slots[21].Gain, 0.96, 1e-6);

  // The arc: one pantograph through 0.7 with the other lower; never on a weak computer.
  Es5kPantographHeight1 = 0.7f;
  Es5kPantographHeight2 = 0;
  Flow({251001}, 0);
  Flow({251002}, 0);
  Es5kPantographHeight1 = 0.7f;
  Es5kStepOutputs();  // the height moves by 0.7/40 first: outside the 0.01 band
  EXPECT_EQ(SceneLightsOff, 0);
  Wheelsets[1].MotorCurrent = 500;  // a band of 0.11
  Es5kPantographHeight1 = 0.7f;
  Es5kStepOutputs();
  EXPECT_EQ(SceneLightsOff, 1);
  WeakComputer = true;
  SceneLightsOff = 0;
  Es5kPantographHeight1 = 0.7f;
  Es5kStepOutputs();
  EXPECT_EQ(SceneLightsOff, 0);
}

// ---- The air brakes ----

TEST_F(Es5kSteps, AirBrakesTargetCockDevicesAndReleaseValve) {
  TLocoSection& s1 = LocoSections[1];
  TLocoSection& s2 = LocoSections[2];
  TAirVolume& cylinder = AirVolumeById(Es5kBrakeCylinder);
  AirVolumeById(Es5kMainReservoir).Pressure = 9.0f;

  // The independent valve fills toward the higher of its handle and the distributor's cylinder.
  struct Target {
    float handle, distributor;
    float atLeast;
  };
  for (const Target& t : {Target{0, 2.5f, 2.0f}, Target{3.8f, 0, 3.3f}}) {
    SCOPED_TRACE(t.handle);
    cylinder.Pressure = 0;
    IndependentValvePosition = t.handle;
    for (int i = 0; i < 400; ++i) {
      s1.Brake.BrakeCylinder.Pressure = t.distributor;
      Es5kStepPneumatics();
    }
    EXPECT_GT(cylinder.Pressure, t.atLeast);
    EXPECT_LT(cylinder.Pressure, std::max(t.handle, t.distributor) + 0.01f);
    EXPECT_EQ(AirVolumeById(Es5kBrakeCylinder1).Pressure, cylinder.Pressure);
    EXPECT_EQ(AirVolumeById(Es5kBrakeCylinder2).Pressure, cylinder.Pressure);
    EXPECT_EQ(Contact(1617112), t.distributor > 0.3f ? 1 : 0);
  }

  // The cab-signal device without its supply element: the lamp stays dark.
  KlubInstalled = 0;
  Control(Es5kSafetyDeviceSwitch).Position = 1;
  E(3103).Potential = 0;
  CabSignalLamp = 5;
  Es5kStepPneumatics();
  EXPECT_EQ(CabSignalLamp, 0);

  // The release valve vents both distributors' chamber 7, never below 0.
  s1.Brake.ReferenceChamber.Volume = 10;
  s2.Brake.ReferenceChamber.Volume = 10;
  s1.Brake.ReferenceChamber.Pressure = 0.0f;
  s2.Brake.ReferenceChamber.Pressure = 0.0001f;
  E(25301).Flow = 1;
  Es5kStepPneumatics();
  EXPECT_EQ(s1.Brake.ReferenceChamber.Pressure, 0.0f);
  EXPECT_EQ(s2.Brake.ReferenceChamber.Pressure, 0.0f);
  // Section 2's (no distributor of its own works it): exactly orifice 5's rule.
  s2.Brake.ReferenceChamber.Pressure = 4.0f;
  Es5kStepPneumatics();
  EXPECT_NEAR(s2.Brake.ReferenceChamber.Pressure, 4.0 - std::sqrt(0.000006 * 4.0) * 25 * 20 / 10, 1e-5);
  E(25301).Flow = 0;
  const float held = s2.Brake.ReferenceChamber.Pressure;
  Es5kStepPneumatics();
  EXPECT_EQ(s2.Brake.ReferenceChamber.Pressure, held);
}

// One pass with the valve's cock shut and the end cock open on a locomotive without a train: the
// brake pipe vents in the train's pipe step; section 2 took section 1's pipe before that, the
// gauge volume after it; the bogie cylinders take the brake cylinder the independent valve filled
// in the same pass.
TEST_F(Es5kSteps, StepOrderSectionTwoBeforeTheBrakePipeTheGaugeAndBogieCylindersAfter) {
  TWagon& s1 = LocoSections[1].Brake;
  TWagon& s2 = LocoSections[2].Brake;
  for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  Cock(Es5kEndCock).Open = 1;
  WagonsAmount = 0;
  s1.BrakePipe.Pressure = s2.BrakePipe.Pressure = 5.0f;
  AirVolumeById(Es5kBrakePipeGauge).Pressure = 0.0f;
  AirVolumeById(Es5kMainReservoir).Pressure = 9.0f;
  for (std::int32_t id : {Es5kBrakeCylinder, Es5kBrakeCylinder1, Es5kBrakeCylinder2}) AirVolumeById(id).Pressure = 0.0f;
  IndependentValvePosition = 3.8f;
  Es5kStepPneumatics();
  ASSERT_LT(s1.BrakePipe.Pressure, 5.0f);
  // The locomotive's distributor draws on the pipe after the gauge took it: the gauge lies between.
  const float gauge = AirVolumeById(Es5kBrakePipeGauge).Pressure;
  EXPECT_LT(gauge, 5.0f) << "the gauge shows the pipe the train's pipe step vented";
  EXPECT_GE(gauge, s1.BrakePipe.Pressure);
  EXPECT_FLOAT_EQ(s2.BrakePipe.Pressure, 5.0f);
  const float cylinder = AirVolumeById(Es5kBrakeCylinder).Pressure;
  ASSERT_GT(cylinder, 0.0f);
  EXPECT_EQ(AirVolumeById(Es5kBrakeCylinder1).Pressure, cylinder);
  EXPECT_EQ(AirVolumeById(Es5kBrakeCylinder2).Pressure, cylinder);
}

TEST_F(Es5kSteps, ClosedBrakeValveCockLeavesThePipe) {
  TLocoSection& s1 = LocoSections[1];
  s1.Brake.BrakePipe.Pressure = 5.0f;
  const TWagon start = s1.Brake;
  // The same service application from the same state, with the cock open and closed.
  const auto apply = [&](std::uint8_t open) {
    s1.Brake = start;
    Cock(Es5kBrakePipeVentCock).Open = 0;  // the pipe's own vent (a start state) would empty it either way
    AirVolumeById(Es5kMainReservoir).Pressure = 9.0f;
    AirVolumeById(Es5kEqualisingReservoir).Pressure = 5.0f;
    Cock(Es5kBrakeValveCock).Open = open;
    BrakeValvePosition = 5;
    BrakeValveCode = 5;
    for (int i = 0; i < 20; ++i) Es5kStepPneumatics();
    return std::pair{s1.Brake.BrakePipe.Pressure, AirVolumeById(Es5kEqualisingReservoir).Pressure};
  };
  const auto [pipeOpen, equalisingOpen] = apply(1);
  const auto [pipeClosed, equalisingClosed] = apply(0);
  EXPECT_LT(equalisingClosed, 5.0f);  // the handle still works the equalising reservoir
  EXPECT_LT(pipeOpen, pipeClosed - 0.1f) << pipeOpen << " " << pipeClosed;
  (void)equalisingOpen;
}

}  // namespace
}  // namespace es5ktest
