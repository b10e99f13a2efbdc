#pragma once
// Circuit tables: the electrical circuits of the loaded locomotive as data. Each unit registers
// its elements, links, diagram sheets and their drawing, labels, terminal pins, fault candidates
// and heating elements at load time; the evaluation and the scheme viewer use them afterwards.
//
// Tables are 1-based; element 0 is the placeholder record that every unregistered id resolves
// to (the evaluation may read and write it like any element). Counts are separate globals.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/reg_table.h"

// Highest id the element, coil, control and breaker maps cover.
inline constexpr std::int32_t MaxCircuitId = 9'900'000;
// Highest id of a heating element.
inline constexpr std::int32_t MaxThermalElementId = 2'000'000;
// Element indexes are stored in signed 16-bit maps.
inline constexpr std::int32_t MaxCircuitElements = 32'767;
// Number of control positions an element keeps a contact flag for: -2..9.
inline constexpr int MinControlPosition = -2;
inline constexpr int MaxControlPosition = 9;

struct TCircuitElement {
  std::uint32_t Id;
  std::int8_t Potential;                           // 1 while energised
  std::uint8_t Flow;                               // 2 toward the return, 1 a working load
  std::uint8_t Load;                               // non-zero for a consumer; 100 for a breaker's element
  std::uint8_t Contact;                            // 1 closed, 0 open
  std::int32_t ParentId;                           // feeding element; 0 or below: relay output driven by -ParentId
  std::uint32_t TimerId;                           // coil whose current closes this contact
  std::uint32_t InverseTimerId;                    // coil whose current opens this contact
  std::uint8_t ClickGain;                          // relay click loudness in tenths; 0 silent
  std::uint32_t ControlId;                         // cab control whose position sets the contact
  std::array<std::uint8_t, 12> ContactAtPosition;  // positions -2..9
  std::uint8_t ClickMuted;                         // non-zero: no relay click (set by the panel-switch handling)

  // Flag byte of a control position; positions outside -2..9 have none.
  std::uint8_t* PositionFlag(int position) {
    if (position < MinControlPosition || position > MaxControlPosition) return nullptr;
    return &ContactAtPosition[static_cast<std::size_t>(position - MinControlPosition)];
  }
};

inline RegTable<TCircuitElement> CircuitElements;
inline std::int32_t CircuitElementCount = 0;
// Changes whenever an element or a link is registered or the tables are emptied, so code that
// keeps resolved element indexes knows when to resolve them again.
inline std::uint32_t CircuitTablesVersion = 0;
// Table index of the element with each id 0..MaxCircuitId (0 = none). Static and zero-filled:
// only the pages of ids actually registered are ever touched.
extern std::int16_t CircuitElementIndex[MaxCircuitId + 1];

// Index of the element with this id; 0 (the placeholder) for unregistered or out-of-range ids.
inline std::int32_t ElementIndexOf(std::int64_t id) {
  if (id < 0 || id > MaxCircuitId) return 0;
  return CircuitElementIndex[id];
}
// The element with this id, or the placeholder record 0.
inline TCircuitElement& ElementById(std::int64_t id) {
  return CircuitElements[ElementIndexOf(id)];
}

// Relay timing of a coil, by the coil's id. Written by the units and the circuit-description
// loader; counted by the evaluation.
struct TElementTimer {
  std::int16_t Limit;  // above 0: release delay, below 0: pick-up delay, in evaluation passes
  std::int16_t Counter;
  std::uint32_t LinkedId;  // an element that must be energised for the timed contact to act
};
extern TElementTimer ElementTimers[MaxCircuitId + 1];

struct TCircuitLink {
  std::uint32_t IdA;
  std::uint32_t IdB;
  std::uint8_t Flag;  // 1 one-way (IdA to IdB), 0 two-way
};
inline RegTable<TCircuitLink> CircuitLinks;
inline std::int32_t CircuitLinkCount = 0;

// Element index ranges that the evaluation sweeps once more after its full sweeps.
struct TCircuitBlock {
  std::int16_t FirstIndex;
  std::int16_t LastIndex;
};
inline constexpr int MaxCircuitBlocks = 10;
inline std::array<TCircuitBlock, MaxCircuitBlocks + 1> CircuitBlocks{};  // 1..10
inline std::int8_t CircuitBlockCount = 0;

struct TSchemeLine {
  std::uint32_t OwnerId;
  std::uint8_t Kind;  // 0/1 contact blade open/closed, 2 wire, 3..6 symbols
  std::uint8_t Sheet;
  std::uint16_t X1, Y1, X2, Y2;
  std::uint32_t Color;  // state colour of the last settled frame; written only by the diagram viewer
};
inline RegTable<TSchemeLine> SchemeLines;
inline std::int32_t SchemeLineCount = 0;

inline constexpr std::size_t SchemeNameMaxLength = 25;

struct TSchemeSheet {
  std::uint16_t Texture;
  std::int16_t OriginX, OriginY;
  std::uint16_t Width, Height;
  std::string Name;  // at most 25 characters
  float Zoom;
};
inline RegTable<TSchemeSheet> SchemeSheets;
inline std::int32_t SchemeSheetCount = 0;

struct TSchemeLabel {
  std::uint8_t Sheet;
  std::uint16_t X1, Y1, X2, Y2;
  std::string Name;  // at most 25 characters
};
inline RegTable<TSchemeLabel> SchemeLabels;
inline std::int16_t SchemeLabelCount = 0;

struct TTerminalPin {
  std::uint16_t X, Y;  // relative to the page origin
  std::uint32_t ElementId;
  std::uint8_t Radius;
  std::uint8_t Page;
};
inline RegTable<TTerminalPin> TerminalPins;
inline std::int32_t TerminalPinCount = 0;

struct TFaultCandidate {
  std::uint32_t ElementId;
  std::uint8_t Kind;  // 0, 1 or 2
};
inline RegTable<TFaultCandidate> FaultCandidates;
inline std::uint16_t FaultCandidateCount = 0;

struct TPendingFault {
  std::uint8_t Kind;  // 0: the element's contact opens when the fault fires
  std::uint32_t ElementId;
  std::uint16_t Delay;  // seconds until it fires
};
// Faults are scheduled from both threads: every access to PendingFaults and PendingFaultCount
// holds PendingFaultsMutex. 1-based while not empty; emptied entirely by ClearFaults.
inline std::mutex PendingFaultsMutex;
inline std::vector<TPendingFault> PendingFaults;
inline std::int32_t PendingFaultCount = 0;

struct TThermalElement {
  std::uint8_t Page;
  std::uint16_t X1, X2, Y1, Y2;
  float Temperature;  // overheated at 100
  float HeatRate;
  float CoolRate;
  std::uint8_t State;  // 0 normal, 1 tripped, 2 cooling down
  std::uint32_t ElementId;
  std::uint8_t* Fan;  // the fan's state byte; cools while it is 1
};
inline RegTable<TThermalElement> ThermalElements;
inline std::int16_t ThermalElementCount = 0;
extern std::int16_t ThermalElementIndex[MaxThermalElementId + 1];

void RegisterCircuitElement(std::uint32_t Id, std::int32_t ParentId, std::uint8_t Load, std::uint8_t Contact,
                            std::uint32_t TimerId, std::uint32_t InverseTimerId, std::uint8_t ClickGain,
                            std::uint32_t ControlId);
void AddCircuitLink(std::uint32_t IdA, std::uint32_t IdB, std::uint8_t Flag);
void AddSchemeLine(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                   std::uint16_t Y2, std::uint8_t Kind);
void AddSchemeLineKind0(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                        std::uint16_t Y2);
void AddSchemeLineKind1(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                        std::uint16_t Y2);
void AddSchemeLineKind3(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                        std::uint16_t Y2);
void AddSchemeLineKind4(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                        std::uint16_t Y2);
void AddSchemeLineKind5(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                        std::uint16_t Y2);
void AddSchemeLineKind6(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                        std::uint16_t Y2);
// FileName and Name are Windows-1251 text.
void RegisterSchemeSheet(std::string_view FileName, std::string_view Name);
void RegisterSchemeLabel(std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2, std::uint16_t Y2,
                         std::string_view Name);
void AddTerminalPin(std::uint16_t X, std::uint16_t Y, std::uint32_t ElementId, std::uint8_t Page, std::uint8_t Radius);
void AddFaultCandidate(std::uint32_t ElementId, std::uint8_t Kind);
void ScheduleFault(std::uint32_t ElementId, std::uint8_t Kind, std::uint16_t Delay);
void ClearFaults();
void RegisterThermalElement(std::uint8_t Page, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2, std::uint16_t Y2,
                            float HeatRate, float CoolRate, std::uint32_t ElementId, std::uint8_t* Fan);

// Empties every circuit table and clears the map entries it had set (a fresh load; tests).
void ResetCircuitTables();
