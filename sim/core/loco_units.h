#pragma once
// The roles of the locomotive units. The simulator runs one unit, chosen by the type code
// LocomotiveType; the main program reaches it only through these roles. Each unit fills its row
// from its own folder (sim/locos/<unit>/) with a LocoUnitRegistrar; a role it leaves empty is
// skipped by every dispatcher.
//
//   static const LocoUnitRegistrar kChs4{{.TypeCode = 523, .Load = &Chs4Load, .Free = &Chs4Free}};
#include <array>
#include <cstdint>

using TLocoProc = void (*)();
using TLocoSectionProc = void (*)(std::int32_t section);

inline constexpr int LocoUnitCount = 16;
// The most cab displays one unit renders into textures (the ChS2K has two monitors).
inline constexpr int MaxLocoRenderDisplays = 2;

struct TLocoUnit {
  std::uint16_t TypeCode = 0;
  const char* Folder = nullptr;  // the unit's folder under sim/locos; set by the table, not the unit

  // Window thread: once at start-up, once at shutdown, on demand, every tick of the input.
  TLocoProc Load = nullptr;
  TLocoProc Free = nullptr;
  TLocoProc MakeReady = nullptr;
  TLocoProc HandleInput = nullptr;

  // Simulation thread: step A, the start of step B, step B after the score, step C.
  TLocoProc StepEverySecond = nullptr;
  TLocoProc StepEquipment = nullptr;
  TLocoProc StepPneumatics = nullptr;
  TLocoProc StepOutputs = nullptr;

  // Frame: cab displays rendered into textures, in this order, each under the same gate.
  std::array<TLocoProc, MaxLocoRenderDisplays> RenderDisplay{};
  TLocoProc DrawCars = nullptr;            // after the train's cars (multiple units)
  TLocoSectionProc DrawSection = nullptr;  // one section in its local frame
  bool SectionWithoutAlphaTest = false;    // alpha testing is switched off before DrawSection (set by the table)
  TLocoProc DrawCab = nullptr;             // the cab interior, inside its own object block
  TLocoProc DrawOverlay = nullptr;         // 2D extras in the frame's 2D pass
  TLocoProc DrawSchemeOverlay = nullptr;   // after the circuit-diagram viewer
};

// The sixteen rows, in the order the dispatch has always tested the codes: 812, 822, 882, 880,
// 523, 524, 621, 2070, 1462, 21014, 3154, 3159, 23152, 343, 31714, 811. Rows keep their code and
// folder and whether the frame draws their sections without alpha testing; the roles are what the
// units registered.
std::array<TLocoUnit, LocoUnitCount>& LocoUnits();

// The row of a type code, or nullptr for a code that names no unit.
const TLocoUnit* FindLocoUnit(std::uint16_t typeCode);

// Fills the row of unit.TypeCode with the unit's roles. A code that names no unit, or a row that
// a unit already filled, is refused with a message on standard error; false then.
bool RegisterLocoUnit(const TLocoUnit& unit);

// Registers a unit while the program's static objects are built.
struct LocoUnitRegistrar {
  explicit LocoUnitRegistrar(const TLocoUnit& unit) { RegisterLocoUnit(unit); }
};
