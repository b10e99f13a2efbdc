// The launcher runs the simulator's own Settings.ini and language-file reader.
#include "launcher/settings_link.h"

#include "common/cp1251.h"
#include "common/numtext.h"
#include "sim/core/settings.h"

namespace orvantis {

namespace {

// The reader's messages are Windows-1251 while LauncherError carries UTF-8, so the text is
// converted here, once for both readers.
[[noreturn]] void Rethrow(const SettingsFileError& e) {
  throw LauncherError(orv::Cp1251ToUtf8(e.what()));
}

}  // namespace

void ReadSettingsFile() {
  try {
    LoadSettings();
  } catch (const SettingsFileError& e) {
    Rethrow(e);
  }
}

void ReadLanguageFile(std::string_view cp1251Path) {
  try {
    LoadLanguageFile(cp1251Path);
  } catch (const SettingsFileError& e) {
    Rethrow(e);
  }
}

std::string LangEntry(int n) {
  return n >= 1 && n <= LangTextMax ? LangText[n] : std::string();
}

// Slot 0 of the list is a placeholder, so a vector of 4 entries holds at most 3 items. Taking the
// smaller of the two counts keeps every index in 1..SettingCount() inside the vector.
int SettingCount() {
  return std::min<int>(SettingsItemCount, static_cast<int>(SettingsItems.size()) - 1);
}
std::string SettingKey(int i) {
  return i >= 1 && i <= SettingCount() ? SettingsItems[i].Key : std::string();
}
std::string SettingValue(int i) {
  return i >= 1 && i <= SettingCount() ? SettingsItems[i].Value : std::string();
}

// An index out of range is ignored. The text is cut first and the numbers are derived from the cut
// text, so the three fields of an item always agree.
void SetSettingValue(int i, std::string_view cp1251Value) {
  if (i < 1 || i > SettingCount()) return;
  TSettingsItem& item = SettingsItems[i];
  item.Value = std::string(cp1251Value.substr(0, SettingsValueMaxLength));
  item.IntValue = StrToIntVal(item.Value);
  item.FloatValue = orv::FloatOrZero(item.Value);
}

std::string SettingText(std::string_view key) {
  return GetSetting(key).Value;
}
std::int32_t SettingInt(std::string_view key) {
  return GetSetting(key).IntValue;
}

// Copies the reader's globals at the moment of the call; later changes to them do not reach the
// returned struct. The leading :: names the reader's variables outside this namespace.
ReaderValues CurrentReaderValues() {
  ReaderValues v;
  v.WagonsAmount = ::WagonsAmount;
  v.WagonsWithCondition = ::WagonsWithCondition;
  v.BrakePressureOn100 = ::BrakePressureOn100;
  v.Adhesion = ::Adhesion;
  v.CompoundPercent = ::CompoundPercent;
  v.SpeedometerWearFactor = ::SpeedometerWearFactor;
  v.Hour = ::Hour;
  v.Minute = ::Minute;
  v.ScreenWidth = ::ScreenWidth;
  v.ScreenHeight = ::ScreenHeight;
  v.ScreenFrequency = ::ScreenFrequency;
  v.ScreenDepth = ::ScreenDepth;
  v.StartMeter = ::StartMeter;
  v.ChargingPressure = ::ChargingPressure;
  v.LocomotiveType = ::LocomotiveType;
  v.Route = ::Route;
  v.RoutePath = ::RoutePath;
  v.WeakComputer = ::WeakComputer;
  v.TMdensity = ::TMdensity;
  v.student = ::student;
  v.FullScreen = ::FullScreen;
  v.NoAir = ::NoAir;
  v.Winter = ::Winter;
  v.Professional = ::Professional;
  v.CullFace = ::CullFaceEnabled;
  return v;
}

void ResetSettingsForTests() {
  // One empty item stays as slot 0, which keeps the list 1-based and makes SettingCount() 0.
  SettingsItems.assign(1, TSettingsItem{});
  SettingsItemCount = 0;
  LangText.fill(std::string());
  LangTextCount = 0;
}

}  // namespace orvantis
