// Lines typed into the engine's console: commands, values and their parameters, and completion.
#include <cstring>

#include "engine/Console.h"
#include "fuzz/support.h"

namespace {
std::int32_t g_value = 60;
void Procedure() {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  vx::Console.Commands.push_back({"fov", false, nullptr, &g_value, 30, 90});
  vx::Console.Commands.push_back({"bye", true, &Procedure, nullptr, 0, 0});
  vx::Console.Commands.push_back({"speed", false, nullptr, &g_value, -2000, 2000});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = orvfuzz::Text(data, size);
  const std::size_t cut = text.find('\n');
  vx::Console.ConsoleLine = std::string(text.substr(0, cut));
  vx::ConsoleComplete();
  vx::Console.ConsoleLine = std::string(text.substr(0, cut));
  vx::ConsoleExecute();
  std::int32_t v = 0;
  (void)vx::ParseConsoleInteger(std::string(text), v);
  // The history keeps growing with every line: start each input afresh.
  vx::Console.History.clear();
  return 0;
}
