// The 2D panel pages of every unit, drawn from the layouts the pagelayout tool read from the
// units' own loads: after the units' steps, whose device pictures give the click areas their
// sizes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/paths.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/panel_picture.h"
#include "tools/demoworld/unit_kit.h"

namespace demoworld {

std::filesystem::path PanelLayoutFolder;

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The file as the simulator finds it: names compared without case.
fs::path Find(const Out& out, const std::string& rel) {
  fs::path p = out.Root();
  for (const auto& part : fs::path(rel)) {
    fs::path next = p / part;
    if (!fs::exists(next) && fs::is_directory(p)) {
      for (const auto& e : fs::directory_iterator(p))
        if (Lower(e.path().filename().string()) == Lower(part.string())) next = e.path();
    }
    p = next;
  }
  return p;
}

// Width and height of a BMP or TGA picture the units wrote (0 × 0 when there is none).
std::pair<int, int> PictureSize(const Out& out, const std::string& loadName) {
  if (loadName.empty()) return {0, 0};
  const auto bytes = orv::ReadWholeFile(Find(out, "data/" + kit::DataRelative(loadName)).string());
  if (!bytes) return {0, 0};
  const auto u16 = [&](std::size_t at) {
    return at + 1 < bytes->size() ? static_cast<unsigned char>((*bytes)[at]) |
                                        (static_cast<unsigned char>((*bytes)[at + 1]) << 8)
                                  : 0;
  };
  if (bytes->size() > 26 && (*bytes)[0] == 'B' && (*bytes)[1] == 'M') {
    const int h = static_cast<std::int16_t>(u16(22));
    return {u16(18), std::abs(h)};
  }
  if (bytes->size() > 18) return {u16(12), u16(14)};
  return {0, 0};
}

void SizeItems(const Out& out, pagelayout::Layout& layout) {
  std::map<std::string, std::pair<int, int>> sizes;
  for (pagelayout::Item& i : layout.Items) {
    if (i.W != 0 || i.H != 0 || i.What == pagelayout::Kind::Line) continue;
    auto it = sizes.find(i.File);
    if (it == sizes.end()) it = sizes.emplace(i.File, PictureSize(out, i.File)).first;
    auto [w, h] = it->second;
    if (w == 0 || h == 0) w = h = 24;  // a device without a picture of its own still gets its place
    i.W = std::max(1, static_cast<int>(w * i.Scale + 0.5f));
    i.H = std::max(1, static_cast<int>(h * i.Scale + 0.5f));
  }
}

// The series folder of a page file under data/ and, for a page kept in a locomotive number's
// folder ("chs8/001/pult_mouse.bmp"), the same picture for every number.
std::vector<std::string> Targets(const std::string& rel) {
  const fs::path path(rel);
  const std::vector<fs::path> parts(path.begin(), path.end());
  if (parts.size() == 3 && parts[1] == "001") {
    std::vector<std::string> out;
    for (const std::string& n : LocoNumbers(parts[0].string()))
      out.push_back((parts[0] / n / parts[2]).generic_string());
    return out;
  }
  return {rel};
}

}  // namespace

void WritePanelPages(Out& out, pagelayout::Layout layout) {
  SizeItems(out, layout);
  // Pages that share one picture (two sections' cabinets) show the places of all of them.
  std::map<std::string, std::vector<const pagelayout::Page*>> byFile;
  for (const pagelayout::Page& p : layout.Pages)
    if (!p.File.empty()) byFile[Lower(kit::DataRelative(p.File))].push_back(&p);
  for (const auto& [key, pages] : byFile) {
    pagelayout::Page first = *pages.front();
    std::vector<pagelayout::Item> items;
    for (const pagelayout::Item& i : layout.Items) {
      const bool on = std::any_of(pages.begin(), pages.end(), [&](const auto* p) { return p->Number == i.Page; });
      const bool again = std::any_of(items.begin(), items.end(), [&](const pagelayout::Item& j) {
        return j.What == i.What && j.X == i.X && j.Y == i.Y && j.W == i.W && j.H == i.H;
      });
      if (on && !again) items.push_back(i);
    }
    // The size the unit's step gave the picture (the page's size is its picture's), grown where a
    // click area lies beyond it; a page nobody drew before gets the screen's size at least.
    const auto [w0, h0] = PictureSize(out, first.File);
    int w = w0 > 0 ? w0 : 1024, h = h0 > 0 ? h0 : 768;
    for (const pagelayout::Item& i : items)
      if (i.What != pagelayout::Kind::Line) {
        w = std::max(w, i.X + i.W + 8);
        h = std::max(h, i.Y + i.H + 8);
      }
    first.Width = w;
    first.Height = h;
    const Picture picture =
        kit::PanelPagePicture(first, first.Number == 1, items, kit::PanelPageTitle(layout, first));
    for (const std::string& rel : Targets(kit::DataRelative(first.File))) {
      const std::string bytes = kit::Encoded(rel, picture);
      const fs::path existing = Find(out, "data/" + rel);
      if (fs::exists(existing) && out.Written(fs::relative(existing, out.Root()).generic_string()))
        out.Redraw(fs::relative(existing, out.Root()).generic_string(), bytes);
      else
        out.Bytes("data/" + rel, bytes);
    }
  }
}

}  // namespace demoworld

DEMOWORLD_STEP(900, PanelPages) {
  if (demoworld::PanelLayoutFolder.empty()) return;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(demoworld::PanelLayoutFolder))
    if (e.path().extension() == ".tab") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const auto text = orv::ReadWholeFile(f.string());
    pagelayout::Layout layout;
    std::string error;
    if (!text || !pagelayout::Read(*text, layout, error))
      throw std::runtime_error("page layout " + f.string() + ": " + (text ? error : "cannot be read"));
    demoworld::WritePanelPages(out, std::move(layout));
  }
}
