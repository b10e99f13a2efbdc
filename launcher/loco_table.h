#pragma once
// The locomotives the launcher knows: the name the list shows, the type code written to
// Settings.ini, the logo picture, the folder whose sub-folders are the locomotive numbers and
// the default wheel diameter.
#include <array>
#include <cstdint>
#include <string_view>

namespace orvantis {

struct LocoRow {
  std::string_view name;
  std::uint16_t code;
  std::string_view logo;
  std::string_view numbersFolder;
  int wheelDiameter;
};

extern const std::array<LocoRow, 16> LocoNameTable;

const LocoRow* FindLocoByCode(int code);
const LocoRow* FindLocoByName(std::string_view name);

}  // namespace orvantis
