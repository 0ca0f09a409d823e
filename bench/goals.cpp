// The program's own figures, each beside its goal (in the label):
//   - the self-playing demo of every patient, headless: how much faster than
//     real time it runs (>= 300x) and its peak resident memory (<= 150 MB);
//   - five rounds of it: the resident memory after round 5 against after
//     round 1 (within 5 %);
//   - the start: from the program's start to its first drawn main page
//     (<= 300 ms), as the program measures it and as seen from outside
//     (process start to exit, which includes loading its libraries).
// Each runs the real `dentist` program, as a child, once per iteration.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/strict_main.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  int exitCode = -1;
  std::vector<std::string> lines;  // its standard output
  double peakMegabytes = 0;        // its peak resident memory
  double wallSeconds = 0;
};

// Runs the program with `args` in a fresh data folder, headless and silent.
Run RunDentist(std::vector<std::string> args) {
  Run run;
  const fs::path data = fs::temp_directory_path() / ("dentist-goals-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string program = std::string(DENTIST_BINARY_DIR) + "/app/dentist";
  args.insert(args.begin(), {program, "--headless", "--data-dir", data.string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  if (spawned == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    }
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  fs::remove_all(data);
  return run;
}

// "<what>: <figure> (goal <goal>, met|MISSED)".
std::string Beside(const std::string& what, double figure, const char* unit, const std::string& goal, bool met) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %.1f%s (goal %s, %s)", what.c_str(), figure, unit, goal.c_str(),
                met ? "met" : "MISSED");
  return text;
}

// The demo of every patient once: speed and peak memory.
void Demo(benchmark::State& state) {
  static const std::regex kLast(
      R"(^autoplay: ([0-9]+) patients? treated in ([0-9.]+) s of game time, ([0-9.]+)x real time$)");
  double ratio = 0, peak = 0, game = 0;
  int patients = 0;
  for (auto _ : state) {
    Run run = RunDentist({"--autoplay"});
    std::smatch m;
    if (run.exitCode != 0 || run.lines.empty() || !std::regex_match(run.lines.back(), m, kLast)) {
      bench_strict::StopMeasuring(
          state, ("the demo did not end well: " + (run.lines.empty() ? "no output" : run.lines.back())).c_str());
      return;
    }
    patients = std::stoi(m[1]);
    game = std::stod(m[2]);
    ratio = std::stod(m[3]);
    peak = run.peakMegabytes;
  }
  state.counters["patients"] = patients;
  state.counters["game_s"] = game;
  state.counters["x_realtime"] = ratio;
  state.counters["peak_MB"] = peak;
  state.SetLabel(Beside("speed", ratio, "x", ">= 300x", ratio >= 300) + "; " +
                 Beside("peak memory", peak, " MB", "<= 150 MB", peak <= 150));
}

// Five rounds of the demo: what the program holds after round 5 against round 1.
void DemoRounds(benchmark::State& state) {
  static const std::regex kRound(R"(^autoplay: round ([0-9]+) of 5 done, ([0-9.]+) MB resident$)");
  double first = 0, fifth = 0, peak = 0;
  for (auto _ : state) {
    Run run = RunDentist({"--autoplay", "--autoplay-rounds", "5"});
    std::vector<double> rounds;
    for (const std::string& line : run.lines) {
      std::smatch m;
      if (std::regex_match(line, m, kRound)) rounds.push_back(std::stod(m[2]));
    }
    if (run.exitCode != 0 || rounds.size() != 5) {
      bench_strict::StopMeasuring(state, "five rounds of the demo did not end well");
      return;
    }
    first = rounds.front();
    fifth = rounds.back();
    peak = run.peakMegabytes;
  }
  const double growth = first > 0 ? (fifth - first) / first * 100.0 : 0;
  state.counters["round1_MB"] = first;
  state.counters["round5_MB"] = fifth;
  state.counters["growth_pct"] = growth;
  state.counters["peak_MB"] = peak;
  state.SetLabel(Beside("round 5 against round 1", growth, " %", "within 5 %", std::abs(growth) <= 5));
}

// The start, five times: the best and the middle figure.
void Start(benchmark::State& state) {
  static const std::regex kStart(R"(^start: main page drawn ([0-9]+) ms after the program started .*$)");
  std::vector<double> inside, outside;
  for (auto _ : state) {
    Run run = RunDentist({"--time-start"});
    std::smatch m;
    if (run.exitCode != 0 || run.lines.empty() || !std::regex_match(run.lines.back(), m, kStart)) {
      bench_strict::StopMeasuring(state, "no start figure: " + (run.lines.empty() ? "no output" : run.lines.back()));
      return;
    }
    inside.push_back(std::stod(m[1]));
    outside.push_back(run.wallSeconds * 1e3);
  }
  std::sort(inside.begin(), inside.end());
  std::sort(outside.begin(), outside.end());
  const double median = inside[inside.size() / 2];
  state.counters["start_ms_best"] = inside.front();
  state.counters["start_ms_median"] = median;
  state.counters["process_ms_median"] = outside[outside.size() / 2];
  state.SetLabel(Beside("start to the drawn main page (median)", median, " ms", "<= 300 ms", median <= 300));
}

}  // namespace

BENCHMARK(Demo)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(DemoRounds)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Start)->Iterations(5)->Unit(benchmark::kMillisecond);
