#pragma once
// Fixture of the input and panel tests: the recording fake engine with a keyboard, a mouse and
// pictures the test controls. Pictures are made by size (Picture(w, h)); the engine reports
// that size for the handle. Every table and the input state start empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "tests/support/fake_engine.h"

namespace paneltest {

struct InputState {
  std::set<std::int32_t> keys;
  TScreenPoint mouse{400, 300};
  bool left = false;
  bool right = false;
  std::int32_t wheel = 0;
  std::map<TTextureHandle, std::pair<std::int32_t, std::int32_t>> sizes;
  TTextureHandle nextTexture = 100;
};
InputState& Input();

class PanelTest : public ::testing::Test {
 protected:
  PanelTest();
  ~PanelTest() override;

  // A picture of this size; its handle.
  std::uint16_t Picture(std::int32_t w, std::int32_t h);
  // Fills the shared textures up to entry 57, with the jumper buttons (entries 5 and 6) 32 x 32,
  // the valve (9, 10, 40) 20 x 20 and the others 16 x 16.
  void LoadCommonPictures();

  void Press(std::int32_t key) { Input().keys.insert(key); }
  void Release(std::int32_t key) { Input().keys.erase(key); }
  void ReleaseAll() {
    Input().keys.clear();
    Input().left = Input().right = false;
    Input().wheel = 0;
  }
  void Point(std::int32_t x, std::int32_t y) { Input().mouse = {x, y}; }
  void Left(bool held) { Input().left = held; }
  void Right(bool held) { Input().right = held; }

  // n process-tick inputs in a row.
  void Ticks(int n);
  // n passes of the panel mouse rules alone.
  void MousePasses(int n);

  orvtest::FakeEngine engine_;
};

}  // namespace paneltest
