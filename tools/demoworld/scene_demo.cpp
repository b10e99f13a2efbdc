// The engine's demonstration scene and sample: a row of demo boxes placed by a scene file (models and
// textures from data\models), and a short synthesised chime as a 16-bit mono WAV.
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/demoworld/demoworld.h"

namespace {

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string ChimeWav() {
  constexpr uint32_t kRate = 22050;
  constexpr uint32_t kSamples = kRate / 2;
  std::string pcm;
  for (uint32_t i = 0; i < kSamples; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double v = std::sin(2 * M_PI * 880 * t) * std::exp(-6 * t) * 0.6;
    PutLe(pcm, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
  }
  std::string wav = "RIFF";
  PutLe(wav, static_cast<uint32_t>(36 + pcm.size()), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // mono
  PutLe(wav, kRate, 4);
  PutLe(wav, kRate * 2, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, static_cast<uint32_t>(pcm.size()), 4);
  return wav + pcm;
}

}  // namespace

DEMOWORLD_STEP(22, DemoScene) {
  std::string scene;
  for (int i = 0; i < 5; ++i) {
    const std::string x = std::to_string(i * 2 - 4);
    const std::string scale = i % 2 ? "0.5" : "1";
    scene += "Entity()\n  Object\n  {\n  Model:\ndemo_box\n  Position:\n" + x + " 0 -6\n  Scale:\n" + scale + "\n";
  }
  out.Text("data/scenes/demo_scene.txt", scene);
  out.Bytes("data/scenes/chime.wav", ChimeWav());
}
