// The ChS4's pages as the load registers them from its page table: every click area lies on its
// page's picture, no two click areas (nor a terminal pin) share a place unless the table means
// them to, hot spots keep clear of what else is clicked on the plan, and a door open at its hinge
// hides nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/locos/chs4/chs4_load_fixture.h"

namespace orvtest::chs4 {
namespace {

// One rectangle on a page, in that page's picture coordinates, with X2 and Y2 as the far edges.
// What only serves the failure messages; Shares decides whether two boxes may overlap.
struct Box {
  std::string What;
  double X1, Y1, X2, Y2;
  std::string Shares;  // boxes with the same non-empty key may overlap (one place, several rows)
};

// The comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 64 and
// another starting at x = 64 pass, while a start at 63 fails if their heights also cross.
bool Overlap(const Box& a, const Box& b) {
  return a.X1 < b.X2 && b.X1 < a.X2 && a.Y1 < b.Y2 && b.Y1 < a.Y2;
}

std::string Text(const Box& b) {
  std::ostringstream s;
  s << b.What << " (" << b.X1 << ", " << b.Y1 << ")-(" << b.X2 << ", " << b.Y2 << ")";
  return s.str();
}

// Turns a corner and a size into the two-corner form, for rows that store a place and take their
// size from a picture or a constant. An empty shares key means the box may overlap nothing.
Box Sized(std::string what, double x, double y, double w, double h, std::string shares = "") {
  return {std::move(what), x, y, x + w, y + h, std::move(shares)};
}

// An unknown texture gives 0 by 0 instead of failing. Callers take the largest size over several
// textures, so an unknown one adds nothing to the result.
std::pair<int, int> SizeOfTexture(std::uint32_t texture) {
  const auto it = Textures().Sizes.find(texture);
  return it == Textures().Sizes.end() ? std::pair<int, int>{0, 0} : it->second;
}

// Runs the whole load before each test, so the tests read the global cab tables as the load filled
// them. ClickAreas then gathers those tables into one list of boxes per page, which the geometry
// tests share.
class Chs4Panels : public Chs4LoadTest {
 protected:
  void SetUp() override {
    Chs4LoadTest::SetUp();
    Load();
  }

  // Everything that takes clicks (or is drawn by the overlay) on each page.
  std::map<int, std::vector<Box>> ClickAreas() const {
    // Keyed by page number. A page on which nothing is placed has no entry, so readers look a page
    // up with find unless they know that it is there.
    std::map<int, std::vector<Box>> pages;
    for (int i = 1; i <= CabControlCount; ++i) {
      const TCabControl& c = CabControls[static_cast<std::size_t>(i)];
      // Page 0 means the control is on no page. It has to be left out here, because the tests use
      // page - 1 as an index into Chs4Pages and assert that a page is at least 1.
      if (c.Page == 0) continue;
      int w = 0, h = 0;
      // The box must hold the control in every position, so width and height are maximised
      // separately: pictures of 48 x 40 and 40 x 64 give 48 x 64.
      for (std::uint16_t t : c.PositionTextures) {
        const auto [tw, th] = SizeOfTexture(t);
        w = std::max(w, tw);
        h = std::max(h, th);
      }
      if (w == 0) continue;  // no picture: worked by its key only
      pages[c.Page].push_back(Sized("control " + std::to_string(c.Id), c.X, c.Y, w * c.Scale, h * c.Scale));
    }
    for (int i = 1; i <= PanelSwitchCount; ++i) {
      const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
      int w = 0, h = 0;
      for (std::uint16_t t : s.Textures) {
        const auto [tw, th] = SizeOfTexture(t);
        w = std::max(w, tw);
        h = std::max(h, th);
      }
      // Switches at the same page and corner get the same key and may lie on top of each other.
      // The separators keep places apart that would otherwise read alike, such as 1,23 and 12,3.
      // Switches that overlap from different corners still fail.
      const std::string place = std::to_string(s.Page) + ":" + std::to_string(s.X) + "," + std::to_string(s.Y);
      // Unlike a control, a switch without a known picture is not skipped: its box has no width,
      // and EveryClickAreaLiesOnItsPage reports it.
      pages[s.Page].push_back(Sized("switch " + std::to_string(s.Id), s.X, s.Y, w * s.Scale, h * s.Scale, place));
    }
    for (int i = 1; i <= BreakerCount; ++i) {
      const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
      // Breakers are sized from a fixed box times their scale, not from a texture.
      pages[b.Page].push_back(Sized("breaker " + std::to_string(b.Id), b.X, b.Y, Chs4BreakerBoxWidth * b.Scale,
                                    Chs4BreakerBoxHeight * b.Scale));
    }
    for (int i = 1; i <= AirCockCount; ++i) {
      const TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
      const double side = Chs4CockIconSize * c.IconScale;
      pages[c.Page].push_back(Sized("cock " + std::to_string(c.Id), c.X, c.Y, side, side));
    }
    for (int i = 1; i <= SolenoidValveCount; ++i) {
      const TSolenoidValve& v = SolenoidValves[static_cast<std::size_t>(i)];
      const double side = Chs4ValvePictureSize * v.Scale;
      pages[v.Page].push_back(Sized("valve " + std::to_string(v.Id), v.X, v.Y, side, side));
    }
    for (int i = 1; i <= IndicatorLampCount; ++i) {
      const TIndicatorLamp& l = IndicatorLamps[static_cast<std::size_t>(i)];
      // Only the first texture sets a lamp's size, so a larger second picture would not be noticed
      // here.
      const auto [w, h] = SizeOfTexture(l.Texture1);
      pages[l.Page].push_back(Sized("lamp " + std::to_string(i), l.X, l.Y, w * l.Scale, h * l.Scale));
    }
    for (int i = 1; i <= GaugeCount; ++i) {
      const TGauge& g = Gauges[static_cast<std::size_t>(i)];
      if (g.Page == 0) continue;
      const double side = Chs4DialPictureSize * g.Scale;
      pages[g.Page].push_back(Sized("gauge " + std::to_string(i), g.X, g.Y, side, side));
    }
    for (int i = 1; i <= HandbrakeCount; ++i) {
      const THandbrake& h = Handbrakes[static_cast<std::size_t>(i)];
      // Handbrakes have a fixed picture size and no scale.
      pages[h.Page].push_back(
          Sized("handbrake " + std::to_string(i), h.X, h.Y, Chs4HandbrakePictureSize, Chs4HandbrakePictureSize));
    }
    for (int i = 1; i <= ThermalElementCount; ++i) {
      const TThermalElement& t = ThermalElements[static_cast<std::size_t>(i)];
      // These rows already store both corners, so the box is built directly instead of through
      // Sized.
      pages[t.Page].push_back({"thermal element " + std::to_string(t.ElementId), double(t.X1), double(t.Y1),
                               double(t.X2), double(t.Y2), ""});
    }
    // What the panel overlay draws and clicks, at the places the drawing fixes.
    auto& plan = pages[Chs4PlanPage];
    // The spot's point is its centre: stepping back 10 and spanning 20 gives 10 pixels on each
    // side. The relay dots below are centred in the same way with 8 and 16.
    plan.push_back(Sized("uncoupling spot", Chs4UncouplingSpot.X - 10, Chs4UncouplingSpot.Y - 10, 20, 20));
    plan.push_back(Sized("change-cab button", Chs4ChangeCabButton.X, Chs4ChangeCabButton.Y, 64, 32));
    plan.push_back(Sized("main-switch bar", Chs4MainSwitchBar.X, Chs4MainSwitchBar.Y, 100, 12));
    auto& hv = pages[Chs4HighVoltagePage];
    // The picture and the crank zone carry the same key, "drum", so they may overlap each other
    // but nothing else on the page.
    hv.push_back(Sized("drum picture", Chs4DrumPicture.X, Chs4DrumPicture.Y, Chs4DrumPictureWidth,
                       Chs4DrumPictureHeight, "drum"));
    hv.push_back({"crank zone", double(Chs4CrankZone[0]), double(Chs4CrankZone[1]), double(Chs4CrankZone[2]),
                  double(Chs4CrankZone[3]), "drum"});
    hv.push_back({"thermometer", double(Chs4Thermometer[0]), double(Chs4Thermometer[1]), double(Chs4Thermometer[2]),
                  double(Chs4Thermometer[3]), ""});
    hv.push_back(Sized("controller text", Chs4ControllerText.X, Chs4ControllerText.Y, 280, 16));
    pages[3].push_back(Sized("relay dot 1", Chs4RelayDot1.X - 8, Chs4RelayDot1.Y - 8, 16, 16));
    pages[3].push_back(Sized("relay dot 2", Chs4RelayDot2.X - 8, Chs4RelayDot2.Y - 8, 16, 16));
    // The counter's point is the lower right end of its digits, so the box reaches 160 pixels to
    // the left and 30 up from it.
    pages[21].push_back(Sized("energy counter", Chs4EnergyCounterEnd.X - 160, Chs4EnergyCounterEnd.Y - 30, 160, 30));
    pages[Chs4DeskPage].push_back(Sized("main-switch dial", Chs4DeskDial.X, Chs4DeskDial.Y, 80, 80));
    return pages;
  }
};

TEST_F(Chs4Panels, EveryClickAreaLiesOnItsPage) {
  for (const auto& [page, boxes] : ClickAreas()) {
    // These two checks stop the test, because page - 1 is used as an index straight afterwards.
    ASSERT_GE(page, 1);
    ASSERT_LE(page, Chs4PageCount);
    const Chs4PageRow& p = Chs4Pages[static_cast<std::size_t>(page - 1)];
    for (const Box& b : boxes) {
      EXPECT_GT(b.X2, b.X1) << "page " << page << ": " << Text(b) << " has no size";
      // A far edge may equal the page size: a 64 pixel box at x = 960 just fits a page 1024 wide.
      EXPECT_TRUE(b.X1 >= 0 && b.Y1 >= 0 && b.X2 <= p.Width && b.Y2 <= p.Height)
          << "page " << page << " (" << p.Width << " x " << p.Height << "): " << Text(b);
    }
  }
  // Pins are not in ClickAreas, so they are checked on their own. The whole circle must be on the
  // picture: a pin at x = 26 with radius 9 covers 17 to 35.
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const TTerminalPin& pin = TerminalPins[static_cast<std::size_t>(i)];
    const Chs4PageRow& p = Chs4Pages[static_cast<std::size_t>(pin.Page - 1)];
    EXPECT_TRUE(pin.X >= pin.Radius && pin.Y >= pin.Radius && pin.X + pin.Radius <= p.Width &&
                pin.Y + pin.Radius <= p.Height)
        << "pin " << i << " on page " << int{pin.Page};
  }
}

TEST_F(Chs4Panels, NoTwoClickAreasNorAPinShareAPlace) {
  const auto pages = ClickAreas();
  for (const auto& [page, boxes] : pages) {
    for (std::size_t a = 0; a < boxes.size(); ++a)
      for (std::size_t b = a + 1; b < boxes.size(); ++b) {
        // The test for an empty key is needed: without it, all boxes with no key would count as
        // sharing one place and their overlaps would be passed over.
        if (!boxes[a].Shares.empty() && boxes[a].Shares == boxes[b].Shares) continue;
        EXPECT_FALSE(Overlap(boxes[a], boxes[b]))
            << "page " << page << ": " << Text(boxes[a]) << " / " << Text(boxes[b]);
      }
  }
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const TTerminalPin& pin = TerminalPins[static_cast<std::size_t>(i)];
    // The pin is taken as the square around its circle, which is slightly stricter than the circle
    // at the corners.
    const Box hit{"pin " + std::to_string(i), double(pin.X - pin.Radius), double(pin.Y - pin.Radius),
                  double(pin.X + pin.Radius), double(pin.Y + pin.Radius), ""};
    const auto it = pages.find(pin.Page);
    if (it == pages.end()) continue;
    for (const Box& b : it->second)
      EXPECT_FALSE(Overlap(hit, b)) << "page " << int{pin.Page} << ": " << Text(hit) << " / " << Text(b);
  }
}

TEST_F(Chs4Panels, HotSpotsKeepClearOfEachOtherAndOfThePlansObjects) {
  std::vector<Box> spots;
  // Starts at 2 because page 1 is the plan itself. Pages opened from elsewhere than the plan are
  // skipped.
  for (int page = 2; page <= CabPageCount; ++page) {
    const TCabPage& p = CabPages[static_cast<std::size_t>(page)];
    if (p.PlanPage != 1) continue;
    spots.push_back({"hot spot of page " + std::to_string(page), double(p.HotX1), double(p.HotY1), double(p.HotX2),
                     double(p.HotY2), ""});
  }
  // Fixes the number of hot spots before the cab zones are added, so that a page losing its link
  // to the plan fails here instead of silently dropping out of the checks.
  ASSERT_EQ(spots.size(), 23u);
  spots.push_back({"cab 1", double(PlanCabZone1[0]), double(PlanCabZone1[1]), double(PlanCabZone1[2]),
                   double(PlanCabZone1[3]), ""});
  spots.push_back({"cab 2", double(PlanCabZone2[0]), double(PlanCabZone2[1]), double(PlanCabZone2[2]),
                   double(PlanCabZone2[3]), ""});
  const Chs4PageRow& plan = Chs4Pages[0];
  for (std::size_t a = 0; a < spots.size(); ++a) {
    EXPECT_TRUE(spots[a].X1 < spots[a].X2 && spots[a].Y1 < spots[a].Y2) << Text(spots[a]);
    EXPECT_TRUE(spots[a].X2 <= plan.Width && spots[a].Y2 <= plan.Height) << Text(spots[a]);
    for (std::size_t b = a + 1; b < spots.size(); ++b)
      EXPECT_FALSE(Overlap(spots[a], spots[b])) << Text(spots[a]) << " / " << Text(spots[b]);
  }
  // The plan's entry is present even if no table row lies on it, since ClickAreas adds the
  // overlay's boxes there; at() therefore finds it.
  const auto pages = ClickAreas();
  for (const Box& spot : spots)
    for (const Box& b : pages.at(Chs4PlanPage)) EXPECT_FALSE(Overlap(spot, b)) << Text(spot) << " / " << Text(b);
  // A page opened from its hot spot covers that spot: a press held on past the pause after the
  // opening must not land beside the page (which goes back to the plan).
  for (int page = 2; page <= CabPageCount; ++page) {
    const TCabPage& p = CabPages[static_cast<std::size_t>(page)];
    if (p.PlanPage != 1) continue;
    const Chs4PageRow& row = Chs4Pages[static_cast<std::size_t>(page - 1)];
    // Compares the spot's far corner with the page size, taking both pictures to start at the same
    // top left corner. A spot ending at x = 700 would stick out by 60 from a page 640 wide.
    EXPECT_TRUE(p.HotX2 <= row.Width && p.HotY2 <= row.Height)
        << "page " << page << " (" << row.Width << " x " << row.Height << ") leaves its hot spot uncovered";
  }
  // The pantographs are drawn upward from their points; the body below them is the plan's.
  for (const Chs4Point& p : Chs4PantographIcons)
    for (const Box& spot : spots) EXPECT_LE(p.Y + 10, spot.Y1) << Text(spot);
}

TEST_F(Chs4Panels, DoorsLieOnTheirPagesAndAnOpenDoorHidesNothing) {
  const auto pages = ClickAreas();
  for (int i = 1; i <= DoorCount; ++i) {
    const TDoor& d = Doors[static_cast<std::size_t>(i)];
    const Chs4PageRow& p = Chs4Pages[static_cast<std::size_t>(d.Page - 1)];
    EXPECT_TRUE(d.X1 < d.X2 && d.Y1 < d.Y2 && d.X2 <= p.Width && d.Y2 <= p.Height) << "door " << i;
    // Open, a door is a strip of 20 pixels at its hinge.
    const double x1 = d.HingeSide == 1 ? d.X2 - 20.0 : d.X1;
    // With the hinge on side 1 the strip lies at the right edge, otherwise at the left: a door
    // from 100 to 300 leaves 280 to 300 or 100 to 120.
    const Box strip{"open door " + std::to_string(i), x1, double(d.Y1), x1 + 20.0, double(d.Y2), ""};
    const auto it = pages.find(d.Page);
    if (it != pages.end()) {
      // Only the open strip is compared with the click areas, since objects behind a closed door
      // are expected.
      for (const Box& b : it->second) EXPECT_FALSE(Overlap(strip, b)) << Text(strip) << " / " << Text(b);
    }
    for (int k = 1; k <= TerminalPinCount; ++k) {
      const TTerminalPin& pin = TerminalPins[static_cast<std::size_t>(k)];
      if (pin.Page != d.Page) continue;
      const Box hit{"pin",
                    double(pin.X - pin.Radius),
                    double(pin.Y - pin.Radius),
                    double(pin.X + pin.Radius),
                    double(pin.Y + pin.Radius),
                    ""};
      // For pins the whole closed door counts, not just the strip, so no pin may lie behind a door
      // at all.
      const Box door{"door " + std::to_string(i), double(d.X1), double(d.Y1), double(d.X2), double(d.Y2), ""};
      EXPECT_FALSE(Overlap(hit, door)) << "a closed door over pin " << k << ": " << Text(door);
    }
  }
}

TEST_F(Chs4Panels, PictureSizesOfTheTable) {
  struct Case {
    const char* file;
    int w, h;
  } cases[] = {{"data\\chs4\\machinnoe.bmp", 1040, 620}, {"data\\chs4\\001\\pult_mouse.bmp", 1024, 200},
               {"data\\chs4kvr\\pak5.bmp", 40, 40},      {"data\\chs4\\p201_1.bmp", 48, 48},
               {"data\\chs4\\vent_vu2.bmp", 64, 64},     {"data\\chs4\\vent_vu.bmp", 1024, 520},
               {"data\\chs4\\compressor3.bmp", 48, 48},  {"data\\chs4\\tlb-1.bmp", 32, 48},
               {"data\\chs4\\td_otkl2.bmp", 56, 40},     {"data\\loc\\tumb1b.bmp", 24, 40},
               {"data\\chs4\\koleso.bmp", 112, 112},     {"data\\chs4\\door2.bmp", 0, 0}};
  // The sizes are exact, and the last name is expected to give 0 by 0. A mismatch does not end the
  // loop, so one run shows every wrong entry.
  for (const Case& c : cases) {
    const Chs4Size s = Chs4PictureSizeOf(c.file);
    EXPECT_EQ(s.Width, c.w) << c.file;
    EXPECT_EQ(s.Height, c.h) << c.file;
  }
}

}  // namespace
}  // namespace orvtest::chs4
