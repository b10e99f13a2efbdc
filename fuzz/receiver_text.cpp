// Texts the external receiver program puts on the clipboard, as the receiver link takes them in
// (with a stand-in for the window lookup and the clipboard).
#include "fuzz/support.h"
#include "sim/main/receiver_link.h"

namespace {
std::string g_clipboard;
bool Found() {
  return true;
}
bool Read(std::string& text) {
  text = g_clipboard;
  return true;
}
bool Write(std::string_view text) {
  g_clipboard = std::string(text);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  ReceiverPlatform = TReceiverPlatform{&Found, &Read, &Write};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetReceiverLink();
  // Each part is one message; the reply written back stands on the clipboard between them.
  for (const std::string& part : orvfuzz::Parts(data, size, 4)) {
    g_clipboard = part;
    UpdateReceiverLink();
    const std::string text = ReceiverText.Get();
    (void)TextCopy(text, 3, 8);
    (void)TextCopy(text, text.size(), 4);
  }
  return 0;
}
