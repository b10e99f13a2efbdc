// The ChS4's air system and breakers as the load declares them.
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/chs4/chs4_panels.h"
#include "sim/locos/shared/chs4_family_load.h"
#include "sim/locos/shared/panel_load.h"

void Chs4BuildPneumatics() {
  Chs4FamilyBuildPneumatics(&Chs4LineVoltmeter);
}

void Chs4RegisterBreakers() {
  RegisterPanelBreakers(Chs4Breakers);
}
