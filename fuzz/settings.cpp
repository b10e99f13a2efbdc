// Settings.ini and the language file it names, read by the simulator's reader (the launcher reads
// them with the same code). Parts: Settings.ini, then the language file.
#include "sim/core/settings.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = orvfuzz::Parts(data, size, 2);
  orvfuzz::WriteFile("Settings.ini", parts[0]);
  orvfuzz::WriteFile("lang/f.lng", parts.size() > 1 ? parts[1] : parts[0]);
  try {
    LoadSettings();
  } catch (const SettingsFileError&) {
  }
  LoadLanguageFile("lang\\f.lng");
  (void)GetSetting("Lang");
  return 0;
}
