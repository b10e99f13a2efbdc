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
  };
  static constexpr Row kRows[LocoUnitCount] = {
      {812, "chs8"},   {822, "chs7"},   {882, "vl82"},   {880, "vl80t"},   {523, "chs4"},  {524, "chs4kvr"},
      {621, "chs4t"},  {2070, "tep70"}, {1462, "m62"},   {21014, "te10u"}, {3154, "ed4m"}, {3159, "ed9m"},
      {23152, "es5k"}, {343, "chs2k"},  {31714, "ep1m"}, {811, "vl11m"},
  };
  std::array<TLocoUnit, LocoUnitCount> table{};
  for (int i = 0; i < LocoUnitCount; ++i) {
    table[i].TypeCode = kRows[i].code;
    table[i].Folder = kRows[i].folder;
  }
  return table;
}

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
    const char* folder = row.Folder;
    row = unit;
    row.Folder = folder;
    return true;
  }
  ReportRefusedRegistration("locomotive unit " + std::to_string(unit.TypeCode) + " (no such type code)");
  return false;
}
