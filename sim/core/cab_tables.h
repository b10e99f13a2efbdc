#pragma once
// Cab controls, the 2D panel pages and the pictures on them (breakers, lamps, gauges, doors,
// panel switches, handbrakes), the screen panels, the safety-device keypad keys, the
// pneumatic-diagram pressure lines and the instructor events. Registered by the locomotive unit
// and the start-up at load time; read and changed by the panel input and drawing afterwards.
//
// Growable tables are 1-based with element 0 kept; the fixed arrays are 1-based too and refuse a
// registration past their end. Texture handles are kept in 16 bits (0 none).
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/include/vextrel_exports.h"
#include "sim/core/circuits.h"
#include "sim/core/reg_table.h"

struct TCabControl {
  std::uint32_t Id;
  std::int8_t Position;      // -2 .. MaxPosition
  std::int16_t Key;          // virtual-key code; 0 or less: none
  std::int16_t MaxPosition;  // positive: keys clamp at 0 and max; negative: wrap between 0 and |max|
  std::uint8_t Page;
  std::uint16_t X, Y;
  std::array<std::uint16_t, 12> PositionTextures;  // positions -2..9
  std::uint8_t RepeatTimer;
  std::uint8_t ClickSound;
  float Scale;
};
inline RegTable<TCabControl> CabControls;
inline std::int32_t CabControlCount = 0;
extern std::int16_t CabControlIndex[MaxCircuitId + 1];

// Index of the control with this id; 0 for unregistered or out-of-range ids.
inline std::int32_t ControlIndexOf(std::int64_t id) {
  if (id < 0 || id > MaxCircuitId) return 0;
  return CabControlIndex[id];
}

inline constexpr std::size_t CabPageCaptionMaxLength = 50;

struct TCabPage {
  std::uint16_t Texture;
  std::string Caption;    // at most 50 characters
  std::uint8_t PlanPage;  // page holding the hot spot that opens this one
  std::uint16_t HotX1, HotY1, HotX2, HotY2;
  std::int16_t OriginX, OriginY;
  std::uint16_t Width, Height;
};
inline RegTable<TCabPage> CabPages;
inline std::int32_t CabPageCount = 0;
// 0 the 3D cab, -1 the walk view, n >= 1 the 2D page n.
inline std::int32_t CurrentPage = 0;

struct TBreaker {
  std::uint32_t Id;
  std::uint16_t X, Y;
  std::uint8_t State;  // 1 on, 0 off
  std::uint8_t Armed;  // 1 at registration, 0 once tripped
  std::uint8_t Page;
  std::uint8_t Kind;
  float Scale;
  std::int16_t Heat;  // trips above 120
  std::uint8_t ClickTimer;
};
inline RegTable<TBreaker> Breakers;
inline std::int32_t BreakerCount = 0;
extern std::int16_t BreakerIndex[MaxCircuitId + 1];

struct TIndicatorLamp {
  std::uint8_t* State;  // the byte shown (usually an element's Potential or Flow)
  std::uint16_t X, Y;
  float Scale;
  std::uint8_t Page;
  std::uint16_t Texture1, Texture2, Texture3;
  std::uint8_t Phase;
  std::uint8_t Alpha;
};
inline constexpr int MaxIndicatorLamps = 15;
inline std::array<TIndicatorLamp, MaxIndicatorLamps + 1> IndicatorLamps{};
inline std::int32_t IndicatorLampCount = 0;

struct TGauge {
  float* Value;  // the value shown: a pressure, current or voltage
  double Needle;
  std::uint8_t Page;
  std::uint16_t X, Y;
  float Scale;
  std::uint8_t Kind;  // 2: a manometer on a 2D page
  float Rate;
};
inline RegTable<TGauge> Gauges;
inline std::int32_t GaugeCount = 0;

struct TDoor {
  std::uint16_t Texture;
  std::uint8_t Closed;
  std::uint8_t Page;
  std::uint16_t X1, Y1, X2, Y2;
  std::uint32_t InterlockElementId;  // open while the door is open; 0 none
  std::uint8_t HingeSide;
};
inline RegTable<TDoor> Doors;
inline std::int32_t DoorCount = 0;

struct TPanelSwitch {
  std::uint32_t Id;  // circuit element id
  std::uint8_t Page;
  std::uint8_t UsesPosition1, UsesPosition2;
  std::uint8_t PushButton;
  std::uint8_t Position;
  std::int8_t DisplayState;
  std::array<std::uint16_t, 5> Textures;
  std::uint16_t X, Y;
  float Scale;
  std::uint8_t Inverted;
};
inline RegTable<TPanelSwitch> PanelSwitches;
inline std::int32_t PanelSwitchCount = 0;

struct THandbrake {
  std::uint8_t Applied;
  std::uint8_t Page;
  std::uint16_t X, Y;
  float Scale;
  std::uint16_t TextureOff, TextureOn;
};
inline constexpr int MaxHandbrakes = 4;
inline constexpr int MaxHandbrakeId = 18;
inline std::array<THandbrake, MaxHandbrakes + 1> Handbrakes{};
inline std::int8_t HandbrakeCount = 0;
inline std::array<std::uint8_t, MaxHandbrakeId + 1> HandbrakeIndex{};

struct TScreenPanel {
  std::uint16_t Texture;
  std::uint8_t Mode;
  std::uint16_t X;
  std::uint16_t Width, Height;
  double Slide;
};
inline RegTable<TScreenPanel> ScreenPanels;
inline std::int8_t ScreenPanelCount = 0;

struct TKlubButton {
  std::uint8_t Pressed;
  std::uint8_t Code;
  std::uint16_t X, Y, Width, Height;
};
inline RegTable<TKlubButton> KlubButtons;
inline std::int16_t KlubButtonCount = 0;

struct TPressureLine {
  float* Pressure;
  float FullScale;
  std::uint16_t X1, Y1, X2, Y2;
  TEngineColor Color;
  std::int32_t Width;
  std::uint16_t Page;
};
inline RegTable<TPressureLine> PressureLines;
inline std::int32_t PressureLineCount = 0;

inline constexpr std::size_t TriggerEventNameMaxLength = 20;

struct TTriggerEvent {
  std::uint8_t Key1, Key2;
  std::int16_t Active;
  std::string Name;  // at most 20 characters
};
inline RegTable<TTriggerEvent> TriggerEvents;
inline std::int32_t TriggerEventCount = 0;

// The Active word of an instructor-event row by row number. Both threads read and write these
// words without a lock, each as one atomic value; rows the table does not (yet) hold read as 0
// and ignore writes.
inline bool HasTriggerEventRow(int row) {
  return row >= 1 && row <= TriggerEventCount && static_cast<std::size_t>(row) < TriggerEvents.size();
}
inline std::int16_t TriggerEventActive(int row) {
  if (!HasTriggerEventRow(row)) return 0;
  return std::atomic_ref<std::int16_t>(TriggerEvents[static_cast<std::size_t>(row)].Active)
      .load(std::memory_order_relaxed);
}
inline void SetTriggerEventActive(int row, std::int16_t value) {
  if (!HasTriggerEventRow(row)) return;
  std::atomic_ref<std::int16_t>(TriggerEvents[static_cast<std::size_t>(row)].Active)
      .store(value, std::memory_order_relaxed);
}

void RegisterCabControl(std::uint32_t Id, std::int8_t Position, std::int16_t Key, std::int8_t MaxPosition,
                        std::uint8_t Page, std::uint16_t X, std::uint16_t Y, float Scale);
void RegisterCabPage(std::uint8_t PlanPage, std::uint16_t HotX1, std::uint16_t HotY1, std::uint16_t HotX2,
                     std::uint16_t HotY2, std::string_view FileName, std::string_view Caption);
void RegisterBreaker(std::uint32_t Id, std::uint16_t X, std::uint16_t Y, std::int8_t State, std::uint8_t Page,
                     std::uint8_t Kind, float Scale);
void RegisterIndicatorLamp(std::uint8_t* State, std::uint16_t X, std::uint16_t Y, std::uint8_t Page,
                           std::string_view FileStem, float Scale, std::uint8_t Alpha);
void RegisterGauge(float* Value, std::uint8_t Kind, std::uint8_t Page, std::uint16_t X, std::uint16_t Y, float Scale,
                   float Rate);
void RegisterDoor(std::uint8_t Closed, std::uint8_t Page, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                  std::uint16_t Y2, std::uint32_t InterlockElementId, std::uint8_t HingeSide);
void RegisterPanelSwitch(std::int32_t Id, std::uint8_t Page, std::uint8_t UsesPosition1, std::uint8_t UsesPosition2,
                         std::uint8_t PushButton, std::uint16_t X, std::uint16_t Y, float Scale);
void RegisterHandbrake(std::int8_t State, std::uint8_t Id, std::uint16_t X, std::uint16_t Y, float Scale,
                       std::uint8_t Page);
void AddScreenPanel(std::uint16_t X, std::uint8_t Mode, std::string_view FileName);
void AddKlubButton(std::uint8_t Code, std::uint16_t X, std::uint16_t Y, std::uint16_t Width, std::uint16_t Height);
void AddPressureLine(float* Pressure, TEngineColor Color, std::uint16_t X1, float FullScale, std::uint16_t Y1,
                     std::uint16_t X2, std::uint16_t Y2, std::int16_t Width, std::uint16_t Page);
void AddTriggerEvent(std::string_view Name, std::uint8_t Key1, std::uint8_t Key2);

// Empties every table of this file and clears the map entries it had set (a fresh load; tests).
void ResetCabTables();
