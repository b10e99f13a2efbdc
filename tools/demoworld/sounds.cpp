// The demo world's sounds: every WAV the simulator's common sound set and the start-up name,
// plus a scenario voice message. All synthesised here (tones, filtered noise, knocks) as 16-bit
// mono PCM. Sounds that the simulator loops last a whole number of periods of every tone in them
// and keep a steady level, so the loop point does not click.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/sound_synth.h"

namespace {

using namespace demoworld::synth;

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
