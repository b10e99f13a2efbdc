#pragma once
#include <cstdint>

// The novice's hint line of the direct-current units (ChS7, ChS2K, VL11M): the last rule that
// applies names what to do next, then the common hints have their say. The unit reads its own
// switches into the state; the rest (valves, reverser, signal, key cock, speed) is the program's.
struct DcUnitHintState {
  std::uint32_t EpkKeyId = 0;
  std::int32_t FanSwitch = 0;
  std::int32_t Compressor1Switch = 0;  // a unit with one compressor switch gives 1
  std::int32_t Compressor2Switch = 0;
  bool BreakerClosed = false;
  float Pantograph1Target = 0.0f;
  float Pantograph2Target = 0.0f;
  // The keys that close the breaker (a unit with an "on" button names it too).
  const char* BreakerKeys = " Shift+P";
  // A unit whose pantographs are raised through one master switch asks for them in one rule
  // with these keys while none is commanded up, in place of the two targets' rules.
  const char* PantographKeys = nullptr;
  bool PantographsDown = false;
};

// `whiteSpeed` and `keyName` go to the common hints as the unit's own.
void BuildDcUnitHintLine(const DcUnitHintState& unit, std::int32_t whiteSpeed, const char* keyName);
