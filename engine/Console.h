#pragma once
// The drop-down console: history, command table, the typed line and its slide state. The exports
// live in Console.cpp; the state and the steps are here so the unit tests can drive them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/include/vextrel_exports.h"

namespace vx {

struct TConEntery {
  std::string Name;
  bool IsProcedure = false;
  TEngineProc Proc = nullptr;
  int32_t* Variable = nullptr;
  int32_t Min = 0, Max = 0;
};

struct ConsoleState {
  std::vector<std::string> History;  // oldest first
  std::vector<TConEntery> Commands;  // registration order; the first match wins
  std::string ConsoleLine, LastLine, LastParam;
  bool Created = false, Open = false, Closing = false;
  int32_t Height = -1;
  int32_t KeyGuard = 0;
  TFontHandle Font = 0;
  double Scale = 1.0;
  TTextureHandle Background = 0;
};
extern ConsoleState Console;

// Runs the typed line (Enter) and completes it (Tab).
void ConsoleExecute();
void ConsoleComplete();

// A whole-text decimal integer with an optional sign, within 32 bits.
bool ParseConsoleInteger(const std::string& text, int32_t& value);

}  // namespace vx
