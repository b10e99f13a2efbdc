// The safety device's keypad: one pass per drawn display frame, in a fixed order (mode key,
// white latch, frequency, entry keys, brightness, message expiry, prompt, Enter, clear, track
// data, next-target line, message, clock hold, digits).
#include "sim/world/klub_keypad.h"

#include <atomic>
#include <cmath>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sim_state.h"
#include "sim/world/signals.h"
#include "sim/core/shared_value.h"

namespace {

using orv::Shared;
using orv::SetShared;

constexpr std::size_t kMaxEntryDigits = 5;

// The key's record, or nullptr when the keypad has no such key (a locomotive without it).
TKlubButton* Key(int key) {
  if (key < 1 || key > KlubButtonCount || static_cast<std::size_t>(key) >= KlubButtons.size()) return nullptr;
  return &KlubButtons[static_cast<std::size_t>(key)];
}

bool KeyPressed(int key) {
  const TKlubButton* k = Key(key);
  return k != nullptr && k->Pressed == 1;
}

// A key acts once, on the release of the mouse button that pressed it; acting clears its flag.
bool TakeRelease(int key, bool buttonHeld) {
  TKlubButton* k = Key(key);
  if (k == nullptr || k->Pressed != 1 || buttonHeld) return false;
  k->Pressed = 0;
  return true;
}

float WheelsetSpeed() {
  return std::fabs(Shared(Wheelsets[1].WheelSpeedKmh));
}

bool WhiteFlagSet() {
  return KlubWhiteSpeedEnabled == 1 || KlubForcedWhite == 1;
}

const std::string& PromptOf(int step) {
  static const std::string none;
  switch (step) {
    case 10:
      return ORV_CP1251("номер машиниста");
    case 11:
      return ORV_CP1251("номер поезда");
    case 12:
      return ORV_CP1251("количество осей");
    case 13:
      return ORV_CP1251("количество вагонов");
    case 14:
      return ORV_CP1251("масса поезда");
    case 20:
      return ORV_CP1251("номер пути");
    case 21:
      return ORV_CP1251("признак прав.");
    case 30:
      return ORV_CP1251("введите команду");
    case 31:
      return WhiteFlagSet() ? ORV_CP1251("Скорость на белый") : none;
    default:
      return none;
  }
}

// Service commands typed at step 30; any other text does nothing.
void RunCommand(std::string_view command) {
  if (command == "2") {
    // Steps the brightness at the next pass, as the key would.
    if (TKlubButton* k = Key(KlubKeyBrightness)) k->Pressed = 1;
  } else if (command == "4") {
    KlubClockHold = 1;
    KlubMessage.Set(std::to_string(Hour) + ":" + std::to_string(Minute) + ":" + std::to_string(ClockSecond));
  } else if (command == "45") {
    KlubMessage.Set(ORV_CP1251("Кабина 1"));
  } else if (command == "46") {
    KlubMessage.Set(ORV_CP1251("Рестарт 1"));
  } else if (command == "81") {
    KlubShowCylinderPressure = 1;
    KlubMessage.Set(ORV_CP1251("Давление ТЦ"));
  } else if (command == "80") {
    KlubShowCylinderPressure = 0;
    KlubMessage.Set(ORV_CP1251("Давление ТМ"));
  } else if (command == "122") {
    KlubPressureInPascal = 1;
    KlubMessage.Set(ORV_CP1251("давление в Паск"));
  } else if (command == "123") {
    KlubPressureInPascal = 0;
    KlubMessage.Set(ORV_CP1251("давление в КгС/см"));
  } else if (command == "799") {
    KlubForcedWhite = 1;
  } else if (command == "800") {
    KlubForcedWhite = 0;
    KlubWhiteSpeedEnabled = 0;
    orv::SetShared(KlubWhiteSpeed, std::uint16_t{40});
  } else if (command == "809") {
    KlubWhiteSpeedEnabled = 1;
  }
}

// Enter: stores what the step stores, then moves along the entry chain.
void Enter() {
  const std::int32_t v = KlubEntryValue(KlubEntryText);
  // Every entered value keeps the low bits of its field.
  switch (KlubEntryStep) {
    case 13:
      orv::SetShared(KlubTrainLength, static_cast<std::int16_t>(static_cast<std::uint16_t>(24 * std::int64_t{v})));
      break;
    case 20:
      KlubTrackNumber = static_cast<std::uint8_t>(v);
      break;
    case 21:
      KlubEntryState = static_cast<std::uint8_t>(v);
      break;
    case 30:
      RunCommand(KlubEntryText);
      break;
    case 31:
      if (WhiteFlagSet()) orv::SetShared(KlubWhiteSpeed, static_cast<std::uint16_t>(v));
      break;
    default:
      break;
  }
  KlubEntryText.clear();
  int step = KlubEntryStep + 1;
  auto end = [&] {
    step = 0;
    KlubPromptText.clear();
  };
  if (step == 15) end();
  if (step == 22) end();
  if (step == 31 && !WhiteFlagSet()) end();
  if (step == 32) end();
  if (step == 21 && KlubTrackNumber == 0) {
    end();
    KlubEntryState = 255;
  }
  KlubEntryStep = static_cast<std::int8_t>(step);
}

}  // namespace

std::int32_t KlubEntryValue(const std::string& entry) {
  std::int32_t v = 0;
  for (char c : entry) {
    if (c < '0' || c > '9') break;
    if (v > 99'999'999) break;  // an entry holds at most five digits; stay in range anyway
    v = v * 10 + (c - '0');
  }
  return v;
}

void ProcessKlubKeypad() {
  const bool held = Vx.IsLeftMouseButtonPressed != nullptr && Vx.IsLeftMouseButtonPressed() != 0;
  const std::uint16_t lamp = Shared(CabSignalLamp);

  // 1. Mode: changed only at a standstill and not under a red or red-yellow lamp; a start-up
  // value above 1 falls back to train mode on the first release either way.
  if (TakeRelease(KlubKeyMode, held)) {
    if (WheelsetSpeed() < 1.0f && lamp != 2 && lamp != 3)
      orv::SetShared(KlubDisplayMode, static_cast<decltype(KlubDisplayMode)>(KlubDisplayMode + 1));
    if (KlubDisplayMode > 1) orv::SetShared(KlubDisplayMode, decltype(KlubDisplayMode){0});
  }
  // 2. Shunting mode and the forced white lamp hold the white lamp whatever the track sends.
  if (KlubDisplayMode == 1 || KlubForcedWhite == 1) {
    SetShared(CabSignalCode, std::int32_t{0});
    SetShared(CabSignalWhiteLatch, std::uint16_t{1});
  }
  // 3-4. The white-lamp key with both vigilance buttons: waits until one of the rules holds.
  const bool bothVigilance = VigilanceButton1 == 1 && VigilanceButton2 == 1;
  if (bothVigilance && KeyPressed(KlubKeyWhite) && lamp == 2) {
    Key(KlubKeyWhite)->Pressed = 0;
    SetShared(CabSignalWhiteLatch, std::uint16_t{1});
  }
  if (bothVigilance && KeyPressed(KlubKeyWhite) && lamp == 3 && Shared(KlubPermittedSpeed) < 20 &&
      WheelsetSpeed() < 1.0f) {
    Key(KlubKeyWhite)->Pressed = 0;
    SetShared(CabSignalWhiteLatch, std::uint16_t{0});
  }
  // 5. Carrier frequency.
  if (TakeRelease(KlubKeyFrequency, held)) {
    int f = AlsnFrequency + 25;
    if (f > 75 || f < 25) f = 25;
    orv::SetShared(AlsnFrequency, static_cast<std::int8_t>(f));
  }
  // 6. Entries.
  if (TakeRelease(KlubKeyTrainData, held)) {
    KlubEntryStep = 10;
    KlubEntryText.clear();
  }
  if (TakeRelease(KlubKeyTrackData, held)) {
    KlubEntryStep = 20;
    KlubEntryText.clear();
  }
  if (TakeRelease(KlubKeyCommand, held)) {
    KlubEntryStep = 30;
    KlubEntryText.clear();
  }
  // 7. Brightness 63 -> 127 -> 191 -> 255 -> 63.
  if (TakeRelease(KlubKeyBrightness, held)) {
    KlubBrightness = static_cast<std::uint16_t>(KlubBrightness + 64);
    if (KlubBrightness > 255) KlubBrightness = 63;
  }
  // 8. A message stays up to ten seconds; the held time message until the train moves.
  if (ClockSecond % 10 == 0 && KlubClockHold == 0) KlubMessage.Clear();
  // 9. Prompt of the step.
  KlubPromptText = PromptOf(KlubEntryStep);
  // 10. Enter.
  if (TakeRelease(KlubKeyEnter, held)) Enter();
  // 11. Clear the entry.
  if (TakeRelease(KlubKeyClear, held) && KlubEntryStep > 0) KlubEntryText.clear();
  // 12. Track data count only for track 1 or 2 entered as the correct track.
  orv::SetShared(
      KlubTrackDataValid,
      static_cast<std::uint8_t>((KlubTrackNumber == 1 || KlubTrackNumber == 2) && KlubEntryState == 1 ? 1 : 0));
  // 13. With no entry open the line shows the next target.
  if (KlubTrackDataValid == 1 && KlubEntryStep == 0) {
    KlubDistanceText = std::to_string(NextSignalDistance);
    KlubPromptText = NextTargetText;
    KlubEntryText = NextSignalTitle;
  }
  // 14. A message replaces the prompt while no entry is open.
  if (KlubEntryStep == 0) {
    std::string message = KlubMessage.Get();
    if (!message.empty()) KlubPromptText = std::move(message);
  }
  // 15.
  if (Shared(SpeedKmh) > 2.0) KlubClockHold = 0;
  // 16. Digits, five at most, only while an entry is open.
  for (int digit = 0; digit <= 9; ++digit) {
    if (TakeRelease(KlubKeyDigit0 + digit, held) && KlubEntryStep > 0 && KlubEntryText.size() < kMaxEntryDigits)
      KlubEntryText.push_back(static_cast<char>('0' + digit));
  }
}

void ResetKlubKeypadState() {
  KlubDisplayMode = 0;
  KlubEntryStep = 0;
  KlubEntryText.clear();
  KlubPromptText.clear();
  KlubDistanceText.clear();
  KlubMessage.Clear();
  KlubTrainLength = 0;
  KlubTrackNumber = 0;
  KlubEntryState = 255;
  KlubTrackDataValid = 0;
  KlubShowCylinderPressure = 0;
  KlubPressureInPascal = 0;
  KlubClockHold = 0;
  KlubForcedWhite = 0;
  KlubWhiteSpeedEnabled = 0;
  KlubWhiteSpeed = 40;
  KlubBrightness = 255;
  AlsnFrequency = 25;
  KlubWhiteCountdownCoordinate = 0;
}
