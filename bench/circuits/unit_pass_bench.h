#pragma once
// What the pass benchmarks over a unit started on the unit bench share: the start with its
// failures gathered, one run for the whole program, and the measured loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/locos/bench/unit_bench.h"

namespace orvbench {

// The bench of `o` started, its failures added to `error`; null, with the bench's error in
// `error`, where it did not start.
inline std::unique_ptr<UnitBench> StartedBench(BenchOptions o, std::string& error) {
  o.OnFailure = [&error](const std::string& text) { error += text + "\n"; };
  auto bench = std::make_unique<UnitBench>(o);
  if (!bench->Start()) {
    error = bench->Error();
    return nullptr;
  }
  return bench;
}

using StartRun = std::unique_ptr<UnitBench> (*)(std::string& error);

// One run for the whole program (the benchmark library calls each benchmark several times, and
// a run lives in the program's globals): the first call starts it.
template <StartRun start>
UnitBench* SharedRun(std::string& error) {
  static std::string startError;
  static const std::unique_ptr<UnitBench> run = start(startError);
  error = startError;
  return run.get();
}

// `pass` once per iteration over the shared run; where the run did not start, its error goes to
// stderr and the benchmark is skipped with `notStarted`.
template <StartRun start, class Pass>
void MeasurePasses(benchmark::State& state, const char* notStarted, Pass pass) {
  std::string error;
  if (!SharedRun<start>(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    state.SkipWithError(notStarted);
    return;
  }
  for (auto _ : state) pass();
}

}  // namespace orvbench
