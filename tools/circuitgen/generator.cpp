/*
 * Turns a topology text and a binding text into tab-separated description files, a pin file,
 * optional sheet pictures and a report. Generate reads both inputs, expands the topology and hands
 * the texts to Build, which parses them into one Model, lays that out and checks it. The writers
 * run on the finished Model and reach the disk only when the status is still 0, so wrong input
 * leaves earlier output files untouched. Status 1 means the checks found errors; status 2 means
 * input that could not be read or parsed, or output that could not be written.
 */
#include "tools/circuitgen/generator.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/cp1251.h"
#include "tools/circuitgen/checks.h"
#include "tools/circuitgen/delta.h"
#include "tools/circuitgen/labels.h"
#include "tools/circuitgen/layout.h"
#include "tools/circuitgen/parse.h"
#include "tools/circuitgen/picture.h"
#include "tools/circuitgen/replay.h"

namespace circuitgen {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk. An empty file counts as read and gives an empty
// text; false means it could not be opened.
bool ReadFile(const std::string& name, std::string& text) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Written whole under a temporary name, then renamed: a reader never sees half a file.
bool WriteFile(const fs::path& path, const std::string& data, std::string& why) {
  const fs::path tmp = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename: closing flushes what is still buffered,
    // and Windows normally refuses to rename a file that is open.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      why = "cannot write " + tmp.string();
      return false;
    }
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
      why = "cannot write " + tmp.string();
      return false;
    }
  }
  // With an error code the rename reports failure through why instead of throwing. A file already
  // at the path is replaced.
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    why = "cannot rename " + tmp.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// One record: the fields joined by tabs and ended by CR LF. The first field must not be empty,
// because the tab is left out as long as nothing has been written; a later empty field keeps its
// place.
std::string Tab(std::initializer_list<std::string> fields) {
  std::string s;
  for (const auto& f : fields) s += (s.empty() ? "" : "\t") + f;
  return s + "\r\n";
}

std::string N(std::int64_t v) {
  return std::to_string(v);
}

// The owner is an optional eighth field. With lastElement 12, a primitive owned by 12 ends after
// its kind, while one owned by 15 gets a further "15". ExplicitOwner forces the field even when
// the two agree. Callers must therefore pass the id of the element record last written to the same
// file.
std::string LineRecord(const Prim& p, std::uint32_t lastElement) {
  std::string s =
      "line\t" + N(p.Sheet) + "\t" + N(p.X1) + "\t" + N(p.Y1) + "\t" + N(p.X2) + "\t" + N(p.Y2) + "\t" + N(p.Kind);
  if (p.ExplicitOwner || p.Owner != lastElement) s += "\t" + N(p.Owner);
  return s + "\r\n";
}

}  // namespace

std::string Result::Text() const {
  std::string s;
  for (const auto& e : Errors) s += "error: " + e + "\n";
  for (const auto& w : Warnings) s += "warning: " + w + "\n";
  return s;
}

// Walks the statements in source order and appends their records to the text of the current
// output. m.Outputs needs at least one entry, since the first text is current from the start and
// the zone labels go into the last. Problems go to diag while the texts are still completed, so
// the caller must look at diag before using them.
std::vector<std::pair<std::string, std::string>> DescriptionFiles(const Model& m, Diagnostics& diag) {
  std::vector<std::string> texts(m.Outputs.size());
  std::vector<Replay> replays;
  // One replay for each choice of variant flags, made once here because every BlockEnd below
  // searches them all.
  for (const Flags& f : AllChoices(m)) replays.push_back(MakeReplay(m, f));
  // Maps the index of an element statement to the links whose wires are written after that
  // element. The set of all such links lets the Link case below skip wires that have found a home.
  const auto homes = LinkWireHomes(m);
  std::set<int> homed;
  for (const auto& [at, links] : homes) homed.insert(links.begin(), links.end());
  int out = 0;
  std::uint32_t last = 0;  // the element of the last element record of the current file
  for (std::size_t i = 0; i < m.Stmts.size(); ++i) {
    const Stmt& s = m.Stmts[i];
    // Bound before the switch, so a change of output takes effect from the next statement on.
    std::string& t = texts[static_cast<std::size_t>(out)];
    switch (s.Kind) {
      case StmtKind::Output:
        out = s.Ref;
        // A new file has no element record yet. Resetting the id makes its first lines name their
        // owner, rather than lean on an element in the previous file.
        last = 0;
        break;
      case StmtKind::Element: {
        const Element& e = m.Elements[static_cast<std::size_t>(s.Ref)];
        std::string positions;
        for (std::size_t k = 0; k < e.Positions.size(); ++k) positions += (k ? "," : "") + N(e.Positions[k]);
        // An element without positions still gets its last field, left empty.
        t += Tab({"element", N(e.Id), N(e.Parent), N(e.Load), N(e.Contact), N(e.Make), N(e.Break), N(e.Click),
                  N(e.Control), positions});
        last = e.Id;
        for (const Prim& p : e.Prims) t += LineRecord(p, last);
        // The wires of the links declared with it come before its link records.
        for (std::size_t k = i + 1; k < m.Stmts.size() && m.Stmts[k].Kind == StmtKind::Link; ++k) {
          // Looks ahead over the unbroken run of Link statements after this element. With two such
          // links, neither standalone, the order is: element, its own lines, lines of the first
          // link, lines of the second, then both link records when the main loop reaches them.
          const LinkRec& l = m.Links[static_cast<std::size_t>(m.Stmts[k].Ref)];
          if (!l.Standalone)
            for (const Prim& p : l.Prims) t += LineRecord(p, last);
        }
        // And the wires of its links declared elsewhere.
        if (const auto h = homes.find(static_cast<int>(i)); h != homes.end())
          for (int k : h->second)
            for (const Prim& p : m.Links[static_cast<std::size_t>(k)].Prims) t += LineRecord(p, last);
        break;
      }
      case StmtKind::Link: {
        const LinkRec& l = m.Links[static_cast<std::size_t>(s.Ref)];
        // A standalone link without a home element has its wires written here, right before its
        // own record, and they are measured against the last element above it.
        if (l.Standalone && !homed.count(s.Ref))
          for (const Prim& p : l.Prims) t += LineRecord(p, last);
        t += Tab({"link", N(l.A), N(l.B), N(l.Flag)});
        break;
      }
      case StmtKind::Timer:
        t += Tab({"timer", N(s.A), N(s.Limit), N(s.Linked)});
        break;
      case StmtKind::BlockEnd:
      case StmtKind::BlockExplicit: {
        if (s.Kind == StmtKind::BlockExplicit) {
          t += Tab({"block", N(s.Slot), N(s.A), N(s.B)});
          break;
        }
        // The ids of the bounds must not depend on the variant flags.
        std::uint32_t first = 0, lastId = 0;
        bool same = true, any = false;
        // A block is recognised by slot and source line together, so two blocks sharing a slot in
        // different variants are not mixed up. Replays that lack the block are passed over. If one
        // replay gives 4 to 9 and another 4 to 11, same turns false and the error below is raised;
        // if none has the block, no record is written.
        for (const Replay& r : replays) {
          for (const auto& b : r.Blocks)
            if (b.Slot == s.Slot && b.SourceLine == s.SourceLine) {
              if (any && (b.FirstId != first || b.LastId != lastId)) same = false;
              first = b.FirstId, lastId = b.LastId, any = true;
            }
        }
        if (!same)
          diag.Error(m.TopoFile + ":" + N(s.SourceLine),
                     "block " + N(s.Slot) +
                         ": its first or last element depends on the variant; name them with "
                         "block <s> from=<id> to=<id>");
        if (any) t += Tab({"block", N(s.Slot), N(first), N(lastId)});
        break;
      }
      case StmtKind::VariantBegin:
        t += Tab({"variant", "1", orv::Utf8ToCp1251(s.Name)});
        break;
      case StmtKind::VariantElse:
        t += Tab({"variant", "2"});
        break;
      case StmtKind::VariantEnd:
        t += Tab({"variant", "0"});
        break;
      case StmtKind::Wires:
      case StmtKind::Line:
        for (const Prim& p : s.Prims) t += LineRecord(p, last);
        break;
      case StmtKind::BlockBegin:
        break;
    }
  }
  // Zone labels after every element, in the last file.
  std::string& t = texts.back();
  for (const Zone& z : m.Zones)
    t += Tab({"label", N(z.Sheet), N(z.X1), N(z.Y1), N(z.X2), N(z.Y2), orv::Utf8ToCp1251(z.Name)});
  std::vector<std::pair<std::string, std::string>> files;
  // An output without a name of its own takes the unit's name.
  for (std::size_t k = 0; k < texts.size(); ++k)
    files.push_back({m.Outputs[k].empty() ? m.Unit + ".tab" : m.Outputs[k], texts[k]});
  return files;
}

std::string PinFile(const Model& m) {
  std::string t;
  std::size_t groupAt = 0;
  for (std::size_t i = 0; i < m.Pins.size(); ++i) {
    const Pin& p = m.Pins[i];
    // A loop rather than a single test, because several groups may start at the same pin. Groups
    // must be sorted by FirstPin: one whose pin has already gone by would hold back all those
    // after it.
    while (groupAt < m.PinGroups.size() && m.PinGroups[groupAt].FirstPin == static_cast<int>(i)) {
      const PinGroup& g = m.PinGroups[groupAt++];
      t += Tab({"pingroup", N(g.Number), N(g.Range), N(g.Pick)});
    }
    // Dead is tested first, so a dead pin inside a group is still written as pindead.
    if (p.Dead)
      t += Tab({"pindead", N(p.Page), N(p.X), N(p.Y), N(p.Radius), N(p.Node), N(p.DeadRange), N(p.DeadPick)});
    else if (p.Group)
      t += Tab({"pin", N(p.Page), N(p.X), N(p.Y), N(p.Radius), N(p.Node), N(p.Crossed)});
    else
      t += Tab({"pin", N(p.Page), N(p.X), N(p.Y), N(p.Radius), N(p.Node)});
  }
  return t;
}

namespace {

// Pins laid out on their boards and grids.
void PlacePins(Model& m, Diagnostics& diag) {
  // Counts the places taken on each board, in pin order. Pins that already have a position, or
  // belong to no board, use up no place.
  std::vector<int> used(m.PinBoards.size(), 0);
  for (Pin& p : m.Pins) {
    if (p.Placed || p.Board < 0) continue;
    const PinBoard& b = m.PinBoards[static_cast<std::size_t>(p.Board)];
    int& k = used[static_cast<std::size_t>(p.Board)];
    if (b.Grid) {
      const int total = static_cast<int>(b.Xs.size() * b.Ys.size());
      // This test also guards the divisions below: a grid with no columns or no rows has a total
      // of 0 and stops here.
      if (k >= total) {
        diag.Error(m.TopoFile + ":" + N(p.SourceLine), "the grid of line " + N(b.SourceLine) + " has " + N(total) +
                                                           " places; pin " + N(k + 1) + " (node " + N(p.Node) +
                                                           ") has none");
        ++k;
        continue;
      }
      const int cols = static_cast<int>(b.Xs.size()), rows = static_cast<int>(b.Ys.size());
      // On a grid of 3 columns and 2 rows, the pin with k = 4 lands in column 1, row 1 when filled
      // by rows, and in column 2, row 0 when filled by columns.
      const int c = b.ByColumns ? k / rows : k % cols, r = b.ByColumns ? k % rows : k / cols;
      p.X = b.Xs[static_cast<std::size_t>(c)], p.Y = b.Ys[static_cast<std::size_t>(r)];
    } else {
      // Pairs of pins `Pair` apart, pairs `Dx` apart, rows `Dy` apart, from the top left; a
      // staggered board sets the second pin of each pair `Stagger` lower (higher when negative).
      const int x0 = b.X1 + b.Radius + 1, y0 = b.Y1 + b.Radius + 1;
      // With X1 = 0, X2 = 100, Radius = 4, Pair = 10 and Dx = 30, x0 is 5 and the room left is 80,
      // so 80 / 30 + 1 = 3 pairs fit. The pin with k = 7 is then the second of pair 3, at row 1,
      // column 0, X = 15. The lower limit of 1 keeps the division by pairsPerRow valid on a narrow
      // board.
      const int pairsPerRow = std::max(1, (b.X2 - b.Radius - 1 - x0 - b.Pair) / b.Dx + 1);
      const int pair = k / 2, within = k % 2;
      const int row = pair / pairsPerRow, col = pair % pairsPerRow;
      p.X = x0 + col * b.Dx + within * b.Pair;
      // A negative stagger is added to the first pin instead: with -6 the first sits 6 lower and
      // the second stays on the row, so no pin rises above y0.
      p.Y = y0 + row * b.Dy + (within ? std::max(0, b.Stagger) : std::max(0, -b.Stagger));
      if (p.Y > b.Y2 - b.Radius - 1)
        diag.Error(m.TopoFile + ":" + N(p.SourceLine),
                   "the board of line " + N(b.SourceLine) + " is full: pin " + N(k + 1) + " (node " + N(p.Node) +
                       ") falls below its bounds; widen the bounds or tighten pitch");
    }
    ++k;
    p.Placed = true;
  }
}

}  // namespace

// Also used for failed runs, so it must cope with a Model that Build left after parsing.
std::string ReportText(const Model& m, const Result& r) {
  std::ostringstream o;
  o << "circuitgen report for " << m.Unit << "\n\n";
  if (!r.Errors.empty()) {
    o << "ERRORS (" << r.Errors.size() << ")\n";
    for (const auto& e : r.Errors) o << "  " << e << "\n";
    o << "\n";
  }
  if (!r.Warnings.empty()) {
    o << "warnings (" << r.Warnings.size() << ")\n";
    for (const auto& w : r.Warnings) o << "  " << w << "\n";
    o << "\n";
  }
  // Primitives per sheet and kind against the manifest.
  const KindTargets targets = TargetsFromManifest(m);
  for (const Flags& f : AllChoices(m)) {
    const Replay rp = MakeReplay(m, f);
    o << "primitives" << rp.Describe()
      << " (found / expected)\n  sheet  kind0  kind1  kind2  kind3  kind4  kind5  kind6\n";
    std::map<int, std::array<int, 7>> matrix;
    // Kinds outside 0 to 6 have no column and are not counted. A sheet gets a row once one of its
    // primitives is counted.
    for (const Prim* p : ReplayedPrims(m, rp))
      if (p->Kind >= 0 && p->Kind <= 6) ++matrix[p->Sheet][static_cast<std::size_t>(p->Kind)];
    for (const auto& [sheet, kinds] : matrix) {
      o << "  " << sheet;
      for (int k = 0; k <= 6; ++k) {
        o << "  " << kinds[static_cast<std::size_t>(k)];
        const auto t = targets.find(sheet);
        // The expected number follows a slash, as in "7/8", and is left out where the manifest
        // sets no target for that sheet and kind.
        if (t != targets.end() && t->second.count(k)) o << "/" << t->second.at(k);
      }
      o << "\n";
    }
    o << "\nelements" << rp.Describe() << ": index  id  parent  sheet  line\n";
    for (std::size_t k = 0; k < rp.Order.size(); ++k) {
      const Element& e = m.Elements[static_cast<std::size_t>(rp.Order[k])];
      o << "  " << k + 3 << "  " << e.Id << "  " << e.Parent << "  " << e.Sheet << "  " << e.SourceLine << "\n";
    }
    for (const auto& b : rp.Blocks)
      o << "  block " << b.Slot << ": " << b.FirstIndex << ".." << b.LastIndex << " (" << b.FirstId << " to "
        << b.LastId << ")\n";
    o << "\n";
  }
  o << "zones: " << m.Zones.size() << ", pins: " << m.Pins.size() << "\n";
  if (!m.TextCounts.empty()) {
    o << "\ntexts per sheet: printed, moved apart, children's marks summed up, left out for want of room\n";
    for (const auto& [sheet, c] : m.TextCounts)
      o << "  " << sheet << "  " << c.Printed << "  " << c.Moved << "  " << c.Summed << "  " << c.Unnamed << "\n";
  }
  return o.str();
}

Result Build(const std::string& topoText, const std::string& topoName, const std::string& bindText,
             const std::string& bindName, Model& m) {
  Diagnostics diag;
  // Both texts are parsed before the errors are looked at, so one run reports the mistakes of
  // both. Any parse error ends the build here, before layout works on an incomplete model.
  ParseTopo(topoText, topoName, m, diag);
  ParseBind(bindText, bindName, m, diag);
  Result r;
  if (!diag.Errors.empty()) {
    r.Status = 2;
    r.Errors = diag.Errors;
    r.Warnings = diag.Warnings;
    return r;
  }
  // From here on, errors gather in diag without stopping the sequence. The sets are collected once
  // and shared by the checks before and after layout. Pins are placed before CheckPins, and the
  // drawing, text and pin checks come last so that they judge the final model.
  const ManifestSets sets = CollectSets(m);
  CheckStructure(m, sets, diag);
  CheckReturns(m, sets, diag);
  LayOutSheets(m, diag);
  DeriveSheetTwins(m);
  FitCounts(m, TargetsFromManifest(m), diag);
  DeriveCopies(m, diag);
  BoxZones(m);
  PlacePins(m, diag);
  SetTextsApart(m);
  CheckManifest(m, sets, diag);
  CheckDrawing(m, diag);
  CheckTexts(m, diag);
  CheckPins(m, sets, diag);
  r.Errors = diag.Errors;
  r.Warnings = diag.Warnings;
  r.Status = r.Errors.empty() ? 0 : 1;
  // Every message names the unit, so a build log of many units reads well.
  for (auto& e : r.Errors) e = m.Unit + ": " + e;
  for (auto& w : r.Warnings) w = m.Unit + ": " + w;
  return r;
}

Result Generate(const Options& o) {
  Result r;
  std::string topo, bind;
  if (!ReadFile(o.Topo, topo)) {
    r.Status = 2;
    r.Errors.push_back(o.Topo + ": cannot be read");
  }
  if (!ReadFile(o.Bind, bind)) {
    r.Status = 2;
    r.Errors.push_back(o.Bind + ": cannot be read");
  }
  // Tested after both reads, so two unreadable files are both named.
  if (r.Status) return r;
  // A variant written as the changes to its base unit's topology.
  std::string expanded, why;
  std::vector<std::string> bases;
  if (!ExpandDelta(topo, o.Topo, expanded, bases, why)) {
    r.Status = 2;
    r.Errors.push_back(o.Topo + ": " + why);
    return r;
  }
  Model m;
  r = Build(expanded, o.Topo, bind, o.Bind, m);
  Diagnostics diag;
  std::vector<std::pair<std::string, std::string>> files;
  if (r.Status == 0) {
    files = DescriptionFiles(m, diag);
    // Build has already prefixed its own messages with the unit; those found while writing the
    // descriptions get the prefix here. Such an error sets status 1 and keeps all files from being
    // written.
    for (const auto& e : diag.Errors) r.Errors.push_back(m.Unit + ": " + e);
    if (!r.Errors.empty()) r.Status = 1;
  }
  // Reads m and r by reference at the time of the call, so the report shows the messages gathered
  // up to then. A report that cannot be written is a mere warning and leaves the status alone.
  auto writeReport = [&]() {
    if (o.Report.empty()) return;
    std::string why;
    std::error_code ec;
    // The error code is not examined: a bare file name has no parent directory to make, and if a
    // needed one is missing, the write below fails and gives the reason.
    fs::create_directories(fs::path(o.Report).parent_path(), ec);
    if (!WriteFile(o.Report, ReportText(m, r), why)) r.Warnings.push_back(why);
  };
  if (r.Status != 0) {
    writeReport();
    return r;
  }
  std::error_code ec;
  fs::create_directories(o.OutDir, ec);
  if (ec) {
    r.Status = 2;
    r.Errors.push_back("cannot create " + o.OutDir + ": " + ec.message());
    return r;
  }
  // A failed file sets status 2 but does not stop the others; Written lists the paths that
  // succeeded.
  auto write = [&](const std::string& name, const std::string& data) {
    const fs::path path = fs::path(o.OutDir) / fs::path(name);
    if (!WriteFile(path, data, why)) {
      r.Status = 2;
      r.Errors.push_back(why);
      return;
    }
    r.Written.push_back(path.string());
  };
  for (const auto& [name, text] : files) write(name, text);
  if (!m.Pins.empty()) write(m.Unit + "_pins.tab", PinFile(m));
  if (o.Pictures) {
    TextPainter text;
    if (!text.Ready()) r.Warnings.push_back(m.Unit + ": no DejaVu Sans or Liberation Sans face: pictures without text");
    for (const auto& [n, s] : m.Sheets) {
      // Copies of other sheets and sheets without a picture file are not rendered.
      if (s.CopyOf || s.File.empty()) continue;
      // The Load names pictures with Windows separators; only the file name matters here.
      std::string file = s.File;
      // After the replacement one search for '/' covers both separators: "img\a\b.bmp" becomes
      // "b.bmp", and a name without any separator is kept whole.
      std::replace(file.begin(), file.end(), '\\', '/');
      file = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
      write(file, RenderSheet(m, s, text).Bmp());
    }
  }
  // Comes last so that the report includes warnings and write failures from the steps above.
  writeReport();
  return r;
}

}  // namespace circuitgen
