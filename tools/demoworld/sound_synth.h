#pragma once
// The few synthesis pieces the demo world's sounds are made of: tones, filtered noise, knocks,
// fades and the 16-bit mono PCM WAV writer. Sounds that loop are built from pieces that repeat
// exactly over the loop (tones of a whole number of periods, noise filtered round the loop), so
// the loop point neither clicks nor changes level.
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace demoworld::synth {

inline constexpr int kRate = 22050;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;  // -1..1

// A small fixed generator, so the files are the same on every build.
class Noise {
 public:
  explicit Noise(std::uint64_t seed = 0x5eed'0f'50'0bd5ULL) : state_(seed) {}
  double Next();  // -1..1

 private:
  std::uint64_t state_;
};

// seconds × kRate samples of f(t, i).
Samples Make(double seconds, const std::function<double(double t, int i)>& f);
double Tone(double t, double hz);
// Noise through a one-pole low-pass: `smooth` near 1 is a dull rush, near 0 a sharp hiss.
Samples Hiss(double seconds, double smooth, double level, std::uint64_t skip = 0);
// A metallic knock at t = 0 (silent before): a noise click over a few decaying partials.
double Knock(double t, double hz, Noise& noise);
// Fades the first and last `seconds` of a sound that plays once.
Samples Faded(Samples s, double seconds = 0.01);
// Mono 16-bit PCM at kRate.
std::string Wav16(const Samples& s);

// ---- Pieces of seamless loops of n samples ----

// The frequency nearest to hz that fits a whole number of periods into the loop.
double LoopHz(double hz, std::size_t n);
// Noise through a one-pole low-pass, filtered round the loop so that its end runs on into its
// start; `level` is its root-mean-square value.
Samples LoopNoise(std::size_t n, double smooth, double level, std::uint64_t seed);
// The same noise through a two-pole resonance at hz (bandwidth bw Hz), as a rumble or a roar.
Samples LoopResonantNoise(std::size_t n, double hz, double bw, double level, std::uint64_t seed);
// Adds b to a sample by sample (b may be shorter).
void Mix(Samples& a, const Samples& b, double gain = 1.0);
// Scales the whole sound so that its largest sample is `peak`.
void Normalise(Samples& s, double peak);

}  // namespace demoworld::synth
