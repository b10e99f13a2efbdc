// The drop-down console: typed commands that call client procedures or set client integers.
#include "engine/Console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/EngineHooks.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

// Keeps the state of a drop-down console and turns characters and key presses into command calls
// or variable changes. ConsoleCharInput edits the line and starts opening or closing;
// ProcessConsole then moves the panel and, on Enter, Tab or Up, executes, completes or recalls a
// line; DrawConsole only reads the result. They share the single Console object, whose Commands
// table is filled by the two Register functions and whose History takes the output. CreateConsole
// has to come first, because character input is ignored until Created is set.
ConsoleState Console;

namespace {

constexpr int kSlideStep = 9;
constexpr int kKeyRepeat = 10;  // a held key acts once the guard has passed this
constexpr uint8_t kEnter = 13, kTab = 9, kUp = 38;
const char* kCmndList = "cmndlist";

// Windows-1251 letters: Latin by ASCII, Cyrillic А..Я / а..я at 0xC0 / 0xE0, Ё / ё at 0xA8 / 0xB8.
uint8_t UpperCp1251(uint8_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0) return c - 32;
  if (c == 0xB8) return 0xA8;
  return c;
}

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(UpperCp1251(static_cast<uint8_t>(c)));
  return out;
}

// Folding never changes the length, so unequal sizes settle the answer before any copy is made.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Upper(a) == Upper(b);
}

// An empty prefix matches nothing, so Tab on an empty line doesn't list the whole table.
bool StartsWithText(const std::string& name, const std::string& prefix) {
  return !prefix.empty() && name.size() >= prefix.size() && Upper(name.substr(0, prefix.size())) == Upper(prefix);
}

// The backquote, the tilde and both cases of Ё, which share a key on Latin and Russian layouts.
// ConsoleCharInput takes them as the toggle, so they can't be typed into a command.
bool IsToggle(uint8_t c) {
  return c == 96 || c == 126 || c == 168 || c == 184;
}

void ListCommands() {
  for (const auto& c : Console.Commands) Console.History.push_back("  >" + c.Name);
}

}  // namespace

// Leaves value untouched when it returns false. The digit check comes first because strtoll would
// accept leading blanks and stop quietly at trailing text, so "12x" would pass as 12.
bool ParseConsoleInteger(const std::string& text, int32_t& value) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would be
  // mistaken for a new one.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Splits at the first blank: "speed 90" gives the name "speed" and the parameter "90", while a
// second blank would stay in the parameter and fail as an integer. Whatever the outcome, the line
// becomes LastLine, so a mistyped command can be recalled with Up and corrected.
void ConsoleExecute() {
  const std::string line = Console.ConsoleLine;
  const size_t blank = line.find(' ');
  const std::string name = line.substr(0, blank);
  const std::string param = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  const TConEntery* found = nullptr;
  for (const auto& c : Console.Commands)
    if (SameText(c.Name, name)) {
      found = &c;
      break;
    }
  if (!found) {
    Console.History.push_back("Unknown command \"" + line + "\"");
  } else if (found->IsProcedure) {
    // Set before the call, because the procedure gets no arguments and fetches its parameter
    // through GetLastComParam.
    Console.LastParam = param;
    // The procedure may register commands itself: call a copy, not into the table.
    const TEngineProc proc = found->Proc;
    if (proc) proc();
  } else {
    const std::string range = std::to_string(found->Min) + " up to " + std::to_string(found->Max) + ".";
    // A value command without a parameter is a question: it reports the value and range and
    // changes nothing.
    if (param.empty()) {
      const int32_t current = found->Variable ? *found->Variable : 0;
      Console.History.push_back(Upper(found->Name) + " current value is " + std::to_string(current) +
                                " value may vary from " + range);
    } else {
      int32_t v = 0;
      if (!ParseConsoleInteger(param, v)) {
        Console.History.push_back("Error, \"" + param + "\" is not a valid integer value!");
      } else if (v >= found->Min && v <= found->Max) {
        if (found->Variable) *found->Variable = v;
        Console.History.push_back(line);
      } else {
        Console.History.push_back("Value may vary from " + range);
      }
    }
  }
  Console.LastLine = line;
  Console.ConsoleLine.clear();
}

// A single match replaces the line with the registered spelling and a blank, ready for a
// parameter. Several are listed and the line stays as it is; none does nothing.
void ConsoleComplete() {
  std::vector<const TConEntery*> matches;
  for (const auto& c : Console.Commands)
    if (StartsWithText(c.Name, Console.ConsoleLine)) matches.push_back(&c);
  if (matches.size() == 1) {
    Console.ConsoleLine = matches[0]->Name + " ";
    return;
  }
  for (const auto* m : matches) Console.History.push_back("  >" + m->Name);
}

void ConsoleCharInput(uint8_t code) {
  if (!Console.Created) return;
  if (IsToggle(code)) {
    if (!Console.Open) {
      Console.Open = true;
      Console.Closing = false;
    } else if (Console.Height >= 0 && Console.Height > Settings.ResY / 3) {
      Console.Closing = true;
    }
    return;
  }
  if (Console.Closing) return;
  if (code == 8) {
    if (!Console.ConsoleLine.empty()) Console.ConsoleLine.pop_back();
    return;
  }
  // Control characters are dropped; Enter and Tab are read as keys in ProcessConsole.
  if (Console.Open && code >= 32) Console.ConsoleLine.push_back(static_cast<char>(code));
}

// Drops the commands too, including the built-in list command, which returns only when
// CreateConsole registers it again.
void ConsoleClearAll() {
  Console.History.clear();
  Console.Commands.clear();
}

}  // namespace vx

using namespace vx;

extern "C" {

void CreateConsole(TFontHandle font, double scale, TTextureHandle background) {
  Console.Created = true;
  Console.Font = font;
  Console.Scale = scale;
  Console.Background = background;
  Console.KeyGuard = 0;
  Console.Height = -1;
  RegisterCommandProcedure(kCmndList, &ListCommands);
  Console.History.push_back(kEngineName);
}

void AddStringToConsole(const char* text) {
  Console.History.push_back(text ? text : "");
}

void ClearConsole() {
  Console.History.clear();
  Console.History.push_back(kEngineBuild);
}

void RegisterCommandProcedure(const char* name, TEngineProc proc) {
  TConEntery e;
  e.Name = name ? name : "";
  e.IsProcedure = true;
  e.Proc = proc;
  Console.Commands.push_back(std::move(e));
}

// Takes max before min. The pointer is kept and written through on later commands, so the variable
// must live as long as its entry. Names aren't checked for duplicates; ConsoleExecute uses the
// earliest.
void RegisterCommandValue(const char* name, int32_t* variable, int32_t max, int32_t min) {
  TConEntery e;
  e.Name = name ? name : "";
  e.Variable = variable;
  e.Max = max;
  e.Min = min;
  Console.Commands.push_back(std::move(e));
}

// The pointer is into LastParam and holds only until the next procedure command changes it.
const char* GetLastComParam() {
  return Console.LastParam.c_str();
}

void ProcessConsole() {
  if (!Console.Open) return;
  ++Console.KeyGuard;
  // Opening finishes within one call, closing takes 9 per call. At ResY 600 the height goes from
  // -1 to 305 at once, then needs 35 calls to reach -10 and count as closed.
  if (!Console.Closing) {
    while (Console.Height < Settings.ResY / 2) Console.Height += kSlideStep;
  } else {
    Console.Height -= kSlideStep;
    if (Console.Height < -2) {
      Console.Open = false;
      Console.Closing = false;
      Console.ConsoleLine.clear();
    }
  }
  // Keeps the counter from growing without end; 14 is still above kKeyRepeat, so a key isn't held
  // back by the wrap.
  if (Console.KeyGuard > 1000) Console.KeyGuard = 14;
  // The three keys share one guard. After any of them acts, the next action comes at the earliest
  // on the eleventh call, which also keeps two keys from acting in the same call.
  if (IsKeyPressed(kEnter) && Console.KeyGuard > kKeyRepeat) {
    Console.KeyGuard = 0;
    if (!Console.ConsoleLine.empty()) ConsoleExecute();
  }
  if (IsKeyPressed(kTab) && Console.KeyGuard > kKeyRepeat) {
    Console.KeyGuard = 0;
    ConsoleComplete();
  }
  if (IsKeyPressed(kUp) && Console.KeyGuard > kKeyRepeat) {
    Console.KeyGuard = 0;
    if (!Console.LastLine.empty()) Console.ConsoleLine = Console.LastLine;
  }
}

void DrawConsole() {
  if (!Console.Open) return;
  const int32_t resX = Settings.ResX;
  const int32_t height = Console.Height;
  // Sample capitals of both alphabets; 217 is Щ in Windows-1251, whose tail reaches below the
  // baseline.
  const char probe[] = {'A', static_cast<char>(217), 'W', 0};
  const int32_t h0 = GetTextHeight(Console.Font, probe, Console.Scale);
  DrawTexture2D(Console.Background, 0, 0, resX, height, 0, 200, Console.Background != 0 ? 0xFFFFFF : 0x080808, 0, 0, 0);
  DrawLine2D(0, height, resX, height, 0xFFFFFF, 150, 1.0, 1);
  const std::string prompt = ">" + Console.ConsoleLine + "_";
  DrawText2D(Console.Font, 2, height - h0 - 4, prompt.c_str(), 0xFFFFFF, 255, Console.Scale);
  // Without a usable font (a missing font file) there is no line height to lay the history out by.
  if (h0 <= 0) return;
  const int32_t count = static_cast<int32_t>(Console.History.size());
  const int32_t visible = static_cast<int32_t>(std::nearbyint(static_cast<double>(height) / h0));
  // Goes one line beyond what fits, so the top edge isn't left bare. With 100 lines, height 305
  // and line height 20, visible is 15 and first is 84.
  const int32_t first = std::max(0, count - visible - 1);
  for (int32_t i = count - 1; i >= first; --i) {
    const char* text = Console.History[i].c_str();
    const int32_t hi = GetTextHeight(Console.Font, text, Console.Scale);
    // count - i is 1 for the newest line, which leaves room for the prompt below it. At height 305
    // and line height 20 the prompt is at 281, the newest line at 259 and the one before at 239.
    DrawText2D(Console.Font, 2, height - (hi + (count - i) * hi + 6), text, 0xFFFFFF, 255, Console.Scale);
  }
}

}  // extern "C"
