// The 2ES5K's cab keys and receiver texts on its real load: the controller's notches and fine
// steps, the reverser, the speed setting, the display pages, the field weakening and the current
// limit; the "k2" fields read, held to their targets' ranges and applied, the controller's
// conversion, and the "zs=" reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/main/receiver_link.h"
#include "tests/locos/es5k/es5k_fixture.h"
#include "tests/locos/shared/key_table.h"
#include "tests/sound/fake_sound_sink.h"

namespace es5ktest {
namespace {

// Windows virtual-key codes: Shift and Ctrl have codes of their own, while letter and digit keys
// equal their ASCII capitals, which is why the tables below can write 53 or '5' for the same key.
constexpr int kShift = 16, kCtrl = 17, kA = 65, kD = 68, kQ = 81, kS = 83, kW = 87;

// The set lives in a function because the engine slot takes a plain function pointer. KeyHeld has
// no fixture to reach, so the tests and the callback meet in this one shared set, which SetUp and
// TearDown must both empty.
std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}
std::uint8_t KeyHeld(std::int32_t vk) {
  return HeldKeys().count(vk) ? 1 : 0;
}

// Puts the globals that the input code reads or writes at a known start. It runs before each test
// and again after it, because they outlive the fixture and a leftover position, request or reply
// would leak into the next test.
void ResetEs5kInput() {
  Es5kControllerPosition = 0;
  Es5kReverser = 0;
  Es5kSpeedSetting = 0;
  Es5kCurrentLimit = 0;
  Es5kFieldUpRequest = Es5kFieldDownRequest = 0;
  Es5kDisplayPage = 0;
  // The sub-page is 1 or 2, so it rests at 1 and not at 0 like the page.
  Es5kDisplaySubPage = 1;
  Es5kLineVoltage = 0;
  Es5kMotorMode = 0;
  KeyRepeatDelay = 0;
  MouseOverControl = 0;
  ReceiverPresent = 0;
  ReceiverText.Set("");
  ReceiverMode.Set("");
  ReceiverReply.Set("");
  BrakeValvePosition = 0;
  // 4 is the top of the range that the receiver rows hold this handle to, so a field of 0 visibly
  // moves it.
  IndependentValvePosition = 4.0f;
  VigilanceButton1 = VigilanceButton2 = 0;
  // A reply to the receiver is composed only while this is set. The test that wants none clears it
  // itself.
  SchemeSettled = 1;
}

// Drives Es5kHandleInput on a really loaded unit with scripted keys. Press tests a single reaction
// with the delay cleared, Tick and HoldFor test the pacing, and the circuits are not stepped in
// between, so a test sets the element potentials it needs by hand.
class Es5kInput : public Es5k {
 protected:
  void SetUp() override {
    Es5k::SetUp();
    ResetEs5kInput();
    HeldKeys().clear();
    // Has to be in place before the first Press or Tick, since the held keys reach the input code
    // through this pointer.
    Vx.IsKeyPressed = &KeyHeld;
    Load("001");
    // Comes after Load, which resets the tables and then runs the locomotive's own load, so the
    // field tests count from step 0 whatever those two leave here.
    LocoSections[1].FieldWeakeningStep = 0;
  }
  void TearDown() override {
    Vx.IsKeyPressed = nullptr;
    HeldKeys().clear();
    ResetEs5kInput();
    // The clock globals are set by the status text test and are not covered by ResetEs5kInput, so
    // they are put back here.
    Hour = 0;
    HourText = "00";
    MinuteText = "00";
    Es5k::TearDown();
  }
  orvtest::FakeSoundSink& Sound() { return *sound_; }

  // One process tick: the program counts the delay down, then the unit reads the keys.
  static void Tick() {
    // The count goes down before the keys are read. A delay of 5 set on tick 1 therefore reaches 0
    // on tick 6, and a held key acts on ticks 1, 6 and 11.
    if (KeyRepeatDelay > 0) --KeyRepeatDelay;
    Es5kHandleInput();
  }
  // A key pressed for one tick, with the repeat pause run out first.
  static void Press(std::set<int> keys) {
    // Calls the input directly and not through Tick, so the delay a key sets can be read back
    // whole: 10 after a notch, not 9.
    KeyRepeatDelay = 0;
    HeldKeys() = std::move(keys);
    Es5kHandleInput();
    HeldKeys().clear();
  }
  // Leaves the repeat delay as it finds it, unlike Press. A test that counts paced steps must
  // clear the delay first, or the first step comes late.
  static void HoldFor(std::set<int> keys, int ticks) {
    HeldKeys() = std::move(keys);
    for (int i = 0; i < ticks; ++i) Tick();
    HeldKeys().clear();
  }

  orvtest::ScopedFakeSoundSink sound_;
};

// Covers both ways the handle moves: the plain notch between 0 and 4 or -4, and the half steps
// beyond it up to 36 on either side. The current limit is checked with it, as the same call works
// it out.
TEST_F(Es5kInput, ControllerNotchesFineStepsAndLimit) {
  Es5kReverser = 1;
  struct Row {
    const char* what;
    float from;
    std::set<int> keys;
    float to, limit;
  };
  // The limit is 37.5 for each unit the handle stands beyond 4, whichever its sign. At 4.5 that is
  // 0.5 * 37.5 = 18.75, at 19.5 it is 15.5 * 37.5 = 581.25, and at 36 it is 32 * 37.5 = 1200. At 0
  // and at the notch it is 0.
  const Row rows[] = {
      {"A from 0: the notch", 0, {kA}, 4, 0},
      {"A again", 4, {kA}, 4.5f, 18.75f},
      {"A again", 4.5f, {kA}, 5, 37.5f},
      {"D from 4.5", 4.5f, {kD}, 4, 0},
      {"D from 4: back to 0", 4, {kD}, 0, 0},
      {"D from 0: the braking notch", 0, {kD}, -4, 0},
      {"D again", -4, {kD}, -4.5f, 18.75f},
      {"A at 36: nothing", 36, {kA}, 36, 1200},
      {"D at -36: nothing", -36, {kD}, -36, 1200},
      {"Ctrl+D: to 0", 20, {kCtrl, kD}, 0, 0},
      {"Shift+A at 4: nothing", 4, {kShift, kA}, 4, 0},
      {"Shift+D at -4: into braking", -4, {kShift, kD}, -4.5f, 18.75f},
      {"Shift+D at 20", 20, {kShift, kD}, 19.5f, 581.25f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Es5kControllerPosition = r.from;
    Press(r.keys);
    // Exact comparison is fine here: half steps and their products with 37.5 have exact binary
    // values.
    EXPECT_EQ(Es5kControllerPosition, r.to);
    EXPECT_EQ(Es5kCurrentLimit, r.limit);
  }
  // A notch clicks and pauses for 10 ticks, a half step for 5.
  Es5kControllerPosition = 0;
  MouseOverControl = 0;
  // Only the difference is checked, because the rows above have already played clicks through the
  // same slot.
  const int clicks = Sound().Slots[29].Plays;
  Press({kA});
  EXPECT_EQ(KeyRepeatDelay, 10);
  EXPECT_EQ(MouseOverControl, 1);
  Tick();
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(Sound().Slots[29].Plays, clicks + 1);
  Press({kA});
  EXPECT_EQ(KeyRepeatDelay, 5);

  // Shift+D held at -4: every tick by 0.5, down to -36.
  Es5kControllerPosition = -4;
  // 64 ticks of 0.5 cover exactly the 32 from -4 to -36, so a single skipped tick would fail. The
  // delay of 5 left by the last Press is still running, which shows that Shift ignores it.
  HoldFor({kShift, kD}, 64);
  EXPECT_EQ(Es5kControllerPosition, -36);
  HoldFor({kShift, kD}, 3);
  EXPECT_EQ(Es5kControllerPosition, -36);

  // The reverser at 0: the handle does not move; the limit follows the controller as it stands.
  Es5kReverser = 0;
  Es5kControllerPosition = 10;
  for (int key : {kA, kD}) {
    Press({key});
    Press({kShift, key});
  }
  EXPECT_EQ(Es5kControllerPosition, 10);
  // (10 - 4) * 37.5 = 225: the handle is locked, yet its limit is still worked out.
  EXPECT_EQ(Es5kCurrentLimit, 225);
}

TEST_F(Es5kInput, ReverserSpeedSettingFieldAndDisplayPages) {
  // The reverser clicks also at its ends.
  const int kReverser[][3] = {{kW, 0, 1}, {kW, 1, 1}, {kS, 1, 0}, {kS, 0, -1}, {kS, -1, -1}};
  // Each row is the key, the reverser before and the reverser after.
  for (const auto& r : kReverser) {
    Es5kReverser = static_cast<std::int16_t>(r[1]);
    // Cleared before each press so that the 1 expected below can only come from this press.
    MouseOverControl = 0;
    Press({r[0]});
    EXPECT_EQ(Es5kReverser, r[2]);
    EXPECT_EQ(MouseOverControl, 1);
  }

  // Q with Shift moves every tick, to 140 and no further; E alone at the repeat pace.
  HoldFor({kShift, kQ}, 80);
  // From 0 in steps of 2 the top is reached after 70 ticks, and the other 10 press against it.
  EXPECT_EQ(Es5kSpeedSetting, 140);
  // HoldFor does not clear the delay, and the three steps counted below (140 to 138, 136 and 134)
  // need the first to fall on tick 1.
  KeyRepeatDelay = 0;
  HoldFor({69}, 11);  // E: ticks 1, 6 and 11
  EXPECT_EQ(Es5kSpeedSetting, 134);

  // The field weakening: "=" up to 3, "-" down to 0; the receiver's requests act like the keys.
  float& field = LocoSections[1].FieldWeakeningStep;
  // Five presses from 0: three count up to 3 and two check that the step stays there.
  for (int i = 0; i < 5; ++i) Press({0xBB});
  EXPECT_EQ(field, 3);
  Press({0xBD});
  EXPECT_EQ(field, 2);
  // No key is held in these three calls, so only the request can move the step: 2 to 1, 1 to 0,
  // then a third call that must not go below 0. The request has to stay in force from call to call
  // for this to work.
  Es5kFieldDownRequest = 1;
  Press({});
  Press({});
  Press({});
  EXPECT_EQ(field, 0);
  Es5kFieldDownRequest = 0;

  // The display follows its power element; the page keys only while it is on.
  struct Page {
    const char* what;
    std::int8_t power, from;
    std::set<int> keys;
    std::int8_t page;
  };
  // Losing power forces page 0 from whatever page was showing, and power coming back starts at
  // page 1. Page 3 is reached from page 7 here but not from page 5.
  const Page pages[] = {
      {"power comes: page 1", 1, 0, {}, 1},
      {"key 5", 1, 1, {53}, 5},
      {"key 3 on page 5: nothing", 1, 5, {51}, 5},
      {"key 7", 1, 5, {55}, 7},
      {"key 3 on page 7", 1, 7, {51}, 3},
      {"key 1", 1, 4, {49}, 1},
      {"power gone: off", 0, 4, {}, 0},
      {"keys while off: nothing", 0, 0, {53}, 0},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.what);
    // Set by hand for each row, as the input takes the display's supply from this element's
    // potential.
    E(151101).Potential = p.power;
    Es5kDisplayPage = p.from;
    Press(p.keys);
    EXPECT_EQ(Es5kDisplayPage, p.page);
  }
  // Key 2 on page 5 or 6 turns the sub-page, paced.
  E(151101).Potential = 1;
  Es5kDisplayPage = 6;
  Es5kDisplaySubPage = 1;
  Press({50});
  EXPECT_EQ(Es5kDisplaySubPage, 2);
  Press({50});
  EXPECT_EQ(Es5kDisplaySubPage, 1);
  // Page 4 has no sub-pages, so the same key must leave the sub-page at 1.
  Es5kDisplayPage = 4;
  Press({50});
  EXPECT_EQ(Es5kDisplaySubPage, 1);
}

// ---- The receiver ----

TEST(Es5kReceiverInteger, ReadsLikeThePascalReaderAndSaturates) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Reading stops at the first character that does not fit the base, so 12abc gives 12 and 0X1g
  // gives 1, and a text with no leading number gives 0. Values beyond 32 bits stop at the nearest
  // end and do not wrap. The long row of zeros shows that the size of the value decides this, not
  // the count of digits.
  const std::map<std::string, std::int32_t> cases = {
      {"", 0},
      {"12", 12},
      {"  -7", -7},
      {"+5", 5},
      {"$1F", 31},
      {"x1f", 31},
      {"X10", 16},
      {"0x10", 16},
      {"0X1g", 1},
      {"12abc", 12},
      {"2.5", 2},
      {"abc", 0},
      {"-", 0},
      {"k2=5", 0},
      {"99999999999", kMax},
      {"-99999999999", kMin},
      {"2147483648", kMax},
      {"-2147483648", kMin},
      {"$FFFFFFFFFFFF", kMax},
      {"000000000000000000000000000000000042", 42},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Es5kReadInteger(text), value) << '"' << text << '"';
}

// A "k2" text of 32 fields, every field "0" but those given.
std::string K2Text(const std::map<int, std::string>& fields, const std::string& head = "k2=") {
  std::string t = head;
  for (int f = 1; f <= 32; ++f) {
    // Separators stand only between fields, 31 for 32 fields, so the last field is not followed by
    // an empty one.
    if (f > 1) t += '_';
    const auto it = fields.find(f);
    t += it == fields.end() ? "0" : it->second;
  }
  return t;
}

// Runs the same input with a receiver connected. No key is held, so what changes after Receive
// comes from the text or from the controller's conversion.
class Es5kReceiver : public Es5kInput {
 protected:
  void SetUp() override {
    Es5kInput::SetUp();
    // Must follow the base SetUp, whose reset turns the receiver off.
    ReceiverPresent = 1;
    ReceiverMode.Set("k2");
  }
  static void Receive(const std::string& text, const std::string& mode = "k2") {
    ReceiverText.Set(text);
    ReceiverMode.Set(mode);
    Es5kHandleInput();
  }
};

TEST_F(Es5kReceiver, FieldsAreAppliedWithinTheirRanges) {
  struct Row {
    const char* what;
    std::map<int, std::string> fields;
    void (*check)();
  };
  // The rows share one unit without a reset, which works because every text carries all 32 fields
  // and so sets the targets of the previous row back to 0. Field 2 is in tenths and read as a real
  // number: 2.5 gives 0.25, where the integer reader would have given 0.2. Limits apply after the
  // scaling, so 100 becomes 10 and is then held to 4.
  const Row rows[] = {
      {"reverser 2 is backward", {{6, "2"}}, [] { EXPECT_EQ(Es5kReverser, -1); }},
      {"reverser 1", {{6, "1"}}, [] { EXPECT_EQ(Es5kReverser, 1); }},
      {"reverser 7 held to 1", {{6, "7"}}, [] { EXPECT_EQ(Es5kReverser, 1); }},
      {"reverser -9 held to -1", {{6, "-9"}}, [] { EXPECT_EQ(Es5kReverser, -1); }},
      {"current 1: the first notch",
       {{21, "1"}},
       [] {
         // The limit takes the received current as it is, while the handle goes to the notch: 1 /
         // 37.5 would leave it almost at 0, so a current of 1 is a case of its own.
         EXPECT_EQ(Es5kCurrentLimit, 1);
         EXPECT_EQ(Es5kControllerPosition, 4);
       }},
      {"current -1",
       {{21, "-1"}},
       [] {
         // On this path the limit keeps the sign of the current. Under the keys it is positive in
         // braking too, 1200 at -36.
         EXPECT_EQ(Es5kCurrentLimit, -1);
         EXPECT_EQ(Es5kControllerPosition, -4);
       }},
      {"current 0",
       {{21, "0"}},
       [] {
         EXPECT_EQ(Es5kCurrentLimit, 0);
         EXPECT_EQ(Es5kControllerPosition, 0);
       }},
      {"current 600",
       {{21, "600"}},
       [] {
         EXPECT_EQ(Es5kCurrentLimit, 600);
         // 600 / 37.5 = 16. This conversion has no offset of 4, so the same 600 that the keys give
         // at 20 stands at 16 here.
         EXPECT_EQ(Es5kControllerPosition, 16);
       }},
      {"current 90000 held to 1200",
       {{21, "90000"}},
       [] {
         EXPECT_EQ(Es5kCurrentLimit, 1200);
         // The received current is held to 1200 before the division, so the handle gets no further
         // than 32 this way, though the keys take it to 36.
         EXPECT_EQ(Es5kControllerPosition, 32);
       }},
      {"current in hex beyond 32 bits, negative",
       {{21, "-$FFFFFFFFFF"}},
       [] {
         // The sign comes before the hex mark. The value first saturates at the 32-bit end and is
         // then held to -1200, so the overflow cannot turn it positive.
         EXPECT_EQ(Es5kCurrentLimit, -1200);
         EXPECT_EQ(Es5kControllerPosition, -32);
       }},
      {"brake handle 9 held to 6", {{1, "9"}}, [] { EXPECT_EQ(BrakeValvePosition, 6); }},
      {"brake handle -3 held to 0", {{1, "-3"}}, [] { EXPECT_EQ(BrakeValvePosition, 0); }},
      {"independent handle 25 tenths", {{2, "25"}}, [] { EXPECT_FLOAT_EQ(IndependentValvePosition, 2.5f); }},
      {"independent handle 2.5 tenths", {{2, "2.5"}}, [] { EXPECT_FLOAT_EQ(IndependentValvePosition, 0.25f); }},
      {"independent handle 100 held to 4", {{2, "100"}}, [] { EXPECT_FLOAT_EQ(IndependentValvePosition, 4); }},
      {"independent handle -50 held to -1", {{2, "-50"}}, [] { EXPECT_FLOAT_EQ(IndependentValvePosition, -1); }},
      {"independent handle not a number", {{2, "zz"}}, [] { EXPECT_FLOAT_EQ(IndependentValvePosition, 0); }},
      {"vigilance 7 held to 1",
       {{4, "7"}, {5, "-2"}},
       [] {
         EXPECT_EQ(VigilanceButton1, 1);
         EXPECT_EQ(VigilanceButton2, 0);
       }},
      {"safety device 257 held to 1", {{3, "257"}}, [] { EXPECT_EQ(Control(1505).Position, 1); }},
      {"headlight 5 held to its top 2", {{7, "5"}}, [] { EXPECT_EQ(Control(192021).Position, 2); }},
      {"push button K 300 held to 1", {{13, "300"}}, [] { EXPECT_EQ(Control(19203).Position, 1); }},
      {"Switch 8 -3 held to 0", {{24, "-3"}}, [] { EXPECT_EQ(Control(195412).Position, 0); }},
      {"switches by their fields",
       {{8, "1"}, {12, "1"}, {15, "1"}, {19, "1"}, {23, "0"}, {27, "1"}},
       [] {
         for (std::uint32_t id : {192015u, 19201u, 19207u, 192017u, 32112u}) EXPECT_EQ(Control(id).Position, 1) << id;
         // A switch whose field is 0 must stay at 0 while the five above go to 1.
         EXPECT_EQ(Control(193112).Position, 0);
       }},
      {"speed setting 500 held to 140", {{30, "500"}}, [] { EXPECT_EQ(Es5kSpeedSetting, 140); }},
      {"speed setting -2 held to 0", {{30, "-2"}}, [] { EXPECT_EQ(Es5kSpeedSetting, 0); }},
      {"field 31 decides the up request",
       {{28, "1"}, {29, "1"}, {31, "0"}, {32, "1"}},
       [] {
         // Fields 28 and 29 are 1 here and must not raise the up request, which follows field 31
         // alone.
         EXPECT_EQ(Es5kFieldUpRequest, 0);
         EXPECT_EQ(Es5kFieldDownRequest, 1);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Receive(K2Text(r.fields));
    r.check();
  }
}

TEST_F(Es5kReceiver, TextsThatAreNotParsedAndTheConversion) {
  // Without "=" field 1 begins with the code itself: 0.
  BrakeValvePosition = 4;
  Receive("k2" + K2Text({{1, "5"}}, "").substr(1));
  // The handle stood at 4 before, so 0 shows that the text was read and applied, not passed over.
  EXPECT_EQ(BrakeValvePosition, 0);

  // Short texts and other modes are not read; the controller is still divided every tick.
  struct Row {
    const char* what;
    std::string text, mode;
  };
  // Ten characters are too few to be read, while the text of eleven further down is accepted. The
  // other two rows have a full text and are refused for their mode alone.
  const Row rows[] = {
      {"ten characters", "k2=1_2_3_4", "k2"},
      {"mode d9", K2Text({{1, "5"}}), "d9"},
      {"mode kz", K2Text({{1, "5"}}), "kz"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Neither 1 nor 5, the values field 1 carries in these texts, so an unchanged 2 proves that
    // nothing was applied.
    BrakeValvePosition = 2;
    ReceiverReply.Set("before");
    Es5kReverser = 1;
    // The limit takes the 75 first and the division then leaves 75 / 37.5 = 2. Each call divides
    // what it finds, so every row has to put 75 back.
    Es5kControllerPosition = 75;
    Receive(r.text, r.mode);
    EXPECT_EQ(BrakeValvePosition, 2);
    EXPECT_EQ(ReceiverReply.Get(), "before");
    EXPECT_EQ(Es5kCurrentLimit, 75);
    EXPECT_EQ(Es5kControllerPosition, 2);
  }

  // Missing fields read as 0.
  Control(195412).Position = 1;
  Es5kSpeedSetting = 40;
  Receive("k2=3_20_1_0");
  EXPECT_EQ(BrakeValvePosition, 3);
  // 20 tenths.
  EXPECT_FLOAT_EQ(IndependentValvePosition, 2);
  EXPECT_EQ(Control(1505).Position, 1);
  EXPECT_EQ(Control(195412).Position, 0);
  EXPECT_EQ(Es5kSpeedSetting, 0);

  // The circuits being propagated: no reply is composed.
  SchemeSettled = 0;
  ReceiverReply.Set("kept");
  Receive(K2Text({}));
  EXPECT_EQ(ReceiverReply.Get(), "kept");
}

TEST_F(Es5kReceiver, ClockFieldAndTheStatusText) {
  struct Clock {
    std::int32_t hour;
    const char *hourText, *minuteText, *expect;
  };
  for (const Clock& c : {Clock{9, "09", "05", "0905"}, Clock{13, "13", "05", "305"}, Clock{0, "00", "05", "0005"},
                         Clock{23, "23", "59", "359"}}) {
    // The hour as a number and the two texts are separate globals, so each row must set all three
    // to agree.
    Hour = c.hour;
    HourText = c.hourText;
    MinuteText = c.minuteText;
    EXPECT_EQ(Es5kClockText(), c.expect);
  }

  Hour = 13;
  HourText = "13";
  MinuteText = "05";
  Bogies[1].Direction = -1;
  Bogies[1].RheostaticBrake = 1;
  // The halves here, in the motor current and in the line voltage are chosen for the rounding:
  // 512.5 and 2.5 go down while 25.5 goes up, which neither cutting off nor always rounding halves
  // up would give.
  Bogies[1].Setpoint = 512.5f;
  Wheelsets[1].MotorCurrent = 2.5f;
  Wheelsets[1].WheelSpeedKmh = -41.6f;
  Es5kLineVoltage = 25.5;
  AirVolumeById(Es5kBrakePipeGauge).Pressure = 5.126f;
  Es5kDisplaySubPage = 2;
  Receive(K2Text({}));
  const std::string reply = ReceiverReply.Get();
  // An assertion and not an expectation, because the split below skips the first three characters
  // unseen.
  ASSERT_EQ(reply.rfind("zs=", 0), 0u) << reply;
  EXPECT_EQ(std::count(reply.begin(), reply.end(), '_'), 38) << reply;
  EXPECT_NE(reply.back(), '_');
  std::vector<std::string> values;
  std::string v;
  // An empty field is kept as an empty string, so the positions checked below do not shift.
  for (char c : reply.substr(3)) {
    if (c == '_') {
      values.push_back(v);
      v.clear();
    } else {
      v += c;
    }
  }
  // The last value has no separator after it and is added here.
  values.push_back(v);
  // Stops the test before the indexes below, up to 38, could run past the end. The 39 values match
  // the 38 separators counted above.
  ASSERT_EQ(values.size(), 39u);
  EXPECT_EQ(values[2], "2");    // 2.5 A to the even neighbour
  EXPECT_EQ(values[4], "26");   // 25.5 kV to the even neighbour
  EXPECT_EQ(values[5], "42");   // the speed's absolute value
  EXPECT_EQ(values[6], "305");  // the clock
  EXPECT_EQ(values[11], "5.13");
  EXPECT_EQ(values[35], "-1");  // backward
  EXPECT_EQ(values[36], "2");   // regeneration
  EXPECT_EQ(values[37], "512");
  EXPECT_EQ(values[38], "2");
}

// Every key of the unit's own input, one tick each from the reverser forward, the controller at
// 0 and the display powered on page 1 (page 5 for the sub-page key): the key and its modifiers,
// what it moves, and where from and to. The repeat delay is run out unless the row names one.
TEST_F(Es5kInput, KeyTable) {
  constexpr int kE = 0x45, kPlus = 0xBB, kMinus = 0xBD;
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift, ctrl = orvtest::kWithCtrl;
  // Each row gives the key, its modifiers, the value watched, where it starts and where it must
  // end, and perhaps a repeat delay. Tick takes one off that delay before the keys are read, so
  // the 4 in a row is still 3 and blocks plain Q, while Shift+Q moves regardless. In the same way
  // a delay of 2 holds back the sub-page key.
  const KeyRow rows[] = {
      {'1', plain, ORV_KEY_VALUE(page, Es5kDisplayPage), 4, 1},
      {'3', plain, ORV_KEY_VALUE(page, Es5kDisplayPage), 7, 3},
      {'3', plain, ORV_KEY_VALUE(page, Es5kDisplayPage), 1, 1},
      {'4', plain, ORV_KEY_VALUE(page, Es5kDisplayPage), 1, 4},
      {'5', plain, ORV_KEY_VALUE(page, Es5kDisplayPage), 1, 5},
      {'6', shift, ORV_KEY_VALUE(page, Es5kDisplayPage), 1, 6},
      {'7', plain, ORV_KEY_VALUE(page, Es5kDisplayPage), 1, 7},
      {'2', plain, ORV_KEY_VALUE(sub page, Es5kDisplaySubPage), 1, 2},
      {'2', plain, ORV_KEY_VALUE(sub page, Es5kDisplaySubPage), 2, 1},
      {'2', plain, ORV_KEY_VALUE(sub page, Es5kDisplaySubPage), 1, 1, 2},
      {kW, plain, ORV_KEY_VALUE(reverser, Es5kReverser), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Es5kReverser), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Es5kReverser), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Es5kReverser), -1, -1},
      {kQ, plain, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 50, 52},
      {kQ, plain, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 138, 140},
      {kQ, plain, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 140, 140},
      {kQ, plain, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 50, 50, 4},
      {kQ, shift, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 50, 52, 4},
      {kE, plain, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 50, 48},
      {kE, plain, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 0, 0},
      {kE, shift, ORV_KEY_VALUE(speed setting, Es5kSpeedSetting), 50, 48, 4},
      {kA, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), 0, 4},
      {kA, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), -4, 0},
      {kA, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), 4, 4.5},
      {kA, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), -8, -7.5},
      {kA, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), 36, 36},
      {kD, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), 0, -4},
      {kD, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), 4, 0},
      {kD, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), -4, -4.5},
      {kD, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), 8, 7.5},
      {kD, plain, ORV_KEY_VALUE(controller, Es5kControllerPosition), -36, -36},
      {kA, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), 5, 5.5},
      {kA, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), 4, 4},
      {kA, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), -8, -7.5},
      {kA, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), 0, 0},
      {kD, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), -4, -4.5},
      {kD, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), 5, 4.5},
      {kD, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), 4, 4},
      {kD, shift, ORV_KEY_VALUE(controller, Es5kControllerPosition), -36, -36},
      {kD, ctrl, ORV_KEY_VALUE(controller, Es5kControllerPosition), 20, 0},
      {kPlus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 0, 1},
      {kPlus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 3, 3},
      {kMinus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 1, 0},
      {kMinus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 0, 0},
  };
  // Replaces the fixture's own callback, since the table check does not go through HeldKeys.
  // TearDown clears the pointer again.
  Vx.IsKeyPressed = &orvtest::KeyHeld;
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow& r) {
        // The reverser has to be off 0, or the controller rows could not move the handle.
        Es5kReverser = 1;
        Es5kControllerPosition = 0;
        // Key 2 acts only on a page with sub-pages, and the other rows start from page 1 unless
        // the row itself sets the page.
        Es5kDisplayPage = r.key == '2' ? 5 : 1;
        SchemeSettled = 1;
        ElementById(151101).Potential = 1;  // the display powered
      },
      [] { Tick(); });
}

}  // namespace
}  // namespace es5ktest
