#pragma once
// The builders the two multiple units' demo files share (ed4m.cpp): the cab room and desk, the
// gauges, handles, lamp board and instrument light of the ED4M's second layout (the ED9M's cab),
// the cars, textures and sounds.
#include "tools/demoworld/unit_kit.h"

namespace demoworld::emu {

using kit::At;
// `second`: the desk of the second layout, recessed round its safety device.
kit::Cab MakeCab(kit::Texture& texture, bool second);
// `second`: the second layout; `ed9m`: the ED9M's places within it.
void WriteGauges(kit::UnitFiles& files, kit::Cab& cab, bool second, bool ed9m);
void WriteHandles(kit::UnitFiles& files, kit::Cab& cab, bool second);
// The lamp models go to `files` (none for the ED9M, which has none).
void WriteLampBoard(kit::UnitFiles* files, kit::Cab& cab, bool second);
void WriteInstrumentLight(kit::UnitFiles& files, bool second);
// The head, trailer, motor and tail cars, the glow and the timetable, the four textures and the
// sounds (the switch click only where the unit has one).
void WriteCarsAndSounds(kit::UnitFiles& files, kit::Texture& texture, bool clickSound);

}  // namespace demoworld::emu
