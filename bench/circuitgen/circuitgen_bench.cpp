// The generator on an input the size of the largest unit (1465 elements, 389 links, 8 sheets of
// which the last copies the seventh): reading, checking, layout, routing, fitting, the files and
// all pictures. The goal is well under 5 s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/circuitgen/generator.h"
#include "tools/circuitgen/picture.h"

namespace {

struct Lcg {
  std::uint32_t s = 12345;
  int Next(int n) {
    s = s * 1664525u + 1013904223u;
    return static_cast<int>((s >> 8) % static_cast<std::uint32_t>(n));
  }
};

// A unit in the shape of the largest one: chains and branches of contacts, relay coils with their
// returns, lamps and motors, relay and control contacts, links of the three kinds, timers, blocks.
std::string LargeTopo() {
  Lcg rnd;
  std::string t = "unit large\n";
  for (int s = 1; s <= 7; ++s)
    t += "sheet " + std::to_string(s) + " file=\"large_" + std::to_string(s) +
         ".bmp\" size=2000x980 area=0,0,1984,970\n";
  t += "sheet 8 copy=7\n";
  const int perSheet[7] = {210, 210, 210, 210, 210, 210, 205};
  int id = 1000;
  std::vector<int> coils;
  std::vector<std::vector<int>> onSheet(8);
  int returns = 0, oneway = 0, twoway = 0;
  for (int s = 1; s <= 7; ++s) {
    t += "group \"sheet " + std::to_string(s) + "\" sheet=" + std::to_string(s) + "\n";
    if (s == 2 || s == 5) t += "block " + std::to_string(s == 2 ? 1 : 2) + " begin\n";
    std::vector<int>& mine = onSheet[static_cast<std::size_t>(s)];
    for (int k = 0; k < perSheet[s - 1]; ++k) {
      ++id;
      std::string line = "e " + std::to_string(id) + " ";
      if (mine.empty() || rnd.Next(30) == 0) {
        line += "root";
      } else {
        const int back = std::min<int>(static_cast<int>(mine.size()), 6);
        line += "<" + std::to_string(mine[mine.size() - 1 - static_cast<std::size_t>(rnd.Next(back))]);
      }
      const int kind = rnd.Next(10);
      if (kind < 2) {
        line += " load=1 sym=coil";
        if (returns < 182) line += " ret", ++returns;
        coils.push_back(id);
      } else if (kind == 2) {
        line += std::string(" load=1 sym=") + (rnd.Next(2) ? "lamp" : "motor");
        if (returns < 182) line += " ret", ++returns;
      } else if (kind < 6 && !coils.empty()) {
        line +=
            " open make=" + std::to_string(coils[static_cast<std::size_t>(rnd.Next(static_cast<int>(coils.size())))]);
      } else if (kind == 6) {
        line += " open ctl=" + std::to_string(7000 + rnd.Next(50)) + "@1,2";
      }
      if (s == 7 && rnd.Next(3) == 0) line += " also=8";
      t += line + "\n";
      mine.push_back(id);
      if (s == 2 && k == 40) t += "block 1 end\n";
      if (s == 5 && k == 60) t += "block 2 end\n";
    }
  }
  // Links between elements of one sheet.
  for (int n = 0; n < 89 + 118; ++n) {
    const auto& mine = onSheet[static_cast<std::size_t>(1 + rnd.Next(7))];
    const int a = mine[static_cast<std::size_t>(rnd.Next(static_cast<int>(mine.size())))];
    const int b = mine[static_cast<std::size_t>(rnd.Next(static_cast<int>(mine.size())))];
    if (a == b) continue;
    const bool one = oneway < 89;
    t += std::string(one ? "oneway " : "link ") + std::to_string(a) + " " + std::to_string(b) + "\n";
    (one ? oneway : twoway)++;
  }
  for (int k = 0; k < 9; ++k) t += "timer " + std::to_string(coils[static_cast<std::size_t>(k * 7)]) + " limit=-3\n";
  return t;
}

void BM_GenerateLargestUnit(benchmark::State& state) {
  const std::string topo = LargeTopo();
  // CIRCUITGEN_BENCH_SOURCE=<file> keeps the input, to look at what the generator makes of it.
  if (const char* keep = std::getenv("CIRCUITGEN_BENCH_SOURCE")) std::ofstream(keep) << topo;
  const std::string bind = "count elements = 1465\n";
  for (auto _ : state) {
    circuitgen::Model m;
    const circuitgen::Result r = circuitgen::Build(topo, "large.topo", bind, "large.bind", m);
    if (r.Status != 0) {
      state.SkipWithError(r.Text().substr(0, 400).c_str());
      break;
    }
    state.counters["warnings"] = static_cast<double>(r.Warnings.size());
    circuitgen::Diagnostics diag;
    benchmark::DoNotOptimize(circuitgen::DescriptionFiles(m, diag));
    circuitgen::TextPainter text;
    for (const auto& [n, s] : m.Sheets)
      if (!s.CopyOf) benchmark::DoNotOptimize(circuitgen::RenderSheet(m, s, text).Bmp());
  }
}
BENCHMARK(BM_GenerateLargestUnit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
