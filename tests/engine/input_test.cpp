// Input: the key table, the mouse, the wheel, typed text and the focus, through the window procedure, and the
// SDL events they come from.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <thread>

#include "engine/EngineCore.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "engine/platform/keymap.h"
#include "engine/platform/sdl_events.h"
#include "tests/support/tempdir.h"

using namespace vx;

namespace {

void Send(uint32_t message, uintptr_t w = 0, intptr_t l = 0) {
  EngineWindowProc({0, message, w, l});
}

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = EngineSettings{};
    ClearKeyTable();
    vx::Engine.Paused = false;
    MouseWheelDelta();
    IsMouseMoveing();
    EndKeyboardTextInput();
  }
  orvtest::TempDir dir;  // the key-up of print-screen and a few messages may log
  orvtest::ScopedCwd cwd{dir.Path()};
};

std::vector<TEngineMessage> Translate(const SDL_Event& e) {
  std::vector<TEngineMessage> out;
  bool quit = false;
  TranslateSdlEvent(e, 7, out, quit);
  return out;
}

SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

}  // namespace

TEST(KeyMap, Table) {
  struct Case {
    SDL_Scancode sc;
    bool numLock;
    int vk;
  } cases[] = {
      {SDL_SCANCODE_A, false, 'A'},          {SDL_SCANCODE_Z, false, 'Z'},        {SDL_SCANCODE_0, false, '0'},
      {SDL_SCANCODE_9, false, '9'},          {SDL_SCANCODE_F1, false, 112},       {SDL_SCANCODE_F12, false, 123},
      {SDL_SCANCODE_LSHIFT, false, 16},      {SDL_SCANCODE_RSHIFT, false, 16},    {SDL_SCANCODE_LCTRL, false, 17},
      {SDL_SCANCODE_RCTRL, false, 17},       {SDL_SCANCODE_LEFT, false, 37},      {SDL_SCANCODE_DOWN, false, 40},
      {SDL_SCANCODE_RETURN, false, 13},      {SDL_SCANCODE_KP_ENTER, false, 13},  {SDL_SCANCODE_KP_0, true, 96},
      {SDL_SCANCODE_KP_9, true, 105},        {SDL_SCANCODE_KP_8, false, 38},      {SDL_SCANCODE_KP_0, false, 45},
      {SDL_SCANCODE_PRINTSCREEN, false, 44}, {SDL_SCANCODE_GRAVE, false, 192},    {SDL_SCANCODE_SPACE, false, 32},
      {SDL_SCANCODE_ESCAPE, false, 27},      {SDL_SCANCODE_KP_MINUS, false, 109}, {SDL_SCANCODE_UNKNOWN, false, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScancodeToVk(c.sc, c.numLock), c.vk) << c.sc;
}

TEST(SdlEvents, KeysAltAndControlCharacters) {
  auto down = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].Message, uint32_t(VX_MSG_KEYDOWN));
  EXPECT_EQ(down[0].WParam, uintptr_t('W'));
  EXPECT_EQ(down[0].Window, TWindowHandle(7));
  // Presses with Alt held, Alt itself and F10 are system keys: not entered.
  EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_W, KMOD_LALT)).empty());
  EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT)).empty());
  EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F10)).empty());
  // ... but every release is passed on.
  auto up = Translate(Key(SDL_KEYUP, SDL_SCANCODE_W, KMOD_LALT));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Message, uint32_t(VX_MSG_KEYUP));
  auto back = Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].Message, uint32_t(VX_MSG_CHAR));
  EXPECT_EQ(back[1].WParam, 8u);
}

TEST(SdlEvents, TypedTextBecomesCp1251Characters) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a\xD0\x81\xD1\x91");  // "aЁё"
  auto m = Translate(e);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].WParam, uintptr_t('a'));
  EXPECT_EQ(m[1].WParam, 168u);
  EXPECT_EQ(m[2].WParam, 184u);
}

TEST(SdlEvents, MouseAndWheelKeepTheirSign) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = -5;
  e.motion.y = -12;
  auto m = Translate(e);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(PointX(m[0].LParam), -5);
  EXPECT_EQ(PointY(m[0].LParam), -12);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = -1;
  auto wm = Translate(w);
  ASSERT_EQ(wm.size(), 1u);
  EXPECT_EQ(static_cast<int16_t>(wm[0].WParam >> 16), -120);
}

TEST(SdlEvents, QuitAndWindowEvents) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  std::vector<TEngineMessage> out;
  bool quit = false;
  TranslateSdlEvent(q, 0, out, quit);
  EXPECT_TRUE(quit);
  SDL_Event f{};
  f.type = SDL_WINDOWEVENT;
  f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(Translate(f).at(0).Message, uint32_t(VX_MSG_KILLFOCUS));
  f.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(Translate(f).at(0).Message, uint32_t(VX_MSG_CLOSE));
}

TEST_F(InputFixture, KeyTable) {
  Send(VX_MSG_KEYDOWN, 'W');
  EXPECT_EQ(IsKeyPressed('W'), 1);
  ProcessTick();  // held across a tick (a shorter tap is the next test's)
  Send(VX_MSG_KEYUP, 'W');
  EXPECT_EQ(IsKeyPressed('W'), 0);
  EXPECT_EQ(IsKeyPressed(300), 0);
  EXPECT_EQ(IsKeyPressed(-1), 0);
  Send(VX_MSG_KEYDOWN, 999);  // out of range: ignored
}

// A tap whose key-down and key-up come before any process tick (one drain of the messages on a slow
// frame) reads as pressed for the next tick and no longer; a key held across ticks reads as it is.
// Steps: 'd' key-down, 'u' key-up, 't' one process tick; the expected reading follows each step.
TEST_F(InputFixture, ATapBetweenTicksIsSeenByOneTick) {
  struct Case {
    const char* steps;
    const char* pressed;  // IsKeyPressed after each step: '1' or '0'
  } cases[] = {
      {"dut", "110"},        // a tap: seen up to the end of the next tick
      {"duttt", "11000"},    // one tick only
      {"dtut", "1100"},      // held across a tick: released at its key-up, as before
      {"dtttu", "11110"},    // held for three ticks
      {"dudut", "11110"},    // two taps before one tick: still one tick
      {"dutdut", "110110"},  // a tap for each tick
      {"dudt", "1111"},      // tapped, then held
      {"ddut", "1110"},      // the system's key repeat before the release
  };
  for (const auto& c : cases) {
    ClearKeyTable();
    std::string got;
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 'd') Send(VX_MSG_KEYDOWN, 'W');
      if (*s == 'u') Send(VX_MSG_KEYUP, 'W');
      if (*s == 't') ProcessTick();
      got += IsKeyPressed('W') ? '1' : '0';
    }
    EXPECT_EQ(got, c.pressed) << c.steps;
  }
  ClearKeyTable();
}

// Through the platform layer and the client's process procedure: a press and release that SDL hands over
// in one drain are seen by the first of the catch-up ticks after a stall and by no other, and another
// thread that reads the table during that tick sees the key too. The mouse buttons keep their plain state.
std::string g_seenByTicks;  // one '1' or '0' per tick: 'T' pressed as the process procedure saw it
std::string g_seenByOtherThread;
TEST_F(InputFixture, ATapThroughTheEventsReachesTheProcessProcedureOnce) {
  g_seenByTicks.clear();
  g_seenByOtherThread.clear();
  RegProcedure(pkProcess, [] {
    g_seenByTicks += IsKeyPressed('T') ? '1' : '0';
    std::thread reader([] { g_seenByOtherThread += IsKeyPressed('T') ? '1' : '0'; });
    reader.join();
  });
  for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)})
    for (const TEngineMessage& m : Translate(Key(type, SDL_SCANCODE_T))) EngineWindowProc(m);
  for (int i = 0; i < 5; ++i) ProcessTick();  // the catch-up ticks of one idle pass
  EXPECT_EQ(g_seenByTicks, "10000");
  EXPECT_EQ(g_seenByOtherThread, "10000");
  EXPECT_EQ(IsKeyPressed('T'), 0);

  Send(VX_MSG_LBUTTONDOWN, 0, PackPoint(10, 20));
  Send(VX_MSG_LBUTTONUP, 0, PackPoint(10, 20));
  EXPECT_EQ(IsLeftMouseButtonPressed(), 0) << "a click is not latched";
  RegProcedure(pkProcess, nullptr);
}

// A tap that the focus loss interrupts is forgotten with the held keys.
TEST_F(InputFixture, FocusLossForgetsATap) {
  Send(VX_MSG_KEYDOWN, 'W');
  Send(VX_MSG_KEYUP, 'W');
  Send(VX_MSG_KILLFOCUS);
  EXPECT_EQ(IsKeyPressed('W'), 0);
  Send(VX_MSG_SETFOCUS);
}

TEST_F(InputFixture, FocusLossClearsKeysAndPauses) {
  Send(VX_MSG_KEYDOWN, 'W');
  Send(VX_MSG_KEYDOWN, 17);
  Send(VX_MSG_KILLFOCUS);
  EXPECT_EQ(IsKeyPressed('W'), 0);
  EXPECT_EQ(IsKeyPressed(17), 0);
  EXPECT_TRUE(vx::Engine.Paused.load());
  Send(VX_MSG_SETFOCUS);
  EXPECT_FALSE(vx::Engine.Paused.load());
  AutoPause(0);
  Send(VX_MSG_KEYDOWN, 'W');
  Send(VX_MSG_KILLFOCUS);
  EXPECT_FALSE(vx::Engine.Paused.load());
  EXPECT_EQ(IsKeyPressed('W'), 0);
}

TEST_F(InputFixture, MouseButtonsMoveAndWheel) {
  Send(VX_MSG_MOUSEMOVE, 0, PackPoint(-3, -40));
  const TScreenPoint p = GetMousePos();
  EXPECT_EQ(p.X, -3);
  EXPECT_EQ(p.Y, -40);
  EXPECT_EQ(IsMouseMoveing(), 1);
  EXPECT_EQ(IsMouseMoveing(), 0);
  Send(VX_MSG_RBUTTONDOWN, 0, PackPoint(10, 20));
  EXPECT_EQ(IsRightMouseButtonPressed(), 1);
  EXPECT_EQ(GetMouseButtonPressed(), 2);
  Send(VX_MSG_RBUTTONUP, 0, PackPoint(10, 20));
  EXPECT_EQ(IsRightMouseButtonPressed(), 0);
  EXPECT_EQ(GetMouseButtonPressed(), 0);
  Send(VX_MSG_MBUTTONDOWN);
  EXPECT_EQ(GetMouseButtonPressed(), 3);
  Send(VX_MSG_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(120)) << 16);
  EXPECT_EQ(MouseWheelDelta(), 1);
  EXPECT_EQ(MouseWheelDelta(), 0);
  Send(VX_MSG_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(-240)) << 16);
  EXPECT_EQ(MouseWheelDelta(), -1);
}

TEST_F(InputFixture, TypedText) {
  Send(VX_MSG_CHAR, 'x');
  StartKeyboardTextInput();
  for (uintptr_t c : {uintptr_t('a'), uintptr_t('b'), uintptr_t(8), uintptr_t(200), uintptr_t(13)})
    Send(VX_MSG_CHAR, c);
  EXPECT_STREQ(GetKeyboardText(), "a\xC8");
  EndKeyboardTextInput();
  Send(VX_MSG_CHAR, 'z');
  EXPECT_STREQ(GetKeyboardText(), "a\xC8");
  StartKeyboardTextInput();
  EXPECT_STREQ(GetKeyboardText(), "");
}

TEST(Joystick, DirectionsAndButtons) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_EQ(index, 0) << "no other joystick expected on a test machine";
  EXPECT_EQ(Input_JoyDirections(0, 1), 0);  // opens it; axes centred
  SDL_Joystick* j = SDL_JoystickOpen(index);
  ASSERT_NE(j, nullptr);
  SDL_JoystickSetVirtualAxis(j, 0, -32768);
  SDL_JoystickSetVirtualAxis(j, 1, 32767);
  SDL_JoystickSetVirtualButton(j, 2, 1);
  EXPECT_EQ(Input_JoyDirections(0, 1), 1);
  EXPECT_EQ(Input_JoyDirections(0, 2), 0);
  EXPECT_EQ(Input_JoyDirections(0, 4), 1);
  EXPECT_EQ(Input_JoyDirections(0, 5), 0);
  EXPECT_EQ(Input_JoyDown(0, 0x04), 1);
  EXPECT_EQ(Input_JoyDown(0, 0x03), 0);
  EXPECT_EQ(Input_JoyDown(7, 0xFF), 0);  // no such joystick
  SDL_JoystickClose(j);
  // Unplugged again, so a later case (or a repeat) finds no joystick of this one's.
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
