/*
 * Works out, without building anything, what the description yields under one choice of flags.
 * MakeReplay walks the statements once in order, drops those whose branch is not taken, and
 * numbers the elements as it goes, so that blocks can be recorded as ranges of table indexes.
 * AllChoices supplies the flag combinations to replay. LinkWireHomes needs no choice: it compares
 * the branches of the statements themselves.
 */
#include "tools/circuitgen/replay.h"

namespace circuitgen {

// A flag missing from the choice counts as off, so its else branch is the one taken.
bool Taken(const Flags& choice, const std::string& flag, bool elseBranch) {
  const auto it = choice.find(flag);
  const bool set = it != choice.end() && it->second;
  return elseBranch ? !set : set;
}

// An index outside VariantBlocks, such as a negative one, marks an unconditional statement;
// elseBranch is then ignored.
bool StmtTaken(const Model& m, const Flags& choice, int variant, bool elseBranch) {
  if (variant < 0 || variant >= static_cast<int>(m.VariantBlocks.size())) return true;
  return Taken(choice, m.VariantBlocks[static_cast<std::size_t>(variant)], elseBranch);
}

std::string Replay::Describe() const {
  std::string s;
  for (const auto& [flag, on] : Choice) s += std::string(s.empty() ? " (" : ", ") + (on ? "with " : "without ") + flag;
  return s.empty() ? s : s + ")";
}

Replay MakeReplay(const Model& m, const Flags& choice) {
  Replay r;
  r.Choice = choice;
  r.Index[kSupplyId] = 1;
  r.Index[kReturnId] = 2;
  // Must stay in step with r.Index: entries 0 to 2 are filled beforehand, so the first element
  // lands at 3.
  std::vector<std::uint32_t> idAt{0, kSupplyId, kReturnId};  // table index → id
  std::map<int, int> openAt;                                 // slot → count at begin
  for (const Stmt& s : m.Stmts) {
    if (!StmtTaken(m, choice, s.Variant, s.ElseBranch)) continue;
    switch (s.Kind) {
      case StmtKind::Element: {
        r.Order.push_back(s.Ref);
        const int index = static_cast<int>(r.Order.size()) + 2;
        const std::uint32_t id = m.Elements[static_cast<std::size_t>(s.Ref)].Id;
        // A repeated id moves to its newest index here, while idAt keeps an entry for both
        // declarations.
        r.Index[id] = index;
        idAt.push_back(id);
        break;
      }
      case StmtKind::Link:
        r.Links.push_back(s.Ref);
        break;
      case StmtKind::Timer:
        r.Timers.push_back({s.A, s.Limit, s.Linked, s.SourceLine});
        break;
      case StmtKind::BlockBegin:
        // This is the last entry before the block, so FirstIndex is exclusive: a block opened on a
        // fresh table and holding two elements gets FirstIndex 2 and LastIndex 4. An empty block
        // has both equal.
        openAt[s.Slot] = static_cast<int>(idAt.size()) - 1;
        break;
      case StmtKind::BlockEnd: {
        ReplayedBlock b;
        b.Slot = s.Slot;
        b.SourceLine = s.SourceLine;
        b.FirstIndex = openAt.count(s.Slot) ? openAt[s.Slot] : 0;
        b.LastIndex = static_cast<int>(idAt.size()) - 1;
        b.FirstId = idAt[static_cast<std::size_t>(b.FirstIndex)];
        b.LastId = idAt[static_cast<std::size_t>(b.LastIndex)];
        r.Blocks.push_back(b);
        break;
      }
      case StmtKind::BlockExplicit: {
        ReplayedBlock b;
        b.Slot = s.Slot;
        b.SourceLine = s.SourceLine;
        b.FirstId = s.A;
        b.LastId = s.B;
        // Looked up at this point of the walk: an id not yet declared gives 0.
        b.FirstIndex = r.TableIndexOf(s.A);
        b.LastIndex = r.TableIndexOf(s.B);
        r.Blocks.push_back(b);
        break;
      }
      default:
        break;
    }
  }
  return r;
}

std::vector<Flags> AllChoices(const Model& m) {
  std::vector<Flags> all(1);
  for (const std::string& flag : m.VariantFlags) {
    // Each flag doubles the list, so two flags give four choices.
    std::vector<Flags> next;
    for (const Flags& f : all)
      for (bool on : {false, true}) {
        Flags g = f;
        g[flag] = on;
        next.push_back(g);
      }
    all = std::move(next);
  }
  return all;
}

std::map<int, std::vector<int>> LinkWireHomes(const Model& m) {
  std::map<int, std::vector<int>> homes;
  std::unordered_map<std::uint32_t, std::vector<int>> declared;  // id → its element statements
  for (std::size_t i = 0; i < m.Stmts.size(); ++i)
    if (m.Stmts[i].Kind == StmtKind::Element)
      declared[m.Elements[static_cast<std::size_t>(m.Stmts[i].Ref)].Id].push_back(static_cast<int>(i));
  for (std::size_t i = 0; i < m.Stmts.size(); ++i) {
    const Stmt& s = m.Stmts[i];
    if (s.Kind != StmtKind::Link) continue;
    const LinkRec& l = m.Links[static_cast<std::size_t>(s.Ref)];
    const auto it = declared.find(l.A);
    if (!l.Standalone || l.Prims.empty() || it == declared.end()) continue;
    int home = -1;
    for (int t : it->second) {
      const Stmt& e = m.Stmts[static_cast<std::size_t>(t)];
      if (e.Variant != s.Variant || e.ElseBranch != s.ElseBranch) continue;
      // Picks the nearest declaration before the link, or failing that the first after it. With
      // declarations at 2, 5 and 9, a link at 6 goes to 5. This relies on the ascending order of
      // the list.
      if (t < static_cast<int>(i) || home < 0) home = t;
      if (t > static_cast<int>(i)) break;
    }
    if (home >= 0) homes[home].push_back(s.Ref);
  }
  return homes;
}

}  // namespace circuitgen
