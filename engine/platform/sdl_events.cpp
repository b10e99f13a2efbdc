// SDL event -> engine window messages.
#include "engine/platform/sdl_events.h"

#include "common/cp1251.h"
#include "engine/platform/keymap.h"

namespace vx {

namespace {
// Turns one SDL event into engine messages, appended to the caller's list in the order they should
// be handled. Keys pass through ScancodeToVk, and one press can yield both a key-down and a
// character message; printable characters come separately from SDL's text input events. Many
// events yield nothing.
TEngineMessage Msg(TWindowHandle w, uint32_t m, uintptr_t wp = 0, intptr_t lp = 0) { return {w, m, wp, lp}; }
}  // namespace

// The list is never cleared and quit is only ever set to true, so the caller initialises both and
// can collect several events in one list.
void TranslateSdlEvent(const SDL_Event& e, TWindowHandle w, std::vector<TEngineMessage>& out, bool& quit) {
  switch (e.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(Msg(w, VX_MSG_SETFOCUS)); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(Msg(w, VX_MSG_KILLFOCUS)); break;
        case SDL_WINDOWEVENT_CLOSE: out.push_back(Msg(w, VX_MSG_CLOSE)); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Width goes in the low 16 bits and height in the high 16: 800 x 600 becomes 0x02580320.
          out.push_back(Msg(w, VX_MSG_SIZE, 0,
                            static_cast<intptr_t>((static_cast<uint32_t>(e.window.data1) & 0xFFFF) |
                                                  ((static_cast<uint32_t>(e.window.data2) & 0xFFFF) << 16))));
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const bool numLock = (e.key.keysym.mod & KMOD_NUM) != 0;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      const int vk = ScancodeToVk(e.key.keysym.scancode, numLock);
      if (vk == 0) break;
      // Auto-repeat presses are not filtered out, so a held key sends repeated key-down messages.
      if (!IsSystemKeyPress(vk, alt)) out.push_back(Msg(w, VX_MSG_KEYDOWN, static_cast<uintptr_t>(vk)));
      // Keys that produce a control character, as the system's character translation does.
      if (!alt && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE))
        out.push_back(Msg(w, VX_MSG_CHAR, static_cast<uintptr_t>(vk)));
      break;
    }
    case SDL_KEYUP: {
      // Every release is passed on, also with Alt held, so no key can stay "pressed".
      const int vk = ScancodeToVk(e.key.keysym.scancode, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk != 0) out.push_back(Msg(w, VX_MSG_KEYUP, static_cast<uintptr_t>(vk)));
      break;
    }
    case SDL_TEXTINPUT: {
      // Codes below 32 are skipped because the key-down case already sends those characters. The
      // unsigned type keeps codes above 127 from being sign-extended.
      for (unsigned char c : orv::Utf8ToCp1251(e.text.text))
        if (c >= 32) out.push_back(Msg(w, VX_MSG_CHAR, c));
      break;
    }
    case SDL_MOUSEMOTION:
      out.push_back(Msg(w, VX_MSG_MOUSEMOVE, 0, PackPoint(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t m = 0;
      if (e.button.button == SDL_BUTTON_LEFT) m = down ? VX_MSG_LBUTTONDOWN : VX_MSG_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT) m = down ? VX_MSG_RBUTTONDOWN : VX_MSG_RBUTTONUP;
      else if (e.button.button == SDL_BUTTON_MIDDLE) m = down ? VX_MSG_MBUTTONDOWN : VX_MSG_MBUTTONUP;
      // Other buttons leave m at 0 and send nothing.
      if (m) out.push_back(Msg(w, m, 0, PackPoint(e.button.x, e.button.y)));
      break;
    }
    case SDL_MOUSEWHEEL: {
      int32_t y = e.wheel.y;
      // Flipped events carry the opposite sign, so negating restores the usual direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      if (y == 0) break;
      const int32_t delta = y * 120;
      // The signed delta sits in the high word: one step down is -120, stored as 0xFF88, giving
      // 0xFF880000.
      out.push_back(Msg(w, VX_MSG_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16));
      break;
    }
    default:
      break;
  }
}

}  // namespace vx
