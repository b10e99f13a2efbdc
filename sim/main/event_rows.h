#pragma once
// Instructor-event rows the process tick reads or writes, by name; the accessors are in
// sim/core/cab_tables.h.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sim/core/cab_tables.h"

// Rows the process tick reads or writes (the row number is the event's code).
inline constexpr int EventNoCode = 21;      // "no_code"
inline constexpr int EventCodeRed = 22;     // "code_red"
inline constexpr int EventCodeYellow = 23;  // "code_yellow"
inline constexpr int EventCodeGreen = 24;   // "code_green"
inline constexpr int EventJoltDown = 36;    // "tolk_nz"
inline constexpr int EventJoltUp = 37;      // "tolk_vp"
inline constexpr int EventJoltSide = 38;    // "bok_tolk"


// Rows of the instructor's keypad codes, their effects, the traffic trains and the scenario
// events.
inline constexpr int EventStrelka = 1;              // "strelka": side track at the next switch
inline constexpr int EventRail1500 = 3;             // "rail_1500"
inline constexpr int EventRail750 = 4;              // "rail_750"
inline constexpr int EventVoltageDown = 5;          // "V_KS_down"
inline constexpr int EventVoltageUp = 6;            // "V_KS_up"
inline constexpr int EventCrossingCar = 7;          // "avto": the car stops on the crossing
inline constexpr int EventTrackWorker = 9;          // "puteec"
inline constexpr int EventNoSignal = 16;            // "no_signal"
inline constexpr int EventSignalRed = 17;           // "signal_red"
inline constexpr int EventSignalYellow = 18;        // "signal_yellow"
inline constexpr int EventSignalGreen = 19;         // "signal_green"
inline constexpr int EventPipeSlowLeak = 26;        // "kran_slow_down_p"
inline constexpr int EventPipeQuickLeak = 27;       // "kran_quick_down_p"
inline constexpr int EventBrakeRelease = 28;        // "brake_release"
inline constexpr int EventEptFailure = 29;          // "ept_down"
inline constexpr int EventEndCockClosed = 31;       // "konc_kran"
inline constexpr int EventLowBrakePressure = 32;    // "low_brake_pressure"
inline constexpr int EventFogLess = 33;             // "fog-"
inline constexpr int EventFogMore = 34;             // "fog+"
inline constexpr int EventAdhesion = 35;            // "adhesion"
inline constexpr int EventResetTraffic = 39;        // "reset_traffic"
inline constexpr int EventTrafficFaster = 40;       // "traffic_speed+20"
inline constexpr int EventTrafficSlower = 41;       // "traffic_speed-20"
inline constexpr int EventOncomingTrain = 43;       // "mvps_navstrechu": 1 start, 2 running
inline constexpr int EventSignalWhite = 51;         // "signal_white"
inline constexpr int EventVoiceMessage = 54;        // "ugol_ogr"
inline constexpr int EventCoal = 55;                // "ugol"
inline constexpr int EventEnterSignal = 57;         // "enter_signal"
inline constexpr int EventStartExitSignal = 58;     // "exit_signal"
inline constexpr int EventSparkingTrain = 60;       // "poezd_iskren"
inline constexpr int EventRainLess = 61;            // "rain -"
inline constexpr int EventRainMore = 62;            // "rain +"
inline constexpr int EventPantograph1Worn = 63;     // "tp1 propyl"
inline constexpr int EventPantograph2Worn = 64;     // "tp2 propyl"
inline constexpr int EventInvitationSignal = 66;    // "priglasitelniy"
inline constexpr int EventRunawayWagons = 68;       // "runaway_wagons": 1 start, 2 running
inline constexpr int EventTrafficAway = 69;         // "udalenie"
inline constexpr int EventNormalSignals = 72;       // "norm svetofor"
inline constexpr int EventNormalCabCode = 73;       // "norm alsn"
