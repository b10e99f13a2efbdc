/*
 * Checks a parsed circuit model for faults of its own and against the expectations of its
 * manifest, and reports what it finds through Diagnostics. The sets from CollectSets are needed
 * first, because they excuse or restrict ids in the structure, return and pin checks. Much of the
 * work runs on a Replay, the model under one choice of variant flags, where elements are found by
 * table index: 0 means none, 1 and 2 belong to the main program and the unit's own start at 3.
 * WrittenOf adds the drawing's owners for the counts and filters, while MakeGraph and LoadFreeWay
 * trace the current.
 */
#include "tools/circuitgen/checks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/cp1251.h"
#include "tools/circuitgen/parse.h"

namespace circuitgen {
namespace {

// The whole text must be a number: "12x" fails because parsing stops at the x, and so do empty
// text, a leading plus or space, and a value too large for 64 bits. A leading minus is accepted,
// so callers that want an id test the range themselves.
std::optional<std::int64_t> Int(std::string_view s) {
  std::int64_t v = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Keeps messages short: with the default limit, 31 ids give the first thirty and then the total of
// 31. The ids stay in the caller's order.
std::string IdList(const std::vector<std::uint32_t>& ids, std::size_t max = 30) {
  std::string s;
  for (std::size_t i = 0; i < ids.size() && i < max; ++i) s += (i ? ", " : "") + std::to_string(ids[i]);
  if (ids.size() > max) s += ", … (" + std::to_string(ids.size()) + " in all)";
  return s;
}

std::string Where(const Model& m, int line) {
  return m.TopoFile + ":" + std::to_string(line);
}
std::string Where(const Expectation& x) {
  return x.File + ":" + std::to_string(x.SourceLine);
}

// The main program's 100 and 999 can count as declared too. Callers that mean the unit's own
// elements therefore compare the table index with 3 or name the two ids.
bool Declared(const Replay& r, std::uint32_t id) {
  return r.Index.count(id) != 0;
}

// Choices an expectation applies to.
std::vector<Replay> ReplaysFor(const Model& m, const Expectation& x, const std::vector<Replay>& all,
                               Diagnostics& diag) {
  if (x.Flag.empty()) return all;
  // A misspelt flag is reported once here and yields no replays, so the expectation is not also
  // checked against choices it never meant.
  if (std::find(m.VariantFlags.begin(), m.VariantFlags.end(), x.Flag) == m.VariantFlags.end()) {
    diag.Error(Where(x), "\"" + x.Flag + "\" is no variant flag of the source");
    return {};
  }
  // Several replays can remain, since the other variant flags still vary among the choices that
  // agree on this one.
  std::vector<Replay> out;
  for (const Replay& r : all)
    if (Taken(r.Choice, x.Flag, !x.FlagValue)) out.push_back(r);
  return out;
}

// Only a link written with 999 as its B end counts. An element that has 999 as its parent is not
// found here, although MakeGraph treats it as returned.
bool HasReturn(const Model& m, const Replay& r, std::uint32_t id) {
  for (int l : r.Links) {
    const LinkRec& k = m.Links[static_cast<std::size_t>(l)];
    if (k.A == id && k.B == kReturnId) return true;
  }
  return false;
}

// Sheet 0 stands for any sheet. Only the primitives declared with the element itself are looked
// at, so lines that belong to it but are declared with a link or a separate wire statement do not
// make it drawn.
bool DrawnOn(const Element& e, int sheet) {
  return std::any_of(e.Prims.begin(), e.Prims.end(), [&](const Prim& p) { return sheet == 0 || p.Sheet == sheet; });
}

// What the drawing and the order of the written records give each element under a choice:
// the primitives it owns, whether each primitive names the element registered last before it,
// and the element registered last at each link.
struct Written {
  // Keyed by the owner a primitive names, wherever the primitive is declared. The pointers lead
  // into the Model, so a Written must not outlive the model or a change to its vectors.
  std::unordered_map<std::uint32_t, std::vector<const Prim*>> Owned;
  // Holds a primitive when its owner is the element written last at that point. After elements 5
  // and 7, a line owned by 7 is in the set and a line owned by 5 is not.
  std::unordered_set<const Prim*> OwnerLast;
  std::unordered_map<int, int> LinkPlace;  // link index → table index of the element written last before it
};

// Walks the statements in source order, skips the branches this choice does not take, and keeps
// the last element written as running state. The order matters: both OwnerLast and LinkPlace
// depend on what came before each statement.
Written WrittenOf(const Model& m, const Replay& r) {
  Written w;
  std::uint32_t last = 0;
  // Starts at 2 because the main program holds table indexes 1 and 2. The first element taken
  // raises it to 3, in step with the replay's own indexes.
  int lastIndex = 2;
  auto take = [&](const std::vector<Prim>& prims) {
    for (const Prim& p : prims) {
      w.Owned[p.Owner].push_back(&p);
      if (p.Owner == last) w.OwnerLast.insert(&p);
    }
  };
  // The wires of some links are drawn at an element's statement and not at the link's own. The map
  // goes from that statement's index to the links, and homed collects those links so that their
  // primitives are not taken a second time at the link.
  const auto homes = LinkWireHomes(m);
  std::set<int> homed;
  for (const auto& [at, links] : homes) homed.insert(links.begin(), links.end());
  for (std::size_t i = 0; i < m.Stmts.size(); ++i) {
    const Stmt& s = m.Stmts[i];
    if (!StmtTaken(m, r.Choice, s.Variant, s.ElseBranch)) continue;
    if (s.Kind == StmtKind::Element) {
      const Element& e = m.Elements[static_cast<std::size_t>(s.Ref)];
      last = e.Id, ++lastIndex;
      take(e.Prims);
      // The element has just become the last one, so the link wires homed here are compared with
      // it as their possible owner.
      if (const auto h = homes.find(static_cast<int>(i)); h != homes.end())
        for (int k : h->second) take(m.Links[static_cast<std::size_t>(k)].Prims);
    } else if (s.Kind == StmtKind::Link) {
      if (!homed.count(s.Ref)) take(m.Links[static_cast<std::size_t>(s.Ref)].Prims);
      // The place is recorded at the link's own statement even when its wires were taken earlier,
      // because the "later" filter asks where the link stands and not where it is drawn.
      w.LinkPlace[s.Ref] = lastIndex;
    } else if (s.Kind == StmtKind::Wires || s.Kind == StmtKind::Line) {
      take(s.Prims);
    }
  }
  return w;
}

// An element that owns no primitive gives 0, so the filters need no separate test for undrawn
// elements.
int KindCount(const Written& w, std::uint32_t id, int kind) {
  const auto it = w.Owned.find(id);
  if (it == w.Owned.end()) return 0;
  return static_cast<int>(
      std::count_if(it->second.begin(), it->second.end(), [&](const Prim* p) { return p->Kind == kind; }));
}

// Whether a twin draws what its section-1 pair draws: the same kinds at the same places.
bool LikePair(const Model& m, const Written& w, const Element& e) {
  // TwinOf is an index into m.Elements and is negative when there is no twin.
  if (e.TwinOf < 0) return false;
  auto shapes = [&](std::uint32_t id) {
    // A multiset makes the order of drawing irrelevant but still counts repeated primitives. The
    // sheet is left out on purpose of the key, so a twin on another sheet can match. End points
    // are compared as written: a line drawn from its other end differs. Two elements that own
    // nothing are alike.
    std::multiset<std::array<int, 5>> out;
    if (const auto it = w.Owned.find(id); it != w.Owned.end())
      for (const Prim* p : it->second) out.insert({p->Kind, p->X1, p->Y1, p->X2, p->Y2});
    return out;
  };
  return shapes(e.Id) == shapes(m.Elements[static_cast<std::size_t>(e.TwinOf)].Id);
}

// A group filter names one group, or with a final "*" every group whose name begins so (a
// stretch of the Parts made of several groups).
bool GroupMatches(const std::string& group, const std::string& filter) {
  // With "relay*" the first five characters are compared, so "relay" and "relay2" match and "rel"
  // does not. A lone "*" matches any name, while a filter without the star must equal the whole
  // name.
  if (!filter.empty() && filter.back() == '*')
    return group.compare(0, filter.size() - 1, filter, 0, filter.size() - 1) == 0;
  return group == filter;
}

// Element filters of "count elements".
bool ElementFilter(const Model& m, const Replay& r, const Written& w, const Element& e, const std::string& word,
                   bool& ok, std::string& why) {
  // A false result has two meanings, told apart by ok: either the element does not pass, or the
  // word is wrong and why holds the text. The function never sets ok back to true, so the caller
  // must start it as true. Plain words are handled first and key=value words after them.
  std::string key, value;
  const int index = r.TableIndexOf(e.Id);
  // An id of 0 means no such reference. An undeclared id has table index 0, which is never above
  // the element's own, so it does not count as declared later.
  auto declaredAfter = [&](std::uint32_t id) { return id != 0 && r.TableIndexOf(id) > index; };
  if (!KeyValue(word, key, value)) {
    // The table index is the place in Order plus 3, so index - 4 is the element before this one.
    // At index 5 the element itself is Order[2] and its neighbour Order[1]. The test for index > 3
    // keeps the first element from reaching before the start.
    if (word == "fedprev")  // fed from the element declared just before it
      return index > 3 && e.Parent > 0 &&
             m.Elements[static_cast<std::size_t>(r.Order[static_cast<std::size_t>(index - 4)])].Id == e.Parent;
    if (word == "parentlater")
      return e.Parent > 0 && e.Parent != e.Id && declaredAfter(static_cast<std::uint32_t>(e.Parent));
    // One coil declared later is enough, be it the make or the break coil.
    if (word == "coillater") return declaredAfter(e.Make) || declaredAfter(e.Break);
    if (word == "closedonly") return KindCount(w, e.Id, 1) > 0 && KindCount(w, e.Id, 0) == 0;
    if (word == "bothblades") return KindCount(w, e.Id, 1) > 0 && KindCount(w, e.Id, 0) > 0;
    if (word == "likepair") return LikePair(m, w, e);
    if (word == "make") return e.Make != 0;
    if (word == "break") return e.Break != 0;
    if (word == "click") return e.Click != 0;
    if (word == "control") return e.Control != 0;
    // An element that names itself as parent feeds itself. MakeGraph treats such an element as a
    // source.
    if (word == "root") return e.Parent == static_cast<std::int64_t>(e.Id);
    // A negative parent is a reference of another sort: its absolute value is the id of the
    // element followed, as CheckStructure reads it.
    if (word == "follow") return e.Parent < 0;
    if (word == "ret") return HasReturn(m, r, e.Id);
    if (word == "drawn") return DrawnOn(e, 0);
    if (word == "undrawn") return !DrawnOn(e, 0);
    ok = false;
    why = "unknown filter \"" + word + "\"";
    return false;
  }
  // A group name is text, so it must be handled before the value is required to be a number.
  if (key == "group") return GroupMatches(e.Group, value);
  const auto v = Int(value);
  if (!v) {
    ok = false;
    why = key + " needs a whole number";
    return false;
  }
  if (key == "load") return e.Load == *v;
  if (key == "parent") return e.Parent == *v;
  if (key == "contact") return e.Contact == *v;
  if (key == "drawn") return DrawnOn(e, static_cast<int>(*v));
  // This asks for the sheets the element is declared for, its main one or one in Also, whereas
  // drawn= looks at where its primitives really lie.
  if (key == "sheet") return e.Sheet == *v || std::find(e.Also.begin(), e.Also.end(), *v) != e.Also.end();
  ok = false;
  why = "unknown filter \"" + key + "\"";
  return false;
}

// When ok is false the filters were not understood: why tells the reason and found must not be
// used.
struct CountResult {
  bool ok = true;
  std::string why;
  std::int64_t found = 0;
  std::vector<std::uint32_t> ids;  // what was counted, where ids mean something
};

// Counts one sort of thing under one replay, so an expectation that covers several choices calls
// it once for each. The accepted filters depend on what is counted. The ids serve the message and
// need not be as many as found: primitives, for example, list each owner once.
CountResult Count(const Model& m, const Replay& r, const std::vector<std::string>& filters, const std::string& what) {
  CountResult c;
  const Written w = WrittenOf(m, r);
  if (what == "elements") {
    for (int i : r.Order) {
      const Element& e = m.Elements[static_cast<std::size_t>(i)];
      bool all = true;
      // The filters are joined by "and", and once one has failed the rest are not asked for this
      // element.
      for (const auto& f : filters) all = all && ElementFilter(m, r, w, e, f, c.ok, c.why);
      if (!c.ok) return c;
      if (all) {
        ++c.found;
        c.ids.push_back(e.Id);
      }
    }
  } else if (what == "flags") {
    if (!filters.empty()) c.ok = false, c.why = "count flags takes no filter";
    // Adds up the positions of the elements, so an element with three positions adds three. No ids
    // are collected.
    for (int i : r.Order)
      c.found += static_cast<std::int64_t>(m.Elements[static_cast<std::size_t>(i)].Positions.size());
  } else if (what == "links") {
    std::string kind, group;
    std::string into;
    bool byGroup = false, later = false, byInto = false;
    // Only one kind word fits: once kind is set, a second one falls through to the error. The
    // words later, group= and into= may be combined with it.
    for (const auto& f : filters) {
      std::string key, value;
      if (KeyValue(f, key, value) && key == "group")
        group = value, byGroup = true;
      else if (KeyValue(f, key, value) && key == "into")
        into = value, byInto = true;
      else if (kind.empty() && (f == "return" || f == "oneway" || f == "twoway"))
        kind = f;
      else if (f == "later")
        later = true;
      else
        c.ok = false;
    }
    if (!c.ok) {
      c.why = "count links takes return, oneway or twoway, later, group= and into=";
      return c;
    }
    for (int l : r.Links) {
      const LinkRec& k = m.Links[static_cast<std::size_t>(l)];
      const bool ret = k.B == kReturnId;
      if (byGroup && !GroupMatches(k.Group, group)) continue;
      // into: the far end is an element of that group
      if (byInto) {
        // An undeclared end has index 0, and the main program's two have 1 and 2. None of them has
        // a group here, so such a link cannot match into=.
        const int b = r.TableIndexOf(k.B);
        if (b < 3 ||
            !GroupMatches(m.Elements[static_cast<std::size_t>(r.Order[static_cast<std::size_t>(b - 3)])].Group, into))
          continue;
      }
      // later: the link names an element declared only after it
      if (later && std::max(r.TableIndexOf(k.A), r.TableIndexOf(k.B)) <= w.LinkPlace.at(l)) continue;
      // A return link with Flag 1 counts as return and not as oneway. One with Flag 0 answers to
      // both return and twoway, because the twoway test does not look at the far end.
      if (kind.empty() || (kind == "return" && ret) || (kind == "oneway" && !ret && k.Flag == 1) ||
          (kind == "twoway" && k.Flag == 0)) {
        ++c.found;
        c.ids.push_back(k.A);
      }
    }
  } else if (what == "coils") {
    // count coils make|break: the different coils the elements name as make (break) coil
    const bool make = filters.size() == 1 && filters[0] == "make";
    if (filters.size() != 1 || (!make && filters[0] != "break")) {
      c.ok = false, c.why = "count coils takes make or break";
      return c;
    }
    std::set<std::uint32_t> coils;
    for (int i : r.Order) {
      const Element& e = m.Elements[static_cast<std::size_t>(i)];
      // The set keeps each coil once and ids keeps the order of first mention: coils 12, 7 and 12
      // again give ids 12, 7 and a count of 2. A coil id of 0 means the element names none.
      if (const std::uint32_t k = make ? e.Make : e.Break; k && coils.insert(k).second) c.ids.push_back(k);
    }
    c.found = static_cast<std::int64_t>(coils.size());
  } else if (what == "timers") {
    c.found = static_cast<std::int64_t>(r.Timers.size());
    for (const auto& t : r.Timers) c.ids.push_back(t.Coil);
  } else if (what == "blocks") {
    // Blocks are counted by slot, so a slot that is set twice counts once.
    std::set<int> slots;
    for (const auto& b : r.Blocks) slots.insert(b.Slot);
    c.found = static_cast<std::int64_t>(slots.size());
  } else if (what == "lines") {
    int sheet = -1, kind = -1;
    std::string group;
    bool byGroup = false, ownerLast = false;
    for (const auto& f : filters) {
      std::string key, value;
      const bool kv = KeyValue(f, key, value);
      // The value is empty when the word has no number after its key. Then "sheet=x" drops through
      // to the error, while group= is accepted by kv alone, since its value is text.
      const auto v = kv ? Int(value) : std::nullopt;
      if (f == "ownerlast")
        ownerLast = true;
      else if (v && key == "sheet")
        sheet = static_cast<int>(*v);
      else if (v && key == "kind")
        kind = static_cast<int>(*v);
      else if (kv && key == "group")
        group = value, byGroup = true;
      else
        c.ok = false, c.why = "count lines takes sheet=, kind=, group= and ownerlast";
    }
    // A primitive belongs to the group it is declared in: its element's, or its link's.
    std::set<std::uint32_t> owners;
    std::vector<const Prim*> prims;
    for (const Stmt& s : m.Stmts) {
      if (!StmtTaken(m, r.Choice, s.Variant, s.ElseBranch)) continue;
      const std::vector<Prim>* list = nullptr;
      // Stays null for free wires and lines, which have no group of their own. With a group filter
      // they are therefore left out, whatever their owner's group is.
      const std::string* g = nullptr;
      if (s.Kind == StmtKind::Element) {
        const Element& e = m.Elements[static_cast<std::size_t>(s.Ref)];
        list = &e.Prims, g = &e.Group;
      } else if (s.Kind == StmtKind::Link) {
        const LinkRec& l = m.Links[static_cast<std::size_t>(s.Ref)];
        list = &l.Prims, g = &l.Group;
      } else if (s.Kind == StmtKind::Wires || s.Kind == StmtKind::Line) {
        list = &s.Prims;
      }
      if (!list || (byGroup && (!g || !GroupMatches(*g, group)))) continue;
      for (const Prim& p : *list) prims.push_back(&p);
    }
    for (const Prim* p : prims)
      if ((sheet < 0 || p->Sheet == sheet) && (kind < 0 || p->Kind == kind) && (!ownerLast || w.OwnerLast.count(p))) {
        ++c.found;
        // Each primitive adds to found, but its owner is listed once: three lines of element 8
        // give a count of 3 and the single id 8.
        if (owners.insert(p->Owner).second) c.ids.push_back(p->Owner);
      }
  } else if (what == "zones") {
    // Zones are taken from the model and not from a replay, so the count is the same under each
    // choice. A sheet of -1 means no sheet filter, and name= must match the whole name.
    int sheet = -1;
    std::string name;
    bool byName = false;
    for (const auto& f : filters) {
      std::string key, value;
      if (KeyValue(f, key, value) && key == "sheet" && Int(value))
        sheet = static_cast<int>(*Int(value));
      else if (KeyValue(f, key, value) && key == "name")
        name = value, byName = true;
      else
        c.ok = false, c.why = "count zones takes sheet= and name=";
    }
    for (const Zone& z : m.Zones)
      if ((sheet < 0 || z.Sheet == sheet) && (!byName || z.Name == name)) ++c.found;
  } else if (what == "pins") {
    int page = -1, radius = -1;
    std::int64_t node = -1;
    bool distinct = false, element = false;
    for (const auto& f : filters) {
      std::string key, value;
      const auto v = KeyValue(f, key, value) ? Int(value) : std::nullopt;
      if (v && key == "page")
        page = static_cast<int>(*v);
      else if (v && key == "node")
        node = *v;
      else if (v && key == "radius")
        radius = static_cast<int>(*v);
      else if (f == "distinct")
        distinct = true;
      else if (f == "element")
        element = true;
      else
        c.ok = false, c.why = "count pins takes page=, node=, radius=, element and distinct";
    }
    // The insert into this set is the last condition in the chain, so a node is marked as seen
    // only by a pin that passes the other filters. A node with pins on pages 1 and 2 is still
    // counted for "page=2 distinct".
    std::set<std::uint32_t> seen;
    for (const Pin& p : m.Pins)
      if ((page < 0 || p.Page == page) && (node < 0 || p.Node == node) && (radius < 0 || p.Radius == radius) &&
          (!element || r.TableIndexOf(p.Node) >= 3) && (!distinct || seen.insert(p.Node).second)) {
        ++c.found;
        c.ids.push_back(p.Node);
      }
  } else {
    c.ok = false;
    c.why = "unknown count \"" + what + "\" (elements, flags, links, coils, timers, blocks, lines, zones, pins)";
  }
  return c;
}

void CheckCount(const Model& m, const Expectation& x, const std::vector<Replay>& rs, Diagnostics& diag) {
  // count <what> [filters] = <n>
  const auto& w = x.Words;
  // The shortest form, such as "count timers = 4", has four words. Checking that first makes the
  // access to the last two words and the filter range below valid.
  if (w.size() < 4 || w[w.size() - 2] != "=") {
    diag.Error(Where(x), "count needs \"count <what> [filters] = <n>\"");
    return;
  }
  const auto n = Int(w.back());
  if (!n) {
    diag.Error(Where(x), "count needs a whole number after =");
    return;
  }
  // The filters are the words between the thing counted and the equals sign: "count links return =
  // 12" gives the one filter "return".
  const std::vector<std::string> filters(w.begin() + 2, w.end() - 2);
  for (const Replay& r : rs) {
    const CountResult c = Count(m, r, filters, w[1]);
    // A filter that is not understood would fail under the other choices as well, so it is
    // reported once and the expectation is given up.
    if (!c.ok) {
      diag.Error(Where(x), c.why);
      return;
    }
    if (c.found != *n) {
      std::string msg =
          x.Text + r.Describe() + ": expected " + std::to_string(*n) + ", found " + std::to_string(c.found);
      // Ids help when a handful is counted; a long list helps nobody.
      if (!c.ids.empty() && c.ids.size() <= 40 && w[1] != "pins") msg += ": " + IdList(c.ids);
      diag.Error(Where(x), msg);
    }
  }
}

// Compares the named fields of one element under each replay given. A bad field is reported and
// the remaining ones are still checked, so one run shows the differences of the whole row.
void CheckElementRow(const Model& m, const Expectation& x, const std::vector<Replay>& rs, Diagnostics& diag) {
  const auto& w = x.Words;
  const auto id = w.size() >= 2 ? Int(w[1]) : std::nullopt;
  if (!id) {
    diag.Error(Where(x), "element needs an id");
    return;
  }
  for (const Replay& r : rs) {
    const int index = r.TableIndexOf(static_cast<std::uint32_t>(*id));
    // Index 0 is an undeclared id, and 1 and 2 are the main program's records, which have no
    // Element to compare with.
    if (index < 3) {
      diag.Error(Where(x), "element " + w[1] + r.Describe() + ": expected an element of the unit, found none");
      continue;
    }
    const Element& e = m.Elements[static_cast<std::size_t>(r.Order[static_cast<std::size_t>(index - 3)])];
    for (std::size_t i = 2; i < w.size(); ++i) {
      std::string key, value;
      if (!KeyValue(w[i], key, value)) {
        diag.Error(Where(x), "element fields are key=value, found \"" + w[i] + "\"");
        continue;
      }
      std::string found;
      if (key == "positions") {
        // Both lists are sorted before they are compared, so "3,1" equals positions declared as
        // 1,3, but a repeated position still counts. An empty value leaves want empty and so asks
        // for an element without positions.
        std::vector<int> want, have = e.Positions;
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= value.size() && !value.empty()) {
          const auto comma = value.find(',', start);
          const auto v = Int(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
          if (v) want.push_back(static_cast<int>(*v));
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
        std::sort(want.begin(), want.end());
        std::sort(have.begin(), have.end());
        if (want != have) {
          for (std::size_t k = 0; k < have.size(); ++k) found += (k ? "," : "") + std::to_string(have[k]);
          diag.Error(Where(x), "element " + w[1] + " positions" + r.Describe() + ": expected " + value + ", found " +
                                   (found.empty() ? "none" : found));
        }
        continue;
      }
      if (key == "symbol") {
        // symbol=x1,y1,x2,y2: one of its symbols (kinds 3 to 6) has this box
        const Written written = WrittenOf(m, r);
        std::string boxes;
        bool hit = false;
        if (const auto it = written.Owned.find(e.Id); it != written.Owned.end())
          for (const Prim* p : it->second)
            if (p->Kind >= 3) {
              const std::string b = std::to_string(p->X1) + "," + std::to_string(p->Y1) + "," + std::to_string(p->X2) +
                                    "," + std::to_string(p->Y2);
              hit = hit || b == value;
              boxes += (boxes.empty() ? "" : " ") + b;
            }
        if (!hit)
          diag.Error(Where(x), "element " + w[1] + " symbol" + r.Describe() + ": expected " + value + ", found " +
                                   (boxes.empty() ? "none" : boxes));
        continue;
      }
      // A zone is text and has to be compared before the number conversion below, which would
      // reject it.
      if (key == "zone") {
        if (e.Zone != value)
          diag.Error(Where(x), "element " + w[1] + " zone" + r.Describe() + ": expected \"" + value + "\", found \"" +
                                   e.Zone + "\"");
        continue;
      }
      const auto v = Int(value);
      if (!v) {
        diag.Error(Where(x), key + " needs a whole number");
        continue;
      }
      // 64 bits and signed, so that it can hold both the unsigned ids and a negative parent, which
      // marks a followed element.
      std::int64_t have = 0;
      if (key == "parent")
        have = e.Parent;
      else if (key == "load")
        have = e.Load;
      else if (key == "contact")
        have = e.Contact;
      else if (key == "make")
        have = e.Make;
      else if (key == "break")
        have = e.Break;
      else if (key == "click")
        have = e.Click;
      else if (key == "control")
        have = e.Control;
      else if (key == "sheet")
        have = e.Sheet;
      else if (key == "lines") {  // the primitives it owns
        const Written written = WrittenOf(m, r);
        const auto it = written.Owned.find(e.Id);
        // An element without an entry owns nothing, so lines=0 is a valid expectation.
        have = it == written.Owned.end() ? 0 : static_cast<std::int64_t>(it->second.size());
      } else {
        diag.Error(Where(x), "unknown element field \"" + key + "\"");
        continue;
      }
      if (have != *v)
        diag.Error(Where(x), "element " + w[1] + " " + key + r.Describe() + ": expected " + value + ", found " +
                                 std::to_string(have) + " (" + Where(m, e.SourceLine) + ")");
    }
  }
}

}  // namespace

// Gives the primitives of the branches taken, in statement order, as pointers into the model. A
// link's primitives come at the link's own statement here, whereas WrittenOf may take them at
// their home element, so the two orders can differ.
std::vector<const Prim*> ReplayedPrims(const Model& m, const Replay& r) {
  std::vector<const Prim*> out;
  for (const Stmt& s : m.Stmts) {
    if (!StmtTaken(m, r.Choice, s.Variant, s.ElseBranch)) continue;
    if (s.Kind == StmtKind::Element)
      for (const Prim& p : m.Elements[static_cast<std::size_t>(s.Ref)].Prims) out.push_back(&p);
    else if (s.Kind == StmtKind::Link)
      for (const Prim& p : m.Links[static_cast<std::size_t>(s.Ref)].Prims) out.push_back(&p);
    else if (s.Kind == StmtKind::Wires || s.Kind == StmtKind::Line)
      for (const Prim& p : s.Prims) out.push_back(&p);
  }
  return out;
}

// Gathers the manifest's id lists into sets, and several lines with the same word add to the same
// set. Other expectations leave target null and are passed over.
ManifestSets CollectSets(const Model& m) {
  ManifestSets s;
  for (const Expectation& x : m.Expects) {
    if (x.Words.empty()) continue;
    std::set<std::uint32_t>* target = nullptr;
    if (x.Words[0] == "undeclared")
      target = &s.Undeclared;
    else if (x.Words[0] == "unregistered")
      target = &s.Unregistered;
    else if (x.Words[0] == "redeclare")
      target = &s.Redeclare;
    else if (x.Words[0] == "controls")
      target = &s.Controls, s.HasControls = true;
    else if (x.Words[0] == "loadfree-returns")
      target = &s.LoadFreeReturns, s.HasLoadFreeReturns = true;
    if (!target) continue;
    // Words that are not ids are left out quietly, because CheckStructure goes over the same lines
    // and reports them. The two Has flags are set by the word alone, so an empty "controls" line
    // still switches the check on and permits no control.
    for (std::size_t i = 1; i < x.Words.size(); ++i)
      if (const auto v = Int(x.Words[i]); v && *v >= 0 && *v <= kMaxId) target->insert(static_cast<std::uint32_t>(*v));
  }
  return s;
}

// First checks what does not depend on variants, the manifest's lists and each element by itself,
// then repeats the reference checks for each choice of flags. A fault present under several
// choices is reported for each, told apart by the choice's description.
void CheckStructure(const Model& m, const ManifestSets& sets, Diagnostics& diag) {
  // Lists of the manifest hold whole ids.
  for (const Expectation& x : m.Expects) {
    const std::string& k = x.Words[0];
    if (k != "undeclared" && k != "unregistered" && k != "redeclare" && k != "controls" && k != "bind" &&
        k != "loadfree-returns")
      continue;
    for (std::size_t i = 1; i < x.Words.size(); ++i) {
      const auto v = Int(x.Words[i]);
      if (!v || *v < 0 || *v > kMaxId) diag.Error(Where(x), "\"" + x.Words[i] + "\" is no id");
    }
  }
  for (const Element& e : m.Elements) {
    const std::string where = Where(m, e.SourceLine);
    if (e.Id == 0) diag.Error(where, "element id 0 is the table's placeholder record");
    if (e.Id == kReturnId) diag.Error(where, "element 999 is the main program's return node");
    if (e.Id == kSupplyId && !sets.Redeclare.count(kSupplyId))
      diag.Error(where,
                 "element 100 is the main program's supply; list it under redeclare in the manifest if the "
                 "unit declares it again");
    // Control 0 means none, so positions would have nothing to act on unless the source marks them
    // as meant that way.
    if (e.Control == 0 && !e.Positions.empty() && !e.PositionsOfNoControl)
      diag.Error(where, "positions without a control (write ctl=0@… where no control is meant)");
    // The test applies only when the manifest has a controls line. Without one, any control number
    // is accepted.
    if (e.Control != 0 && sets.HasControls && !sets.Controls.count(e.Control))
      diag.Error(where, "element " + std::to_string(e.Id) + ": control " + std::to_string(e.Control) +
                            " is not among the manifest's controls");
  }
  for (const Flags& choice : AllChoices(m)) {
    const Replay r = MakeReplay(m, choice);
    const std::string desc = r.Describe();
    // Duplicates: the first declaration of every id, in replay order.
    std::map<std::uint32_t, int> firstLine;
    std::map<std::uint32_t, std::vector<int>> dupLines;
    for (int i : r.Order) {
      const Element& e = m.Elements[static_cast<std::size_t>(i)];
      const auto [it, fresh] = firstLine.emplace(e.Id, e.SourceLine);
      if (!fresh && !sets.Redeclare.count(e.Id)) dupLines[e.Id].push_back(e.SourceLine);
    }
    for (const auto& [id, lines] : dupLines) {
      std::string at;
      for (int l : lines) at += ", " + std::to_string(l);
      diag.Error(Where(m, lines.front()), "duplicate id " + std::to_string(id) + desc + ": declared at lines " +
                                              std::to_string(firstLine[id]) + at);
    }
    // The highest table index is the number of elements plus 2, since the main program holds two
    // places, and it must fit a signed 16-bit number. 32,765 elements still pass and one more does
    // not.
    if (static_cast<int>(r.Order.size()) + 2 > 32767)
      diag.Error(m.TopoFile, "more than 32,767 elements" + desc + ": found " + std::to_string(r.Order.size() + 2));
    // An id cannot be both excused as undeclared and declared. The supply and the return node are
    // exempt, as they can be known without a declaration in the unit.
    for (const auto& u : sets.Undeclared)
      if (Declared(r, u) && u != kSupplyId && u != kReturnId)
        diag.Error(m.BindFile,
                   "id " + std::to_string(u) + " is listed as undeclared but the source declares it" + desc);

    // A reference is in order when the replay declares the id or the manifest lists it as
    // undeclared. Parents, coils, link ends and timers share this rule, but block ends do not.
    auto known = [&](std::uint32_t id) { return Declared(r, id) || sets.Undeclared.count(id); };
    std::map<std::uint32_t, std::size_t> position;
    // emplace keeps the first place of a redeclared id, so a parent counts as declared in time
    // once its first record is there.
    for (std::size_t k = 0; k < r.Order.size(); ++k)
      position.emplace(m.Elements[static_cast<std::size_t>(r.Order[k])].Id, k);
    for (std::size_t k = 0; k < r.Order.size(); ++k) {
      const Element& e = m.Elements[static_cast<std::size_t>(r.Order[k])];
      const std::string where = Where(m, e.SourceLine);
      const std::string self = "element " + std::to_string(e.Id);
      // A parent equal to the element's own id marks a root and needs no check. Ids without a
      // place in Order, such as those listed as undeclared, skip the order warning.
      if (e.Parent > 0 && e.Parent != e.Id) {
        const auto p = static_cast<std::uint32_t>(e.Parent);
        if (!known(p)) {
          diag.Error(where, self + desc + ": parent " + std::to_string(p) + " is not declared");
        } else if (position.count(p) && position[p] > k) {
          diag.Warn(where, self + ": parent " + std::to_string(p) + " is declared later (costs a sweep)");
        }
      }
      if (e.Parent < 0 && !known(static_cast<std::uint32_t>(-e.Parent)))
        diag.Error(where, self + desc + ": followed element " + std::to_string(-e.Parent) + " is not declared");
      for (std::uint32_t coil : {e.Make, e.Break})
        if (coil && !known(coil))
          diag.Error(where, self + desc + ": coil " + std::to_string(coil) + " is not declared");
      if (e.Make && e.Break) diag.Warn(where, self + " is both a make and a break contact");
    }
    for (int l : r.Links) {
      const LinkRec& k = m.Links[static_cast<std::size_t>(l)];
      for (std::uint32_t end : {k.A, k.B})
        if (!known(end))
          diag.Error(Where(m, k.SourceLine), "link " + std::to_string(k.A) + "-" + std::to_string(k.B) + desc +
                                                 ": end " + std::to_string(end) + " is not declared");
    }
    for (const auto& t : r.Timers) {
      if (!known(t.Coil))
        diag.Error(Where(m, t.SourceLine), "timer" + desc + ": coil " + std::to_string(t.Coil) + " is not declared");
      if (t.Linked && !known(t.Linked))
        diag.Error(Where(m, t.SourceLine), "timer " + std::to_string(t.Coil) + desc + ": linked " +
                                               std::to_string(t.Linked) + " is not declared");
    }
    for (const auto& b : r.Blocks) {
      // Here the manifest's undeclared list does not help: a block is a range of table indexes, so
      // both of its ends need a real record.
      for (std::uint32_t end : {b.FirstId, b.LastId})
        if (!Declared(r, end))
          diag.Error(Where(m, b.SourceLine), "block " + std::to_string(b.Slot) + desc + ": element " +
                                                 std::to_string(end) + " is not declared before it");
      if (b.FirstIndex > b.LastIndex)
        diag.Error(Where(m, b.SourceLine), "block " + std::to_string(b.Slot) + desc + ": first index " +
                                               std::to_string(b.FirstIndex) + " after the last " +
                                               std::to_string(b.LastIndex));
    }
    // Coils act on their current: they must be consumers.
    std::set<std::uint32_t> coils;
    for (int i : r.Order) {
      const Element& e = m.Elements[static_cast<std::size_t>(i)];
      if (e.Make) coils.insert(e.Make);
      if (e.Break) coils.insert(e.Break);
    }
    for (std::uint32_t c : coils) {
      const int index = r.TableIndexOf(c);
      // A coil without an element in this unit has no load to look at. A missing one has already
      // been reported above.
      if (index < 3) continue;
      const Element& e = m.Elements[static_cast<std::size_t>(r.Order[static_cast<std::size_t>(index - 3)])];
      if (e.Load == 0)
        diag.Warn(Where(m, e.SourceLine), "coil " + std::to_string(c) + " has load 0: it never carries Flow 1");
    }
    // Groups' position ranges.
    for (const auto& g : m.Groups) {
      // A PosFirst of 0 means the group states no range, so there is nothing to compare.
      if (g.PosFirst == 0) continue;
      int first = -1, last = -1;
      for (std::size_t k = 0; k < r.Order.size(); ++k)
        if (r.Order[k] >= g.First && r.Order[k] <= g.Last) {
          // Positions count the replay's elements from 1 and are not table indexes: places 4 to 9
          // of Order give 5..10. First and Last of the group are indexes into m.Elements. A group
          // with no element under this choice stays at -1..-1 and is reported as such.
          if (first < 0) first = static_cast<int>(k) + 1;
          last = static_cast<int>(k) + 1;
        }
      if (first != g.PosFirst || last != g.PosLast)
        diag.Error(Where(m, g.SourceLine), "group \"" + g.Name + "\" positions" + desc + ": expected " +
                                               std::to_string(g.PosFirst) + ".." + std::to_string(g.PosLast) +
                                               ", found " + std::to_string(first) + ".." + std::to_string(last));
    }
  }
}

namespace {

// What conducts to what, whatever the contacts: parents and children, two-way links both ways,
// one-way links from A to B. By table index of one replay.
struct Graph {
  // The four vectors are indexed by table index and have the same length. Slot 0 stays unused, so
  // an index can be used without conversion.
  std::vector<std::vector<int>> next;  // potential can pass from i to next[i]
  std::vector<bool> returned;          // linked to 999
  std::vector<int> load;
  std::vector<bool> source;  // a root: the supply, a battery, a self-fed element
};

Graph MakeGraph(const Model& m, const Replay& r) {
  Graph g;
  // The highest index is the number of elements plus 2, and slot 0 is kept as well, so three extra
  // places are needed.
  const std::size_t n = r.Order.size() + 3;
  g.next.resize(n);
  g.returned.assign(n, false);
  g.load.assign(n, 0);
  g.source.assign(n, false);
  // Table index 1 is the main program's supply, which is a source without being one of the unit's
  // elements.
  g.source[1] = true;
  // An end that is not declared has index 0 and is dropped, so a reference excused by the manifest
  // adds no edge. An edge from an element to itself would lead nowhere and is left out too.
  auto both = [&](int a, int b) {
    if (a > 0 && b > 0 && a != b)
      g.next[static_cast<std::size_t>(a)].push_back(b), g.next[static_cast<std::size_t>(b)].push_back(a);
  };
  for (std::size_t k = 0; k < r.Order.size(); ++k) {
    const Element& e = m.Elements[static_cast<std::size_t>(r.Order[k])];
    const int i = static_cast<int>(k) + 3;
    if (r.TableIndexOf(e.Id) != i) continue;  // an earlier record of a redeclared id
    g.load[static_cast<std::size_t>(i)] = e.Load;
    // The order of these tests matters: a self-fed element becomes a source and gets no edge, and
    // a parent of 999 becomes a mark and not an edge. Parents of 0 and below add nothing, so
    // following another element passes no potential.
    if (e.Parent == static_cast<std::int64_t>(e.Id))
      g.source[static_cast<std::size_t>(i)] = true;
    else if (e.Parent == kReturnId)
      g.returned[static_cast<std::size_t>(i)] = true;  // hangs on the return node: a return of its own
    else if (e.Parent > 0)
      both(r.TableIndexOf(static_cast<std::uint32_t>(e.Parent)), i);
  }
  for (int l : r.Links) {
    const LinkRec& k = m.Links[static_cast<std::size_t>(l)];
    const int a = r.TableIndexOf(k.A), b = r.TableIndexOf(k.B);
    // The return node gets no edges from links, only marks on the elements linked to it. Otherwise
    // a search could run through 999 from one element into unrelated ones. The test a > 2 limits
    // the marks to the unit's own elements.
    if (k.B == kReturnId) {
      if (a > 2) g.returned[static_cast<std::size_t>(a)] = true;
    } else if (k.Flag == 1) {
      if (a > 0 && b > 0) g.next[static_cast<std::size_t>(a)].push_back(b);
    } else {
      both(a, b);
    }
  }
  return g;
}

// Whether a load-free way leads from start (not counted) to an element for which goal holds,
// following edges forward (or backward), not through `avoid` (a coil's feed).
bool LoadFreeWay(const Graph& g, int start, const std::function<bool(int)>& goal, bool backward, int avoid = 0) {
  // A backward search needs to know who leads to an element, so the edge lists are turned round
  // once. One-way links make the two directions differ.
  std::vector<std::vector<int>> prev;
  if (backward) {
    prev.resize(g.next.size());
    for (std::size_t i = 0; i < g.next.size(); ++i)
      for (int j : g.next[i]) prev[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
  }
  const auto& edges = backward ? prev : g.next;
  std::vector<bool> seen(g.next.size(), false);
  std::vector<int> todo{start};
  // Marking the start as seen keeps the search from coming back to it, and its own load is never
  // asked. The avoided element is marked in the same way, so it can be neither passed nor reached
  // as the goal. An avoid of 0 blocks nothing.
  seen[static_cast<std::size_t>(start)] = true;
  if (avoid > 0) seen[static_cast<std::size_t>(avoid)] = true;
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    for (int j : edges[static_cast<std::size_t>(i)]) {
      if (seen[static_cast<std::size_t>(j)]) continue;
      seen[static_cast<std::size_t>(j)] = true;
      // The goal is tested before the load, so a consumer can be the goal itself but cannot be
      // passed. For a way 3, 4, 5 with the goal at 5, a load on 4 ends the search with false,
      // while load 0 on 4 lets it reach 5.
      if (goal(j)) return true;
      if (g.load[static_cast<std::size_t>(j)] == 0) todo.push_back(j);
    }
  }
  return false;
}

}  // namespace

// Looks at two opposite faults: a coil that cannot carry current because no load-free way leads on
// to the return, and a load-free element that joins a source to the return. Contacts are taken as
// closed throughout. It uses one replay, the one made with no flags given.
void CheckReturns(const Model& m, const ManifestSets& sets, Diagnostics& diag) {
  const Replay r = MakeReplay(m, {});
  const Graph g = MakeGraph(m, r);
  // Valid from index 3 on, since lower indexes have no place in Order. The callers below test or
  // start at 3.
  auto elementAt = [&](int i) -> const Element& {
    return m.Elements[static_cast<std::size_t>(r.Order[static_cast<std::size_t>(i - 3)])];
  };
  // A coil acts on its own current: it needs a load-free way to the return.
  std::set<std::uint32_t> coils;
  for (int i : r.Order) {
    const Element& e = m.Elements[static_cast<std::size_t>(i)];
    if (e.Make) coils.insert(e.Make);
    if (e.Break) coils.insert(e.Break);
  }
  // A timer's coil also works by its own current, even when no contact names it.
  for (const auto& t : r.Timers) coils.insert(t.Coil);
  for (std::uint32_t c : coils) {
    const int i = r.TableIndexOf(c);
    // Coils outside the unit cannot be judged here, and a coil tied directly to the return needs
    // no search.
    if (i < 3 || g.returned[static_cast<std::size_t>(i)]) continue;
    const Element& coil = elementAt(i);
    // The feed is barred from the search, because parent edges run both ways: a way back through
    // the feed to some other return would carry current past the coil and not through it. A coil
    // without a positive parent has nothing to bar.
    const int feed = coil.Parent > 0 ? r.TableIndexOf(static_cast<std::uint32_t>(coil.Parent)) : 0;
    if (!LoadFreeWay(
            g, i, [&](int j) { return g.returned[static_cast<std::size_t>(j)]; }, false, feed))
      diag.Warn(Where(m, elementAt(i).SourceLine),
                "coil " + std::to_string(c) + " has no load-free way to the return: it never carries current");
  }
  // A load-free element returned to 999 that a source reaches without a consumer is a short
  // whenever its contacts are closed.
  for (std::size_t i = 3; i < g.next.size(); ++i) {
    // Consumers may be tied to the return, so only elements with load 0 are of interest.
    if (!g.returned[i] || g.load[i] != 0) continue;
    const Element& e = elementAt(static_cast<int>(i));
    const bool listed = sets.LoadFreeReturns.count(e.Id) != 0;
    // The search runs backward from the element, against the direction of one-way links, to find a
    // source that reaches it. An element that is a source itself needs no search.
    const bool fed =
        g.source[i] || LoadFreeWay(
                           g, static_cast<int>(i), [&](int j) { return g.source[static_cast<std::size_t>(j)]; }, true);
    if (!fed || listed) continue;
    const std::string what = "element " + std::to_string(e.Id) +
                             " is load-free, returned to 999 and fed without a consumer: a short whenever its way is "
                             "closed";
    // With a loadfree-returns line in the manifest, the list is taken as complete and an element
    // not on it is an error. Without that line the same finding is only a warning.
    if (sets.HasLoadFreeReturns)
      diag.Error(Where(m, e.SourceLine), what + " (not among the manifest's loadfree-returns)");
    else
      diag.Warn(Where(m, e.SourceLine), what);
  }
}

// Takes the expectations one by one and picks the check by the first word. Those about elements
// run on each replay the expectation applies to, while pins and zones are compared straight with
// the model.
void CheckManifest(const Model& m, const ManifestSets& sets, Diagnostics& diag) {
  // The replays are made once and shared by the expectations, each of which then selects from them
  // by its flag.
  std::vector<Replay> all;
  for (const Flags& f : AllChoices(m)) all.push_back(MakeReplay(m, f));
  for (const Expectation& x : m.Expects) {
    const auto& w = x.Words;
    const std::string& k = w[0];
    // These lines are permissions and not expectations. CollectSets has gathered them and the
    // other checks apply them.
    if (k == "undeclared" || k == "unregistered" || k == "redeclare" || k == "controls" || k == "loadfree-returns")
      continue;
    const std::vector<Replay> rs = ReplaysFor(m, x, all, diag);
    if (k == "count") {
      CheckCount(m, x, rs, diag);
    } else if (k == "element") {
      CheckElementRow(m, x, rs, diag);
    } else if (k == "block") {
      // block <s> = <a>..<b>
      const auto slot = w.size() == 4 ? Int(w[1]) : std::nullopt;
      // The four-word test guards each access to w here. With "block 2 = 5..9" the dots are found
      // at 1, which gives 5 and 9. Any other shape leaves a value empty and ends in the message
      // below.
      const auto dots = w.size() == 4 ? w[3].find("..") : std::string::npos;
      const auto a = dots != std::string::npos ? Int(w[3].substr(0, dots)) : std::nullopt;
      const auto b = dots != std::string::npos ? Int(w[3].substr(dots + 2)) : std::nullopt;
      if (!slot || w[2] != "=" || !a || !b) {
        diag.Error(Where(x), "block needs \"block <slot> = <first>..<last>\"");
        continue;
      }
      for (const Replay& r : rs) {
        const ReplayedBlock* found = nullptr;
        for (const auto& blk : r.Blocks)
          if (blk.Slot == *slot) found = &blk;
        if (!found) {
          diag.Error(Where(x), "block " + w[1] + r.Describe() + ": expected indexes " + w[3] + ", found no such block");
        } else if (found->FirstIndex != *a || found->LastIndex != *b) {
          diag.Error(Where(x), "block " + w[1] + r.Describe() + ": expected indexes " + w[3] + ", found " +
                                   std::to_string(found->FirstIndex) + ".." + std::to_string(found->LastIndex) +
                                   " (elements " + std::to_string(found->FirstId) + " to " +
                                   std::to_string(found->LastId) + ", " + Where(m, found->SourceLine) + ")");
        }
      }
    } else if (k == "ids") {
      // ids = <smallest>..<largest>: the span of the unit's element ids
      const auto dots = w.size() == 3 ? w[2].find("..") : std::string::npos;
      const auto a = dots != std::string::npos ? Int(w[2].substr(0, dots)) : std::nullopt;
      const auto b = dots != std::string::npos ? Int(w[2].substr(dots + 2)) : std::nullopt;
      if (w.size() != 3 || w[1] != "=" || !a || !b) {
        diag.Error(Where(x), "needs \"ids = <smallest>..<largest>\"");
        continue;
      }
      for (const Replay& r : rs) {
        // Starting from the extremes lets the first id replace both. Under a choice without
        // elements they stay as they are and appear so in the message.
        std::int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (const int i : r.Order) {
          const std::int64_t id = m.Elements[static_cast<std::size_t>(i)].Id;
          lo = std::min(lo, id), hi = std::max(hi, id);
        }
        if (lo != *a || hi != *b)
          diag.Error(Where(x), "ids" + r.Describe() + ": expected " + w[2] + ", found " + std::to_string(lo) + ".." +
                                   std::to_string(hi));
      }
    } else if (k == "index") {
      const auto id = w.size() == 4 ? Int(w[1]) : std::nullopt;
      const auto n = w.size() == 4 ? Int(w[3]) : std::nullopt;
      if (!id || !n || w[2] != "=") {
        diag.Error(Where(x), "needs \"index <id> = <n>\"");
        continue;
      }
      for (const Replay& r : rs) {
        // An index of 0 is the answer for an undeclared id, and the message then says "no such
        // element" in place of a number.
        const int found = r.TableIndexOf(static_cast<std::uint32_t>(*id));
        if (found != *n)
          diag.Error(Where(x), "index of " + w[1] + r.Describe() + ": expected " + w[3] + ", found " +
                                   (found ? std::to_string(found) : "no such element"));
      }
    } else if (k == "state") {
      // state <phase> <id>:<P|F|C><value> ...: the unit's bench asserts it; here the form and the ids.
      std::vector<std::uint32_t> missing;
      for (std::size_t i = 2; i < w.size(); ++i) {
        const auto colon = w[i].find(':');
        const auto id = colon == std::string::npos ? std::nullopt : Int(w[i].substr(0, colon));
        // The part after the colon must be one of the letters P, F and C and one digit from 0 to
        // 2, so "12:P1" is accepted and "12:P3" is not.
        const std::string what = colon == std::string::npos ? "" : w[i].substr(colon + 1);
        if (w.size() < 3 || !id || what.size() != 2 || std::string("PFC").find(what[0]) == std::string::npos ||
            what[1] < '0' || what[1] > '2') {
          diag.Error(Where(x), "state needs a phase and <id>:<P|F|C><0..2> items, found \"" + w[i] + "\"");
          continue;
        }
        // One replay without the element is enough, and the break lists the id once however many
        // choices lack it.
        for (const Replay& r : rs)
          if (!Declared(r, static_cast<std::uint32_t>(*id))) {
            missing.push_back(static_cast<std::uint32_t>(*id));
            break;
          }
      }
      if (w.size() < 3) diag.Error(Where(x), "state needs a phase and <id>:<P|F|C><0..2> items");
      if (!missing.empty())
        diag.Error(Where(x), "state of " + w[1] + ": expected elements, found none for " + IdList(missing));
    } else if (k == "bind") {
      for (const Replay& r : rs) {
        // Collected anew for each replay, so the message names the ids missing under that very
        // choice. Words that are no ids were already reported by CheckStructure.
        std::vector<std::uint32_t> missing;
        for (std::size_t i = 1; i < w.size(); ++i)
          if (const auto v = Int(w[i]); v && !Declared(r, static_cast<std::uint32_t>(*v)))
            missing.push_back(static_cast<std::uint32_t>(*v));
        if (!missing.empty())
          diag.Error(Where(x),
                     "ids the logic binds" + r.Describe() + ": expected elements, found none for " + IdList(missing));
      }
    } else if (k == "role") {
      // role [filters] : <id> ...: each id is an element the filters of "count elements" all hold for
      const auto colon = std::find(w.begin(), w.end(), ":");
      // The colon must be a word of its own, with at least one id after it. The filters before it
      // may be absent.
      if (colon == w.end() || colon + 1 == w.end()) {
        diag.Error(Where(x), "role needs \"role [filters] : <id> ...\"");
        continue;
      }
      const std::vector<std::string> filters(w.begin() + 1, colon);
      for (const Replay& r : rs) {
        const Written written = WrittenOf(m, r);
        // Two different failures are kept apart: ids the replay does not declare, and ids that
        // exist but do not pass the filters.
        std::vector<std::uint32_t> missing, other;
        bool ok = true;
        std::string why;
        for (auto it = colon + 1; it != w.end() && ok; ++it) {
          const auto v = Int(*it);
          if (!v || *v < 0 || *v > kMaxId) {
            diag.Error(Where(x), "\"" + *it + "\" is no id");
            ok = false;
            break;
          }
          const auto id = static_cast<std::uint32_t>(*v);
          if (!Declared(r, id)) {
            missing.push_back(id);
            continue;
          }
          const int index = r.TableIndexOf(id);
          // These two have no Element record to filter, so they always count as others.
          if (index < 3) {  // the main program's 100 and 999
            other.push_back(id);
            continue;
          }
          const Element& e = m.Elements[static_cast<std::size_t>(r.Order[static_cast<std::size_t>(index - 3)])];
          bool all = true;
          for (const auto& f : filters) all = all && ElementFilter(m, r, written, e, f, ok, why);
          if (!ok) diag.Error(Where(x), why);
          if (ok && !all) other.push_back(id);
        }
        if (!missing.empty())
          diag.Error(Where(x), "role" + r.Describe() + ": expected elements, found none for " + IdList(missing));
        // The message quotes the filters from the expectation's text, after the five characters of
        // "role " and up to the colon: "role make : 12" gives "make".
        if (!other.empty())
          diag.Error(Where(x), "role" + r.Describe() + ": expected elements with " +
                                   x.Text.substr(5, x.Text.find(" :") - 5) + ", found others: " + IdList(other));
      }
    } else if (k == "order") {
      // order <id> ...: the ids are declared one after the other in this order
      for (const Replay& r : rs) {
        // Holds the index the next id must have. If the first id is found at index 10, the second
        // must be at 11. The first id only has to exist, and the check stops at the first break,
        // because the ids after it have no reliable place to be measured from.
        int expect = 0;
        for (std::size_t i = 1; i < w.size(); ++i) {
          const auto v = Int(w[i]);
          const int found = v ? r.TableIndexOf(static_cast<std::uint32_t>(*v)) : 0;
          if (!v || found == 0 || (i > 1 && found != expect)) {
            diag.Error(Where(x), "order" + r.Describe() + ": expected " + w[i] +
                                     (i > 1 ? " right after " + w[i - 1] : std::string()) + ", found " +
                                     (found ? "it at index " + std::to_string(found) +
                                                  (i > 1 ? " (" + w[i - 1] + " at " + std::to_string(expect - 1) + ")"
                                                         : std::string())
                                            : std::string("no such element")));
            break;
          }
          expect = found + 1;
        }
      }
    } else if (k == "pins") {
      // pins [page=<p>] : <node> ...: each node has a pin (on that page)
      const auto colon = std::find(w.begin(), w.end(), ":");
      int page = -1;
      for (auto it = w.begin() + 1; it != colon; ++it) {
        std::string key, value;
        const auto v = KeyValue(*it, key, value) ? Int(value) : std::nullopt;
        if (v && key == "page")
          page = static_cast<int>(*v);
        else
          diag.Error(Where(x), "pins takes page= before the colon");
      }
      if (colon == w.end()) {
        diag.Error(Where(x), "pins needs \"pins [page=<p>] : <node> ...\"");
        continue;
      }
      std::vector<std::uint32_t> missing;
      for (auto it = colon + 1; it != w.end(); ++it) {
        const auto v = Int(*it);
        if (!v || std::none_of(m.Pins.begin(), m.Pins.end(),
                               [&](const Pin& p) { return p.Node == *v && (page < 0 || p.Page == page); }))
          missing.push_back(v ? static_cast<std::uint32_t>(*v) : 0);
      }
      if (!missing.empty())
        diag.Error(Where(x), "pins" + (page < 0 ? std::string() : " on page " + std::to_string(page)) +
                                 ": expected a pin on each node, found none on " + IdList(missing));
    } else if (k == "pin") {
      // pin <n> = <node> page=<p> at=<x>,<y>: the n-th registered pin
      const auto n = w.size() >= 4 ? Int(w[1]) : std::nullopt;
      const auto node = w.size() >= 4 ? Int(w[3]) : std::nullopt;
      if (!n || !node || w[2] != "=" || *n < 1) {
        diag.Error(Where(x), "pin needs \"pin <n> = <node> [page=<p>] [at=<x>,<y>]\"");
        continue;
      }
      if (*n > static_cast<std::int64_t>(m.Pins.size())) {
        diag.Error(Where(x), "pin " + w[1] + ": expected a pin, found " + std::to_string(m.Pins.size()) + " pins");
        continue;
      }
      const Pin& p = m.Pins[static_cast<std::size_t>(*n - 1)];
      // Both texts grow side by side and only by the fields the line names, so one comparison
      // covers them and the message can show both. "pin 3 = 120 page=2" wants "node 120 page 2".
      std::string want = "node " + w[3], have = "node " + std::to_string(p.Node);
      for (std::size_t i = 4; i < w.size(); ++i) {
        std::string key, value;
        if (KeyValue(w[i], key, value) && key == "page") {
          want += " page " + value;
          have += " page " + std::to_string(p.Page);
        } else if (KeyValue(w[i], key, value) && key == "at") {
          want += " at " + value;
          have += " at " + std::to_string(p.X) + "," + std::to_string(p.Y);
        } else {
          diag.Error(Where(x), "unknown pin field \"" + w[i] + "\"");
        }
      }
      if (want != have) diag.Error(Where(x), "pin " + w[1] + ": expected " + want + ", found " + have);
    } else if (k == "zones") {
      std::vector<std::string> want, have;
      for (std::size_t i = 1; i < w.size(); ++i) want.push_back(Unquote(w[i]));
      for (const Zone& z : m.Zones) have.push_back(z.Name);
      // Number and order of the zones both count. For A, B expected and A, C found, i stops at 1
      // and the message names rectangle 2. When one list is just longer, the shorter one shows
      // "(none)" at that place.
      if (want != have) {
        std::size_t i = 0;
        while (i < want.size() && i < have.size() && want[i] == have[i]) ++i;
        diag.Error(Where(x), "zone names: expected " + std::to_string(want.size()) +
                                 " in the manifest's order, found " + std::to_string(have.size()) +
                                 "; first difference at rectangle " + std::to_string(i + 1) + ": expected \"" +
                                 (i < want.size() ? want[i] : "(none)") + "\", found \"" +
                                 (i < have.size() ? have[i] : "(none)") + "\"");
      }
    }
  }
  (void)sets;
}

// Works on the primitives of the whole model, whichever variant they belong to, so a fault is
// found once and not for each choice.
void CheckDrawing(const Model& m, Diagnostics& diag) {
  // The program keeps 25 characters of a zone's name.
  std::set<std::string> longNames;
  // The length is measured after conversion to CP1251, where a character takes one byte. In UTF-8
  // a Cyrillic letter takes two and the limit would seem to be reached too early. The set keeps a
  // name used by several zones from being reported again.
  for (const Zone& z : m.Zones)
    if (orv::Utf8ToCp1251(z.Name).size() > 25 && longNames.insert(z.Name).second)
      diag.Warn(m.TopoFile, "zone \"" + z.Name + "\" is longer than the 25 characters the viewer keeps");
  std::vector<const Prim*> prims;
  for (const Element& e : m.Elements)
    for (const Prim& p : e.Prims) prims.push_back(&p);
  for (const LinkRec& l : m.Links)
    for (const Prim& p : l.Prims) prims.push_back(&p);
  for (const Stmt& s : m.Stmts)
    for (const Prim& p : s.Prims) prims.push_back(&p);
  // Owners are gathered by sheet, each once, so that a badly placed drawing gives one message for
  // the sheet and not one for each line.
  std::map<int, std::vector<std::uint32_t>> outside;
  for (const Prim* p : prims) {
    const auto it = m.Sheets.find(p->Sheet);
    // A sheet without a definition has no area to compare with, so its primitives are passed over,
    // including the box test below.
    if (it == m.Sheets.end()) continue;
    const SheetDef& s = it->second;
    // A line may run in either direction, so the smaller and larger ends are taken first. The
    // edges of the area still count as inside.
    const bool in = std::min(p->X1, p->X2) >= s.AX1 && std::max(p->X1, p->X2) <= s.AX2 &&
                    std::min(p->Y1, p->Y2) >= s.AY1 && std::max(p->Y1, p->Y2) <= s.AY2;
    if (!in) {
      auto& v = outside[p->Sheet];
      if (std::find(v.begin(), v.end(), p->Owner) == v.end()) v.push_back(p->Owner);
    }
    // From kind 3 on, the coordinates are the corners of a box and must be in order. A box of zero
    // width or height is refused too.
    if (p->Kind >= 3 && (p->X1 >= p->X2 || p->Y1 >= p->Y2))
      diag.Error(m.TopoFile, "primitive of " + std::to_string(p->Owner) + " on sheet " + std::to_string(p->Sheet) +
                                 ": a kind-" + std::to_string(p->Kind) + " box needs X1 < X2 and Y1 < Y2");
  }
  for (const auto& [sheet, owners] : outside) {
    const SheetDef& s = m.Sheets.at(sheet);
    diag.Error(m.TopoFile, "sheet " + std::to_string(sheet) + ": primitives outside the area " + std::to_string(s.AX1) +
                               "," + std::to_string(s.AY1) + "," + std::to_string(s.AX2) + "," + std::to_string(s.AY2) +
                               ": owners " + IdList(owners));
  }
}

// Makes three separate checks: that pin nodes are elements, that pins lie within their page, and
// that pins on one page keep their distance.
void CheckPins(const Model& m, const ManifestSets& sets, Diagnostics& diag) {
  if (m.Pins.empty()) return;
  // Registered nodes: declared in every choice (a pin on a variant element is checked per choice).
  std::vector<Replay> all;
  for (const Flags& f : AllChoices(m)) all.push_back(MakeReplay(m, f));
  std::map<std::uint32_t, std::vector<int>> unregistered;
  for (std::size_t i = 0; i < m.Pins.size(); ++i) {
    const Pin& p = m.Pins[i];
    const std::string where = Where(m, p.SourceLine);
    const int number = static_cast<int>(i) + 1;
    // A pin with a Group also names a Crossed node, which has to exist as well. Node 0, the
    // supply, the return node and the nodes the manifest lists as unregistered need no element.
    for (std::uint32_t node : {p.Node, p.Group ? p.Crossed : p.Node}) {
      if (node == 0 || node == kReturnId || node == kSupplyId || sets.Unregistered.count(node)) continue;
      // One choice without the node is enough to report it, so the search ends there.
      for (const Replay& r : all)
        if (!Declared(r, node)) {
          unregistered[node].push_back(number);
          break;
        }
    }
    const auto page = m.Pages.find(p.Page);
    if (page != m.Pages.end() && page->second.HasBounds) {
      const PageDef& d = page->second;
      if (p.X < d.X1 || p.X > d.X2 || p.Y < d.Y1 || p.Y > d.Y2)
        diag.Error(where, "pin " + std::to_string(number) + " (node " + std::to_string(p.Node) + ") at " +
                              std::to_string(p.X) + "," + std::to_string(p.Y) + " lies outside page " +
                              std::to_string(p.Page) + "'s bounds");
    }
  }
  // The manifest's unregistered nodes are no elements.
  for (const Replay& r : all) {
    std::vector<std::uint32_t> declared;
    // The list is checked the other way round too: a node that has become an element no longer
    // belongs under unregistered, where it would hide a later loss of that element.
    for (std::uint32_t id : sets.Unregistered)
      if (Declared(r, id)) declared.push_back(id);
    if (!declared.empty())
      diag.Error(m.BindFile,
                 "unregistered pin nodes" + r.Describe() + ": expected no elements, found " + IdList(declared));
  }
  for (auto& [node, numbers] : unregistered) {
    // Copied to the id type only so that IdList can shorten the list. The values are pin numbers
    // and not ids.
    std::vector<std::uint32_t> n(numbers.begin(), numbers.end());
    diag.Error(m.TopoFile, "pin node " + std::to_string(node) +
                               ": expected an element (or listed under unregistered), found none; pins " + IdList(n));
  }
  // Hit squares on one page must not overlap: sort by x and compare neighbours within reach.
  std::map<int, std::vector<std::size_t>> byPage;
  for (std::size_t i = 0; i < m.Pins.size(); ++i) byPage[m.Pins[i].Page].push_back(i);
  int reported = 0;
  for (auto& [page, idx] : byPage) {
    std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return m.Pins[a].X < m.Pins[b].X; });
    // The largest radius on the page sets how far to look along x. Stopping by the neighbour's own
    // radius would miss a bigger pin behind it: with a pin at 100 of radius 5, one at 112 of
    // radius 4 is clear, but one at 113 of radius 10 overlaps.
    int maxR = 0;
    for (std::size_t i : idx) maxR = std::max(maxR, m.Pins[i].Radius);
    for (std::size_t a = 0; a < idx.size(); ++a) {
      const Pin& p = m.Pins[idx[a]];
      for (std::size_t b = a + 1; b < idx.size(); ++b) {
        const Pin& q = m.Pins[idx[b]];
        // The pins are sorted by x, so beyond this distance no later one can touch p and the inner
        // loop may end.
        if (q.X - p.X > p.Radius + maxR) break;
        const int reach = p.Radius + q.Radius;
        if (p.Given && q.Given) continue;  // both at places the Parts give
        // Hit areas are squares, so both axes must be within reach, and touching counts as
        // overlap. Radii 5 and 4 give a reach of 9: distances 9 and 3 overlap, 10 and 3 do not.
        if (std::abs(q.X - p.X) <= reach && std::abs(q.Y - p.Y) <= reach) {
          // Pins of a random group share their places with themselves only.
          const std::size_t first = std::min(idx[a], idx[b]) + 1, second = std::max(idx[a], idx[b]) + 1;
          // The counter goes on past 50 while the messages stop, so the closing line can tell how
          // many more pairs there are.
          if (++reported <= 50)
            diag.Error(Where(m, m.Pins[first - 1].SourceLine),
                       "overlapping pins on page " + std::to_string(page) + ": pin " + std::to_string(first) +
                           " (node " + std::to_string(m.Pins[first - 1].Node) + ", " +
                           std::to_string(m.Pins[first - 1].X) + "," + std::to_string(m.Pins[first - 1].Y) + ", r " +
                           std::to_string(m.Pins[first - 1].Radius) + ") and pin " + std::to_string(second) +
                           " (node " + std::to_string(m.Pins[second - 1].Node) + ", " +
                           std::to_string(m.Pins[second - 1].X) + "," + std::to_string(m.Pins[second - 1].Y) + ", r " +
                           std::to_string(m.Pins[second - 1].Radius) + "): expected more than " +
                           std::to_string(reach) + " px apart on one axis");
        }
      }
    }
  }
  if (reported > 50) diag.Error(m.TopoFile, std::to_string(reported - 50) + " more overlapping pin pairs");
}

}  // namespace circuitgen
