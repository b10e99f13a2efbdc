/*
 * Reads the topology text and the manifest text, line by line, into one Model. For the topology, a
 * line is split into words and dispatched on its first word; the reader carries context from line
 * to line (sheet, zone, group, variant, output, board), so the order of the source matters. A
 * statement with a|b values is read at once for section 1 and queued, and "mirror" reads the queue
 * again for section 2. Manifest lines are checked by their first word and stored as expectations.
 * Problems go to the diagnostics with file and line, and reading goes on, so one run can report
 * several.
 */
#include "tools/circuitgen/parse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace circuitgen {
namespace {

// Reads the whole string as a number or gives nothing: trailing characters ("12x"), an empty
// string and a value too large for 64 bits all fail.
std::optional<std::int64_t> Int(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over. A lone "+"
  // then leaves an empty range, which from_chars refuses.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e) return std::nullopt;
  return v;
}

// Splits on a separator outside quotes.
std::vector<std::string> SplitOutsideQuotes(std::string_view s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  bool quoted = false;
  for (char c : s) {
    // The quote characters stay in the parts; a caller that wants the bare text has to unquote it.
    if (c == '"') quoted = !quoted;
    if (c == sep && !quoted) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last part is added even when it is empty, so the result has at least one part: "" gives
  // one empty part and "a,,b" gives three. Callers rely on this when they take more than one part
  // as the sign of a pair.
  parts.push_back(cur);
  return parts;
}

// Appends to the list and doesn't clear it. An empty string fails, since its one empty part is no
// number. On failure the numbers before the bad one are already in the list.
bool IntList(std::string_view s, std::vector<int>& out) {
  for (const std::string& part : SplitOutsideQuotes(s, ',')) {
    const auto v = Int(part);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
    out.push_back(static_cast<int>(*v));
  }
  return true;
}

// Works like IntList but keeps to 0..kMaxId, which makes the cast to 32 bits lossless.
bool IdList(std::string_view s, std::vector<std::uint32_t>& out) {
  for (const std::string& part : SplitOutsideQuotes(s, ',')) {
    const auto v = Int(part);
    if (!v || *v < 0 || *v > kMaxId) return false;
    out.push_back(static_cast<std::uint32_t>(*v));
  }
  return true;
}

// The state of one reading of a topology source. It holds references to the model and the
// diagnostics, so both must outlive it, and the fields below change as statements go by: an
// element or a link takes over the values in force when it is read.
struct Reader {
  Reader(Model& model, Diagnostics& d, std::string name) : m(model), diag(d), file(std::move(name)) {}
  Model& m;
  Diagnostics& diag;
  std::string file;
  int line = 0;

  // Sticky context.
  int sheet = 0;
  // The zone for elements without a zone= of their own. It stays in force across groups until the
  // next zone statement.
  std::string zone;
  int zoneCluster = 0;
  std::string group;
  // Number of the open variant block, or -1 outside one. Elements, links and other statements copy
  // it together with elseBranch.
  int variant = -1;
  bool elseBranch = false;
  // Gives the next variant block its number. It runs in step with m.VariantBlocks, so the number
  // is also the index of the block's flag there.
  int variantCount = 0;
  int output = 0;
  // Index into m.PinBoards of the latest board or grid, -1 before the first. Pins that follow are
  // laid out on it.
  int board = -1;
  int pinGroup = -1;                                                   // index into m.PinGroups while a group is open
  std::vector<std::pair<std::vector<std::string>, int>> pendingPairs;  // words, source line
  // Slots begun and not yet ended. Different slots may be open together.
  std::vector<int> openBlocks;

  std::string Where() const { return file + ":" + std::to_string(line); }
  // Records the problem and returns nothing, which lets void methods write "return Err(...)" to
  // report and leave in one step.
  void Err(const std::string& what) { diag.Error(Where(), what); }

  // Both limits are inclusive. A bad value is reported here, so callers just skip the assignment
  // and the field keeps its default.
  std::optional<std::int64_t> Num(const std::string& key, const std::string& v, std::int64_t lo, std::int64_t hi) {
    const auto n = Int(v);
    if (!n) {
      Err(key + " \"" + v + "\" is not a whole number");
      return std::nullopt;
    }
    if (*n < lo || *n > hi) {
      Err(key + " " + v + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
      return std::nullopt;
    }
    return n;
  }
  // 0 passes as an id; a caller for which 0 has a meaning, such as ctl=0@..., tells it apart
  // itself.
  std::optional<std::uint32_t> Id(const std::string& key, const std::string& v) {
    const auto n = Num(key, v, 0, kMaxId);
    if (!n) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
  }

  // Corners may coincide, but the first may not lie right of or below the second. The outputs are
  // written before that check, so the return value tells whether they hold a usable rectangle.
  bool Rect4(const std::string& key, const std::string& v, int& x1, int& y1, int& x2, int& y2) {
    std::vector<int> r;
    if (!IntList(v, r) || r.size() != 4) {
      Err(key + " needs x1,y1,x2,y2, found \"" + v + "\"");
      return false;
    }
    x1 = r[0], y1 = r[1], x2 = r[2], y2 = r[3];
    if (x1 > x2 || y1 > y2) {
      Err(key + " " + v + " has its corners the wrong way round");
      return false;
    }
    return true;
  }

  // Picks one section's value from "a|b", "<a|b" or "key=a|b".
  static std::string Section(const std::string& word, int section) {
    // Length of the part in front of the values that both sections share. "<12|40" has head 1 and
    // gives "<40" for section 1; "make=3|4" has head 5 and gives "make=4".
    std::size_t head = 0;
    if (!word.empty() && word[0] == '<') head = 1;
    const auto eq = word.find('=');
    // An equals sign after the first quote is part of a text, not the end of a key. Without a
    // quote find gives npos, which is greater than any position, so the test passes.
    if (eq != std::string::npos && word.find('"') > eq) head = eq + 1;
    const auto parts = SplitOutsideQuotes(std::string_view(word).substr(head), '|');
    // A word without a bar is returned as it stands, so both sections of a pair share it.
    if (parts.size() == 1) return word;
    const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(section), parts.size() - 1);
    return word.substr(0, head) + parts[k];
  }

  void Statement(std::vector<std::string>& w);
  void ElementStmt(const std::vector<std::string>& w, int section, int twinOf);
  void LinkStmt(const std::vector<std::string>& w, int section);
  void SheetStmt(const std::vector<std::string>& w);
  void PinStmt(const std::vector<std::string>& w);
  void AddLink(std::uint32_t a, std::uint32_t b, int flag, bool standalone);
  void Mirror();
  void Finish();
};

// Adds a link and its statement together. The two refer to each other by index, so both indexes
// are taken from the sizes before either push; adding one without the other would shift the
// references.
void Reader::AddLink(std::uint32_t a, std::uint32_t b, int flag, bool standalone) {
  LinkRec l;
  l.A = a;
  l.B = b;
  // A link into the return is one-way whatever flag the caller passes.
  l.Flag = b == kReturnId ? 1 : flag;
  l.Standalone = standalone;
  l.Variant = variant;
  l.ElseBranch = elseBranch;
  l.SourceLine = line;
  l.Group = group;
  l.Stmt = static_cast<int>(m.Stmts.size());
  Stmt s{StmtKind::Link};
  s.SourceLine = line;
  s.Ref = static_cast<int>(m.Links.size());
  s.Variant = variant;
  s.ElseBranch = elseBranch;
  m.Links.push_back(l);
  m.Stmts.push_back(s);
}

// A sheet that draws section 2 beside section 1 (twin=) or moved over it (shift=).
static bool HasTwinPlace(const SheetDef& sd) {
  return sd.TwinDx || sd.TwinDy || sd.ShiftDx || sd.ShiftDy;
}

// Declares one element from an "e" statement, for the section given. Statement calls it with
// section 0 and no pair, Mirror with section 1 and the index of the section-1 element. A bad id or
// parent returns before anything is added; a bad attribute is reported but the element is still
// added, so later statements can refer to it.
void Reader::ElementStmt(const std::vector<std::string>& w, int section, int twinOf) {
  if (w.size() < 3) {
    Err("an element needs an id and a parent (<P, root or follow=C)");
    return;
  }
  Element e;
  e.SourceLine = line;
  e.Variant = variant;
  e.ElseBranch = elseBranch;
  e.Output = output;
  e.Group = group;
  // Sheet and zone start from the sticky context; sheet= and zone= among the words below replace
  // them.
  e.Sheet = sheet;
  e.Zone = zone;
  e.ZoneCluster = zoneCluster;
  e.TwinOf = twinOf;
  const auto id = Id("element id", Section(w[1], section));
  if (!id) return;
  e.Id = *id;
  const std::string parent = Section(w[2], section);
  // The second spelling comes from Section, which keeps the "<" in front of whichever value it
  // picks: "<12|root" becomes "<root" for section 1.
  if (parent == "root" || parent == "<root") {  // "<P|root": a pair whose twin is its own parent
    e.Parent = e.Id;
  } else if (parent.size() > 1 && parent[0] == '<') {
    const auto p = Id("parent", parent.substr(1));
    if (!p) return;
    e.Parent = *p;
  } else if (parent.rfind("follow=", 0) == 0) {
    const auto p = Id("followed element", parent.substr(7));
    if (!p) return;
    // The sign tells a follower from a fed element: follow=12 is stored as -12, while <12 is
    // stored as 12.
    e.Parent = -static_cast<std::int64_t>(*p);
  } else {
    Err("the parent \"" + parent + "\" is none of <P, root, follow=C");
    return;
  }
  bool sheetGiven = false;
  bool zoneGiven = false;
  for (std::size_t i = 3; i < w.size(); ++i) {
    const std::string word = Section(w[i], section);
    std::string key, value;
    // A pair word with an empty section value ("open|", "make=|2") leaves that section without it.
    if (word.empty()) continue;
    // For zone and text an empty value is a value of its own: zone="" takes the element out of the
    // sticky zone, where skipping the word would leave it in.
    if (KeyValue(word, key, value) && value.empty() && key != "zone" && key != "text") continue;
    if (!KeyValue(word, key, value)) {
      if (word == "open")
        e.Contact = 0;
      else if (word == "ret")
        e.Ret = true;
      else if (word == "nodraw")
        e.NoDraw = true;
      else if (word == "node")
        e.Node = true;
      else if (word == "col")
        e.ColHint = true;
      else if (word == "bus")
        e.BusHint = true;
      else
        Err("unknown element attribute \"" + word + "\"");
      continue;
    }
    if (key == "load") {
      if (auto n = Num(key, value, 0, 255)) e.Load = static_cast<int>(*n);
    } else if (key == "contact") {
      if (auto n = Num(key, value, 0, 1)) e.Contact = static_cast<int>(*n);
    } else if (key == "make") {
      if (auto n = Id(key, value)) e.Make = *n;
    } else if (key == "break") {
      if (auto n = Id(key, value)) e.Break = *n;
    } else if (key == "click") {
      if (auto n = Num(key, value, 0, 255)) e.Click = static_cast<int>(*n);
    } else if (key == "ctl") {
      const auto at = value.find('@');
      if (at == std::string::npos) {
        Err("ctl needs <control>@<positions>, found \"" + value + "\"");
        continue;
      }
      if (auto n = Id("control", value.substr(0, at))) e.Control = *n, e.PositionsOfNoControl = *n == 0;
      const std::string pos = value.substr(at + 1);
      // "-" names the control without giving positions, so the list stays empty.
      if (pos != "-") {
        std::vector<int> ps;
        if (!IntList(pos, ps)) {
          Err("control positions \"" + pos + "\" are not whole numbers");
          continue;
        }
        // A position outside the range is reported and left out, and a repeated one is dropped
        // silently: 1,1,3 gives 1 and 3.
        for (int p : ps) {
          if (p < -2 || p > 9)
            Err("control position " + std::to_string(p) + " is outside -2..9");
          else if (std::find(e.Positions.begin(), e.Positions.end(), p) == e.Positions.end())
            e.Positions.push_back(p);
        }
      }
    } else if (key == "link" || key == "oneway") {
      std::vector<std::uint32_t> ids;
      // Empty only as one section's value of a pair: that section has no such link (link=|2).
      const bool emptyInPair = value.empty() && SplitOutsideQuotes(w[i], '|').size() > 1;
      if (!emptyInPair && !IdList(value, ids)) Err(key + " \"" + value + "\" is not a list of ids");
      for (auto x : ids) (key == "link" ? e.Links : e.OneWay).push_back(x);
    } else if (key == "mark") {
      std::vector<std::uint32_t> ids;
      if (!IdList(value, ids)) Err("mark \"" + value + "\" is not a list of ids");
      for (auto x : ids) e.Marked.push_back(x);
    } else if (key == "sheet") {
      // For a twin this value doesn't last: the sheet is worked out from its pair after the loop.
      if (auto n = Num(key, value, 1, 255)) e.Sheet = static_cast<int>(*n);
      sheetGiven = true;
    } else if (key == "also") {
      std::vector<int> ss;
      if (!IntList(value, ss)) Err("also \"" + value + "\" is not a list of sheets");
      for (int s : ss) e.Also.push_back(s);
    } else if (key == "symon") {
      if (!IntList(value, e.SymOn)) Err("symon \"" + value + "\" is not a list of sheets");
    } else if (key == "sym") {
      // <kind>[*n][+<kind>]: n symbols in a row, and one of another kind after them.
      auto symbolOf = [&](const std::string& kind, Symbol& out) {
        if (kind == "coil")
          out = Symbol::Coil;
        else if (kind == "lamp")
          out = Symbol::Lamp;
        else if (kind == "rect")
          out = Symbol::Rect;
        else if (kind == "motor")
          out = Symbol::Motor;
        else
          Err("unknown symbol \"" + kind + "\" (coil, lamp, rect, motor)");
      };
      std::string kind = value;
      // The part after the plus is cut off before the count is read. "rect*3+motor" first sets
      // SymAfter to Motor and leaves "rect*3", which gives count 3 and Rect; taken the other way
      // round, the count would be "3+motor" and fail.
      const auto plus = kind.find('+');
      if (plus != std::string::npos) {
        symbolOf(kind.substr(plus + 1), e.SymAfter);
        kind = kind.substr(0, plus);
      }
      const auto star = kind.find('*');
      if (star != std::string::npos) {
        if (auto n = Num("symbol count", kind.substr(star + 1), 1, 20)) e.SymCount = static_cast<int>(*n);
        kind = kind.substr(0, star);
      }
      symbolOf(kind, e.Sym);
    } else if (key == "blade") {
      if (value == "closed")
        e.BladeMode = Blade::Closed;
      else if (value == "both")
        e.BladeMode = Blade::Both;
      else if (value == "none")
        e.BladeMode = Blade::None;
      else if (value == "bare")
        e.BladeMode = Blade::Bare;
      else if (value == "box")
        e.BladeMode = Blade::Box;
      else
        Err("unknown blade \"" + value + "\" (closed, both, none, bare, box)");
    } else if (key == "zone") {
      // zone="name"#k: the k-th rectangle of that name. A second zone= adds a zone.
      const auto hash = word.rfind("\"#");
      std::string name = value;
      int cluster = 0;
      if (hash != std::string::npos) {
        if (auto n = Num("zone rectangle", word.substr(hash + 2), 1, 1000)) cluster = static_cast<int>(*n) - 1;
        // With a "#k" behind it the value doesn't end in a quote, so KeyValue left the quotes on
        // and the name is cut from the word again. In zone="A"#2 the closing quote is at 7, so 3
        // characters from 5 give "A" with its quotes, and the cluster is 1, as clusters count from
        // 0.
        name = Unquote(word.substr(5, hash + 1 - 5));
      }
      // The first zone= replaces the sticky zone; further ones go to ExtraZones in the order
      // written.
      if (zoneGiven) {
        e.ExtraZones.emplace_back(name, cluster);
      } else {
        e.Zone = name;
        e.ZoneCluster = cluster;
        zoneGiven = true;
      }
    } else if (key == "text") {
      e.Text = value;
    } else if (key == "twin" && twinOf < 0) {
      // A section-2 element in an order of its own: drawn as the named section-1 element.
      const auto t = Id(key, value);
      if (!t) continue;
      // Searches backwards, so the latest declaration of a repeated id is taken, and skips twins,
      // so a pair is itself no twin.
      for (int i = static_cast<int>(m.Elements.size()) - 1; i >= 0; --i)
        if (m.Elements[static_cast<std::size_t>(i)].Id == *t && m.Elements[static_cast<std::size_t>(i)].TwinOf < 0) {
          twinOf = i;
          break;
        }
      if (twinOf < 0) Err("twin " + value + " is no element declared before it");
    } else if (key == "at") {
      // HasAt is set after the rectangle has passed its checks, so a bad at= leaves the element
      // without a given place.
      if (Rect4(key, value, e.AtX1, e.AtY1, e.AtX2, e.AtY2)) e.HasAt = true;
    } else if (key == "less") {
      if (auto n = Num(key, value, 1, 1000)) e.TwinLess = static_cast<int>(*n);
    } else {
      Err("unknown element attribute \"" + key + "\"");
    }
  }
  (void)sheetGiven;
  // Checked after the loop so that less= may stand before twin= among the words.
  if (e.TwinLess && twinOf < 0) Err("less= belongs to a twin (twin=)");
  e.TwinOf = twinOf;
  if (twinOf >= 0) {
    // A twin is drawn on the copy of its pair's sheet with the same coordinates.
    const Element& s1 = m.Elements[static_cast<std::size_t>(twinOf)];
    // The sheet the twin brought along, from sheet= or the context, is dropped here. It is found
    // from the pair's sheet instead, and stays 0 when the pair isn't drawn.
    e.Sheet = 0;
    if (!s1.NoDraw && s1.Sheet > 0) {
      // The map runs by rising sheet number and the loop doesn't stop at a match, so with several
      // copies the highest number wins. For a pair on sheet 3, a sheet 7 with copy=3 gives 7.
      for (const auto& [n, sd] : m.Sheets)
        if (sd.CopyOf == s1.Sheet) e.Sheet = n;
      const auto own = m.Sheets.find(s1.Sheet);
      // A copy sheet takes precedence; the pair's own sheet serves when there is no copy and it
      // has a twin= or shift= displacement.
      if (e.Sheet == 0 && own != m.Sheets.end() && HasTwinPlace(own->second)) e.Sheet = s1.Sheet;
      if (e.Sheet == 0)
        Err("sheet " + std::to_string(s1.Sheet) + " has neither a copy sheet nor twin= for the twin " +
            std::to_string(e.Id));
    }
    // also= is dropped and NoDraw is taken from the pair, so a twin is drawn or left out together
    // with its section-1 element, whatever its own words say.
    e.Also.clear();
    e.NoDraw = s1.NoDraw;
  }
  // nodraw wins over a sheet from the context or from sheet=. Past this point an element with
  // sheet 0 is either undrawn or has been reported.
  if (e.NoDraw) {
    e.Sheet = 0;
    e.Also.clear();
  } else if (e.Sheet == 0) {
    Err("element " + std::to_string(e.Id) + " has no sheet: give sheet=, a group with sheet=, or nodraw");
  }
  // Sheets are looked up at once, so a sheet statement has to come before the elements drawn on
  // it.
  if (e.Sheet > 0 && !m.Sheets.count(e.Sheet)) Err("sheet " + std::to_string(e.Sheet) + " is not declared");
  for (int s : e.Also)
    if (!m.Sheets.count(s)) Err("sheet " + std::to_string(s) + " (also=) is not declared");

  const int index = static_cast<int>(m.Elements.size());
  Stmt s{StmtKind::Element};
  s.SourceLine = line;
  s.Ref = index;
  s.Variant = variant;
  s.ElseBranch = elseBranch;
  // Copied before the element is moved into the model; afterwards the lists in e can no longer be
  // relied on. The return flag and the id are put aside below for the same step.
  const std::vector<std::uint32_t> links = e.Links, oneway = e.OneWay, marked = e.Marked;
  for (auto x : marked)
    if (std::find(links.begin(), links.end(), x) == links.end() &&
        std::find(oneway.begin(), oneway.end(), x) == oneway.end())
      Err("mark=" + std::to_string(x) + " names no link of this element");
  const bool ret = e.Ret;
  const std::uint32_t self = e.Id;
  m.Elements.push_back(std::move(e));
  // The element's statement goes in ahead of its links: first the return, then the two-way links,
  // then the one-way ones, in the order written.
  m.Stmts.push_back(s);
  if (ret) AddLink(self, kReturnId, 1, false);
  auto add = [&](std::uint32_t x, int flag) {
    AddLink(self, x, flag, false);
    // Relies on AddLink having just appended its link at the end of m.Links.
    m.Links.back().Marked = std::find(marked.begin(), marked.end(), x) != marked.end();
  };
  for (auto x : links) add(x, 0);
  for (auto x : oneway) add(x, 1);
}

// Collects the attributes in a local record and stores it at the end. A repeated number or a
// missing copy source returns without storing; other problems are reported and the sheet is stored
// all the same, so that elements naming it don't raise errors of their own.
void Reader::SheetStmt(const std::vector<std::string>& w) {
  if (w.size() < 2) {
    Err("sheet needs a number");
    return;
  }
  const auto n = Num("sheet", w[1], 1, 255);
  if (!n) return;
  SheetDef d;
  d.Number = static_cast<int>(*n);
  d.SourceLine = line;
  if (m.Sheets.count(d.Number)) {
    Err("sheet " + w[1] + " is declared twice");
    return;
  }
  bool hasArea = false;
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string key, value;
    if (w[i] == "compact" || w[i] == "tight") {
      // tight includes compact, so code that asks for Compact alone covers both.
      d.Compact = true;
      d.Tight = w[i] == "tight";
      continue;
    }
    if (!KeyValue(w[i], key, value)) {
      Err("unknown sheet attribute \"" + w[i] + "\"");
      continue;
    }
    if (key == "file")
      d.File = value;
    else if (key == "name")
      d.Name = value;
    else if (key == "title")
      d.Title = value;
    else if (key == "size") {
      const auto x = value.find('x');
      const auto wv = x == std::string::npos ? std::nullopt : Int(value.substr(0, x));
      const auto hv = x == std::string::npos ? std::nullopt : Int(value.substr(x + 1));
      if (!wv || !hv || *wv < 16 || *hv < 16 || *wv > 8192 || *hv > 8192)
        Err("size \"" + value + "\" is not <w>x<h> within 16..8192");
      else
        d.Width = static_cast<int>(*wv), d.Height = static_cast<int>(*hv);
    } else if (key == "area") {
      // Stays false for a bad rectangle, and the default area below then overwrites whatever was
      // read.
      hasArea = Rect4(key, value, d.AX1, d.AY1, d.AX2, d.AY2);
    } else if (key == "grid") {
      if (auto g = Num(key, value, 4, 64)) d.Grid = static_cast<int>(*g);
    } else if (key == "copy") {
      if (auto c = Num(key, value, 1, 255)) d.CopyOf = static_cast<int>(*c);
    } else if (key == "twin") {
      std::vector<int> dxy;
      // The last comparison is true when both distances are zero or neither is, so exactly one
      // must be positive: 40,0 passes, 0,0 and 40,8 are refused. shift= has no such limits and may
      // be negative.
      if (!IntList(value, dxy) || dxy.size() != 2 || dxy[0] < 0 || dxy[1] < 0 || (dxy[0] == 0) == (dxy[1] == 0))
        Err("twin needs dx,0 or 0,dy (section 2 to the right of or below section 1), found \"" + value + "\"");
      else
        d.TwinDx = dxy[0], d.TwinDy = dxy[1];
    } else if (key == "shift") {
      std::vector<int> dxy;
      if (!IntList(value, dxy) || dxy.size() != 2)
        Err("shift needs dx,dy, found \"" + value + "\"");
      else
        d.ShiftDx = dxy[0], d.ShiftDy = dxy[1];
    } else {
      Err("unknown sheet attribute \"" + key + "\"");
    }
  }
  // The source of a copy must be declared before it. Width, height and grid are taken from the
  // source even if the copy gives its own, since a copy repeats the source's coordinates; an area
  // of its own is kept.
  if (d.CopyOf) {
    const auto it = m.Sheets.find(d.CopyOf);
    if (it == m.Sheets.end()) {
      Err("sheet " + std::to_string(d.Number) + " copies sheet " + std::to_string(d.CopyOf) +
          ", which is not declared");
      return;
    }
    if (d.File.size()) Err("a copy sheet has no picture of its own (drop file=)");
    const SheetDef& src = it->second;
    if (!hasArea) d.AX1 = src.AX1, d.AY1 = src.AY1, d.AX2 = src.AX2, d.AY2 = src.AY2;
    d.Width = src.Width, d.Height = src.Height, d.Grid = src.Grid;
  } else {
    if (d.Width == 0) Err("sheet " + std::to_string(d.Number) + " needs size=<w>x<h>");
    // Area bounds are inclusive, hence the -1: size=640x480 gives 0,0 to 639,479.
    if (!hasArea) d.AX1 = 0, d.AY1 = 0, d.AX2 = d.Width - 1, d.AY2 = d.Height - 1;
    if (d.AX2 >= d.Width || d.AY2 >= d.Height) Err("the area reaches beyond the picture size");
  }
  m.Sheets[d.Number] = d;
}

// Reads <node>[><crossed>][*<count>] and the attributes, then adds that many equal pins. A pin
// needs a page and either a place of its own or a board to stand on; without them nothing is
// added.
void Reader::PinStmt(const std::vector<std::string>& w) {
  if (w.size() < 2) {
    Err("pin needs a node");
    return;
  }
  std::string node = w[1];
  int count = 1;
  // The count is cut off before the crossed node is looked for: "12>40*3" gives count 3, then
  // crossed node 40, then node 12.
  const auto star = node.find('*');
  if (star != std::string::npos) {
    const auto c = Num("pin count", node.substr(star + 1), 1, 1000);
    if (!c) return;
    count = static_cast<int>(*c);
    node = node.substr(0, star);
  }
  Pin p;
  p.SourceLine = line;
  const auto gt = node.find('>');
  if (gt != std::string::npos) {
    if (pinGroup < 0) {
      Err("a pin with a crossed node (" + node + ") outside a pingroup");
      return;
    }
    const auto c = Id("crossed node", node.substr(gt + 1));
    if (!c) return;
    p.Crossed = *c;
    p.Group = m.PinGroups[static_cast<std::size_t>(pinGroup)].Number;
    node = node.substr(0, gt);
  } else {
    pinGroup = -1;  // a plain pin ends the group
  }
  const auto n = Id("pin node", node);
  if (!n) return;
  p.Node = *n;
  p.Board = board;
  // The board's page, radius and given mark are the starting values; the attributes below may
  // change them.
  if (board >= 0) {
    const PinBoard& b = m.PinBoards[static_cast<std::size_t>(board)];
    p.Page = b.Page;
    p.Radius = b.Radius;
    p.Given = b.Given;
  }
  bool at = false;
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string key, value;
    if (w[i] == "given") {
      p.Given = true;
      continue;
    }
    if (!KeyValue(w[i], key, value)) {
      Err("unknown pin attribute \"" + w[i] + "\"");
      continue;
    }
    if (key == "page") {
      if (auto v = Num(key, value, 1, 255)) p.Page = static_cast<int>(*v);
      // A page other than the board's takes the pin off the board, so it then needs at=.
      if (board >= 0 && p.Page != m.PinBoards[static_cast<std::size_t>(board)].Page) p.Board = -1;
      // The page's radius replaces the board's. Words are read in order, so an r= after page= has
      // the last say. The count test comes first because indexing the map would create a page that
      // was not declared.
      if (p.Board < 0 && m.Pages.count(p.Page)) p.Radius = m.Pages[p.Page].Radius;
    } else if (key == "at") {
      std::vector<int> xy;
      if (!IntList(value, xy) || xy.size() != 2 || xy[0] < 0 || xy[1] < 0 || xy[0] > 65535 || xy[1] > 65535) {
        Err("at needs x,y within 0..65535, found \"" + value + "\"");
        continue;
      }
      p.X = xy[0], p.Y = xy[1];
      at = true;
    } else if (key == "r") {
      if (auto v = Num(key, value, 1, 255)) p.Radius = static_cast<int>(*v);
    } else if (key == "dead") {
      const auto colon = value.find(':');
      const auto range = colon == std::string::npos ? std::nullopt : Int(value.substr(0, colon));
      const auto pick = colon == std::string::npos ? std::nullopt : Int(value.substr(colon + 1));
      // The pick counts from 0 and must be below the number of draws: dead=5:2 is accepted,
      // dead=5:5 is not.
      if (!range || !pick || *range < 1 || *range > 32767 || *pick < 0 || *pick >= *range) {
        Err("dead needs <draws>:<pick> with 0 <= pick < draws, found \"" + value + "\"");
        continue;
      }
      p.Dead = true;
      p.DeadRange = static_cast<int>(*range), p.DeadPick = static_cast<int>(*pick);
    } else {
      Err("unknown pin attribute \"" + key + "\"");
    }
  }
  if (p.Page == 0) {
    Err("the pin on node " + node + " has no page (page= or a board/grid before it)");
    return;
  }
  if (at) {
    p.Placed = true;
    // A given place takes the pin off the board; it is the place of a single pin, so a count above
    // 1 is an error.
    p.Board = -1;
    if (count > 1) Err("a pin at a given place cannot stand for " + std::to_string(count) + " pins");
  } else if (p.Board < 0) {
    Err("the pin on node " + node + " has neither at= nor a board or grid to be placed on");
    return;
  }
  // The copies share node, page and board and are told apart by their position in m.Pins.
  for (int i = 0; i < count; ++i) m.Pins.push_back(p);
}

// Handles link, oneway and ret for one section. The links are marked standalone, unlike those
// declared among an element's words.
void Reader::LinkStmt(const std::vector<std::string>& w, int section) {
  const std::string& k = w[0];
  if (k == "ret") {
    if (w.size() != 2) return Err("ret needs one id");
    if (const auto a = Id("link end", Section(w[1], section))) AddLink(*a, kReturnId, 1, true);
    return;
  }
  if (w.size() != 3) return Err(k + " needs two ids");
  // Both ends are read before either is tested, so two bad ids are reported together.
  const auto a = Id("link end", Section(w[1], section)), b = Id("link end", Section(w[2], section));
  if (a && b) AddLink(*a, *b, k == "oneway" ? 1 : 0, true);
}

// Declares the section-2 halves of the pairs queued since the last mirror, in source order. Group,
// zone, variant and output are those in force at the mirror statement, not those at the pair's own
// line.
void Reader::Mirror() {
  auto pairs = std::move(pendingPairs);
  // A moved-from vector has no promised contents; clearing it makes sure the next mirror starts
  // with an empty queue.
  pendingPairs.clear();
  const int savedLine = line;
  for (auto& [words, srcLine] : pairs) {
    // Errors and SourceLine then point at the line where the pair was written. The reader's own
    // count is put back after the loop, or the lines that follow would be numbered wrongly.
    line = srcLine;
    if (words[0] != "e") {  // a link statement written as a pair
      LinkStmt(words, 1);
      continue;
    }
    // The section-1 element is the one declared from the same words; find it by id.
    const std::string id1 = Section(words[1], 0);
    int twinOf = -1;
    // Takes the latest element with the id that is no twin, so section-2 elements already mirrored
    // aren't mistaken for the pair.
    for (int i = static_cast<int>(m.Elements.size()) - 1; i >= 0; --i)
      if (std::to_string(m.Elements[static_cast<std::size_t>(i)].Id) == id1 &&
          m.Elements[static_cast<std::size_t>(i)].TwinOf < 0) {
        twinOf = i;
        break;
      }
    if (twinOf < 0) continue;  // its own declaration failed and was reported
    ElementStmt(words, 1, twinOf);
  }
  line = savedLine;
}

// Carries out one statement. A branch handles its keyword and returns, so reaching the end means
// the word is unknown. An error leaves the reader usable for the next line.
void Reader::Statement(std::vector<std::string>& w) {
  const std::string& k = w[0];
  if (k == "unit") {
    if (w.size() != 2) return Err("unit needs one name");
    if (!m.Unit.empty()) return Err("unit is given twice");
    m.Unit = w[1];
    for (char c : m.Unit)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
        return Err("unit name must be letters, digits, _");
    return;
  }
  // Checked ahead of the other keywords, so until a unit is named, any other statement is refused.
  if (m.Unit.empty()) return Err("the source must start with \"unit <name>\"");
  if (k == "sheet") {
    // "sheet <n>" alone is not a definition: it would be ambiguous with the element attribute.
    return SheetStmt(w);
  }
  if (k == "e") {
    bool pair = false;
    for (const auto& word : w)
      if (SplitOutsideQuotes(word, '|').size() > 1) pair = true;
    // Section 1 is declared right away and the words are queued afterwards, because Mirror looks
    // for the section-1 element in the model.
    ElementStmt(w, 0, -1);
    if (pair) pendingPairs.emplace_back(w, line);
    return;
  }
  if (k == "mirror") {
    if (w.size() != 1) return Err("mirror takes no arguments");
    return Mirror();
  }
  if (k == "group") {
    if (w.size() < 2) return Err("group needs a name");
    Model::GroupRange g;
    g.Name = Unquote(w[1]);
    g.SourceLine = line;
    g.First = static_cast<int>(m.Elements.size());
    g.Last = -2;  // open until the next group or the end
    // Closes the open group at the last element declared so far. A group opened after 4 elements
    // has First 4 and, with 3 elements in it, Last 6; with none, Last is First - 1.
    for (auto& og : m.Groups)
      if (og.Last == -2) og.Last = static_cast<int>(m.Elements.size()) - 1;
    group = g.Name;
    for (std::size_t i = 2; i < w.size(); ++i) {
      std::string key, value;
      if (!KeyValue(w[i], key, value)) {
        Err("unknown group attribute \"" + w[i] + "\"");
        continue;
      }
      if (key == "sheet") {
        // The sheet stays in force for later groups that give none.
        if (auto n = Num(key, value, 1, 255)) sheet = static_cast<int>(*n);
      } else if (key == "positions") {
        const auto dots = value.find("..");
        const auto a = dots == std::string::npos ? std::nullopt : Int(value.substr(0, dots));
        const auto b = dots == std::string::npos ? std::nullopt : Int(value.substr(dots + 2));
        // Positions count from 1 and both ends belong to the range, so 4..4 is a range of one.
        if (!a || !b || *a < 1 || *b < *a)
          Err("positions needs <a>..<b>, found \"" + value + "\"");
        else
          g.PosFirst = static_cast<int>(*a), g.PosLast = static_cast<int>(*b);
      } else {
        Err("unknown group attribute \"" + key + "\"");
      }
    }
    m.Groups.push_back(g);
    return;
  }
  if (k == "zone") {
    if (w.size() != 2) return Err("zone needs one name in quotes, or -");
    if (w[1] == "-") {
      zone.clear();
      zoneCluster = 0;
      return;
    }
    const auto hash = w[1].rfind("\"#");
    zoneCluster = 0;
    if (hash != std::string::npos) {
      // The source counts rectangles from 1 and the model from 0: "A"#2 becomes cluster 1, and a
      // name without a number is the same as #1.
      if (auto n = Num("zone rectangle", w[1].substr(hash + 2), 1, 1000)) zoneCluster = static_cast<int>(*n) - 1;
      zone = Unquote(w[1].substr(0, hash + 1));
    } else {
      zone = Unquote(w[1]);
    }
    return;
  }
  if (k == "timer") {
    if (w.size() < 3) return Err("timer needs a coil and limit=<n>");
    Stmt s{StmtKind::Timer};
    s.SourceLine = line;
    s.Variant = variant;
    s.ElseBranch = elseBranch;
    const auto c = Id("timer coil", w[1]);
    if (!c) return;
    s.A = *c;
    bool hasLimit = false;
    for (std::size_t i = 2; i < w.size(); ++i) {
      std::string key, value;
      if (w[i] == "random") continue;  // the unit's code overwrites the limit
      if (!KeyValue(w[i], key, value)) {
        Err("unknown timer attribute \"" + w[i] + "\"");
        continue;
      }
      if (key == "limit") {
        // hasLimit is set after the number has passed, so a limit that can't be used counts as
        // missing and the timer is not added.
        if (auto n = Num(key, value, INT16_MIN, INT16_MAX)) s.Limit = *n, hasLimit = true;
      } else if (key == "linked") {
        if (auto n = Id(key, value)) s.Linked = *n;
      } else {
        Err("unknown timer attribute \"" + key + "\"");
      }
    }
    if (!hasLimit) return Err("timer " + w[1] + " needs limit=<n>");
    m.Stmts.push_back(s);
    return;
  }
  if (k == "block") {
    if (w.size() < 3) return Err("block needs a slot and begin, end or from=/to=");
    const auto slot = Num("block slot", w[1], 1, 10);
    if (!slot) return;
    Stmt s{StmtKind::BlockBegin};
    s.SourceLine = line;
    s.Slot = static_cast<int>(*slot);
    s.Variant = variant;
    s.ElseBranch = elseBranch;
    if (w[2] == "begin" && w.size() == 3) {
      // A slot can't be begun again while it is open, but it may be reused once ended.
      if (std::find(openBlocks.begin(), openBlocks.end(), s.Slot) != openBlocks.end())
        return Err("block " + w[1] + " is already open");
      openBlocks.push_back(s.Slot);
    } else if (w[2] == "end" && w.size() == 3) {
      s.Kind = StmtKind::BlockEnd;
      const auto it = std::find(openBlocks.begin(), openBlocks.end(), s.Slot);
      if (it == openBlocks.end()) return Err("block " + w[1] + " ends without a begin");
      // Removed by value, not from the end, so blocks of different slots may overlap and end in
      // any order.
      openBlocks.erase(it);
    } else {
      // An explicit block names both its ends and doesn't touch openBlocks, so it neither opens
      // nor closes a slot.
      s.Kind = StmtKind::BlockExplicit;
      bool a = false, b = false;
      for (std::size_t i = 2; i < w.size(); ++i) {
        std::string key, value;
        if (KeyValue(w[i], key, value) && key == "from") {
          if (auto n = Id(key, value)) s.A = *n, a = true;
        } else if (KeyValue(w[i], key, value) && key == "to") {
          if (auto n = Id(key, value)) s.B = *n, b = true;
        } else {
          Err("unknown block attribute \"" + w[i] + "\"");
        }
      }
      if (!a || !b) return Err("block " + w[1] + " needs begin, end, or both from= and to=");
    }
    m.Stmts.push_back(s);
    return;
  }
  if (k == "link" || k == "oneway" || k == "ret") {
    // Written as a pair (a|b), the section-2 link is declared again at the next mirror.
    LinkStmt(w, 0);
    bool pair = false;
    for (const auto& word : w)
      if (SplitOutsideQuotes(word, '|').size() > 1) pair = true;
    if (pair) pendingPairs.emplace_back(w, line);
    return;
  }
  if (k == "wires") {
    if (w.size() < 3) return Err("wires needs an owner, sheet= and n=");
    Stmt s{StmtKind::Wires};
    s.SourceLine = line;
    s.Variant = variant;
    s.ElseBranch = elseBranch;
    const auto o = Id("wires owner", w[1]);
    if (!o) return;
    s.A = *o;
    // The sticky sheet applies unless sheet= is given, and one wire unless n= is given.
    s.Sheet = sheet;
    s.Flag = 1;
    for (std::size_t i = 2; i < w.size(); ++i) {
      std::string key, value;
      if (KeyValue(w[i], key, value) && key == "sheet") {
        if (auto n = Num(key, value, 1, 255)) s.Sheet = static_cast<int>(*n);
      } else if (KeyValue(w[i], key, value) && key == "n") {
        if (auto n = Num(key, value, 1, 1000)) s.Flag = static_cast<int>(*n);
      } else {
        Err("unknown wires attribute \"" + w[i] + "\"");
      }
    }
    // Also catches a missing sheet: sheet numbers start at 1, so 0 is not among the declared ones.
    if (!m.Sheets.count(s.Sheet)) return Err("wires: sheet " + std::to_string(s.Sheet) + " is not declared");
    m.Stmts.push_back(s);
    return;
  }
  if (k == "line") {
    if (w.size() < 5) return Err("line needs <sheet> <x1>,<y1> <x2>,<y2> kind=<k>");
    Stmt s{StmtKind::Line};
    s.SourceLine = line;
    s.Variant = variant;
    s.ElseBranch = elseBranch;
    Prim p;
    p.Literal = true;
    const auto sh = Num("sheet", w[1], 1, 255);
    std::vector<int> a, b;
    if (!sh) return;
    if (!IntList(w[2], a) || a.size() != 2 || !IntList(w[3], b) || b.size() != 2)
      return Err("line needs x1,y1 and x2,y2");
    p.Sheet = static_cast<int>(*sh);
    p.X1 = a[0], p.Y1 = a[1], p.X2 = b[0], p.Y2 = b[1];
    bool kind = false;
    for (std::size_t i = 4; i < w.size(); ++i) {
      std::string key, value;
      if (KeyValue(w[i], key, value) && key == "kind") {
        if (auto n = Num(key, value, 0, 6)) p.Kind = static_cast<int>(*n), kind = true;
      } else if (KeyValue(w[i], key, value) && key == "owner") {
        if (auto n = Id(key, value)) p.Owner = *n, p.ExplicitOwner = true;
      } else {
        Err("unknown line attribute \"" + w[i] + "\"");
      }
    }
    if (!kind) return Err("line needs kind=<0..6>");
    if (!m.Sheets.count(p.Sheet)) return Err("line: sheet " + std::to_string(p.Sheet) + " is not declared");
    if (!p.ExplicitOwner) {
      // The last element's own primitive: written with it, and it is then not laid out.
      if (m.Elements.empty()) return Err("a line without owner= before any element");
      Element& last = m.Elements.back();
      // The line becomes part of the last element, so the two must belong to the same branch;
      // otherwise the element would carry a line from a branch it isn't in.
      if (last.Variant != variant || last.ElseBranch != elseBranch)
        return Err("a line without owner= in another variant branch than its element");
      p.Owner = last.Id;
      last.HasLiteralLines = true;
      // Kept with the element and not added as a statement; a line with owner= goes into m.Stmts
      // on its own below.
      last.Prims.push_back(p);
      return;
    }
    s.Prims.push_back(p);
    m.Stmts.push_back(s);
    return;
  }
  if (k == "variant") {
    if (w.size() != 2) return Err("variant needs one flag name");
    // One number and one else flag hold the state, so variants can't be nested.
    if (variant >= 0) return Err("a variant inside another variant");
    variant = variantCount++;
    elseBranch = false;
    Stmt s{StmtKind::VariantBegin};
    s.SourceLine = line;
    s.Name = w[1];
    s.Variant = variant;
    // One entry per block, even if the flag was used before, to keep block numbers valid as
    // indexes. VariantFlags beside it lists a flag once.
    m.VariantBlocks.push_back(w[1]);
    if (std::find(m.VariantFlags.begin(), m.VariantFlags.end(), w[1]) == m.VariantFlags.end())
      m.VariantFlags.push_back(w[1]);
    m.Stmts.push_back(s);
    return;
  }
  if (k == "else") {
    if (w.size() != 1) return Err("else takes no arguments");
    // Refuses a second else in the same variant as well as one outside it.
    if (variant < 0 || elseBranch) return Err("else outside a variant");
    elseBranch = true;
    Stmt s{StmtKind::VariantElse};
    s.SourceLine = line;
    s.Variant = variant;
    m.Stmts.push_back(s);
    return;
  }
  if (k == "end") {
    if (w.size() != 1) return Err("end takes no arguments");
    if (variant < 0) return Err("end without a variant");
    Stmt s{StmtKind::VariantEnd};
    s.SourceLine = line;
    s.Variant = variant;
    m.Stmts.push_back(s);
    variant = -1;
    elseBranch = false;
    return;
  }
  if (k == "expect") {
    // expect index <id> = <n> [if <flag>]
    Expectation x;
    x.SourceLine = line;
    x.File = file;
    x.Words.assign(w.begin() + 1, w.end());
    for (const auto& word : w) x.Text += (x.Text.empty() ? "" : " ") + word;
    // A trailing "if <flag>" is cut off before the form is checked, and "!" asks for the flag to
    // be off: "index 12 = 5 if !F" gives flag F, FlagValue false and the four words index, 12, =,
    // 5.
    if (x.Words.size() >= 2 && x.Words[x.Words.size() - 2] == "if") {
      x.Flag = x.Words.back();
      x.Words.resize(x.Words.size() - 2);
      if (!x.Flag.empty() && x.Flag[0] == '!') x.FlagValue = false, x.Flag.erase(0, 1);
    }
    if (x.Words.size() != 4 || x.Words[0] != "index" || x.Words[2] != "=")
      return Err("expect needs \"index <id> = <n>\"");
    m.Expects.push_back(x);
    return;
  }
  if (k == "zones") {
    // "zones manifest": the labels are registered in the order of the manifest's zones line,
    // not in the order the elements first name them.
    if (w.size() != 2 || w[1] != "manifest") return Err("zones needs \"manifest\"");
    m.ZonesInManifestOrder = true;
    return;
  }
  if (k == "output") {
    if (w.size() != 2) return Err("output needs a file name");
    const std::string name = Unquote(w[1]);
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
      return Err("output needs a plain file name");
    if (std::find(m.Outputs.begin(), m.Outputs.end(), name) != m.Outputs.end())
      return Err("output " + name + " is named twice");
    // The first output replaces the default name while nothing was declared into it.
    if (m.Outputs.size() == 1 && m.Outputs[0].empty() && m.Elements.empty()) {
      m.Outputs[0] = name;
    } else {
      m.Outputs.push_back(name);
      output = static_cast<int>(m.Outputs.size()) - 1;
      Stmt s{StmtKind::Output};
      s.SourceLine = line;
      s.Ref = output;
      m.Stmts.push_back(s);
    }
    return;
  }
  if (k == "page") {
    if (w.size() < 2) return Err("page needs a number");
    const auto n = Num("page", w[1], 1, 255);
    if (!n) return;
    PageDef p;
    p.Number = static_cast<int>(*n);
    for (std::size_t i = 2; i < w.size(); ++i) {
      std::string key, value;
      if (KeyValue(w[i], key, value) && key == "bounds") {
        p.HasBounds = Rect4(key, value, p.X1, p.Y1, p.X2, p.Y2);
      } else if (KeyValue(w[i], key, value) && key == "radius") {
        if (auto r = Num(key, value, 1, 255)) p.Radius = static_cast<int>(*r);
      } else {
        Err("unknown page attribute \"" + w[i] + "\"");
      }
    }
    // A page declared again replaces the earlier one, unlike a sheet, where a repeat is an error.
    m.Pages[p.Number] = p;
    return;
  }
  if (k == "board" || k == "grid") {
    PinBoard b;
    b.Grid = k == "grid";
    b.SourceLine = line;
    for (std::size_t i = 1; i < w.size(); ++i) {
      std::string key, value;
      if (w[i] == "given" && b.Grid) {
        b.Given = true;
        continue;
      }
      if (!KeyValue(w[i], key, value)) {
        Err("unknown " + k + " attribute \"" + w[i] + "\"");
        continue;
      }
      if (key == "page") {
        if (auto n = Num(key, value, 1, 255)) b.Page = static_cast<int>(*n);
      } else if (key == "bounds" && !b.Grid) {
        Rect4(key, value, b.X1, b.Y1, b.X2, b.Y2);
      } else if (key == "r") {
        if (auto n = Num(key, value, 1, 255)) b.Radius = static_cast<int>(*n);
      } else if (key == "pair" && !b.Grid) {
        if (auto n = Num(key, value, 0, 1000)) b.Pair = static_cast<int>(*n);
      } else if (key == "stagger" && !b.Grid) {
        if (auto n = Num(key, value, -1000, 1000)) b.Stagger = static_cast<int>(*n);
      } else if (key == "pitch" && !b.Grid) {
        std::vector<int> d;
        if (!IntList(value, d) || d.size() != 2 || d[0] < 1 || d[1] < 1)
          Err("pitch needs dx,dy");
        else
          b.Dx = d[0], b.Dy = d[1];
      } else if ((key == "x" || key == "y") && b.Grid) {
        if (!IntList(value, key == "x" ? b.Xs : b.Ys)) Err(key + " needs a list of whole numbers");
      } else if (key == "order" && b.Grid) {
        if (value == "cols")
          b.ByColumns = true;
        else if (value != "rows")
          Err("order is rows or cols");
      } else {
        Err("unknown " + k + " attribute \"" + key + "\"");
      }
    }
    if (b.Page == 0) return Err(k + " needs page=");
    const auto pd = m.Pages.find(b.Page);
    bool radiusGiven = false;
    for (const auto& word : w) radiusGiven |= word.rfind("r=", 0) == 0;
    // The defaults are worked out after the loop so that the words may stand in any order: an r=
    // wins over the page's radius, and that radius goes into the pitch below.
    if (!radiusGiven && pd != m.Pages.end()) b.Radius = pd->second.Radius;
    if (!b.Grid) {
      bool boundsGiven = false;
      for (const auto& word : w) boundsGiven |= word.rfind("bounds=", 0) == 0;
      bool pitchGiven = false;
      for (const auto& word : w) pitchGiven |= word.rfind("pitch=", 0) == 0;
      // The default column pitch is twice the larger of the pair distance and a pin's width with a
      // margin of 2. Pair 30 with radius 9 gives 2 * max(30, 20) = 60; radius 20 gives 2 * max(30,
      // 42) = 84.
      if (!pitchGiven) b.Dx = 2 * std::max(b.Pair, 2 * b.Radius + 2);
      if (!boundsGiven) {
        // A board needs an area to lay pins out in, its own or the page's. The page must be
        // declared before the board for its radius and bounds to be found.
        if (pd == m.Pages.end() || !pd->second.HasBounds) return Err("board needs bounds= (or a page with bounds)");
        b.X1 = pd->second.X1, b.Y1 = pd->second.Y1, b.X2 = pd->second.X2, b.Y2 = pd->second.Y2;
      }
    } else if (b.Xs.empty() || b.Ys.empty()) {
      return Err("grid needs x= and y=");
    }
    // From here on pins go to this board; one that failed a check above leaves the previous board
    // in force.
    board = static_cast<int>(m.PinBoards.size());
    m.PinBoards.push_back(b);
    return;
  }
  if (k == "pingroup") {
    if (w.size() != 4) return Err("pingroup needs <g> draw=<n> pick=<k>");
    PinGroup g;
    const auto n = Num("pin group", w[1], 1, 1000);
    std::string key, value;
    if (!n) return;
    g.Number = static_cast<int>(*n);
    for (std::size_t i = 2; i < 4; ++i) {
      if (KeyValue(w[i], key, value) && key == "draw") {
        if (auto d = Num(key, value, 1, 32767)) g.Range = static_cast<int>(*d);
      } else if (KeyValue(w[i], key, value) && key == "pick") {
        if (auto d = Num(key, value, 0, 32766)) g.Pick = static_cast<int>(*d);
      } else {
        Err("unknown pingroup attribute \"" + w[i] + "\"");
      }
    }
    // A Range of 0 means draw= was missing or refused. Picks count from 0, so draw=5 allows 0 to
    // 4, and a missing pick= stands for 0.
    if (g.Range == 0 || g.Pick >= g.Range) return Err("pingroup needs draw=<n> and pick=<k> with k < n");
    for (const auto& og : m.PinGroups)
      if (og.Number == g.Number) return Err("pin group " + w[1] + " is declared twice");
    // The index the next pin will get, so the group's pins have to follow this statement.
    g.FirstPin = static_cast<int>(m.Pins.size());
    pinGroup = static_cast<int>(m.PinGroups.size());
    m.PinGroups.push_back(g);
    return;
  }
  if (k == "symbols") {
    // symbols coil=<sym> load=<sym>: what consumers without sym= are drawn as.
    for (std::size_t i = 1; i < w.size(); ++i) {
      std::string key, value;
      Symbol sym = Symbol::None;
      if (KeyValue(w[i], key, value)) {
        if (value == "coil")
          sym = Symbol::Coil;
        else if (value == "lamp")
          sym = Symbol::Lamp;
        else if (value == "rect")
          sym = Symbol::Rect;
        else if (value == "motor")
          sym = Symbol::Motor;
      }
      // sym keeps None for a malformed word as well as for an unknown symbol, so one test covers
      // both.
      if (sym == Symbol::None || (key != "coil" && key != "load")) {
        Err("symbols takes coil=<sym> and load=<sym> (coil, lamp, rect, motor), found \"" + w[i] + "\"");
        continue;
      }
      (key == "coil" ? m.CoilSymbol : m.LoadSymbol) = sym;
    }
    return;
  }
  if (k == "pin") return PinStmt(w);
  Err("unknown statement \"" + k + "\"");
}

// Makes the checks that need the whole source and closes the last group. It has to run once, after
// the last line.
void Reader::Finish() {
  for (auto& g : m.Groups)
    if (g.Last == -2) g.Last = static_cast<int>(m.Elements.size()) - 1;
  if (variant >= 0) Err("a variant is not ended (end)");
  for (int s : openBlocks) Err("block " + std::to_string(s) + " is not ended");
  if (!pendingPairs.empty()) {
    // Points the error at the first pair left waiting instead of at the end of the source.
    line = pendingPairs.front().second;
    Err("pairs (a|b) written since the last mirror are never mirrored: add \"mirror\"");
  }
  for (const auto& g : m.PinGroups) {
    // A group can be found empty no earlier than here, since its pins come after the pingroup
    // statement.
    const bool any = std::any_of(m.Pins.begin(), m.Pins.end(), [&](const Pin& p) { return p.Group == g.Number; });
    if (!any)
      diag.Error(file, "pin group " + std::to_string(g.Number) + " has no pins (write them as <usual>><crossed>)");
  }
  if (m.Unit.empty()) diag.Error(file, "no \"unit <name>\" statement");
}

}  // namespace

// Splits a line at spaces and tabs outside quotes and drops a comment. Quotes stay in the words,
// so zone "A B" gives two words, the second still quoted. With an unclosed quote it returns false,
// sets the reason, and the words are incomplete.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& why) {
  words.clear();
  std::string cur;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    // A comment starts a word: the "#" of zone="name"#k belongs to its word.
    if (!quoted && c == '#' && !any) break;
    // The carriage return counts as a blank, so lines ending in CR LF read the same as those
    // ending in LF.
    if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) words.push_back(cur);
      cur.clear();
      any = false;
      continue;
    }
    cur += c;
    any = true;
  }
  if (quoted) {
    why = "a quote is not closed";
    return false;
  }
  if (any) words.push_back(cur);
  return true;
}

// Removes the quotes when they enclose the whole text; anything else comes back unchanged,
// including a single quote character, hence the length test.
std::string Unquote(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

// Splits at the first equals sign and unquotes the value. A word that begins with a quote or an
// equals sign is no pair; key and value are then left untouched.
bool KeyValue(const std::string& word, std::string& key, std::string& value) {
  const auto eq = word.find('=');
  if (eq == std::string::npos || eq == 0 || word[0] == '"') return false;
  key = word.substr(0, eq);
  value = Unquote(word.substr(eq + 1));
  return true;
}

// Runs one Reader over the text. A line that can't be split is reported and skipped, and Finish
// makes the closing checks.
void ParseTopo(std::string_view text, const std::string& fileName, Model& model, Diagnostics& diag) {
  Reader r(model, diag, fileName);
  model.TopoFile = fileName;
  std::size_t pos = 0;
  std::vector<std::string> words;
  // With <= a last line without a newline is read too. After a final newline one empty line
  // follows: "a\n" is read at 0 and at 2, and then pos is 3 and the loop ends.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++r.line;
    std::string why;
    if (!SplitWords(text.substr(pos, end - pos), words, why))
      r.Err(why);
    else if (!words.empty())
      r.Statement(words);
    pos = end + 1;
  }
  r.Finish();
}

// Turns manifest lines into expectations, added to the list that the source's own expect lines go
// to. Lines don't depend on one another here, so no Reader is needed.
void ParseBind(std::string_view text, const std::string& fileName, Model& model, Diagnostics& diag) {
  model.BindFile = fileName;
  int line = 0;
  std::size_t pos = 0;
  std::vector<std::string> words;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    std::string why;
    const std::string where = fileName + ":" + std::to_string(line);
    if (!SplitWords(text.substr(pos, end - pos), words, why)) {
      diag.Error(where, why);
    } else if (!words.empty()) {
      Expectation x;
      x.SourceLine = line;
      x.File = fileName;
      for (const auto& w : words) x.Text += (x.Text.empty() ? "" : " ") + w;
      // Three words are needed so that at least one is left once the qualifier is cut off; the
      // test of the first word below depends on that.
      if (words.size() >= 3 && words[words.size() - 2] == "if") {
        x.Flag = words.back();
        if (!x.Flag.empty() && x.Flag[0] == '!') x.FlagValue = false, x.Flag.erase(0, 1);
        words.resize(words.size() - 2);
      }
      x.Words = words;
      // The first words a manifest line may start with. A line with any other word is reported and
      // not stored, so a new kind of line has to be entered here as well.
      static const char* kKinds[] = {
          "count",      "block",        "index",     "ids",      "element", "bind",
          "undeclared", "unregistered", "redeclare", "controls", "zones",   "loadfree-returns",
          "state",      "pin",          "role",      "order",    "pins"};
      if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return words[0] == k; }))
        diag.Error(where, "unknown manifest line \"" + words[0] + "\"");
      else
        model.Expects.push_back(x);
    }
    pos = end + 1;
  }
}

}  // namespace circuitgen
