/*
 * Looks up language texts by number; LangTextMax itself is still valid.
 */
#include "sim/main/hud_format.h"

#include "sim/core/settings.h"

namespace hud {

std::string Lang(int entry) {
  return (entry >= 0 && entry <= LangTextMax) ? LangText[entry] : std::string();
}

}  // namespace hud
