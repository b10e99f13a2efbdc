// Every unit's diagram sheets as the build wrote them into dist/ and a user opens them: each
// picture covers the screen at zoom 1, its title block stands in the part shown first and no
// primitive of the written description crosses it, and only the primitives whose places the
// sources give run through the sheet's name the viewer writes at (10, 10).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "tools/circuitgen/delta.h"
#include "tools/circuitgen/layout.h"
#include "tools/circuitgen/parse.h"
#include "tools/circuitgen/picture.h"

namespace {

namespace fs = std::filesystem;
using circuitgen::SheetBox;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A 24-bit bottom-up BMP as the generator writes it.
struct Picture {
  int w = 0, h = 0;
  std::string bytes;
  bool Load(const fs::path& file) {
    bytes = ReadText(file);
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const auto u32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
      return v;
    };
    w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
    return bytes.size() >= 54 + static_cast<std::size_t>(Row() * h);
  }
  int Row() const { return (w * 3 + 3) / 4 * 4; }
  std::uint32_t At(int x, int y) const {  // RGB, from the top left
    const std::size_t at = 54 + static_cast<std::size_t>((h - 1 - y) * Row() + x * 3);
    return (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8) | static_cast<unsigned char>(bytes[at]);
  }
};

struct Unit {
  const char* name;    // sim/locos/<name>/<name>.topo
  const char* series;  // its folder under dist/data
};
constexpr Unit kUnits[] = {{"chs4", "chs4"},  {"chs4kvr", "chs4kvr"}, {"chs4t", "chs4t"}, {"chs8", "chs8"},
                           {"es5k", "2es5k"}, {"te10u", "2te10u"},    {"vl80t", "vl80t"}, {"vl82", "vl82"}};

struct Line {
  int sheet, x1, y1, x2, y2, kind;
};

// The primitives of the unit's written descriptions.
std::vector<Line> WrittenLines(const fs::path& folder) {
  std::vector<Line> out;
  for (const auto& f : fs::directory_iterator(folder)) {
    if (f.path().extension() != ".tab" || f.path().stem().string().ends_with("_pins")) continue;
    std::istringstream in(ReadText(f.path()));
    std::string record;
    while (std::getline(in, record)) {
      if (!record.starts_with("line\t")) continue;
      Line l{};
      std::istringstream fields(record.substr(5));
      fields >> l.sheet >> l.x1 >> l.y1 >> l.x2 >> l.y2 >> l.kind;
      out.push_back(l);
    }
  }
  return out;
}

// What a primitive covers on the sheet: its line 2 pixels wide with a pixel of print, or its
// circles of radii r - 1 to r + 1.
SheetBox Covered(const Line& p) {
  if (p.kind == 4 || p.kind == 6) {
    const int cx = (p.x1 + p.x2) / 2, cy = (p.y1 + p.y2) / 2, r = std::abs(p.x1 - p.x2) / 2 + 2;
    return {cx - r, cy - r, cx + r, cy + r};
  }
  return {std::min(p.x1, p.x2) - 2, std::min(p.y1, p.y2) - 2, std::max(p.x1, p.x2) + 2, std::max(p.y1, p.y2) + 2};
}

// The box in which the picture shows the title exactly as the generator writes it on blank
// paper, searched within the first screen; none when it is not there.
SheetBox FindTitle(const Picture& pic, circuitgen::TextPainter& text, const std::string& title) {
  const int w = text.Width(title, 12), h = 16;
  circuitgen::Canvas stamp(w, h, circuitgen::kPaperRgb);
  text.Draw(stamp, 0, 12, title, 12, 0x000000);
  const auto matches = [&](int x0, int y0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (pic.At(x0 + x, y0 + y) != stamp.At(x, y)) return false;
      }
    return true;
  };
  for (int y = 0; y + h <= std::min(pic.h, circuitgen::kScreenHeight); ++y)
    for (int x = 0; x + w <= std::min(pic.w, circuitgen::kScreenWidth); ++x)
      if (matches(x, y)) return {x, y, x + w - 1, y + h - 1};
  return {};
}

TEST(CircuitgenSheets, EverySheetCoversTheScreenWithItsTitleAndNameClear) {
  const char* src = std::getenv("ORV_SOURCE");
  const fs::path locos = fs::path(src ? src : "..") / "sim" / "locos";
  circuitgen::TextPainter text;
  ASSERT_TRUE(text.Ready()) << "no face for the sheets' texts";
  for (const Unit& u : kUnits) {
    SCOPED_TRACE(u.name);
    const fs::path topo = locos / u.name / (std::string(u.name) + ".topo");
    std::string expanded, why;
    std::vector<std::string> bases;
    ASSERT_TRUE(circuitgen::ExpandDelta(ReadText(topo), topo.string(), expanded, bases, why)) << why;
    circuitgen::Model m;
    circuitgen::Diagnostics diag;
    circuitgen::ParseTopo(expanded, topo.string(), m, diag);
    ASSERT_TRUE(diag.Errors.empty()) << diag.Errors.front();
    // The places the source gives itself ("line" statements): the layout cannot move them.
    std::vector<Line> given;
    for (const circuitgen::Stmt& st : m.Stmts)
      for (const circuitgen::Prim& p : st.Prims) given.push_back({p.Sheet, p.X1, p.Y1, p.X2, p.Y2, p.Kind});
    for (const circuitgen::Element& e : m.Elements)
      for (const circuitgen::Prim& p : e.Prims)
        if (p.Literal) given.push_back({p.Sheet, p.X1, p.Y1, p.X2, p.Y2, p.Kind});
    const fs::path folder = orvtest::DistDir() / "data" / u.series;
    const std::vector<Line> written = WrittenLines(folder);
    ASSERT_FALSE(written.empty());
    for (const auto& [n, s] : m.Sheets) {
      if (s.CopyOf || s.File.empty()) continue;
      SCOPED_TRACE("sheet " + std::to_string(n));
      std::string file = s.File;
      std::replace(file.begin(), file.end(), '\\', '/');
      Picture pic;
      ASSERT_TRUE(pic.Load(folder / fs::u8path(file.substr(file.rfind('/') + 1)))) << file;
      EXPECT_GE(pic.w, circuitgen::kScreenWidth);
      EXPECT_GE(pic.h, circuitgen::kScreenHeight);
      const SheetBox title = FindTitle(pic, text, s.Title);
      ASSERT_FALSE(title.Empty()) << "the title \"" << s.Title << "\" is not within the first screen";
      const SheetBox names = circuitgen::NamesBoxOf(m, n);
      EXPECT_FALSE(title.Meets(names)) << "the title stands where the viewer writes the name";
      // The sheet's copies repeat its coordinates: their primitives count here too.
      int onSheet = 0;
      for (const Line& l : written) {
        if (l.sheet != n && m.Sheets.at(l.sheet).CopyOf != n) continue;
        ++onSheet;
        const SheetBox covered = Covered(l);
        EXPECT_FALSE(covered.Meets(title)) << "a primitive at (" << l.x1 << ", " << l.y1 << ") under the title";
        const bool isGiven = std::any_of(given.begin(), given.end(), [&](const Line& g) {
          return g.x1 == l.x1 && g.y1 == l.y1 && g.x2 == l.x2 && g.y2 == l.y2;
        });
        EXPECT_TRUE(!covered.Meets(names) || isGiven) << "a primitive at (" << l.x1 << ", " << l.y1 << ")-(" << l.x2
                                                      << ", " << l.y2 << ") runs through the sheet's name";
      }
      EXPECT_GT(onSheet, 0);
    }
  }
}

}  // namespace
