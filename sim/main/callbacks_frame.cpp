// The draw callback. For now a frame shows the screen the engine has cleared; the frame sequence
// proper fills it. The process callback is in process_tick.cpp.
#include "sim/main/callbacks.h"

void EngineDrawProc() {}
