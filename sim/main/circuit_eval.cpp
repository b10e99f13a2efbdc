#include "sim/main/circuit_eval.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/sound.h"

namespace {

constexpr std::uint32_t kReturnNodeId = 999;
// The backward sweep yields the processor once, just before this element, so that the window
// thread stays responsive on a single processor.
constexpr std::uint32_t kYieldElementId = 141501;

struct LinkEnds {
  TCircuitElement* A;
  TCircuitElement* B;
  bool OneWay;  // toward B only (B is the return node, or the link is directed)
};


enum class JumperRule : std::uint8_t { None, FeedAToReturn, FeedBToReturn, BothWays };


struct JumperEnds {
  JumperRule Rule;
  TCircuitElement* A;
  TCircuitElement* B;
};

// Records of the element table by index (0 the placeholder). Chunks of the table never move, so
// the pointers stay valid until the table is emptied, which changes CircuitTablesVersion.
std::vector<TCircuitElement*> Elements;
// Per element: the index its ParentId resolves to (the feeding element, or for a relay output
// the driving coil), and the ParentId it was resolved from.
std::vector<std::int32_t> Parents;
std::vector<std::int32_t> ParentIdResolved;
std::vector<LinkEnds> Links;
TCircuitElement* ReturnNode = nullptr;
// Per element: 1 when the links or the placed jumpers read or write it (the return node too).
// The links and jumpers depend on these records only, so a change to any other record cannot
// undo a fixed point they reached.
std::vector<std::uint8_t> LinkEndMarks;
std::vector<std::uint8_t> EndMarks;  // LinkEndMarks plus the jumpers' ends of this pass
std::uint32_t ResolvedVersion = 0;
bool Resolved = false;

std::array<JumperEnds, MaxJumperWires + 1> JumperSnapshot{};
int JumperSnapshotCount = 0;

// True while the last run of the links and jumpers may not have reached a fixed point, or an
// element state changed after it. A run over unchanged states that changed nothing would change
// nothing again, so it is skipped: the result is the same as running it.
bool LinksDirty = true;

// The index of an id in the resolved table. Ids always map inside the table; the bound only
// guards the arrays kept per index.
std::int32_t ResolvedIndexOf(std::int64_t id) {
  const std::int32_t i = ElementIndexOf(id);
  return static_cast<std::size_t>(i) < Elements.size() ? i : 0;
}

// The index a ParentId names: the feeding element (above 0) or the driving coil (0 or below).
std::int32_t ParentIndexOf(std::int32_t parentId) {
  return ResolvedIndexOf(parentId > 0 ? static_cast<std::int64_t>(parentId) : -static_cast<std::int64_t>(parentId));
}

int ElementCountInTable() {
  const std::int64_t inTable = static_cast<std::int64_t>(CircuitElements.size()) - 1;
  return static_cast<int>(std::clamp<std::int64_t>(CircuitElementCount, 0, inTable));
}

void ResolveCircuitTables() {
  const int n = ElementCountInTable();
  Elements.resize(static_cast<std::size_t>(n) + 1);
  Parents.resize(static_cast<std::size_t>(n) + 1);
  ParentIdResolved.resize(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) Elements[static_cast<std::size_t>(k)] = &CircuitElements[static_cast<std::size_t>(k)];
  for (int k = 0; k <= n; ++k) {
    const TCircuitElement& e = *Elements[static_cast<std::size_t>(k)];
    Parents[static_cast<std::size_t>(k)] = ParentIndexOf(e.ParentId);
    ParentIdResolved[static_cast<std::size_t>(k)] = e.ParentId;
  }
  const std::int64_t linksInTable = static_cast<std::int64_t>(CircuitLinks.size()) - 1;
  const int links = static_cast<int>(std::clamp<std::int64_t>(CircuitLinkCount, 0, linksInTable));
  Links.resize(static_cast<std::size_t>(links));
  LinkEndMarks.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int l = 1; l <= links; ++l) {
    const TCircuitLink& link = CircuitLinks[static_cast<std::size_t>(l)];
    const std::int32_t a = ResolvedIndexOf(link.IdA);
    const std::int32_t b = ResolvedIndexOf(link.IdB);
    Links[static_cast<std::size_t>(l - 1)] = {Elements[static_cast<std::size_t>(a)],
                                              Elements[static_cast<std::size_t>(b)],
                                              link.IdB == kReturnNodeId || link.Flag == 1};
    LinkEndMarks[static_cast<std::size_t>(a)] = 1;
    LinkEndMarks[static_cast<std::size_t>(b)] = 1;
  }
  const std::int32_t returnNode = ResolvedIndexOf(kReturnNodeId);
  ReturnNode = Elements[static_cast<std::size_t>(returnNode)];
  LinkEndMarks[static_cast<std::size_t>(returnNode)] = 1;
  EndMarks = LinkEndMarks;
  ResolvedVersion = CircuitTablesVersion;
  Resolved = true;
}

void EnsureResolved() {
  if (!Resolved || ResolvedVersion != CircuitTablesVersion || Elements.size() != std::size_t(ElementCountInTable()) + 1)
    ResolveCircuitTables();
}

inline bool SetByte(std::uint8_t& field, std::uint8_t value) {
  if (field == value) return false;
  field = value;
  return true;
}

// The two-way rule: potential evens out upward, the return state passes to an energised side.
inline bool Conduct(TCircuitElement& a, TCircuitElement& b) {
  if (a.Contact != 1 || b.Contact != 1) return false;
  bool changed = false;
  if (b.Potential < a.Potential) {
    b.Potential = a.Potential;
    changed = true;
  } else if (a.Potential < b.Potential) {
    a.Potential = b.Potential;
    changed = true;
  }
  if (b.Flow == 2 && a.Potential == 1) changed |= SetByte(a.Flow, a.Load != 0 ? 1 : 2);
  if (a.Flow == 2 && b.Potential == 1) changed |= SetByte(b.Flow, b.Load != 0 ? 1 : 2);
  return changed;
}

// The one-way rule toward b: potential never passes from b to a; an open side takes no current.
inline bool Feed(TCircuitElement& a, TCircuitElement& b) {
  bool changed = false;
  if (b.Potential < a.Potential && a.Contact == 1 && b.Contact == 1) {
    b.Potential = a.Potential;
    changed = true;
  }
  if (b.Flow == 2 && a.Potential == 1)
    changed |= SetByte(a.Flow, static_cast<std::uint8_t>((a.Load != 0 ? 1 : 2) * a.Contact));
  if (a.Flow == 2 && b.Potential == 1)
    changed |= SetByte(b.Flow, static_cast<std::uint8_t>((b.Load != 0 ? 1 : 2) * b.Contact));
  return changed;
}

bool RunLinks() {
  bool changed = SetByte(ReturnNode->Contact, 1);
  changed |= SetByte(ReturnNode->Flow, 2);
  for (const LinkEnds& l : Links) changed |= l.OneWay ? Feed(*l.A, *l.B) : Conduct(*l.A, *l.B);
  return changed;
}

bool RunJumpers() {
  bool changed = false;
  for (int j = 1; j <= JumperSnapshotCount; ++j) {
    const JumperEnds& w = JumperSnapshot[static_cast<std::size_t>(j)];
    switch (w.Rule) {
      case JumperRule::FeedAToReturn:
        changed |= Feed(*w.A, *ReturnNode);
        break;
      case JumperRule::FeedBToReturn:
        changed |= Feed(*w.B, *ReturnNode);
        break;
      case JumperRule::BothWays:
        changed |= Conduct(*w.A, *w.B);
        changed |= Conduct(*w.B, *w.A);
        break;
      case JumperRule::None:
        break;
    }
  }
  return changed;
}

void RunLinksAndJumpers() {
  if (!LinksDirty) return;
  bool changed = RunLinks();
  changed |= RunJumpers();
  LinksDirty = changed;
}

// The relation of element k with the element that feeds it (or the coil that drives it).
inline void RelateElement(int k) {
  const auto i = static_cast<std::size_t>(k);
  TCircuitElement& e = *Elements[i];
  if (e.ParentId != ParentIdResolved[i]) {  // a unit rewired it since the last resolution
    Parents[i] = ParentIndexOf(e.ParentId);
    ParentIdResolved[i] = e.ParentId;
  }
  const auto p = static_cast<std::size_t>(Parents[i]);
  if (e.ParentId > 0) {
    if (Conduct(*Elements[p], e) && (EndMarks[p] | EndMarks[i])) LinksDirty = true;
    RunLinksAndJumpers();
    return;
  }
  const TCircuitElement& coil = *Elements[p];
  bool changed;
  if (coil.Flow == 2 && coil.Potential == 1) {
    changed = e.Potential != 1;
    e.Potential = 1;
    changed |= SetByte(e.Flow, 1);
    changed |= SetByte(e.Contact, 1);
  } else {
    changed = SetByte(e.Contact, 0);
  }
  if (changed && EndMarks[i]) LinksDirty = true;
}

void SweepForward(int first, int last) {
  for (int k = first; k <= last; ++k) RelateElement(k);
}

void SweepBackward(int last, int first, bool yieldAtMarker) {
  for (int k = last; k >= first; --k) {
    if (yieldAtMarker) {
      const TCircuitElement& e = *Elements[static_cast<std::size_t>(k)];
      if (e.ParentId > 0 && e.Id == kYieldElementId) std::this_thread::yield();
    }
    RelateElement(k);
  }
}

void Click(const TCircuitElement& e) {
  if (e.ClickGain > 0 && e.ClickMuted == 0) PlayRelaySound(e.ClickGain / 10.0);
}

bool NamesElement(std::uint32_t id) { return ElementIndexOf(id) != 0; }

// One timed contact of e driven by coil T. `made` is the contact value while the coil acts
// (1 for a make contact, 0 for a break contact).
void UpdateTimedContact(TCircuitElement& e, std::uint32_t coilId, std::uint8_t made) {
  const TCircuitElement& coil = CircuitElements[static_cast<std::size_t>(ElementIndexOf(coilId))];
  TElementTimer& r = ElementTimers[coilId];
  const std::uint8_t rest = made == 1 ? 0 : 1;
  const bool linkedDead = r.LinkedId > 0 && ElementById(r.LinkedId).Potential == 0;
  if (coil.Flow >= 1) {
    if (e.Contact == rest) Click(e);
    e.Contact = made;
    if (r.Limit > 0 && r.Counter < r.Limit) r.Counter = r.Limit;
    if (r.Limit < 0 && -static_cast<int>(r.Limit) > r.Counter) {
      e.Contact = rest;
      r.Counter = static_cast<std::int16_t>(r.Counter + 1);
    }
    if (linkedDead) e.Contact = rest;
  } else {
    if (linkedDead) r.Counter = 0;
    if (r.Counter > 0) r.Counter = static_cast<std::int16_t>(r.Counter - 1);
    if (r.Limit < 0) r.Counter = 0;
    if (e.Contact == made && r.Counter == 0) Click(e);
    if (r.Counter == 0) e.Contact = rest;
  }
}

}  // namespace

void PropagateSchemeLinks() {
  EnsureResolved();
  if (RunLinks()) LinksDirty = true;
}

void PropagateJumperWires() {
  EnsureResolved();
  if (RunJumpers()) LinksDirty = true;
}

void ResolveJumperWires() {
  EnsureResolved();
  const int count = std::clamp(std::atomic_ref<std::int32_t>(JumperCount).load(std::memory_order_relaxed), 0,
                               MaxJumperWires);
  const std::int64_t pinsInTable = static_cast<std::int64_t>(TerminalPins.size()) - 1;
  const std::int64_t pinCount = std::min<std::int64_t>(TerminalPinCount, pinsInTable);
  EndMarks = LinkEndMarks;  // same size: no allocation
  for (int j = 1; j <= count; ++j) {
    TJumperWire& wire = Jumpers[static_cast<std::size_t>(j)];
    const std::int32_t pinA = std::atomic_ref<std::int32_t>(wire.PinA).load(std::memory_order_relaxed);
    const std::int32_t pinB = std::atomic_ref<std::int32_t>(wire.PinB).load(std::memory_order_relaxed);
    JumperEnds& ends = JumperSnapshot[static_cast<std::size_t>(j)];
    ends = {JumperRule::None, nullptr, nullptr};
    // A wire still being drawn (or naming no pin of the table) joins nothing.
    if (pinA < 1 || pinA > pinCount || pinB < 1 || pinB > pinCount) continue;
    const std::uint32_t a = TerminalPins[static_cast<std::size_t>(pinA)].ElementId;
    const std::uint32_t b = TerminalPins[static_cast<std::size_t>(pinB)].ElementId;
    const std::int32_t ia = ResolvedIndexOf(a);
    const std::int32_t ib = ResolvedIndexOf(b);
    if (b == kReturnNodeId) {
      ends = {JumperRule::FeedAToReturn, Elements[static_cast<std::size_t>(ia)], nullptr};
      EndMarks[static_cast<std::size_t>(ia)] = 1;
    } else if (a == kReturnNodeId) {
      ends = {JumperRule::FeedBToReturn, nullptr, Elements[static_cast<std::size_t>(ib)]};
      EndMarks[static_cast<std::size_t>(ib)] = 1;
    } else if (NamesElement(a) && NamesElement(b)) {
      ends = {JumperRule::BothWays, Elements[static_cast<std::size_t>(ia)], Elements[static_cast<std::size_t>(ib)]};
      EndMarks[static_cast<std::size_t>(ia)] = 1;
      EndMarks[static_cast<std::size_t>(ib)] = 1;
    }
  }
  JumperSnapshotCount = count;
  LinksDirty = true;
}

void RunCircuitPropagation() {
  EnsureResolved();
  ResolveJumperWires();
  LinksDirty = true;
  const int n = static_cast<int>(Elements.size()) - 1;
  for (int round = 0; round < 2; ++round) {
    SweepForward(1, n);
    SweepBackward(n, 1, true);
  }
  const int blocks = std::clamp<int>(CircuitBlockCount, 0, MaxCircuitBlocks);
  for (int b = 1; b <= blocks; ++b) {
    // Ranges reaching outside the table are cut to it (index 0, the placeholder, is a record too).
    const int first = std::clamp<int>(CircuitBlocks[static_cast<std::size_t>(b)].FirstIndex, 0, n);
    const int last = std::clamp<int>(CircuitBlocks[static_cast<std::size_t>(b)].LastIndex, 0, n);
    SweepForward(first, last);
    SweepBackward(last, first, false);
  }
}

void UpdateTimedContacts() {
  EnsureResolved();
  const int n = static_cast<int>(Elements.size()) - 1;
  for (int k = 1; k <= n; ++k) {
    TCircuitElement& e = *Elements[static_cast<std::size_t>(k)];
    if (e.TimerId > 0 && NamesElement(e.TimerId)) UpdateTimedContact(e, e.TimerId, 1);
    if (e.InverseTimerId > 0 && NamesElement(e.InverseTimerId)) UpdateTimedContact(e, e.InverseTimerId, 0);
  }
}

void UpdateControlContacts() {
  EnsureResolved();
  const int n = static_cast<int>(Elements.size()) - 1;
  for (int k = 1; k <= n; ++k) {
    TCircuitElement& e = *Elements[static_cast<std::size_t>(k)];
    if (e.ControlId == 0) continue;
    const std::int32_t c = ControlIndexOf(e.ControlId);
    if (c == 0 || static_cast<std::size_t>(c) >= CabControls.size()) continue;
    // The window thread moves the controls while this runs.
    const int position =
        std::atomic_ref<std::int8_t>(CabControls[static_cast<std::size_t>(c)].Position).load(std::memory_order_relaxed);
    // A position without a flag (outside -2..9) closes no contact.
    const std::uint8_t* flag = e.PositionFlag(position);
    e.Contact = flag != nullptr && *flag == 1 ? 1 : 0;
  }
}
