#pragma once
// The link to the external receiver program: while a top-level window titled "ORVSReceiver"
// exists, the text the receiver put on the clipboard is taken when it carries a mode code ("d9",
// "k2", "kz") and is longer than 10 characters, and the clipboard is then given the simulator's
// reply. Texts are Windows-1251 inside and UTF-8 on the clipboard. Window thread, ten times a
// second; the units read the results from both threads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/core/shared_text.h"

// 1 while the receiver window was found by the last call.
inline std::atomic<std::uint8_t> ReceiverPresent{0};
// Mode code of the last accepted message: "", "d9", "k2" or "kz".
inline SharedText ReceiverMode;
// The whole last accepted message, mode code included (Windows-1251).
inline SharedText ReceiverText;
// The simulator's reply, built by the units (Windows-1251); an empty reply is written too.
inline SharedText ReceiverReply;

// Longest message accepted, in characters: the receiver's texts are short, and anything longer
// is not a message of the receiver.
inline constexpr std::size_t ReceiverTextMaxLength = 1024;

void UpdateReceiverLink();

// Whether a top-level window titled "ORVSReceiver" exists now (the 2TE10U unit asks at its load).
bool ReceiverWindowExists();

// Characters `first` (1-based) .. first + count - 1 of a text, cut at its end: empty when
// `first` lies outside it. The units take the fields of a received message with it.
std::string TextCopy(std::string_view text, std::size_t first, std::size_t count);

// Clipboard and window operations of the link; the program uses the X11 window list of the
// display SDL uses and the SDL clipboard. Tests replace them.
struct TReceiverPlatform {
  bool (*FindReceiverWindow)();
  // The clipboard's text in Windows-1251 ("" when it holds no text); false when it cannot be read.
  bool (*ReadClipboard)(std::string& text);
  // Replaces the clipboard's contents by the text (Windows-1251); false when that fails.
  bool (*WriteClipboard)(std::string_view text);
};
extern TReceiverPlatform ReceiverPlatform;
// The program's own platform operations (for restoring ReceiverPlatform in tests).
TReceiverPlatform SystemReceiverPlatform();

// Forgets the accepted message, the reply and the window found (tests).
void ResetReceiverLink();
