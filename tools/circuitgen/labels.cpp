#include "tools/circuitgen/labels.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <tuple>

#include "tools/circuitgen/layout.h"

namespace circuitgen {
namespace {

// Advances of DejaVu Sans at 9 px, hinted: printable ASCII from the blank, and the basic
// Cyrillic letters А…я.
constexpr unsigned char kAscii[95] = {3, 4, 4, 8, 6, 9, 7, 2, 4, 4, 5, 8, 3, 3, 3, 3, 6, 6, 6, 6, 6, 6, 6, 6,
                                      6, 6, 3, 3, 8, 8, 8, 5, 9, 6, 6, 6, 7, 6, 5, 7, 7, 3, 3, 6, 5, 8, 7, 7,
                                      5, 7, 6, 6, 6, 7, 6, 9, 6, 6, 6, 4, 3, 4, 8, 5, 5, 6, 6, 5, 6, 6, 3, 6,
                                      6, 3, 3, 5, 3, 9, 6, 6, 6, 6, 4, 5, 4, 6, 5, 7, 5, 5, 5, 6, 3, 6, 8};
constexpr unsigned char kCyrillic[64] = {6, 6, 6,  5,  7, 6, 10, 6, 7,  7, 6, 7, 8, 7, 7, 7, 5, 6, 6, 5, 8, 6,
                                         7, 6, 10, 10, 8, 8, 6,  6, 10, 6, 6, 6, 5, 5, 6, 6, 8, 5, 6, 6, 5, 6,
                                         7, 6, 6,  6,  6, 5, 5,  5, 8,  5, 6, 5, 8, 8, 6, 7, 5, 5, 8, 5};
constexpr int kWidest = 10;

int Advance(char32_t cp) {
  if (cp >= 0x20 && cp <= 0x7E) return kAscii[cp - 0x20];
  if (cp >= 0x410 && cp <= 0x44F) return kCyrillic[cp - 0x410];
  if (cp == 0x401 || cp == 0x451) return 6;    // Ё ё
  if (cp >= 0x2190 && cp <= 0x2195) return 8;  // the arrows of the marks
  return kWidest;
}

}  // namespace

int TextAdvance(const std::string& s) {
  int w = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
    char32_t cp = n > 0 ? (b & (0x3F >> n)) : b;
    std::size_t k = 1;
    for (; k <= static_cast<std::size_t>(n) && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    w += Advance(cp);
    i += k;
  }
  return w;
}

TextAt TextOf(const Note& n) {
  switch (n.Kind) {
    case NoteKind::Designation:
    case NoteKind::WireNumber:
      return {n.X, n.Y + kTextSize, n.Text};
    case NoteKind::Entry:
      return {n.X + 3, n.Y - 2, "↓" + n.Text};
    case NoteKind::Continuation:
      return {n.X + 3, n.Y - 2, n.Text};
    case NoteKind::ZoneName:
      return {n.X, n.Y, n.Text};
    default:
      return {n.X, n.Y, ""};
  }
}

SheetBox TextBox(int x, int y, const std::string& utf8) {
  // Capitals and digits stand 7 px above the baseline; the descenders reach 2 below it.
  return {x, y - 7, x + TextAdvance(utf8) - 1, y + 1};
}

std::vector<PrintedText> PrintedTexts(const Model& m) {
  auto printed = [&](int sheet) {
    const auto it = m.Sheets.find(sheet);
    return it != m.Sheets.end() && it->second.CopyOf == 0;
  };
  std::vector<PrintedText> out;
  auto add = [&](int sheet, int x, int y, const std::string& text, int note, int zone) {
    if (text.empty() || !printed(sheet)) return;
    out.push_back({sheet, TextBox(x, y, text), text, note, zone});
  };
  for (std::size_t i = 0; i < m.Notes.size(); ++i) {
    const TextAt t = TextOf(m.Notes[i]);
    add(m.Notes[i].Sheet, t.X, t.Y, t.Text, static_cast<int>(i), -1);
  }
  for (std::size_t i = 0; i < m.Zones.size(); ++i) {
    const Zone& z = m.Zones[i];
    if (z.Cluster == 0 && z.NameShown) add(z.Sheet, z.NameX, z.NameY, z.Name, -1, static_cast<int>(i));
  }
  return out;
}

namespace {

// Boxes of one sheet in buckets of a coarse grid: which of them a box meets, without trying all.
class BoxIndex {
 public:
  void Add(int id, const SheetBox& b) {
    for (int by = Bucket(b.Y1); by <= Bucket(b.Y2); ++by)
      for (int bx = Bucket(b.X1); bx <= Bucket(b.X2); ++bx) cells_[{bx, by}].push_back(id);
    boxes_[id] = b;
  }
  template <class F>
  void ForEachMeeting(const SheetBox& b, F f) const {
    std::vector<int> seen;
    for (int by = Bucket(b.Y1); by <= Bucket(b.Y2); ++by)
      for (int bx = Bucket(b.X1); bx <= Bucket(b.X2); ++bx) {
        const auto it = cells_.find({bx, by});
        if (it == cells_.end()) continue;
        for (int id : it->second)
          if (std::find(seen.begin(), seen.end(), id) == seen.end() && boxes_.at(id).Meets(b)) {
            seen.push_back(id);
            f(id);
          }
      }
  }
  bool AnyMeeting(const SheetBox& b) const {
    bool any = false;
    ForEachMeeting(b, [&](int) { any = true; });
    return any;
  }

 private:
  static int Bucket(int v) { return (v >= 0 ? v : v - 63) / 64; }
  std::map<std::pair<int, int>, std::vector<int>> cells_;
  std::map<int, SheetBox> boxes_;
};

// Texts side by side read apart with two blank columns between their advances (the digits'
// ink ends a column short of theirs): a box widened by one column each side meets no other.
SheetBox Spaced(const SheetBox& b) {
  return {b.X1 - 1, b.Y1, b.X2 + 1, b.Y2};
}

}  // namespace

std::vector<std::pair<int, int>> OverlappingTexts(const std::vector<PrintedText>& texts) {
  std::map<int, BoxIndex> bySheet;
  std::vector<std::pair<int, int>> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    BoxIndex& idx = bySheet[texts[i].Sheet];
    const SheetBox b = Spaced(texts[i].Box);
    idx.ForEachMeeting(b, [&](int j) { out.emplace_back(j, static_cast<int>(i)); });
    idx.Add(static_cast<int>(i), b);
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

constexpr int kLinePitch = 10;   // one text under another: a blank row between their boxes
constexpr int kStackDepth = 3;   // lines a text may move up or down from its place
constexpr int kParentMarks = 3;  // the rank of a parent's marks of its children continued elsewhere

// A text and what it moves with.
struct Movable {
  int* X = nullptr;
  int* Y = nullptr;
  std::string* Text = nullptr;  // a note's text (a summary may replace it), else null
  bool* Shown = nullptr;        // a zone's name: whether it is printed
  std::string Printed;          // as printed
  int Bx = 0, By = 0;           // the printed baseline's left end
  int AnchorX = INT32_MIN;      // the wire it stands beside (to its left), if any
  SheetBox Frame;               // a zone's frame, for its name
  int Rank = 0;                 // texts of a lower rank keep their place first
  int Order = 0;                // their order within a rank
  int Group = -1;               // the Order of the first text of its group, else its own
};

// The ink of a sheet's primitives and marks, by boxes round them.
void AddInk(const Model& m, int sheet, BoxIndex& ink) {
  int id = 0;
  auto prim = [&](const Prim& p) {
    if (p.Sheet != sheet) return;
    // The print strokes 3 px wide, circles one px beyond their radius.
    ink.Add(id++,
            {std::min(p.X1, p.X2) - 1, std::min(p.Y1, p.Y2) - 1, std::max(p.X1, p.X2) + 1, std::max(p.Y1, p.Y2) + 1});
  };
  for (const Element& e : m.Elements)
    for (const Prim& p : e.Prims) prim(p);
  for (const LinkRec& l : m.Links)
    for (const Prim& p : l.Prims) prim(p);
  for (const Stmt& s : m.Stmts)
    for (const Prim& p : s.Prims) prim(p);
  for (const Note& n : m.Notes) {
    if (n.Sheet != sheet) continue;
    if (n.Kind == NoteKind::Return) ink.Add(id++, {n.X - 5, n.Y + 1, n.X + 5, n.Y + 7});
    if (n.Kind == NoteKind::Arrow) ink.Add(id++, {n.X - 5, n.Y - 5, n.X + 5, n.Y + 5});
    if (n.Kind == NoteKind::Junction) ink.Add(id++, {n.X - 2, n.Y - 2, n.X + 2, n.Y + 2});
  }
}

// Where a text may go, nearest its own place first.
std::vector<std::pair<int, int>> Moves(const Movable& v, const SheetBox& at) {
  std::vector<std::pair<int, int>> moves{{0, 0}};
  const int w = at.X2 - at.X1 + 1;
  if (!v.Frame.Empty()) {
    // A zone's name: along the top of its frame, above it or inside; then along the bottom.
    for (const int y : {v.Frame.Y1 - 2, v.Frame.Y1 + kTextSize, v.Frame.Y2 + kTextSize, v.Frame.Y2 - 3})
      for (int x = v.Frame.X1 + 2; x == v.Frame.X1 + 2 || x + w <= v.Frame.X2; x += 8)
        moves.push_back({x - v.Bx, y - v.By});
    return moves;
  }
  // Stacked under or over its place, then on the other side of its wire at the same heights. A
  // parent's marks keep to its side: on the other they would read as the next column's.
  for (int k = 1; k <= kStackDepth; ++k) moves.push_back({0, k * kLinePitch}), moves.push_back({0, -k * kLinePitch});
  if (v.AnchorX != INT32_MIN && v.Rank != kParentMarks) {
    const int dx = v.AnchorX - 3 - w - at.X1;
    moves.push_back({dx, 0});
    for (int k = 1; k <= kStackDepth; ++k)
      moves.push_back({dx, k * kLinePitch}), moves.push_back({dx, -k * kLinePitch});
  }
  return moves;
}

class SheetTexts {
 public:
  SheetTexts(const Model& m, const SheetDef& sd)
      : paper_{0, 0, std::max(sd.Width, kScreenWidth) - 1, std::max(sd.Height, kScreenHeight) - 1},
        names_(NamesBoxOf(m, sd.Number)) {
    AddInk(m, sd.Number, ink_);
  }
  // Whether a text can stand in the box: on the paper, clear of the viewer's names, of every
  // text placed so far and of `more`; and of the primitives unless `overInk`.
  bool Free(const SheetBox& b, const std::vector<SheetBox>& more, bool overInk) const {
    return b.X1 >= paper_.X1 && b.Y1 >= paper_.Y1 && b.X2 <= paper_.X2 && b.Y2 <= paper_.Y2 && !b.Meets(names_) &&
           !placed_.AnyMeeting(Spaced(b)) &&
           std::none_of(more.begin(), more.end(), [&](const SheetBox& o) { return Spaced(o).Meets(Spaced(b)); }) &&
           (overInk || !ink_.AnyMeeting(b));
  }
  bool OverInk(const SheetBox& b) const { return ink_.AnyMeeting(b); }
  // The box a text can take, nearest its place: clear of every other text, over no primitive
  // where there is such a place. A text keeps its own place even over a wire: it was put there
  // to be read beside it. Empty when there is none.
  SheetBox Place(const Movable& v, const std::string& text, const std::vector<SheetBox>& more) const {
    const SheetBox at = TextBox(v.Bx, v.By, text);
    const auto moves = Moves(v, at);
    // A parent's marks are summed up rather than written over a wire.
    for (const bool overInk : {false, v.Rank != kParentMarks})
      for (const auto& [dx, dy] : moves) {
        const SheetBox b{at.X1 + dx, at.Y1 + dy, at.X2 + dx, at.Y2 + dy};
        if (Free(b, more, overInk || (dx == 0 && dy == 0))) return b;
      }
    return {};
  }
  void Take(const SheetBox& b) { placed_.Add(count_++, Spaced(b)); }

 private:
  SheetBox paper_, names_;
  BoxIndex ink_, placed_;
  int count_ = 0;
};

// The places found for a stack of texts, given to them in their order from the top down (and
// left to right) where each still fits there, so that the stack reads in order.
void ReadDownwards(const SheetTexts& place, const std::vector<std::string>& texts, std::vector<SheetBox>& boxes) {
  std::vector<SheetBox> slots = boxes;
  std::sort(slots.begin(), slots.end(), [](const SheetBox& a, const SheetBox& b) {
    return std::pair{a.Y1, a.X1} < std::pair{b.Y1, b.X1};
  });
  std::vector<SheetBox> order;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const SheetBox& slot = slots[k];
    const SheetBox b{slot.X1, slot.Y1, slot.X1 + TextAdvance(texts[k]) - 1, slot.Y2};
    if (!place.Free(b, order, place.OverInk(slot))) return;
    order.push_back(b);
  }
  boxes = order;
}

}  // namespace

void SetTextsApart(Model& m) {
  std::map<int, std::vector<Movable>> bySheet;
  for (std::size_t i = 0; i < m.Notes.size(); ++i) {
    Note& n = m.Notes[i];
    const TextAt t = TextOf(n);
    if (t.Text.empty()) continue;
    Movable v;
    v.X = &n.X, v.Y = &n.Y, v.Text = &n.Text;
    v.Printed = t.Text, v.Bx = t.X, v.By = t.Y;
    v.Order = v.Group = static_cast<int>(i);
    switch (n.Kind) {
      case NoteKind::Designation:
        v.AnchorX = n.X - 4, v.Rank = 0;
        break;
      case NoteKind::Entry:
        v.AnchorX = n.X, v.Rank = 1;
        break;
      case NoteKind::Continuation:
        // At a tree's top the parent it continues from; at a parent's foot the children
        // continued elsewhere, which their own tops name as well.
        v.AnchorX = n.X, v.Rank = n.Text.rfind("→", 0) == 0 ? kParentMarks : 1;
        break;
      case NoteKind::WireNumber:
        v.AnchorX = n.X - 4, v.Rank = 2;
        break;
      default:
        v.Rank = 4;
        break;
    }
    bySheet[n.Sheet].push_back(v);
  }
  for (Zone& z : m.Zones) {
    if (z.Cluster != 0 || z.Name.empty()) continue;
    Movable v;
    v.X = &z.NameX, v.Y = &z.NameY, v.Shown = &z.NameShown;
    v.Printed = z.Name, v.Bx = z.NameX, v.By = z.NameY;
    v.Frame = {z.X1, z.Y1, z.X2, z.Y2};
    v.Rank = 4;
    v.Order = v.Group = static_cast<int>(m.Notes.size() + static_cast<std::size_t>(&z - m.Zones.data()));
    bySheet[z.Sheet].push_back(v);
  }
  for (auto& [sheet, texts] : bySheet) {
    const auto sit = m.Sheets.find(sheet);
    if (sit == m.Sheets.end() || sit->second.CopyOf) continue;
    SheetTexts place(m, sit->second);
    SheetTextCounts& counts = m.TextCounts[sheet];
    // The marks at one parent's foot together, where the first of them stands in the order.
    std::map<std::pair<int, int>, int> firstAt;
    for (Movable& v : texts)
      if (v.Rank == kParentMarks) {
        const auto [it, fresh] = firstAt.emplace(std::pair{v.Bx, v.By}, v.Order);
        if (!fresh) v.Group = it->second;
      }
    std::stable_sort(texts.begin(), texts.end(), [](const Movable& a, const Movable& b) {
      return std::tuple{a.Rank, a.Group, a.Order} < std::tuple{b.Rank, b.Group, b.Order};
    });
    for (std::size_t i = 0; i < texts.size();) {
      // The marks a parent's foot shows of its children continued elsewhere are placed together:
      // a stack of as many as there is room for, the last of them saying how many more there are.
      std::size_t end = i + 1;
      if (texts[i].Rank == kParentMarks)
        while (end < texts.size() && texts[end].Rank == kParentMarks && texts[end].Bx == texts[i].Bx &&
               texts[end].By == texts[i].By)
          ++end;
      const std::size_t count = end - i;
      std::vector<std::string> shown;
      std::vector<SheetBox> boxes;
      for (std::size_t n = count;; --n) {
        shown.clear();
        boxes.clear();
        for (std::size_t k = 0; k < n; ++k)
          shown.push_back(n < count && k + 1 == n ? "→ещё " + std::to_string(count - k) : texts[i + k].Printed);
        for (std::size_t k = 0; k < n && (boxes.empty() || !boxes.back().Empty()); ++k)
          boxes.push_back(place.Place(texts[i + k], shown[k], boxes));
        if (!boxes.back().Empty() || n == 1) break;
      }
      if (boxes.size() == shown.size() && !boxes.back().Empty()) ReadDownwards(place, shown, boxes);
      for (std::size_t k = 0; k < count; ++k) {
        Movable& v = texts[i + k];
        if (k >= shown.size()) {
          *v.Text = "";  // summed up in the last mark shown
          ++counts.Summed;
          continue;
        }
        if (v.Text && shown[k] != v.Printed) *v.Text = shown[k];
        if (k >= boxes.size() || boxes[k].Empty()) {
          // No room anywhere. A zone's name is left to the viewer, which names the zone under the
          // mouse; a parent's mark to the child's top, which names the parent. Any other text
          // stays, and the check reports it.
          if (v.Shown) {
            *v.Shown = false;
            ++counts.Unnamed;
          } else if (v.Rank == kParentMarks) {
            *v.Text = "";
            ++counts.Unnamed;
          } else {
            place.Take(TextBox(v.Bx, v.By, shown[k]));
            ++counts.Printed;
          }
          continue;
        }
        const SheetBox at = TextBox(v.Bx, v.By, shown[k]);
        *v.X += boxes[k].X1 - at.X1;
        *v.Y += boxes[k].Y1 - at.Y1;
        place.Take(boxes[k]);
        ++counts.Printed;
        counts.Moved += boxes[k].X1 != at.X1 || boxes[k].Y1 != at.Y1;
      }
      i = end;
    }
  }
}

void CheckTexts(const Model& m, Diagnostics& diag) {
  const std::vector<PrintedText> texts = PrintedTexts(m);
  std::map<int, std::vector<std::string>> bySheet;
  for (const auto& [a, b] : OverlappingTexts(texts)) {
    const PrintedText& p = texts[static_cast<std::size_t>(a)];
    const PrintedText& q = texts[static_cast<std::size_t>(b)];
    bySheet[p.Sheet].push_back("\"" + p.Text + "\" at " + std::to_string(p.Box.X1) + "," + std::to_string(p.Box.Y1) +
                               " and \"" + q.Text + "\" at " + std::to_string(q.Box.X1) + "," +
                               std::to_string(q.Box.Y1));
  }
  for (const auto& [sheet, pairs] : bySheet) {
    std::string list;
    for (std::size_t k = 0; k < pairs.size() && k < 8; ++k) list += (k ? "; " : "") + pairs[k];
    if (pairs.size() > 8) list += "; …";
    diag.Error(m.TopoFile, "sheet " + std::to_string(sheet) + ": texts written over one another: expected 0, found " +
                               std::to_string(pairs.size()) + ": " + list);
  }
}

}  // namespace circuitgen
