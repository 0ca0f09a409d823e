// Content groups of the video room fetched through AddressableManager from a
// real server on 127.0.0.1: each task reports exactly once, tasks are let go
// after their report, and a failed catalogue update leaves the cache alone.
#include "game/video_room/addressable_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/content/content_packer.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/net/http_client.h"
#include "engine/ui/image.h"
#include "game/base/server_address.h"
#include "game/base/singleton.h"
#include "game/video_room/download_icon.h"
#include "game/video_room/http_manager.h"
#include "game/video_room/video_play_info.h"
#include "tests/support/faulty_file_server.h"

using namespace game;
using test_support::Fault;
namespace fs = std::filesystem;

namespace {

// What one task reported.
struct Reports {
  // Counters rather than flags, so that a second report of the same task shows.
  int done = 0, failed = 0, progress = 0;
  std::string message;
  int code = 0;
};

// One temporary folder holds the whole path of a group: src is packed into server, the file server
// hands that out, and the store keeps what it fetches in cache. The runtime, HttpManager and the
// store share one HTTP client, which StepUntil drives frame by frame.
class AddressableManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    ResetSingletonsForTests();
    root_ = fs::temp_directory_path() / ("addressable-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    Pack("one");
    rt.AddSystem(&http());
    HttpManager::SetClient(&http());
    server = std::make_unique<test_support::FaultyFileServer>((root_ / "server").string(),
                                                     std::string("/") + AddressableWrapper::kRemoteFolder);
    ASSERT_TRUE(server->started());
    // Comes before remotePath() is read below, so that the store's requests go to this server.
    ASSERT_TRUE(ServerAddress::Set(server->root()));
    engine::ContentStoreSettings s;
    s.cacheFolder = (root_ / "cache").string();
    s.remoteBaseUrl = AddressableWrapper::remotePath();
    s.http = &http();
    store = std::make_unique<engine::ContentStore>(s);
    manager()->SetStore(store.get());
  }
  void TearDown() override {
    // The map is static and would carry its results into the next test. After that, the store goes
    // before the client because its settings hold a plain pointer to it; HttpManager and the
    // runtime let go of the client first for the same reason.
    DownloadIcon::m_isVaildBundle.clear();
    store.reset();
    HttpManager::SetClient(nullptr);
    rt.RemoveSystem(&http());
    client_.reset();  // before the server: no kept-alive connection holds it up
    server.reset();
    ServerAddress::ResetForTests();
    fs::remove_all(root_);
  }
  // Packs the episode groups, their picture reading `version`, into the server folder.
  void Pack(const std::string& version) {
    for (const std::string& id : {std::string("brushing_song"), std::string("sugar_bugs")}) {
      // The version is part of the file's text, so packing again with another one changes the
      // group's bytes while its key stays the same.
      ASSERT_TRUE(engine::WriteFileAtomic((root_ / "src" / id / (id + ".txt")).string(), id + " " + version));
      ASSERT_TRUE(engine::WriteFileAtomic((root_ / "src" / id / "group.json").string(),
                                          R"({"labels":["default"],"keys":{")" + id + R"(":")" + id + R"(.txt"}})"));
    }
    std::string error;
    ASSERT_TRUE(engine::PackContentFolder((root_ / "src").string(), (root_ / "server").string(), &error)) << error;
  }
  AddressableManager* manager() { return AddressableManager::Instance(); }
  engine::HttpClient& http() { return *client_; }
  Reports& Task(const std::string& key) {
    // The running number gives a second task for the same key its own entry, such as
    // brushing_song1 and then brushing_song2. The callbacks keep a reference to the entry, which
    // stays valid because std::map doesn't move its elements when others are added.
    Reports& r = reports_[key + std::to_string(reports_.size())];
    manager()->SetTask(
        key, [&r](bool) { ++r.done; },
        [&r](const std::string& message, int code) {
          ++r.failed;
          r.message = message;
          r.code = code;
        },
        [&r](float) { ++r.progress; });
    return r;
  }
  bool StepUntil(const std::function<bool()>& done) {
    // Gives up after 3000 frames, 50 seconds of game time, so a report that never comes fails the
    // test instead of hanging it.
    for (int i = 0; i < 3000 && !done(); ++i) {
      rt.Step(1.f / 60.f);
      http().Wait(2);
    }
    return done();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Step(1.f / 60.f);
  }
  bool Init() {
    bool finished = false;
    // The lambda captures nothing because the coroutine can outlive the lambda object: parameters
    // are copied into the coroutine's frame, captures aren't. A true result means that the routine
    // ended, not that the catalogue was updated.
    manager()->StartRoutine([](AddressableManager* m, bool* f) -> engine::Routine {
      co_await m->AddressableInit();
      *f = true;
    }(manager(), &finished));
    return StepUntil([&] { return finished; });
  }
  // The cached groups (catalogues aside), with their bytes.
  std::map<std::string, std::string> Cache() const {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // With the error code, a cache folder that doesn't exist yet gives an empty map instead of an
    // exception.
    for (const auto& e : fs::recursive_directory_iterator(root_ / "cache", ec))
      if (e.is_regular_file() && e.path().extension() == ".pack")
        out[fs::relative(e.path(), root_ / "cache").string()] = *engine::ReadFile(e.path());
    return out;
  }

  engine::Runtime rt;
  std::unique_ptr<engine::HttpClient> client_ = std::make_unique<engine::HttpClient>();
  std::unique_ptr<test_support::FaultyFileServer> server;
  std::unique_ptr<engine::ContentStore> store;
  std::map<std::string, Reports> reports_;
  fs::path root_;
};

TEST_F(AddressableManagerTest, EachTaskReportsOnceAndIsLetGoAfterwards) {
  ASSERT_TRUE(Init());
  Reports& unknown = Task("no_such_episode");
  Reports& fresh = Task("brushing_song");
  ASSERT_TRUE(StepUntil([&] { return fresh.done + fresh.failed > 0 && unknown.failed > 0; }));
  EXPECT_EQ(unknown.failed, 1);
  EXPECT_EQ(unknown.code, 402);
  EXPECT_EQ(unknown.message, "There is no adressable key");
  EXPECT_EQ(unknown.done + unknown.progress, 0);
  EXPECT_EQ(fresh.done, 1);
  EXPECT_EQ(fresh.failed, 0);

  // Cached now: one download event, no progress, no request.
  const int asked = server->totalRequests();
  Reports& cached = Task("brushing_song");
  ASSERT_TRUE(StepUntil([&] { return cached.done > 0; }));
  // A few more frames, so that a second report would still be counted.
  Steps(3);
  EXPECT_EQ(cached.done, 1);
  EXPECT_EQ(cached.progress, 0);
  EXPECT_EQ(server->totalRequests(), asked);
  EXPECT_TRUE(AddressableManager::m_addressableDownloadTasks.empty()) << "every ended task, failed or not, is let go";
}

TEST_F(AddressableManagerTest, AServerOrVerificationFaultIsOneFailureNeverADownload) {
  ASSERT_TRUE(Init());
  for (Fault fault : {Fault::Status500, Fault::FlipByte, Fault::CutHalf, Fault::HtmlPage}) {
    SCOPED_TRACE(int(fault));
    server->SetFault("sugar_bugs.pack", fault);
    // A failed round leaves no pack behind, so the next fault meets the same uncached key.
    // Comparing names and bytes also catches a damaged pack left in the cache.
    const auto before = Cache();
    Reports& r = Task("sugar_bugs");
    ASSERT_TRUE(StepUntil([&] { return r.done + r.failed > 0; }));
    Steps(3);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.done, 0);
    // The code is the same for a server error as for a flipped byte, so it doesn't carry the HTTP
    // status.
    EXPECT_EQ(r.code, 404);
    EXPECT_EQ(r.message, "Adressable bundle error ");
    EXPECT_EQ(Cache(), before);
  }
  EXPECT_TRUE(AddressableManager::m_addressableDownloadTasks.empty());
}

TEST_F(AddressableManagerTest, AFailedUpdateLeavesTheCacheAndASuccessfulOnePrunesWhatItNoLongerNames) {
  ASSERT_TRUE(Init());
  Reports& first = Task("brushing_song");
  ASSERT_TRUE(StepUntil([&] { return first.done > 0; }));
  const auto cachedOne = Cache();
  ASSERT_EQ(cachedOne.size(), 1u);

  Pack("two");  // the server's groups change
  server->SetFault("catalog.json", Fault::Status500);
  // Init() returns true here although the catalogue request fails; the checks below show that the
  // update didn't happen.
  ASSERT_TRUE(Init());
  EXPECT_EQ(Cache(), cachedOne) << "a failed update touches nothing";
  // Nothing is left to fetch because the catalogue in use still names the cached version; the new
  // one would ask for the repacked group.
  EXPECT_EQ(store->DownloadSize("brushing_song"), 0u) << "the old catalogue stays in use";

  server->SetFault("catalog.json", Fault::None);
  ASSERT_TRUE(Init());
  EXPECT_TRUE(Cache().empty()) << "the version the new catalogue no longer names is gone";
  Reports& again = Task("brushing_song");
  ASSERT_TRUE(StepUntil([&] { return again.done > 0; }));
  ASSERT_EQ(Cache().size(), 1u);
  // Searches the raw pack, so this relies on the packer storing the text uncompressed.
  EXPECT_EQ(Cache().begin()->second.find("brushing_song two") != std::string::npos, true);
}

TEST_F(AddressableManagerTest, DownloadIconsKnowTheirOwnGroupOnly) {
  server->SetFault("sugar_bugs.pack", Fault::Status500);
  auto icon = [&](const std::string& id) {
    engine::SceneObject* entry = engine::SceneObject::Create("entry_" + id);
    // Kept inactive until the name, the bar and its image are set, so that the icon doesn't start
    // work half wired.
    entry->SetActive(false);
    entry->Add<VideoInfo>()->VideoName = id;
    engine::SceneObject* bar = engine::SceneObject::Create("bar", entry);
    auto* d = entry->Add<DownloadIcon>();
    d->downloadObj = engine::Ref<engine::SceneObject>(bar);
    d->m_downloadBar = engine::Ref<engine::Image>(bar->Add<engine::Image>());
    entry->SetActive(true);
    return bar;
  };
  engine::SceneObject* good = icon("brushing_song");
  engine::SceneObject* bad = icon("sugar_bugs");
  // Init() isn't called in this test; creating the icons is enough to get the groups fetched.
  Steps(1);
  EXPECT_TRUE(good->activeSelf() && bad->activeSelf()) << "both bars show while fetching";
  ASSERT_TRUE(StepUntil([&] { return !good->activeSelf() && !bad->activeSelf(); }));
  EXPECT_TRUE(DownloadIcon::m_isVaildBundle["brushing_song"]);
  EXPECT_FALSE(DownloadIcon::m_isVaildBundle["sugar_bugs"]) << "one failure decides nothing for the other";

  const int asked = server->totalRequests();
  engine::SceneObject* later = icon("brushing_song");
  // A fixed few frames are enough, since no download has to finish.
  Steps(3);
  EXPECT_FALSE(later->activeSelf()) << "a group already here shows no bar";
  EXPECT_EQ(server->totalRequests(), asked);
  EXPECT_EQ(DownloadIcon::KeyOf("brushing_song"), "brushing_song");
}

}  // namespace
