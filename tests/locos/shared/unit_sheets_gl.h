#pragma once
// What the units' sheet gl tests share: the tables reset for a diagram run in a window of the
// given size, the circuits settled before the frames, and each of the four sheets' frames checked
// against the print (sheets 1 and 2 on the power circuits' picture, 3 and 4 on the control
// circuits'). The unit's test keeps its load, the state it sets and what else it checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_print.h"

namespace orvtest {

// A w × h screen with the information overlay on the cab page, and the circuit, cab and running
// gear tables empty for the unit's load.
inline void ResetForSheets(int w, int h) {
  ScreenWidth = static_cast<decltype(ScreenWidth)>(w);
  ScreenHeight = static_cast<decltype(ScreenHeight)>(h);
  InfoOverlay = 1;
  CurrentPage = 0;
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
}

// Six equipment steps, the scheme settled; whether the load registered four sheets, each with
// its picture.
inline bool SettleFourSheets() {
  for (int k = 0; k < 6; ++k) RunEquipmentStep();
  SchemeSettled.store(1);
  bool loaded = SchemeSheetCount == 4;
  for (int s = 1; s <= SchemeSheetCount; ++s) loaded = loaded && SchemeSheets[static_cast<std::size_t>(s)].Texture;
  return loaded;
}

// frames[1..4]: the w × h RGBA frames of the four sheets at zoom 1, written to
// screenshots/<prefix>_sheet<n>.bmp. Every sheet has its picture's size, and the wires in the
// window lie on the print in their owner's colour, the buses and battery feeds lit. Call it
// under ASSERT_NO_FATAL_FAILURE.
inline void ExpectSheetsOnThePrint(const std::vector<std::uint8_t> (&frames)[5], int w, int h, const BmpPicture& power,
                                   const BmpPicture& control, const std::string& prefix) {
  for (int sheet = 1; sheet <= 4; ++sheet) {
    const BmpPicture& pic = sheet <= 2 ? power : control;
    ASSERT_EQ(frames[sheet].size(), static_cast<std::size_t>(w * h * 4));
    std::ofstream("screenshots/" + prefix + "_sheet" + std::to_string(sheet) + ".bmp", std::ios::binary)
        << Bmp24(w, h, frames[sheet].data(), 4, false);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Width, pic.w);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Height, pic.h);
    const SheetWireWalk wires = WalkSheetWires(sheet, frames[sheet], w, h, pic);
    ASSERT_EQ(wires.offPrint, "");
    EXPECT_GT(wires.checked, 200) << "sheet " << sheet;
    EXPECT_GT(wires.matching, wires.checked * 95 / 100) << "sheet " << sheet << ": wire pixels in their owner's colour";
    EXPECT_GT(wires.live, 50) << "sheet " << sheet << ": the buses and the battery feeds are lit";
  }
}

}  // namespace orvtest
