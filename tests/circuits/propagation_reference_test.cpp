// The propagation against a plain reading of its rules: every id looked up at every use and the
// links and jumpers run in full after every fed element. Random circuits with random contacts,
// links, jumpers and blocks must end in exactly the same states.
#include <random>

#include "tests/circuits/circuit_fixture.h"

namespace orvtest {
namespace {

// Works out the propagation rules in their plainest form and compares the outcome with
// RunCircuitPropagation on random circuits. Each trial builds one circuit; each pass seeds it,
// takes a snapshot, runs the reference, keeps its result, restores the snapshot and runs the real
// propagation. Both work on the same global tables, so without the restore the real run would
// begin from the reference's answer. Potential spreads from the supply, and the return mark, flow
// 2, spreads back from the return node until a load turns it into 1.
void RefConduct(TCircuitElement& a, TCircuitElement& b) {
  if (a.Contact != 1 || b.Contact != 1) return;
  if (b.Potential < a.Potential)
    b.Potential = a.Potential;
  else if (a.Potential < b.Potential)
    a.Potential = b.Potential;
  if (b.Flow == 2 && a.Potential == 1) a.Flow = a.Load != 0 ? 1 : 2;
  if (a.Flow == 2 && b.Potential == 1) b.Flow = b.Load != 0 ? 1 : 2;
}

void RefFeed(TCircuitElement& a, TCircuitElement& b) {
  if (b.Potential < a.Potential && a.Contact == 1 && b.Contact == 1) b.Potential = a.Potential;
  // Multiplying by the contact clears the flow of an open element, whatever it was before;
  // RefConduct instead leaves both ends alone when either is open. Potential goes just from a to
  // b, but the return mark travels both ways.
  if (b.Flow == 2 && a.Potential == 1) a.Flow = static_cast<std::uint8_t>((a.Load != 0 ? 1 : 2) * a.Contact);
  if (a.Flow == 2 && b.Potential == 1) b.Flow = static_cast<std::uint8_t>((b.Load != 0 ? 1 : 2) * b.Contact);
}

void RefLinks() {
  ElementById(999).Contact = 1;
  ElementById(999).Flow = 2;
  for (int l = 1; l <= CircuitLinkCount; ++l) {
    const TCircuitLink& link = CircuitLinks[static_cast<std::size_t>(l)];
    // A link into the return node is one-way whatever its flag; 999 as the first id with flag 0 is
    // still two-way.
    if (link.IdB == 999 || link.Flag == 1)
      RefFeed(ElementById(link.IdA), ElementById(link.IdB));
    else
      RefConduct(ElementById(link.IdA), ElementById(link.IdB));
  }
}

void RefJumpers() {
  for (int j = 1; j <= JumperCount; ++j) {
    const TJumperWire& w = Jumpers[static_cast<std::size_t>(j)];
    if (w.PinA < 1 || w.PinA > TerminalPinCount || w.PinB < 1 || w.PinB > TerminalPinCount) continue;
    const std::uint32_t a = TerminalPins[static_cast<std::size_t>(w.PinA)].ElementId;
    const std::uint32_t b = TerminalPins[static_cast<std::size_t>(w.PinB)].ElementId;
    // Neither branch for 999 checks the other id, so an unregistered one feeds through record 0;
    // between two ordinary pins both elements must be registered.
    if (b == 999) {
      RefFeed(ElementById(a), ElementById(999));
    } else if (a == 999) {
      RefFeed(ElementById(b), ElementById(999));
    } else if (ElementIndexOf(a) != 0 && ElementIndexOf(b) != 0) {
      RefConduct(ElementById(a), ElementById(b));
      RefConduct(ElementById(b), ElementById(a));
    }
  }
}

void RefRelation(int k) {
  TCircuitElement& e = CircuitElements[static_cast<std::size_t>(k)];
  if (e.ParentId > 0) {
    RefConduct(ElementById(e.ParentId), e);
    RefLinks();
    RefJumpers();
  } else {
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    const TCircuitElement& c = ElementById(-static_cast<std::int64_t>(e.ParentId));
    if (c.Flow == 2 && c.Potential == 1) {
      e.Potential = 1;
      e.Flow = 1;
      e.Contact = 1;
    } else {
      // Opening touches just the contact; potential and flow keep what they had, and no links or
      // jumpers run after a relay output.
      e.Contact = 0;
    }
  }
}

void RefPropagation() {
  const int n = CircuitElementCount;
  // Later elements see what earlier ones changed, so the order is part of the rules: forward then
  // backward, twice, with the blocks after both rounds.
  for (int round = 0; round < 2; ++round) {
    for (int k = 1; k <= n; ++k) RefRelation(k);
    for (int k = n; k >= 1; --k) RefRelation(k);
  }
  for (int b = 1; b <= CircuitBlockCount; ++b) {
    for (int k = CircuitBlocks[b].FirstIndex; k <= CircuitBlocks[b].LastIndex; ++k) RefRelation(k);
    for (int k = CircuitBlocks[b].LastIndex; k >= CircuitBlocks[b].FirstIndex; --k) RefRelation(k);
  }
}

struct State {
  std::int8_t Potential;
  std::uint8_t Flow, Contact;
  bool operator==(const State&) const = default;
};

std::vector<State> Snapshot() {
  std::vector<State> s;
  // Starting at record 0 and covering the whole table makes a stray write to the placeholder or to
  // an unused record show up as a difference.
  for (std::size_t k = 0; k < CircuitElements.size(); ++k)
    s.push_back({CircuitElements[k].Potential, CircuitElements[k].Flow, CircuitElements[k].Contact});
  return s;
}

void Restore(const std::vector<State>& s) {
  for (std::size_t k = 0; k < s.size(); ++k) {
    CircuitElements[k].Potential = s[k].Potential;
    CircuitElements[k].Flow = s[k].Flow;
    CircuitElements[k].Contact = s[k].Contact;
  }
}

// A random circuit over ids 1..ids (plus 100 and 999), some parents unregistered or relay coils.
void BuildRandomCircuit(std::mt19937& rng, int ids) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto anyId = [&]() -> std::uint32_t {
    const int r = pick(20);
    if (r == 0) return 100;
    if (r == 1) return 999;
    if (r == 2) return 5000 + static_cast<std::uint32_t>(pick(3));  // never registered
    return 1 + static_cast<std::uint32_t>(pick(ids));
  };
  for (int i = 0; i < ids; ++i) {
    // Ids may repeat, so one can be registered twice while others in the range are missing; the
    // middle element gets an id far outside the range.
    const std::uint32_t id = i == ids / 2 ? 141501 : 1 + static_cast<std::uint32_t>(pick(ids));
    std::int32_t parent = static_cast<std::int32_t>(anyId());
    if (pick(10) == 0) parent = -parent;
    CircuitTest::Add(id, parent, pick(4) == 0 ? static_cast<std::uint8_t>(1 + pick(3)) : 0, pick(5) == 0 ? 0 : 1);
  }
  for (int l = 0; l < ids / 2; ++l) AddCircuitLink(anyId(), anyId(), static_cast<std::uint8_t>(pick(3) == 0));
  for (int j = 0; j < 5; ++j) CircuitTest::AddJumper(anyId(), anyId());
  if (pick(3) == 0) Jumpers[1].PinB = 0;
  CircuitBlockCount = static_cast<std::int8_t>(pick(3));
  for (int b = 1; b <= CircuitBlockCount; ++b) {
    const int first = 1 + pick(CircuitElementCount);
    // The last index is drawn from first up to the element count: with 10 elements and first 8,
    // pick(3) leads to 8, 9 or 10.
    CircuitBlocks[static_cast<std::size_t>(b)] = {
        static_cast<std::int16_t>(first), static_cast<std::int16_t>(first + pick(CircuitElementCount - first + 1))};
  }
}

// Seeds as the equipment step does, with some forced flows and a live placeholder.
void SeedRandomly(std::mt19937& rng) {
  for (int k = 1; k <= CircuitElementCount; ++k) {
    TCircuitElement& e = CircuitElements[static_cast<std::size_t>(k)];
    e.Potential = 0;
    e.Flow = rng() % 8 == 0 ? 2 : 0;
    if (rng() % 6 == 0) e.Contact = static_cast<std::uint8_t>(1 - e.Contact);
  }
  CircuitElements[0].Potential = static_cast<std::int8_t>(rng() % 2);
  CircuitElements[0].Contact = static_cast<std::uint8_t>(rng() % 2);
  CircuitElements[0].Flow = static_cast<std::uint8_t>(rng() % 3);
  // Set after the loop, which may have given the supply a random flow and contact.
  TCircuitElement& supply = ElementById(100);
  supply.Potential = supply.Flow = supply.Contact = 1;
  ElementById(999).Contact = 1;
  ElementById(999).Flow = 2;
}

TEST_F(CircuitTest, PropagationMatchesThePlainRules) {
  std::mt19937 rng(20261217);
  for (int trial = 0; trial < 300; ++trial) {
    ResetAll();
    SetUp();
    BuildRandomCircuit(rng, 8 + trial % 40);
    for (int pass = 0; pass < 3; ++pass) {
      SeedRandomly(rng);
      const std::vector<State> before = Snapshot();
      RefPropagation();
      const std::vector<State> expected = Snapshot();
      Restore(before);
      RunCircuitPropagation();
      ASSERT_EQ(Snapshot(), expected) << "trial " << trial << ", pass " << pass;
    }
  }
}

}  // namespace
}  // namespace orvtest
