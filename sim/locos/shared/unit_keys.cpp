#include "sim/locos/shared/unit_keys.h"

#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"

bool UnitKeyHeld(int vk) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(vk) != 0;
}

std::int32_t KeyRepeatLeft() {
  return orv::Shared(KeyRepeatDelay);
}

void HoldKeyRepeat(std::int32_t ticks) {
  orv::SetShared(KeyRepeatDelay, ticks);
}

float LeadController() {
  return orv::Shared(LocoSections[1].ControllerPosition);
}

void SetLeadController(float notch) {
  orv::SetShared(LocoSections[1].ControllerPosition, notch);
}
