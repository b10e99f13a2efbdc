#pragma once
// Reads the panel pages of the unit just loaded out of the simulator's shared tables.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tools/pagelayout/page_layout.h"

namespace pagelayout {

// What a picture handle of the tables stands for: the file it was loaded from (empty: unknown)
// and its size in pixels (0 × 0: unknown, the reader of the layout finds it from the file).
struct Picture {
  std::string File;
  int Width = 0, Height = 0;
};
using PictureLookup = std::function<Picture(std::uint16_t handle)>;

// The loads draw some starts and the elements of dead terminal pins at random (and reseed the
// generator from the clock): from now on every draw follows one fixed sequence, so that every
// reader of a unit's layout gets the same pins' numbers.
void RepeatableDraws();

// The zone of its diagrams that a unit's circuit description declares each element drawn in (the
// element's first `zone="…"`, UTF-8), the description it builds on (`base`) included. Empty when
// the file cannot be read or names no zone.
using DeclaredZones = std::map<std::uint32_t, std::string>;
DeclaredZones ReadDeclaredZones(const std::filesystem::path& description);
// The circuit description of the unit in the folder (sim/locos/<folder>/<folder>.topo).
std::filesystem::path DescriptionOf(const std::filesystem::path& unitsFolder, std::string_view folder);

// Every page and every element of a page that the tables hold now, in table order; the devices
// named by their elements' declared zones.
Layout Collect(std::uint16_t typeCode, const PictureLookup& picture, const DeclaredZones& declared = {});

}  // namespace pagelayout
