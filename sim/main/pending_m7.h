#pragma once
// Stand-ins for the texts of the keypad codes being typed (branch m7); the diagnostic lines show
// them. Defined in pending_m7.cpp until that branch lands.
#include <string>

extern std::string EventCodeText;  // Ctrl + numeric keypad event code being typed
extern std::string FaultCodeText;  // fault element id being typed
