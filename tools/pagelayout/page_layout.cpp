/*
 * Turns a Layout into tab-separated text and back. Write puts out the unit record, then the pages,
 * then the items, and blanks the separators inside text fields so that Read can split on them.
 * Read cuts each line with Fields, picks the record by its tag and field count, and converts the
 * numeric fields with Number. Both directions share kNames, and the field order in Write must
 * match the indices in Read.
 */
#include "tools/pagelayout/page_layout.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace pagelayout {
namespace {

// Indexed by the value of Kind, so the order must follow the enum: "gauge" is at 5, as is
// Kind::Gauge. A new kind needs its name at the same position and a larger array size.
constexpr std::array<std::string_view, 19> kNames{
    "control", "switch", "breaker", "cock", "valve", "gauge", "lamp",       "door",    "handbrake", "hotspot",
    "thermal", "pin",    "cabzone", "line", "gear",  "wheel", "pantograph", "overlay", "tick"};

// Empty fields are kept, so n tabs give n + 1 fields and even an empty line gives one. The views
// point into the line's text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t a = 0;;) {
    const std::size_t tab = line.find('\t', a);
    out.push_back(line.substr(a, tab == std::string_view::npos ? std::string_view::npos : tab - a));
    if (tab == std::string_view::npos) return out;
    a = tab + 1;
  }
}

// The whole field must be the number: "12px", an empty field or a value out of range for T fails.
template <class T>
bool Number(std::string_view s, T& v) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Text fields must not break the record: tabs and line ends become blanks.
std::string Clean(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

Item MakeItem(Kind what, int page, int x, int y, int w, int h, std::uint32_t id, float scale, std::string file,
              std::string text) {
  Item i;
  i.What = what;
  i.Page = page;
  i.X = x;
  i.Y = y;
  i.W = w;
  i.H = h;
  i.Id = id;
  i.Scale = scale;
  i.File = std::move(file);
  i.Text = std::move(text);
  return i;
}

std::string_view KindName(Kind kind) {
  // No range check: the kind must be one of the enumerators.
  return kNames[static_cast<std::size_t>(kind)];
}

std::string Write(const Layout& layout) {
  std::string out = "unit\t" + std::to_string(layout.TypeCode) + "\n";
  for (const Page& p : layout.Pages)
    out += "page\t" + std::to_string(p.Number) + "\t" + std::to_string(p.Plan) + "\t" + std::to_string(p.Width) + "\t" +
           std::to_string(p.Height) + "\t" + Clean(p.File) + "\n";
  for (const Item& i : layout.Items) {
    char scale[32];
    // %g keeps six significant digits, so a scale of 1.0f / 3 comes back as 0.333333.
    std::snprintf(scale, sizeof scale, "%g", static_cast<double>(i.Scale));
    out += "item\t" + std::to_string(i.Page) + "\t" + std::string(KindName(i.What)) + "\t" + std::to_string(i.X) +
           "\t" + std::to_string(i.Y) + "\t" + std::to_string(i.W) + "\t" + std::to_string(i.H) + "\t" +
           std::to_string(i.Id) + "\t" + scale + "\t" + std::to_string(i.Max) + "\t" + Clean(i.File) + "\t" +
           Clean(i.Text) + "\t" + Clean(i.Name) + "\n";
  }
  return out;
}

bool Read(std::string_view text, Layout& layout, std::string& error) {
  layout = {};
  int lineNo = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its line end; start then passes the size and ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto f = Fields(line);
    bool ok = false;
    if (f[0] == "unit" && f.size() == 2) {
      ok = Number(f[1], layout.TypeCode);
    } else if (f[0] == "page" && f.size() == 6) {
      Page p;
      p.File = std::string(f[5]);
      ok = Number(f[1], p.Number) && Number(f[2], p.Plan) && Number(f[3], p.Width) && Number(f[4], p.Height);
      if (ok) layout.Pages.push_back(std::move(p));
    } else if (f[0] == "item" && f.size() == 13) {
      Item i;
      // An unknown kind name leaves ok false, and the number parsing below is skipped.
      for (std::size_t k = 0; k < kNames.size(); ++k)
        if (kNames[k] == f[2]) {
          i.What = static_cast<Kind>(k);
          ok = true;
        }
      double scale = 0;
      ok = ok && Number(f[1], i.Page) && Number(f[3], i.X) && Number(f[4], i.Y) && Number(f[5], i.W) &&
           Number(f[6], i.H) && Number(f[7], i.Id) && Number(f[8], scale) && Number(f[9], i.Max);
      i.Scale = static_cast<float>(scale);
      i.File = std::string(f[10]);
      i.Text = std::string(f[11]);
      i.Name = std::string(f[12]);
      if (ok) layout.Items.push_back(std::move(i));
    }
    if (!ok) {
      // Blank lines count in lineNo too. Records read before the bad line stay in the layout.
      error = "line " + std::to_string(lineNo) + " is no page, item or unit record: " + std::string(line.substr(0, 80));
      return false;
    }
  }
  return true;
}

}  // namespace pagelayout
