// Writes the panel-page layout of every locomotive unit, read from the unit's own Load: run in the
// distribution folder after the circuit generator (the loads read its circuit files), before the
// demo world, which draws the page pictures from these files. The engine is a silent stand-in that
// hands out a new picture handle for every file a load asks for and remembers the file's name.
//
//   pagelayout <dist> <output folder> <units' source folder>
//     → <output folder>/<type code>.tab for each unit; the devices are named by the zones the
//       units' circuit descriptions (<units' source folder>/<unit>/<unit>.topo) declare
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound_sink.h"
#include "sim/main/startup_loco.h"
#include "sim/world/shared_resources.h"
#include "tools/pagelayout/collect.h"

namespace {

std::vector<std::string> g_files{""};  // by handle; 0 none

template <class F>
struct Silent;
template <class R, class... A>
struct Silent<R (*)(A...)> {
  static R Call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

TTextureHandle LoadTextureFromFile(const char* fileName, std::uint8_t, std::int32_t) {
  g_files.emplace_back(fileName ? fileName : "");
  return static_cast<TTextureHandle>(g_files.size() - 1);
}

std::uint8_t LoadTgaTexture(const char* fileName, TTextureHandle* tex, TEngineStream*) {
  if (tex) *tex = LoadTextureFromFile(fileName, 0, 0);
  return 1;
}

void InstallSilentEngine() {
#define PAGELAYOUT_SLOT(ret, name, params) Vx.name = &Silent<decltype(Vx.name)>::Call;
  VEXTREL_EXPORT_LIST(PAGELAYOUT_SLOT)
#undef PAGELAYOUT_SLOT
  Vx.LoadTextureFromFile = &LoadTextureFromFile;
  Vx.LoadTGATexture = &LoadTgaTexture;
  orv::Gl.AlphaTest = &Silent<decltype(orv::Gl.AlphaTest)>::Call;
  orv::Gl.MatrixMode = &Silent<decltype(orv::Gl.MatrixMode)>::Call;
  orv::Gl.LoadIdentity = &Silent<decltype(orv::Gl.LoadIdentity)>::Call;
  orv::Gl.Perspective = &Silent<decltype(orv::Gl.Perspective)>::Call;
  orv::Gl.LookAt = &Silent<decltype(orv::Gl.LookAt)>::Call;
  orv::Gl.AlphaFuncGreater = &Silent<decltype(orv::Gl.AlphaFuncGreater)>::Call;
  orv::Gl.Blend = &Silent<decltype(orv::Gl.Blend)>::Call;
  orv::Gl.TextureRowsTurned = &Silent<decltype(orv::Gl.TextureRowsTurned)>::Call;
}

class SilentSink final : public SoundSink {
 public:
  bool OpenDevice() override { return false; }
  void CloseDevice() override {}
  void CreateBuffer(int) override {}
  void DeleteBuffer(int) override {}
  void CreateSource(int) override {}
  void DeleteSource(int) override {}
  void FillBuffer(int, const PcmSound*) override {}
  void AttachBuffer(int) override {}
  void SetGain(int, float) override {}
  void SetPitch(int, float) override {}
  void SetLooping(int, bool) override {}
  void Play(int) override {}
  void Stop(int) override {}
  bool IsPlaying(int) override { return false; }
};

// In a child process of its own, so that no table of one unit is left for the next.
bool WriteUnit(const TLocoUnit& unit, const std::filesystem::path& file, const std::filesystem::path& units) {
  SilentSink sink;
  InstallSoundSink(&sink);
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}, TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = unit.TypeCode;
  RoutePath = "demo";
  SetLocoConstants();
  ResetResourceLists();
  LoadSharedCabResources();
  // The supply and the return node, as the init callback registers them before the unit.
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  pagelayout::RepeatableDraws();
  unit.Load();
  const pagelayout::Layout layout = pagelayout::Collect(
      unit.TypeCode,
      [](std::uint16_t h) { return pagelayout::Picture{h < g_files.size() ? g_files[h] : std::string()}; },
      pagelayout::ReadDeclaredZones(pagelayout::DescriptionOf(units, unit.Folder ? unit.Folder : "")));
  std::ofstream out(file, std::ios::binary);
  out << pagelayout::Write(layout);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pagelayout <dist folder> <output folder> <units' source folder>\n");
    return 2;
  }
  const std::filesystem::path output = std::filesystem::absolute(argv[2]);
  const std::filesystem::path units = std::filesystem::absolute(argv[3]);
  std::error_code ec;
  std::filesystem::create_directories(output, ec);
  std::filesystem::current_path(argv[1], ec);
  if (ec) {
    std::fprintf(stderr, "pagelayout: cannot enter %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  InstallSilentEngine();
  int failed = 0;
  for (const TLocoUnit& unit : LocoUnits()) {
    if (unit.Load == nullptr) continue;
    const auto file = output / (std::to_string(unit.TypeCode) + ".tab");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(WriteUnit(unit, file, units) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "pagelayout: the load of unit %u (%s) failed\n", unit.TypeCode,
                   unit.Folder ? unit.Folder : "?");
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
