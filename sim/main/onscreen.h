#pragma once
// The texts and panels of the frame's 2D layer besides the head-up display and the cab pages:
// the tuning value at the mouse, the scenario briefing or the station timetable with delays, the
// heating elements' temperatures, the message in the middle of the screen, the driving score, the
// pause menu with its option states, the loading progress and the network lines.
#include <cstdint>
#include <string>

// Left edge of the timetable's time columns; it only ever moves right during a run.
inline std::int32_t StationColumnX = 0;
// Text scale of the message in the middle of the screen.
inline float MessageScale = 0.75f;

// Common texture slot of the briefing's paper.
inline constexpr int PaperTexture = 50;

// The frame's 2D layer, in the order the frame calls them.
void DrawParameterBox();          // HudMode 1..6: "ConX=" .. "ConC=" at the mouse
void DrawInfoPanel();             // briefing (BriefingMode 1) or timetable (2, not while HudCompact)
void DrawThermalTemperatures();   // on a 2D page with the information panel on
void DrawScreenMessage();         // the message in the middle of the screen
void DrawScore();                 // the score and its last change, at the top right
void DrawPauseMenuWithOptions();  // MenuState 1: option states, then the menu
void DrawLoadingProgress();       // while the world loads: the percentage and the missing files
void DrawNetworkLines();          // multiplayer lines, the network log and the version text

// A timetable time (date-time value) as "H.MM"; a difference as the time of its absolute value.
std::string TimetableTime(double dateTime);
// The delay column of a station: "+" late (red), "-" early (yellow), empty when on time or when
// either time is missing.
struct TStationDelay {
  std::string Text;
  std::uint32_t Colour = 0;
};
TStationDelay StationDelay(double departure, double actualDeparture);
