/*
 * Appends a fixed list of named events, each with two key numbers, to the shared event list at
 * start-up. The rows sit in a constant array that is built at compile time, and FillEventTable
 * walks it from first to last, passing each row to AddTriggerEvent. An event is known elsewhere by
 * its row number, so control flow here is nothing but order: a row inserted, removed or moved in
 * the middle renumbers the events behind it. New rows therefore belong at the end, together with a
 * new EventTableRowCount.
 */
#include "sim/world/event_table.h"

#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

// One row as written in the table. Name views a string literal, which lives as long as the
// program, so the row owns nothing and needs no clean-up.
struct EventRow {
  std::string_view Name;
  // The braces in the table refuse a constant that does not fit in 8 bits, so a key number above
  // 255 stops the build. Several rows share the pair 0, 0, so a pair does not identify an event.
  std::uint8_t Key1, Key2;  // stored with the row; no input is bound to them
};

// Row n of the table is element n - 1.
constexpr EventRow kEventRows[] = {
    {"strelka", 49, 50},              // 1
    {"ks_rock", 49, 51},              // 2
    {"rail_1500", 49, 52},            // 3
    {"rail_750", 17, 52},             // 4
    {"V_KS_down", 17, 53},            // 5
    {"V_KS_up", 17, 54},              // 6
    {"avto", 49, 55},                 // 7
    {"human", 49, 56},                // 8
    {"puteec", 17, 56},               // 9
    {"wagon_1500", 49, 57},           // 10
    {"wagon_750", 17, 57},            // 11
    {"yellow_board", 49, 48},         // 12
    {"nachalo", 49, 189},             // 13
    {"konec", 49, 187},               // 14
    {"ponab", 49, 220},               // 15
    {"no_signal", 50, 51},            // 16
    {"signal_red", 0, 0},             // 17
    {"signal_yellow", 0, 0},          // 18
    {"signal_green", 0, 0},           // 19
    {"epk", 50, 220},                 // 20
    {"no_code", 0, 0},                // 21
    {"code_red", 0, 0},               // 22
    {"code_yellow", 0, 0},            // 23
    {"code_green", 0, 0},             // 24
    {"kran_over_reduktor", 51, 52},   // 25
    {"kran_slow_down_p", 51, 53},     // 26
    {"kran_quick_down_p", 51, 54},    // 27
    {"brake_release", 51, 55},        // 28
    {"ept_down", 51, 56},             // 29
    {"brake_wags", 51, 57},           // 30
    {"konc_kran", 51, 48},            // 31
    {"low_brake_pressure", 51, 189},  // 32
    {"fog-", 52, 54},                 // 33
    {"fog+", 52, 53},                 // 34
    {"adhesion", 52, 55},             // 35
    {"tolk_nz", 52, 56},              // 36
    {"tolk_vp", 52, 57},              // 37
    {"bok_tolk", 52, 48},             // 38
    {"reset_traffic", 53, 54},        // 39
    {"traffic_speed+20", 53, 55},     // 40
    {"traffic_speed-20", 53, 56},     // 41
    {"traf_iskrenie", 53, 57},        // 42
    {"mvps_navstrechu", 53, 48},      // 43
    {"td_prig_down_up", 53, 189},     // 44
    {"tp_down", 53, 187},             // 45
    {"tp_up", 53, 220},               // 46
    {"petarda", 54, 55},              // 47
    {"signalist_yel_fl", 54, 56},     // 48
    {"signalist_red_fl", 54, 57},     // 49
    {"signalist_stop", 54, 48},       // 50
    {"signal_white", 0, 0},           // 51
    {"polzun", 54, 187},              // 52
    {"privod_skor", 54, 220},         // 53
    {"ugol_ogr", 55, 56},             // 54
    {"ugol", 55, 57},                 // 55
    {"ugol_sosed", 55, 48},           // 56
    {"enter_signal", 55, 189},        // 57
    {"exit_signal", 55, 187},         // 58
    {"abnormal_signal", 55, 220},     // 59
    {"poezd_iskren", 56, 57},         // 60
    {"rain -", 56, 48},               // 61
    {"rain +", 56, 189},              // 62
    {"tp1 propyl", 56, 187},          // 63
    {"tp2 propyl", 56, 220},          // 64
    {"perekos opor", 57, 48},         // 65
    {"priglasitelniy", 57, 189},      // 66
    {"znak_svistok", 57, 187},        // 67
    {"runaway_wagons", 57, 220},      // 68
    {"udalenie", 48, 189},            // 69
    {"probka_TM", 48, 187},           // 70
    {"zagraditelniy", 48, 220},       // 71
    {"norm svetofor", 0, 0},          // 72
    {"norm alsn", 0, 0},              // 73
    {"kran_over_zolotnik", 0, 0},     // 74
    {"KS_null", 0, 0},                // 75
    {"rout signal", 0, 0},            // 76
};
// Ties the array to the count in the header: a row added or dropped on one side only stops the
// build. Two swapped rows still pass, as only the length is compared.
static_assert(std::size(kEventRows) == EventTableRowCount);

}  // namespace

void FillEventTable() {
  // The array order becomes the append order, so "epk" goes in as the twentieth row. Nothing here
  // looks for rows already present, so a second call would append the whole set again.
  for (const EventRow& row : kEventRows) AddTriggerEvent(row.Name, row.Key1, row.Key2);
}
