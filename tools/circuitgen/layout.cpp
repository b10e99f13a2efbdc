#include "tools/circuitgen/layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <unordered_map>

#include "tools/circuitgen/parse.h"

namespace circuitgen {
namespace {

enum class Shape { Wire, Contact, Sym };

constexpr int kBlade = 12;  // blade length, px

struct SymSize {
  int W, H, Kind;
};

SymSize SizeOf(Symbol s) {
  switch (s) {
    case Symbol::Coil:
      return {11, 20, 3};
    case Symbol::Lamp:
      return {16, 16, 4};
    case Symbol::Motor:
      return {24, 24, 6};
    default:
      return {8, 27, 5};
  }
}

bool HasDriver(const Element& e) {
  return e.Make || e.Break || e.Control || e.Parent < 0;
}

// The coils of the unit: elements some contact or timer names.
std::set<std::uint32_t> Coils(const Model& m) {
  std::set<std::uint32_t> c;
  for (const Element& e : m.Elements) {
    if (e.Make) c.insert(e.Make);
    if (e.Break) c.insert(e.Break);
    if (e.Parent < 0) c.insert(static_cast<std::uint32_t>(-e.Parent));
  }
  for (const Stmt& s : m.Stmts)
    if (s.Kind == StmtKind::Timer) c.insert(s.A);
  return c;
}

struct Drawn {
  Shape shape = Shape::Wire;
  Symbol sym = Symbol::None;
  Blade blade = Blade::None;
  bool bladeRequired = false;  // an explicit "both": the fitting keeps its open blade
};

Drawn HowDrawn(const Model& m, const Element& e, const std::set<std::uint32_t>& coils) {
  Drawn d;
  // A consumer marked as a node (a coil drawn as a plain wire) has no symbol.
  if (e.Sym != Symbol::None || (e.Load != 0 && !e.Node)) {
    d.shape = Shape::Sym;
    d.sym = e.Sym != Symbol::None ? e.Sym : (coils.count(e.Id) ? m.CoilSymbol : m.LoadSymbol);
    return d;
  }
  Blade b = e.BladeMode;
  if (b == Blade::Default) b = (e.Node || !(HasDriver(e) || e.Contact == 0)) ? Blade::None : Blade::Both;
  d.bladeRequired = e.BladeMode == Blade::Both || e.BladeMode == Blade::Bare;
  d.blade = b;
  d.shape = b == Blade::None ? Shape::Wire : Shape::Contact;
  return d;
}

// ---------------------------------------------------------------------------------------------
// The routing grid of one sheet.

struct Grid {
  int x0 = 0, y0 = 0, pitch = 4, nx = 0, ny = 0;
  // Edge owners: horizontal edge (i,j)-(i+1,j), vertical edge (i,j)-(i,j+1); 0 free.
  std::vector<std::uint32_t> h, v;
  // Node state: bit 1 horizontal wire through it, bit 2 vertical wire through it, bit 4 blocked
  // (an end, a bend, a junction or a symbol).
  std::vector<std::uint8_t> node;

  void Init(const SheetDef& s, int p) {
    pitch = p;
    x0 = s.AX1;
    y0 = s.AY1;
    nx = (s.AX2 - s.AX1) / p + 1;
    ny = (s.AY2 - s.AY1) / p + 1;
    h.assign(static_cast<std::size_t>(nx * ny), 0);
    v.assign(static_cast<std::size_t>(nx * ny), 0);
    node.assign(static_cast<std::size_t>(nx * ny), 0);
  }
  int At(int i, int j) const { return j * nx + i; }
  bool In(int i, int j) const { return i >= 0 && j >= 0 && i < nx && j < ny; }
  bool OnGrid(int x, int y) const { return (x - x0) % pitch == 0 && (y - y0) % pitch == 0; }
  int I(int x) const { return (x - x0) / pitch; }
  int J(int y) const { return (y - y0) / pitch; }
  int X(int i) const { return x0 + i * pitch; }
  int Y(int j) const { return y0 + j * pitch; }

  void Block(int i, int j) {
    if (In(i, j)) node[static_cast<std::size_t>(At(i, j))] |= 4;
  }
  void BlockBox(int x1, int y1, int x2, int y2) {
    for (int j = J(std::max(y1, y0)); j <= std::min(ny - 1, (y2 - y0 + pitch - 1) / pitch); ++j)
      for (int i = I(std::max(x1, x0)); i <= std::min(nx - 1, (x2 - x0 + pitch - 1) / pitch); ++i) Block(i, j);
  }
  // Marks a primitive as taken. Off-grid or slanted pieces block the nodes around them.
  void Mark(const Prim& p) {
    const bool straight = p.Kind <= 2 && (p.X1 == p.X2 || p.Y1 == p.Y2);
    if (!straight || !OnGrid(p.X1, p.Y1) || !OnGrid(p.X2, p.Y2)) {
      BlockBox(std::min(p.X1, p.X2) - pitch / 2, std::min(p.Y1, p.Y2) - pitch / 2, std::max(p.X1, p.X2) + pitch / 2,
               std::max(p.Y1, p.Y2) + pitch / 2);
      return;
    }
    const int i1 = I(std::min(p.X1, p.X2)), i2 = I(std::max(p.X1, p.X2));
    const int j1 = J(std::min(p.Y1, p.Y2)), j2 = J(std::max(p.Y1, p.Y2));
    if (j1 == j2) {
      for (int i = i1; i < i2; ++i)
        if (In(i, j1)) h[static_cast<std::size_t>(At(i, j1))] = p.Owner ? p.Owner : 1;
      for (int i = i1 + 1; i < i2; ++i)
        if (In(i, j1)) node[static_cast<std::size_t>(At(i, j1))] |= 1;
    } else {
      for (int j = j1; j < j2; ++j)
        if (In(i1, j)) v[static_cast<std::size_t>(At(i1, j))] = p.Owner ? p.Owner : 1;
      for (int j = j1 + 1; j < j2; ++j)
        if (In(i1, j)) node[static_cast<std::size_t>(At(i1, j))] |= 2;
    }
    Block(i1, j1);
    Block(i2, j2);
  }
};

// A* over (node, direction) with bend and crossing costs; never along a taken edge, across a
// wire only straight on, never through a blocked node except the two ends.
struct Router {
  Grid& g;
  std::vector<std::uint32_t> stamp;
  std::vector<int> cost, from;
  std::vector<std::uint8_t> isTarget;
  std::uint32_t gen = 0;
  explicit Router(Grid& grid) : g(grid) {}

  static constexpr int kDx[4] = {1, -1, 0, 0};
  static constexpr int kDy[4] = {0, 0, 1, -1};

  std::vector<std::pair<int, int>> Route(const std::vector<std::pair<int, int>>& sources,
                                         const std::vector<std::pair<int, int>>& targets, int limit) {
    const std::size_t states = static_cast<std::size_t>(g.nx * g.ny * 4);
    if (stamp.size() != states) {
      stamp.assign(states, 0);
      cost.assign(states, 0);
      from.assign(states, -1);
    }
    ++gen;
    if (isTarget.size() != static_cast<std::size_t>(g.nx * g.ny))
      isTarget.assign(static_cast<std::size_t>(g.nx * g.ny), 0);
    // The marks of this search's targets are taken away again whichever way it ends.
    struct Unmark {
      std::vector<std::uint8_t>& t;
      const Grid& g;
      const std::vector<std::pair<int, int>>& targets;
      ~Unmark() {
        for (auto [i, j] : targets)
          if (g.In(i, j)) t[static_cast<std::size_t>(g.At(i, j))] = 0;
      }
    } unmark{isTarget, g, targets};
    int tx1 = INT32_MAX, ty1 = INT32_MAX, tx2 = INT32_MIN, ty2 = INT32_MIN;
    for (auto [i, j] : targets) {
      if (!g.In(i, j)) continue;
      isTarget[static_cast<std::size_t>(g.At(i, j))] = 1;
      tx1 = std::min(tx1, i), tx2 = std::max(tx2, i), ty1 = std::min(ty1, j), ty2 = std::max(ty2, j);
    }
    if (tx1 == INT32_MAX) return {};
    auto heuristic = [&](int i, int j) {
      const int dx = i < tx1 ? tx1 - i : (i > tx2 ? i - tx2 : 0);
      const int dy = j < ty1 ? ty1 - j : (j > ty2 ? j - ty2 : 0);
      return dx + dy;
    };
    using Item = std::pair<int, int>;  // f, state
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (auto [i, j] : sources) {
      if (!g.In(i, j)) continue;
      for (int d = 0; d < 4; ++d) {
        const int s = g.At(i, j) * 4 + d;
        stamp[static_cast<std::size_t>(s)] = gen;
        cost[static_cast<std::size_t>(s)] = 0;
        from[static_cast<std::size_t>(s)] = -1;
        open.push({heuristic(i, j), s});
      }
    }
    int expanded = 0;
    while (!open.empty()) {
      const auto [f, s] = open.top();
      open.pop();
      const int c = cost[static_cast<std::size_t>(s)];
      if (f - 0 > c + heuristic((s / 4) % g.nx, (s / 4) / g.nx) + 0) continue;  // stale
      if (++expanded > limit) return {};
      const int n = s / 4, dir = s % 4;
      const int i = n % g.nx, j = n / g.nx;
      const bool atSource = from[static_cast<std::size_t>(s)] == -1;
      if (!atSource && isTarget[static_cast<std::size_t>(n)]) {
        std::vector<std::pair<int, int>> path;
        for (int t = s; t != -1; t = from[static_cast<std::size_t>(t)]) {
          const int tn = t / 4;
          if (path.empty() || path.back() != std::pair{tn % g.nx, tn / g.nx}) path.push_back({tn % g.nx, tn / g.nx});
        }
        std::reverse(path.begin(), path.end());
        return path;
      }
      const std::uint8_t here = g.node[static_cast<std::size_t>(n)];
      const bool crossing = !atSource && (here & 3) != 0;
      for (int d = 0; d < 4; ++d) {
        if (crossing && d != dir) continue;  // across a wire only straight on
        const int ni = i + kDx[d], nj = j + kDy[d];
        if (!g.In(ni, nj)) continue;
        const std::uint32_t edge = d < 2 ? g.h[static_cast<std::size_t>(g.At(std::min(i, ni), j))]
                                         : g.v[static_cast<std::size_t>(g.At(i, std::min(j, nj)))];
        if (edge) continue;
        const int nn = g.At(ni, nj);
        const std::uint8_t there = g.node[static_cast<std::size_t>(nn)];
        const bool target = isTarget[static_cast<std::size_t>(nn)] != 0;
        if (!target) {
          if (there & 4) continue;
          // Crossing a wire: it must run across our direction.
          if ((there & 1) && d < 2) continue;
          if ((there & 2) && d >= 2) continue;
        }
        int step = 1;
        if (!atSource && d != dir) step += 3;
        if (!target && (there & 3)) step += 2;
        const int ns = nn * 4 + d;
        const int nc = c + step;
        if (stamp[static_cast<std::size_t>(ns)] == gen && cost[static_cast<std::size_t>(ns)] <= nc) continue;
        stamp[static_cast<std::size_t>(ns)] = gen;
        cost[static_cast<std::size_t>(ns)] = nc;
        from[static_cast<std::size_t>(ns)] = s;
        open.push({nc + heuristic(ni, nj), ns});
      }
    }
    return {};
  }
};

// ---------------------------------------------------------------------------------------------
// The ladder layout of one sheet.

struct Cell {
  int elem = -1;
  int parent = -1;
  std::vector<int> kids;
  int rows = 1;
  int col = 0, row = 0;  // within its tree
  int tree = -1;
  bool cut = false;  // laid out as a tree of its own although it has a parent here
  Drawn how;
  int x = 0, yt = 0, yb = 0;  // on the sheet
};

struct Tree {
  int root = -1;
  int width = 0, height = 0;
  int bandCol = 0, bandRow = 0;  // placement, in cells
};

class SheetLayout {
 public:
  SheetLayout(Model& m, const SheetDef& sd, Diagnostics& diag, const std::set<std::uint32_t>& coils)
      : m_(m), sd_(sd), diag_(diag), coils_(coils) {}

  void Run();
  // Where an element was laid out on this sheet, for routing.
  std::unordered_map<std::uint32_t, int> cellOfId;
  const std::vector<int>& Placed() const { return placed_; }
  std::vector<Cell> cells;
  Grid grid;
  std::unique_ptr<Router> router;

 private:
  bool Place(int cw, int ch, int bandRows);
  bool Overlaps(int x1, int y1, int x2, int y2) const;
  void DrawPlaced();
  int PlaceSubtree(int c, int row, int col, int maxRows, std::vector<int>& cutOff);
  void Draw(int cw, int ch);
  void DrawCell(Cell& c, int ch);

  Model& m_;
  const SheetDef sd_;  // with section 2 beside it, only section 1's part of the area
  Diagnostics& diag_;
  const std::set<std::uint32_t>& coils_;
  std::vector<Tree> trees_;
  // Elements whose symbol stands at a given place, and the rectangles kept clear for them.
  std::vector<int> placed_;
  std::vector<std::array<int, 4>> reserved_;
  int margin_ = 8, label_ = 0;
  std::vector<int> bandTop_;
};

int SheetLayout::PlaceSubtree(int c, int row, int col, int maxRows, std::vector<int>& cutOff) {
  Cell& cell = cells[static_cast<std::size_t>(c)];
  cell.row = row;
  cell.col = col;
  int next = col;
  bool anyKid = false;
  for (int k : cell.kids) {
    Cell& kid = cells[static_cast<std::size_t>(k)];
    if (kid.cut) continue;
    if (row + cell.rows + kid.rows > maxRows) {
      // Too deep for the area: the subtree continues as a tree of its own.
      kid.cut = true;
      cutOff.push_back(k);
      continue;
    }
    const int end = PlaceSubtree(k, row + cell.rows, next, maxRows, cutOff);
    if (!anyKid) cell.col = kid.col;
    anyKid = true;
    next = end;
  }
  if (!anyKid) return col + 1;
  return next;
}

// Lays the trees out in bands of at most bandRows cells (deeper chains continue as trees of their
// own) and packs them left to right, band under band; false when they do not fit the area.
bool SheetLayout::Place(int cw, int ch, int bandRows) {
  const int areaW = sd_.AX2 - sd_.AX1 - 2 * margin_;
  const int areaH = sd_.AY2 - sd_.AY1 - 2 * margin_;
  const int cols = areaW / cw;
  const int bandGap = label_ + sd_.Grid;  // room for entry labels and return marks between bands
  const int maxRows = bandRows;
  if (cols < 1 || maxRows < 1) return false;
  for (Cell& c : cells) c.cut = false;
  // Trees in declaration order; cut subtrees follow their tree.
  std::vector<int> roots;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].parent < 0) roots.push_back(static_cast<int>(i));
  for (Cell& c : cells)
    if (c.parent >= 0 && m_.Elements[static_cast<std::size_t>(c.elem)].ColHint) {
      c.cut = true;
      roots.push_back(static_cast<int>(&c - cells.data()));
    }
  std::sort(roots.begin(), roots.end());
  trees_.clear();
  std::vector<int> queue(roots.rbegin(), roots.rend());
  while (!queue.empty()) {
    const int r = queue.back();
    queue.pop_back();
    std::vector<int> cutOff;
    Tree t;
    t.root = r;
    t.width = PlaceSubtree(r, 0, 0, maxRows, cutOff);
    std::function<int(int)> depth = [&](int c) {
      const Cell& cell = cells[static_cast<std::size_t>(c)];
      int d = cell.row + cell.rows;
      for (int k : cell.kids)
        if (!cells[static_cast<std::size_t>(k)].cut) d = std::max(d, depth(k));
      return d;
    };
    t.height = depth(r);
    if (t.height > maxRows) return false;  // a single element taller than the area
    if (t.width > cols) {
      // Too wide: the root's last placed subtree goes into a tree of its own.
      Cell& root = cells[static_cast<std::size_t>(r)];
      int last = -1;
      for (int k : root.kids)
        if (!cells[static_cast<std::size_t>(k)].cut) last = k;
      if (last < 0) return false;
      cells[static_cast<std::size_t>(last)].cut = true;
      queue.push_back(last);
      queue.push_back(r);
      for (int k : cutOff) cells[static_cast<std::size_t>(k)].cut = false;
      continue;
    }
    const int index = static_cast<int>(trees_.size());
    std::function<void(int)> mark = [&](int c) {
      cells[static_cast<std::size_t>(c)].tree = index;
      for (int k : cells[static_cast<std::size_t>(c)].kids)
        if (!cells[static_cast<std::size_t>(k)].cut) mark(k);
    };
    mark(r);
    trees_.push_back(t);
    for (auto it = cutOff.rbegin(); it != cutOff.rend(); ++it) queue.push_back(*it);
  }
  // Bands: trees left to right, a new band when the row is full.
  bandTop_.clear();
  int x = 0, bandRow = 0, bandHeight = 0, usedHeight = 0;
  int band = 0;
  bandTop_.push_back(0);
  for (Tree& t : trees_) {
    for (;;) {
      if (x + t.width > cols) {
        usedHeight += bandHeight * ch + bandGap;
        bandTop_.push_back(usedHeight);
        ++band;
        x = 0;
        bandHeight = 0;
        (void)bandRow;
        if (usedHeight > areaH) return false;
      }
      // Keep clear of the places given to symbols.
      const int px1 = sd_.AX1 + margin_ + x * cw, py1 = sd_.AY1 + margin_ + usedHeight;
      if (!Overlaps(px1, py1, px1 + t.width * cw, py1 + label_ + t.height * ch + sd_.Grid)) break;
      ++x;
    }
    t.bandCol = x;
    t.bandRow = band;
    x += t.width;
    bandHeight = std::max(bandHeight, t.height);
  }
  usedHeight += bandHeight * ch + bandGap;
  return usedHeight <= areaH;
}

void SheetLayout::DrawCell(Cell& c, int ch) {
  Element& e = m_.Elements[static_cast<std::size_t>(c.elem)];
  const int s = sd_.Number;
  auto add = [&](int x1, int y1, int x2, int y2, int kind, bool removable = false) {
    Prim p;
    p.Sheet = s;
    p.X1 = x1, p.Y1 = y1, p.X2 = x2, p.Y2 = y2;
    p.Kind = kind;
    p.Owner = e.Id;
    p.Removable = removable;
    e.Prims.push_back(p);
  };
  const int x = c.x, yt = c.yt, yb = c.yb;
  const int g = sd_.Grid;
  switch (c.how.shape) {
    case Shape::Wire:
      add(x, yt, x, yb, 2);
      break;
    case Shape::Contact: {
      if (c.how.blade == Blade::Bare) {
        // Blades only: the closed one spans the cell, the open one turns from the same hinge.
        add(x, yt, x, yb, 1);
        add(x, yt, x + kBlade / 2, yt + 10, 0, !c.how.bladeRequired);
        break;
      }
      const int hinge = sd_.Compact ? yt : yt + std::max(0, (yb - yt - kBlade) / 2 / (g / 2) * (g / 2));
      if (hinge > yt) add(x, yt, x, hinge, 2);
      add(x, hinge, x, hinge + kBlade, 1);
      if (c.how.blade == Blade::Box) {
        // A contact the logic or a drum sets: a small closed rectangle, shown while closed.
        const int w = kBlade / 2 + 1;
        add(x, hinge + kBlade, x + w, hinge + kBlade, 1);
        add(x + w, hinge + kBlade, x + w, hinge, 1);
        add(x + w, hinge, x, hinge, 1);
      }
      if (c.how.blade == Blade::Both) add(x, hinge, x + kBlade / 2, hinge + 10, 0, !c.how.bladeRequired);
      if (hinge + kBlade < yb) add(x, hinge + kBlade, x, yb, 2);
      break;
    }
    case Shape::Sym: {
      const SymSize z = SizeOf(c.how.sym);
      const int n = e.SymCount;
      const Symbol after = e.SymAfter;
      const int total = n * z.H + (n - 1) * 4 + (after != Symbol::None ? 4 + SizeOf(after).H : 0);
      int y = sd_.Tight ? yt : yt + ((yb - yt) - total) / 2 / (g / 2) * (g / 2);
      if (!sd_.Tight) add(x, yt, x, y, 2);
      for (int k = 0; k < n; ++k) {
        if (k > 0) {
          add(x, y, x, y + 4, 2);
          y += 4;
        }
        const int x1 = x - z.W / 2, x2 = x1 + z.W;
        add(x1, y, x2, y + z.H, z.Kind);
        y += z.H;
      }
      if (after != Symbol::None) {
        const SymSize za = SizeOf(after);
        add(x, y, x, y + 4, 2);
        y += 4;
        add(x - za.W / 2, y, x - za.W / 2 + za.W, y + za.H, za.Kind);
        y += za.H;
      }
      add(x, y, x, yb, 2);
      break;
    }
  }
  (void)ch;
  // The bus over the children hanging in other columns.
  int right = x;
  for (int k : c.kids) {
    const Cell& kid = cells[static_cast<std::size_t>(k)];
    if (!kid.cut && kid.tree == c.tree) right = std::max(right, kid.x);
  }
  if (right > x)
    add(x, yb, right, yb, 2);
  else if (e.BusHint && !c.kids.empty())  // a bus over one child; none where it feeds nothing on this sheet
    add(x, yb, x + g, yb, 2);
}

void SheetLayout::Draw(int cw, int ch) {
  const int g = sd_.Grid;
  for (Cell& c : cells) {
    const Tree& t = trees_[static_cast<std::size_t>(c.tree)];
    c.x = sd_.AX1 + margin_ + (t.bandCol + c.col) * cw + cw / 2 / g * g;
    c.yt = sd_.AY1 + margin_ + bandTop_[static_cast<std::size_t>(t.bandRow)] + label_ + c.row * ch;
    c.yb = c.yt + c.rows * ch;
  }
  for (Cell& c : cells) DrawCell(c, ch);
  // Returns: a stub down from a leaf, to the left from a node with children.
  std::set<std::uint32_t> returned;
  for (const LinkRec& l : m_.Links)
    if (l.B == kReturnId) returned.insert(l.A);
  for (Cell& c : cells) {
    Element& e = m_.Elements[static_cast<std::size_t>(c.elem)];
    const std::string text = e.Text.empty() ? std::to_string(e.Id) : e.Text;
    m_.Notes.push_back({NoteKind::Designation, sd_.Number, c.x + 4, c.yt + 2, text});
    if (returned.count(e.Id)) {
      bool hasKids = std::any_of(c.kids.begin(), c.kids.end(), [&](int k) {
        return !cells[static_cast<std::size_t>(k)].cut && cells[static_cast<std::size_t>(k)].tree == c.tree;
      });
      Prim p;
      p.Sheet = sd_.Number;
      p.Owner = e.Id;
      if (hasKids) {
        p.X1 = c.x - g, p.Y1 = c.yb, p.X2 = c.x, p.Y2 = c.yb;
        m_.Notes.push_back({NoteKind::Return, sd_.Number, c.x - g, c.yb, ""});
      } else {
        p.X1 = c.x, p.Y1 = c.yb, p.X2 = c.x, p.Y2 = c.yb + g / 2;
        m_.Notes.push_back({NoteKind::Return, sd_.Number, c.x, c.yb + g / 2, ""});
      }
      e.Prims.push_back(p);
    }
    if (c.parent < 0 || c.cut) {
      std::string from;
      if (e.Parent < 0)
        from = "-" + std::to_string(-e.Parent);
      else if (e.Parent != static_cast<std::int64_t>(e.Id))
        from = std::to_string(e.Parent);
      if (!from.empty())
        m_.Notes.push_back({c.cut ? NoteKind::Continuation : NoteKind::Entry, sd_.Number, c.x, c.yt, from});
      if (c.cut && c.parent >= 0) {
        const Cell& p = cells[static_cast<std::size_t>(c.parent)];
        m_.Notes.push_back({NoteKind::Continuation, sd_.Number, p.x, p.yb, "→" + std::to_string(e.Id)});
      }
    }
  }
  for (const Cell& c : cells)
    for (int k : c.kids) {
      const Cell& kid = cells[static_cast<std::size_t>(k)];
      if (!kid.cut && kid.x != c.x) m_.Notes.push_back({NoteKind::Junction, sd_.Number, kid.x, kid.yt, ""});
    }
}

bool SheetLayout::Overlaps(int x1, int y1, int x2, int y2) const {
  for (const auto& r : reserved_)
    if (x1 < r[2] && r[0] < x2 && y1 < r[3] && r[1] < y2) return true;
  return false;
}

// A placed element: its symbol at its place, a stub up to the routing grid (where the wire from
// its parent arrives) and its return stub below.
void SheetLayout::DrawPlaced() {
  std::set<std::uint32_t> returned;
  for (const LinkRec& l : m_.Links)
    if (l.B == kReturnId) returned.insert(l.A);
  const int g = std::max(2, sd_.Grid / 2);
  for (int i : placed_) {
    Element& e = m_.Elements[static_cast<std::size_t>(i)];
    const Drawn how = HowDrawn(m_, e, coils_);
    const int kind = how.shape == Shape::Sym ? SizeOf(how.sym).Kind : 5;
    // The return stub hangs on the grid column nearest the symbol's middle.
    const int mid = (e.AtX1 + e.AtX2) / 2;
    const int x = sd_.AX1 + (mid - sd_.AX1) / g * g;
    auto add = [&](int x1, int y1, int x2, int y2, int k) {
      Prim p;
      p.Sheet = sd_.Number;
      p.X1 = x1, p.Y1 = y1, p.X2 = x2, p.Y2 = y2;
      p.Kind = k;
      p.Owner = e.Id;
      p.Literal = k != 2;
      e.Prims.push_back(p);
    };
    // The feed comes from the left at the symbol's middle row: its end lies on the grid, two
    // steps clear of the nodes that the off-grid piece at the symbol blocks.
    const int row = sd_.AY1 + ((e.AtY1 + e.AtY2) / 2 - sd_.AY1) / g * g;
    const int left = sd_.AX1 + (e.AtX1 - 3 * g - sd_.AX1) / g * g;
    add(left, row, left + 2 * g, row, 2);
    add(left + 2 * g, row, e.AtX1, row, 2);
    add(e.AtX1, e.AtY1, e.AtX2, e.AtY2, kind);
    if (returned.count(e.Id)) {
      add(x, e.AtY2, x, e.AtY2 + g, 2);
      m_.Notes.push_back({NoteKind::Return, sd_.Number, x, e.AtY2 + g, ""});
    }
    const std::string text = e.Text.empty() ? std::to_string(e.Id) : e.Text;
    m_.Notes.push_back({NoteKind::Designation, sd_.Number, e.AtX2 + 3, e.AtY1, text});
  }
}

void SheetLayout::Run() {
  // The elements drawn here: on their own sheet, or also here when this is no copy of theirs.
  for (std::size_t i = 0; i < m_.Elements.size(); ++i) {
    const Element& e = m_.Elements[i];
    if (e.NoDraw || e.HasLiteralLines || e.TwinOf >= 0) continue;
    bool here = e.Sheet == sd_.Number;
    for (int a : e.Also)
      if (a == sd_.Number && m_.Sheets.at(a).CopyOf != e.Sheet) here = true;
    if (!here) continue;
    if (e.HasAt && e.Sheet == sd_.Number) {
      placed_.push_back(static_cast<int>(i));
      reserved_.push_back({e.AtX1 - 2 * sd_.Grid, e.AtY1 - 3 * sd_.Grid, e.AtX2 + 6 * sd_.Grid, e.AtY2 + 2 * sd_.Grid});
      continue;
    }
    Cell c;
    c.elem = static_cast<int>(i);
    c.how = HowDrawn(m_, e, coils_);
    // On a further sheet (also=) an element shows as a plain wire: its symbol or its blades are on
    // its own sheet, or on the sheets symon= names (a contact that continues on a further sheet and
    // is switched there).
    const bool symbolHere = e.SymOn.empty() ? e.Sheet == sd_.Number
                                            : std::find(e.SymOn.begin(), e.SymOn.end(), sd_.Number) != e.SymOn.end();
    if (c.how.shape != Shape::Wire && !symbolHere) c.how = Drawn{};
    cellOfId[e.Id] = static_cast<int>(cells.size());
    cells.push_back(c);
  }
  if (cells.empty()) return;
  // The forest: a parent drawn here (never through a cycle).
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Element& e = m_.Elements[static_cast<std::size_t>(cells[i].elem)];
    if (e.Parent <= 0 || e.Parent == static_cast<std::int64_t>(e.Id)) continue;
    const auto it = cellOfId.find(static_cast<std::uint32_t>(e.Parent));
    if (it == cellOfId.end() || it->second == static_cast<int>(i)) continue;
    bool cycle = false;
    for (int p = it->second; p >= 0; p = cells[static_cast<std::size_t>(p)].parent)
      if (p == static_cast<int>(i)) cycle = true;
    if (cycle) continue;
    cells[i].parent = it->second;
    cells[static_cast<std::size_t>(it->second)].kids.push_back(static_cast<int>(i));
  }
  // The viewer writes the sheet's name over the top left corner of the drawing.
  if (const SheetBox names = NamesBoxOf(m_, sd_.Number); !names.Empty())
    reserved_.push_back({names.X1, names.Y1, names.X2 + 1, names.Y2 + 1});
  label_ = 12;
  // Cells from roomy to tight until the drawing fits.
  const int g = sd_.Grid;
  static const int kSizes[][2] = {{7, 6}, {6, 6}, {6, 5}, {5, 5}, {5, 4}, {4, 4}, {4, 3}, {3, 3}};
  for (const auto& size : kSizes) {
    const int cw = size[0] * g, ch = size[1] * g;
    for (Cell& c : cells) {
      c.rows = 1;
      if (c.how.shape == Shape::Sym) {
        const SymSize z = SizeOf(c.how.sym);
        const Element& e = m_.Elements[static_cast<std::size_t>(c.elem)];
        const int n = e.SymCount;
        const int after = e.SymAfter != Symbol::None ? 4 + SizeOf(e.SymAfter).H : 0;
        c.rows = std::max(1, (n * z.H + (n - 1) * 4 + after + g + ch - 1) / ch);
      }
    }
    // Fewer, taller bands first: a chain is cut only where the area forces it.
    const int bandGap = label_ + g;
    const int areaH = sd_.AY2 - sd_.AY1 - 2 * margin_;
    int tallest = 1;
    for (const Cell& c : cells) tallest = std::max(tallest, c.rows);
    for (int bands = 1;; ++bands) {
      const int bandRows = (areaH - bands * bandGap) / ch / bands;
      if (bandRows < std::max(3, tallest)) break;
      if (Place(cw, ch, bandRows)) {
        Draw(cw, ch);
        DrawPlaced();
        return;
      }
    }
  }
  diag_.Error(m_.TopoFile, "sheet " + std::to_string(sd_.Number) + ": the " + std::to_string(cells.size()) +
                               " elements drawn there do not fit its area even in the smallest cells; give it a "
                               "larger area or move elements to another sheet");
}

// Nodes of the grid on an element's straight wires: where a link's wire may touch it.
std::vector<std::pair<int, int>> Terminals(const Grid& g, const Element& e, int sheet) {
  std::vector<std::pair<int, int>> out;
  auto up = [&](int v, int origin) { return origin + (v - origin + g.pitch - 1) / g.pitch * g.pitch; };
  for (const Prim& p : e.Prims) {
    if (p.Sheet != sheet || p.Kind != 2) continue;
    if (p.X1 == p.X2 && (p.X1 - g.x0) % g.pitch == 0) {
      for (int y = up(std::min(p.Y1, p.Y2), g.y0); y <= std::max(p.Y1, p.Y2); y += g.pitch)
        out.push_back({g.I(p.X1), g.J(y)});
    } else if (p.Y1 == p.Y2 && (p.Y1 - g.y0) % g.pitch == 0) {
      for (int x = up(std::min(p.X1, p.X2), g.x0); x <= std::max(p.X1, p.X2); x += g.pitch)
        out.push_back({g.I(x), g.J(p.Y1)});
    }
  }
  return out;
}

}  // namespace

SheetBox NamesBoxOf(const Model& m, int sheet) {
  SheetBox all;
  for (const auto& [n, sd] : m.Sheets) {
    if (n != sheet && sd.CopyOf != sheet) continue;
    const SheetBox b = ViewerNameBox(sd.Name);
    if (b.Empty()) continue;
    all = all.Empty() ? b
                      : SheetBox{std::min(all.X1, b.X1), std::min(all.Y1, b.Y1), std::max(all.X2, b.X2),
                                 std::max(all.Y2, b.Y2)};
  }
  return all;
}

void LayOutSheets(Model& m, Diagnostics& diag) {
  const std::set<std::uint32_t> coils = Coils(m);
  std::map<int, std::unique_ptr<SheetLayout>> layouts;
  for (const auto& [n, sd] : m.Sheets) {
    if (sd.CopyOf) continue;
    SheetDef part = sd;
    if (sd.TwinDx) part.AX2 = std::min(sd.AX2, sd.AX1 + sd.TwinDx - 1);
    if (sd.TwinDy) part.AY2 = std::min(sd.AY2, sd.AY1 + sd.TwinDy - 1);
    auto l = std::make_unique<SheetLayout>(m, part, diag, coils);
    l->Run();
    layouts[n] = std::move(l);
  }
  // Explicitly owned wires ("wires <owner> sheet=<s> n=<k>"): a stub above each tree the owner
  // feeds on that sheet, the rest in a row along the top of the area. A copy sheet repeats its
  // source sheet's drawing, so its stubs stand where the source sheet's do.
  std::map<int, int> wiresX;
  for (Stmt& s : m.Stmts) {
    if (s.Kind != StmtKind::Wires) continue;
    const auto it = m.Sheets.find(s.Sheet);
    if (it == m.Sheets.end()) continue;
    const SheetDef& sd = it->second;
    const int g = sd.Grid;
    const int laidOut = sd.CopyOf ? sd.CopyOf : s.Sheet;
    std::vector<const Cell*> fed;
    if (layouts.count(laidOut))
      for (const Cell& c : layouts[laidOut]->cells)
        if ((c.parent < 0 || c.cut) && m.Elements[static_cast<std::size_t>(c.elem)].Parent == s.A) fed.push_back(&c);
    int& x = wiresX[s.Sheet];
    if (x == 0) x = sd.AX2 - g;
    for (int k = 0; k < s.Flag; ++k) {
      Prim p;
      p.Sheet = s.Sheet;
      p.Kind = 2;
      p.Owner = s.A;
      p.ExplicitOwner = true;
      if (k < static_cast<int>(fed.size())) {
        const Cell& c = *fed[static_cast<std::size_t>(k)];
        p.X1 = c.x, p.Y1 = std::max(sd.AY1, c.yt - g), p.X2 = c.x, p.Y2 = c.yt;
      } else {
        p.X1 = x - 2 * g, p.Y1 = sd.AY1, p.X2 = x, p.Y2 = sd.AY1;
        m.Notes.push_back({NoteKind::WireNumber, s.Sheet, x - 2 * g, sd.AY1 + 2, std::to_string(s.A)});
        x -= 3 * g;
      }
      s.Prims.push_back(p);
    }
  }
  // Routing grids: every primitive drawn so far is taken.
  for (auto& [n, l] : layouts) {
    const SheetDef& sd = m.Sheets.at(n);
    l->grid.Init(sd, std::max(2, sd.Grid / 2));
    for (const Element& e : m.Elements)
      for (const Prim& p : e.Prims)
        if (p.Sheet == n) l->grid.Mark(p);
    for (const Stmt& s : m.Stmts)
      for (const Prim& p : s.Prims)
        if (p.Sheet == n) l->grid.Mark(p);
  }
  // Links: routed on the first sheet that has both ends laid out.
  std::unordered_map<std::uint32_t, int> lastDecl;
  for (std::size_t i = 0; i < m.Elements.size(); ++i) lastDecl[m.Elements[i].Id] = static_cast<int>(i);
  // Placed elements: their feed is marked by their parent's id at the end of their stub.
  for (auto& [n, l] : layouts)
    for (int i : l->Placed()) {
      const Element& e = m.Elements[static_cast<std::size_t>(i)];
      if (e.Parent > 0 && e.Parent != static_cast<std::int64_t>(e.Id))
        m.Notes.push_back({NoteKind::Entry, n, e.Prims.front().X1, e.Prims.front().Y1, std::to_string(e.Parent)});
    }
  for (LinkRec& l : m.Links) {
    if (l.B == kReturnId || l.A == l.B) continue;
    const auto ia = lastDecl.find(l.A), ib = lastDecl.find(l.B);
    if (ia == lastDecl.end() || ib == lastDecl.end()) continue;
    Element& a = m.Elements[static_cast<std::size_t>(ia->second)];
    const Element& b = m.Elements[static_cast<std::size_t>(ib->second)];
    if (a.TwinOf >= 0) continue;  // copied from the section-1 link
    auto drawnOn = [](const Element& e, int n) {
      return std::any_of(e.Prims.begin(), e.Prims.end(), [&](const Prim& p) { return p.Sheet == n; });
    };
    SheetLayout* on = nullptr;
    int sheet = 0;
    for (auto& [n, lay] : layouts)
      if (drawnOn(a, n) && drawnOn(b, n)) {
        on = lay.get();
        sheet = n;
        break;
      }
    if (!on) {
      // The far end is elsewhere: its id beside the element's last primitive.
      if (!a.Prims.empty()) {
        const Prim& p = a.Prims.back();
        m.Notes.push_back({NoteKind::WireNumber, p.Sheet, std::max(p.X1, p.X2) + 4, std::max(p.Y1, p.Y2) - 10,
                           (l.Flag ? "→" : "↔") + std::to_string(l.B)});
      }
      continue;
    }
    if (l.Marked) {
      // Drawn by its ends only: each shows the other's id beside its last primitive there.
      for (const auto& [from, to] : {std::pair<const Element*, std::uint32_t>{&a, l.B}, {&b, l.A}}) {
        const auto last =
            std::find_if(from->Prims.rbegin(), from->Prims.rend(), [&](const Prim& p) { return p.Sheet == sheet; });
        m.Notes.push_back({NoteKind::WireNumber, sheet, std::max(last->X1, last->X2) + 4,
                           std::max(last->Y1, last->Y2) - 10,
                           (l.Flag ? (from == &a ? "→" : "←") : "↔") + std::to_string(to)});
      }
      continue;
    }
    Grid& g = on->grid;
    const auto src = Terminals(g, a, sheet), dst = Terminals(g, b, sheet);
    // Ends that touch already (a parent and its child) need no wire of their own.
    if (std::any_of(src.begin(), src.end(), [&](auto n) { return std::find(dst.begin(), dst.end(), n) != dst.end(); }))
      continue;
    if (!on->router) on->router = std::make_unique<Router>(g);
    const auto path = on->router->Route(src, dst, 400000);
    if (path.size() < 2) {
      diag.Warn(m.TopoFile + ":" + std::to_string(l.SourceLine),
                "no free way for the wire of link " + std::to_string(l.A) + "-" + std::to_string(l.B) + " on sheet " +
                    std::to_string(sheet) + "; it is marked by its far id only");
      const Prim& p = a.Prims.back();
      m.Notes.push_back({NoteKind::WireNumber, sheet, std::max(p.X1, p.X2) + 4, std::max(p.Y1, p.Y2) - 10,
                         (l.Flag ? "→" : "↔") + std::to_string(l.B)});
      continue;
    }
    // Straight runs of the path become wires owned by A.
    std::size_t start = 0;
    for (std::size_t k = 1; k < path.size(); ++k) {
      const bool last = k + 1 == path.size();
      const bool bend = !last && ((path[k + 1].first - path[k].first) != (path[k].first - path[k - 1].first) ||
                                  (path[k + 1].second - path[k].second) != (path[k].second - path[k - 1].second));
      if (bend || last) {
        Prim p;
        p.Sheet = sheet;
        p.X1 = g.X(path[start].first), p.Y1 = g.Y(path[start].second);
        p.X2 = g.X(path[k].first), p.Y2 = g.Y(path[k].second);
        p.Kind = 2;
        p.Owner = l.A;
        p.ExplicitOwner = l.Standalone;
        l.Prims.push_back(p);
        g.Mark(p);
        start = k;
      }
    }
    m.Notes.push_back({NoteKind::Junction, sheet, g.X(path.front().first), g.Y(path.front().second), ""});
    m.Notes.push_back({NoteKind::Junction, sheet, g.X(path.back().first), g.Y(path.back().second), ""});
    if (l.Flag == 1) {
      const auto& q = l.Prims[l.Prims.size() / 2];
      const int dx = (q.X2 > q.X1) - (q.X2 < q.X1), dy = (q.Y2 > q.Y1) - (q.Y2 < q.Y1);
      m.Notes.push_back({NoteKind::Arrow, sheet, (q.X1 + q.X2) / 2, (q.Y1 + q.Y2) / 2, "", dx, dy});
    }
  }
}

namespace {

// Section-2 twins: phase 0 draws them on the sheets that repeat section 1 moved (twin=, shift=),
// before the count fitting so that it counts them; phase 1 on the copy sheets, after it.
void DeriveTwins(Model& m, int phase) {
  auto copyOf = [&](int sheet) {
    for (const auto& [n, sd] : m.Sheets)
      if (sd.CopyOf == sheet) return n;
    return 0;
  };
  auto moved = [&](int sheet) {
    const SheetDef& sd = m.Sheets.at(sheet);
    return sd.TwinDx || sd.TwinDy || sd.ShiftDx || sd.ShiftDy;
  };
  // Whether this phase draws the twin of a section-1 primitive of the sheet.
  auto inPhase = [&](int sheet) { return phase == 0 ? copyOf(sheet) == 0 && moved(sheet) : copyOf(sheet) != 0; };
  // Where a section-1 primitive of a sheet goes for section 2: the copy sheet, or the same sheet
  // moved by its offset.
  auto twinOf = [&](Prim q, std::uint32_t owner) {
    const int copy = copyOf(q.Sheet);
    if (copy) {
      q.Sheet = copy;
    } else {
      const SheetDef& sd = m.Sheets.at(q.Sheet);
      const int dx = sd.TwinDx + sd.ShiftDx, dy = sd.TwinDy + sd.ShiftDy;
      q.X1 += dx, q.X2 += dx, q.Y1 += dy, q.Y2 += dy;
    }
    q.Owner = owner;
    return q;
  };
  if (phase == 1) {
    // Elements drawn on a copy too, by also=.
    for (Element& e : m.Elements) {
      for (int a : e.Also) {
        if (m.Sheets.at(a).CopyOf != e.Sheet) continue;
        std::vector<Prim> extra;
        for (const Prim& p : e.Prims)
          if (p.Sheet == e.Sheet) {
            Prim q = p;
            q.Sheet = a;
            extra.push_back(q);
          }
        e.Prims.insert(e.Prims.end(), extra.begin(), extra.end());
      }
    }
  }
  // Twins: the section-1 drawing on the copy of every sheet it lies on (an element drawn on two
  // sheets has its twin on both), or moved on a sheet that repeats section 1 so, less the last
  // wires a twin leaves out.
  for (Element& e : m.Elements) {
    if (e.TwinOf < 0 || e.Sheet == 0) continue;
    const Element& s1 = m.Elements[static_cast<std::size_t>(e.TwinOf)];
    for (const Prim& p : s1.Prims)
      if (m.Sheets.at(p.Sheet).CopyOf == 0 && inPhase(p.Sheet) &&
          (p.Sheet == s1.Sheet || copyOf(p.Sheet) != 0 || moved(p.Sheet))) {
        Prim q = twinOf(p, e.Id);
        q.ExplicitOwner = false;
        e.Prims.push_back(q);
      }
    if (phase == 1)
      for (int left = e.TwinLess, k = static_cast<int>(e.Prims.size()) - 1; left > 0 && k >= 0; --k)
        if (e.Prims[static_cast<std::size_t>(k)].Kind == 2) {
          e.Prims.erase(e.Prims.begin() + k);
          --left;
        }
  }
  // Twin links: the section-1 link's wire.
  for (LinkRec& l : m.Links) {
    const int k = TwinLinkSource(m, l);
    if (k < 0) continue;
    for (const Prim& p : m.Links[static_cast<std::size_t>(k)].Prims)
      if (inPhase(p.Sheet)) l.Prims.push_back(twinOf(p, l.A));
  }
}

}  // namespace

int TwinLinkSource(const Model& m, const LinkRec& l) {
  if (l.B == kReturnId) return -1;
  std::unordered_map<std::uint32_t, std::uint32_t> s1Of;
  for (const Element& e : m.Elements)
    if (e.TwinOf >= 0) s1Of[e.Id] = m.Elements[static_cast<std::size_t>(e.TwinOf)].Id;
  const auto a = s1Of.find(l.A);
  if (a == s1Of.end()) return -1;
  const std::uint32_t a1 = a->second;
  const std::uint32_t b1 = s1Of.count(l.B) ? s1Of.at(l.B) : l.B;
  for (std::size_t k = 0; k < m.Links.size(); ++k) {
    const LinkRec& s = m.Links[k];
    if (s.A == a1 && s.B == b1 && s.Flag == l.Flag && !s.Prims.empty()) return static_cast<int>(k);
  }
  if (l.Flag != 1) return -1;
  // By place: the n-th one-way link of the twin repeats the n-th one-way link of its pair.
  auto oneWayOf = [&](std::uint32_t id) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < m.Links.size(); ++k)
      if (m.Links[k].A == id && m.Links[k].Flag == 1 && m.Links[k].B != kReturnId) out.push_back(k);
    return out;
  };
  const auto mine = oneWayOf(l.A), pair = oneWayOf(a1);
  const auto at = std::find(mine.begin(), mine.end(), static_cast<std::size_t>(&l - m.Links.data()));
  if (at == mine.end() || mine.size() != pair.size()) return -1;
  const std::size_t k = pair[static_cast<std::size_t>(at - mine.begin())];
  // Only where no other link of the twin repeats that link by its ends.
  const LinkRec& src = m.Links[k];
  const std::uint32_t srcB = src.B;
  for (std::size_t t : mine) {
    const LinkRec& o = m.Links[t];
    if (&o != &l && (s1Of.count(o.B) ? s1Of.at(o.B) : o.B) == srcB) return -1;
  }
  return m.Links[k].Prims.empty() ? -1 : static_cast<int>(k);
}

void DeriveSheetTwins(Model& m) {
  DeriveTwins(m, 0);
}

void DeriveCopies(Model& m, Diagnostics& diag) {
  (void)diag;
  DeriveTwins(m, 1);
}

// With "zones manifest" the labels are registered in the order of the manifest's zones line: the
// n-th rectangle of a name is the n-th occurrence of the name there, counting the rectangles of
// the lower sheets first. Zones the manifest does not name keep their order, after the others.
static void OrderZonesAsManifest(Model& m) {
  if (!m.ZonesInManifestOrder) return;
  const Expectation* list = nullptr;
  for (const Expectation& x : m.Expects)
    if (!x.Words.empty() && x.Words[0] == "zones" && x.Flag.empty()) list = &x;
  if (!list) return;
  std::map<std::string, std::vector<std::size_t>> places;  // name: positions in the manifest
  for (std::size_t i = 1; i < list->Words.size(); ++i) places[Unquote(list->Words[i])].push_back(i);
  std::map<std::string, std::map<int, int>> rectsBelow;  // name, sheet: rectangles on that sheet
  for (const Zone& z : m.Zones) ++rectsBelow[z.Name][z.Sheet];
  auto rank = [&](const Zone& z) -> std::size_t {
    const auto it = places.find(z.Name);
    if (it == places.end()) return SIZE_MAX;
    std::size_t n = static_cast<std::size_t>(z.Cluster);
    for (const auto& [sheet, count] : rectsBelow[z.Name])
      if (sheet < z.Sheet) n += static_cast<std::size_t>(count);
    return n < it->second.size() ? it->second[n] : SIZE_MAX;
  };
  std::stable_sort(m.Zones.begin(), m.Zones.end(), [&](const Zone& a, const Zone& b) { return rank(a) < rank(b); });
}

void BoxZones(Model& m) {
  m.Zones.clear();
  std::map<std::tuple<std::string, int, int>, std::size_t> at;
  for (const Element& e : m.Elements) {
    if (e.Zone.empty()) continue;
    std::vector<std::pair<std::string, int>> zones{{e.Zone, e.ZoneCluster}};
    zones.insert(zones.end(), e.ExtraZones.begin(), e.ExtraZones.end());
    for (const auto& [name, cluster] : zones) {
      for (const Prim& p : e.Prims) {
        if (e.Sheet > 0 && p.Sheet != e.Sheet) continue;  // a zone names the element on its own sheet
        const auto key = std::make_tuple(name, cluster, p.Sheet);
        auto it = at.find(key);
        if (it == at.end()) {
          Zone z;
          z.Name = name;
          z.Cluster = cluster;
          z.Sheet = p.Sheet;
          z.X1 = INT32_MAX, z.Y1 = INT32_MAX, z.X2 = INT32_MIN, z.Y2 = INT32_MIN;
          it = at.emplace(key, m.Zones.size()).first;
          m.Zones.push_back(z);
        }
        Zone& z = m.Zones[it->second];
        z.X1 = std::min({z.X1, p.X1, p.X2});
        z.Y1 = std::min({z.Y1, p.Y1, p.Y2});
        z.X2 = std::max({z.X2, p.X1, p.X2});
        z.Y2 = std::max({z.Y2, p.Y1, p.Y2});
      }
    }
  }
  OrderZonesAsManifest(m);
  for (Zone& z : m.Zones) {
    const SheetDef& s = m.Sheets.at(z.Sheet);
    z.X1 = std::max(s.AX1, z.X1 - 4);
    z.Y1 = std::max(s.AY1, z.Y1 - 4);
    z.X2 = std::min(s.AX2, z.X2 + 4);
    z.Y2 = std::min(s.AY2, z.Y2 + 4);
    z.NameX = z.X1 + 2, z.NameY = z.Y1 - 2;  // above the frame's top left corner
  }
}

KindTargets TargetsFromManifest(const Model& m) {
  KindTargets t;
  for (const Expectation& x : m.Expects) {
    const auto& w = x.Words;
    if (w.size() != 6 || w[0] != "count" || w[1] != "lines" || w[4] != "=" || !x.Flag.empty()) continue;
    int sheet = -1, kind = -1;
    for (int i = 2; i < 4; ++i) {
      const auto eq = w[static_cast<std::size_t>(i)].find('=');
      if (eq == std::string::npos) continue;
      const std::string key = w[static_cast<std::size_t>(i)].substr(0, eq);
      const int v = std::atoi(w[static_cast<std::size_t>(i)].c_str() + eq + 1);
      if (key == "sheet") sheet = v;
      if (key == "kind") kind = v;
    }
    if (sheet > 0 && kind >= 0 && kind <= 6) t[sheet][kind] = std::atoll(w[5].c_str());
  }
  return t;
}

}  // namespace circuitgen
