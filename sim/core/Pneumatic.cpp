/*
 * Moves air between volumes and out to the atmosphere one call at a time, and keeps, draws and
 * clicks the cocks that can gate such flows. FlowBetweenAirVolumes and VentAirVolume do the
 * arithmetic; RegulateAirPressure chooses between them to approach a set pressure. RegisterAirCock
 * appends to the cock table and records the position in AirCockIndex, through which AirCockOpen
 * finds a state by id. Clicks store that state atomically, so the flow code picks it up on a later
 * call without a lock.
 */
#include "sim/core/Pneumatic.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <string>

#include "sim/core/Pneumatic_internal.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"

using pneumatic_detail::LoadPressure;
using pneumatic_detail::StorePressure;

// Maps a cock id to its 1-based position in AirCocks; 0 marks an id that is not registered.
std::int32_t AirCockIndex[MaxAirCockId + 1] = {};

namespace {

// Flow rate of an orifice: q = sqrt(kFlowRate * dp) * d^2, turned into pressure as q * kFlowScale
// / volume by the receiving volume.
constexpr double kFlowRate = 6e-06;
constexpr double kFlowScale = 20.0;

constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr TEngineColor kYellow = 0x00FFFF;
constexpr TEngineColor kHintBox = 0x222222;

// Taken to the nearest integer, halves to the even neighbour.
std::int32_t Nearest(double v) {
  // A NaN would pass through clamp unchanged, and casting it to an integer is undefined. Finite
  // values round to even: 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::nearbyint(v), double{INT32_MIN}, double{INT32_MAX}));
}

TextureSize AirCockIconSize() {
  if (CommonTextureCount < AirCockIconTexture || CommonTextures.size() <= AirCockIconTexture) return {};
  return GetTableTextureSize(CommonTextures[AirCockIconTexture]);
}

// The icon's hit box, compared as real numbers with strict bounds like every panel picture.
bool CockUnderPointer(const TAirCock& c, double originX, double originY, TextureSize icon, TScreenPoint m) {
  const double sx = originX + c.X;
  const double sy = originY + c.Y;
  const double w = icon.Width * static_cast<double>(c.IconScale);
  const double h = icon.Height * static_cast<double>(c.IconScale);
  return sx < m.X && m.X < sx + w && sy < m.Y && m.Y < sy + h;
}

}  // namespace

// The smaller volume's gain is scaled by the volume ratio to get the larger one's loss, which
// keeps the sum of pressure times volume. With volumes 40 and 20 at 5.0 and 4.0 and orifice 8, q
// is sqrt(6e-6) * 64 = 0.157; the small one rises by 0.157 to 4.157 and the large one falls by
// 0.078 to 4.922.
void FlowBetweenAirVolumes(TAirVolume& A, TAirVolume& B, double Orifice) {
  const bool aLarger = A.Volume >= B.Volume;
  TAirVolume& L = aLarger ? A : B;
  TAirVolume& S = aLarger ? B : A;
  double pL = LoadPressure(L);
  double pS = LoadPressure(S);
  const double vL = L.Volume;
  const double vS = S.Volume;
  // Two volumes without size hold no air to move (and would give 0/0).
  if (!(vL > 0)) return;
  const double dp = std::abs(pL - pS);
  // Written as a negated test so that a NaN difference also leaves both volumes untouched.
  // Differences up to 0.001 count as equal.
  if (!(dp > 0.001)) return;
  const double q = std::sqrt(kFlowRate * dp) * Orifice * Orifice;
  if (pL > pS) {
    const double newS = std::min(pS + q * kFlowScale / vS, pL);
    const double gain = std::max(newS - pS, 0.0);
    const double drop = gain * vS / vL;
    // A step that would take more than a quarter of the giving side's pressure is replaced by the
    // mean of both, so a large orifice or a tiny volume cannot overshoot.
    if (drop > pL / 4) {
      pL = pS = (pL + pS) / 2;
    } else {
      pL = std::max(pL - drop, 0.0);
      pS = newS;
      // The giving side has just dropped, so the new pressure may lie above it; the cap keeps the
      // flow from reversing within one step.
      if (pS > pL) pS = pL;
    }
  } else {
    const double newL = std::min(pL + q * kFlowScale / vL, pS);
    const double gain = newL - pL;
    const double drop = gain * vL / vS;
    if (drop > pS / 4) {
      pL = pS = (pL + pS) / 2;
    } else {
      pS = std::max(pS - drop, 0.0);
      pL = newL;
    }
  }
  StorePressure(L, pL);
  StorePressure(S, pS);
}

void VentAirVolume(TAirVolume& V, double Orifice) {
  const double p0 = LoadPressure(V);
  if (!(p0 > 0)) {
    // Nothing to vent; a pressure that is not a number or below 0 is put right to 0.
    if (!(p0 == 0)) StorePressure(V, 0.0);
    return;
  }
  const double q = std::sqrt(kFlowRate * p0) * Orifice * Orifice;
  double p = p0 - q * kFlowScale / V.Volume;
  // Catches a step past empty and also a NaN, which would fail a plain p < 0 test.
  if (!(p > 0)) p = 0;
  StorePressure(V, p);
}

// The orifice grows with the pressure error and is capped at Gain once the error reaches 1. With
// Gain 5, a target of 3.6 and a pressure of 3.4, the filling orifice is 1.0. Venting uses at least
// 2.0 and ignores the cock, which gates filling alone.
void RegulateAirPressure(std::int32_t CockId, TAirVolume& Source, TAirVolume& Target, double SetPressure, float Gain) {
  const double p = LoadPressure(Target);
  const double k = Gain;
  if (SetPressure > p) {
    const double orifice = std::min((SetPressure - p) * k, k);
    // The state must be exactly 1, so a cock standing in position 2 blocks filling too.
    const bool open = CockId == 0 || (CockId >= 1 && AirCockOpen(CockId) == 1);
    if (open) FlowBetweenAirVolumes(Source, Target, orifice);
  } else if (SetPressure < p) {
    const double orifice = std::max(std::min((p - SetPressure) * k, k), 2.0);
    VentAirVolume(Target, orifice);
  }
}

std::uint8_t AirCockOpen(std::int64_t id) {
  const std::int32_t i = AirCockIndexOf(id);
  // The cast turns a negative index into a huge one, so this single comparison covers both ends as
  // well as an empty table.
  if (static_cast<std::size_t>(i) >= AirCocks.size()) return 0;
  return std::atomic_ref<std::uint8_t>(AirCocks[static_cast<std::size_t>(i)].Open).load(std::memory_order_relaxed);
}

void RegisterAirCock(std::uint32_t Id, std::int16_t X, std::int16_t Y, std::uint8_t Open, std::uint8_t Kind,
                     std::uint8_t Page, double IconScale, std::uint8_t MaxState) {
  if (Id < 1 || Id > static_cast<std::uint32_t>(MaxAirCockId)) {
    ReportRefusedRegistration("air cock " + std::to_string(Id) + " is outside the ids 1.." +
                              std::to_string(MaxAirCockId));
    return;
  }
  if (!RoomForOneMore(AirCockCount, INT32_MAX, "AirCocks")) return;
  // The state comes as a signed byte: any other positive value and -1 mean open, other negatives closed.
  const auto signedOpen = static_cast<std::int8_t>(Open);
  std::uint8_t state = Open;
  if (signedOpen >= 2 || signedOpen == -1)
    state = 1;
  else if (signedOpen < 0)
    state = 0;
  ++AirCockCount;
  TAirCock& c = AirCocks.Append();
  c.Id = Id;
  c.X = X;
  c.Y = Y;
  c.Open = state;
  c.Kind = Kind;
  c.IconScale = static_cast<float>(IconScale);
  c.Page = Page;
  c.MaxState = MaxState;
  // The count was raised before the append, so it equals the new element's position. Registering
  // an id again leaves the earlier cock in the table, but lookups by id then find the newer one.
  AirCockIndex[Id] = AirCockCount;
}

// KeyRepeatDelay spaces out repeats. A hit sets it to 10 and the end of the same call lowers it to
// 9, so with the button held and no other writer the next change comes ten calls later.
void HandleAirCockClick() {
  std::atomic_ref<std::int32_t> delay(KeyRepeatDelay);
  const std::int32_t page = CurrentPage;
  if (page >= 1 && page <= CabPageCount && static_cast<std::size_t>(page) < CabPages.size()) {
    const TCabPage& shown = CabPages[static_cast<std::size_t>(page)];
    const TextureSize icon = AirCockIconSize();
    const TScreenPoint mouse = Vx.GetMousePos();
    const bool leftHeld = Vx.IsLeftMouseButtonPressed() != 0;
    for (std::int32_t i = 1; i <= AirCockCount; ++i) {
      TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
      if (c.Page != page) continue;
      if (!CockUnderPointer(c, shown.OriginX, shown.OriginY, icon, mouse)) continue;
      // The first cock hit sets the delay, so an overlapping cock later in the table is not
      // switched by the same press.
      if (delay.load(std::memory_order_relaxed) != 0 || !leftHeld) continue;
      delay.store(10, std::memory_order_relaxed);
      std::atomic_ref<std::uint8_t> open(c.Open);
      const int next = open.load(std::memory_order_relaxed) + 1;
      // With MaxState 2 successive clicks give 0, 1, 2, 0.
      open.store(next > c.MaxState ? 0 : static_cast<std::uint8_t>(next), std::memory_order_relaxed);
    }
  }
  std::int32_t d = delay.load(std::memory_order_relaxed);
  // A failed exchange reloads d, so a value stored meanwhile by another thread is lowered rather
  // than overwritten, and the count stops at 0.
  while (d > 0 && !delay.compare_exchange_weak(d, d - 1, std::memory_order_relaxed)) {
  }
}

void DrawAirCocks(std::int16_t OriginX, std::int16_t OriginY) {
  if (CurrentPage < 1 || CommonTextures.size() <= AirCockIconTexture) return;
  const auto texture = static_cast<TTextureHandle>(CommonTextures[AirCockIconTexture]);
  const TextureSize icon = AirCockIconSize();
  const TScreenPoint mouse = Vx.GetMousePos();
  for (std::int32_t i = 1; i <= AirCockCount; ++i) {
    TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
    if (c.Page != CurrentPage) continue;
    const bool hover = CockUnderPointer(c, OriginX, OriginY, icon, mouse);
    const bool open = std::atomic_ref<std::uint8_t>(c.Open).load(std::memory_order_relaxed) != 0;
    // Kind 0 shows the handle along the pipe when open; kind 1 is the icon turned the other way.
    const bool along = c.Kind == 1 ? !open : open;
    Vx.DrawTexture2D(texture, OriginX + c.X, OriginY + c.Y, Nearest(icon.Width * static_cast<double>(c.IconScale)),
                     Nearest(icon.Height * static_cast<double>(c.IconScale)), along ? 0 : -90, 255,
                     hover ? kYellow : kWhite, 0, 0, 0);
    if (hover) {
      DrawTextBox(std::to_string(c.Id), static_cast<std::int16_t>(mouse.X + 10),
                  static_cast<std::int16_t>(mouse.Y + 10), kWhite, kHintBox, 255, 200, 0.5);
    }
  }
}

void AddCommonAirVolumes() {
  struct Common {
    std::int32_t id;
    float pressure;
    float volume;
  };
  static constexpr Common kVolumes[] = {{1, 5.0f, 20}, {2, 5.0f, 10}, {8, 7.0f, 1800},
                                        {17, 0, 40},   {91, 0, 40},   {92, 0, 40}};
  for (const Common& v : kVolumes) RegisterAirVolume(v.id, v.volume, v.pressure);
  // The volumes have to be registered first, since the gauge is given the address of the volume's
  // pressure. An id that did not get a place in the table is skipped.
  for (const std::int32_t id : {1, 2, 8, 17}) {
    const std::int32_t i = AirVolumeIndexOf(id);
    if (i > 0) RegisterGauge(&AirVolumes[static_cast<std::size_t>(i)].Pressure, 2, 0, 0, 0, 0.5f, 15.0f);
  }
}

void ResetPneumatics() {
  // The ids to clear are read from the table, so this must run before AirCocks.Clear; otherwise
  // old index entries would point at cocks registered later.
  for (std::size_t i = 1; i < AirCocks.size(); ++i) {
    const std::uint32_t id = AirCocks[i].Id;
    if (id <= static_cast<std::uint32_t>(MaxAirCockId)) AirCockIndex[id] = 0;
  }
  AirCocks.Clear();
  AirCockCount = 0;
  Wagons.Clear();
  WagonCount = 0;
  EptCommand = 0;
  EptPower = 0;
  BrakePipeVentCockId = 0;
  IndependentValveFlow = 0;
  EpkSoundGain = 0;
}
