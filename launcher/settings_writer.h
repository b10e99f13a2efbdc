#pragma once
// The writing side of Settings.ini: values go into the items the file already holds (never
// added), and the file is rewritten whole in the items' order.
#include <string>
#include <string_view>

namespace orvantis {

// Gives every item of that exact name the text (up to a line break, cut to 50 characters);
// unknown names are ignored.
void SetSetting(std::string_view name, std::string_view cp1251Text);

// Rewrites "Settings.ini" in the current folder: "name=value" lines, CR LF, Windows-1251.
// The new file replaces the old one only once it is written completely; throws LauncherError.
void SaveSettings();

// The text up to, not including, the first separator; the whole text without one.
std::string FirstField(std::string_view text, char separator);

// The wagon counts the simulator's tables take: locomotives 0..100 wagons; the multiple units
// 1..100 cars with 0..10 motor cars, never more motor cars than cars. A typed text whose number
// lies within the limits is kept as typed; otherwise the nearest limit is written.
void ClampWagonTexts(int locomotiveType, std::string& wagons, std::string& withCondition);

bool IsMultipleUnit(int locomotiveType);

}  // namespace orvantis
