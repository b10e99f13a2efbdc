#pragma once
// Settings.ini, the language file and the small text helpers every file loader uses.
// Shared with the launcher, so nothing here calls the engine.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One line of Settings.ini.
struct TSettingsItem {
  std::string Key;            // text before the first "=", at most SettingsKeyMaxLength bytes
  std::string Value;          // text after that "=" up to the first blank, at most SettingsValueMaxLength
  std::int32_t IntValue = 0;  // leading integer of Value ("2.5" -> 2, "12abc" -> 12), else 0
  double FloatValue = 0.0;    // Value as a "." decimal number, 0 when it is not one
};

inline constexpr std::size_t SettingsKeyMaxLength = 25;
inline constexpr std::size_t SettingsValueMaxLength = 50;
inline constexpr std::size_t LanguagePathMaxLength = 55;
inline constexpr int LangTextMax = 200;

// Thrown when Settings.ini or the language file cannot be read: start-up cannot go on
// without them. what() names the file.
class SettingsFileError : public std::runtime_error {
 public:
  SettingsFileError(const std::string& fileName, const std::string& reason);
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
};

// Items in file order, 1-based; element 0 stays all-zero. Every line is an item, empty ones too.
extern std::vector<TSettingsItem> SettingsItems;
extern std::uint16_t SettingsItemCount;

// Language texts by entry number 1..200 (element 0 unused); entries not read keep their text.
extern std::array<std::string, LangTextMax + 1> LangText;
extern std::int16_t LangTextCount;

// Separators of every number and time of day the programs format: always ".".
inline char DecimalSeparator = '.';
inline char TimeSeparator = '.';

// ---- Settings globals (read by LoadSettings in this order) ----
extern std::int32_t WagonsAmount;
extern std::int32_t WagonsWithCondition;
extern std::int32_t BrakePressureOn100;
extern double Adhesion;
extern double CompoundPercent;
extern double CastIronShoeShare;            // 1 - CompoundPercent
extern std::int32_t WheelDiametr;           // millimetres; below 1 becomes 1200
extern double WheelFactor;                  // scales speed and forces by the wheel size
extern std::int32_t SpeedometerWearFactor;  // at least 1
extern std::int32_t Hour;
extern std::int32_t Minute;
extern double SimClock;  // simulated time of day in seconds
extern std::uint16_t ScreenWidth;
extern std::uint16_t ScreenHeight;
extern std::uint16_t ScreenFrequency;
extern std::uint16_t ScreenDepth;  // 16 or 32
extern std::int32_t StartMeter;
extern float ChargingPressure;
extern std::uint16_t LocomotiveType;
extern std::int32_t Route;     // 1 forward (route1), 2 back (route2)
extern std::string RoutePath;  // folder under "routes\"
extern bool WeakComputer;
extern float TMdensity;
extern std::uint8_t scenery;
extern std::string student;
extern std::uint8_t FullScreen;  // full screen only when exactly 1
extern std::uint8_t NoAir;
extern std::string SceneryName;
extern bool MultiPlayer;
extern bool Professional;
extern bool CullFaceEnabled;
extern std::uint8_t Winter;

// ---- Settings globals set from their keys by the program start-up ----
extern std::uint8_t IsWriteStrip;  // "IsWriteStrip" = 1
extern std::uint8_t Freight;       // "Freight": 0 passenger, 1 freight
extern std::int32_t TrainMass;     // "FreightWeight", or WagonsAmount x 60

// Reads Settings.ini from the working folder, sets the globals above and loads the language
// file named by "Lang". Throws SettingsFileError when either file cannot be read.
void LoadSettings();

// Copy of the last item whose Key equals name exactly; an all-empty item when there is none.
TSettingsItem GetSetting(std::string_view name);

// Fills LangText and LangTextCount. Throws SettingsFileError when the file cannot be read.
void LoadLanguageFile(std::string_view path);

// ---- Text helpers: positions are 1-based; none of them fails ----

// Position of ch at or after start (indexes below 1 are passed over); 0 when there is none.
std::uint16_t PosFrom(std::string_view text, char ch, std::uint16_t start);
// Characters from index up to the next separator or the end; index is left one past the
// separator (or one past the end).
std::string NextField(std::string_view text, char separator, std::int32_t& index);
// As NextField, stopping at whichever separator comes first.
std::string NextFieldEither(std::string_view text, char separator1, char separator2, std::int32_t& index);
// Characters from start up to the next separator or the end.
std::string FieldFrom(std::string_view text, char separator, std::uint16_t start);
// The leading integer of the text (leading blanks skipped): "2.5" -> 2, "12abc" -> 12, else 0.
std::int32_t StrToIntVal(std::string_view text);
// Time of day of a date-time value (days, fraction = time) as "H.MM"; negative values as
// their absolute value.
std::string TimeToStrDot(double dateTime);
// True when the name is not empty and the file can be opened for reading.
bool CanOpenFile(std::string_view fileName);
