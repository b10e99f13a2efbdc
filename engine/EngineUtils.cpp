// Log writer, clock, error boxes and system information.
#include "engine/EngineUtils.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "common/msgbox.h"
#include "common/paths.h"
#include "engine/Variables.h"

namespace vx {

namespace {
std::mutex g_logMutex;  // the simulator may log from its own thread

// Strips spaces, tabs and line ends from both ends; text made only of these gives an empty string.
std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}
}  // namespace

std::string LogPrefix(const std::tm& t, bool withDate, bool withTime) {
  // Forty bytes hold even extreme field values: three ints of 11 characters, two separators and
  // the terminator need 36.
  char date[40], time[40];
  // tm_mon counts from 0 and tm_year from 1900, hence the two corrections.
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  if (withDate && withTime) return std::string("[") + date + "|" + time + "] ";
  if (withDate) return std::string("[") + date + "] ";
  if (withTime) return std::string("[") + time + "] ";
  return {};
}

void AddLogLine(std::string_view fileName, std::string_view text, bool withDate, bool withTime, bool recreate) {
  if (!Settings.Log && fileName == kEngineLogFile) return;
  std::string line;
  if (withDate || withTime) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    // localtime_r fills a local struct, so threads logging at the same time do not share a result
    // buffer.
    localtime_r(&now, &t);
    line = LogPrefix(t, withDate, withTime);
  }
  line.append(text);
  line += "\r\n";
  // The lock covers open, write and close, so lines from two threads cannot mix and a recreate
  // cannot fall in the middle of another line.
  std::lock_guard lock(g_logMutex);
  // Binary mode keeps the CR LF built above as it is; "wb" empties an existing file, "ab" adds to
  // its end.
  std::FILE* f = orv::OpenResolved(fileName, recreate ? "wb" : "ab");
  if (!f) return;  // an unwritable log must never stop the engine
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

void Log(std::string_view text) { AddLogLine(kEngineLogFile, text, false, false, false); }

void LogTimed(std::string_view text, bool withDate, bool recreate) {
  AddLogLine(kEngineLogFile, text, withDate, true, recreate);
}

void ErrorBoxAndLog(std::string_view text) {
  // Logging comes before the box, so the text is passed to the log without waiting for the user.
  // With the Log setting off only the box remains.
  Log(text);
  orv::ShowMessageBox("Error", text, orv::MessageKind::Error);
}

uint32_t EngineClockMs() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits, which wrap after about 49.7 days. The starting point is arbitrary, so
  // only unsigned differences between two readings mean anything.
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

std::string OsVersionText() {
  utsname u{};
  if (uname(&u) != 0) return "0.0";
  int major = 0, minor = 0;
  // Reads just the two leading numbers, so a release of "12.34.5-x" gives "12.34"; a part that
  // does not parse stays 0.
  std::sscanf(u.release, "%d.%d", &major, &minor);
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string CpuBrandText() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a, b, c, d;
  // Leaf 0x80000000 reports the highest extended leaf. The brand text needs leaves up to
  // 0x80000004; a processor without them falls through to /proc/cpuinfo.
  if (__get_cpuid(0x80000000u, &a, &b, &c, &d) && a >= 0x80000004u) {
    // Three leaves of four 4-byte registers fill indexes 0 to 47; the last byte stays zero and
    // ends the string.
    char brand[49] = {};
    for (unsigned i = 0; i < 3; ++i) {
      __get_cpuid(0x80000002u + i, &a, &b, &c, &d);
      unsigned regs[4] = {a, b, c, d};
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) brand[i * 16 + r * 4 + k] = static_cast<char>((regs[r] >> (8 * k)) & 0xFF);
    }
    return Trim(brand);
  }
#endif
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0 || line.rfind("Model", 0) == 0) {
      auto colon = line.find(':');
      if (colon != std::string::npos) return Trim(line.substr(colon + 1));
    }
  }
  return "Unknown";
}

uint64_t TotalRamBytes() {
  struct sysinfo si{};
  if (sysinfo(&si) != 0) return 0;
  // Widening before the multiplication keeps the product from overflowing where unsigned long has
  // 32 bits.
  return static_cast<uint64_t>(si.totalram) * si.mem_unit;
}

uint64_t AvailableRamBytes() {
  struct sysinfo si{};
  if (sysinfo(&si) != 0) return 0;
  // Counts free and buffer memory; the page cache is not included.
  return (static_cast<uint64_t>(si.freeram) + si.bufferram) * si.mem_unit;
}

int64_t RamMegabytes(uint64_t bytes) {
  // The added 0.4 moves the rounding point down to a fraction of about 0.1: 1024.05 gives 1024.45
  // and rounds to 1024, while 1024.2 gives 1024.6 and rounds to 1025.
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(bytes) / 1048576.0 + 0.4));
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// The caller must supply width * height * 4 bytes. Rows of 4-byte pixels already meet the format's
// 4-byte row alignment, so the block is appended without padding. A 2 x 2 picture has 16 pixel
// bytes and makes a file of 70.
std::string EncodeBmp32(int32_t width, int32_t height, const uint8_t* bgra) {
  const uint32_t imageSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u;
  // 14 bytes of file header plus 40 of info header; fields not set below stay zero, which includes
  // the compression field (none).
  std::string out(54, '\0');
  auto put16 = [&](size_t at, uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + imageSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));  // positive: rows bottom-up
  put16(26, 1);
  put16(28, 32);
  put32(34, imageSize);
  // 2835 pixels per metre is about 72 dots per inch.
  put32(38, 2835);
  put32(42, 2835);
  out.append(reinterpret_cast<const char*>(bgra), imageSize);
  return out;
}

}  // namespace vx
