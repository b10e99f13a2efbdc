#pragma once
// Stand-ins for values of the start-up and receiver-link branch (m2) that the input step reads
// or sets. Declared with their real names and defined in pending_m2.cpp until that branch lands.
#include <cstdint>
#include <string>

extern std::int32_t ConY, ConZ, ConA, ConB, ConC;  // tuning values beside ConX (HudMode 2..6)
extern std::uint8_t BriefingMode;                  // F2: 0 none, 1 briefing, 2 timetable
extern std::uint8_t ReceiverPresent;               // 1 while the receiver window exists
extern std::string ReceiverMode;                   // "d9", "k2" or "kz"; empty before the first text
