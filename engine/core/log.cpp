/*
 * Keeps log lines in one process-wide state and echoes them to stderr. Each public call here takes
 * the same mutex, so lines from several threads don't interleave. The mutex isn't recursive, so
 * code holding it must not log.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  LogLevel printLevel = LogLevel::Info;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// A run that logs without ever clearing keeps at most this many lines.
constexpr size_t kMaxKeptLines = 20000;

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Dropping the oldest half at once keeps the costly shift rare: at 20000 lines, 10000 go and the
  // new one makes 10001.
  if (s.lines.size() >= kMaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKeptLines / 2);
  s.lines.push_back({level, std::string(text)});
  // Echo and print level decide only what reaches stderr; the line has already been kept.
  if (s.echo && level >= s.printLevel) {
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
  }
}

std::vector<LogLine> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Returns a copy made under the lock, so the caller can walk it while others log.
  return s.lines;
}

bool Log::Contains(std::string_view fragment) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const LogLine& l : s.lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::Count(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int n = 0;
  for (const LogLine& l : s.lines)
    if (l.text == text) ++n;
  return n;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

void Log::SetPrintLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.printLevel = level;
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace engine
