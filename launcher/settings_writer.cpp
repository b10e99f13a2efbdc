#include "launcher/settings_writer.h"

#include <algorithm>

#include "common/numtext.h"
#include "common/paths.h"
#include "launcher/settings_link.h"

namespace orvantis {

void SetSetting(std::string_view name, std::string_view cp1251Text) {
  // A value is one line of the file: a line break inside it (a folder name can hold one)
  // would add lines, that is keys, of its own.
  cp1251Text = cp1251Text.substr(0, cp1251Text.find_first_of("\r\n"));
  for (int i = 1; i <= SettingCount(); ++i)
    if (SettingKey(i) == name) SetSettingValue(i, cp1251Text);
}

void SaveSettings() {
  std::string content;
  for (int i = 1; i <= SettingCount(); ++i) {
    content += SettingKey(i);
    content += '=';
    content += SettingValue(i);
    content += "\r\n";
  }
  auto path = orv::ResolveForWrite("Settings.ini");
  if (!path || !orv::WriteFileAtomically(*path, content))
    throw LauncherError("Cannot write file \"Settings.ini\"; it was left as it was.");
}

std::string FirstField(std::string_view text, char separator) {
  return std::string(text.substr(0, text.find(separator)));
}

bool IsMultipleUnit(int locomotiveType) {
  return locomotiveType == 3154 || locomotiveType == 3159;
}

void ClampWagonTexts(int locomotiveType, std::string& wagons, std::string& withCondition) {
  auto clampText = [](std::string& text, int lo, int hi) {
    int v = orv::LeadingInt(text);
    if (v < lo || v > hi) text = std::to_string(std::clamp(v, lo, hi));
  };
  if (!IsMultipleUnit(locomotiveType)) {
    clampText(wagons, 0, 100);
    return;
  }
  clampText(wagons, 1, 100);
  clampText(withCondition, 0, std::min(10, orv::LeadingInt(wagons)));
}

}  // namespace orvantis
