/*
 * Fills and empties the global tables of circuit elements, links, scheme drawings, terminal pins,
 * faults and thermal elements. A registration first asks RoomForOneMore, then raises the table's
 * count and appends, so the count is also the index of the newest entry; numbering starts at 1 and
 * leaves 0 to mean none. Two arrays map ids back to these indexes and must change together with
 * their tables. Pending faults are handled under a mutex, and ResetCircuitTables returns the
 * tables to empty.
 */
#include "sim/core/circuits.h"

#include <cstdlib>
#include <string>

#include "sim/core/resources.h"

// Indexed by id, with 0 for an id that has no element. The extra entry makes MaxCircuitId itself a
// valid subscript.
std::int16_t CircuitElementIndex[MaxCircuitId + 1];
TElementTimer ElementTimers[MaxCircuitId + 1];
std::int16_t ThermalElementIndex[MaxThermalElementId + 1];

namespace {

// Cuts by bytes and returns a shorter text whole. In a one-byte encoding such as Windows-1251 this
// cannot split a character.
std::string Cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, max));
}

}  // namespace

void RegisterCircuitElement(std::uint32_t Id, std::int32_t ParentId, std::uint8_t Load, std::uint8_t Contact,
                            std::uint32_t TimerId, std::uint32_t InverseTimerId, std::uint8_t ClickGain,
                            std::uint32_t ControlId) {
  // Tested before anything changes, since the id is used below as a subscript of
  // CircuitElementIndex.
  if (Id > static_cast<std::uint32_t>(MaxCircuitId)) {
    ReportRefusedRegistration("circuit element " + std::to_string(Id) + " is beyond the highest id " +
                              std::to_string(MaxCircuitId));
    return;
  }
  if (!RoomForOneMore(CircuitElementCount, MaxCircuitElements, "CircuitElements")) return;
  ++CircuitElementCount;
  TCircuitElement& e = CircuitElements.Append();
  e.Id = Id;
  e.ParentId = ParentId;
  e.Load = Load;
  // Folds any nonzero value to 1, so a Contact of 5 is stored as 1.
  e.Contact = Contact > 1 ? 1 : Contact;
  e.TimerId = TimerId;
  e.InverseTimerId = InverseTimerId;
  e.ClickGain = ClickGain;
  e.ControlId = ControlId;
  // A repeated id is not refused: the older element stays in the table, but lookup by id now finds
  // the new one.
  CircuitElementIndex[Id] = static_cast<std::int16_t>(CircuitElementCount);
  ++CircuitTablesVersion;
}

void AddCircuitLink(std::uint32_t IdA, std::uint32_t IdB, std::uint8_t Flag) {
  if (!RoomForOneMore(CircuitLinkCount, INT32_MAX, "CircuitLinks")) return;
  ++CircuitLinkCount;
  TCircuitLink& l = CircuitLinks.Append();
  l.IdA = IdA;
  l.IdB = IdB;
  // The return node only ever takes current; it never feeds potential back.
  l.Flag = IdB == 999 ? 1 : Flag;
  ++CircuitTablesVersion;
}

void AddSchemeLine(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                   std::uint16_t Y2, std::uint8_t Kind) {
  if (!RoomForOneMore(SchemeLineCount, INT32_MAX, "SchemeLines")) return;
  ++SchemeLineCount;
  TSchemeLine& l = SchemeLines.Append();
  l.OwnerId = OwnerId;
  l.Kind = Kind;
  l.Sheet = Sheet;
  l.X1 = X1;
  l.Y1 = Y1;
  l.X2 = X2;
  l.Y2 = Y2;
}

// Defines one function per kind with the number fixed: 3 gives AddSchemeLineKind3, which passes 3
// as Kind. There is none for kind 2, which has to go through AddSchemeLine.
#define ORV_SCHEME_LINE_KIND(kind)                                                                            \
  void AddSchemeLineKind##kind(std::uint32_t OwnerId, std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, \
                               std::uint16_t X2, std::uint16_t Y2) {                                          \
    AddSchemeLine(OwnerId, Sheet, X1, Y1, X2, Y2, kind);                                                      \
  }
ORV_SCHEME_LINE_KIND(0)
ORV_SCHEME_LINE_KIND(1)
ORV_SCHEME_LINE_KIND(3)
ORV_SCHEME_LINE_KIND(4)
ORV_SCHEME_LINE_KIND(5)
ORV_SCHEME_LINE_KIND(6)
#undef ORV_SCHEME_LINE_KIND

void RegisterSchemeSheet(std::string_view FileName, std::string_view Name) {
  if (!RoomForOneMore(SchemeSheetCount, INT32_MAX, "SchemeSheets")) return;
  std::uint16_t texture = 0;
  // Without a file name the sheet takes the texture of the one before it; a first sheet without a
  // name keeps texture 0.
  if (!FileName.empty()) {
    texture = LoadTableTexture(FileName, NoColorKey);
  } else if (SchemeSheetCount >= 1) {
    // Several sheets may share one picture (e.g. both sections of a locomotive).
    texture = SchemeSheets[SchemeSheetCount].Texture;
  }
  // Raised only now, because the lookup above needs the old count to find the previous sheet.
  ++SchemeSheetCount;
  TSchemeSheet& s = SchemeSheets.Append();
  s.Texture = texture;
  const TextureSize size = GetTableTextureSize(texture);
  s.Width = size.Width;
  s.Height = size.Height;
  s.Name = Cut(Name, SchemeNameMaxLength);
  s.Zoom = 1.0f;
}

void RegisterSchemeLabel(std::uint8_t Sheet, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2, std::uint16_t Y2,
                         std::string_view Name) {
  if (!RoomForOneMore(SchemeLabelCount, INT16_MAX, "SchemeLabels")) return;
  ++SchemeLabelCount;
  TSchemeLabel& l = SchemeLabels.Append();
  l.Sheet = Sheet;
  l.X1 = X1;
  l.Y1 = Y1;
  l.X2 = X2;
  l.Y2 = Y2;
  l.Name = Cut(Name, SchemeNameMaxLength);
}

// The element id is stored as given, without a lookup; 0 is what a dead terminal passes.
void AddTerminalPin(std::uint16_t X, std::uint16_t Y, std::uint32_t ElementId, std::uint8_t Page, std::uint8_t Radius) {
  if (!RoomForOneMore(TerminalPinCount, INT32_MAX, "TerminalPins")) return;
  ++TerminalPinCount;
  TTerminalPin& p = TerminalPins.Append();
  p.X = X;
  p.Y = Y;
  p.ElementId = ElementId;
  p.Radius = Radius;
  p.Page = Page;
}

void AddFaultCandidate(std::uint32_t ElementId, std::uint8_t Kind) {
  if (!RoomForOneMore(FaultCandidateCount, UINT16_MAX, "FaultCandidates")) return;
  ++FaultCandidateCount;
  TFaultCandidate& f = FaultCandidates.Append();
  f.ElementId = ElementId;
  f.Kind = Kind;
}

void ScheduleFault(std::uint32_t ElementId, std::uint8_t Kind, std::uint16_t Delay) {
  std::lock_guard<std::mutex> lock(PendingFaultsMutex);
  if (!RoomForOneMore(PendingFaultCount, INT32_MAX, "PendingFaults")) return;
  ++PendingFaultCount;
  // Entry 0 stays unused, as in the other tables: the first fault resizes to 2 and is written at
  // index 1.
  PendingFaults.resize(static_cast<std::size_t>(PendingFaultCount) + 1);
  TPendingFault& f = PendingFaults[static_cast<std::size_t>(PendingFaultCount)];
  f.Kind = Kind;
  f.ElementId = ElementId;
  f.Delay = Delay;
}

void ClearFaults() {
  {
    std::lock_guard<std::mutex> lock(PendingFaultsMutex);
    for (std::int32_t i = 1; i <= PendingFaultCount; ++i) {
      const TPendingFault& f = PendingFaults[static_cast<std::size_t>(i)];
      // Only kind 0 is undone on the element, and Contact becomes 1 whatever it was before the
      // fault. Other kinds are just dropped from the list.
      if (f.Kind == 0) ElementById(f.ElementId).Contact = 1;
    }
    PendingFaultCount = 0;
    PendingFaults.clear();
  }
  for (std::int32_t i = 1; i <= ThermalElementCount; ++i) {
    TThermalElement& t = ThermalElements[static_cast<std::size_t>(i)];
    // Other states are left as they are.
    if (t.State == 1 || t.State == 2) t.State = 0;
  }
}

// Keeps the Fan pointer itself, so what it points to must outlive the table entry. If an element
// id is registered twice, ThermalElementIndex leads to the later entry.
void RegisterThermalElement(std::uint8_t Page, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2, std::uint16_t Y2,
                            float HeatRate, float CoolRate, std::uint32_t ElementId, std::uint8_t* Fan) {
  if (ElementId > static_cast<std::uint32_t>(MaxThermalElementId)) {
    ReportRefusedRegistration("thermal element on element " + std::to_string(ElementId) + " is beyond the highest id " +
                              std::to_string(MaxThermalElementId));
    return;
  }
  if (!RoomForOneMore(ThermalElementCount, INT16_MAX, "ThermalElements")) return;
  ++ThermalElementCount;
  TThermalElement& t = ThermalElements.Append();
  t.Page = Page;
  t.X1 = X1;
  t.X2 = X2;
  t.Y1 = Y1;
  t.Y2 = Y2;
  t.HeatRate = HeatRate;
  t.CoolRate = CoolRate;
  t.ElementId = ElementId;
  t.Fan = Fan;
  ThermalElementIndex[ElementId] = ThermalElementCount;
}

void ResetCircuitTables() {
  // Has to run before CircuitElements is cleared, since the table is the only list here of which
  // index and timer entries to reset.
  for (std::size_t i = 1; i < CircuitElements.size(); ++i) {
    const std::uint32_t id = CircuitElements[i].Id;
    CircuitElementIndex[id] = 0;
    ElementTimers[id] = {};
  }
  // Timers are written by id, also for coils that are no element of this table.
  for (std::size_t i = 1; i < CircuitElements.size(); ++i) {
    const TCircuitElement& e = CircuitElements[i];
    // RegisterCircuitElement stores timer ids without a range check, so they are tested before
    // being used as subscripts.
    if (e.TimerId <= static_cast<std::uint32_t>(MaxCircuitId)) ElementTimers[e.TimerId] = {};
    if (e.InverseTimerId <= static_cast<std::uint32_t>(MaxCircuitId)) ElementTimers[e.InverseTimerId] = {};
  }
  // Likewise needs the thermal table still filled.
  for (std::size_t i = 1; i < ThermalElements.size(); ++i) ThermalElementIndex[ThermalElements[i].ElementId] = 0;
  CircuitElements.Clear();
  CircuitElementCount = 0;
  // Raised, not set back to 0, so the version after a reset differs from the one before it.
  ++CircuitTablesVersion;
  CircuitLinks.Clear();
  CircuitLinkCount = 0;
  CircuitBlocks = {};
  CircuitBlockCount = 0;
  SchemeLines.Clear();
  SchemeLineCount = 0;
  SchemeSheets.Clear();
  SchemeSheetCount = 0;
  SchemeLabels.Clear();
  SchemeLabelCount = 0;
  TerminalPins.Clear();
  TerminalPinCount = 0;
  FaultCandidates.Clear();
  FaultCandidateCount = 0;
  {
    // The list and its count change under one lock, so code that takes the mutex never sees them
    // disagree.
    std::lock_guard<std::mutex> lock(PendingFaultsMutex);
    PendingFaults.clear();
    PendingFaultCount = 0;
  }
  ThermalElements.Clear();
  ThermalElementCount = 0;
}
