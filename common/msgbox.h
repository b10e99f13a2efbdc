#pragma once
// Message boxes. Under automated tests (VEXTREL_NO_DIALOGS=1) a dialog would block forever on
// a virtual display, so the text goes to standard error instead.
#include <string_view>

namespace orv {

bool DialogsDisabled();

enum class MessageKind { Info, Warning, Error };

// Caption and text are Windows-1251; they are shown (or printed) as UTF-8.
void ShowMessageBox(std::string_view caption, std::string_view text, MessageKind kind = MessageKind::Error);

}  // namespace orv
