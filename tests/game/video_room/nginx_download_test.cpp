// The episode download path once against a real web server: Debian's nginx,
// started here on 127.0.0.1 over HTTPS with a certificate made for the test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/net/http_client.h"
#include "game/base/server_address.h"
#include "game/video_room/http_manager.h"
#include "game/video_room/video_play_info.h"

// Gives the test a throwaway nginx: a temporary folder receives a certificate, a half-second video
// and a page posing as one, then the server is spawned on a free port and polled until it accepts
// a connection. HttpManager, the stored settings and the server address are process-wide, so SetUp
// points them at this server and TearDown undoes that. Download drives one request by stepping the
// runtime and the client in turn, and hands back the local path, or an empty string when no
// completion came.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using game::HttpManager;
using game::VideoPlayInfo;

constexpr const char* kNginx = "/usr/sbin/nginx";

// A port nothing listens on now (the kernel's pick).
int FreePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  // sin_port is still 0 from the value-initialised struct, which makes bind choose a free port;
  // getsockname then reads that choice back. If either call fails the result stays 0, which SetUp
  // rejects.
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

// Readiness probe for SetUp: a completed TCP connect counts, with no TLS handshake and no request
// sent.
bool Accepts(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

class NginxDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kNginx))
        << "nginx is not installed: this test needs Debian's nginx (./dev setup installs it)";
    engine::Log::SetEcho(false);
    dir_ = fs::temp_directory_path() / ("nginx-download-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "www");
    fs::create_directories(dir_ / "logs");
    fs::create_directories(dir_ / "data");
    const std::string cert = (dir_ / "cert.pem").string(), key = (dir_ / "key.pem").string();
    // The client connects to an IP address, so the certificate has to carry that address as a
    // subjectAltName. -nodes leaves the key without a passphrase, which nobody could type in here.
    const std::string makeCert =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(makeCert.c_str()), 0);
    // The episodes: one whole video, one error page sent as if it were the video.
    const std::string video = (dir_ / "episode.mp4").string();
    const std::string makeVideo =
        "ffmpeg -loglevel error -y -f lavfi -i color=c=blue:s=32x24:r=10:d=0.5 -c:v libx264 "
        "-pix_fmt yuv420p " +
        video;
    ASSERT_EQ(std::system(makeVideo.c_str()), 0);
    Put(ids()[0], *engine::ReadFile(video));
    // Stored under an .mp4 name, so nginx sends it with status 200 and type video/mp4, and only
    // the body gives it away. ids()[2] is never put, which makes it the 404 case.
    Put(ids()[1], "<html><body>Service unavailable</body></html>");
    videoBytes_ = *engine::ReadFile(video);

    port_ = FreePort();
    ASSERT_GT(port_, 0);
    // With daemon and master mode off, nginx stays the very process that was spawned, so pid_ is
    // the one to signal and wait for.
    const std::string conf = "daemon off; master_process off; pid " + (dir_ / "nginx.pid").string() + "; error_log " +
                             (dir_ / "logs/error.log").string() + ";\nevents {}\nhttp {\n access_log " +
                             (dir_ / "logs/access.log").string() + ";\n client_body_temp_path " +
                             (dir_ / "tmp").string() +
                             ";\n types { video/mp4 mp4; }\n"
                             " server {\n  listen 127.0.0.1:" +
                             std::to_string(port_) + " ssl;\n  ssl_certificate " + cert + ";\n  ssl_certificate_key " +
                             key + ";\n  root " + (dir_ / "www").string() + ";\n }\n}\n";
    ASSERT_TRUE(engine::WriteFileAtomic((dir_ / "nginx.conf").string(), conf));
    std::vector<std::string> args = {
        kNginx, "-p", dir_.string(), "-c", (dir_ / "nginx.conf").string(), "-e", (dir_ / "logs/error.log").string()};
    // argv points into the strings of args, so args must stay unchanged until posix_spawn returns.
    // The null pointer ends the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid_, kNginx, nullptr, nullptr, argv.data(), environ), 0);
    // Up to 500 tries 10 ms apart, about 5 s, because the spawn returns before nginx has opened
    // its port.
    for (int i = 0; i < 500 && !Accepts(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Accepts(port_)) << "nginx did not start: "
                                << engine::ReadFile((dir_ / "logs/error.log").string()).value_or("");

    engine::Application::SetPersistentDataPath((dir_ / "data").string());
    engine::StoredSettings::Open((dir_ / "data").string());
    engine::StoredSettings::Get().SetInt("CurLanguage", int(engine::SystemLanguage::Korean));
    rt.SetScreenSize(1024, 768);
    rt.AddSystem(client_.get());
    HttpManager::SetClient(client_.get());
    // The certificate is self-signed, so the same file also serves as the authority it is checked
    // against.
    HttpManager::caFile = cert;
    ASSERT_TRUE(game::ServerAddress::Set("https://127.0.0.1:" + std::to_string(port_)));
  }
  // gtest runs this even when an ASSERT stopped SetUp half-way, hence the checks on client_ and
  // pid_. The client is detached from HttpManager and the runtime before it is destroyed, since
  // both were handed its raw pointer.
  void TearDown() override {
    HttpManager::caFile.clear();
    HttpManager::SetClient(nullptr);
    if (client_) rt.RemoveSystem(client_.get());
    client_.reset();
    // pid_ is 0 when nothing was spawned, and kill with 0 would signal the test's own process
    // group. waitpid makes sure nginx has ended before its folder is removed.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    game::ServerAddress::ResetForTests();
    engine::StoredSettings::Open("");
    engine::Application::ResetForTests();
    fs::remove_all(dir_);
  }
  static const std::vector<std::string>& ids() { return VideoPlayInfo::s_lstVideoIDs; }
  static std::string StorePath(const std::string& id) { return "dentist/videos/" + id + "/ko/pad/" + id + ".mp4"; }
  void Put(const std::string& id, const std::string& bytes) {
    ASSERT_TRUE(engine::WriteFileAtomic((dir_ / "www" / StorePath(id)).string(), bytes));
  }
  // Downloads `id` and tells what the entry would have been told.
  std::string Download(const std::string& id) {
    HttpManager http;
    std::string file;
    http.DownLoadVideo(id, game::ServerAddress::Url(StorePath(id)), nullptr, [&](const std::string& f) { file = f; });
    // At least three frames run even if isDownloading() is false at first; after that the loop
    // ends with the download, or after 3000 rounds.
    for (int i = 0; i < 3000 && (http.isDownloading() || i < 3); ++i) {
      rt.Step(1.f / 60.f);
      client_->Wait(2);
    }
    rt.Step(1.f / 60.f);
    return file;
  }

  engine::Runtime rt;
  std::unique_ptr<engine::HttpClient> client_ = std::make_unique<engine::HttpClient>();
  fs::path dir_;
  pid_t pid_ = 0;
  int port_ = 0;
  std::string videoBytes_;
};

TEST_F(NginxDownloadTest, AWholeVideoArrivesAndAnErrorPageOrAMissingFileLeavesNothing) {
  const std::string got = Download(ids()[0]);
  ASSERT_EQ(got, HttpManager::LocalFile(ids()[0])) << "over HTTPS with the test's certificate";
  EXPECT_EQ(engine::ReadFile(got), videoBytes_);

  EXPECT_EQ(Download(ids()[1]), "") << "an HTML page sent with status 200 is not a video";
  EXPECT_EQ(Download(ids()[2]), "") << "404";
  // The folder may have been created for the attempt, so an empty one passes as well as none.
  for (const std::string& id : {ids()[1], ids()[2]}) {
    const fs::path folder = fs::path(HttpManager::LocalFile(id)).parent_path();
    std::error_code ec;
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder, ec)) << "nothing, whole or partial, is kept for " << id;
  }
}

}  // namespace
