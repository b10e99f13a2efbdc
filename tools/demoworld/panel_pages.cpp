// The 2D panel pages of every unit, drawn from the layouts the pagelayout tool read from the
// units' own loads: after the units' steps, whose device pictures give the click areas their
// sizes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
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
    return at + 1 < bytes->size()
               ? static_cast<unsigned char>((*bytes)[at]) | (static_cast<unsigned char>((*bytes)[at + 1]) << 8)
               : 0;
  };
  if (bytes->size() > 26 && (*bytes)[0] == 'B' && (*bytes)[1] == 'M') {
    const int h = static_cast<std::int16_t>(u16(22));
    return {u16(18), std::abs(h)};
  }
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>((*bytes)[at]); };
  if (bytes->size() > 4 && byte(0) == 0xFF && byte(1) == 0xD8) {  // JPEG: the size in its frame header
    for (std::size_t at = 2; at + 9 < bytes->size();) {
      if (byte(at) != 0xFF) return {0, 0};
      const int marker = byte(at + 1);
      if (marker >= 0xC0 && marker <= 0xC3) return {byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6)};
      at += 2 + static_cast<std::size_t>(byte(at + 2) << 8 | byte(at + 3));
    }
    return {0, 0};
  }
  if (bytes->size() > 18) return {u16(12), u16(14)};  // TGA
  return {0, 0};
}

}  // namespace

void kit::SizePanelItems(const Out& out, pagelayout::Layout& layout) {
  std::map<std::string, std::pair<int, int>> sizes;
  for (pagelayout::Item& i : layout.Items) {
    if (i.W != 0 || i.H != 0 || i.What == pagelayout::Kind::Line || i.What == pagelayout::Kind::Tick)
      continue;  // gears and overlays too: their pictures' sizes
    const auto size = [&](const std::string& file) {
      auto it = sizes.find(file);
      if (it == sizes.end()) it = sizes.emplace(file, PictureSize(out, file)).first;
      return it->second;
    };
    const auto [w, h] = size(i.File);
    if (i.What == pagelayout::Kind::Wheel) {  // drawn 2R x 2R round X, Y, a brake shoe either side
      const int r = static_cast<int>(std::nearbyint(w * static_cast<double>(i.Scale) / 2.0));
      const auto [sw, sh] = size(i.Text);
      if (r <= 0) continue;
      i.X -= r + sw;
      i.Y -= std::max(r, sh / 2);
      i.W = 2 * (r + sw);
      i.H = std::max(2 * r, sh);
      continue;
    }
    if (w > 0 && h > 0) {
      i.W = static_cast<int>(std::lround(w * static_cast<double>(i.Scale)));
      i.H = static_cast<int>(std::lround(h * static_cast<double>(i.Scale)));
    }
    kit::GiveUnknownSize(i);
  }
}

namespace {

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

// A 24-bit BMP the units wrote, read back (an empty optional for anything else).
std::optional<Picture> ReadBmp(const Out& out, const std::string& loadName) {
  const auto bytes = orv::ReadWholeFile(Find(out, "data/" + kit::DataRelative(loadName)).string());
  if (!bytes || bytes->size() < 54 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') return std::nullopt;
  const auto u = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k)
      v = v << 8 | static_cast<unsigned char>((*bytes)[at + static_cast<std::size_t>(k)]);
    return v;
  };
  const std::uint32_t offset = u(10, 4), width = u(18, 4), bits = u(28, 2);
  const auto height = static_cast<std::int32_t>(u(22, 4));
  const int h = std::abs(height), w = static_cast<int>(width);
  const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
  if (bits != 24 || w <= 0 || h <= 0 || offset + row * static_cast<std::size_t>(h) > bytes->size()) return std::nullopt;
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    const std::size_t at = offset + row * static_cast<std::size_t>(height > 0 ? h - 1 - y : y);
    for (int x = 0; x < w; ++x) p.Set(x, y, u(at + static_cast<std::size_t>(x) * 3, 3));
  }
  return p;
}

// The engine stretches a door's picture over the door, upside down: page pixels of the door
// (box) to the picture's pixels (pw x ph, rows as stored) and back, each rounded outwards.
kit::Rect ToDoorPicture(const kit::Rect& r, const kit::Rect& box, int pw, int ph) {
  const auto u = [&](int x) { return static_cast<int>(std::floor(static_cast<double>(x - box.X) * pw / box.W)); };
  const auto v = [&](int y) {
    return static_cast<int>(std::floor(static_cast<double>(box.Y + box.H - y) * ph / box.H));
  };
  const int x0 = u(r.X), x1 = u(r.X + r.W) + 1, y0 = v(r.Y + r.H), y1 = v(r.Y) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}
kit::Rect FromDoorPicture(const kit::Rect& c, const kit::Rect& box, int pw, int ph) {
  const auto x = [&](int u) { return box.X + static_cast<int>(std::floor(static_cast<double>(u) * box.W / pw)); };
  const auto y = [&](int v) {
    return box.Y + box.H - static_cast<int>(std::floor(static_cast<double>(v) * box.H / ph));
  };
  return {x(c.X) - 1, y(c.Y + c.H) - 1, x(c.X + c.W) - x(c.X) + 3, y(c.Y) - y(c.Y + c.H) + 3};
}

// The windows of each door picture (by its key), in its pixels.
struct DoorWindows {
  std::string File;
  int Width = 0, Height = 0;
  std::vector<kit::Rect> Cut;
};

std::map<std::string, DoorWindows> PlanDoorWindows(const Out& out, const std::vector<kit::PagePicture>& pictures) {
  std::map<std::string, DoorWindows> plan;
  for (const kit::PagePicture& pic : pictures)
    for (const pagelayout::Item& door : pic.Items) {
      if (door.What != pagelayout::Kind::Door || door.File.empty() || door.W <= 0 || door.H <= 0) continue;
      const kit::Rect box{door.X, door.Y, door.W, door.H};
      for (const pagelayout::Item& o : pic.Items) {
        if (o.What != pagelayout::Kind::Overlay || o.Text == "picture" || !kit::Overlaps(box, kit::OverlayGround(o)))
          continue;
        DoorWindows& d = plan[kit::PictureKey(door.File)];
        if (d.File.empty()) {
          d.File = door.File;
          std::tie(d.Width, d.Height) = PictureSize(out, door.File);
        }
        if (d.Width > 0 && d.Height > 0) d.Cut.push_back(ToDoorPicture(kit::OverlayGround(o), box, d.Width, d.Height));
      }
    }
  return plan;
}

}  // namespace

void kit::KeepDoorWindowsClear(const Out& out, std::vector<PagePicture>& pictures) {
  const auto plan = PlanDoorWindows(out, pictures);
  for (PagePicture& pic : pictures) {
    std::vector<pagelayout::Item> windows;
    for (const pagelayout::Item& door : pic.Items) {
      const auto it =
          door.What == pagelayout::Kind::Door && !door.File.empty() ? plan.find(PictureKey(door.File)) : plan.end();
      if (it == plan.end()) continue;
      for (const Rect& c : it->second.Cut) {
        const Rect r = FromDoorPicture(c, {door.X, door.Y, door.W, door.H}, it->second.Width, it->second.Height);
        windows.push_back(
            pagelayout::MakeItem(pagelayout::Kind::Overlay, door.Page, r.X, r.Y, r.W, r.H, 0, 1.0f, "", "picture"));
      }
    }
    pic.Items.insert(pic.Items.end(), windows.begin(), windows.end());
  }
}

namespace {

// A closed cabinet door hides its page, but the unit's overlay draws its live pictures over the
// door too (the high-voltage chamber's thermometer needle and controller figure): a door picture
// gets a window, in the colour key its load makes transparent (door pictures are keyed BMPs but
// for one that covers no overlay), wherever one of the doors showing it lies over what the page
// draws under an overlay, so that the scale or the reading's window shows through. A picture that
// doors of other places or sizes show too (the ChS4T's chamber door is the ChS4's, narrower and
// taller) opens those doors at other places as well: their pages keep names clear of them
// (kit::KeepDoorWindowsClear), so the panel shows there.
void CutOverlayWindowsInDoors(Out& out, const std::vector<kit::PagePicture>& pictures) {
  constexpr std::uint32_t kColourKey = 0x0000ff, kRim = 0x202420;  // the loads' key, pure blue
  for (const auto& [key, d] : PlanDoorWindows(out, pictures)) {
    std::optional<Picture> p = ReadBmp(out, d.File);
    if (!p) continue;
    for (const kit::Rect& c : d.Cut) p->Frame(c.X - 1, c.Y - 1, c.W + 2, c.H + 2, kRim, 1);
    for (const kit::Rect& c : d.Cut) p->Fill(c.X, c.Y, c.W, c.H, kColourKey);
    const fs::path file = Find(out, "data/" + kit::DataRelative(d.File));
    const std::string rel = fs::relative(file, out.Root()).generic_string();
    out.Redraw(rel, kit::Encoded(rel, *p));
  }
}

}  // namespace

void WritePanelPages(Out& out, std::vector<pagelayout::Layout> layouts) {
  std::vector<const pagelayout::Layout*> all;
  for (pagelayout::Layout& layout : layouts) {
    kit::SizePanelItems(out, layout);
    all.push_back(&layout);
  }
  std::vector<kit::PagePicture> pictures = kit::PagePictures(all);
  kit::KeepDoorWindowsClear(out, pictures);
  for (kit::PagePicture& pic : pictures) {
    pagelayout::Page& first = pic.First;
    const std::vector<pagelayout::Item>& items = pic.Items;
    // The size the unit's step gave the picture (the page's size is its picture's), grown where a
    // click area lies beyond it; a page nobody drew before gets the screen's size at least.
    const auto [w0, h0] = PictureSize(out, first.File);
    int w = w0 > 0 ? w0 : 1024, h = h0 > 0 ? h0 : 768;
    for (const pagelayout::Item& i : items)
      if (i.What != pagelayout::Kind::Line && !kit::DrawnOverThePlan(i.What)) {
        w = std::max(w, i.X + i.W + 8);
        h = std::max(h, i.Y + i.H + 8);
      }
    first.Width = w;
    first.Height = h;
    const Picture picture = kit::PanelPagePicture(first, first.Number == 1, items, pic.Title);
    for (const std::string& rel : Targets(kit::DataRelative(first.File))) {
      const std::string bytes = kit::Encoded(rel, picture);
      const fs::path existing = Find(out, "data/" + rel);
      if (fs::exists(existing) && out.Written(fs::relative(existing, out.Root()).generic_string()))
        out.Redraw(fs::relative(existing, out.Root()).generic_string(), bytes);
      else
        out.Bytes("data/" + rel, bytes);
    }
  }
  CutOverlayWindowsInDoors(out, pictures);
}

}  // namespace demoworld

DEMOWORLD_STEP(900, PanelPages) {
  if (demoworld::PanelLayoutFolder.empty()) return;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(demoworld::PanelLayoutFolder))
    if (e.path().extension() == ".tab") files.push_back(e.path());
  std::vector<pagelayout::Layout> layouts;
  for (const auto& f : files) {
    const auto text = orv::ReadWholeFile(f.string());
    pagelayout::Layout layout;
    std::string error;
    if (!text || !pagelayout::Read(*text, layout, error))
      throw std::runtime_error("page layout " + f.string() + ": " + (text ? error : "cannot be read"));
    layouts.push_back(std::move(layout));
  }
  demoworld::WritePanelPages(out, std::move(layouts));
}
