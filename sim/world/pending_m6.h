#pragma once
// Stand-ins for values that the input processing (helper m6) owns and is building in parallel;
// removed when that work is merged.
#include <cstdint>

// 1 while the vigilance button 1 (Z, or desk input 22) or 2 (M, or desk input 33) is held; set
// by the input step every process tick.
inline std::int32_t VigilanceButton1 = 0;
inline std::int32_t VigilanceButton2 = 0;
