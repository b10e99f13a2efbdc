// The engine's shared state, at its load-time defaults.
#include "engine/Variables.h"

namespace vx {

EngineSettings Settings;
GLCapabilities Caps;
RunState Engine;
InputState Input;
std::vector<EngineTimer> Timers;

}  // namespace vx
