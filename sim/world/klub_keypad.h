#pragma once
// The integrated cab safety device's keypad: 20 keys on a screen panel (KlubButtons 1..20) that
// set the display mode, the carrier frequency, the brightness, the train and track data, the
// white-lamp speed and the service commands. The draw callback sets a key's Pressed flag while
// the mouse button is held over it; the keypad acts when the button is released.
#include <cstdint>
#include <string>

#include "sim/core/klub_state.h"

// Keys by their place in KlubButtons.
inline constexpr int KlubKeyWhite = 1;       // white lamp, held with both vigilance buttons
inline constexpr int KlubKeyMode = 2;        // train / shunting mode
inline constexpr int KlubKeyFrequency = 3;   // carrier 25 -> 50 -> 75 -> 25 Hz
inline constexpr int KlubKeyTrainData = 4;   // start the train-data entry (step 10)
inline constexpr int KlubKeyTrackData = 5;   // start the track-data entry (step 20)
inline constexpr int KlubKeyCommand = 6;     // start a command entry (step 30)
inline constexpr int KlubKeyBrightness = 7;  // display brightness step
inline constexpr int KlubKeyEnter = 8;
inline constexpr int KlubKeyDigit0 = 10;  // keys 10..19 are the digits 0..9
inline constexpr int KlubKeyClear = 20;

// One pass of the keypad: acts on released keys, keeps the prompt, entry and message texts and
// the track-data flag current. Runs on the window thread once per frame that draws a safety
// device display (the displays call it first). A locomotive without the keypad (no keys
// registered) still gets the prompts, the message and the next-target line.
void ProcessKlubKeypad();

// The value of an entry as the keypad reads it: its decimal digits, 0 when empty.
std::int32_t KlubEntryValue(const std::string& entry);

// The keypad state as at power-on (a fresh run; tests).
void ResetKlubKeypadState();
