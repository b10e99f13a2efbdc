/*
 * Holds the launcher's fixed locomotive list and looks rows up in it by type code or by name. Both
 * lookups return a pointer into the constant table, so callers never free it and must handle a
 * null result.
 */
#include "launcher/loco_table.h"

namespace orvantis {

const std::array<LocoRow, 16> LocoNameTable = {{
    {"CHS4", 523, "logo_chs4.jpg", "data\\chs4", 1200},
    {"CHS2K", 343, "logo_chs2k.jpg", "data\\chs2k", 1200},
    {"CHS4 KVR", 524, "logo_chs4kvr.jpg", "data\\chs4kvr", 1200},
    {"CHS4t", 621, "logo_chs4t.jpg", "data\\chs4t", 1200},
    {"CHS7", 822, "logo_chs7.jpg", "data\\chs7", 1200},
    {"CHS8", 812, "logo_chs8.jpg", "data\\chs8", 1200},
    {"VL82m", 882, "logo_vl82.jpg", "data\\vl82", 1200},
    {"VL80t", 880, "logo_vl80t.jpg", "data\\vl80t", 1200},
    {"TEP70", 2070, "logo_tep70.jpg", "data\\tep70", 1200},
    {"M62", 1462, "logo_m62.jpg", "data\\m62", 1000},
    {"2TE10U", 21014, "logo_2te10u.jpg", "data\\2te10u", 1000},
    {"ED4m", 3154, "logo_ed4m.jpg", "data\\ed4m", 1000},
    {"ED9m", 3159, "logo_ed9m.jpg", "data\\ed9m", 1000},
    {"2ES5K", 23152, "logo_2es5k.jpg", "data\\2es5k", 1200},
    {"EP1m", 31714, "logo_ep1m.jpg", "data\\ep1m", 1200},
    {"VL11m", 811, "logo_vl11m.jpg", "data\\vl11m", 1200},
}};

// A code outside 0..65535 matches no row, since the 16-bit codes are widened to int for the
// comparison.
const LocoRow* FindLocoByCode(int code) {
  for (const LocoRow& r : LocoNameTable)
    if (r.code == code) return &r;
  return nullptr;
}

// The match is exact, including case: "CHS4t" finds code 621, while "CHS4T" finds nothing.
const LocoRow* FindLocoByName(std::string_view name) {
  for (const LocoRow& r : LocoNameTable)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace orvantis
