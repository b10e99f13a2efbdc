#pragma once
// Keys and clicks sent to a window under the test display with xdotool, and waiting for what they
// do. A busy machine may draw a few frames a second and run its ticks late, so a test never
// trusts a key to act within a fixed time: it sends the key (or holds it) until the program's
// state or picture shows the effect, within a generous deadline, and fails after that.
#include <chrono>
#include <functional>
#include <string>

namespace orvtest {

// The xdotool words that pick the engine's window by its title and give it the focus (an
// unfocused window is paused, and its ticks read no keys).
inline constexpr const char* kEngineWindow = "search --onlyvisible --name Vextrel windowfocus --sync";

// xdotool words for the window the client of the gl tests names in its loop.ready file.
std::string ClientWindow(const std::string& windowId);

// Runs `xdotool <target> <words>`; false when xdotool failed (no such window, or xdotool missing).
bool SendToWindow(const std::string& words, const std::string& target = kEngineWindow);

struct SendUntilOptions {
  std::string target = kEngineWindow;
  // What is sent first; sent again each `resendEvery` while the effect is missing (zero: never,
  // for a key that is held until the effect shows).
  std::string press{};
  std::chrono::milliseconds resendEvery{0};
  // Sent once the effect showed or the deadline passed (the release of a held key).
  std::string release{};
  std::chrono::milliseconds deadline{std::chrono::seconds(60)};
};

// Sends and waits until `done` holds (polled every 100 ms); true when it did before the deadline.
bool SendUntil(const SendUntilOptions& options, const std::function<bool()>& done);

// Waits, without sending anything, until `done` holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(60));

}  // namespace orvtest
