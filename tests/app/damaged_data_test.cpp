// A start with a damaged data file, through the real program: random bytes,
// an empty file, a file cut short, values of the wrong kind, a folder in the
// file's place (with the set-aside name taken too). The game reaches the
// main page, says in the log that it set the file aside, writes a sound file
// in its place, and the next start is quiet about it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/core/files.h"

namespace {

namespace fs = std::filesystem;

struct Start {
  int exitCode = -1;
  std::string out, log;
};

Start StartGame(const fs::path& data, const fs::path& scratch) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                          "/app/dentist --headless --monkey 1:5 --data-dir " + data.string() + " > " +
                          (scratch / "out.txt").string() + " 2> " + (scratch / "log.txt").string();
  Start s;
  s.exitCode = WEXITSTATUS(std::system(cmd.c_str()));
  s.out = engine::ReadFile((scratch / "out.txt").string()).value_or("");
  s.log = engine::ReadFile((scratch / "log.txt").string()).value_or("");
  return s;
}

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string RandomBytes(size_t n) {
  std::mt19937 random(11);
  std::string s(n, '\0');
  for (char& c : s) c = char(random());
  return s;
}

const char* kSaved = R"({"contentsLanguage": {"type": "int", "value": 10}, "volume": {"type": "float", "value": 0.5}})";

TEST(DamagedDataTest, TheGameStartsAndSetsTheFileAside) {
  const struct {
    const char* name;
    std::function<void(const fs::path& settings)> damage;
  } cases[] = {
      {"random bytes", [](const fs::path& f) { Write(f, RandomBytes(3000)); }},
      {"empty", [](const fs::path& f) { Write(f, ""); }},
      {"cut short", [](const fs::path& f) { Write(f, std::string(kSaved).substr(0, 40)); }},
      {"not an object", [](const fs::path& f) { Write(f, "[1, 2, 3]"); }},
      {"a value of the wrong kind",
       [](const fs::path& f) { Write(f, R"({"volume": {"type": "float", "value": "loud"}})"); }},
      {"a folder in its place", [](const fs::path& f) { Write(f / "inner.txt", "x"); }},
      {"a folder in its place, the set-aside name taken",
       [](const fs::path& f) {
         Write(f / "inner.txt", "x");
         Write(fs::path(f.string() + ".damaged") / "older.txt", "y");
       }},
  };
  const fs::path root = fs::temp_directory_path() / ("dentist-damaged-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    const fs::path data = root / "data";
    fs::create_directories(data);
    const fs::path settings = data / "settings.json";
    c.damage(settings);

    Start first = StartGame(data, root);
    EXPECT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.out.find("pages reached: MainPage"), std::string::npos) << first.out;
    EXPECT_NE(first.log.find("Stored settings " + settings.string() + " are damaged"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("moved to " + settings.string() + ".damaged"), std::string::npos) << first.log;
    EXPECT_TRUE(fs::is_regular_file(settings)) << "a sound file is written in its place";

    Start second = StartGame(data, root);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.log.find("damaged"), std::string::npos) << second.log;
  }
  fs::remove_all(root);
}

}  // namespace
