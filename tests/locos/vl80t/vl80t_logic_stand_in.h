#pragma once
// A stand-in for the VL80T's equipment logic, reduced to what the circuits see: before every pass
// it writes the contacts the logic writes (main breakers and their auxiliary contacts, the drum
// and its cams, the auxiliary machines and the start-current contacts, the transformer relays,
// the splitter latch, the governor, the reversers of the bogies), from the
// states the previous pass left. Used by the circuit tests, the bench row and the pass benchmark,
// before and beside the unit's own logic.
#include <cmath>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"

namespace vl80ttest {

struct Vl80tLogicStandIn {
  // The start ramps of the auxiliary machines: compressors (sections 1, 2), fans 1..4 (1, 2 each).
  float Ramp[11] = {};
  int Passes = 0;
  bool EverySecond = true;              // also the once-a-second contacts, every tenth pass
  std::int16_t StartedPasses[11] = {};  // passes since each machine's start sound (-1 none)
  int Starts[11] = {};                  // start sounds played

  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
  static void Set(std::uint32_t id, bool closed) { E(id).Contact = closed ? 1 : 0; }
  static int Near(float v) { return static_cast<int>(std::nearbyint(v)); }
  static float Frac(float v) { return v - std::trunc(v); }

  static void Breaker(std::uint32_t hold, std::uint32_t close, std::uint32_t contact, std::uint32_t a12,
                      std::uint32_t a25, std::uint32_t a78, std::uint32_t a34, std::uint32_t a69) {
    if (E(hold).Flow == 0) Set(contact, false);
    if (E(close).Flow == 1) Set(contact, true);
    const bool closed = E(contact).Contact == 1;
    Set(a12, !closed);
    Set(a25, closed);
    Set(a78, closed);
    Set(a34, !closed);
    Set(a69, !closed);
  }

  static void Drum(float& p, std::uint32_t up1, std::uint32_t up2, std::uint32_t down1, std::uint32_t down2,
                   std::uint32_t servo) {
    const bool run = E(servo).Flow == 1;
    if (E(up1).Potential == 1 && E(up2).Potential == 1 && run)
      p = static_cast<float>(static_cast<long double>(p) + 0.2L);
    if (E(down1).Potential == 1 && E(down2).Potential == 1 && run)
      p = static_cast<float>(static_cast<long double>(p) - 0.2L);
    if (p < 0) p = 0;
    if (p > 38) p = 38;
  }

  // The cam contacts of one section (its ids differ in the section digit of the table).
  static void Cams(float p, int s) {
    const float f = Frac(p);
    const int n = static_cast<std::int8_t>(Near(p));
    auto id = [s](std::uint32_t s1, std::uint32_t s2) { return s == 1 ? s1 : s2; };
    for (auto [a, b] : {std::pair{4161112u, 4161212u}, {4162112u, 4162212u}, {4162134u, 4162234u}})
      Set(id(a, b), f < 0.33f || f > 0.66f);
    for (auto [a, b] : {std::pair{4178112u, 4178212u}, {4178134u, 4178234u}}) Set(id(a, b), f >= 0.3f && f <= 0.8f);
    for (auto [a, b] :
         {std::pair{4170112u, 4170212u}, {4170134u, 4170234u}, {4170156u, 4170256u}, {4170178u, 4170278u}})
      Set(id(a, b), n == 0);
    Set(id(4171321, 4171322), p > 0 && p < 38);
    Set(id(417031, 417032), p >= 0 && p < 5);
    Set(id(4170321, 4170322), p >= 0 && p < 38);
    Set(id(4171331, 4171332), p > 0 && p <= 38);
    for (auto [a, b] : {std::pair{4177112u, 4177212u}, {4177134u, 4177234u}})
      Set(id(a, b), n == 1 || (p >= 19 && p <= 22));
    bool even = false;
    for (int k : {0, 2, 6, 10, 14, 18, 26, 30, 34, 38}) even = even || n == k;
    Set(id(4170191, 4170291), even);
    for (auto [a, b] : {std::pair{4174112u, 4174212u}, {4172112u, 4172212u}, {4172134u, 4172234u}})
      Set(id(a, b), (n - 1) % 3 == 0);
    for (auto [a, b] : {std::pair{4171112u, 4171212u}, {4171134u, 4171234u}}) Set(id(a, b), n % 3 == 0);
    for (auto [a, b] : {std::pair{4173112u, 4173212u}, {4173134u, 4173234u}}) Set(id(a, b), (n + 1) % 3 == 0);
  }

  // What the equipment step writes before the pass, from the states of the last pass.
  void BeforePass() {
    Breaker(4101, 4201, 41, 44112, 44125, 44178, 44134, 44169);
    Breaker(4102, 4202, 42, 44212, 44225, 44278, 44234, 44269);
    TLocoSection& s1 = LocoSections[1];
    TLocoSection& s2 = LocoSections[2];
    s1.LineVoltage = static_cast<float>(CatenaryVoltage * LineVoltageFactor * E(101).Potential);
    s2.LineVoltage = static_cast<float>(CatenaryVoltage * LineVoltageFactor * E(102).Potential);
    Drum(s1.ControllerPosition, 2061910, 206178, 206156, 2061111, 191411);
    Drum(s2.ControllerPosition, 2062910, 206278, 206256, 2062111, 191412);
    Cams(s1.ControllerPosition, 1);
    Cams(s2.ControllerPosition, 2);
    // The auxiliary machines: inputs, output element, in the equipment step's order.
    struct Machine {
      int ramp;
      std::uint32_t in1, in2, supply, out;
    };
    static const Machine kMachines[] = {
        {3, 182071, 181091, 1831, 143101}, {4, 182072, 181092, 1832, 143102},  {5, 182081, 181101, 1831, 143201},
        {6, 182082, 181102, 1832, 143202}, {7, 182131, 181131, 1831, 143301},  {8, 182132, 181132, 1832, 143302},
        {9, 182141, 181141, 1831, 143401}, {10, 182142, 181142, 1832, 143402}, {1, 182061, 181061, 1831, 141201},
        {2, 182062, 181062, 1832, 141202},
    };
    for (const Machine& m : kMachines) {
      const int q = E(m.in1).Potential * E(m.in2).Potential * E(m.supply).Potential;
      float& r = Ramp[m.ramp];
      if (static_cast<float>(q) > r) {
        if (r == 0) ++Starts[m.ramp];
        r = static_cast<float>(static_cast<long double>(r) + 0.2L);
      } else if (q == 0) {
        r = 0;
      }
    }
    for (const Machine& m : kMachines) Set(m.out, Near(Ramp[m.ramp]) != 0);
    Set(141501, E(1831).Potential == 1);
    Set(141502, E(1832).Potential == 1);
    const float st1 = Frac(Ramp[3]) * E(182071).Potential + Frac(Ramp[5]) * E(182081).Potential +
                      Frac(Ramp[7]) * E(182131).Potential + Frac(Ramp[9]) * E(182141).Potential +
                      Frac(Ramp[1]) * E(182061).Potential;
    const float st2 = Frac(Ramp[4]) * E(182072).Potential + Frac(Ramp[6]) * E(182082).Potential +
                      Frac(Ramp[8]) * E(182132).Potential + Frac(Ramp[10]) * E(182142).Potential +
                      Frac(Ramp[2]) * E(182062).Potential;
    Set(113112, !(st1 > 1.1f));
    Set(113212, !(st2 > 1.1f));

    if (EverySecond && Passes % 10 == 0) OnceASecond();
    ++Passes;
  }

  // The contacts of the once-a-second step.
  static void OnceASecond() {
    const float p = AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(8))].Pressure;
    if (p < 7.5f) Set(230112, true), Set(230212, true);
    if (p > 9.0f) Set(230112, false), Set(230212, false);
    Set(131, LocoSections[1].LineVoltage > 12.0f);
    Set(132, LocoSections[2].LineVoltage > 12.0f);
    if (E(231801).Flow == 0) Set(231801, false);
    if (static_cast<std::int8_t>(E(1831).Flow) > 0) Set(231801, true);
    if (E(231802).Flow == 0) Set(231802, false);
    if (static_cast<std::int8_t>(E(1832).Flow) > 0) Set(231802, true);
    Set(395112, BrakeValvePosition < 6);
    static const std::uint32_t kReversers[4][2][4] = {
        {{631112, 631156, 631134, 631178}, {632112, 632134, 632156, 632178}},
        {{641112, 641156, 641134, 641178}, {642112, 642134, 642156, 642178}},
        {{641212, 641256, 641234, 641278}, {642212, 642234, 642256, 642278}},
        {{631212, 631256, 631234, 631278}, {632212, 632234, 632256, 632278}},
    };
    for (int b = 0; b < 4; ++b) {
      const int d = Bogies[static_cast<std::size_t>(b + 1)].Direction;
      if (d != 1 && d != -1) continue;
      for (std::uint32_t id : kReversers[b][0]) Set(id, d == 1);
      for (std::uint32_t id : kReversers[b][1]) Set(id, d == -1);
    }
  }
};

}  // namespace vl80ttest
