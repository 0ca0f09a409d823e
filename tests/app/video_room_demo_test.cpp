// The video room through the real program and the real content server: the
// demo's videoRoom leg downloads the episodes from tools/content_server on
// 127.0.0.1, plays one, seeks, pauses, goes on to the next and comes home.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// tools/content_server serving a folder on a free port, for one test.
class ServedFolder {
 public:
  ServedFolder(const std::string& folder, const fs::path& log) : log_(log) {
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, (log.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string program = std::string(DENTIST_BINARY_DIR) + "/tools/content_server/content_server";
    std::vector<std::string> args = {program, "serve", folder, "--port", "0"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &io, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&io);
    const std::regex served(R"(at (http://127\.0\.0\.1:\d+))");
    for (int i = 0; pid_ && i < 500 && base_.empty(); ++i) {
      for (const std::string& line : FileLines(log_))
        if (std::smatch m; std::regex_search(line, m, served)) base_ = m[1];
      if (base_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~ServedFolder() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& base() const { return base_; }
  // The requests it answered, as it logs them ("GET /path -> 200").
  std::vector<std::string> requests() const { return FileLines(log_.string() + ".err"); }

 private:
  fs::path log_;
  pid_t pid_ = 0;
  std::string base_;
};

TEST(VideoRoomDemoTest, DownloadsPlaysSeeksAndGoesOnToTheNextEpisode) {
  const fs::path dir = fs::temp_directory_path() / ("dentist-video-room-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    ServedFolder server(std::string(DENTIST_GENERATED_DIR) + "/server", dir / "server.txt");
    ASSERT_FALSE(server.base().empty()) << "the content server did not start";
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DENTIST_BINARY_DIR +
                            "/app/dentist --headless --lang en --server " + server.base() +
                            " --autoplay=videoRoom --data-dir " + (dir / "data").string() + " --screenshot-dir " +
                            (dir / "shots").string() + " > " + (dir / "out.txt").string() + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FileLines(dir / "out.txt"),
              (std::vector<std::string>{"video room: 5 episodes downloaded", "video room: playing brushing_song",
                                        "video room: sought to 14 s", "video room: paused and played",
                                        "video room: on to sugar_bugs", "autoplay: video room done"}));

    // Each episode was asked for once, in English and in the cut of a 16:9 screen,
    // although the list was shown twice.
    int episodes = 0, groups = 0;
    for (const std::string& line : server.requests()) {
      // The entries' download icons fetch each episode's content group once too.
      if (line.find(".pack -> 200") != std::string::npos) ++groups;
      if (line.find(".mp4") != std::string::npos) {
        ++episodes;
        EXPECT_NE(line.find("/en/pad/"), std::string::npos) << line;
        EXPECT_NE(line.find("-> 200"), std::string::npos) << line;
      }
    }
    EXPECT_EQ(episodes, 5);
    EXPECT_EQ(groups, 5);
  }
  for (const char* shot : {"cinema_list", "cinema_downloaded", "player"}) {
    const fs::path file = dir / "shots" / (std::string(shot) + ".png");
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr) << file << ": " << IMG_GetError();
    EXPECT_EQ(s->w, 1920);
    EXPECT_EQ(s->h, 1080);
    SDL_FreeSurface(s);
  }
  // The episodes stay on the device, whole, under their own names.
  for (const char* id : {"brushing_song", "sugar_bugs", "dentist_visit", "floss_friends", "crunchy_snacks"}) {
    const fs::path file = dir / "data" / "Videos" / id / "en" / "pad" / (std::string(id) + ".mp4");
    EXPECT_EQ(fs::file_size(file), fs::file_size(fs::path(DENTIST_GENERATED_DIR) / "server/dentist/videos" / id /
                                                 "en/pad" / (std::string(id) + ".mp4")))
        << file;
  }
  fs::remove_all(dir);
}

}  // namespace
