#pragma once
// The speed-recorder tape's data lines. The start-up opens the tape file and writes its header,
// the shut-down writes its closing lines; between them the process tick calls WriteTapeLine,
// which adds a data line whenever a recorded value changes (or one is requested) and a score
// line whenever the score changes. Window thread only.
#include <cstdint>
#include <cstdio>
#include <string_view>

// The open tape file; nullptr while no tape is written.
inline std::FILE* TapeFile = nullptr;
// 1 asks for a data line in the next call (Tab, a change of the speed limit); cleared by the line.
inline std::uint8_t TapeLineRequest = 0;
// Added to the path written on the tape, metres (Tab adds 500).
inline double TapePositionOffset = 0;

// The values of the last data line written.
struct TTapeLast {
  double Path = 0;  // metres
  std::int16_t Speed = 0;
  std::int16_t Limit = 0;
  std::uint8_t Epk = 0;
  std::int8_t Lamp = 0;
  std::int32_t Clock = 0;  // seconds of the day
  float Pressure = 0;
  std::int8_t Joints = 0;
};
inline TTapeLast TapeLast;
inline std::int32_t LastTapeScore = 0;

void WriteTapeLine();

// Writes one line with its CR LF end. A write that fails closes the tape and puts one line on
// the error list; the run goes on without a tape. False when nothing could be written.
bool WriteTapeText(std::string_view line);

// Closes the tape (if open) and clears the recorded values (a fresh run; tests).
void ResetTape();
