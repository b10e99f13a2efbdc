/*
 * Forwards each role of the program to a function pointer in one locomotive row held privately
 * here. SelectLocoUnit fills that row and the other functions only read it, so a role called
 * before the selection does nothing.
 */
#include "sim/main/loco_dispatch.h"

namespace {

// A copy, so the row stays as chosen whatever happens to the table or the type code later.
TLocoUnit g_current{};

// An empty pointer marks a role the row does not fill.
inline void Call(TLocoProc proc) {
  if (proc) proc();
}

}  // namespace

void SelectLocoUnit(std::uint16_t typeCode) {
  const TLocoUnit* row = FindLocoUnit(typeCode);
  g_current = row ? *row : TLocoUnit{};
}

const TLocoUnit& CurrentLocoUnit() {
  return g_current;
}

void MakeLocoReady() {
  Call(g_current.MakeReady);
}
void LoadLocoUnit() {
  Call(g_current.Load);
}
void FreeLocoUnit() {
  Call(g_current.Free);
}
void LocoHandleInput() {
  Call(g_current.HandleInput);
}

void LocoStepEverySecond() {
  Call(g_current.StepEverySecond);
}
void LocoStepEquipment() {
  Call(g_current.StepEquipment);
}
void LocoStepPneumatics() {
  Call(g_current.StepPneumatics);
}
void LocoStepOutputs() {
  Call(g_current.StepOutputs);
}

// The gate is asked only for filled display slots, and a null gate renders nothing.
void LocoRenderDisplays(bool (*gate)()) {
  for (TLocoProc display : g_current.RenderDisplay)
    if (display && gate && gate()) display();
}

void LocoDrawCars() {
  Call(g_current.DrawCars);
}

void LocoDrawSection(std::int32_t section, void (*alphaTestOff)()) {
  if (!g_current.DrawSection) return;
  // Runs only once a draw function is known to exist, so the alpha-test state is not changed for
  // nothing.
  if (g_current.SectionWithoutAlphaTest && alphaTestOff) alphaTestOff();
  g_current.DrawSection(section);
}

void LocoDrawCab() {
  Call(g_current.DrawCab);
}
void LocoDrawOverlay() {
  Call(g_current.DrawOverlay);
}
void LocoDrawSchemeOverlay() {
  Call(g_current.DrawSchemeOverlay);
}
