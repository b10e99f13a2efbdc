#pragma once
// Registering a unit's panel rows (panel_rows.h) in the shared tables, and the pieces of the ready
// state that the units share. Window thread, at load or from the ready-state dispatcher.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "sim/locos/shared/panel_rows.h"

// The colour key of a row's pictures: 0xff0000 when keyed, none otherwise.
std::int32_t PanelColorKey(bool keyed);

// A pointer to the byte of a circuit element's Potential, for the records that watch a byte.
std::uint8_t* ElementStateByte(std::int8_t& potential);

// The pages in their order; a desk pop-up (plan page 255) takes its file from `numberedFolder`.
void RegisterPanelPages(std::span<const PanelPageRow> pages, const std::string& numberedFolder);

// Registers the control at `initial` and loads (or copies) its position pictures.
void RegisterPanelControl(const PanelControlRow& row, std::int8_t initial);

// Registers the switch and loads (or copies) its pictures; a RandomOpen switch starts at
// position 2 in one load of twenty.
void RegisterPanelSwitchRow(const PanelSwitchRow& row);

// The doors in their order, each with its picture (or the previous door's).
void RegisterPanelDoors(std::span<const PanelDoorRow> doors);

// The breakers in their order, each random start drawn just before its row is registered.
void RegisterPanelBreakers(std::span<const PanelBreakerRow> breakers);

// What a cock's start gives to RegisterAirCock (which turns a draw above 1 and -1 into open).
std::uint8_t PanelCockStartState(PanelCockStart start);
// The cocks in their order, the random generator drawn for each random start.
void RegisterPanelCocks(std::span<const PanelCockRow> cocks);
// The solenoid valves in their order, each own volume set to its row's.
void RegisterPanelValves(std::span<const PanelValveRow> valves);

// The three cocks of the brake pipe: the rear end cock 3 (closed) at (endX, endY), the driver's
// valve isolating cock 1 (closed, on the 3D cab) and the brake-pipe vent cock 2 at (ventX, ventY),
// closed, or open in one load of twenty when `ventOpensAtRandom`; the two icons at `iconScale`.
void RegisterThreeAirCocks(std::int16_t endX, std::int16_t endY, std::int16_t ventX, std::int16_t ventY,
                           double iconScale, bool ventOpensAtRandom);

// Sets a cab control's position across threads (nothing for an unregistered id).
void SetCabControlPosition(std::uint32_t id, std::int8_t position);

// Ready state: every breaker but `keepId` on, then armed (0: all of them).
void ReadyBreakers(std::uint32_t keepId);
// Ready state: every door closed, with its interlock contact closed where the element exists.
void ReadyDoors();
// Ready state: every handbrake released.
void ReleaseHandbrakes();
// Ready state: the brake-pipe vent cock (BrakePipeVentCockId) closed and every handbrake released.
void ReadyVentCockAndHandbrakes();
// Ready state: every air cock open but those of `keep`, then those of `closed` closed.
void ReadyAirCocks(std::initializer_list<std::uint32_t> keep, std::initializer_list<std::uint32_t> closed);
// Ready state: the panel switches on these elements get the position byte `position`.
void SetPanelSwitchPositions(std::initializer_list<std::uint32_t> elements, std::uint8_t position);
