// Stand-ins: the start-up and receiver-link branch (m2) builds these values.
#include "sim/main/pending_m2.h"

std::int32_t ConY = 0, ConZ = 0, ConA = 0, ConB = 0, ConC = 0;
std::uint8_t BriefingMode = 0;
std::uint8_t ReceiverPresent = 0;
std::string ReceiverMode;
