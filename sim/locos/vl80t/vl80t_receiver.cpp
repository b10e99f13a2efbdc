// The VL80T's side of the receiver link: the positions of an outside driver's desk read from the
// fixed character positions of a received text ("kz": handles, switches, valves and buttons;
// "d9": the desk of a driving simulator that works the circuits directly), and the reply with the
// instruments, lamps and alarms. Window thread, every process tick.
//
// Every field is one digit; a character that is no digit counts as 0. A digit beyond its
// target's range is held to the range, since the targets index tables (the reverser's field
// factors, the brake valve's codes).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl80t/vl80t.h"
#include "sim/main/hud_format.h"
#include "sim/main/receiver_link.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr std::size_t kKzLength = 38, kD9Length = 50;

// The digit at a 1-based position of the text: 0 for anything else or past its end.
int Digit(std::string_view text, std::size_t position) {
  if (position < 1 || position > text.size()) return 0;
  const char c = text[position - 1];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

template <typename T>
T Held(int v, int lo, int hi) {
  return static_cast<T>(std::clamp(v, lo, hi));
}

// A cab switch or push button: 0 to its highest position (a push button has two).
void SetSwitch(std::uint32_t id, int digit) {
  TCabControl* c = CabControlById(id);
  if (c == nullptr) return;
  const int top = std::max(1, std::abs(static_cast<int>(c->MaxPosition)));
  SetShared(c->Position, Held<std::int8_t>(digit, 0, top));
}
void SetHandle(std::uint32_t id, int position, int lo, int hi) {
  if (TCabControl* c = CabControlById(id)) SetShared(c->Position, Held<std::int8_t>(position, lo, hi));
}

void SetKeyCock(int digit) {
  const std::int32_t i = AirCockIndexOf(static_cast<std::uint32_t>(KeyCockId));
  if (i > 0 && static_cast<std::size_t>(i) < AirCocks.size())
    SetShared(AirCocks[static_cast<std::size_t>(i)].Open, Held<std::uint8_t>(digit, 0, 1));
}

void SetDirections(int direction) {
  const auto d = Held<std::int8_t>(direction, -1, 4);
  for (std::size_t b = 1; b <= 4 && b < Bogies.size(); ++b) SetShared(Bogies[b].Direction, d);
}

// A contact the receiver works, without the relay click.
void SetSilent(std::uint32_t id, int value) {
  TCircuitElement& e = ElementById(id);
  SetShared(e.Contact, Held<std::uint8_t>(value, 0, 1));
  e.ClickGain = 0;
}
void Copy(std::uint32_t to, std::uint32_t from) {
  SetElementContact(to, ElementClosed(from));
}

// ---- The reply: integers to the nearest (halves to even), pressures with two decimals ----

std::string Reply(bool withController) {
  std::string r = "zs=";
  const auto field = [&r](const std::string& value) {
    if (r.size() > 3) r += '_';
    r += value;
  };
  field(std::to_string(Shared(CabSignalLamp)));
  field(std::to_string(Shared(VigilanceAlarm)));
  field(Shared(VigilanceRepeat) == 1 ? "1" : "0");
  field(hud::Int(Shared(Wheelsets[1].WheelSpeedKmh)));
  for (int gauge : {5, 6, 7, 8}) field(hud::Int(GaugeNeedle(gauge)));
  for (int gauge : {1, 2, 3, 4}) field(hud::Fixed(GaugeNeedle(gauge), 2));
  for (std::uint32_t lamp : {30101u, 30201u, 30601u, 311001u, 30901u, 313001u, 31901u})
    field(std::to_string(Shared(ElementById(lamp).Flow)));
  if (withController) field(hud::Int(Shared(LocoSections[1].ControllerPosition)));
  return r;
}

// ---- Mode "d9", step A: the copy of the last text works the circuits ----

struct ContactGroup {
  std::size_t position;
  std::uint32_t lead;          // set from the digit, silently
  std::uint32_t silent;        // set from the lead, silently
  std::uint32_t followers[4];  // set from the lead, with their click (0: none)
};
constexpr ContactGroup kGroups[] = {
    {28, 124134, 124156, {}},
    {30, 127134, 127234, {127156, 127256}},
    {32, 128134, 128234, {128156, 128256}},
    {34, 129156, 129256, {129178, 129278}},
    {36, 130156, 130256, {130178, 130278}},
    {38, 51178, 51278, {490112, 490212, 490156, 490256}},
    {40, 52178, 52278, {490134, 490234, 490178, 490278}},
    {42, 53178, 53278, {500112, 500212, 500156, 500256}},
    {44, 54178, 54278, {500134, 500234, 500178, 500278}},
};

void ApplyD9Copy() {
  const std::string text = ReceiverD9Text;
  const std::string current = ReceiverText.Get();
  if (text.size() < kD9Length || current.size() <= 10 || current.compare(0, 2, "d9") != 0) return;

  SetShared(WhistleOn, Held<std::uint8_t>(Digit(text, 12), 0, 1));
  SetShared(HornOn, Held<std::uint8_t>(Digit(text, 14), 0, 1));
  const int release = Digit(text, 20);
  SetElementContact(11, Digit(text, 22) != 0);
  const int up = Digit(text, 24), move = Digit(text, 26);
  for (std::uint32_t id : {125134u, 119134u, 125234u, 119234u}) SetSilent(id, 1);
  SetElementContact(231801, true);
  SetElementContact(231802, true);
  for (const ContactGroup& g : kGroups) {
    SetSilent(g.lead, Digit(text, g.position));
    SetSilent(g.silent, Shared(ElementById(g.lead).Contact));
    for (std::uint32_t id : g.followers)
      if (id != 0) Copy(id, g.lead);
  }
  if (Digit(text, 46) == 1) ReceiverLatch = 1;
  if (release == 0) ReceiverLatch = 0;  // a release in the same text wins over a set
  SetElementContact(41, ReceiverLatch != 0);
  SetElementContact(42, ReceiverLatch != 0);

  float& drum = LocoSections[1].ControllerPosition;
  const float p = Shared(drum);
  if (move == 1) {
    if (up == 1 && p < 38.0f) SetShared(drum, static_cast<float>(static_cast<long double>(p) + 0.0375L));
    if (up != 1 && p > 0.0f) SetShared(drum, static_cast<float>(static_cast<long double>(p) - 0.04L));
  }
  SetShared(LocoSections[2].ControllerPosition, Shared(drum));
}

// ---- Mode "d9", step B: the text just received ----

void ApplyD9Text() {
  const std::string text = ReceiverText.Get();
  if (ReceiverMode.Get() != "d9" || text.size() < kD9Length) return;
  ReceiverD9Text = text;
  SetKeyCock(1);
  SetShared(VigilanceButton1, Held<std::int32_t>(Digit(text, 4), 0, 1));
  SetShared(IndependentValvePosition, Held<float>(Digit(text, 6), 0, 4));
  SetSwitch(22315, Digit(text, 8));
  const int direction = Digit(text, 10);
  SetDirections(direction == 0 ? -1 : direction);
  SetShared(LocoSections[1].Sanding, Held<std::uint8_t>(Digit(text, 16), 0, 1));
  SetSwitch(1505, Digit(text, 18));
  SetShared(VigilanceButton2, Held<std::int32_t>(Digit(text, 48), 0, 1));

  BrakeValveSamples[BrakeValveSampleIndex] = Held<std::int32_t>(Digit(text, 50), 0, 6);
  BrakeValveSampleIndex = BrakeValveSampleIndex >= BrakeValveSamples.size() - 1 ? 0 : BrakeValveSampleIndex + 1;
  double sum = 0;
  for (std::int32_t v : BrakeValveSamples) sum += v;
  SetShared(BrakeValvePosition, static_cast<std::int32_t>(std::nearbyint(sum / BrakeValveSamples.size())));

  ReceiverReply.Set(Reply(true));
}

}  // namespace

void Vl80tApplyKzText() {
  const std::string text = ReceiverText.Get();
  if (ReceiverMode.Get() != "kz" || text.size() < kKzLength) return;
  static constexpr std::uint32_t kSwitches[] = {2231, 2233, 2235, 2237, 2239, 22311, 22315,
                                                2241, 2243, 2245, 2247, 2249, 22411, 22413};
  std::size_t position = 4;
  for (std::uint32_t id : kSwitches) {
    SetSwitch(id, Digit(text, position));
    position += 2;
  }
  // The desk's reverser digits run 0 neutral, 1 forward, 2 backward, then the weakened fields.
  const int reverser = Digit(text, 32);
  SetHandle(1212, reverser == 2 ? -1 : (reverser > 2 ? reverser - 1 : reverser), -1, 4);
  SetHandle(1214, Digit(text, 34) - 1, -1, 6);
  SetShared(BrakeValvePosition, Held<std::int32_t>(Digit(text, 36), 0, 6));
  SetShared(IndependentValvePosition, Held<float>(Digit(text, 38), 0, 4));
  if (text.size() >= 40) SetShared(VigilanceButton1, Held<std::int32_t>(Digit(text, 40), 0, 1));
  if (text.size() >= 42) SetShared(VigilanceButton2, Held<std::int32_t>(Digit(text, 42), 0, 1));
  if (text.size() >= 44) SetSwitch(1505, Digit(text, 44));
  if (text.size() >= 46) SetSwitch(2285, Digit(text, 46));
  if (text.size() >= 48) SetSwitch(2281, Digit(text, 48));
  if (text.size() >= 50) SetSwitch(2283, Digit(text, 50));
  if (text.size() >= 52) SetKeyCock(Digit(text, 52));
  ReceiverReply.Set(Reply(false));
}

void Vl80tExchangeReceiverText() {
  ApplyD9Copy();
  ApplyD9Text();
}
