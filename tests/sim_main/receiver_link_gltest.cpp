// The receiver link against the stand-in receiver program on the virtual display: the window
// lookup, the clipboard both ways and the text conversion.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/main/receiver_link.h"
#include "tests/support/receiver_process.h"

// Last: Xlib defines macros (None, Bool) that the test framework's headers would trip over.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

class ReceiverLinkX11 : public ::testing::Test {
 protected:
  // One window with a GL context for all tests, kept to the end of the process: the GL driver
  // then stays loaded, so the leak checker can tell its own allocations by name.
  static void SetUpTestSuite() {
    if (window_ != nullptr) return;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("Kestrun test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    ASSERT_NE(context_, nullptr) << SDL_GetError();
  }
  void SetUp() override {
    ASSERT_NE(context_, nullptr);
    ReceiverPlatform = SystemReceiverPlatform();
    ResetReceiverLink();
  }
  void TearDown() override { ResetReceiverLink(); }
  // One tenth of a second of the window thread: the link once, then the events.
  static void Tick() {
    UpdateReceiverLink();
    const auto end = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < end) {
      SDL_PumpEvents();
      SDL_Delay(5);
    }
  }
  static std::string Clipboard() {
    char* text = SDL_GetClipboardText();
    std::string s = text != nullptr ? text : "";
    SDL_free(text);
    return s;
  }

  static inline SDL_Window* window_ = nullptr;
  static inline SDL_GLContext context_ = nullptr;
};

TEST_F(ReceiverLinkX11, WithoutTheReceiverTheClipboardStaysAsTheUserLeftIt) {
  ASSERT_EQ(SDL_SetClipboardText("the user's text"), 0);
  ReceiverReply.Set("reply");
  Tick();
  EXPECT_EQ(ReceiverPresent.load(), 0);
  EXPECT_EQ(Clipboard(), "the user's text");
}

TEST_F(ReceiverLinkX11, ExchangesMessagesAndRepliesWithTheReceiver) {
  const std::string first = "d9 Привет, мир";
  const std::string tooShort = "d9Приветик";  // 10 characters in Windows-1251
  const std::string second = "k2 второе сообщение";
  ReceiverReply.Set(ORV_CP1251("ответ"));
  orvtest::ReceiverProcess receiver(ORVSRECEIVER, {first, tooShort, second});
  ASSERT_TRUE(receiver.Started());
  // Generous: a busy machine may take long to start the receiver and pass the clipboard around.
  const auto deadline = Clock::now() + std::chrono::seconds(90);
  std::vector<std::string> lines;
  bool ready = false;
  while (Clock::now() < deadline && !ready) {
    SDL_Delay(20);
    lines = receiver.Lines();
    ready = !lines.empty() && lines[0].starts_with("ready ");
  }
  ASSERT_TRUE(ready);
  std::string textAfterTwoReplies;
  std::size_t replies = 0;
  while (Clock::now() < deadline && replies < 3) {
    Tick();
    EXPECT_EQ(ReceiverPresent.load(), 1);
    lines = receiver.Lines();
    replies = lines.size() - 1;
    if (replies == 2 && textAfterTwoReplies.empty()) textAfterTwoReplies = ReceiverText.Get();
  }
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(lines[i], "reply: ответ") << i;
  // The ten-character message was not taken; the one after it replaced the first.
  EXPECT_EQ(textAfterTwoReplies, orv::Utf8ToCp1251(first));
  EXPECT_EQ(ReceiverMode.Get(), "k2");
  EXPECT_EQ(ReceiverText.Get(), orv::Utf8ToCp1251(second));
  // Its window gone, the receiver is missed at the next call.
  while (Clock::now() < deadline && !receiver.Exited()) SDL_Delay(20);
  Tick();
  EXPECT_EQ(ReceiverPresent.load(), 0);
}

// Under a window manager the receiver is looked for in the manager's list of its windows.
TEST_F(ReceiverLinkX11, WindowManagersListIsAskedWhenThereIsOne) {
  orvtest::ReceiverProcess receiver(ORVSRECEIVER, {});
  ASSERT_TRUE(receiver.Started());
  unsigned long id = 0;
  for (int i = 0; i < 4500 && id == 0; ++i) {
    SDL_Delay(20);
    const auto lines = receiver.Lines();
    if (!lines.empty() && lines[0].starts_with("ready ")) id = std::stoul(lines[0].substr(6));
  }
  ASSERT_NE(id, 0u);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window root = DefaultRootWindow(d);
  const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
  auto setList = [&](std::vector<unsigned long> ids) {
    XChangeProperty(d, root, clientList, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(ids.data()), static_cast<int>(ids.size()));
    XSync(d, False);
  };
  setList({root});  // a manager that does not manage the receiver's window
  UpdateReceiverLink();
  EXPECT_EQ(ReceiverPresent.load(), 0);
  EXPECT_FALSE(ReceiverWindowExists());
  setList({root, id});
  UpdateReceiverLink();
  EXPECT_EQ(ReceiverPresent.load(), 1);
  EXPECT_TRUE(ReceiverWindowExists());
  XDeleteProperty(d, root, clientList);
  XCloseDisplay(d);
}

}  // namespace
