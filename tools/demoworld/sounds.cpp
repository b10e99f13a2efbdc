// The demo world's sounds: every WAV the simulator's common sound set and the start-up name,
// plus a scenario voice message. All synthesised here (tones, filtered noise, knocks) as 16-bit
// mono PCM. Sounds that the simulator loops last a whole number of periods of every tone in them
// and keep a steady level, so the loop point does not click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tools/demoworld/demoworld.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;  // -1..1

// A small fixed generator, so the files are the same on every build.
class Noise {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 0x5eed'0f'50'0bd5ULL;
};

Samples Make(double seconds, const std::function<double(double t, int i)>& f) {
  const int n = static_cast<int>(seconds * kRate);
  Samples s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = f(static_cast<double>(i) / kRate, i);
  return s;
}

double Tone(double t, double hz) {
  return std::sin(kTwoPi * hz * t);
}

// Noise through a one-pole low-pass: `smooth` near 1 is a dull rush, near 0 a sharp hiss.
Samples Hiss(double seconds, double smooth, double level, std::uint64_t skip = 0) {
  Noise noise;
  for (std::uint64_t k = 0; k < skip; ++k) noise.Next();
  double y = 0.0;
  return Make(seconds, [&](double, int) {
    y = smooth * y + (1.0 - smooth) * noise.Next();
    return level * y / std::sqrt(1.0 - smooth);
  });
}

// A metallic knock: a noise click over a few decaying partials.
double Knock(double t, double hz, Noise& noise) {
  if (t < 0.0) return 0.0;
  const double body = std::exp(-t * 30.0) * (0.6 * Tone(t, hz) + 0.3 * Tone(t, hz * 2.76) + 0.2 * Tone(t, hz * 5.4));
  const double click = std::exp(-t * 400.0) * noise.Next();
  return body + 0.7 * click;
}

std::string Wav16(const Samples& s) {
  std::string data;
  data.reserve(s.size() * 2);
  for (double v : s) {
    const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0));
    data += static_cast<char>(q & 0xff);
    data += static_cast<char>((q >> 8) & 0xff);
  }
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  };
  auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; };
  std::string w = "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVE";
  w += "fmt " + u32(16) + u16(1) + u16(1) + u32(kRate) + u32(kRate * 2) + u16(2) + u16(16);
  w += "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
  return w;
}

// Fades the first and last `seconds` of a sound that plays once.
Samples Faded(Samples s, double seconds = 0.01) {
  const auto n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < n; ++i) {
    const double g = static_cast<double>(i) / static_cast<double>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
  return s;
}

Samples Coupling() {
  // The clatter of couplers meeting: a heavy knock and two lighter ones.
  Noise noise;
  return Faded(Make(0.9, [&](double t, int) {
    return 0.8 * Knock(t, 140.0, noise) + 0.5 * Knock(t - 0.12, 190.0, noise) + 0.35 * Knock(t - 0.27, 160.0, noise);
  }));
}

Samples Whistle() {
  // A two-tone air whistle, looped while the key is held: 1 s holds whole periods of both.
  return Make(1.0, [](double t, int) {
    return 0.35 * Tone(t, 660.0) + 0.25 * Tone(t, 880.0) + 0.08 * Tone(t, 1320.0) + 0.05 * Tone(t, 1760.0);
  });
}

Samples Squeal(double hz, double level) {
  // Wheel or shoe squeal: a high tone with a slow 4 Hz wobble of its loudness.
  return Make(1.0, [=](double t, int) { return level * (0.75 + 0.25 * Tone(t, 4.0)) * Tone(t, hz); });
}

Samples Beep() {
  // The safety device's beep: 0.15 s of 1 kHz in every 0.5 s.
  return Make(1.0, [](double t, int) {
    const double phase = std::fmod(t, 0.5);
    return phase < 0.15 ? 0.5 * Tone(t, 1000.0) : 0.0;
  });
}

Samples Ticking() {
  // The speedometer's clockwork: a dry tick every quarter second.
  Noise noise;
  return Make(1.0, [&](double t, int) {
    const double since = std::fmod(t, 0.25);
    return 0.6 * std::exp(-since * 900.0) * (noise.Next() * 0.6 + Tone(since, 3200.0) * 0.4);
  });
}

Samples Detonator() {
  Samples s = Hiss(0.6, 0.6, 1.0, 7);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] *= std::exp(-static_cast<double>(i) / kRate * 9.0);
  return Faded(s, 0.002);
}

Samples RadioCall() {
  // Two alternating call tones.
  return Faded(Make(1.2, [](double t, int) { return 0.45 * Tone(t, std::fmod(t, 0.3) < 0.15 ? 1200.0 : 900.0); }));
}

Samples RelayClick() {
  Noise noise;
  return Faded(Make(0.06, [&](double t, int) { return 0.9 * Knock(t, 900.0, noise) * std::exp(-t * 60.0); }), 0.001);
}

Samples OneShotHiss(double seconds, double smooth, double level) {
  Samples s = Hiss(seconds, smooth, level, 3);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] *= std::exp(-static_cast<double>(i) / kRate * 2.5);
  return Faded(s, 0.02);
}

Samples VoiceMessage() {
  // Speech-like: a buzzing 120 Hz voice through shifting vowel resonances, in syllables.
  Noise noise;
  double f1 = 0, f2 = 0;
  return Faded(Make(2.4,
                    [&](double t, int) {
                      const int syllable = static_cast<int>(t / 0.24);
                      const double within = std::fmod(t, 0.24) / 0.24;
                      const double envelope = within < 0.8 ? std::sin(std::numbers::pi * within / 0.8) : 0.0;
                      const double formant1 = 400.0 + 250.0 * ((syllable * 37) % 5) / 4.0;
                      const double formant2 = 1100.0 + 900.0 * ((syllable * 53) % 7) / 6.0;
                      f1 += formant1 / kRate;
                      f2 += formant2 / kRate;
                      const double pitch = 120.0 + 15.0 * std::sin(kTwoPi * 0.7 * t);
                      const double buzz = 0.5 + 0.5 * Tone(t, pitch);
                      return envelope * buzz *
                             (0.5 * std::sin(kTwoPi * f1) + 0.25 * std::sin(kTwoPi * f2) + 0.03 * noise.Next());
                    }),
               0.05);
}

}  // namespace

DEMOWORLD_STEP(20, Sounds) {
  // The start-up's own two sounds.
  out.Bytes("data/sound/coupling.wav", Wav16(Coupling()));
  out.Bytes("data/sound/svistok.wav", Wav16(Whistle()));
  // The common set. Air sounds of the brake valves differ in colour and level.
  out.Bytes("data/sound/395_1.wav", Wav16(OneShotHiss(1.2, 0.3, 0.5)));
  out.Bytes("data/sound/395_2.wav", Wav16(Hiss(1.0, 0.85, 0.12)));
  out.Bytes("data/sound/epk.wav", Wav16(Hiss(1.0, 0.2, 0.45)));
  out.Bytes("data/sound/curve.wav", Wav16(Squeal(2500.0, 0.3)));
  out.Bytes("data/sound/395_5.wav", Wav16(Hiss(1.0, 0.5, 0.35)));
  out.Bytes("data/sound/395_5_367.wav", Wav16(Hiss(1.0, 0.6, 0.3)));
  out.Bytes("data/sound/klub_beep.wav", Wav16(Beep()));
  out.Bytes("data/sound/skorostemer.wav", Wav16(Ticking()));
  out.Bytes("data/sound/Petarda.wav", Wav16(Detonator()));
  out.Bytes("data/sound/radio.wav", Wav16(RadioCall()));
  out.Bytes("data/sound/relay.wav", Wav16(RelayClick()));
  out.Bytes("data/sound/brake_slipp.wav", Wav16(Squeal(3100.0, 0.4)));
  out.Bytes("data/sound/TCRelease.wav", Wav16(Hiss(1.0, 0.4, 0.3)));
  out.Bytes("data/sound/395_vpusk.wav", Wav16(Hiss(1.0, 0.7, 0.2)));
  out.Bytes("data/sound/395_vypusk.wav", Wav16(Hiss(1.0, 0.3, 0.3)));
  out.Bytes("data/sound/395_vypusk_367.wav", Wav16(Hiss(1.0, 0.45, 0.28)));
  // The voice message a demo scenario plays (file name as the scenario gives it).
  out.Bytes("routes/demo/scenaries/message1.wav", Wav16(VoiceMessage()));
}
