// A download streamed to a file survives the game being killed during it:
// a child process fetches two versions of a file in turn into one place and
// is killed at random moments; the file is always absent or one version, whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/net/http_client.h"
#include "tests/engine/core/kill_child.h"
#include "tests/support/local_http_server.h"

namespace {

namespace fs = std::filesystem;

std::string Version(int n) { return std::string(300000 + n * 7, char('a' + n)); }

TEST(DownloadKillTest, ADownloadedFileIsNeverTorn) {
  engine::Log::SetEcho(false);
  testnet::LocalHttpServer server;
  for (int v = 0; v < 2; ++v)
    server.server().Get("/v" + std::to_string(v), [v](const httplib::Request&, httplib::Response& res) {
      res.set_content(Version(v), "application/octet-stream");
    });
  ASSERT_TRUE(server.Start());
  std::string pattern = (fs::temp_directory_path() / "dentist-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string dest = pattern + "/videos/video1.mp4";

  std::mt19937 random(3);
  int kills = 0, torn = 0, done = 0;
  for (int round = 0; round < 60; ++round) {
    const int first = round * 100;
    const int last = killtest::WriteAndKill(first, random, 20000, [&](int n) {
      static engine::Runtime* rt = new engine::Runtime;  // the child's own, never torn down
      static engine::HttpClient* http = [] {
        auto* c = new engine::HttpClient;
        rt->AddSystem(c);
        return c;
      }();
      engine::HttpRequest r;
      r.url = server.url("/v" + std::to_string(n % 2));
      r.destinationFile = dest;
      auto t = http->Send(r);
      while (!t->IsDone()) {
        rt->Step(1.f / 60.f);
        http->Wait(5);
      }
      return t->succeeded();
    });
    ++kills;
    done += last - first + 1;
    std::optional<std::string> now = engine::ReadFile(dest);
    if (now && *now != Version(0) && *now != Version(1)) ++torn;
  }
  EXPECT_EQ(torn, 0);
  EXPECT_GE(done, kills) << "every round finishes a download before its kill";
  std::printf("[ kills    ] %d kills during downloads, %d downloads finished, %d files torn\n", kills, done, torn);
  fs::remove_all(pattern);
  engine::Log::SetEcho(true);
}

}  // namespace
