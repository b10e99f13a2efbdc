// Empty stand-ins: the keypad-code branch (m7) builds these.
#include "sim/main/pending_m7.h"

std::string EventCodeText;
std::string FaultCodeText;
