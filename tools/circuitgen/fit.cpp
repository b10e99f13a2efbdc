// Count fitting: the drawing of a sheet is adjusted, deterministically, to the primitive counts
// per kind that the manifest fixes.
#include <algorithm>
#include <cstdlib>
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

// Every container of primitives, in file order.
std::vector<std::vector<Prim>*> Containers(Model& m) {
  std::vector<std::vector<Prim>*> out;
  for (const Stmt& s : m.Stmts) {
    if (s.Kind == StmtKind::Element)
      out.push_back(&m.Elements[static_cast<std::size_t>(s.Ref)].Prims);
    else if (s.Kind == StmtKind::Link)
      out.push_back(&m.Links[static_cast<std::size_t>(s.Ref)].Prims);
  }
  return out;
}

int Length(const Prim& p) {
  return std::abs(p.X2 - p.X1) + std::abs(p.Y2 - p.Y1);
}

bool Straight(const Prim& p) {
  return p.X1 == p.X2 || p.Y1 == p.Y2;
}

}  // namespace

void FitCounts(Model& m, const KindTargets& targets, Diagnostics& diag) {
  const auto containers = Containers(m);
  for (const auto& [sheet, kinds] : targets) {
    const auto sd = m.Sheets.find(sheet);
    if (sd == m.Sheets.end() || sd->second.CopyOf) continue;  // copies follow their sheet
    const int pitch = std::max(2, sd->second.Grid / 2);
    const std::string where = m.BindFile;
    auto count = [&](int kind) {
      std::int64_t n = 0;
      for (auto* c : containers)
        for (const Prim& p : *c) n += p.Sheet == sheet && p.Kind == kind;
      for (const Stmt& s : m.Stmts)
        for (const Prim& p : s.Prims) n += p.Sheet == sheet && p.Kind == kind;
      return n;
    };
    auto owners = [&](int kind) {
      std::vector<std::uint32_t> ids;
      for (auto* c : containers)
        for (const Prim& p : *c)
          if (p.Sheet == sheet && p.Kind == kind && std::find(ids.begin(), ids.end(), p.Owner) == ids.end())
            ids.push_back(p.Owner);
      return ids;
    };
    const std::string head = "sheet " + std::to_string(sheet) + " kind ";

    // Symbols come from sym= alone.
    for (int kind = 3; kind <= 6; ++kind) {
      const auto it = kinds.find(kind);
      if (it == kinds.end()) continue;
      const std::int64_t have = count(kind);
      if (have != it->second)
        diag.Error(where, head + std::to_string(kind) + ": expected " + std::to_string(it->second) + ", found " +
                              std::to_string(have) + " (change sym= of these or others): " + Ids(owners(kind)));
    }

    // Open blades: drop the optional ones, relay contacts first, then control contacts, last declared first.
    if (const auto it = kinds.find(0); it != kinds.end()) {
      std::int64_t have = count(0);
      if (have > it->second) {
        for (int pass = 0; pass < 3 && have > it->second; ++pass) {
          for (auto c = m.Elements.rbegin(); c != m.Elements.rend() && have > it->second; ++c) {
            const bool relay = c->Make || c->Break || c->Parent < 0;
            const bool control = c->Control != 0;
            const int category = relay ? 0 : (control ? 1 : 2);
            if (category != pass) continue;
            auto& prims = c->Prims;
            for (std::size_t k = 0; k < prims.size(); ++k)
              if (prims[k].Sheet == sheet && prims[k].Kind == 0 && prims[k].Removable) {
                prims.erase(prims.begin() + static_cast<std::ptrdiff_t>(k));
                --have;
                break;
              }
          }
        }
        if (have > it->second)
          diag.Error(where, head + "0: expected " + std::to_string(it->second) + ", found " + std::to_string(have) +
                                " open blades that are all required (blade=both): " + Ids(owners(0)));
      } else if (have < it->second) {
        diag.Error(where, head + "0: expected " + std::to_string(it->second) + ", found " + std::to_string(have) +
                              ": give blade=both to more contacts of this sheet");
      }
    }

    // Closed blades: contacts drawn; a contact with room gets a second blade when short.
    if (const auto it = kinds.find(1); it != kinds.end()) {
      std::int64_t have = count(1);
      for (Element& e : m.Elements) {
        if (have >= it->second) break;
        auto& prims = e.Prims;
        for (std::size_t k = 0; k + 1 < prims.size(); ++k) {
          Prim& blade = prims[k];
          if (blade.Sheet != sheet || blade.Kind != 1 || blade.Literal) continue;
          // The wire that goes on from the blade's end, straight down.
          std::size_t w = k + 1;
          while (w < prims.size() && prims[w].Kind == 0) ++w;
          if (w >= prims.size()) break;
          Prim& wire = prims[w];
          const int len = blade.Y2 - blade.Y1;
          if (wire.Kind != 2 || wire.Sheet != sheet || wire.X1 != blade.X2 || wire.Y1 != blade.Y2 ||
              wire.X2 != wire.X1 || wire.Y2 - wire.Y1 < len + pitch)
            break;
          Prim second = blade;
          second.Y1 = blade.Y2;
          second.Y2 = blade.Y2 + len;
          wire.Y1 = second.Y2;
          prims.insert(prims.begin() + static_cast<std::ptrdiff_t>(w), second);
          ++have;
          break;
        }
      }
      if (have != it->second)
        diag.Error(where, head + "1: expected " + std::to_string(it->second) + ", found " + std::to_string(have) +
                              (have > it->second ? " closed blades (draw some contacts as wires with blade=none): "
                                                 : " closed blades even with double blades (give more elements a "
                                                   "blade): ") +
                              Ids(owners(1)));
    }

    // Wires: split the longest straight ones at grid points, or merge collinear pieces of one owner.
    if (const auto it = kinds.find(2); it != kinds.end()) {
      std::int64_t have = count(2);
      while (have < it->second) {
        std::vector<Prim>* best = nullptr;
        std::size_t bestIndex = 0;
        int bestLength = 2 * pitch - 1;
        for (auto* c : containers)
          for (std::size_t k = 0; k < c->size(); ++k) {
            const Prim& p = (*c)[k];
            if (p.Sheet != sheet || p.Kind != 2 || p.Literal || !Straight(p)) continue;
            if (Length(p) > bestLength) best = c, bestIndex = k, bestLength = Length(p);
          }
        if (!best) break;
        Prim a = (*best)[bestIndex];
        Prim b = a;
        if (a.X1 == a.X2) {
          const int mid = a.Y1 + (a.Y2 - a.Y1) / 2 / pitch * pitch;
          a.Y2 = mid, b.Y1 = mid;
        } else {
          const int mid = a.X1 + (a.X2 - a.X1) / 2 / pitch * pitch;
          a.X2 = mid, b.X1 = mid;
        }
        (*best)[bestIndex] = a;
        best->insert(best->begin() + static_cast<std::ptrdiff_t>(bestIndex) + 1, b);
        ++have;
      }
      bool merged = true;
      while (have > it->second && merged) {
        merged = false;
        for (auto* c : containers) {
          for (std::size_t k = 0; k + 1 < c->size() && have > it->second; ++k) {
            Prim& p = (*c)[k];
            const Prim& q = (*c)[k + 1];
            if (p.Sheet != sheet || q.Sheet != sheet || p.Kind != 2 || q.Kind != 2 || p.Literal || q.Literal) continue;
            if (p.X2 != q.X1 || p.Y2 != q.Y1) continue;
            const bool vertical = p.X1 == p.X2 && q.X1 == q.X2;
            const bool horizontal = p.Y1 == p.Y2 && q.Y1 == q.Y2;
            if (!vertical && !horizontal) continue;
            p.X2 = q.X2, p.Y2 = q.Y2;
            c->erase(c->begin() + static_cast<std::ptrdiff_t>(k) + 1);
            --have;
            merged = true;
          }
        }
      }
      if (have != it->second)
        diag.Error(where, head + "2: expected " + std::to_string(it->second) + ", found " + std::to_string(have) +
                              (have > it->second ? " wires even with collinear pieces merged (draw fewer elements on "
                                                   "this sheet: nodraw, or fewer links)"
                                                 : " wires even with every wire split"));
    }
  }
}

}  // namespace circuitgen
