// The window procedure and the input exports.
#include <SDL2/SDL.h>

#include <cmath>
#include <map>

#include "engine/EngineCore.h"
#include "engine/EngineHooks.h"
#include "engine/EngineUtils.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "engine/platform/keymap.h"
#include "engine/platform/sdl_events.h"

namespace vx {

namespace {

// Turns window messages into the input state that the client polls through the exports.
// EngineWindowProc hands a message to the plugins, then updates Input and Engine, and the exports
// read those fields, some of them clearing what they read. Keys pass through a small latch between
// key messages and EndTickKeyLatches, so a short tap survives until a tick has run. Joysticks
// bypass the messages and are read from SDL on request.
void CaptureMouse(bool on) {
  if (Engine.Window && !Engine.PanelMode) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

// Buttons are 1 left, 2 right and 3 middle; the middle one shows up only in LastButton.
void ButtonDown(uint8_t button, intptr_t lParam) {
  CaptureMouse(false);
  CaptureMouse(true);
  Input.LastButton = button;
  if (button == 1) Input.LeftDown = true;
  if (button == 2) Input.RightDown = true;
  Input.ClickX = PointX(lParam);
  Input.ClickY = PointY(lParam);
}

// Any release resets LastButton and the click point, even while another button is held; LeftDown
// and RightDown keep their own state.
void ButtonUp(uint8_t button) {
  CaptureMouse(false);
  if (button == 1) Input.LeftDown = false;
  if (button == 2) Input.RightDown = false;
  Input.LastButton = 0;
  Input.ClickX = 0;
  Input.ClickY = 0;
}

// Text input takes codes from 32 up and lets 8, backspace, remove the last byte. The console gets
// the code in either case.
void TypedCharacter(uint8_t code) {
  if (Input.TextInputOn) {
    if (code >= 32) Input.TypedText.push_back(static_cast<char>(code));
    else if (code == 8 && !Input.TypedText.empty()) Input.TypedText.pop_back();
  }
  ConsoleCharInput(code);
}

}  // namespace

void ClearKeyTable() {
  for (auto& k : Input.KeyTable) k.store(kKeyUp);
  // Left set, this mark would turn a late key-up into a tap.
  for (bool& d : Input.KeyDownSinceTick) d = false;
}

// Deliberately more than a plain "down sets, up clears" table: a key released before any tick saw it stays
// tapped for one tick, so no key tap is lost when frames are slow (see kKeyTapped).
void EndTickKeyLatches() {
  for (int vk = 0; vk < 256; ++vk) {
    Input.KeyDownSinceTick[vk] = false;
    // Set again for each key, because a failed exchange overwrites it with the value found. The
    // exchange changes tapped to up and leaves held keys alone.
    uint8_t tapped = kKeyTapped;
    Input.KeyTable[vk].compare_exchange_strong(tapped, kKeyUp);
  }
}

void EngineWindowProc(const TEngineMessage& m) {
  PluginsOnMessage(m);
  switch (m.Message) {
    case VX_MSG_SIZE:
      if (!Engine.PanelMode && Engine.ContextReady)
        ResizeViewport(static_cast<int32_t>(m.LParam & 0xFFFF), static_cast<int32_t>((m.LParam >> 16) & 0xFFFF));
      break;
    case VX_MSG_SETFOCUS:
      // Ends a pause from focus loss, and the next line removes the "[Paused]" mark, which was
      // never stored in Settings.Caption.
      Engine.Paused = false;
      SetWindowCaption(Settings.Caption);
      break;
    case VX_MSG_KILLFOCUS:
      // Releases that happen while another window has the focus never reach us: forget every held key.
      ClearKeyTable();
      if (Settings.AutoPauseEnabled) {
        Engine.Paused = true;
        SetWindowCaption(Settings.Caption + " [Paused]");
      }
      break;
    case VX_MSG_CLOSE:
      if (!Engine.PanelMode) {
        // Goes through the event queue, so closing the window ends the loop the same way as any
        // other quit.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
      break;
    case VX_MSG_KEYDOWN:
      if (m.WParam < 256) {
        Input.KeyDownSinceTick[m.WParam] = true;
        Input.KeyTable[m.WParam] = kKeyHeld;
      }
      break;
    case VX_MSG_KEYUP:
      if (m.WParam == VK_SNAPSHOT) TakeScreenshot("");
      // Down and up with no tick between leaves the key tapped. If a tick ended in between, the
      // mark is gone and the key goes straight to up.
      if (m.WParam < 256) Input.KeyTable[m.WParam] = Input.KeyDownSinceTick[m.WParam] ? kKeyTapped : kKeyUp;
      break;
    case VX_MSG_CHAR:
      if (m.WParam < 256) TypedCharacter(static_cast<uint8_t>(m.WParam));
      break;
    case VX_MSG_TIMER:
      if (m.WParam == 1) {
        SoundMusicLoopCheck();
        // The frames counted since the last timer message become the rate, and the sum feeds the
        // average logged at shutdown.
        Engine.Fps = Engine.FrameCounter;
        Engine.FpsSum += Engine.Fps;
        Engine.FpsSeconds += 1;
        Engine.FrameCounter = 0;
      } else if (m.WParam == 2 && Engine.PanelMode) {
        ProcessTick();
      }
      break;
    case VX_MSG_MOUSEMOVE:
      Input.MouseMoved = true;
      Input.MouseX = static_cast<float>(PointX(m.LParam));
      Input.MouseY = static_cast<float>(PointY(m.LParam));
      break;
    case VX_MSG_LBUTTONDOWN: ButtonDown(1, m.LParam); break;
    case VX_MSG_RBUTTONDOWN: ButtonDown(2, m.LParam); break;
    case VX_MSG_MBUTTONDOWN: ButtonDown(3, m.LParam); break;
    case VX_MSG_LBUTTONUP: ButtonUp(1); break;
    case VX_MSG_RBUTTONUP: ButtonUp(2); break;
    case VX_MSG_MBUTTONUP: ButtonUp(3); break;
    case VX_MSG_MOUSEWHEEL:
      // The high word is signed: 0xFF88 becomes -120. A new message replaces a delta not yet read.
      Input.WheelDelta = static_cast<int16_t>((m.WParam >> 16) & 0xFFFF);
      break;
    default:
      break;
  }
}

}  // namespace vx

using namespace vx;

namespace {

std::string g_keyboardText;  // the text result of GetKeyboardText

// The joystick behind a multimedia joystick id, opened on first use.
SDL_Joystick* Joystick(uint8_t id) {
  static bool started = false;
  static std::map<uint8_t, SDL_Joystick*> open;
  if (!started) {
    // A failure leaves started false, so the next call tries again.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
    started = true;
  }
  // Refreshes the state here, so the result does not depend on events being pumped.
  SDL_JoystickUpdate();
  auto it = open.find(id);
  // A detached joystick falls through and is opened again under the same id.
  if (it != open.end() && SDL_JoystickGetAttached(it->second)) return it->second;
  if (id >= SDL_NumJoysticks()) return nullptr;
  SDL_Joystick* j = SDL_JoystickOpen(id);
  if (j) open[id] = j;
  return j;
}

// An SDL axis value as the multimedia joystick's 0..65535 position.
int32_t AxisPosition(SDL_Joystick* j, int axis) {
  // A missing axis reads as centred, so it gives no direction.
  if (axis >= SDL_JoystickNumAxes(j)) return 32768;
  // Shifts -32768..32767 to 0..65535.
  return static_cast<int32_t>(SDL_JoystickGetAxis(j, axis)) + 32768;
}

}  // namespace

extern "C" {

uint8_t IsKeyPressed(int32_t vk) {
  if (vk < 0 || vk > 255) return 0;
  return Input.KeyTable[vk].load() != kKeyUp ? 1 : 0;  // held, or tapped since the last tick
}

uint8_t IsLeftMouseButtonPressed() { return Input.LeftDown.load() ? 1 : 0; }
uint8_t IsRightMouseButtonPressed() { return Input.RightDown.load() ? 1 : 0; }
uint8_t GetMouseButtonPressed() { return Input.LastButton.load(); }

TScreenPoint GetMousePos() {
  return {static_cast<int32_t>(std::nearbyint(Input.MouseX.load())),
          static_cast<int32_t>(std::nearbyint(Input.MouseY.load()))};
}

// Reading clears the flag, so a second call before the next movement gives 0.
uint8_t IsMouseMoveing() { return Input.MouseMoved.exchange(false) ? 1 : 0; }

int32_t MouseWheelDelta() {
  const int32_t d = Input.WheelDelta.exchange(0);
  // Only the sign is passed on: 240 gives 1, and no movement gives 0.
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

void StartKeyboardTextInput() {
  Input.TextInputOn = true;
  Input.TypedText.clear();
}

void EndKeyboardTextInput() { Input.TextInputOn = false; }

const char* GetKeyboardText() {
  // The copy keeps the returned pointer valid while more is typed, until the next call here.
  g_keyboardText = Input.TypedText;
  return g_keyboardText.c_str();
}

uint8_t Input_JoyDown(uint8_t joystick, uint8_t buttons) {
  SDL_Joystick* j = Joystick(joystick);
  if (!j) return 0;
  uint32_t bits = 0;
  const int n = SDL_JoystickNumButtons(j);
  for (int b = 0; b < n && b < 32; ++b)
    if (SDL_JoystickGetButton(j, b)) bits |= 1u << b;
  // The argument is a mask: 5 asks whether button 0 or button 2 is down. One match is enough.
  return (bits & buttons) != 0 ? 1 : 0;
}

uint8_t Input_JoyDirections(uint8_t joystick, uint8_t direction) {
  if (direction < 1 || direction > 4) return 0;
  SDL_Joystick* j = Joystick(joystick);
  if (!j) return 0;
  // Only full deflection counts: 1 and 2 are the low and high ends of axis 0, 3 and 4 those of
  // axis 1.
  switch (direction) {
    case 1: return AxisPosition(j, 0) == 0 ? 1 : 0;
    case 2: return AxisPosition(j, 0) == 65535 ? 1 : 0;
    case 3: return AxisPosition(j, 1) == 0 ? 1 : 0;
    default: return AxisPosition(j, 1) == 65535 ? 1 : 0;
  }
}

}  // extern "C"
