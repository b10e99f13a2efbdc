#pragma once
// Stand-ins for values the start-up and the receiver link set (branch m2): the console's tuning
// values beside ConX, the version text, the briefing panel's mode and the receiver-window flag.
// Defined in pending_m2.cpp until that branch lands.
#include <atomic>
#include <cstdint>
#include <string>

extern std::int32_t ConY, ConZ, ConA, ConB, ConC;  // console "y", "z", "a", "b", "c"
extern std::string VersionText;                    // shown at the bottom left
extern std::uint8_t BriefingMode;                  // 0 no panel, 1 briefing, 2 station timetable
extern std::atomic<std::uint8_t> ReceiverPresent;  // 1 while the receiver window exists
