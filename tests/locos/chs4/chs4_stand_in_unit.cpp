#include "tests/locos/chs4/chs4_stand_in_unit.h"

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4/chs4_scheme.h"

namespace orvtest::chs4 {
namespace {

LogicStandIn g_logic;

void Load() {
  // A fresh object here keeps one load's state from reaching the next.
  g_logic = LogicStandIn{};
  Chs4BuildScheme();
  ElementById(6).Contact = 0;  // the load opens the main switch
  for (const ControlStart& c : kControls) RegisterCabControl(c.Id, c.Position, 0, c.Max, 0, 0, 0, 1.0f);
  for (std::uint32_t id : kBreakerElements) RegisterBreaker(id, 0, 0, 1, 3, 1, 1.0f);
  Chs4AddTerminalPins();
  Chs4AddFaultCandidates();
  // The battery and the charger; the stand-in raises the pantographs itself.
  AddLocoSection(2, 809, 80312, 5'760'000, 0, 0);
}

void StepEquipment() {
  g_logic.CatenaryKv = orv::Shared(CatenaryVoltage);
  g_logic.BeforePass();
}

void StepPneumatics() {
  g_logic.AfterPass();
}

}  // namespace

const TLocoUnit& StandInUnit() {
  static const TLocoUnit unit = [] {
    TLocoUnit u;
    u.Folder = "chs4";
    u.Load = &Load;
    u.StepEquipment = &StepEquipment;
    u.StepPneumatics = &StepPneumatics;
    return u;
  }();
  return unit;
}

LogicStandIn& StandInLogic() {
  return g_logic;
}

}  // namespace orvtest::chs4
