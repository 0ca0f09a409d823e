#pragma once
// The main of a benchmark that must never pass quietly without measuring:
// StopMeasuring reports the reason as the benchmark's error, and the program
// then ends with exit code 1 (so `./dev bench` stops there) instead of 0.
// Include it in one source file of a benchmark binary, in place of the
// library's main.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace bench_strict {

inline bool& Stopped() {
  static bool stopped = false;
  return stopped;
}

// Ends this benchmark's run with `why`, and the program with a failure.
inline void StopMeasuring(benchmark::State& state, const std::string& why) {
  Stopped() = true;
  state.SkipWithError(why.c_str());
}

}  // namespace bench_strict

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!bench_strict::Stopped()) return 0;
  std::fprintf(stderr, "%s: a benchmark stopped measuring (its ERROR OCCURRED line says why)\n", argv[0]);
  return 1;
}
