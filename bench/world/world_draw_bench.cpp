// One frame of the demo world from a fixed camera (track 1, a little before a block signal),
// drawn by the real engine, against the baseline of a plain vertex-buffer draw of as many
// triangles as that frame's models hold. Runs inside the engine's init procedure, where the
// GL context is current; each iteration ends with glFinish so the GPU's work is counted.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"
#include "tests/support/world_view.h"

namespace {

int Signal = 0;
long long FrameTriangles = 0;
void (*RealDrawModel)(TModelHandle, int32_t, uint8_t) = nullptr;

// Counts what a frame draws while drawing it.
void CountingDrawModel(TModelHandle model, int32_t frame, uint8_t smooth) {
  FrameTriangles += Vx.ModelTrianglesCount(model, frame);
  RealDrawModel(model, frame, smooth);
}

void FreshView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  orvtest::LookAtSignal(Signal);
}

void BM_DrawWorldFrame(benchmark::State& state) {
  for (auto _ : state) {
    FreshView();
    DrawWorld(ViewDistance);
    glFinish();
  }
  state.counters["triangles"] = static_cast<double>(FrameTriangles);
}
BENCHMARK(BM_DrawWorldFrame)->Unit(benchmark::kMillisecond);

// The same number of triangles in one vertex buffer, one draw call, no state changes.
void BM_PlainVertexBuffer(benchmark::State& state) {
  const long long n = FrameTriangles > 0 ? FrameTriangles : 1;
  std::vector<float> v;
  v.reserve(static_cast<std::size_t>(n) * 9);
  for (long long i = 0; i < n; ++i) {
    // Small triangles spread over the view ahead, at the world's distances.
    const float x = static_cast<float>(i % 200) - 100, y = 20 + static_cast<float>((i / 200) % 800);
    const float v9[9] = {x, y, 0, x + 0.5f, y, 0, x, y, 0.5f};
    v.insert(v.end(), v9, v9 + 9);
  }
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  for (auto _ : state) {
    FreshView();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n * 3));
    glFinish();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDeleteBuffers(1, &buffer);
  state.counters["triangles"] = static_cast<double>(n);
}
BENCHMARK(BM_PlainVertexBuffer)->Unit(benchmark::kMillisecond);

void Init() {
  std::string error;
  if (!orvtest::LoadDemoRouteForDrawing(error) || (Signal = orvtest::FirstBlockSignal()) == 0) {
    std::fprintf(stderr, "world_draw_bench: cannot load the demo route: %s\n", error.c_str());
    Vx.QuitEngine();
    return;
  }
  // Let the lazy loading finish, then count one frame's triangles.
  for (int k = 0; k < 2000 && WorldLoadPercent < 99; ++k) {
    FreshView();
    DrawWorld(ViewDistance);
  }
  RealDrawModel = Vx.DrawModel;
  Vx.DrawModel = &CountingDrawModel;
  FreshView();
  DrawWorld(ViewDistance);
  Vx.DrawModel = RealDrawModel;
  benchmark::RunSpecifiedBenchmarks();
  Vx.QuitEngine();
}

void Nothing() {}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (chdir(ORV_DIST_DIR) != 0) return 1;
  try {
    LoadSettings();
  } catch (const SettingsFileError& e) {
    std::fprintf(stderr, "world_draw_bench: %s\n", e.what());
    return 1;
  }
  Route = 1;
  SimClock = 12 * 3600;
  if (!LoadEngineLibrary("libVextrel.so")) return 1;
  Vx.PleaseNoLogo();
  Vx.SetViewAngle(60.0f);
  Vx.SetCutingPlanes(0.1f, 1500.0f);
  Vx.RegProcedure(pkDraw, &Nothing);
  Vx.RegProcedure(pkProcess, &Nothing);
  Vx.RegProcedure(pkInit, &Init);
  Vx.RegProcedure(pkFree, &Nothing);
  Vx.SetEngineInitParametrs(800, 600, 32, 60, 0, 0, 0, 1);
  Vx.StartEngine();
  benchmark::Shutdown();
  return 0;
}
