// The draw and process callbacks. For now a frame shows the screen the engine has cleared and
// a tick does nothing; the frame sequence and the process tick proper fill them.
#include "sim/main/callbacks.h"

void EngineDrawProc() {}

void EngineProcessProc() {}
