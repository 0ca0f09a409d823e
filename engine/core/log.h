#pragma once
// The engine's log: levelled lines to stderr, kept in memory so tests can read
// back what was said.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Lines written since the last Clear(), oldest first.
  static std::vector<LogLine> Lines();
  // True when some kept line contains `fragment`.
  static bool Contains(std::string_view fragment);
  // Number of kept lines that equal `text` exactly.
  static int Count(std::string_view text);
  static void Clear();

  // Lines below this level are neither printed nor kept (default Debug kept, Info printed).
  static void SetPrintLevel(LogLevel level);
  // When false (tests), nothing is printed to stderr; lines are still kept.
  static void SetEcho(bool echo);
};

}  // namespace engine
