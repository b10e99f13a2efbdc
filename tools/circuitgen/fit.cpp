// Count fitting: the drawing of a sheet is adjusted, deterministically, to the primitive counts
// per kind that the manifest fixes.
//
// The primitives of a drawn sheet fall into pools: by the group they are declared in (their row)
// and by the group that owns their copy on the sheet's copy sheet, if they have one (their
// column: a twin's copy, an element drawn on the copy too, a twin link's wire). A copy sheet
// holds exactly the copies, so its counts fix the columns and the drawn sheet's counts fix the
// rows. Without group lines in the manifest there is one row (the sheet) and one column (the
// copy sheet). A manifest that counts stretches (group patterns) and no single group fits a
// stretch as one pool, on the sheets it counts them for.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "tools/circuitgen/layout.h"

namespace circuitgen {
namespace {

std::string Ids(const std::vector<std::uint32_t>& ids, std::size_t max = 25) {
  std::string s;
  for (std::size_t i = 0; i < ids.size() && i < max; ++i) s += (i ? ", " : "") + std::to_string(ids[i]);
  if (ids.size() > max) s += ", … (" + std::to_string(ids.size()) + " in all)";
  return s;
}

int Length(const Prim& p) {
  return std::abs(p.X2 - p.X1) + std::abs(p.Y2 - p.Y1);
}

bool Straight(const Prim& p) {
  return p.X1 == p.X2 || p.Y1 == p.Y2;
}

// The straight wire at k becomes two: split at a grid point while it is long enough, else at its
// middle (the pieces look like the wire they were).
void SplitPrim(std::vector<Prim>& prims, std::size_t k, int pitch) {
  Prim a = prims[k];
  Prim c = a;
  const int step = Length(a) >= 2 * pitch ? pitch : 1;
  if (a.X1 == a.X2) {
    const int mid = a.Y1 + (a.Y2 - a.Y1) / 2 / step * step;
    a.Y2 = mid, c.Y1 = mid;
  } else {
    const int mid = a.X1 + (a.X2 - a.X1) / 2 / step * step;
    a.X2 = mid, c.X1 = mid;
  }
  prims[k] = a;
  prims.insert(prims.begin() + static_cast<std::ptrdiff_t>(k) + 1, c);
}

// A container of primitives (an element's or a link's) with its pool keys.
struct Box {
  std::vector<Prim>* Prims = nullptr;
  Element* Elem = nullptr;  // for an element's primitives
  std::string Row;          // the group it is declared in
  std::string Column;       // the group owning its copy ("" none)
  bool HasCopy = false;
  int Less = 0;  // wires its twin leaves out of the copy
  // Primitives the twin draws of its own on the copy sheet (literal lines after it), by kind:
  // the copy sheet shows them besides the copy, so the copy needs that many fewer.
  std::array<int, 7> CopyOwn{};
};

// Targets read from the manifest's unconditional "count lines" lines.
struct Targets {
  std::map<std::tuple<int, int>, std::int64_t> Sheet;               // sheet, kind
  std::map<std::tuple<std::string, int, int>, std::int64_t> Group;  // group, sheet, kind
  bool HasGroups = false;
  // Stretches ("stretch 1*"): when the manifest fixes no single group's lines, its group
  // patterns are the pools, each taking every group whose name begins so.
  // A stretch may be split further on a sheet ("stretch 2 A*" within "stretch 2*"): a group then
  // falls into the finest stretch given for that sheet.
  std::vector<std::string> Patterns;
  std::map<int, std::set<std::string>> PatternSheets;  // sheet -> the stretches given there; others are fitted whole
  static bool Within(const std::string& group, const std::string& stem) {
    return group.compare(0, stem.size(), stem) == 0;
  }
  std::string PoolOf(const std::string& group, int sheet) const {
    const auto given = PatternSheets.find(sheet);
    // The finest stretch given for this sheet, else the finest of all (a sheet without lines of its own).
    for (const bool anySheet : {false, true}) {
      const std::string* best = nullptr;
      for (const auto& p : Patterns)
        if (Within(group, p) && (anySheet || (given != PatternSheets.end() && given->second.count(p))) &&
            (!best || p.size() > best->size()))
          best = &p;
      if (best) return *best + "*";
    }
    return group;
  }
  // A stretch's target on a sheet: its line less the lines of the finer stretches that split it
  // there (-1: not given, or a finer stretch leaves the kind out).
  std::int64_t PatternTarget(const std::string& pool, int sheet, int kind) const {
    const auto it = Group.find({pool, sheet, kind});
    if (it == Group.end()) return -1;
    std::int64_t n = it->second;
    const std::string stem = pool.substr(0, pool.size() - 1);
    const auto given = PatternSheets.find(sheet);
    if (given == PatternSheets.end()) return n;
    for (const auto& q : given->second) {
      if (q.size() <= stem.size() || !Within(q, stem)) continue;
      // Only the outermost finer stretches: one within another is part of it.
      const bool nested = std::any_of(given->second.begin(), given->second.end(), [&](const std::string& r) {
        return r.size() > stem.size() && r.size() < q.size() && Within(r, stem) && Within(q, r);
      });
      if (nested) continue;
      const auto f = Group.find({q + "*", sheet, kind});
      if (f == Group.end()) return -1;
      n -= f->second;
    }
    return n;
  }
};

Targets ReadTargets(const Model& m) {
  Targets t;
  std::map<std::tuple<std::string, int, int>, std::int64_t> patterned;
  for (const Expectation& x : m.Expects) {
    const auto& w = x.Words;
    if (w.size() < 5 || w[0] != "count" || w[1] != "lines" || w[w.size() - 2] != "=" || !x.Flag.empty()) continue;
    int sheet = -1, kind = -1;
    std::string group;
    bool byGroup = false, other = false;
    for (std::size_t i = 2; i + 2 < w.size(); ++i) {
      const auto eq = w[i].find('=');
      if (eq == std::string::npos) {
        other = true;
        continue;
      }
      const std::string key = w[i].substr(0, eq);
      std::string value = w[i].substr(eq + 1);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      if (key == "sheet")
        sheet = std::atoi(value.c_str());
      else if (key == "kind")
        kind = std::atoi(value.c_str());
      else if (key == "group")
        group = value, byGroup = true;
      else
        other = true;
    }
    if (other || sheet <= 0 || kind < 0 || kind > 6) continue;
    const std::int64_t n = std::atoll(w.back().c_str());
    if (byGroup && !group.empty() && group.back() == '*') {
      const std::string stem = group.substr(0, group.size() - 1);
      if (std::find(t.Patterns.begin(), t.Patterns.end(), stem) == t.Patterns.end()) t.Patterns.push_back(stem);
      patterned[{group, sheet, kind}] = n;
      t.PatternSheets[sheet].insert(stem);
    } else if (byGroup) {
      t.Group[{group, sheet, kind}] = n;
      t.HasGroups = true;
    } else {
      t.Sheet[{sheet, kind}] = n;
    }
  }
  // Single groups' lines are the finer pools: then the patterns only check several groups together.
  if (t.HasGroups)
    t.Patterns.clear(), t.PatternSheets.clear();
  else if (!t.Patterns.empty())
    t.Group = patterned, t.HasGroups = true;
  return t;
}

int CopyOf(const Model& m, int sheet) {
  for (const auto& [n, sd] : m.Sheets)
    if (sd.CopyOf == sheet) return n;
  return 0;
}

// The containers of one drawn sheet with their pool keys.
std::vector<Box> Boxes(Model& m, int sheet) {
  const int copy = CopyOf(m, sheet);
  std::map<int, const Element*> twinOf;  // section-1 element index -> its twin
  for (const Element& e : m.Elements)
    if (e.TwinOf >= 0) twinOf[e.TwinOf] = &e;
  // The section-1 link each link's wire repeats on the copy sheet.
  std::map<int, std::size_t> twinLink;
  for (std::size_t k = 0; k < m.Links.size(); ++k)
    if (const int src = TwinLinkSource(m, m.Links[k]); src >= 0) twinLink.emplace(src, k);
  std::vector<Box> out;
  for (std::size_t i = 0; i < m.Elements.size(); ++i) {
    Element& e = m.Elements[i];
    // The fitting counts one run: the else branch of a variant stands for the first branch.
    if (e.Variant >= 0 && e.ElseBranch) continue;
    Box b;
    b.Prims = &e.Prims;
    b.Elem = &e;
    b.Row = e.Group;
    if (copy && std::find(e.Also.begin(), e.Also.end(), copy) != e.Also.end()) {
      b.HasCopy = true;
      b.Column = e.Group;
    } else if (const auto t = twinOf.find(static_cast<int>(i)); copy && t != twinOf.end()) {
      b.HasCopy = true;
      b.Column = t->second->Group;
      b.Less = t->second->TwinLess;
      for (const Prim& p : t->second->Prims)
        if (p.Literal && p.Sheet == copy && p.Kind >= 0 && p.Kind <= 6) ++b.CopyOwn[static_cast<std::size_t>(p.Kind)];
    }
    out.push_back(b);
  }
  // The wires and lines written by statements of their own belong to no group.
  for (Stmt& st : m.Stmts)
    if (!st.Prims.empty()) {
      Box b;
      b.Prims = &st.Prims;
      out.push_back(b);
    }
  for (LinkRec& l : m.Links) {
    Box b;
    b.Prims = &l.Prims;
    b.Row = l.Group;
    // Copied when a twin link repeats its wire.
    if (const auto t = twinLink.find(static_cast<int>(&l - m.Links.data())); t != twinLink.end()) {
      b.HasCopy = copy != 0;
      b.Column = m.Links[t->second].Group;
    }
    out.push_back(b);
  }
  return out;
}

class SheetFitter {
 public:
  SheetFitter(Model& m, int sheet, Diagnostics& diag) : m_(m), sheet_(sheet), diag_(diag), boxes_(Boxes(m, sheet)) {
    const SheetDef& sd = m.Sheets.at(sheet);
    pitch_ = std::max(2, sd.Grid / 2);
  }

  std::int64_t Count(const Box& b, int kind) const {
    std::int64_t n = 0;
    for (const Prim& p : *b.Prims) n += p.Sheet == sheet_ && p.Kind == kind;
    return n;
  }
  template <class Pred>
  std::int64_t Count(int kind, Pred in) const {
    std::int64_t n = 0;
    for (const Box& b : boxes_)
      if (in(b)) n += Count(b, kind);
    return n;
  }
  template <class Pred>
  std::vector<std::uint32_t> Owners(int kind, Pred in) const {
    std::vector<std::uint32_t> ids;
    for (const Box& b : boxes_)
      if (in(b))
        for (const Prim& p : *b.Prims)
          if (p.Sheet == sheet_ && p.Kind == kind && std::find(ids.begin(), ids.end(), p.Owner) == ids.end())
            ids.push_back(p.Owner);
    return ids;
  }

  // One step of a kind in the pool; false when there is none to take.
  template <class Pred>
  bool Decrease(int kind, Pred in) {
    if (kind == 0) return DropOpenBlade(in);
    if (kind == 2) return MergeWires(in) || WireForDoubleBlade(in) || BladeTakesWire(in);
    return false;
  }
  template <class Pred>
  bool Increase(int kind, Pred in) {
    if (kind == 0) return AddOpenBlade(in, true) || AddOpenBlade(in, false);
    if (kind == 1) return DoubleBlade(in) || WireToBlade(in, true) || WireToBlade(in, false);
    if (kind == 2) return SplitWire(in);
    return false;
  }

  std::vector<Box>& Pools() { return boxes_; }

 private:
  // Open blades: relay contacts first, then control contacts, last declared first.
  template <class Pred>
  bool DropOpenBlade(Pred in) {
    for (int pass = 0; pass < 3; ++pass)
      for (auto b = boxes_.rbegin(); b != boxes_.rend(); ++b) {
        if (!b->Elem || !in(*b)) continue;
        const Element& c = *b->Elem;
        const bool relay = c.Make || c.Break || c.Parent < 0;
        const int category = relay ? 0 : (c.Control != 0 ? 1 : 2);
        if (category != pass) continue;
        auto& prims = *b->Prims;
        for (std::size_t k = 0; k < prims.size(); ++k)
          if (prims[k].Sheet == sheet_ && prims[k].Kind == 0 && prims[k].Removable) {
            prims.erase(prims.begin() + static_cast<std::ptrdiff_t>(k));
            return true;
          }
      }
    return false;
  }

  // A contact drawn with its closed blade only gets the open one from the same hinge: switched
  // contacts first, then contacts that never open.
  template <class Pred>
  bool AddOpenBlade(Pred in, bool switched) {
    for (Box& b : boxes_) {
      if (!b.Elem || !in(b)) continue;
      if (switched != (HasDriverOf(*b.Elem) || b.Elem->Contact == 0)) continue;
      auto& prims = *b.Prims;
      const Prim* blade = nullptr;
      bool open = false;
      for (const Prim& p : prims)
        if (p.Sheet == sheet_) {
          if (p.Kind == 0) open = true;
          if (p.Kind == 1 && !blade && p.X1 == p.X2) blade = &p;
        }
      if (open || !blade) continue;
      Prim o = *blade;
      const int top = std::min(blade->Y1, blade->Y2);
      o.Kind = 0;
      o.X1 = blade->X1, o.Y1 = top, o.X2 = blade->X1 + 6, o.Y2 = top + 10;
      o.Removable = true;
      o.Literal = false;
      prims.insert(prims.begin() + (blade - prims.data()) + 1, o);
      return true;
    }
    return false;
  }

  // A contact with room below its blade gets a second blade.
  template <class Pred>
  bool DoubleBlade(Pred in) {
    for (Box& b : boxes_) {
      if (!b.Elem || !in(b)) continue;
      auto& prims = *b.Prims;
      for (std::size_t k = 0; k + 1 < prims.size(); ++k) {
        Prim& blade = prims[k];
        if (blade.Sheet != sheet_ || blade.Kind != 1 || blade.Literal) continue;
        std::size_t w = k + 1;
        while (w < prims.size() && prims[w].Kind == 0) ++w;
        if (w >= prims.size()) break;
        Prim& wire = prims[w];
        const int len = blade.Y2 - blade.Y1;
        if (wire.Kind != 2 || wire.Sheet != sheet_ || wire.X1 != blade.X2 || wire.Y1 != blade.Y2 ||
            wire.X2 != wire.X1 || wire.Y2 - wire.Y1 < len + pitch_)
          break;
        // Already doubled: a blade right above this one.
        if (k > 0 && prims[k - 1].Kind == 1 && prims[k - 1].Y2 == blade.Y1) break;
        Prim second = blade;
        second.Y1 = blade.Y2;
        second.Y2 = blade.Y2 + len;
        wire.Y1 = second.Y2;
        prims.insert(prims.begin() + static_cast<std::ptrdiff_t>(w), second);
        return true;
      }
    }
    return false;
  }

  // A vertical wire of an element that is always closed where it is drawn (the stub of a contact,
  // the wire of a plain node) is drawn as a closed blade instead: one more kind 1, one less
  // kind 2. Contacts first (their stubs lengthen the blade), then plain nodes.
  template <class Pred>
  bool WireToBlade(Pred in, bool contacts) {
    for (Box& b : boxes_) {
      if (!b.Elem || !in(b)) continue;
      auto& prims = *b.Prims;
      bool blade = false, symbol = false;
      for (const Prim& p : prims)
        if (p.Sheet == sheet_) blade |= p.Kind == 1, symbol |= p.Kind >= 3;
      if (symbol || blade != contacts) continue;
      if (!contacts && (b.Elem->Contact == 0 || HasDriverOf(*b.Elem))) continue;
      for (Prim& p : prims)
        if (p.Sheet == sheet_ && p.Kind == 2 && !p.Literal && p.X1 == p.X2 && std::abs(p.Y2 - p.Y1) >= 2 * pitch_) {
          p.Kind = 1;
          return true;
        }
    }
    return false;
  }
  // One wire fewer at the same number of closed blades: a contact's second blade goes (the wire
  // below it takes its place) and a plain node's wire becomes a closed blade instead.
  template <class Pred>
  bool WireForDoubleBlade(Pred in) {
    for (Box& b : boxes_) {
      if (!b.Elem || !in(b)) continue;
      auto& prims = *b.Prims;
      for (std::size_t k = 1; k + 1 < prims.size(); ++k) {
        const Prim& above = prims[k - 1];
        Prim& second = prims[k];
        Prim& wire = prims[k + 1];
        if (second.Sheet != sheet_ || second.Kind != 1 || second.Literal || above.Kind != 1 || above.Sheet != sheet_ ||
            above.X2 != second.X1 || above.Y2 != second.Y1 || wire.Kind != 2 || wire.Literal || wire.Sheet != sheet_ ||
            wire.X1 != second.X2 || wire.Y1 != second.Y2 || wire.X1 != wire.X2)
          continue;
        const Prim removed = second;
        wire.Y1 = second.Y1;
        prims.erase(prims.begin() + static_cast<std::ptrdiff_t>(k));
        if (WireToBlade(in, false)) return true;
        // No plain node to take the blade: put it back.
        prims.insert(prims.begin() + static_cast<std::ptrdiff_t>(k), removed);
        prims[k + 1].Y1 = removed.Y2;
        return false;
      }
    }
    return false;
  }
  static bool HasDriverOf(const Element& e) { return e.Make || e.Break || e.Control || e.Parent < 0; }

  // The longest straight wire of the pool is split in two: at a grid point while it is long
  // enough, else at its middle (the pieces look like the wire they were).
  template <class Pred>
  bool SplitWire(Pred in) {
    std::vector<Prim>* best = nullptr;
    std::size_t bestIndex = 0;
    int bestLength = 1;
    for (Box& b : boxes_) {
      if (!in(b)) continue;
      for (std::size_t k = 0; k < b.Prims->size(); ++k) {
        const Prim& p = (*b.Prims)[k];
        if (p.Sheet != sheet_ || p.Kind != 2 || p.Literal || !Straight(p)) continue;
        if (Length(p) > bestLength) best = b.Prims, bestIndex = k, bestLength = Length(p);
      }
    }
    if (!best) return false;
    SplitPrim(*best, bestIndex, pitch_);
    return true;
  }

  // A contact's wire stub below its closed blade becomes part of the blade: one wire fewer, the
  // printed picture the same (a contact shown by its blade alone, its stub gone while it is open).
  // Not a stub that another wire leaves from above its lower end (a link's): that wire would hang
  // in the gap of the open contact. The last way to drop a wire, after every merge.
  template <class Pred>
  bool BladeTakesWire(Pred in) {
    for (Box& b : boxes_) {
      if (!b.Elem || !in(b)) continue;
      auto& prims = *b.Prims;
      for (std::size_t w = 0; w < prims.size(); ++w) {
        const Prim& wire = prims[w];
        if (wire.Sheet != sheet_ || wire.Kind != 2 || wire.Literal || wire.X1 != wire.X2 || wire.Y2 <= wire.Y1 ||
            Branched(wire))
          continue;
        for (Prim& blade : prims)
          if (blade.Sheet == sheet_ && blade.Kind == 1 && !blade.Literal && blade.X1 == blade.X2 &&
              blade.X1 == wire.X1 && blade.Y2 == wire.Y1 && blade.Y1 < blade.Y2) {
            blade.Y2 = wire.Y2;
            prims.erase(prims.begin() + static_cast<std::ptrdiff_t>(w));
            return true;
          }
      }
    }
    return false;
  }

  // Whether a wire of the sheet other than this one starts or ends on it above its lower end.
  bool Branched(const Prim& wire) const {
    auto on = [&](int x, int y) { return x == wire.X1 && y >= wire.Y1 && y < wire.Y2; };
    for (const Box& b : boxes_)
      for (const Prim& p : *b.Prims)
        if (&p != &wire && p.Sheet == sheet_ && p.Kind == 2 && (on(p.X1, p.Y1) || on(p.X2, p.Y2))) return true;
    return false;
  }

  // Two collinear consecutive wires of one owner become one.
  template <class Pred>
  bool MergeWires(Pred in) {
    for (Box& b : boxes_) {
      if (!in(b)) continue;
      auto& c = *b.Prims;
      for (std::size_t k = 0; k + 1 < c.size(); ++k) {
        Prim& p = c[k];
        const Prim& q = c[k + 1];
        if (p.Sheet != sheet_ || q.Sheet != sheet_ || p.Kind != 2 || q.Kind != 2 || p.Literal || q.Literal) continue;
        if (p.X2 != q.X1 || p.Y2 != q.Y1) continue;
        const bool vertical = p.X1 == p.X2 && q.X1 == q.X2;
        const bool horizontal = p.Y1 == p.Y2 && q.Y1 == q.Y2;
        if (!vertical && !horizontal) continue;
        p.X2 = q.X2, p.Y2 = q.Y2;
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return true;
      }
    }
    return false;
  }

  Model& m_;
  int sheet_;
  Diagnostics& diag_;
  std::vector<Box> boxes_;
  int pitch_ = 4;
};

// Blades per element: the manifest's unconditional "count elements closedonly|bothblades
// [group=…] = n" lines are targets too. The kind counts alone let several closed blades sit on
// one contact while others have none; so after the kinds are fitted, blades move between
// elements of one pool (same sheet, row and column), which keeps every count of primitives:
// an extra closed blade becomes a wire again where a bladeless element's wire becomes a blade,
// and a default open blade moves to a contact that already has one (a contact with two open
// positions) when fewer contacts show both positions than there are open blades.
class BladeBalancer {
 public:
  BladeBalancer(Model& m, Diagnostics& diag) : m_(m), diag_(diag) {
    for (const Expectation& x : m.Expects) {
      const auto& w = x.Words;
      if (w.size() < 5 || w[0] != "count" || w[1] != "elements" || w[w.size() - 2] != "=" || !x.Flag.empty()) continue;
      Target t;
      bool ok = true, which = false;
      for (std::size_t i = 2; i + 2 < w.size(); ++i) {
        if (w[i] == "closedonly" || w[i] == "bothblades") {
          t.Both = w[i] == "bothblades";
          which = true;
        } else if (w[i].compare(0, 6, "group=") == 0) {
          t.Group = w[i].substr(6);
          if (t.Group.size() >= 2 && t.Group.front() == '"' && t.Group.back() == '"')
            t.Group = t.Group.substr(1, t.Group.size() - 2);
          t.ByGroup = true;
        } else {
          ok = false;
        }
      }
      if (!ok || !which) continue;
      t.Want = std::atoll(w.back().c_str());
      targets_.push_back(t);
    }
    for (std::size_t i = 0; i < m.Elements.size(); ++i)
      if (m.Elements[i].TwinOf >= 0) twin_[m.Elements[i].TwinOf] = static_cast<int>(i);
    // The pools are the count fitting's: by group where it fits by group, else the sheet whole.
    const Targets t = ReadTargets(m);
    for (const auto& [n, sd] : m.Sheets) {
      if (sd.CopyOf) continue;
      const int copy = CopyOf(m, n);
      if (copy) copied_.insert(n);
      const bool groups =
          t.HasGroups && (t.Patterns.empty() || t.PatternSheets.count(n) || (copy && t.PatternSheets.count(copy)));
      for (const Box& b : Boxes(m, n))
        if (b.Elem)
          pool_[{b.Elem, n}] = (groups ? t.PoolOf(b.Row, n) + '\x1f' + t.PoolOf(b.Column, copy) : std::string()) +
                               (b.HasCopy ? "\x1f+" : "\x1f-");
    }
    for (const Target& x : targets_) counts_.push_back(CountOf(x));
  }

  void Run() {
    if (targets_.empty()) return;
    // Open blades first: moving one makes a contact closed-only, so the closed-only count is
    // only settled after them.
    for (bothOnly_ = true;; bothOnly_ = false) {
      for (int guard = 0; guard < 100000; ++guard)
        if (!Step()) break;
      if (!bothOnly_) break;
    }
    for (const Target& t : targets_) {
      const std::int64_t have = CountOf(t);  // counted afresh: the running counts are only deltas
      if (have != t.Want)
        diag_.Error(m_.BindFile, std::string("elements with ") + (t.Both ? "both blades" : "a closed blade only") +
                                     (t.ByGroup ? " of group \"" + t.Group + "\"" : "") + ": expected " +
                                     std::to_string(t.Want) + ", found " + std::to_string(have) +
                                     " that no exchange of blades within a pool can reach");
    }
  }

 private:
  struct Target {
    std::string Group;
    bool ByGroup = false, Both = false;
    std::int64_t Want = 0;
  };
  enum Class { kNone, kClosedOnly, kBoth, kOpenOnly };

  bool Counted(const Element& e) const { return !(e.Variant >= 0 && e.ElseBranch); }

  // The kinds an element shows once the copies are drawn: its own and, for a twin, its pair's on
  // the sheets that have a copy.
  Class ClassOf(const Element& e) const {
    bool open = false, closed = false;
    auto see = [&](const Prim& p) { open |= p.Kind == 0, closed |= p.Kind == 1; };
    for (const Prim& p : e.Prims) see(p);
    if (e.TwinOf >= 0)
      for (const Prim& p : m_.Elements[static_cast<std::size_t>(e.TwinOf)].Prims)
        if (copied_.count(p.Sheet)) see(p);
    return closed ? (open ? kBoth : kClosedOnly) : (open ? kOpenOnly : kNone);
  }
  std::int64_t CountOf(const Target& t) const {
    std::int64_t n = 0;
    for (const Element& e : m_.Elements)
      if (Counted(e) && (!t.ByGroup || GroupIs(e.Group, t.Group))) n += ClassOf(e) == (t.Both ? kBoth : kClosedOnly);
    return n;
  }
  static bool GroupIs(const std::string& group, const std::string& filter) {
    if (!filter.empty() && filter.back() == '*')
      return group.compare(0, filter.size() - 1, filter, 0, filter.size() - 1) == 0;
    return group == filter;
  }
  // The counts after a change of the touched elements' classes.
  std::vector<std::int64_t> Shifted(const std::vector<std::pair<int, int>>& change) const {
    std::vector<std::int64_t> c = counts_;
    for (const auto& [elem, was] : change) {
      const Element& e = m_.Elements[static_cast<std::size_t>(elem)];
      const int now = ClassOf(e);
      if (!Counted(e) || now == was) continue;
      for (std::size_t k = 0; k < targets_.size(); ++k) {
        const Target& t = targets_[k];
        if (t.ByGroup && !GroupIs(e.Group, t.Group)) continue;
        const int cls = t.Both ? kBoth : kClosedOnly;
        c[k] += (now == cls) - (was == cls);
      }
    }
    return c;
  }
  std::int64_t Distance(const std::vector<std::int64_t>& c) const {
    std::int64_t d = 0;
    for (std::size_t k = 0; k < targets_.size(); ++k)
      if (targets_[k].Both || !bothOnly_) d += std::abs(c[k] - targets_[k].Want);
    return d;
  }

  static int Kinds(const Element& e, int kind, int sheet = 0) {
    int n = 0;
    for (const Prim& p : e.Prims) n += p.Kind == kind && (sheet == 0 || p.Sheet == sheet);
    return n;
  }
  static bool HasDriver(const Element& e) { return e.Make || e.Break || e.Control || e.Parent < 0 || e.Contact == 0; }
  // A closed blade that may become a wire again: not given by the source, not the hinge of an
  // open blade, and not the element's only one.
  static int SpareBlade(const Element& e, int sheet) {
    if (e.BladeMode == Blade::Box || Kinds(e, 1) < 2) return -1;
    for (int k = static_cast<int>(e.Prims.size()) - 1; k >= 0; --k) {
      const Prim& p = e.Prims[static_cast<std::size_t>(k)];
      if (p.Sheet != sheet || p.Kind != 1 || p.Literal) continue;
      bool hinge = false;
      for (const Prim& o : e.Prims)
        hinge |= o.Kind == 0 && o.Sheet == sheet && o.X1 == p.X1 && o.Y1 == std::min(p.Y1, p.Y2);
      if (!hinge) return k;
    }
    return -1;
  }
  // The wire of a bladeless element that becomes its closed blade: its shortest vertical one.
  int BladeWire(const Element& e, int sheet) const {
    if (e.BladeMode == Blade::None || e.NoDraw) return -1;
    for (const Prim& p : e.Prims)
      if (p.Kind != 2 && p.Kind >= 0) return -1;
    int best = -1, bestLength = 0;
    for (std::size_t k = 0; k < e.Prims.size(); ++k) {
      const Prim& p = e.Prims[k];
      if (p.Sheet != sheet || p.Literal || p.X1 != p.X2 || std::abs(p.Y2 - p.Y1) < 8) continue;
      if (best < 0 || Length(p) < bestLength) best = static_cast<int>(k), bestLength = Length(p);
    }
    return best;
  }
  static int OpenBlade(const Element& e, int sheet, bool removable) {
    for (std::size_t k = 0; k < e.Prims.size(); ++k) {
      const Prim& p = e.Prims[k];
      if (p.Sheet == sheet && p.Kind == 0 && !p.Literal && (!removable || p.Removable)) return static_cast<int>(k);
    }
    return -1;
  }

  // What a move changes of the counts, as the classes of the elements it touches and their twins.
  std::vector<int> Touched(int a) const {
    std::vector<int> v{a};
    if (const auto t = twin_.find(a); t != twin_.end()) v.push_back(t->second);
    return v;
  }

  // One move that brings the counts nearer their targets; false when none does.
  bool Step() {
    const std::int64_t before = Distance(counts_);
    if (before == 0) return false;
    struct Cand {
      int Elem, Prim, Sheet;
    };
    // Per pool and kind of move, the first candidate of each signature (its classes and groups):
    // two candidates of one signature change the counts alike.
    using Sig = std::tuple<std::string, int, std::string, int, bool>;
    // Two of each, so that a move from one element to another of the same signature is found.
    using Cands = std::map<Sig, std::vector<Cand>>;
    std::map<std::pair<std::string, int>, Cands> spare, bare, open, second;
    auto keep = [](Cands& in, const Sig& sig, Cand c) {
      auto& v = in[sig];
      if (v.size() < 2) v.push_back(c);
    };
    for (std::size_t i = 0; i < m_.Elements.size(); ++i) {
      const Element& e = m_.Elements[i];
      if (e.TwinOf >= 0 || e.Variant >= 0) continue;  // twins follow their pairs; variants stay as drawn
      const auto tw = twin_.find(static_cast<int>(i));
      const Element* t = tw == twin_.end() ? nullptr : &m_.Elements[static_cast<std::size_t>(tw->second)];
      for (const auto& [n, unused] : m_.Sheets) {
        const auto pk = pool_.find({&e, n});
        if (pk == pool_.end()) continue;
        const Sig sig{e.Group, ClassOf(e), t ? t->Group : "", t ? ClassOf(*t) : -1, HasDriver(e)};
        const std::pair<std::string, int> key{pk->second, n};
        if (const int k = SpareBlade(e, n); k >= 0) keep(spare[key], sig, Cand{int(i), k, n});
        if (const int k = BladeWire(e, n); k >= 0) keep(bare[key], sig, Cand{int(i), k, n});
        if (Kinds(e, 1) > 0 && Kinds(e, 0) == 1)
          if (const int k = OpenBlade(e, n, true); k >= 0) keep(open[key], sig, Cand{int(i), k, n});
        if (Kinds(e, 1) > 0 && Kinds(e, 0, n) == 1)
          if (const int k = OpenBlade(e, n, false); k >= 0) keep(second[key], sig, Cand{int(i), k, n});
      }
    }
    // Try the moves; keep the best one (the first found among equals).
    std::int64_t best = before;
    std::function<void()> apply;
    std::vector<std::int64_t> after;
    auto consider = [&](const Cand& a, const Cand& b, const std::function<void()>& doIt,
                        const std::function<void()>& undo) {
      std::vector<std::pair<int, int>> change;
      for (const int e : {a.Elem, b.Elem})
        for (const int k : Touched(e)) change.push_back({k, ClassOf(m_.Elements[static_cast<std::size_t>(k)])});
      doIt();
      const std::vector<std::int64_t> c = Shifted(change);
      undo();
      if (const std::int64_t d = Distance(c); d < best) best = d, apply = doIt, after = c;
    };
    auto prims = [&](const Cand& c) -> std::vector<Prim>& {
      return m_.Elements[static_cast<std::size_t>(c.Elem)].Prims;
    };
    for (const auto& [pool, sources] : spare) {
      const auto sinks = bare.find(pool);
      if (sinks == bare.end() || bothOnly_) continue;
      // Contacts drawn as wires take the blade before plain nodes.
      for (int driver = 1; driver >= 0; --driver)
        for (const auto& [ss, sv] : sources)
          for (const auto& [ks, kv] : sinks->second)
            for (const Cand& s : sv)
              for (const Cand& k : kv) {
                if (std::get<4>(ks) != (driver == 1) || s.Elem == k.Elem) continue;
                consider(
                    s, k, [&, s, k] { prims(s)[std::size_t(s.Prim)].Kind = 2, prims(k)[std::size_t(k.Prim)].Kind = 1; },
                    [&, s, k] { prims(s)[std::size_t(s.Prim)].Kind = 1, prims(k)[std::size_t(k.Prim)].Kind = 2; });
              }
    }
    for (const auto& [pool, sources] : open) {
      const auto sinks = second.find(pool);
      if (sinks == second.end()) continue;
      for (const auto& [ss, sv] : sources)
        for (const auto& [ks, kv] : sinks->second)
          for (const Cand& s : sv)
            for (const Cand& k : kv) {
              if (s.Elem == k.Elem) continue;
              // The second open position turns from the same hinge to the other side.
              const Prim moved = prims(s)[std::size_t(s.Prim)];
              auto doIt = [&, s, k] {
                Prim o = prims(k)[std::size_t(k.Prim)];
                o.X2 = o.X1 - (o.X2 - o.X1);
                o.Removable = false;
                prims(k).insert(prims(k).begin() + k.Prim + 1, o);
                prims(s).erase(prims(s).begin() + s.Prim);
              };
              auto undo = [&, s, k, moved] {
                prims(k).erase(prims(k).begin() + k.Prim + 1);
                prims(s).insert(prims(s).begin() + s.Prim, moved);
              };
              consider(s, k, doIt, undo);
            }
    }
    if (!apply) return false;
    apply();
    counts_ = after;
    return true;
  }

  Model& m_;
  Diagnostics& diag_;
  std::vector<Target> targets_;
  std::vector<std::int64_t> counts_;                            // each target's count as the moves leave it
  bool bothOnly_ = false;                                       // the first round: only the counts of both blades
  std::map<int, int> twin_;                                     // section-1 element index -> its twin's
  std::set<int> copied_;                                        // drawn sheets that have a copy sheet
  std::map<std::pair<const Element*, int>, std::string> pool_;  // element, sheet -> pool key
};

// An element whose telling row gives the primitives it owns ("element <id> … lines=<n>") and that
// the layout drew with fewer has its wires split to that many before the fitting (at grid points
// while long enough, else at their middles: the pieces look like the wire they were). The pieces
// are then kept as they are, so that the fitting takes what the sheet needs from other wires.
void SplitToTellingRows(Model& m) {
  for (const Expectation& x : m.Expects) {
    const auto& w = x.Words;
    if (w.size() < 3 || w[0] != "element" || !x.Flag.empty()) continue;
    int want = -1;
    for (std::size_t i = 2; i < w.size(); ++i)
      if (w[i].compare(0, 6, "lines=") == 0) want = std::atoi(w[i].c_str() + 6);
    if (want < 0) continue;
    const auto id = static_cast<std::uint32_t>(std::strtoul(w[1].c_str(), nullptr, 10));
    for (Element& e : m.Elements) {
      if (e.Id != id || e.HasLiteralLines || e.TwinOf >= 0 || e.Sheet == 0) continue;
      auto& prims = e.Prims;
      while (static_cast<int>(prims.size()) < want) {
        int best = -1, bestLength = 1;
        for (std::size_t k = 0; k < prims.size(); ++k)
          if (prims[k].Kind == 2 && Straight(prims[k]) && Length(prims[k]) > bestLength)
            best = static_cast<int>(k), bestLength = Length(prims[k]);
        if (best < 0) break;
        SplitPrim(prims, static_cast<std::size_t>(best), std::max(2, m.Sheets.at(e.Sheet).Grid / 2));
      }
      for (Prim& p : prims)
        if (p.Kind == 2) p.Literal = true;
    }
  }
}

}  // namespace

void FitCounts(Model& m, const KindTargets& sheetTargets, Diagnostics& diag) {
  SplitToTellingRows(m);
  const Targets t = ReadTargets(m);
  for (const auto& [sheet, sd] : m.Sheets) {
    if (sd.CopyOf) continue;  // copies follow their sheet
    const int copy = CopyOf(m, sheet);
    SheetFitter fit(m, sheet, diag);
    const std::string where = m.BindFile;
    const std::string head = "sheet " + std::to_string(sheet) + " kind ";

    // By stretch only on the sheets the stretches are given for.
    const bool groups =
        t.HasGroups && (t.Patterns.empty() || t.PatternSheets.count(sheet) || (copy && t.PatternSheets.count(copy)));
    // Rows and columns with their targets (-1: none given).
    std::vector<std::string> rows, cols;
    for (const Box& b : fit.Pools()) {
      const std::string r = t.PoolOf(b.Row, sheet), c = t.PoolOf(b.Column, copy);
      if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
      if (b.HasCopy && std::find(cols.begin(), cols.end(), c) == cols.end()) cols.push_back(c);
    }
    auto target = [&](const std::string& group, int s, int kind) -> std::int64_t {
      if (groups && group.empty()) return -1;  // statements' own wires: no group to fit them to
      if (groups) {
        // A single group's pool holds what its lines give, nothing else; a stretch's pool is held
        // only where the manifest gives it.
        if (!t.Patterns.empty()) return t.PatternTarget(group, s, kind);
        const auto it = t.Group.find({group, s, kind});
        return it == t.Group.end() ? 0 : it->second;
      }
      const auto st = sheetTargets.find(s);
      if (st == sheetTargets.end() || !st->second.count(kind)) return -1;
      return st->second.at(kind);
    };
    // Without group lines every primitive is in one row and one column.
    auto rowOf = [&](const Box& b) { return groups ? t.PoolOf(b.Row, sheet) : std::string(); };
    auto colOf = [&](const Box& b) { return groups ? t.PoolOf(b.Column, copy) : std::string(); };
    if (!groups) {
      rows = {""};
      if (!cols.empty()) cols = {""};
    }
    // Only sheets the manifest speaks of are fitted.
    if (!groups && !sheetTargets.count(sheet) && !(copy && sheetTargets.count(copy))) continue;

    for (int kind = 0; kind <= 6; ++kind) {
      const std::string kindHead = head + std::to_string(kind);
      // Columns first: what the copy sheet shows of each group. Columns fed by one row only come
      // first, so the shared columns can then be spread over the rows by what each row needs.
      std::map<std::string, std::int64_t> rowTarget;
      for (const auto& r : rows) rowTarget[r] = target(r, sheet, kind);
      auto rowsOfColumn = [&](const std::string& c) {
        std::set<std::string> rs;
        for (const Box& b : fit.Pools())
          if (b.HasCopy && colOf(b) == c && fit.Count(b, kind) + fit.Count(b, 2) + fit.Count(b, 1) > 0)
            rs.insert(rowOf(b));
        return rs;
      };
      std::vector<std::string> orderedCols = cols;
      std::stable_sort(orderedCols.begin(), orderedCols.end(), [&](const std::string& a, const std::string& b) {
        return rowsOfColumn(a).size() < rowsOfColumn(b).size();
      });
      auto excessOf = [&](const std::string& r) {
        return rowTarget[r] < 0 ? 0 : fit.Count(kind, [&](const Box& b) { return rowOf(b) == r; }) - rowTarget[r];
      };
      auto columnWant = [&](const std::string& c) -> std::int64_t {
        std::int64_t want = copy ? target(c, copy, kind) : -1;
        // Without groups the one column is what the copy sheet shows less the wires that
        // statements draw there themselves (a supply's own wire on each of the two sheets).
        if (want >= 0 && !groups)
          for (const Stmt& st : m.Stmts)
            for (const Prim& p : st.Prims) want -= p.Sheet == copy && p.Kind == kind;
        if (want >= 0 && kind == 2)
          for (const Box& b : fit.Pools())
            if (b.HasCopy && colOf(b) == c) want += std::min<std::int64_t>(b.Less, fit.Count(b, 2));
        if (want >= 0)
          for (const Box& b : fit.Pools())
            if (b.HasCopy && colOf(b) == c) want -= b.CopyOwn[static_cast<std::size_t>(kind)];
        return want;
      };
      for (const auto& c : orderedCols) {
        const std::int64_t want = columnWant(c);
        if (want < 0) continue;
        auto inCol = [&](const Box& b) { return b.HasCopy && colOf(b) == c; };
        for (int guard = 0; guard < 100000; ++guard) {
          const std::int64_t have = fit.Count(kind, inCol);
          if (have == want) break;
          // Act in the row that is furthest from its own target, in the direction it needs.
          std::vector<std::pair<std::int64_t, std::string>> order;
          for (const auto& r : rows) order.push_back({have > want ? -excessOf(r) : excessOf(r), r});
          std::sort(order.begin(), order.end());
          bool done = false;
          for (const auto& [_, r] : order) {
            auto in = [&](const Box& b) { return inCol(b) && rowOf(b) == r; };
            done = have > want ? fit.Decrease(kind, in) : fit.Increase(kind, in);
            if (done) break;
          }
          if (!done) {
            const std::string pool = groups ? " of group \"" + c + "\"" : "";
            diag.Error(where, "sheet " + std::to_string(copy) + " kind " + std::to_string(kind) + pool + ": expected " +
                                  std::to_string(want) + " copied from sheet " + std::to_string(sheet) + ", found " +
                                  std::to_string(have) + " that cannot be fitted: " + Ids(fit.Owners(kind, inCol)));
            break;
          }
        }
      }
      // Rows: the primitives without a copy make up the rest. A row that cannot reach its target
      // by them trades with another row through a column they share (one less copied from here,
      // one more from there), and the other row fits its own rest again.
      auto fitSingles = [&](const std::string& r) {
        auto single = [&](const Box& b) { return rowOf(b) == r && !b.HasCopy; };
        for (int guard = 0; guard < 100000; ++guard) {
          const std::int64_t e = excessOf(r);
          if (e == 0) return true;
          if (!(e > 0 ? fit.Decrease(kind, single) : fit.Increase(kind, single))) return false;
        }
        return false;
      };
      // Trading stops when the rows' distance from their targets has not shrunk for a while.
      std::int64_t best = -1;
      for (int round = 0, stale = 0; round < 20000 && stale < 40; ++round) {
        std::int64_t distance = 0;
        for (const auto& r : rows) distance += std::abs(excessOf(r));
        if (best < 0 || distance < best) {
          best = distance;
          stale = 0;
        } else {
          ++stale;
        }
        bool changed = false, pending = false;
        for (const auto& r : rows) {
          if (rowTarget[r] < 0 || fitSingles(r)) continue;
          pending = true;
          const std::int64_t e = excessOf(r);
          bool traded = false;
          for (const auto& c : orderedCols) {
            if (columnWant(c) < 0) continue;
            for (const auto& r2 : rows) {
              if (r2 == r || rowTarget[r2] < 0) continue;
              auto here = [&](const Box& b) { return b.HasCopy && colOf(b) == c && rowOf(b) == r; };
              auto there = [&](const Box& b) { return b.HasCopy && colOf(b) == c && rowOf(b) == r2; };
              if (e > 0 ? !fit.Decrease(kind, here) : !fit.Increase(kind, here)) continue;
              if (e > 0 ? fit.Increase(kind, there) : fit.Decrease(kind, there)) {
                traded = true;
                break;
              }
              // Undo: the other row could not take it.
              if (e > 0)
                fit.Increase(kind, here);
              else
                fit.Decrease(kind, here);
            }
            if (traded) break;
          }
          changed = changed || traded;
        }
        if (!pending || !changed) break;
      }
      for (const auto& r : rows) {
        const std::int64_t want = rowTarget[r];
        if (want < 0) continue;
        auto inRow = [&](const Box& b) { return rowOf(b) == r; };
        const std::int64_t have = fit.Count(kind, inRow);
        if (have == want) continue;
        const std::string pool = groups ? " group \"" + r + "\"" : "";
        std::string hint;
        if (kind == 0)
          hint = have > want ? " open blades that are all required (blade=both)" : ": give blade=both to more contacts";
        if (kind == 1)
          hint = have > want ? " closed blades (draw some contacts as wires with blade=none)"
                             : " closed blades even with double blades (give more elements a blade)";
        if (kind == 2)
          hint = have > want ? " wires even with collinear pieces merged" : " wires even with every wire split";
        if (kind >= 3) hint = " (change sym= of these or others)";
        diag.Error(where, kindHead + pool + ": expected " + std::to_string(want) + ", found " + std::to_string(have) +
                              hint + ": " + Ids(fit.Owners(kind, inRow)));
      }
    }
  }
  BladeBalancer(m, diag).Run();
}

}  // namespace circuitgen
