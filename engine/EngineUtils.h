#pragma once
// Small services every engine module uses: the log writer, the millisecond clock, error boxes, system
// information and screenshots.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace vx {

inline constexpr const char* kEngineLogFile = "Vextrel_Log.txt";

// The line prefix of a log line: "[date|time] ", "[date] ", "[time] " or nothing. Date dd.mm.yyyy, time hh:mm:ss.
std::string LogPrefix(const std::tm& when, bool withDate, bool withTime);

// Appends one line (prefix + text + CR LF) to fileName, creating it when missing or when recreate is set.
// With the Log setting off, lines for the engine's own log file are dropped; other files are always written.
void AddLogLine(std::string_view fileName, std::string_view text, bool withDate, bool withTime, bool recreate);

// A line in the engine log without a prefix (texts are Windows-1251).
void Log(std::string_view text);
// The same with the time (or date and time) in front.
void LogTimed(std::string_view text, bool withDate, bool recreate = false);

// Shows an error box titled "Error" (on standard error under VEXTREL_NO_DIALOGS=1) and logs the text.
void ErrorBoxAndLog(std::string_view text);

// Milliseconds of the monotonic clock as an unsigned 32-bit value; all loop arithmetic on it survives the wrap.
uint32_t EngineClockMs();

// System information for the start-up block.
std::string OsVersionText();   // "major.minor" of the running kernel
std::string CpuBrandText();    // processor brand text, trimmed
uint64_t TotalRamBytes();
uint64_t AvailableRamBytes();
int64_t RamMegabytes(uint64_t bytes);  // round(bytes / 1048576 + 0.4), halves to even
const char* OnOff(bool on);

// Saves the picture on screen as ScreenShot<N>.bmp (smallest free N) in folder (empty: the working folder);
// returns N, or -1 when there is no window to copy from or the file cannot be written.
int32_t TakeScreenshot(std::string_view folder);

// 32-bit Windows bitmap of a bottom-up BGRA pixel block (as OpenGL reads it back).
std::string EncodeBmp32(int32_t width, int32_t height, const uint8_t* bgraBottomUp);

}  // namespace vx
