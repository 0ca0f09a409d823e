// Episode downloads of the cinema list against a real server on 127.0.0.1:
// what a list entry shows, and what is left on the device whatever the
// server does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/stored_settings.h"
#include "engine/net/http_client.h"
#include "engine/ui/image.h"
#include "game/base/server_address.h"
#include "game/video_room/down_load_video.h"
#include "game/video_room/http_manager.h"
#include "game/video_room/video_play_info.h"
#include "tests/support/faulty_file_server.h"

using namespace game;
using test_support::Fault;
namespace fs = std::filesystem;

namespace {

// One cinema list entry: its episode, progress bar and downloader.
struct Entry {
  // object is the root and bar its child, so destroying object in TearDown is enough; the struct
  // itself owns nothing.
  engine::SceneObject* object = nullptr;
  engine::SceneObject* bar = nullptr;
  engine::Image* fill = nullptr;
  DownLoadVideo* download = nullptr;
  // Shows the entry again, as the list does each time it opens.
  void Show() {
    // Switching off first matters: the entry is already active, and only a real change from
    // inactive to active counts as opening it again.
    object->SetActive(false);
    object->SetActive(true);
  }
};

class VideoDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    root_ = fs::temp_directory_path() / ("video-download-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    engine::Application::SetPersistentDataPath((root_ / "data").string());
    engine::StoredSettings::Open((root_ / "data").string());
    SetLanguage(engine::SystemLanguage::Korean);
    rt.SetScreenSize(1024, 768);  // a tablet: "pad" cuts
    rt.AddSystem(&client);
    HttpManager::SetClient(&client);
    // Shortened from the 20 s that TearDown puts back, so that a download held half-way gives up
    // well inside the 10 s or so that StepUntil allows.
    HttpManager::stallSeconds = 1;
    // Every episode in both languages, as the store lays them out.
    const std::string mp4 = (root_ / "episode.mp4").string();
    const std::string make =
        "ffmpeg -loglevel error -y -f lavfi -i color=c=green:s=32x24:r=10:d=0.5 -c:v libx264 "
        "-pix_fmt yuv420p " +
        mp4;
    ASSERT_EQ(std::system(make.c_str()), 0);
    episodeBytes_ = *engine::ReadFile(mp4);
    // The copies follow the same StorePath that Key uses, so a fault set for a key hits exactly
    // the file an entry asks for.
    for (const std::string& id : VideoPlayInfo::s_lstVideoIDs)
      for (const char* lang : {"ko", "en"}) {
        const fs::path folder = root_ / "server" / StorePath(id, lang).parent_path();
        fs::create_directories(folder);
        fs::copy_file(mp4, folder / (id + ".mp4"));
      }
    server = std::make_unique<test_support::FaultyFileServer>((root_ / "server").string(), "");
    ASSERT_TRUE(server->started());
    ASSERT_TRUE(ServerAddress::Set(server->root()));
  }
  void TearDown() override {
    // Entries go first, and one more frame runs while the client is still registered, so their
    // downloaders are gone before the client they use is taken away.
    for (auto& e : entries) e.object->Destroy();
    rt.Step(1.f / 60.f);
    HttpManager::SetClient(nullptr);
    HttpManager::stallSeconds = 20;
    rt.RemoveSystem(&client);
    clientOwner.reset();
    server.reset();
    ServerAddress::ResetForTests();
    engine::StoredSettings::Open("");
    engine::Application::ResetForTests();
    fs::remove_all(root_);
  }

  // Relative on purpose: SetUp joins it to the server's folder and Key uses it as the request key.
  // For an id X in Korean it gives dentist/videos/X/ko/pad/X.mp4.
  static fs::path StorePath(const std::string& id, const std::string& lang) {
    return fs::path("dentist/videos") / id / lang / "pad" / (id + ".mp4");
  }
  static std::string Key(const std::string& id, const std::string& lang = "ko") { return StorePath(id, lang).string(); }
  static void SetLanguage(engine::SystemLanguage l) { engine::StoredSettings::Get().SetInt("CurLanguage", int(l)); }

  // Builds the entry inactive and wires its references before switching it on, so the downloader
  // finds its episode, bar and fill as soon as it is enabled. No frame runs here; the caller steps
  // the runtime. The returned reference stays valid while further entries are added.
  Entry& AddEntry(const std::string& id) {
    Entry e;
    e.object = engine::SceneObject::Create("entry_" + id);
    e.object->SetActive(false);
    auto* info = e.object->Add<VideoInfo>();
    info->VideoName = id;
    e.bar = engine::SceneObject::Create("bar", e.object);
    e.fill = e.bar->Add<engine::Image>();
    e.download = e.object->Add<DownLoadVideo>();
    e.download->videoInfo = engine::Ref<VideoInfo>(info);
    e.download->slideObj = engine::Ref<engine::SceneObject>(e.bar);
    e.download->sliderImg = engine::Ref<engine::Image>(e.fill);
    e.object->SetActive(true);
    entries.push_back(e);
    return entries.back();
  }
  // Frames (with the network given real time) until `done`, at most ~10 s.
  bool StepUntil(const std::function<bool()>& done) {
    // The condition is tested before every frame and once more after the loop, so it must not
    // change anything. One that already holds costs no frame.
    for (int i = 0; i < 2000 && !done(); ++i) {
      rt.Step(1.f / 60.f);
      client.Wait(5);
    }
    return done();
  }
  // A fixed number of frames, for checks that something does not happen, where there is no
  // condition to wait for.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      rt.Step(1.f / 60.f);
      client.Wait(2);
    }
  }
  // Every file under the device's video folder (finished or not).
  std::vector<std::string> VideoFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    // A missing Videos folder sets ec and gives an empty list instead of an exception, which is
    // right before the first download.
    for (fs::recursive_directory_iterator it(root_ / "data" / "Videos", ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root_ / "data").string());
    return files;
  }

  // Declared first and so destroyed last, after the client and the entries that refer to it.
  engine::Runtime rt;
  // Closed before the server goes, so no kept-alive connection holds the server up.
  std::unique_ptr<engine::HttpClient> clientOwner = std::make_unique<engine::HttpClient>();
  // Refers to the object in clientOwner, so nothing may use it once TearDown has reset that
  // pointer.
  engine::HttpClient& client = *clientOwner;
  std::unique_ptr<test_support::FaultyFileServer> server;
  std::deque<Entry> entries;  // stays where it is as entries are added
  fs::path root_;
  std::string episodeBytes_;
};

TEST_F(VideoDownloadTest, AnEntryDownloadsItsEpisodeWithAProgressBar) {
  const std::string id = VideoPlayInfo::s_lstVideoIDs[2];
  server->SetFault(Key(id), Fault::HoldHalf);
  Entry& e = AddEntry(id);
  // The server stops at half of the body, so a fill above 0.3 shows real progress while the
  // download cannot finish until Release.
  ASSERT_TRUE(StepUntil([&] { return e.bar->activeSelf() && e.fill->fillAmount > 0.3f; }));
  EXPECT_FALSE(e.download->m_isVaildBundle);
  // One file may exist by now, the partial one, but not under the final name; otherwise a half
  // episode could pass for a whole one.
  EXPECT_TRUE(VideoFiles().size() <= 1 && !fs::exists(HttpManager::LocalFile(id))) << "nothing in place mid-way";

  server->Release();
  ASSERT_TRUE(StepUntil([&] { return e.download->m_isVaildBundle; }));
  EXPECT_FALSE(e.bar->activeSelf());
  EXPECT_EQ(e.download->localUrl, HttpManager::LocalFile(id));
  EXPECT_EQ(fs::path(e.download->localUrl).filename().string(), id + ".mp4");
  EXPECT_EQ(engine::ReadFile(e.download->localUrl), episodeBytes_);
  // Exactly one file, the finished one: the partial file must not remain beside it.
  EXPECT_EQ(VideoFiles(), std::vector<std::string>{fs::relative(e.download->localUrl, root_ / "data").string()});
  EXPECT_EQ(server->totalRequests(), 1);

  // Shown again with the file on the device: done at once, without asking.
  Entry& again = AddEntry(id);
  Steps(2);
  EXPECT_TRUE(again.download->m_isVaildBundle);
  EXPECT_FALSE(again.bar->activeSelf());
  EXPECT_EQ(server->totalRequests(), 1);
}

TEST_F(VideoDownloadTest, AFailedDownloadLeavesNoFileAndNoCompletion) {
  struct Case {
    const char* what;
    Fault fault;
    bool refused;
  };
  const std::string id = VideoPlayInfo::s_lstVideoIDs[0];
  const std::string other = VideoPlayInfo::s_lstVideoIDs[1];
  // An earlier download of another episode must come through every failure whole.
  Entry& earlier = AddEntry(other);
  ASSERT_TRUE(StepUntil([&] { return earlier.download->m_isVaildBundle; }));
  // Connection refused comes last because it replaces the server address and nothing puts it back
  // inside the loop; a case placed after it would never reach the server.
  for (const Case& c :
       {Case{"status 500", Fault::Status500, false}, Case{"status 404", Fault::Status404, false},
        Case{"an HTML page with status 200", Fault::HtmlPage, false},
        Case{"a body cut off half-way", Fault::CutHalf, false}, Case{"a stall half-way", Fault::HoldHalf, false},
        Case{"connection refused", Fault::None, true}}) {
    SCOPED_TRACE(c.what);
    server->SetFault(Key(id), c.fault);
    if (c.refused) ASSERT_TRUE(ServerAddress::Set("http://127.0.0.1:1"));
    Entry& e = AddEntry(id);
    // http is checked first because the downloader may not have one yet. The wait ends when the
    // attempt is over, whether it succeeded or not; the checks below tell which.
    ASSERT_TRUE(StepUntil([&] { return e.download->http && !e.download->http->isDownloading(); }));
    // A few more frames give a late completion or a leftover file the chance to show up before the
    // checks.
    Steps(3);
    EXPECT_FALSE(e.download->m_isVaildBundle);
    EXPECT_TRUE(e.download->localUrl.empty());
    EXPECT_EQ(VideoFiles(), std::vector<std::string>{fs::relative(earlier.download->localUrl, root_ / "data").string()})
        << "no file, whole or partial, is left";
    EXPECT_EQ(engine::ReadFile(earlier.download->localUrl), episodeBytes_);
    // The failed entry is hidden before the next case adds its own for the same episode, so two
    // never compete for it.
    e.object->SetActive(false);
  }
}

TEST_F(VideoDownloadTest, ShowingTheListTwiceAsksOncePerEpisode) {
  // Holding every episode half-way keeps all five downloads running while the list is shown again,
  // which is when a second request could slip out.
  for (const std::string& id : VideoPlayInfo::s_lstVideoIDs) server->SetFault(Key(id), Fault::HoldHalf);
  for (const std::string& id : VideoPlayInfo::s_lstVideoIDs) AddEntry(id);
  ASSERT_TRUE(StepUntil([&] { return server->totalRequests() == 5; }));
  Steps(5);
  for (Entry& e : entries) e.Show();
  Steps(10);
  server->Release();
  ASSERT_TRUE(StepUntil([&] {
    return std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.download->m_isVaildBundle; });
  }));
  // Counted per episode, because a total alone could hide one asked twice and another not at all.
  // A restart on the second showing would give 2 here.
  for (const std::string& id : VideoPlayInfo::s_lstVideoIDs) EXPECT_EQ(server->requests(Key(id)), 1) << id;
}

TEST_F(VideoDownloadTest, ALanguageChangeAbortsTheRunningDownload) {
  const std::string id = VideoPlayInfo::s_lstVideoIDs[4];
  // Only the Korean file is held; the English one is served normally and can finish after the
  // switch.
  server->SetFault(Key(id, "ko"), Fault::HoldHalf);
  Entry& e = AddEntry(id);
  ASSERT_TRUE(StepUntil([&] { return e.bar->activeSelf(); }));
  // Taken before the switch, because afterwards the downloader works on another request and the
  // outcome of this one could no longer be read through it.
  const auto korean = e.download->http->request();
  ASSERT_NE(korean, nullptr);

  SetLanguage(engine::SystemLanguage::English);
  e.Show();
  Steps(1);
  EXPECT_EQ(korean->outcome(), engine::HttpOutcome::Aborted);
  ASSERT_TRUE(StepUntil([&] { return e.download->m_isVaildBundle; }));
  EXPECT_NE(e.download->localUrl.find("/en/pad/"), std::string::npos) << e.download->localUrl;
  // A count of one also proves that the half-written Korean file was removed with its aborted
  // request.
  EXPECT_EQ(VideoFiles().size(), 1u) << "only the English file";
  EXPECT_EQ(server->requests(Key(id, "en")), 1);
}

TEST_F(VideoDownloadTest, WithoutAServerNothingIsAskedAndTheEpisodeStaysAbsent) {
  // Only the address is forgotten; the server keeps running, so totalRequests would still count a
  // stray request.
  ServerAddress::ResetForTests();
  Entry& e = AddEntry(VideoPlayInfo::s_lstVideoIDs[3]);
  Steps(5);
  EXPECT_TRUE(e.download->GetUrl().empty());
  EXPECT_FALSE(e.download->m_isVaildBundle);
  EXPECT_FALSE(e.bar->activeSelf());
  EXPECT_EQ(server->totalRequests(), 0);

  // Names that are not episodes never become local files.
  HttpManager http;
  bool called = false;
  // The address is set again so that the refusal below can only come from the name, not from
  // having no server.
  ServerAddress::Set(server->root());
  // As a path this name would climb out of the video folder. It is turned down before any request,
  // and the completion is not called either.
  http.DownLoadVideo("../../escape", server->root() + "/x.mp4", nullptr, [&](const std::string&) { called = true; });
  Steps(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(server->totalRequests(), 0);
}

}  // namespace
