#pragma once
// The frame's timing arithmetic as pure functions, so the loop's rules can be checked without a window.
#include <cstdint>
#include <ctime>
#include <vector>

#include "engine/Variables.h"

namespace vx {

// A process interval of 0 would divide by zero: it counts as 1 ms.
constexpr uint32_t EffectiveInterval(uint8_t interval) { return interval == 0 ? 1u : interval; }

struct TickStep {
  uint32_t ticks;     // whole intervals that passed since lastTick
  uint32_t lastTick;  // the new reference point (the remainder carries over)
};

// One idle pass of the loop: how many process ticks are due at `now`. All arithmetic is unsigned 32-bit, so it
// survives the wrap of the millisecond clock. Intervals are consumed even when the caller skips the ticks
// (the pause), which is what drops paused time.
constexpr TickStep ComputeTickStep(uint32_t now, uint32_t lastTick, uint8_t interval) {
  const uint32_t iv = EffectiveInterval(interval);
  const uint32_t elapsed = now - lastTick;
  const uint32_t n = elapsed / iv;
  return {n, n > 0 ? now - elapsed % iv : lastTick};
}

// The client timers' step of one process tick: each enabled timer in index order gains the interval and fires
// (Elapsed back to 0) once it reaches its own Interval. A timer procedure may add timers while this runs, so
// the list is walked by index and each procedure is copied out before the call.
template <typename Fire>
void AdvanceTimers(std::vector<EngineTimer>& timers, uint8_t interval, Fire&& fire) {
  for (size_t i = 0; i < timers.size(); ++i) {
    if (!timers[i].Enabled) continue;
    timers[i].Elapsed += static_cast<int32_t>(EffectiveInterval(interval));
    if (timers[i].Elapsed >= timers[i].Interval) {
      timers[i].Elapsed = 0;
      TEngineProc proc = timers[i].Proc;
      fire(proc);
    }
  }
}

// The logo's alpha for a countdown value: it stands at 200 and fades out over the last 200 ticks.
constexpr int32_t LogoAlpha(int32_t countdown) { return countdown < 200 ? (countdown < 0 ? 0 : countdown) : 200; }

// The thirtieth of May shows the birthday picture.
constexpr bool IsLogoBirthday(const std::tm& date) { return date.tm_mday == 30 && date.tm_mon == 4; }

}  // namespace vx
