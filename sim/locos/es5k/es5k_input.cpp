// The 2ES5K's cab keys and its side of the receiver link. Window thread, every process tick.
//
// The keys move the MSUD pages, the reverser, the speed setting, the controller and the field
// weakening, and derive the motor current limit from the controller. An outside desk sends "k2"
// texts of 32 "_"-separated fields and is answered with the "zs=" status text; its values are
// held to their targets' ranges, since they index tables (the brake valve's codes, the field
// factors) and position handles the drawing and the circuits read.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/main/hud_format.h"
#include "sim/main/receiver_link.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kKeyCtrl = 17;
constexpr int kKeyA = 65, kKeyD = 68, kKeyE = 69, kKeyQ = 81, kKeyS = 83, kKeyW = 87;
constexpr int kKey1 = 49, kKey2 = 50, kKey3 = 51;
constexpr int kKeyEquals = 0xBB, kKeyMinus = 0xBD;
constexpr std::int32_t kSlotClick = 29;
constexpr std::size_t kReceiverFields = 32;

void StepDisplayKeys() {
  std::int8_t page = Shared(Es5kDisplayPage);
  if (SchemeIsSettled()) {
    const std::int8_t power = ElementById(151101).Potential;
    if (power == 1 && page == 0) page = 1;
    if (power == 0) page = 0;
  }
  if (UnitKeyHeld(kKey1) && page > 0) page = 1;
  if (UnitKeyHeld(kKey3) && page == 7) page = 3;
  for (int p = 4; p <= 7; ++p)
    if (UnitKeyHeld(kKey1 + p - 1) && page > 0) page = static_cast<std::int8_t>(p);
  SetShared(Es5kDisplayPage, page);
  if (UnitKeyHeld(kKey2) && (page == 5 || page == 6) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(10);
    const std::int8_t sub = static_cast<std::int8_t>(Shared(Es5kDisplaySubPage) + 1);
    SetShared(Es5kDisplaySubPage, static_cast<std::int8_t>(sub > 2 ? 1 : sub));
  }
}

void StepReverserKeys() {
  const std::int16_t r = Shared(Es5kReverser);
  if (UnitKeyHeld(kKeyW) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(10);
    RequestClick();
    if (r != 1) SetShared(Es5kReverser, static_cast<std::int16_t>(r + 1));
  }
  const std::int16_t r2 = Shared(Es5kReverser);
  if (UnitKeyHeld(kKeyS) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(10);
    RequestClick();
    if (r2 != -1) SetShared(Es5kReverser, static_cast<std::int16_t>(r2 - 1));
  }
}

void StepSpeedSettingKeys() {
  const bool shift = ShiftHeld();
  if (UnitKeyHeld(kKeyQ) && (KeyRepeatLeft() == 0 || shift)) {
    HoldKeyRepeat(5);
    const float v = Shared(Es5kSpeedSetting);
    if (v < 140) SetShared(Es5kSpeedSetting, v + 2);
  }
  if (UnitKeyHeld(kKeyE) && (KeyRepeatLeft() == 0 || shift)) {
    HoldKeyRepeat(5);
    const float v = Shared(Es5kSpeedSetting);
    if (v > 0) SetShared(Es5kSpeedSetting, v - 2);
  }
}

void StepControllerKeys() {
  const bool shift = ShiftHeld();
  const bool engaged = Shared(Es5kReverser) != 0;
  float x = Shared(Es5kControllerPosition);
  if (UnitKeyHeld(kKeyA) && KeyRepeatLeft() == 0 && !shift && engaged) {
    HoldKeyRepeat(5);
    if (x >= -4 && x < 4) {
      x += 4;
      HoldKeyRepeat(10);
      RequestClick();
    } else if (x < 36) {
      x += 0.5f;
    }
  }
  if (UnitKeyHeld(kKeyD) && KeyRepeatLeft() == 0 && !shift && engaged) {
    HoldKeyRepeat(5);
    if (x > -4 && x <= 4) {
      x -= 4;
      HoldKeyRepeat(10);
      RequestClick();
    } else if (x > -36) {
      x -= 0.5f;
    }
  }
  if (shift && engaged) {
    if (UnitKeyHeld(kKeyA) && ((x > 4 && x < 36) || x < -4)) x += 0.5f;
    if (UnitKeyHeld(kKeyD) && ((x > -36 && x <= -4) || x > 4)) x -= 0.5f;
  }
  if (UnitKeyHeld(kKeyD) && UnitKeyHeld(kKeyCtrl)) x = 0;
  SetShared(Es5kControllerPosition, x);
}

void StepFieldKeys() {
  float& step = LocoSections[1].FieldWeakeningStep;
  if ((UnitKeyHeld(kKeyEquals) || Shared(Es5kFieldUpRequest) == 1) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(10);
    if (Shared(step) < 3) SetShared(step, Shared(step) + 1);
  }
  if ((UnitKeyHeld(kKeyMinus) || Shared(Es5kFieldDownRequest) == 1) && KeyRepeatLeft() == 0) {
    HoldKeyRepeat(10);
    if (Shared(step) > 0) SetShared(step, Shared(step) - 1);
  }
}

// ---- The receiver's fields ----

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The leading decimal number of a field ("." separates the decimals); 0 when it has none.
double ReadNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::size_t end = i;
  if (end < field.size() && (field[end] == '-' || field[end] == '+')) ++end;
  const std::size_t digits = end;
  while (end < field.size() && field[end] >= '0' && field[end] <= '9') ++end;
  if (end < field.size() && field[end] == '.') {
    ++end;
    while (end < field.size() && field[end] >= '0' && field[end] <= '9') ++end;
  }
  if (end == digits || (end == digits + 1 && field[digits] == '.')) return 0;
  std::string_view number = field.substr(i, end - i);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  double v = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
  (void)ptr;
  return ec == std::errc{} && std::isfinite(v) ? v : 0.0;
}

template <typename T>
T Clamped(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return static_cast<T>(std::clamp(v, lo, hi));
}

// A cab control takes 0 .. its top position; a push button (no positions of its own) 0 or 1.
void SetControl(std::uint32_t id, std::int32_t value) {
  TCabControl* c = CabControlById(id);
  if (c == nullptr) return;
  const std::int64_t top = std::max<std::int64_t>(1, std::abs(static_cast<int>(c->MaxPosition)));
  SetShared(c->Position, Clamped<std::int8_t>(value, 0, top));
}

// The cab control each field of the desk's text sets, by field number; 0 where the field sets
// something else.
constexpr std::array<std::uint32_t, kReceiverFields + 1> kFieldControls = {
    0,                       // (no field 0)
    0,                       // 1 brake valve
    0,                       // 2 independent valve
    Es5kSafetyDeviceSwitch,  // 3
    0,                       // 4 vigilance button 1
    0,                       // 5 vigilance button 2
    0,                       // 6 reverser
    Es5kHeadlightSwitch,     // 7
    Es5kSwitchC,             // 8
    Es5kButtonB,             // 9
    Es5kButtonSpace,         // 10
    Es5kSandButton,          // 11
    Es5kSwitchP,             // 12
    Es5kButtonK,             // 13
    Es5kSwitchI,             // 14
    Es5kSwitchO,             // 15
    Es5kSwitchJ,             // 16
    Es5kSwitchF,             // 17
    Es5kSwitchR,             // 18
    Es5kSwitchY,             // 19
    Es5kButtonU,             // 20
    0,                       // 21 motor current
    Es5kButtonSlash,         // 22
    Es5kSwitchG,             // 23
    Es5kSwitch8,             // 24
    Es5kFansSwitch,          // 25
    Es5kSwitch9,             // 26
    Es5kSwitch0,             // 27
    0,                       // 28 field weakening up
    0,                       // 29 field weakening up
    0,                       // 30 speed setting
    0,                       // 31 field weakening up
    0,                       // 32 field weakening down
};

// One integer field of the desk's text, held to the range of what it sets.
void ApplyIntegerField(std::size_t field, std::int32_t n) {
  if (kFieldControls[field] != 0) {
    SetControl(kFieldControls[field], n);
    return;
  }
  switch (field) {
    case 1:
      SetShared(BrakeValvePosition, Clamped<std::int32_t>(n, 0, 6));
      break;
    case 4:
      SetShared(VigilanceButton1, Clamped<std::int32_t>(n, 0, 1));
      break;
    case 5:
      SetShared(VigilanceButton2, Clamped<std::int32_t>(n, 0, 1));
      break;
    case 6:
      SetShared(Es5kReverser, Clamped<std::int16_t>(n == 2 ? -1 : n, -1, 1));
      break;
    case 21:  // the motor current asked for; the exchange turns it into a position within the travel
      SetShared(Es5kControllerPosition, static_cast<float>(std::clamp(n, -1200, 1200)));
      break;
    case 28:
    case 29:
    case 31:
      SetShared(Es5kFieldUpRequest, Clamped<std::int16_t>(n, INT16_MIN, INT16_MAX));
      break;
    case 30:
      SetShared(Es5kSpeedSetting, static_cast<float>(std::clamp(n, 0, 140)));
      break;
    case 32:
      SetShared(Es5kFieldDownRequest, Clamped<std::int16_t>(n, INT16_MIN, INT16_MAX));
      break;
    default:
      break;
  }
}

// The fields begin after the first "=" (at the start without one) and are read in order.
void ApplyReceivedText(std::string_view text) {
  const std::uint16_t equals = PosFrom(text, '=', 1);
  std::int32_t index = equals == 0 ? 1 : equals + 1;
  for (std::size_t field = 1; field <= kReceiverFields; ++field) {
    const std::string value = NextField(text, '_', index);
    if (field == 2) {
      const double v = ReadNumber(value) / 10.0;
      SetShared(IndependentValvePosition, static_cast<float>(std::clamp(v, -1.0, 4.0)));
    } else {
      ApplyIntegerField(field, Es5kReadInteger(value));
    }
  }
}

std::string Flow(std::uint32_t id) {
  return std::to_string(ElementById(id).Flow);
}
std::string Potential(std::uint32_t id) {
  return std::to_string(ElementById(id).Potential);
}
std::string Pressure(std::int32_t volume) {
  return hud::Fixed(VolumePressure(volume), 2);
}

}  // namespace

std::int32_t Es5kReadInteger(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  int base = 10;
  if (i < field.size() && (field[i] == '$' || field[i] == 'x' || field[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < field.size() && field[i] == '0' && (field[i + 1] == 'x' || field[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Accumulated as a magnitude held just past the 32-bit range, so any longer run saturates.
  constexpr std::int64_t kLimit = std::int64_t{1} << 32;
  std::int64_t v = 0;
  for (; i < field.size(); ++i) {
    const int d = HexDigit(field[i]);
    if (d < 0 || d >= base) break;
    v = std::min(v * base + d, kLimit);
  }
  if (negative) v = -v;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string Es5kClockText() {
  const std::string& hour = HourText;
  const std::string& minute = MinuteText;
  if (Hour < 10 || hour.empty()) return hour + minute;
  return hour.substr(hour.size() - 1) + minute;
}

std::string Es5kStatusText() {
  const TWheelset& w = Wheelsets[1];
  const TBogie& b = Bogies[1];
  std::string r = "zs=";
  const auto field = [&r](const std::string& value) {
    if (r.size() > 3) r += '_';
    r += value;
  };
  field(Flow(812101));
  field(Flow(812201));
  field(hud::Int(Shared(w.MotorCurrent)));
  field(hud::Int(Shared(w.FieldCurrent)));
  field(hud::Int(Shared(Es5kLineVoltage)));
  field(hud::Int(std::fabs(Shared(w.WheelSpeedKmh))));
  field(Es5kClockText());
  field(std::to_string(Shared(VigilanceAlarm)));
  field(std::to_string(Shared(CabSignalLamp)));
  field(Potential(15271));
  field(Potential(151101));
  field(Pressure(Es5kBrakePipeGauge));
  field(Pressure(Es5kEqualisingReservoir));
  field(Pressure(Es5kMainReservoir));
  field(Pressure(Es5kBrakeCylinder1));
  for (std::uint32_t lamp : {3191u, 3192u, 3193u, 3194u, 3195u, 3196u, 3197u, 3198u, 3199u}) field(Potential(lamp));
  for (std::uint32_t lamp : {31100u, 31101u, 31102u, 31103u, 31104u, 31105u, 31106u, 31107u, 31109u})
    field(Potential(lamp));
  field(hud::Int(Shared(LocoSections[1].FieldWeakeningStep)));
  field(std::to_string(Shared(Es5kMotorMode)));
  field(std::to_string(Shared(b.Direction)));
  field(std::to_string(Shared(b.RheostaticBrake) + 1));
  field(hud::Int(Shared(b.Setpoint)));
  field(std::to_string(Shared(Es5kDisplaySubPage)));
  return r;
}

void Es5kHandleInput() {
  if (MouseOverControl != 0) {
    MouseOverControl = 0;
    PlaySlot(kSlotClick, 1.0f);
  }
  StepDisplayKeys();
  StepReverserKeys();
  StepSpeedSettingKeys();
  StepControllerKeys();
  StepFieldKeys();

  const float x = Shared(Es5kControllerPosition);
  float limit = 0;
  if (x > 4) limit = (x - 4) * 37.5f;
  if (x < -4) limit = (-4 - x) * 37.5f;
  SetShared(Es5kCurrentLimit, limit);

  if (ReceiverPresent.load(std::memory_order_acquire) == 1 && SchemeIsSettled()) Es5kExchangeReceiverText();
}

void Es5kExchangeReceiverText() {
  const std::string text = ReceiverText.Get();
  if (text.size() > 10 && ReceiverMode.Get() == "k2") {
    ApplyReceivedText(text);
    if (SchemeIsSettled()) ReceiverReply.Set(Es5kStatusText());
  }
  // The desk asks for a motor current; the controller takes the position that gives it.
  const float x = Shared(Es5kControllerPosition);
  SetShared(Es5kCurrentLimit, x);
  if (x == 1)
    SetShared(Es5kControllerPosition, 4.0f);
  else if (x == -1)
    SetShared(Es5kControllerPosition, -4.0f);
  else
    SetShared(Es5kControllerPosition, x / 37.5f);
}
