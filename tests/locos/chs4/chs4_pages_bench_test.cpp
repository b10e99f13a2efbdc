// The ChS4's pages in the whole program on the unit bench, with the demo world's pictures: every
// object the load registers on a page is reached by a click at its place and answers it, and the
// start-up names no missing file of the unit.
#include <gtest/gtest.h>

#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/locos/chs4/chs4_panels.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

using orvbench::PageObject;

TCabControl& Control(std::uint32_t id) {
  return CabControls[static_cast<std::size_t>(ControlIndexOf(id))];
}

TEST(Chs4Pages, EveryObjectAnswersAClickAtItsPlace) {
  orvbench::UnitBench bench({.TypeCode = 523, .Novice = false});
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // Models are the cab drawing's; every picture and sound of the load is there.
  for (int i = 1; i <= MissingFileCount; ++i) {
    const std::string& m = MissingFiles[static_cast<std::size_t>(i)];
    if (m.find(".dmd") == std::string::npos) ADD_FAILURE() << "missing: " << m;
  }

  // The doors first: open, each leaves its cabinet free to click.
  for (int d = 1; d <= DoorCount; ++d) {
    if (Doors[static_cast<std::size_t>(d)].Closed == 0) continue;
    bench.Click(PageObject::Door, static_cast<std::uint32_t>(d));
    bench.RunFor(0.6);
    EXPECT_EQ(Doors[static_cast<std::size_t>(d)].Closed, 0) << "door " << d;
  }

  for (int i = 1; i <= BreakerCount; ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    const int before = b.State;
    bench.Click(PageObject::Breaker, b.Id);
    bench.RunFor(0.6);
    EXPECT_NE(b.State, before) << "breaker " << b.Id;
  }
  for (int i = 1; i <= AirCockCount; ++i) {
    const TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
    const int before = c.Open;
    bench.Click(PageObject::Cock, c.Id);
    bench.RunFor(0.6);
    EXPECT_NE(c.Open, before) << "cock " << c.Id;
  }
  for (const Chs4HandbrakePlace& h : Chs4Handbrakes) {
    const THandbrake& row = Handbrakes[HandbrakeIndex[h.Id]];
    const int before = row.Applied;
    bench.Click(PageObject::Handbrake, h.Id);
    bench.RunFor(0.6);
    EXPECT_NE(row.Applied, before) << "handbrake " << int{h.Id};
  }
  for (const Chs4ControlRow& row : Chs4Controls) {
    const TCabControl& c = Control(row.Id);
    if (c.Page == 0 || c.PositionTextures[2] == 0 || c.MaxPosition == 0) continue;  // push buttons below
    const int before = c.Position;
    bench.Click(PageObject::Control, row.Id);
    bench.RunFor(0.6);
    const int next = before + 1 > std::abs(int{c.MaxPosition}) ? 0 : before + 1;
    EXPECT_EQ(c.Position, next) << "control " << row.Id;
  }
  for (std::uint32_t button : {850u, 860u, 366u}) {  // held in while the button is pressed
    bench.Click(PageObject::Control, button, 0.5);
    EXPECT_TRUE(bench.RunUntil([button] { return Control(button).Position == 1; }, 2.0)) << "button " << button;
    bench.RunFor(0.6);
    Control(button).Position = 0;
  }
  for (int i = 1; i <= PanelSwitchCount; ++i) {
    const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (s.UsesPosition1 == 0 && s.UsesPosition2 == 0) continue;  // indicators: nothing to switch
    // Rows sharing one place: a click reaches the last of them only.
    const bool hidden = i < PanelSwitchCount && PanelSwitches[static_cast<std::size_t>(i + 1)].Page == s.Page &&
                        PanelSwitches[static_cast<std::size_t>(i + 1)].X == s.X &&
                        PanelSwitches[static_cast<std::size_t>(i + 1)].Y == s.Y;
    if (hidden) continue;
    const int before = s.Position;
    bench.Click(PageObject::Switch, s.Id);
    bench.RunFor(0.6);
    EXPECT_NE(s.Position, before) << "switch " << s.Id;
  }
}

}  // namespace
