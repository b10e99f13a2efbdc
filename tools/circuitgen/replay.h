#pragma once
// What the loader will build from the description for one choice of the variant flags: the
// element order (table indexes), the links, timers and blocks replayed.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/circuitgen/model.h"

namespace circuitgen {

using Flags = std::map<std::string, bool>;

struct ReplayedBlock {
  int Slot = 0;
  std::uint32_t FirstId = 0, LastId = 0;
  int FirstIndex = 0, LastIndex = 0;
  int SourceLine = 0;
};

struct ReplayedTimer {
  std::uint32_t Coil = 0;
  std::int64_t Limit = 0;
  std::uint32_t Linked = 0;
  int SourceLine = 0;
};

struct Replay {
  Flags Choice;
  std::vector<int> Order;                        // element indexes into Model::Elements; table index = i + 3
  std::unordered_map<std::uint32_t, int> Index;  // id → table index (the last declaration wins)
  std::vector<int> Links;                        // indexes into Model::Links
  std::vector<ReplayedTimer> Timers;
  std::vector<ReplayedBlock> Blocks;

  int TableIndexOf(std::uint32_t id) const {
    const auto it = Index.find(id);
    return it == Index.end() ? 0 : it->second;
  }
  std::string Describe() const;  // "with EptEquipped" / "without …" for messages
};

bool Taken(const Flags& choice, const std::string& flag, bool elseBranch);
// Whether a statement in variant v (else branch or not) is replayed under the choice.
bool StmtTaken(const Model& m, const Flags& choice, int variant, bool elseBranch);

Replay MakeReplay(const Model& m, const Flags& choice);

// The wires of a link declared by a statement of its own are written right after the record of
// its first element (in the same variant branch), so that like every other primitive they
// follow the element they belong to: element statement index → those links (indexes into
// Model::Links). Links whose element is in another branch keep their wires at their place.
std::map<int, std::vector<int>> LinkWireHomes(const Model& m);
// Every choice of the unit's flags (one when it has none).
std::vector<Flags> AllChoices(const Model& m);

}  // namespace circuitgen
