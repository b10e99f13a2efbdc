// Every 2D panel page of every unit, loaded by the unit's own Load from the demo world and drawn
// by the real engine as the panel drawing draws a page picture: each click area the load
// registers (controls, switches, breakers, cocks, valves, gauges, lamps, doors, handbrakes, hot
// spots, overheating spots, terminal pins, cab zones) is found on drawn pixels of the picture,
// with its name written on a plate beside it, and no name lies over another click area. Each
// unit runs in a child process of its own (its tables are the process's globals); the page
// pictures of pages with a fault are kept beside the test (panel_<unit>_<page>.bmp) for a look.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/paths.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/sim_state.h"
#include "sim/main/startup_loco.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"
#include "tools/demoworld/panel_picture.h"
#include "tools/pagelayout/collect.h"

namespace {

using pagelayout::Kind;
namespace kit = demoworld::kit;

constexpr int kWidth = 1024, kHeight = 768;

struct Unit {
  std::uint16_t TypeCode;
  const char* Name;
};

// The child's state: the unit, the pictures still to draw, the page assembled from its tiles.
const Unit* g_unit = nullptr;
orvtest::FakeSoundSink g_sound;
struct Tile {
  int Page, X, Y;
};
std::vector<Tile> g_tiles;
std::size_t g_tile = 0;
int g_frame = 0;
std::map<int, std::vector<std::uint32_t>> g_pages;  // page number → its pixels, 0xRRGGBB, rows top first
std::string g_report;
pagelayout::Layout g_layout;
// The file each picture handle was loaded from, by the engine's own loaders wrapped.
std::map<std::uint32_t, std::string> g_files;
decltype(Vx.LoadTextureFromFile) g_loadFile = nullptr;
decltype(Vx.LoadTGATexture) g_loadTga = nullptr;

TTextureHandle RecordingLoadFile(const char* name, std::uint8_t detail, std::int32_t key) {
  const TTextureHandle h = g_loadFile(name, detail, key);
  if (name) g_files[h] = name;
  return h;
}

std::uint8_t RecordingLoadTga(const char* name, TTextureHandle* tex, TEngineStream* stream) {
  const std::uint8_t ok = g_loadTga(name, tex, stream);
  if (ok && tex && name) g_files[*tex] = name;
  return ok;
}

void Init() {
  orvtest::SelectDemoUnit(g_unit->TypeCode, "001", "");
  SetLocoConstants();
  g_loadFile = Vx.LoadTextureFromFile;
  g_loadTga = Vx.LoadTGATexture;
  Vx.LoadTextureFromFile = &RecordingLoadFile;
  Vx.LoadTGATexture = &RecordingLoadTga;
  orvtest::StartUnitLoad(g_sound);
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  pagelayout::RepeatableDraws();
  FindLocoUnit(g_unit->TypeCode)->Load();
  // The layout while the pictures are loaded (their sizes are the engine's).
  const char* folder = FindLocoUnit(g_unit->TypeCode)->Folder;
  g_layout = pagelayout::Collect(
      g_unit->TypeCode,
      [](std::uint16_t handle) {
        const TTextureInfo info = Vx.GetTextureInfo(handle);
        const auto name = g_files.find(handle);
        return pagelayout::Picture{name == g_files.end() ? "" : name->second, info.Width, info.Height};
      },
      pagelayout::ReadDeclaredZones(pagelayout::DescriptionOf(ORV_UNITS_SOURCE_DIR, folder ? folder : "")));
  // One tile of the screen's size after another over every page picture.
  std::map<std::uint16_t, bool> seen;
  for (int p = 1; p <= CabPageCount; ++p) {
    const TCabPage& page = CabPages[static_cast<std::size_t>(p)];
    if (page.Texture == 0 || seen[page.Texture]) continue;
    seen[page.Texture] = true;
    for (int y = 0; y < page.Height; y += kHeight)
      for (int x = 0; x < page.Width; x += kWidth) g_tiles.push_back({p, x, y});
  }
  if (g_tiles.empty()) Vx.QuitEngine();
}

void Draw() {
  if (g_tile >= g_tiles.size()) return;
  const Tile& t = g_tiles[g_tile];
  const TCabPage& page = CabPages[static_cast<std::size_t>(t.Page)];
  Vx.Begin2D();
  Vx.DrawRectangle2D(0, 0, kWidth, kHeight, TEngineColor{}, 255, true);
  Vx.DrawTexture2D(page.Texture, -t.X, -t.Y, page.Width, page.Height, 0, 255, TEngineColor{0xFFFFFFFF}, 0, 0, 0);
  Vx.End2D();
  if (++g_frame % 2 != 0) return;  // the second frame of a tile is read back
  const orvtest::GlFrame f = orvtest::ReadBackBuffer(kWidth, kHeight);
  auto& pixels = g_pages[t.Page];
  pixels.resize(static_cast<std::size_t>(page.Width) * page.Height);
  for (int y = 0; y < kHeight && t.Y + y < page.Height; ++y)
    for (int x = 0; x < kWidth && t.X + x < page.Width; ++x) {
      const auto c = f.At(x, y);
      pixels[static_cast<std::size_t>(t.Y + y) * page.Width + t.X + x] =
          (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
    }
  if (++g_tile == g_tiles.size()) Vx.QuitEngine();
}

int Luma(std::uint32_t c) {
  return (((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10;
}

bool Near(std::uint32_t a, std::uint32_t b) {
  for (int s : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 12) return false;
  return true;
}

void Note(const std::string& what) {
  if (g_report.size() < 6000) g_report += what + "\n";
}

// Devices whose names the unit's description fixes (the zone of its diagrams the device's element
// is drawn in): each must be named so on its page.
struct KnownName {
  std::uint16_t TypeCode;
  Kind What;
  std::uint32_t Id;
  const char* Name;
};
constexpr KnownName kKnownNames[] = {
    {523, Kind::Breaker, 8010, "АЗВ баттареи"},
    {523, Kind::Control, 201, "Перекл.вспом.маш.на роз."},
    {523, Kind::Switch, 25112, "К-р выс.напр.перем.вспом."},
    {523, Kind::Switch, 37556, "Удерживающая катушка ГВ"},
};

// The checks of one page picture: its click areas drawn, their names beside them.
void CheckPicture(const kit::PagePicture& pic) {
  const TCabPage& page = CabPages[static_cast<std::size_t>(pic.First.Number)];
  const auto found = g_pages.find(pic.First.Number);
  if (found == g_pages.end()) {
    Note("page " + std::to_string(pic.First.Number) + " (" + pic.First.File + ") was not drawn");
    return;
  }
  const std::vector<std::uint32_t>& px = found->second;
  const int w = page.Width, h = page.Height;
  const auto marks = kit::PlaceMarks(pic.Items, w, h);
  // The background: the commonest colour outside every click area and name.
  std::vector<std::uint8_t> taken(px.size(), 0);
  for (const kit::PanelMark& m : marks)
    for (const kit::Rect& r : {m.Box, m.Label})
      for (int y = std::max(0, r.Y); y < std::min(h, r.Y + r.H); ++y)
        for (int x = std::max(0, r.X); x < std::min(w, r.X + r.W); ++x) taken[static_cast<std::size_t>(y) * w + x] = 1;
  std::map<std::uint32_t, int> counts;
  for (std::size_t i = 0; i < px.size(); i += 7)
    if (!taken[i]) ++counts[px[i] & 0xF8F8F8];
  std::uint32_t background = 0;
  int most = 0;
  for (const auto& [c, n] : counts)
    if (n > most) std::tie(background, most) = std::pair(c, n);
  const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
  const std::size_t reported = g_report.size();
  for (const kit::PanelMark& m : marks) {
    const std::string what = std::string(pagelayout::KindName(m.Item.What)) + " " + std::to_string(m.Item.Id) +
                             " at (" + std::to_string(m.Box.X) + ", " + std::to_string(m.Box.Y) + ") on page " +
                             std::to_string(pic.First.Number) + " (" + pic.First.File + ")";
    const kit::Rect box{std::max(0, m.Box.X), std::max(0, m.Box.Y), std::min(m.Box.W, w - std::max(0, m.Box.X)),
                        std::min(m.Box.H, h - std::max(0, m.Box.Y))};
    if (box.W <= 0 || box.H <= 0) {
      Note(what + ": lies outside its page picture (" + std::to_string(w) + " x " + std::to_string(h) + ")");
      continue;
    }
    int drawn = 0;
    for (int y = box.Y; y < box.Y + box.H; ++y)
      for (int x = box.X; x < box.X + box.W; ++x) drawn += Near(at(x, y), background) ? 0 : 1;
    if (drawn * 5 < box.W * box.H) Note(what + ": its place is bare on the picture");
    const kit::Rect& l = m.Label;
    if (l.X < 0 || l.Y < 0 || l.X + l.W > w || l.Y + l.H > h) {
      Note(what + ": its name lies off the page");
      continue;
    }
    int light = 0, dark = 0;
    for (int y = l.Y; y < l.Y + l.H; ++y)
      for (int x = l.X; x < l.X + l.W; ++x) {
        const int v = Luma(at(x, y));
        light += v > 170;
        dark += v < 90;
      }
    if (light * 3 < l.W * l.H || dark < 4) Note(what + ": no name \"" + m.Name + "\" written beside it");
    if (m.Item.What == Kind::Pin) continue;  // the strips write the wire numbers, checked above
    // The name's own letters: the plate's ink as the name's lines set it (inside its frame).
    demoworld::Picture expect(l.W, l.H, 0xf2ecd4);
    kit::PanelMark alone = m;
    alone.Label = {0, 0, l.W, l.H};
    kit::WriteName(expect, alone);
    int ink = 0, missing = 0, extra = 0;
    for (int y = 1; y < l.H - 1; ++y)
      for (int x = 1; x < l.W - 1; ++x) {
        const bool want = Luma(expect.At(x, y)) < 110, got = Luma(at(l.X + x, l.Y + y)) < 110;
        ink += want;
        missing += want && !got;
        extra += got && !want;
      }
    std::string written;
    for (const std::string& line : m.Lines) written += (written.empty() ? "" : " / ") + line;
    if (ink == 0 || missing * 10 > ink || extra * 10 > ink)
      Note(what + ": its plate does not read \"" + written + "\"");
    // The name is the device's own (the whole or a shortened form of it).
    const auto forms = kit::ShortenedNames(m.Name);
    if (written != m.Name && std::find(forms.begin(), forms.end(), written) == forms.end() &&
        !(m.Lines.size() == 2 && m.Lines[0] + " " + m.Lines[1] == m.Name))
      Note(what + ": its plate reads \"" + written + "\", no form of its name \"" + m.Name + "\"");
    // Nor under what the engine draws over the plan: the bogies and the wheelsets with their shoes.
    if (pic.First.Number == 1)
      for (const pagelayout::Item& g : pic.Items)
        if (kit::DrawnOverThePlan(g.What) && g.What != Kind::Overlay && g.What != Kind::Tick &&
            kit::Overlaps(l, {g.X, g.Y, g.W, g.H}))
          Note(what + ": its name lies under " + std::string(pagelayout::KindName(g.What)) + " " +
               std::to_string(g.Id));
    // Nor under what the unit's overlay draws over the page at its fixed places, on any page, nor
    // under the scale or window the page puts there for it.
    for (const pagelayout::Item& o : pic.Items)
      if (o.What == Kind::Overlay && kit::Overlaps(l, kit::OverlayGround(o)))
        Note(what + ": its name lies under the overlay's " + o.Text + " at (" + std::to_string(o.X) + ", " +
             std::to_string(o.Y) + ")");
    if (m.Item.What != Kind::Pin)
      for (const kit::PanelMark& o : marks)
        if (&o != &m && kit::Overlaps(l, o.Label))
          Note(what + ": its name lies over the name of " + std::string(pagelayout::KindName(o.Item.What)) + " " +
               std::to_string(o.Item.Id));
    // Terminal pins of a strip may stand closer than a wire number fits between them (and a
    // device may stand on a pin grid): a name may lie over a pin's screw, never over a device.
    for (const kit::PanelMark& o : marks)
      if (&o != &m && !kit::HoldsOthers(o.Item.What) && o.Item.What != Kind::Pin && kit::Overlaps(l, o.Box))
        Note(what + ": its name covers " + std::string(pagelayout::KindName(o.Item.What)) + " " +
             std::to_string(o.Item.Id));
  }
  // A needle the overlay sweeps reads against a scale: a mark over each reading's tip and under its
  // foot, the plate light where the needle moves; a reading the overlay writes stands in a window of
  // the other brightness than its digits.
  for (const pagelayout::Item& o : pic.Items) {
    if (o.What != Kind::Overlay || o.X < 0 || o.Y < 0 || o.X + o.W > w || o.Y + o.H > h) continue;
    const std::string where = o.Text + " at (" + std::to_string(o.X) + ", " + std::to_string(o.Y) + ") on page " +
                              std::to_string(pic.First.Number);
    if (o.Text == "needle") {
      int ticks = 0;
      for (const pagelayout::Item& t : pic.Items) {
        if (t.What != Kind::Tick || !kit::Overlaps(kit::OverlayGround(o), {std::min(t.X, t.X + t.W), t.Y, 1, 1}))
          continue;
        ++ticks;
        if (Luma(at(t.X, t.Y - 3)) >= 90 || Luma(at(t.X + t.W, t.Y + t.H + 2)) >= 90 ||
            Luma(at(t.X + t.W / 2, t.Y + t.H / 2)) <= 170)
          Note(where + ": no scale mark for the reading " + std::to_string(t.Id));
      }
      if (ticks < 2) Note(where + ": no scale under the needle");
    }
    if (o.Text == "light-reading" || o.Text == "dark-reading") {
      int wrong = 0;
      for (int y = o.Y; y < o.Y + o.H; ++y)
        for (int x = o.X; x < o.X + o.W; ++x)
          wrong += o.Text == "light-reading" ? Luma(at(x, y)) > 60 : Luma(at(x, y)) < 180;
      if (wrong * 10 > o.W * o.H) Note(where + ": no window its digits read in");
    }
  }
  for (const KnownName& k : kKnownNames)
    for (const kit::PanelMark& m : marks)
      if (k.TypeCode == g_unit->TypeCode && m.Item.What == k.What && m.Item.Id == k.Id && m.Name != k.Name)
        Note(std::string(pagelayout::KindName(k.What)) + " " + std::to_string(k.Id) + " is named \"" + m.Name +
             "\", not \"" + k.Name + "\"");
  if (g_report.size() == reported) return;
  // A picture with a fault is kept beside the test for a look.
  std::vector<std::uint8_t> rgb;
  rgb.reserve(px.size() * 3);
  for (std::uint32_t c : px)
    for (int s : {16, 8, 0}) rgb.push_back(static_cast<std::uint8_t>(c >> s));
  std::ofstream(std::string("panel_") + g_unit->Name + "_" + std::to_string(pic.First.Number) + ".bmp",
                std::ios::binary)
      << orvtest::Bmp24(w, h, rgb.data(), 3, true);
}

// The child: loads and draws the unit, checks every page picture; the report goes to `out`.
int RunChild(const Unit& unit, int out) {
  g_unit = &unit;
  if (!orvtest::RunEngineWindow(kWidth, kHeight, 60.0f, 0.05f, &Init, &Draw)) g_report = "no engine window";
  if (CabPageCount == 0) g_report += "the load registers no page\n";
  // The overlays' pictures by their files (the change-cab button), as the demo world sizes them.
  const demoworld::Out dist(orvtest::DistDir());
  demoworld::kit::SizePanelItems(dist, g_layout);
  for (pagelayout::Item& i : g_layout.Items) kit::GiveUnknownSize(i);
  // Pictures this unit shares with other units show their places too: theirs as the build read
  // them from their loads.
  std::vector<pagelayout::Layout> others;
  for (const auto& e : std::filesystem::directory_iterator(ORV_PAGELAYOUT_DIR)) {
    const auto text = orv::ReadWholeFile(e.path().string());
    pagelayout::Layout other;
    std::string error;
    if (!text || !pagelayout::Read(*text, other, error)) {
      g_report += e.path().string() + ": " + error + "\n";
      continue;
    }
    if (other.TypeCode == unit.TypeCode) continue;
    demoworld::kit::SizePanelItems(dist, other);
    others.push_back(std::move(other));
  }
  std::vector<const pagelayout::Layout*> all{&g_layout};
  for (const auto& o : others) all.push_back(&o);
  std::map<std::string, int> ownPages;  // each own picture by its first own page
  for (const pagelayout::Page& p : g_layout.Pages)
    if (!p.File.empty()) ownPages.try_emplace(kit::PictureKey(p.File), p.Number);
  std::vector<kit::PagePicture> pictures = kit::PagePictures(all);
  kit::KeepDoorWindowsClear(dist, pictures);
  for (kit::PagePicture& pic : pictures) {
    const auto own = ownPages.find(pic.Key);
    if (own == ownPages.end()) continue;
    pic.First.Number = own->second;
    CheckPicture(pic);
  }
  const ssize_t n = write(out, g_report.data(), g_report.size());
  InstallSoundSink(nullptr);
  return n == static_cast<ssize_t>(g_report.size()) ? 0 : 1;
}

class PanelPagesGl : public ::testing::TestWithParam<Unit> {};

TEST_P(PanelPagesGl, EveryClickAreaIsDrawnWithItsNameBesideIt) {
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_[0]);
    _exit(RunChild(GetParam(), pipe_[1]));
  }
  close(pipe_[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = read(pipe_[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  close(pipe_[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unit's child process failed";
  EXPECT_EQ(report, "");
}

// The two multiple units register no 2D page: nothing to check there.
INSTANTIATE_TEST_SUITE_P(Units, PanelPagesGl,
                         ::testing::Values(Unit{523, "Chs4"}, Unit{524, "Chs4kvr"}, Unit{621, "Chs4t"},
                                           Unit{812, "Chs8"}, Unit{822, "Chs7"}, Unit{343, "Chs2k"}, Unit{880, "Vl80t"},
                                           Unit{882, "Vl82m"}, Unit{811, "Vl11m"}, Unit{31714, "Ep1m"},
                                           Unit{23152, "Es5k"}, Unit{1462, "M62"}, Unit{21014, "Te10u"},
                                           Unit{2070, "Tep70"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
