#pragma once
#include <cstdint>

// The novice's hint line of the direct-current passenger units (ChS7, ChS2K): the last rule that
// applies names what to do next, then the common hints have their say. The unit reads its own
// switches into the state; the rest (valves, reverser, signal, key cock, speed) is the program's.
struct DcUnitHintState {
  std::uint32_t EpkKeyId = 0;
  std::int32_t FanSwitch = 0;
  std::int32_t Compressor1Switch = 0;
  std::int32_t Compressor2Switch = 0;
  bool BreakerClosed = false;
  float Pantograph1Target = 0.0f;
  float Pantograph2Target = 0.0f;
};

// `whiteSpeed` and `keyName` go to the common hints as the unit's own.
void BuildDcUnitHintLine(const DcUnitHintState& unit, std::int32_t whiteSpeed, const char* keyName);
