#pragma once
// State of the integrated cab safety device's keypad: display mode, entries, messages and service
// switches. Set by the keypad, read by the device's logic and displays; start values as at power-on.
#include <cstdint>
#include <string>

#include "sim/core/shared_text.h"

inline std::int8_t KlubDisplayMode = 0;  // 0 train mode, 1 shunting; 2..4 (from start-up) read as train mode
inline std::int8_t KlubEntryStep = 0;    // 0 none, 1-9 silent, 10-14 train data, 20-21 track data, 30-31 commands
inline std::string KlubEntryText;        // digits typed (at most 5), or the next signal's name
inline std::string KlubPromptText;
inline std::string KlubDistanceText;
// The device's message line; written by the keypad and by the device logic of the simulation
// thread, read by the displays.
inline SharedText KlubMessage;
inline std::int16_t KlubTrainLength = 0;  // metres
inline std::uint8_t KlubTrackNumber = 0;
inline std::uint8_t KlubEntryState = 255;  // track sign: 1 correct, 0 wrong, 255 not entered
inline std::uint8_t KlubTrackDataValid = 0;
inline std::uint8_t KlubShowCylinderPressure = 0;
inline std::uint8_t KlubPressureInPascal = 0;
inline std::uint8_t KlubClockHold = 0;
inline std::uint8_t KlubForcedWhite = 0;
inline std::uint8_t KlubWhiteSpeedEnabled = 0;
inline std::uint16_t KlubWhiteSpeed = 40;   // km/h allowed on the white lamp
inline std::uint16_t KlubBrightness = 255;  // alpha of the display texts: 63, 127, 191 or 255
// Carrier frequency of the cab-signal receiver in Hz (25, 50 or 75).
inline std::int8_t AlsnFrequency = 25;
// Path coordinate of the last step of the white-lamp countdown of the device logic, metres.
inline float KlubWhiteCountdownCoordinate = 0;
