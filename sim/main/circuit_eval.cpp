#include "sim/main/circuit_eval.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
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

// One connection the links-and-jumpers run applies, in run order: the links in table order, then
// the placed jumper wires. Ends are element records (never moved) and their table indexes.
enum class Rule : std::uint8_t { Conduct, Feed, ConductBothWays };
struct Connection {
  TCircuitElement* A;
  TCircuitElement* B;
  std::int32_t IndexA, IndexB;
  Rule How;
};

// Records of the element table by index (0 the placeholder). Chunks of the table never move, so
// the pointers stay valid until the table is emptied, which changes CircuitTablesVersion.
std::vector<TCircuitElement*> Elements;
// Per element: the index its ParentId resolves to (the feeding element, or for a relay output
// the driving coil), and the ParentId it was resolved from.
std::vector<std::int32_t> Parents;
std::vector<std::int32_t> ParentIdResolved;
std::int32_t ReturnNodeIndex = 0;
TCircuitElement* ReturnNode = nullptr;
std::uint32_t ResolvedVersion = 0;
bool Resolved = false;

// The links, then room for the jumper wires of the current pass.
std::vector<Connection> Connections;
int LinkConnections = 0;
int ConnectionCount = 0;
// The links touching each record, as ranges of LinkTouches (CSR form), in link order.
std::vector<std::int32_t> LinkTouchBegin;
std::vector<std::int32_t> LinkTouches;
// The connected jumper wires touching each record in the current pass (bit w: the w-th wire
// that joins something, in wire order).
std::vector<std::uint32_t> JumperTouches;
std::vector<std::int32_t> JumperTouchedRecords;

// The links-and-jumpers run is a fixed sequence of rule applications. Once a run changes
// nothing, every single application in it changed nothing; from then on an application can
// only change something if a record it touches has changed since. So the runs keep a set of
// such "stirred" connections (and whether the return node was touched), apply only those, in
// order, and clear the set when a run changes nothing. The states end exactly as if every run
// applied every connection, which is what the rules say.
std::vector<std::uint64_t> Stirred;  // bit per connection
bool ReturnNodeStirred = true;
std::vector<std::uint8_t> RecordStirred;
std::vector<std::int32_t> StirredRecords;

std::int32_t ResolvedIndexOf(std::int64_t id) {
  const std::int32_t i = ElementIndexOf(id);
  // Ids always map inside the table; the bound only guards the arrays kept per index.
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

void StirAll() {
  std::fill(Stirred.begin(), Stirred.end(), ~std::uint64_t{0});
  ReturnNodeStirred = true;
}

void SettleAll() {
  std::fill(Stirred.begin(), Stirred.end(), 0);
  ReturnNodeStirred = false;
  for (std::int32_t r : StirredRecords) RecordStirred[static_cast<std::size_t>(r)] = 0;
  StirredRecords.clear();
}

void SetStirred(int c) {
  Stirred[static_cast<std::size_t>(c) >> 6] |= std::uint64_t{1} << (c & 63);
}

// Record r changed: every connection touching it may act again.
void Stir(std::int32_t r) {
  const auto i = static_cast<std::size_t>(r);
  if (RecordStirred[i]) return;
  RecordStirred[i] = 1;
  StirredRecords.push_back(r);  // capacity for every record: no allocation
  if (r == ReturnNodeIndex) ReturnNodeStirred = true;
  for (std::int32_t t = LinkTouchBegin[i]; t < LinkTouchBegin[i + 1]; ++t)
    SetStirred(LinkTouches[static_cast<std::size_t>(t)]);
  for (std::uint32_t mask = JumperTouches[i]; mask != 0; mask &= mask - 1)
    SetStirred(LinkConnections + std::countr_zero(mask));
}

// The first stirred connection at or after c, or -1.
int NextStirred(int c) {
  if (c >= ConnectionCount) return -1;
  std::size_t w = static_cast<std::size_t>(c) >> 6;
  std::uint64_t bits = Stirred[w] & (~std::uint64_t{0} << (c & 63));
  for (;;) {
    if (bits != 0) {
      const int found = static_cast<int>(w * 64) + std::countr_zero(bits);
      return found < ConnectionCount ? found : -1;
    }
    if (++w >= Stirred.size()) return -1;
    bits = Stirred[w];
  }
}

void ResolveCircuitTables() {
  const int n = ElementCountInTable();
  const auto records = static_cast<std::size_t>(n) + 1;
  Elements.resize(records);
  Parents.resize(records);
  ParentIdResolved.resize(records);
  for (std::size_t k = 0; k < records; ++k) Elements[k] = &CircuitElements[k];
  for (std::size_t k = 0; k < records; ++k) {
    Parents[k] = ParentIndexOf(Elements[k]->ParentId);
    ParentIdResolved[k] = Elements[k]->ParentId;
  }
  ReturnNodeIndex = ResolvedIndexOf(kReturnNodeId);
  ReturnNode = Elements[static_cast<std::size_t>(ReturnNodeIndex)];

  const std::int64_t linksInTable = static_cast<std::int64_t>(CircuitLinks.size()) - 1;
  LinkConnections = static_cast<int>(std::clamp<std::int64_t>(CircuitLinkCount, 0, linksInTable));
  Connections.resize(static_cast<std::size_t>(LinkConnections) + MaxJumperWires);
  LinkTouchBegin.assign(records + 1, 0);
  for (int l = 0; l < LinkConnections; ++l) {
    const TCircuitLink& link = CircuitLinks[static_cast<std::size_t>(l) + 1];
    const std::int32_t a = ResolvedIndexOf(link.IdA);
    const std::int32_t b = ResolvedIndexOf(link.IdB);
    const Rule how = link.IdB == kReturnNodeId || link.Flag == 1 ? Rule::Feed : Rule::Conduct;
    Connections[static_cast<std::size_t>(l)] = {Elements[static_cast<std::size_t>(a)],
                                                Elements[static_cast<std::size_t>(b)], a, b, how};
    ++LinkTouchBegin[static_cast<std::size_t>(a) + 1];
    if (b != a) ++LinkTouchBegin[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t k = 1; k <= records; ++k) LinkTouchBegin[k] += LinkTouchBegin[k - 1];
  LinkTouches.resize(static_cast<std::size_t>(LinkTouchBegin[records]));
  std::vector<std::int32_t> fill(LinkTouchBegin.begin(), LinkTouchBegin.end() - 1);
  for (int l = 0; l < LinkConnections; ++l) {
    const Connection& c = Connections[static_cast<std::size_t>(l)];
    LinkTouches[static_cast<std::size_t>(fill[static_cast<std::size_t>(c.IndexA)]++)] = l;
    if (c.IndexB != c.IndexA) LinkTouches[static_cast<std::size_t>(fill[static_cast<std::size_t>(c.IndexB)]++)] = l;
  }
  JumperTouches.assign(records, 0);
  JumperTouchedRecords.clear();
  JumperTouchedRecords.reserve(2 * MaxJumperWires);
  ConnectionCount = LinkConnections;
  Stirred.assign((static_cast<std::size_t>(LinkConnections) + MaxJumperWires + 63) / 64, 0);
  RecordStirred.assign(records, 0);
  StirredRecords.clear();
  StirredRecords.reserve(records);
  StirAll();
  ResolvedVersion = CircuitTablesVersion;
  Resolved = true;
}

void EnsureResolved() {
  if (!Resolved || ResolvedVersion != CircuitTablesVersion || Elements.size() != std::size_t(ElementCountInTable()) + 1)
    ResolveCircuitTables();
}

// Change masks of the rules: bit 0 the first record changed, bit 1 the second.
constexpr unsigned kFirst = 1, kSecond = 2;

inline bool SetByte(std::uint8_t& field, std::uint8_t value) {
  if (field == value) return false;
  field = value;
  return true;
}

// The two-way rule: potential evens out upward, the return state passes to an energised side.
inline unsigned Conduct(TCircuitElement& a, TCircuitElement& b) {
  if (a.Contact != 1 || b.Contact != 1) return 0;
  unsigned changed = 0;
  if (b.Potential < a.Potential) {
    b.Potential = a.Potential;
    changed |= kSecond;
  } else if (a.Potential < b.Potential) {
    a.Potential = b.Potential;
    changed |= kFirst;
  }
  if (b.Flow == 2 && a.Potential == 1 && SetByte(a.Flow, a.Load != 0 ? 1 : 2)) changed |= kFirst;
  if (a.Flow == 2 && b.Potential == 1 && SetByte(b.Flow, b.Load != 0 ? 1 : 2)) changed |= kSecond;
  return changed;
}

// The one-way rule toward b: potential never passes from b to a; an open side takes no current.
inline unsigned Feed(TCircuitElement& a, TCircuitElement& b) {
  unsigned changed = 0;
  if (b.Potential < a.Potential && a.Contact == 1 && b.Contact == 1) {
    b.Potential = a.Potential;
    changed |= kSecond;
  }
  if (b.Flow == 2 && a.Potential == 1 && SetByte(a.Flow, static_cast<std::uint8_t>((a.Load != 0 ? 1 : 2) * a.Contact)))
    changed |= kFirst;
  if (a.Flow == 2 && b.Potential == 1 && SetByte(b.Flow, static_cast<std::uint8_t>((b.Load != 0 ? 1 : 2) * b.Contact)))
    changed |= kSecond;
  return changed;
}

inline unsigned Apply(const Connection& c) {
  switch (c.How) {
    case Rule::Conduct:
      return Conduct(*c.A, *c.B);
    case Rule::Feed:
      return Feed(*c.A, *c.B);
    case Rule::ConductBothWays: {
      unsigned changed = Conduct(*c.A, *c.B);
      const unsigned back = Conduct(*c.B, *c.A);
      if (back & kFirst) changed |= kSecond;
      if (back & kSecond) changed |= kFirst;
      return changed;
    }
  }
  return 0;
}

void StirChanged(const Connection& c, unsigned changed) {
  if (changed & kFirst) Stir(c.IndexA);
  if (changed & kSecond) Stir(c.IndexB);
}

// The return node's reset at the start of the links.
bool ResetReturnNode() {
  bool changed = SetByte(ReturnNode->Contact, 1);
  changed |= SetByte(ReturnNode->Flow, 2);
  if (changed) Stir(ReturnNodeIndex);
  return changed;
}

// One run of the links (after the return node's reset) and the jumpers, as far as stirred.
void RunLinksAndJumpers() {
  if (!ReturnNodeStirred && NextStirred(0) < 0) return;
  bool changed = ResetReturnNode();
  for (int c = NextStirred(0); c >= 0; c = NextStirred(c + 1)) {
    const Connection& conn = Connections[static_cast<std::size_t>(c)];
    const unsigned mask = Apply(conn);
    if (mask != 0) {
      StirChanged(conn, mask);
      changed = true;
    }
  }
  if (!changed) SettleAll();
}

// The relation of element k with the element that feeds it (or the coil that drives it).
inline void RelateElement(int k) {
  const auto i = static_cast<std::size_t>(k);
  TCircuitElement& e = *Elements[i];
  if (e.ParentId != ParentIdResolved[i]) {  // a unit rewired it since the last resolution
    Parents[i] = ParentIndexOf(e.ParentId);
    ParentIdResolved[i] = e.ParentId;
  }
  const std::int32_t p = Parents[i];
  if (e.ParentId > 0) {
    const unsigned changed = Conduct(*Elements[static_cast<std::size_t>(p)], e);
    if (changed & kFirst) Stir(p);
    if (changed & kSecond) Stir(k);
    RunLinksAndJumpers();
    return;
  }
  const TCircuitElement& coil = *Elements[static_cast<std::size_t>(p)];
  bool changed;
  if (coil.Flow == 2 && coil.Potential == 1) {
    changed = e.Potential != 1;
    e.Potential = 1;
    changed |= SetByte(e.Flow, 1);
    changed |= SetByte(e.Contact, 1);
  } else {
    changed = SetByte(e.Contact, 0);
  }
  if (changed) Stir(k);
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

bool NamesElement(std::uint32_t id) {
  return ElementIndexOf(id) != 0;
}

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
  ResetReturnNode();
  for (int l = 0; l < LinkConnections; ++l) Apply(Connections[static_cast<std::size_t>(l)]);
  StirAll();
}

void PropagateJumperWires() {
  EnsureResolved();
  for (int c = LinkConnections; c < ConnectionCount; ++c) Apply(Connections[static_cast<std::size_t>(c)]);
  StirAll();
}

void ResolveJumperWires() {
  EnsureResolved();
  for (std::int32_t r : JumperTouchedRecords) JumperTouches[static_cast<std::size_t>(r)] = 0;
  JumperTouchedRecords.clear();
  const int count =
      std::clamp(std::atomic_ref<std::int32_t>(JumperCount).load(std::memory_order_relaxed), 0, MaxJumperWires);
  const std::int64_t pinsInTable = static_cast<std::int64_t>(TerminalPins.size()) - 1;
  const std::int64_t pinCount = std::min<std::int64_t>(TerminalPinCount, pinsInTable);
  auto touch = [](std::int32_t r, int wire) {
    std::uint32_t& mask = JumperTouches[static_cast<std::size_t>(r)];
    if (mask == 0) JumperTouchedRecords.push_back(r);
    mask |= std::uint32_t{1} << wire;
  };
  int wires = 0;  // connections made by the placed wires, in wire order
  for (int j = 1; j <= count; ++j) {
    TJumperWire& wire = Jumpers[static_cast<std::size_t>(j)];
    const std::int32_t pinA = std::atomic_ref<std::int32_t>(wire.PinA).load(std::memory_order_relaxed);
    const std::int32_t pinB = std::atomic_ref<std::int32_t>(wire.PinB).load(std::memory_order_relaxed);
    // A wire still being drawn (or naming no pin of the table) joins nothing.
    if (pinA < 1 || pinA > pinCount || pinB < 1 || pinB > pinCount) continue;
    const std::uint32_t a = TerminalPins[static_cast<std::size_t>(pinA)].ElementId;
    const std::uint32_t b = TerminalPins[static_cast<std::size_t>(pinB)].ElementId;
    std::int32_t from = 0, to = 0;
    Rule how = Rule::Feed;
    if (b == kReturnNodeId) {
      from = ResolvedIndexOf(a);
      to = ReturnNodeIndex;
    } else if (a == kReturnNodeId) {
      from = ResolvedIndexOf(b);
      to = ReturnNodeIndex;
    } else if (ElementIndexOf(a) != 0 && ElementIndexOf(b) != 0) {
      from = ResolvedIndexOf(a);
      to = ResolvedIndexOf(b);
      how = Rule::ConductBothWays;
    } else {
      continue;
    }
    Connections[static_cast<std::size_t>(LinkConnections + wires)] = {
        Elements[static_cast<std::size_t>(from)], Elements[static_cast<std::size_t>(to)], from, to, how};
    touch(from, wires);
    touch(to, wires);
    ++wires;
  }
  ConnectionCount = LinkConnections + wires;
  StirAll();
}

void RunCircuitPropagation() {
  EnsureResolved();
  ResolveJumperWires();  // also stirs every connection: the states were seeded anew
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
