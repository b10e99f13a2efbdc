/*
 * Builds sounds as vectors of doubles at kRate and turns them into WAV bytes. One-shot pieces come
 * from Make, which runs a function over the samples in time order, so noise and filter state can
 * carry from one sample to the next. Loop pieces filter a fixed block of white noise round the
 * loop, then scale it to a level. Wav16 comes last, since it clips and rounds.
 */
#include "tools/demoworld/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace demoworld::synth {

double Noise::Next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  // The top 53 bits fill a double exactly, giving -1 up to just below 1; the low bits of such a
  // generator repeat soonest and are dropped.
  return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
}

Samples Make(double seconds, const std::function<double(double t, int i)>& f) {
  const int n = static_cast<int>(seconds * kRate);
  Samples s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = f(static_cast<double>(i) / kRate, i);
  return s;
}

double Tone(double t, double hz) {
  return std::sin(kTwoPi * hz * t);
}

Samples Hiss(double seconds, double smooth, double level, std::uint64_t skip) {
  Noise noise;
  // Each call starts from the same default seed, so skip shifts where in that one sequence the
  // hiss begins.
  for (std::uint64_t k = 0; k < skip; ++k) noise.Next();
  double y = 0.0;
  return Make(seconds, [&](double, int) {
    y = smooth * y + (1.0 - smooth) * noise.Next();
    // Smoothing weakens the noise; this division keeps loudness roughly even across values of
    // smooth, which must stay below 1.
    return level * y / std::sqrt(1.0 - smooth);
  });
}

double Knock(double t, double hz, Noise& noise) {
  if (t < 0.0) return 0.0;
  const double body = std::exp(-t * 30.0) * (0.6 * Tone(t, hz) + 0.3 * Tone(t, hz * 2.76) + 0.2 * Tone(t, hz * 5.4));
  const double click = std::exp(-t * 400.0) * noise.Next();
  return body + 0.7 * click;
}

Samples Faded(Samples s, double seconds) {
  // At most half the sound, so the two fades never overlap; with n = 0 the loop, and its division
  // by n, never runs.
  const auto n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < n; ++i) {
    const double g = static_cast<double>(i) / static_cast<double>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
  return s;
}

std::string Wav16(const Samples& s) {
  std::string data;
  data.reserve(s.size() * 2);
  for (double v : s) {
    // Clamping first keeps loud mixes from wrapping round: 1.5 becomes 32000.
    const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0));
    data += static_cast<char>(q & 0xff);
    data += static_cast<char>((q >> 8) & 0xff);
  }
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  };
  auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; };
  // 36 = 4 for "WAVE", 24 for the fmt chunk and 8 for the data chunk's header.
  std::string w = "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVE";
  w += "fmt " + u32(16) + u16(1) + u16(1) + u32(kRate) + u32(kRate * 2) + u16(2) + u16(16);
  w += "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
  return w;
}

double LoopHz(double hz, std::size_t n) {
  const double seconds = static_cast<double>(n) / kRate;
  // For n = 11025 (0.5 s), 441 Hz makes 220.5 periods, rounded to 221, so 442 Hz. At least one
  // period is kept; n must not be 0.
  return std::max(1.0, std::round(hz * seconds)) / seconds;
}

namespace {

// Runs a stable filter twice round the loop and keeps the second pass: by then the filter's
// state at the start is the one the end leaves, so the sound runs on across the loop point.
template <class Step>
Samples RoundTheLoop(const Samples& in, Step step) {
  Samples out(in.size());
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = step(in[i]);
  return out;
}

// The sound scaled to the given root-mean-square level.
Samples AtLevel(Samples s, double level) {
  double sum = 0;
  for (double v : s) sum += v * v;
  // Silence has no level to scale from and would divide by zero.
  if (s.empty() || sum <= 0) return s;
  const double k = level / std::sqrt(sum / static_cast<double>(s.size()));
  for (double& v : s) v *= k;
  return s;
}

Samples WhiteNoise(std::size_t n, std::uint64_t seed) {
  Noise noise(seed * 0x9E3779B97F4A7C15ULL + 1);
  Samples s(n);
  for (double& v : s) v = noise.Next();
  return s;
}

}  // namespace

Samples LoopNoise(std::size_t n, double smooth, double level, std::uint64_t seed) {
  double y = 0;
  return AtLevel(RoundTheLoop(WhiteNoise(n, seed),
                              [&](double x) {
                                y = smooth * y + (1.0 - smooth) * x;
                                return y;
                              }),
                 level);
}

Samples LoopResonantNoise(std::size_t n, double hz, double bw, double level, std::uint64_t seed) {
  // The pole radius: bw = 100 gives about 0.986. bw must be positive, or the filter would not
  // settle during the first pass.
  const double r = std::exp(-std::numbers::pi * bw / kRate);
  const double a1 = 2 * r * std::cos(kTwoPi * hz / kRate), a2 = -r * r;
  double y1 = 0, y2 = 0;
  return AtLevel(RoundTheLoop(WhiteNoise(n, seed),
                              [&](double x) {
                                const double y = x + a1 * y1 + a2 * y2;
                                // y2 takes the old y1 before y1 is overwritten.
                                y2 = y1;
                                y1 = y;
                                return y;
                              }),
                 level);
}

void Mix(Samples& a, const Samples& b, double gain) {
  // Samples of b past the end of a are dropped; a keeps its length.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) a[i] += gain * b[i];
}

void Normalise(Samples& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (double& v : s) v *= peak / m;
}

}  // namespace demoworld::synth
