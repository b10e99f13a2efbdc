// Reading a DMD model of a few thousand faces (the size of a cab model), with textures.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/DMD_MultyMesh.h"
#include "tools/demoworld/dmd_writer.h"

namespace {

// Builds a wavy sheet of (n + 1)² vertices and 2n² triangles as DMD text: n = 16 gives 289 and
// 512, n = 64 gives 4225 and 8192. n must be above zero, as the texture coordinates divide by it.
std::string Grid(int n) {
  demoworld::DmdModel m;
  demoworld::DmdMesh mesh;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) {
      mesh.Vertices.push_back({static_cast<float>(x), static_cast<float>(y), std::sin(x * 0.1f) * std::cos(y * 0.1f)});
      m.TexVertices.push_back({x / static_cast<float>(n), y / static_cast<float>(n), 0});
    }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // A row holds n + 1 vertices, so with n = 16 the cell x = 0, y = 1 has corners 17, 18, 34,
      // 35. Texture faces reuse these indices because both vertex lists fill in step.
      int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      mesh.Faces.push_back({a, b, d});
      mesh.Faces.push_back({a, d, c});
      m.TexFaces.push_back({a, b, d});
      m.TexFaces.push_back({a, d, c});
    }
  m.Meshes.push_back(std::move(mesh));
  return demoworld::WriteDmd(m);
}

void BM_ReadDmd(benchmark::State& state) {
  const std::string text = Grid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh model each pass keeps earlier reads out; its construction and destruction are timed
    // too.
    vx::TGLMultyMesh model;
    benchmark::DoNotOptimize(vx::ReadDmd(text, false, model));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadDmd)->Arg(16)->Arg(64);

}  // namespace
