#pragma once
// The launcher's view of the shared Settings.ini and language-file reader. The launcher keeps
// the reader's item list (it rewrites values in place, never adds or removes items) and reads
// the values the reader derives for the form.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvantis {

// A failure the form shows in a message box; the running handler stops there.
class LauncherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;  // UTF-8 text
};

// Reads "Settings.ini" of the current folder into the item list and then the language file it
// names. Throws LauncherError when either cannot be read (the items read so far stay).
void ReadSettingsFile();

// Loads a language file ("lang\Russian.lng"); throws LauncherError when it cannot be read.
void ReadLanguageFile(std::string_view cp1251Path);

// Language text 1..200 (Windows-1251); empty outside that range or when never read.
std::string LangEntry(int n);

// The item list, 1-based as the reader holds it.
int SettingCount();
std::string SettingKey(int i);
std::string SettingValue(int i);
// Sets the value text of item i and refreshes its numbers as the reader derives them.
void SetSettingValue(int i, std::string_view cp1251Value);

// The last item of that key, as the reader's lookup gives it: empty / 0 when missing.
std::string SettingText(std::string_view key);
std::int32_t SettingInt(std::string_view key);

// Values the reader keeps in variables, with its limits applied.
struct ReaderValues {
  std::int32_t WagonsAmount = 0, WagonsWithCondition = 0, BrakePressureOn100 = 0;
  double Adhesion = 0, CompoundPercent = 0;
  std::int32_t SpeedometerWearFactor = 1, Hour = 0, Minute = 0;
  std::uint16_t ScreenWidth = 0, ScreenHeight = 0, ScreenFrequency = 0, ScreenDepth = 16;
  std::int32_t StartMeter = 0;
  float ChargingPressure = 0;
  std::uint16_t LocomotiveType = 0;
  std::int32_t Route = 0;
  std::string RoutePath;
  bool WeakComputer = false;
  float TMdensity = 0;
  std::string student;
  std::uint8_t FullScreen = 0, NoAir = 0, Winter = 0;
  bool Professional = false, CullFace = false;
};
ReaderValues CurrentReaderValues();

// Forgets everything read (tests start each form from a clean reader).
void ResetSettingsForTests();

}  // namespace orvantis
