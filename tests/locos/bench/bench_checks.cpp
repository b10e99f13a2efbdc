// The bench's circuit checks: the invariants after every pass of step B, and whether the fixed
// sweep schedule of one pass reaches the states that sweeping until nothing changes reaches.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_eval.h"
#include "sim/main/equipment_step.h"
#include "tests/locos/bench/bench_impl.h"

namespace orvbench {
namespace {

// Sweeping that still changes something after this many schedules never settles.
constexpr int kMaxSchedules = 200;
// Differences named in a report; the rest are counted.
constexpr std::size_t kNamedDifferences = 12;

// The part of an element's record that the schedule check compares. The defaulted == lets two
// whole snapshots be compared as vectors, and a change in any one field makes them unequal.
struct State {
  std::int8_t Potential;
  std::uint8_t Flow;
  std::uint8_t Contact;
  bool operator==(const State&) const = default;
};

// The highest index the checks may touch, not a number of slots: loops run from 0 to this value
// inclusive. The clamp keeps them inside the table whatever the count says; with 100 slots and a
// count of 150 the result is 99.
int ElementsInTable() {
  return static_cast<int>(std::clamp<std::int64_t>(CircuitElementCount, 0, std::int64_t(CircuitElements.size()) - 1));
}

// Snapshot of records 0 to n, so it holds n + 1 entries and an index means the same here as in
// CircuitElements.
std::vector<State> States(int n) {
  std::vector<State> states(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(k)];
    states[static_cast<std::size_t>(k)] = {e.Potential, e.Flow, e.Contact};
  }
  return states;
}

// Takes ints so the narrow fields print as numbers: potential 1, flow 2, contact 0 gives "P1 F2
// C0".
std::string StateText(int p, int f, int c) {
  return "P" + std::to_string(p) + " F" + std::to_string(f) + " C" + std::to_string(c);
}

}  // namespace

// Keeps one record per rule and id. The first breach is stored and reported through Fail; a repeat
// only moves LastPass and raises Passes, so a lasting breach does not flood the report. The rule
// text is half of the key, so it must stay constant: numbers that vary belong in the detail, which
// is kept from the first pass.
void UnitBench::NoteBreach(const std::string& rule, std::uint32_t id, const std::string& detail) {
  const auto key = std::make_pair(rule, id);
  const auto found = breachIndex_.find(key);
  if (found != breachIndex_.end()) {
    Breach& b = breaches_[found->second];
    b.LastPass = passes_;
    ++b.Passes;
    return;
  }
  // Taken before the push_back, so the size is the index the new record is about to get. An index
  // stays valid when the vector grows, a pointer would not.
  breachIndex_[key] = breaches_.size();
  breaches_.push_back({rule, id, passes_, passes_, 1, detail});
  Fail("invariant breached " + When() + ": " + breaches_.back().Text());
}

// The check of record 0 and the custom checks run on every call; the breaker, NeverFlow2, StayOpen
// and NeverBothClosed rules only count while normalRunning_ is set.
void UnitBench::CheckInvariants() {
  // A unit whose battery names no element of its own (units without a circuit) has record 0 as
  // its battery: the equipment step energises it on every pass, by design.
  bool record0IsBattery = false;
  // Sections are numbered from 1, and the clamp keeps the loop inside LocoSections. An index of 0
  // means the id is not registered.
  for (int s = 1; s <= std::clamp<int>(LocoSectionCount, 0, MaxLocoSections); ++s)
    if (ElementIndexOf(LocoSections[static_cast<std::size_t>(s)].SectionParam2) == 0) record0IsBattery = true;
  const TCircuitElement& record0 = CircuitElements[0];
  if (!record0IsBattery && (record0.Potential != 0 || record0.Flow != 0))
    NoteBreach("record 0 (the placeholder of unregistered ids) is live", 0,
               "potential " + std::to_string(record0.Potential) + ", flow " + std::to_string(record0.Flow));

  const UnitInvariants& inv = options_.Invariants;
  if (normalRunning_) {
    // Breakers are numbered from 1 too. The second condition stops the loop at the end of the
    // table if the count is larger.
    for (std::int32_t i = 1; i <= BreakerCount && static_cast<std::size_t>(i) < Breakers.size(); ++i) {
      const std::uint32_t id = Breakers[static_cast<std::size_t>(i)].Id;
      // A breaker whose id has no circuit element is passed over; otherwise the state of record 0
      // could be taken for its own. The rules below guard their ids in the same way.
      if (ElementIndexOf(id) != 0 && ElementById(id).Flow == 1)
        NoteBreach("a breaker element carries current in normal running", id,
                   "Flow 1 (a load-free path to the return), heat " +
                       std::to_string(Breakers[static_cast<std::size_t>(i)].Heat));
    }
    for (std::uint32_t id : inv.NeverFlow2)
      if (ElementIndexOf(id) != 0 && ElementById(id).Flow == 2)
        NoteBreach("a protected element lies on a load-free return path", id, "Flow 2");
    for (std::uint32_t id : inv.StayOpen)
      if (ElementIndexOf(id) != 0 && ElementById(id).Contact == 1)
        NoteBreach("an element that must stay open is closed", id, "Contact 1");
    for (const auto& [a, b] : inv.NeverBothClosed)
      if (ElementIndexOf(a) != 0 && ElementIndexOf(b) != 0 && ElementById(a).Contact == 1 &&
          ElementById(b).Contact == 1)
        NoteBreach("two elements that exclude each other are both closed", a,
                   "elements " + std::to_string(a) + " and " + std::to_string(b) + " Contact 1");
  }
  for (const UnitInvariants::Check& check : inv.Custom) {
    // Calling an empty std::function throws, so an entry without a check is skipped.
    if (!check.Breach) continue;
    // The check answers with text: an empty string means the rule holds, anything else becomes the
    // detail of the breach.
    const std::string what = check.Breach();
    if (!what.empty()) NoteBreach(check.Name, check.ElementId, what);
  }
}

// Works on the live circuit tables: it saves them, seeds the states, runs one schedule as the
// reference, sweeps on until two snapshots in a row are equal, lists where the reference differs
// from the end states, and puts everything back.
ScheduleCheck CheckCircuitSchedule() {
  ScheduleCheck result;
  const int n = ElementsInTable();
  // What the seeding writes besides the element states.
  std::vector<TCircuitElement> saved;
  // Whole records are saved, not just the three compared fields, so the restore is complete for
  // records 0 to n.
  saved.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) saved.push_back(CircuitElements[static_cast<std::size_t>(k)]);
  const float savedLoad = ElectricalLoad;
  std::array<double, MaxLocoSections + 1> savedVoltage{};
  for (int s = 1; s <= MaxLocoSections; ++s) savedVoltage[s] = LocoSections[s].BatteryVoltage;

  SeedCircuitStates();
  RunCircuitPropagation();
  const std::vector<State> fixed = States(n);
  // Starting from the reference means that a first extra schedule which changes nothing settles at
  // once, with no differences.
  std::vector<State> last = fixed;
  for (int schedule = 1; schedule <= kMaxSchedules; ++schedule) {
    RunCircuitPropagation();
    std::vector<State> now = States(n);
    // The schedule that confirms the rest is counted: if extra schedules 1 and 2 change something
    // and 3 does not, Schedules is 3.
    if (now == last) {
      result.Settled = true;
      result.Schedules = schedule;
      break;
    }
    last = std::move(now);
  }
  if (!result.Settled) result.Schedules = kMaxSchedules;
  // If sweeping never settled, last holds the states after the final schedule, so the differences
  // are then against a moment of the oscillation, not a resting state.
  for (int k = 0; k <= n; ++k) {
    const State& f = fixed[static_cast<std::size_t>(k)];
    const State& s = last[static_cast<std::size_t>(k)];
    if (f == s) continue;
    result.Differences.push_back({CircuitElements[static_cast<std::size_t>(k)].Id, k, f.Potential, f.Flow, f.Contact,
                                  s.Potential, s.Flow, s.Contact});
  }

  // No return may come before this point, or the simulation would go on from the seeded and swept
  // states.
  for (int k = 0; k <= n; ++k) CircuitElements[static_cast<std::size_t>(k)] = saved[static_cast<std::size_t>(k)];
  ElectricalLoad = savedLoad;
  for (int s = 1; s <= MaxLocoSections; ++s) LocoSections[s].BatteryVoltage = savedVoltage[s];
  return result;
}

ScheduleCheck UnitBench::CheckScheduleSufficiency() {
  return CheckCircuitSchedule();
}

std::string ScheduleCheck::Text() const {
  if (Sufficient()) return "the fixed schedule reaches the settled states";
  std::string text;
  if (!Settled)
    text = "sweeping does not settle: the states still change after " + std::to_string(Schedules) +
           " schedules (an oscillating circuit)";
  else
    text = "the fixed schedule leaves " + std::to_string(Differences.size()) +
           " element(s) short of the settled states, which sweeping reaches after " + std::to_string(Schedules) +
           " schedules";
  // Names the first differences in index order. With 15 of them, 12 are spelled out and the text
  // ends in "; and 3 more".
  for (std::size_t i = 0; i < Differences.size() && i < kNamedDifferences; ++i) {
    const ElementStateDifference& d = Differences[i];
    text += i == 0 ? ": " : "; ";
    text += d.Index == 0 ? std::string("record 0") : "element " + std::to_string(d.Id);
    text += " (index " + std::to_string(d.Index) + ") " + StateText(d.Potential, d.Flow, d.Contact) + ", settled " +
            StateText(d.SettledPotential, d.SettledFlow, d.SettledContact);
  }
  if (Differences.size() > kNamedDifferences)
    text += "; and " + std::to_string(Differences.size() - kNamedDifferences) + " more";
  return text;
}

}  // namespace orvbench
