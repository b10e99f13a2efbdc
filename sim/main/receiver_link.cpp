#include "sim/main/receiver_link.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "common/cp1251.h"

namespace {

constexpr const char* kReceiverTitle = "ORVSReceiver";
constexpr std::size_t kMinMessageLength = 11;

// The window found last time: checked first, so that the window list is walked only while the
// receiver is not known.
Window FoundWindow = 0;

// The X display of the engine's window (SDL's own connection); null without an SDL window.
Display* SdlDisplay() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Windows may vanish while they are looked at: their errors are ignored for the lookup's length
// (the default handler would end the process).
class TXErrorsIgnored {
 public:
  explicit TXErrorsIgnored(Display* d) : display_(d) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreXError);
  }
  ~TXErrorsIgnored() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  TXErrorsIgnored(const TXErrorsIgnored&) = delete;
  TXErrorsIgnored& operator=(const TXErrorsIgnored&) = delete;

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

// A text property of a window read whole (up to 64 bytes); nullopt when the window has no such
// property (or is gone).
std::optional<std::string> TextProperty(Display* d, Window w, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> text;
  if (XGetWindowProperty(d, w, property, 0, 16, False, type, &actualType, &format, &count, &after, &data) == Success &&
      actualType != None) {
    text.emplace();
    // A longer or wider value is no title of ours.
    if (format == 8 && after == 0 && data != nullptr) text->assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

// The window's title (WM_NAME, or _NET_WM_NAME where only that is set) is the receiver's.
bool HasReceiverTitle(Display* d, Window w) {
  if (const auto name = TextProperty(d, w, XA_WM_NAME, AnyPropertyType)) return *name == kReceiverTitle;
  const auto netName = TextProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False));
  return netName && *netName == kReceiverTitle;
}

// The children of a window, bottom to top; empty when it has none or is gone.
std::vector<Window> ChildrenOf(Display* d, Window w) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> list;
  if (XQueryTree(d, w, &root, &parent, &children, &count) != 0 && children != nullptr) {
    list.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return list;
}

// The window manager's list of the top-level windows it manages; nullopt without one.
std::optional<std::vector<Window>> ManagedWindows(Display* d, Window root) {
  const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", True);
  if (clientList == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::vector<Window>> list;
  if (XGetWindowProperty(d, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && data != nullptr) {
    const auto* ids = reinterpret_cast<const unsigned long*>(data);  // 32-bit items come as longs
    list.emplace(ids, ids + count);
  }
  if (data != nullptr) XFree(data);
  return list;
}

// A top-level window with the receiver's title. Under a window manager its list of clients is
// asked (one request); without one the root's children are, and a frame's children one level
// further down.
bool FindOnX11() {
  Display* d = SdlDisplay();
  if (d == nullptr) return false;
  TXErrorsIgnored guard(d);
  if (FoundWindow != 0 && HasReceiverTitle(d, FoundWindow)) return true;
  FoundWindow = 0;
  for (int screen = 0; screen < ScreenCount(d); ++screen) {
    const Window root = RootWindow(d, screen);
    if (const auto managed = ManagedWindows(d, root)) {
      for (Window w : *managed) {
        if (HasReceiverTitle(d, w)) {
          FoundWindow = w;
          return true;
        }
      }
      continue;
    }
    for (Window top : ChildrenOf(d, root)) {
      if (HasReceiverTitle(d, top)) {
        FoundWindow = top;
        return true;
      }
      for (Window client : ChildrenOf(d, top)) {
        if (HasReceiverTitle(d, client)) {
          FoundWindow = client;
          return true;
        }
      }
    }
  }
  return false;
}

// SDL asks the clipboard's owner for its text and waits for the answer (at most a second, for
// an owner that never answers: then the text is empty).
bool ReadSdlClipboard(std::string& text) {
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return false;
  std::string_view view(utf8);
  // Enough bytes for one character more than a message may have: anything longer is refused
  // anyway, and a huge clipboard is not converted ten times a second.
  constexpr std::size_t kMaxBytes = 4 * (ReceiverTextMaxLength + 1);
  if (view.size() > kMaxBytes) view = view.substr(0, kMaxBytes);
  text = orv::Utf8ToCp1251(view);
  SDL_free(utf8);
  return true;
}

bool WriteSdlClipboard(std::string_view text) {
  return SDL_SetClipboardText(orv::Cp1251ToUtf8(text).c_str()) == 0;
}

bool IsModeCode(std::string_view code) {
  return code == "d9" || code == "k2" || code == "kz";
}

}  // namespace

TReceiverPlatform SystemReceiverPlatform() {
  return {&FindOnX11, &ReadSdlClipboard, &WriteSdlClipboard};
}

TReceiverPlatform ReceiverPlatform = SystemReceiverPlatform();

void UpdateReceiverLink() {
  if (!ReceiverPlatform.FindReceiverWindow()) {
    ReceiverPresent.store(0, std::memory_order_relaxed);
    return;
  }
  ReceiverPresent.store(1, std::memory_order_relaxed);
  std::string text;
  if (!ReceiverPlatform.ReadClipboard(text)) return;
  if (text.size() >= kMinMessageLength && text.size() <= ReceiverTextMaxLength) {
    const std::string_view mode = std::string_view(text).substr(0, 2);
    if (IsModeCode(mode)) {
      ReceiverText.Set(text);
      ReceiverMode.Set(mode);
    }
  }
  ReceiverPlatform.WriteClipboard(ReceiverReply.Get());
}

bool ReceiverWindowExists() {
  return ReceiverPlatform.FindReceiverWindow();
}

std::string TextCopy(std::string_view text, std::size_t first, std::size_t count) {
  if (first < 1 || first > text.size()) return {};
  return std::string(text.substr(first - 1, count));
}

void ResetReceiverLink() {
  ReceiverPresent.store(0, std::memory_order_relaxed);
  ReceiverMode.Clear();
  ReceiverText.Clear();
  ReceiverReply.Clear();
  FoundWindow = 0;
}
