// Air-cock registration, clicks on the 2D page and drawing, against the recording fake engine.
#include "tests/air/air_fixture.h"
#include "tests/support/fake_engine.h"

namespace orvtest {
namespace {

// Gives each test a 20 x 10 icon and a current page whose origin is added to a cock's position: a
// cock at (10, 20) on page 2 appears at (110, 70).
class AirCocksTest : public AirTest {
 protected:
  void SetUp() override {
    // The base reset comes first, since it would otherwise wipe the textures and pages set up
    // below.
    AirTest::SetUp();
    // Shared texture 2 is the cock icon, 20 x 10 pixels.
    CommonTextures.Append() = 11;
    CommonTextures.Append() = 12;
    CommonTextureCount = 2;
    engine_.SetResult("GetTextureInfo", TTextureInfo{12, 20, 10, 0, 3});
    // Two pages; page 2 is scrolled to (100, 50).
    CabPages.Append();
    TCabPage& page2 = CabPages.Append();
    page2.OriginX = 100;
    page2.OriginY = 50;
    CabPageCount = 2;
    CurrentPage = 2;
  }

  // Sets the fake engine's answers for the pointer and the left button; a test that calls this
  // once holds the button for all the clicks that follow.
  void Mouse(int x, int y, bool left) {
    engine_.SetResult("GetMousePos", TScreenPoint{x, y});
    engine_.SetResult("IsLeftMouseButtonPressed", std::uint8_t{left ? std::uint8_t{1} : std::uint8_t{0}});
  }

  // Finds the table row through the id, so the id must have been registered before.
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }

  FakeEngine engine_;
};

TEST_F(AirCocksTest, RegistrationNormalisesTheState) {
  struct Case {
    std::uint8_t given;
    std::uint8_t stored;
  };
  // Of the values tried, 1, 2, 3, 127 and 255 are stored as 1, while 0, 128, 200 and 254 are
  // stored as 0.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {127, 1}, {255, 1}, {254, 0}, {128, 0}, {200, 0}};
  std::uint32_t id = 100;
  for (const Case c : cases) {
    // Each case takes a new id, 101 to 109, so every registration adds a row and the count at the
    // end must be 9.
    RegisterAirCock(++id, 5, 6, c.given, 1, 2, 0.75, 1);
    EXPECT_EQ(Cock(id).Open, c.stored) << "given " << int(c.given);
  }
  const TAirCock& last = Cock(id);
  EXPECT_EQ(last.Id, id);
  EXPECT_EQ(last.X, 5);
  EXPECT_EQ(last.Y, 6);
  EXPECT_EQ(last.Kind, 1);
  EXPECT_EQ(last.Page, 2);
  EXPECT_FLOAT_EQ(last.IconScale, 0.75f);
  EXPECT_EQ(last.MaxState, 1);
  EXPECT_EQ(AirCockCount, static_cast<std::int32_t>(std::size(cases)));
}

// Tries both ends of the id range: 0 and MaxAirCockId + 1 are refused with a message on stderr,
// while MaxAirCockId itself is accepted.
TEST_F(AirCocksTest, IdsOutsideTheMapAreRefused) {
  testing::internal::CaptureStderr();
  RegisterAirCock(0, 0, 0, 1, 0, 1, 1.0, 1);
  RegisterAirCock(MaxAirCockId + 1, 0, 0, 1, 0, 1, 1.0, 1);
  RegisterAirCock(MaxAirCockId, 0, 0, 1, 0, 1, 1.0, 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(AirCockCount, 1);
  EXPECT_EQ(AirCockOpen(MaxAirCockId), 1);
  EXPECT_NE(err.find("air cock"), std::string::npos);
  // Asking for an id outside the range gives 0, the same answer as for a closed cock.
  EXPECT_EQ(AirCockOpen(MaxAirCockId + 1), 0);
  EXPECT_EQ(AirCockOpen(-5), 0);
}

TEST_F(AirCocksTest, ClickingATwoStateCockAlternates) {
  RegisterAirCock(9712, 10, 20, 0, 0, 2, 1.0, 1);  // screen box 110 < x < 130, 70 < y < 80
  Mouse(115, 75, true);
  std::vector<int> states;
  // The state changes on calls 0, 10, 20 and 30, so calls 0 to 9 see 1, calls 10 to 19 see 0, and
  // so on.
  for (int call = 0; call < 33; ++call) {
    HandleAirCockClick();
    states.push_back(Cock(9712).Open);
  }
  // A held button advances the cock once every 10 calls.
  for (int call = 0; call < 33; ++call) EXPECT_EQ(states[call], (call / 10) % 2 == 0 ? 1 : 0) << "call " << call;
  // The change on call 30 leaves a delay of 9, and calls 31 and 32 count it down to 7.
  EXPECT_EQ(KeyRepeatDelay, 10 - 1 - 32 % 10);
}

TEST_F(AirCocksTest, MultiStateCockCyclesThroughItsStates) {
  RegisterAirCock(5, 0, 0, 0, 0, 2, 2.0, 3);  // 40 x 20 at (100, 50)
  // The doubled icon spans x 100 to 140 and y 50 to 70, so this point is just inside its far
  // corner and would miss an unscaled icon.
  Mouse(139, 69, true);
  std::vector<int> seen;
  for (int click = 0; click < 5; ++click) {
    // Clearing the delay makes each call count as a new click; otherwise the calls after the first
    // would just count down.
    KeyRepeatDelay = 0;
    HandleAirCockClick();
    seen.push_back(Cock(5).Open);
  }
  // With a highest state of 3 the cock goes 1, 2, 3 and then wraps to 0.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(AirCocksTest, ClicksNeedTheButtonThePageAndTheIcon) {
  RegisterAirCock(1, 10, 20, 0, 0, 2, 1.0, 1);
  RegisterAirCock(2, 10, 20, 0, 0, 1, 1.0, 1);  // another page
  struct Case {
    const char* name;
    int x, y;
    bool left;
  };
  // The box is open on all four sides, so a pointer exactly on an edge misses.
  const Case misses[] = {{"button up", 115, 75, false},
                         {"on the left edge", 110, 75, true},
                         {"on the right edge", 130, 75, true},
                         {"on the top edge", 115, 70, true},
                         {"on the bottom edge", 115, 80, true}};
  for (const Case c : misses) {
    Mouse(c.x, c.y, c.left);
    HandleAirCockClick();
    EXPECT_EQ(Cock(1).Open, 0) << c.name;
    // A miss must not start the repeat delay, or the next real click would be swallowed.
    EXPECT_EQ(KeyRepeatDelay, 0) << c.name;
  }
  Mouse(115, 75, true);
  HandleAirCockClick();
  EXPECT_EQ(Cock(1).Open, 1);
  // Cock 2 has the same position but belongs to page 1, so the click must pass it by.
  EXPECT_EQ(Cock(2).Open, 0);

  // With the delay still running nothing changes, but the delay counts down.
  KeyRepeatDelay = 4;
  HandleAirCockClick();
  EXPECT_EQ(Cock(1).Open, 1);
  EXPECT_EQ(KeyRepeatDelay, 3);

  // In the 3D cab, the walk view or on a page that does not exist no cock is clicked.
  for (const std::int32_t page : {0, -1, 3, 300}) {
    CurrentPage = page;
    // With no delay running, the page is the one thing that can stop the click.
    KeyRepeatDelay = 0;
    HandleAirCockClick();
    EXPECT_EQ(Cock(1).Open, 1) << page;
  }
}

TEST_F(AirCocksTest, DrawsTheIconsOfTheCurrentPageByKindAndState) {
  RegisterAirCock(1, 10, 20, 1, 0, 2, 1.5, 1);  // open, kind 0: handle at 0 degrees
  RegisterAirCock(2, 40, 20, 0, 0, 2, 1.0, 1);  // closed, kind 0: -90
  RegisterAirCock(3, 70, 20, 1, 1, 2, 1.0, 1);  // open, kind 1: -90
  RegisterAirCock(4, 70, 20, 1, 1, 1, 1.0, 1);  // page 1: not drawn
  // The button is up, so this tests the highlight under the pointer and not a click.
  Mouse(115, 75, false);                        // over cock 1
  DrawAirCocks(100, 50);
  const auto calls = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(calls.size(), 3u);
  struct Expect {
    std::int32_t x, y, w, h, angle;
    TEngineColor colour;
  };
  // Cock 1 is drawn at 100 + 10 and 50 + 20, sized 20 x 1.5 by 10 x 1.5, and has its own colour
  // because the pointer is over it.
  const Expect expect[] = {
      {110, 70, 30, 15, 0, 0x00FFFF}, {140, 70, 20, 10, -90, 0xFFFFFF}, {170, 70, 20, 10, -90, 0xFFFFFF}};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].Value<TTextureHandle>(0), 12u);
    EXPECT_EQ(calls[i].Value<std::int32_t>(1), expect[i].x) << i;
    EXPECT_EQ(calls[i].Value<std::int32_t>(2), expect[i].y) << i;
    EXPECT_EQ(calls[i].Value<std::int32_t>(3), expect[i].w) << i;
    EXPECT_EQ(calls[i].Value<std::int32_t>(4), expect[i].h) << i;
    EXPECT_EQ(calls[i].Value<std::int32_t>(5), expect[i].angle) << i;
    EXPECT_EQ(calls[i].Value<TEngineColor>(7), expect[i].colour) << i;
  }
  // The earlier calls are dropped so that the count below covers page 0 alone, where nothing may
  // be drawn.
  engine_.ClearCalls();
  CurrentPage = 0;
  DrawAirCocks(0, 0);
  EXPECT_EQ(engine_.Count("DrawTexture2D"), 0);
}

}  // namespace
}  // namespace orvtest
