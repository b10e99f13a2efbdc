#pragma once
// State of the integrated cab safety device's keypad: display mode, entries, messages and service
// switches. Set by the keypad, read by the device's logic and displays; start values as at power-on.
#include <cstdint>
#include <string>

inline std::int8_t KlubDisplayMode = 0;  // 0 train mode, 1 shunting; 2..4 (from start-up) read as train mode
inline std::int8_t KlubEntryStep = 0;    // 0 none, 1-9 silent, 10-14 train data, 20-21 track data, 30-31 commands
inline std::string KlubEntryText;        // digits typed (at most 5), or the next signal's name
inline std::string KlubPromptText;
inline std::string KlubDistanceText;
inline std::string KlubMessage;
inline std::int16_t KlubTrainLength = 0;  // metres
inline std::uint8_t KlubTrackNumber = 0;
inline std::uint8_t KlubEntryState = 255;  // track sign: 1 correct, 0 wrong, 255 not entered
inline std::uint8_t KlubTrackDataValid = 0;
inline std::uint8_t KlubShowCylinderPressure = 0;
inline std::uint8_t KlubPressureInPascal = 0;
inline std::uint8_t KlubClockHold = 0;
inline std::uint8_t KlubForcedWhite = 0;
inline std::uint8_t KlubWhiteSpeedEnabled = 0;
inline std::uint16_t KlubWhiteSpeed = 40;  // km/h allowed on the white lamp
