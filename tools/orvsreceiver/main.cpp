// orvsreceiver: a small stand-in for the receiver program the simulator talks to through the
// clipboard. It shows a window titled "ORVSReceiver", puts each message given on the command line
// on the clipboard in turn, and when another program (the simulator) replaces the clipboard it
// reads that text, prints "reply: <text>" on its own line and goes on with the next message.
// After the reply to the last message it ends (exit 0); without messages it only shows the window.
//
//   orvsreceiver [--timeout SECONDS] [MESSAGE ...]      (texts are UTF-8)
//
// It prints "ready <window id>" once its window exists. Ends with exit code 2 when the time runs out.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TAtoms {
  Atom clipboard, utf8, targets, text, property, netName;
};

std::string ReadProperty(Display* d, Window w, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, w, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

// Answers another program's request for our clipboard text.
void ServeRequest(Display* d, const TAtoms& a, const XSelectionRequestEvent& req, const std::string& text) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = req.display;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  const Atom property = req.property != None ? req.property : req.target;
  reply.property = property;
  if (req.target == a.targets) {
    const Atom list[] = {a.targets, a.utf8, XA_STRING, a.text};
    XChangeProperty(d, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list), 4);
  } else if (req.target == a.utf8 || req.target == XA_STRING || req.target == a.text) {
    XChangeProperty(d, req.requestor, property, req.target == a.text ? a.utf8 : req.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  } else {
    reply.property = None;
  }
  XSendEvent(d, req.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  double timeoutSeconds = 20.0;
  std::vector<std::string> messages;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeoutSeconds = std::atof(argv[++i]);
    } else {
      messages.emplace_back(argv[i]);
    }
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "orvsreceiver: cannot open the display\n");
    return 1;
  }
  const TAtoms a{XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False),
                 XInternAtom(d, "TARGETS", False),   XInternAtom(d, "TEXT", False),
                 XInternAtom(d, "ORVS_CLIP", False), XInternAtom(d, "_NET_WM_NAME", False)};
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 240, 60, 0, 0, 0);
  XStoreName(d, w, "ORVSReceiver");
  const char title[] = "ORVSReceiver";
  XChangeProperty(d, w, a.netName, a.utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(sizeof title - 1));
  XSelectInput(d, w, PropertyChangeMask);
  XMapWindow(d, w);
  XSync(d, False);
  std::printf("ready %lu\n", static_cast<unsigned long>(w));
  std::fflush(stdout);

  std::size_t next = 0;
  std::string owned;
  bool waitingForText = false;
  auto offer = [&] {
    owned = messages[next];
    XSetSelectionOwner(d, a.clipboard, w, CurrentTime);
    XFlush(d);
  };
  if (!messages.empty()) offer();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (XPending(d) == 0) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 50);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == SelectionRequest) {
      ServeRequest(d, a, e.xselectionrequest, owned);
    } else if (e.type == SelectionClear && e.xselectionclear.selection == a.clipboard && next < messages.size()) {
      // Someone else took the clipboard: that is the reply.
      XConvertSelection(d, a.clipboard, a.utf8, a.property, w, CurrentTime);
      XFlush(d);
      waitingForText = true;
    } else if (e.type == SelectionNotify && waitingForText) {
      waitingForText = false;
      const std::string reply =
          e.xselection.property == None ? std::string() : ReadProperty(d, w, e.xselection.property);
      std::printf("reply: %s\n", reply.c_str());
      std::fflush(stdout);
      if (++next >= messages.size()) {
        XDestroyWindow(d, w);
        XCloseDisplay(d);
        return 0;
      }
      offer();
    }
  }
  XCloseDisplay(d);
  return 2;
}
