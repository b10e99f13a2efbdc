#pragma once
// A unit's key table: each row holds one key with its modifiers for one tick of the unit's input,
// from a given position of what the key moves, and names the position it must end at. The unit's
// `prepare` puts the cab into the row's starting state (reverser, handle, ...) before the row's own
// value is set, and the repeat delays are set (run out unless the row names one), so every row
// starts alike whatever ran before.
// Rows name their value with ORV_KEY_VALUE(label, expression): a getter and a setter of the
// expression (a plain or an atomic number of any type), read and written as a double.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "sim/core/cab_tables.h"
#include "sim/core/sim_state.h"
#include "tests/locos/shared/held_keys.h"

namespace orvtest {

constexpr int kVkShift = 0x10, kVkCtrl = 0x11, kVkAlt = 0x12, kVkSpace = 0x20;

// The modifiers held with a row's key.
enum KeyMods : unsigned { kPlain = 0, kWithShift = 1, kWithCtrl = 2, kWithAlt = 4 };

struct KeyRow {
  int key;
  unsigned mods;
  const char* what;
  double (*get)();
  void (*set)(double);
  double from, to;
  std::int32_t delay = 0;  // the key-repeat delay before the tick (the tick counts it down first)
};

template <class T>
double TakeValue(const T& x) {
  return static_cast<double>(x);
}
template <class T>
double TakeValue(const std::atomic<T>& x) {
  return static_cast<double>(x.load());
}
template <class T>
void PutValue(T& x, double v) {
  x = static_cast<T>(v);
}
template <class T>
void PutValue(std::atomic<T>& x, double v) {
  x.store(static_cast<T>(v));
}

#define ORV_KEY_VALUE(label, expr) \
#label, [] { return ::orvtest::TakeValue(expr); }, [](double v) { ::orvtest::PutValue(expr, v); }

// A cab control's position as a row's value: ORV_KEY_CONTROL(label, id).
inline TCabControl& KeyControl(std::uint32_t id) {
  return CabControls[static_cast<std::size_t>(ControlIndexOf(id))];
}
#define ORV_KEY_CONTROL(label, id) ORV_KEY_VALUE(label, ::orvtest::KeyControl(id).Position)

// "Shift+A", "Space", "0xBF": how a row names its keys in a failure.
inline std::string KeyRowKeys(const KeyRow& r) {
  std::string s;
  if (r.mods & kWithCtrl) s += "Ctrl+";
  if (r.mods & kWithAlt) s += "Alt+";
  if (r.mods & kWithShift) s += "Shift+";
  if (r.key == kVkSpace) return s + "Space";
  if ((r.key >= '0' && r.key <= '9') || (r.key >= 'A' && r.key <= 'Z')) return s + char(r.key);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", r.key);
  return s + hex;
}

// Runs every row: prepare(row), the row's value at `from`, the key-repeat delay at the row's and
// the control delay at 0, the keys held for one `tick()`, then the value must read `to`; the keys
// are let go after each row.
template <class Prepare, class Tick>
void CheckKeyTable(std::span<const KeyRow> rows, Prepare prepare, Tick tick) {
  for (const KeyRow& r : rows) {
    HeldKeys().clear();
    prepare(r);
    r.set(r.from);
    KeyRepeatDelay = r.delay;
    ControlRepeatDelay = 0;
    HeldKeys().insert(r.key);
    if (r.mods & kWithShift) HeldKeys().insert(kVkShift);
    if (r.mods & kWithCtrl) HeldKeys().insert(kVkCtrl);
    if (r.mods & kWithAlt) HeldKeys().insert(kVkAlt);
    tick();
    EXPECT_DOUBLE_EQ(r.get(), r.to) << KeyRowKeys(r) << ": " << r.what << " from " << r.from << " (delay " << r.delay
                                    << ")";
    HeldKeys().clear();
  }
}

}  // namespace orvtest
