// The locomotive units' sounds, synthesised: diesels at their load stages, compressors, horns,
// whistles, fans, motors, clicks and air. A sound that loops is made of pieces that repeat
// exactly over its length (tones of whole periods, noise filtered round the loop, beats whose
// count per loop is whole), so it plays on without a click or a change of level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/demoworld/sound_synth.h"
#include "tools/demoworld/unit_kit.h"

namespace demoworld::kit {
namespace {

using namespace demoworld::synth;

std::size_t Length(double seconds) {
  return static_cast<std::size_t>(seconds * kRate);
}

double Frac(double x) {
  return x - std::floor(x);
}

// A fixed value 0..1 for a whole number, so beats differ from each other the same way each time.
double Scatter(std::int64_t k) {
  std::uint64_t h = static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 32;
  return static_cast<double>(h % 1000) / 999.0;
}

// A bright tone of a few harmonics falling as 1 / k.
double Reedy(double t, double hz, int harmonics) {
  double v = 0;
  for (int k = 1; k <= harmonics; ++k) v += Tone(t, hz * k) / k;
  return v;
}

// One firing of a diesel cylinder, tau seconds after it fired; `bright` 0..1 with the load.
double Firing(double tau, double bright) {
  return std::exp(-tau * 55) * Tone(tau, 92) + (0.35 + 0.5 * bright) * std::exp(-tau * 130) * Tone(tau, 230) +
         0.25 * bright * std::exp(-tau * 260) * Tone(tau, 610);
}

// The diesel's voice at a crankshaft phase given in cycles (one working cycle per cycle: a turn
// of a two-stroke, two turns of a four-stroke), over noise taken from `rush`.
double DieselAt(double cycles, double fireHz, int cylinders, double load, double rush) {
  const double firings = cycles * cylinders;
  const auto k = static_cast<std::int64_t>(std::floor(firings));
  const double tau = Frac(firings) / fireHz;
  const double strength = 0.75 + 0.5 * Scatter(k % cylinders);
  return (0.55 + 0.45 * load) * strength * Firing(tau, load) + (0.25 + 0.4 * load) * rush * std::exp(-tau * 90);
}

// Each sample replaced by f(t, sample), t its time in seconds.
template <class F>
void Over(Samples& s, F f) {
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate, s[i]);
}

std::string Loop(Samples s, double peak) {
  Normalise(s, peak);
  return Wav16(s);
}

std::string Once(Samples s, double peak, double fade = 0.01) {
  Normalise(s, peak);
  return Wav16(Faded(std::move(s), fade));
}

}  // namespace

std::string DieselSound(double rpm, double load, int cylinders, bool twoStroke) {
  load = std::clamp(load, 0.0, 1.0);
  const std::size_t n = Length(2.0);
  const double cycleHz = LoopHz(rpm / 60.0 / (twoStroke ? 1.0 : 2.0), n);
  const double fireHz = cycleHz * cylinders;
  const Samples rush = LoopNoise(n, 0.6, 1.0, 11);
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i)
    s[i] = DieselAt(static_cast<double>(i) / kRate * cycleHz, fireHz, cylinders, load, rush[i]);
  Mix(s, LoopResonantNoise(n, 70, 40, 0.12 + 0.15 * load, 12));
  if (load > 0.05) {  // the turbocharger's whine rises with the load
    const double whine = LoopHz(700 + 2600 * load * rpm / 1000, n);
    Over(s, [&](double t, double v) { return v + 0.06 * load * Tone(t, whine); });
  }
  return Loop(std::move(s), 0.45 + 0.4 * load);
}

namespace {

// A diesel running through a speed curve (rpm at each second): its phase is the sum of its
// speed, so the firings space out and close up as a real engine's do.
Samples DieselRun(double seconds, int cylinders, const std::function<double(double)>& rpmAt,
                  const std::function<double(double)>& gainAt) {
  const Samples rush = Hiss(seconds, 0.6, 0.5, 5);
  double cycles = 0;
  return Make(seconds, [&](double t, int i) {
    const double cycleHz = rpmAt(t) / 60.0 / 2.0;
    cycles += cycleHz / kRate;
    const double fireHz = std::max(cycleHz * cylinders, 1.0);
    return gainAt(t) * DieselAt(cycles, fireHz, cylinders, 0.1, rush[static_cast<std::size_t>(i)]);
  });
}

}  // namespace

std::string DieselStartSound(double rpm, int cylinders) {
  // The starter cranks for 1.5 s, the engine fires and runs up, then settles at rpm.
  Samples s = DieselRun(
      4.0, cylinders,
      [&](double t) {
        if (t < 1.5) return 90 + 40 * t;
        if (t < 2.6) return 150 + (rpm * 1.25 - 150) * (t - 1.5) / 1.1;
        return rpm + rpm * 0.25 * std::exp(-(t - 2.6) * 2.5);
      },
      [](double t) { return t < 1.5 ? 0.35 : 1.0; });
  Noise noise(3);
  Over(s, [&](double t, double v) {
    if (t < 1.6) v += 0.18 * (Tone(t, 410) + 0.5 * Tone(t, 820)) * std::min(1.0, (1.6 - t) * 8);  // starter
    if (t < 0.05) v += 0.4 * noise.Next() * (1 - t / 0.05);                                       // engaging
    return v;
  });
  return Once(std::move(s), 0.8, 0.05);
}

std::string DieselStopSound(double rpm, int cylinders) {
  // Fuel cut: the engine runs down over three seconds and stops with a last knock.
  Samples s = DieselRun(
      3.5, cylinders, [&](double t) { return std::max(rpm * (1 - t / 3.0), 25.0); },
      [](double t) { return std::clamp(1.2 - t / 3.0, 0.0, 1.0); });
  Noise noise(4);
  Over(s, [&](double t, double v) { return v + 0.5 * Knock(t - 3.1, 70, noise); });
  return Once(std::move(s), 0.7, 0.05);
}

std::string TurboSound(double hz) {
  const std::size_t n = Length(1.0);
  const double f = LoopHz(hz, n), f2 = LoopHz(hz * 2.02, n);
  Samples s = LoopNoise(n, 0.2, 0.25, 21);
  Over(s, [&](double t, double v) { return v + 0.5 * Tone(t, f) + 0.2 * Tone(t, f2); });
  return Loop(std::move(s), 0.6);
}

std::string CompressorSound(double strokesPerSecond) {
  const std::size_t n = Length(1.0);
  const double stroke = LoopHz(strokesPerSecond, n), motor = LoopHz(100, n);
  const Samples air = LoopNoise(n, 0.3, 1.0, 31);
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double beats = t * stroke;
    const double tau = Frac(beats) / stroke;
    const double knock =
        std::exp(-tau * 35) * (0.6 * Tone(tau, 170) + 0.3 * Tone(tau, 470)) + std::exp(-tau * 300) * air[i] * 0.6;
    const double suction = 0.2 * air[i] * (0.5 + 0.5 * std::sin(kTwoPi * beats));
    s[i] = knock * (0.8 + 0.3 * Scatter(static_cast<std::int64_t>(beats) % 2)) + suction + 0.08 * Tone(t, motor);
  }
  Mix(s, LoopResonantNoise(n, 120, 60, 0.1, 32));
  return Loop(std::move(s), 0.7);
}

std::string HornSound(double hz) {
  // Two notes a major third apart, each reedy, over a little breath.
  const std::size_t n = Length(1.0);
  const double a = LoopHz(hz, n), b = LoopHz(hz * 1.26, n);
  Samples s = LoopNoise(n, 0.5, 0.04, 41);
  Over(s, [&](double t, double v) { return v + 0.5 * Reedy(t, a, 8) + 0.45 * Reedy(t, b, 8); });
  return Loop(std::move(s), 0.8);
}

std::string WhistleSound(double hz) {
  const std::size_t n = Length(1.0);
  const double a = LoopHz(hz, n), b = LoopHz(hz * 1.19, n);
  Samples s = LoopNoise(n, 0.1, 0.08, 51);
  Over(s, [&](double t, double v) { return v + 0.5 * Tone(t, a) + 0.4 * Tone(t, b) + 0.08 * Tone(t, 2 * a); });
  return Loop(std::move(s), 0.75);
}

std::string ClickSound(double hz) {
  Noise noise(61);
  return Once(Make(0.05,
                   [&](double t, int) {
                     return std::exp(-t * 250) * (0.6 * noise.Next() + Tone(t, hz)) +
                            0.5 * std::exp(-t * 90) * Tone(t, hz / 3.1);
                   }),
              0.7, 0.001);
}

std::string StepSound() {
  // A drum or controller step: the latch, then the contacts closing.
  Noise noise(62);
  return Once(Make(0.25,
                   [&](double t, int) {
                     return 0.7 * Knock(t, 420, noise) + 0.8 * Knock(t - 0.07, 260, noise) * std::exp(-t * 8);
                   }),
              0.75, 0.002);
}

std::string RelaySound() {
  Noise noise(63);
  return Once(Make(0.12, [&](double t, int) { return Knock(t, 650, noise) + 0.4 * Knock(t - 0.015, 1300, noise); }),
              0.7, 0.001);
}

std::string BreakerSound(bool closing) {
  // A heavy bang, then the air that worked it (closing) or the arc and the blow-out (opening).
  Noise noise(closing ? 64 : 65);
  const Samples air = Hiss(0.9, closing ? 0.5 : 0.15, 0.3, 9);
  return Once(Make(0.9,
                   [&](double t, int i) {
                     const double bang = Knock(t, 85, noise) + 0.6 * Knock(t - 0.01, 240, noise);
                     const double tail = (closing ? 0.5 : 0.9) * air[static_cast<std::size_t>(i)] *
                                         std::exp(-t * (closing ? 6 : 4)) * std::min(1.0, t * 40);
                     return bang + tail;
                   }),
              0.9, 0.002);
}

std::string FanSound(double bladeHz) {
  const std::size_t n = Length(1.0);
  const double blade = LoopHz(bladeHz, n), turn = LoopHz(bladeHz / 8, n);
  Samples s = LoopNoise(n, 0.55, 0.35, 71);
  Mix(s, LoopResonantNoise(n, bladeHz * 3, bladeHz, 0.25, 72));
  Over(s, [&](double t, double v) {
    return v * (0.9 + 0.1 * Tone(t, turn)) + 0.25 * Tone(t, blade) + 0.1 * Tone(t, 2 * blade);
  });
  return Loop(std::move(s), 0.6);
}

std::string FanStartSound(double bladeHz) {
  // The fans run up from rest: the blade tone rises to bladeHz over about three seconds while the
  // rush of air grows with it, a contactor's knock at the start.
  Samples s = Hiss(3.0, 0.55, 0.35, 77);
  Noise noise(78);
  double phase = 0;
  Over(s, [&](double t, double v) {
    const double speed = 1 - std::exp(-t * 1.3);
    phase += bladeHz * speed / kRate;
    const double blade = std::sin(2 * std::numbers::pi * phase);
    const double knock = t < 0.03 ? 0.6 * noise.Next() * (1 - t / 0.03) : 0.0;
    return v * speed * speed + 0.3 * speed * blade + 0.1 * speed * std::sin(4 * std::numbers::pi * phase) + knock;
  });
  return Once(std::move(s), 0.6, 0.05);
}

std::string MotorWhineSound(double hz) {
  // Motor and gear mesh: the tooth tone and its partials, a little hum and rush.
  const std::size_t n = Length(1.0);
  const double a = LoopHz(hz, n), gear = LoopHz(hz * 2.33, n), hum = LoopHz(100, n);
  Samples s = LoopNoise(n, 0.4, 0.12, 81);
  Over(s, [&](double t, double v) {
    return v + 0.5 * Tone(t, a) + 0.25 * Tone(t, gear) + 0.1 * Tone(t, 2 * a) + 0.15 * Tone(t, hum);
  });
  return Loop(std::move(s), 0.6);
}

std::string HumSound(double hz) {
  // A transformer hums at twice the mains frequency and its even partials.
  const std::size_t n = Length(1.0);
  const double f = LoopHz(2 * hz, n);
  Samples s = LoopNoise(n, 0.9, 0.03, 91);
  Over(s, [&](double t, double v) { return v + 0.6 * Tone(t, f) + 0.3 * Tone(t, 2 * f) + 0.15 * Tone(t, 3 * f); });
  return Loop(std::move(s), 0.5);
}

std::string BrakeReleaseSound() {
  Samples s = Hiss(1.8, 0.25, 0.6, 13);
  Over(s, [](double t, double v) { return v * std::min(1.0, t * 30) * std::exp(-t * 1.6); });
  return Once(std::move(s), 0.75, 0.02);
}

std::string AirHissSound(double seconds) {
  return Loop(LoopNoise(Length(seconds), 0.3, 0.3, 101), 0.5);
}

std::string RunningSound() {
  const std::size_t n = Length(2.0);
  Samples s = LoopResonantNoise(n, 55, 50, 0.45, 111);
  Mix(s, LoopResonantNoise(n, 180, 120, 0.2, 112));
  Mix(s, LoopNoise(n, 0.8, 0.12, 113));
  return Loop(std::move(s), 0.6);
}

std::string RailJointSound() {
  // The two axles of a bogie, then the two of the next one.
  Noise noise(121);
  return Once(Make(1.0,
                   [&](double t, int) {
                     double v = 0;
                     for (double at : {0.0, 0.11, 0.55, 0.66}) v += Knock(t - at, 130 + 40 * at, noise);
                     return v;
                   }),
              0.8, 0.002);
}

std::string SquealSound(double hz) {
  const std::size_t n = Length(1.0);
  const double a = LoopHz(hz, n), b = LoopHz(hz * 2.01, n), wobble = LoopHz(5, n);
  Samples s = LoopNoise(n, 0.1, 0.05, 131);
  Over(s, [&](double t, double v) {
    return v + (0.75 + 0.25 * Tone(t, wobble)) * (0.5 * Tone(t, a) + 0.15 * Tone(t, b));
  });
  return Loop(std::move(s), 0.5);
}

std::string BlindsSound() {
  // The slats turning one after another, and the last one striking home.
  Noise noise(141);
  return Once(Make(0.8,
                   [&](double t, int) {
                     double v = 0;
                     for (int k = 0; k < 14; ++k)
                       v += 0.35 * Knock(t - 0.035 * k, 900 + 37 * k, noise) * std::exp(-t * 2);
                     return v + Knock(t - 0.55, 300, noise);
                   }),
              0.7, 0.002);
}

std::string PumpSound(double hz) {
  const std::size_t n = Length(1.0);
  const double beat = LoopHz(hz, n), motor = LoopHz(hz * 6, n);
  Samples s = LoopNoise(n, 0.5, 0.08, 151);
  Over(s, [&](double t, double v) {
    const double tau = Frac(t * beat) / beat;
    return v + std::exp(-tau * 80) * Tone(tau, 300) * 0.6 + 0.25 * Tone(t, motor);
  });
  return Loop(std::move(s), 0.5);
}

std::string DoorSound() {
  Samples s = Hiss(1.4, 0.7, 0.4, 17);
  Noise noise(161);
  Over(s, [&](double t, double v) {
    return v * (t < 1.1 ? std::sin(std::numbers::pi * t / 1.1) : 0.0) + Knock(t - 1.1, 110, noise);
  });
  return Once(std::move(s), 0.75, 0.02);
}

}  // namespace demoworld::kit
