/*
 * Keeps one table row per known type code and lets each unit fill its row with function pointers.
 * Registration finds the row by code, refuses it if a role is already set, and otherwise copies
 * the unit in. Lookups scan the same table and return a pointer into it, which stays valid because
 * the table never resizes.
 */
#include "sim/core/loco_units.h"

#include <string>

#include "sim/core/reg_table.h"

namespace {

// Built on first use: units register from static objects of their own libraries, whose order
// of construction is not known.
std::array<TLocoUnit, LocoUnitCount> MakeLocoUnitTable() {
  struct Row {
    std::uint16_t code;
    const char* folder;
    bool sectionWithoutAlphaTest;  // the frame switches alpha testing off before the unit's sections
  };
  // A row too many fails to compile, but a missing one would leave a zero code and a null folder.
  static constexpr Row kRows[LocoUnitCount] = {
      {812, "chs8", true},   {822, "chs7", true},     {882, "vl82", false},   {880, "vl80t", false},
      {523, "chs4", false},  {524, "chs4kvr", false}, {621, "chs4t", false},  {2070, "tep70", false},
      {1462, "m62", false},  {21014, "te10u", true},  {3154, "ed4m", false},  {3159, "ed9m", false},
      {23152, "es5k", true}, {343, "chs2k", false},   {31714, "ep1m", false}, {811, "vl11m", false},
  };
  std::array<TLocoUnit, LocoUnitCount> table{};
  for (int i = 0; i < LocoUnitCount; ++i) {
    table[i].TypeCode = kRows[i].code;
    table[i].Folder = kRows[i].folder;
    table[i].SectionWithoutAlphaTest = kRows[i].sectionWithoutAlphaTest;
  }
  return table;
}

// Decides whether a row is taken. A role added to TLocoUnit must be tested here too, or a unit
// with only that role could be overwritten.
bool HasAnyRole(const TLocoUnit& u) {
  return u.Load || u.Free || u.MakeReady || u.HandleInput || u.StepEverySecond || u.StepEquipment || u.StepPneumatics ||
         u.StepOutputs || u.RenderDisplay[0] || u.RenderDisplay[1] || u.DrawCars || u.DrawSection || u.DrawCab ||
         u.DrawOverlay || u.DrawSchemeOverlay;
}

}  // namespace

std::array<TLocoUnit, LocoUnitCount>& LocoUnits() {
  static std::array<TLocoUnit, LocoUnitCount> table = MakeLocoUnitTable();
  return table;
}

const TLocoUnit* FindLocoUnit(std::uint16_t typeCode) {
  for (const TLocoUnit& row : LocoUnits())
    if (row.TypeCode == typeCode) return &row;
  return nullptr;
}

bool RegisterLocoUnit(const TLocoUnit& unit) {
  for (TLocoUnit& row : LocoUnits()) {
    if (row.TypeCode != unit.TypeCode) continue;
    if (HasAnyRole(row)) {
      ReportRefusedRegistration("locomotive unit " + std::to_string(unit.TypeCode) + " (registered twice)");
      return false;
    }
    // The whole-row assignment below replaces these two as well, so the table's values are saved
    // first and put back.
    const char* folder = row.Folder;
    const bool withoutAlphaTest = row.SectionWithoutAlphaTest;
    row = unit;
    row.Folder = folder;
    row.SectionWithoutAlphaTest = withoutAlphaTest;
    return true;
  }
  ReportRefusedRegistration("locomotive unit " + std::to_string(unit.TypeCode) + " (no such type code)");
  return false;
}
