/*
 * Drives a window through xdotool commands and polls for their effect. SendUntil sends a press,
 * lets WaitUntil poll, repeats the press if asked, and sends the release whether or not the effect
 * came.
 */
#include "tests/support/window_input.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace orvtest {

std::string ClientWindow(const std::string& windowId) {
  return "windowfocus --sync " + windowId;
}

bool SendToWindow(const std::string& words, const std::string& target) {
  // A window that never maps must not hang the test in xdotool's --sync.
  const std::string command = "timeout 30 xdotool " + target + " " + words + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    // Checked before the deadline, so even a zero or negative wait tests the condition once.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool SendUntil(const SendUntilOptions& o, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + o.deadline;
  bool met = false;
  while (!met) {
    if (!o.press.empty()) SendToWindow(o.press, o.target);
    // With a 60 s deadline and resendEvery of 5 s each wait ends after 5 s; with zero it lasts
    // until the deadline, so the press is sent once.
    const auto again = o.resendEvery.count() > 0 ? std::chrono::steady_clock::now() + o.resendEvery : end;
    met = WaitUntil(done, std::chrono::duration_cast<std::chrono::milliseconds>(std::min(again, end) -
                                                                                std::chrono::steady_clock::now()));
    if (std::chrono::steady_clock::now() >= end) break;
  }
  if (!o.release.empty()) SendToWindow(o.release, o.target);
  return met || done();
}

}  // namespace orvtest
