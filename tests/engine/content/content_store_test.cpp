#include "engine/content/content_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/content/content_packer.h"
#include "engine/content/sha256.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/net/http_client.h"
#include "tests/support/faulty_file_server.h"
#include "tests/support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::Fault;
using ContentServer = test_support::FaultyFileServer;

class ContentStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    rt.AddSystem(&http);
    for (size_t i = 0; i < 200000; ++i) video_ += char((i * 7919 + i / 251) & 0xff);
    Put("src/common/sprites/tooth.svg", "<svg>tooth</svg>");
    Put("src/elephant/prefabs/elephantPatient.json", R"({"name":"elephantPatient"})");
    Put("src/elephant/group.json", R"({"labels":["default"],"dependencies":["common"],
                                       "keys":{"elephantPatient":"prefabs/elephantPatient.json"}})");
    Put("src/video1/video1.mp4", video_);
    Put("src/video1/group.json", R"({"keys":{"video1_pad_":"video1.mp4"}})");
    Put("shipped_src/common/sprites/tooth.svg", "<svg>tooth</svg>");
    std::string error;
    remote_ = *PackContentFolder(Path("src"), Path("server"), &error);
    ASSERT_TRUE(PackContentFolder(Path("shipped_src"), Path("shipped"), &error)) << error;
    ASSERT_TRUE(server.started());
  }
  void TearDown() override { rt.RemoveSystem(&http); }

  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void Put(const std::string& rel, const std::string& text) { ASSERT_TRUE(WriteFileAtomic(Path(rel), text)); }
  uint64_t GroupSize(const std::string& name) const { return remote_.FindGroup(name)->size; }

  std::unique_ptr<ContentStore> MakeStore(bool shipped = true, bool online = true) {
    ContentStoreSettings s;
    if (shipped) s.builtInFolder = Path("shipped");
    s.cacheFolder = Path("persist/bundles");
    if (online) s.remoteBaseUrl = server.base();
    s.http = &http;
    return std::make_unique<ContentStore>(s);
  }
  // Steps frames until the operation ends; false after a generous real-time limit.
  bool Run(const std::shared_ptr<AsyncOperation>& op, const std::function<bool()>& until = nullptr) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (until ? !until() : !op->IsDone()) {
      if (std::chrono::steady_clock::now() > end) return false;
      rt.Step(1.f / 60.f);
      http.Wait(5);
    }
    return true;
  }
  bool Update(ContentStore& store) {
    auto op = store.UpdateCatalogues();
    bool ok = Run(op) && op->succeeded();
    if (!ok) ADD_FAILURE() << "catalogue update: " << op->errorMessage();
    return ok;
  }
  // Every file under the cache with a digest of its bytes.
  std::map<std::string, std::string> CacheSnapshot() const {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Path("persist/bundles"), ec))
      out[fs::relative(e.path(), Path("persist/bundles")).string()] =
          e.is_regular_file() ? Sha256::OfFile(e.path().string()).value_or("?") : "folder";
    return out;
  }

  test_support::TempFolder folder_{"dentist-store"};
  std::string root_ = folder_.path().string();
  std::string video_;
  ContentCatalogue remote_;
  ContentServer server{root_ + "/server"};
  Runtime rt;
  HttpClient http;
};

TEST_F(ContentStoreTest, ShippedContentWorksWithoutAServer) {
  std::string error;
  ASSERT_TRUE(IndexContentFolder(Path("src"), &error)) << error;
  ContentStoreSettings s;
  s.builtInFolder = Path("src");
  s.cacheFolder = Path("persist/bundles");
  ContentStore store(s);

  EXPECT_TRUE(store.HasKey("elephantPatient"));
  EXPECT_EQ(store.DownloadSize("default"), 0u);
  auto locations = store.Locations("default");
  ASSERT_EQ(locations.size(), 1u);
  EXPECT_EQ(locations[0].asset, "prefabs/elephantPatient.json");
  EXPECT_TRUE(locations[0].local && locations[0].builtIn);

  auto download = store.DownloadDependencies("default");
  EXPECT_TRUE(download->succeeded()) << "nothing to fetch: done at once";
  auto load = store.LoadAsset("elephantPatient");
  ASSERT_TRUE(load->succeeded()) << load->errorMessage();
  EXPECT_EQ(load->bytes(), R"({"name":"elephantPatient"})");
  EXPECT_EQ(store.loadedCount("elephant"), 1);
  store.Release(load);
  EXPECT_EQ(store.loadedCount("elephant"), 0);
  EXPECT_TRUE(load->bytes().empty());

  auto range = store.AssetFileRange("video1_pad_");
  ASSERT_TRUE(range);
  EXPECT_EQ(ReadFile(range->file).value().substr(range->offset, range->size), video_);

  auto check = store.CheckForCatalogueUpdates();
  EXPECT_TRUE(check->succeeded() && check->changed().empty());
  EXPECT_EQ(store.UpdateCatalogues()->error(), ContentError::NoServer);

  // Archives shipped with the game read the same way.
  auto shipped = MakeStore(true, false);
  auto svg = shipped->LoadAsset("sprites/tooth.svg");
  ASSERT_TRUE(svg->succeeded()) << svg->errorMessage();
  EXPECT_EQ(svg->bytes(), "<svg>tooth</svg>");
  range = shipped->AssetFileRange("sprites/tooth.svg");
  ASSERT_TRUE(range);
  EXPECT_EQ(ReadFile(range->file).value().substr(range->offset, range->size), "<svg>tooth</svg>");
  EXPECT_FALSE(fs::exists(Path("persist/bundles/common"))) << "nothing is copied into the cache";
}

TEST_F(ContentStoreTest, UnknownNamesFailAtOnce) {
  auto store = MakeStore(true, false);
  for (const std::string name : {"nothing", "../../etc/passwd", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(store->HasKey(name));
    EXPECT_FALSE(store->DownloadSize(name));
    EXPECT_TRUE(store->Locations(name).empty());
    auto d = store->DownloadDependencies(name);
    EXPECT_TRUE(d->IsDone());
    EXPECT_EQ(d->error(), ContentError::NoKey);
    EXPECT_EQ(store->LoadAsset(name)->error(), ContentError::NoKey);
    EXPECT_FALSE(store->ClearCachedDependencies(name));
  }
  EXPECT_EQ(store->LoadAsset("common")->error(), ContentError::NoKey) << "a group is not one asset";
  EXPECT_EQ(server.requests("catalog.json"), 0);
}

TEST_F(ContentStoreTest, DownloadReportsProgressAndFillsTheCache) {
  server.SetFault("video1.pack", Fault::HoldHalf);
  auto store = MakeStore();
  EXPECT_FALSE(store->HasKey("video1_pad_")) << "only shipped content before the first update";
  auto check = store->CheckForCatalogueUpdates();
  ASSERT_TRUE(Run(check));
  ASSERT_TRUE(check->succeeded()) << check->errorMessage();
  EXPECT_EQ(check->changed(), std::vector<std::string>{ContentStore::kRemoteCatalogue});
  ASSERT_TRUE(Update(*store));
  EXPECT_TRUE(store->usingRemoteCatalogue());

  EXPECT_EQ(store->DownloadSize("elephantPatient"), GroupSize("elephant")) << "the shipped common group is reused";
  EXPECT_EQ(store->DownloadSize("video1_pad_"), GroupSize("video1"));
  EXPECT_FALSE(store->Locations("video1_pad_").at(0).local);

  auto first = store->DownloadDependencies("video1_pad_");
  auto second = store->DownloadDependencies("video1_pad_");
  EXPECT_EQ(first->bytesTotal(), GroupSize("video1"));
  ASSERT_TRUE(Run(first, [&] { return first->bytesReceived() > 0 && second->bytesReceived() > 0; }));
  EXPECT_GT(first->Progress(), 0.f);
  EXPECT_LT(first->Progress(), 1.f);
  EXPECT_FALSE(first->IsDone());
  server.Release();
  ASSERT_TRUE(Run(first, [&] { return first->IsDone() && second->IsDone(); }));
  EXPECT_TRUE(first->succeeded()) << first->errorMessage();
  EXPECT_TRUE(second->succeeded()) << second->errorMessage();
  EXPECT_EQ(first->Progress(), 1.f);
  EXPECT_TRUE(fs::exists(Path("persist/bundles/video1/" + remote_.FindGroup("video1")->sha256 + ".pack")));
  EXPECT_FALSE(fs::exists(Path("persist/bundles/.staging/1")));
  EXPECT_EQ(store->DownloadSize("video1_pad_"), 0u);
  auto load = store->LoadAsset("video1_pad_");
  ASSERT_TRUE(load->succeeded()) << load->errorMessage();
  EXPECT_EQ(load->bytes(), video_);

  // The next run finds the stored catalogue and the cached group without asking the server.
  store.reset();
  int catalogueRequests = server.requests("catalog.json");
  auto next = MakeStore();
  EXPECT_TRUE(next->usingRemoteCatalogue());
  EXPECT_EQ(next->DownloadSize("video1_pad_"), 0u);
  auto again = next->DownloadDependencies("video1_pad_");
  EXPECT_TRUE(again->succeeded()) << "a cached group completes at once";
  EXPECT_EQ(server.requests("video1.pack"), 2);
  EXPECT_EQ(server.requests("catalog.json"), catalogueRequests);
  EXPECT_EQ(server.requests("common.pack"), 0);
  auto unchanged = next->CheckForCatalogueUpdates();
  ASSERT_TRUE(Run(unchanged));
  EXPECT_TRUE(unchanged->succeeded() && unchanged->changed().empty());
}

TEST_F(ContentStoreTest, FailedDownloadsLeaveTheCacheAsItWas) {
  auto store = MakeStore(false);  // nothing shipped: "elephantPatient" needs two groups
  ASSERT_TRUE(Update(*store));
  auto video = store->DownloadDependencies("video1_pad_");
  ASSERT_TRUE(Run(video) && video->succeeded());
  auto before = CacheSnapshot();
  ASSERT_EQ(before.size(), 4u) << "catalogue, video1 folder and its pack, and the staging folder";

  struct Case {
    const char* name;
    Fault fault;
    ContentError error;
  };
  for (const Case& c : {Case{"status 500", Fault::Status500, ContentError::Server},
                        Case{"cut off mid-way", Fault::CutHalf, ContentError::Network},
                        Case{"one byte changed", Fault::FlipByte, ContentError::Verification},
                        Case{"one byte more", Fault::ExtraByte, ContentError::Verification},
                        Case{"one byte less", Fault::ShortByte, ContentError::Verification}}) {
    SCOPED_TRACE(c.name);
    server.SetFault("elephant.pack", c.fault);
    auto d = store->DownloadDependencies("elephantPatient");
    ASSERT_TRUE(Run(d));
    EXPECT_EQ(d->status(), ContentOperation::Status::Failed);
    EXPECT_EQ(d->error(), c.error) << d->errorMessage();
    EXPECT_NE(d->errorMessage().find("elephant"), std::string::npos);
    EXPECT_EQ(CacheSnapshot(), before) << "not even the group that arrived whole is kept";
    EXPECT_EQ(store->DownloadSize("elephantPatient"), GroupSize("elephant") + GroupSize("common"));
    auto load = store->LoadAsset("elephantPatient");  // fetches again, and fails the same way
    ASSERT_TRUE(Run(load));
    EXPECT_EQ(load->error(), c.error);
    EXPECT_TRUE(load->bytes().empty());
    EXPECT_EQ(CacheSnapshot(), before);
  }
  server.SetFault("elephant.pack", Fault::None);
  auto d = store->DownloadDependencies("elephantPatient");
  ASSERT_TRUE(Run(d));
  EXPECT_TRUE(d->succeeded()) << d->errorMessage();
  EXPECT_EQ(store->DownloadSize("elephantPatient"), 0u);
}

TEST_F(ContentStoreTest, ClearingCachedDependencies) {
  auto store = MakeStore();
  ASSERT_TRUE(Update(*store));
  auto load = store->LoadAsset("elephantPatient");
  EXPECT_FALSE(load->IsDone()) << "the load fetches the group first";
  ASSERT_TRUE(Run(load));
  ASSERT_TRUE(load->succeeded()) << load->errorMessage();
  EXPECT_EQ(load->bytes(), R"({"name":"elephantPatient"})");
  EXPECT_EQ(store->DownloadSize("elephantPatient"), 0u);

  EXPECT_FALSE(store->ClearCachedDependencies("elephantPatient")) << "a loaded group stays";
  EXPECT_EQ(store->DownloadSize("elephantPatient"), 0u);
  store->Release(load);
  EXPECT_TRUE(store->ClearCachedDependencies("elephantPatient"));
  EXPECT_EQ(store->DownloadSize("elephantPatient"), GroupSize("elephant"));
  EXPECT_FALSE(fs::exists(Path("persist/bundles/elephant")));
  EXPECT_TRUE(fs::exists(Path("shipped/common.pack"))) << "shipped groups are never removed";
  EXPECT_TRUE(store->LoadAsset("sprites/tooth.svg")->succeeded());
}

TEST_F(ContentStoreTest, CatalogueUpdates) {
  auto store = MakeStore();
  ASSERT_TRUE(Update(*store));
  auto d = store->DownloadDependencies("elephantPatient");
  ASSERT_TRUE(Run(d) && d->succeeded());
  std::string oldPack = Path("persist/bundles/elephant/" + remote_.FindGroup("elephant")->sha256 + ".pack");
  ASSERT_TRUE(fs::exists(oldPack));
  std::string firstId = store->catalogue().id;

  // A damaged or hostile catalogue on the server changes nothing here.
  std::string good = ReadFile(Path("server/catalog.json")).value();
  for (const std::string& bad : {good.substr(0, good.size() / 2), [&] {
                                   std::string s = good;
                                   s.replace(s.find("\"elephant.pack\""), 15, "\"../../evil.pack\"");
                                   return s;
                                 }()}) {
    Put("server/catalog.json", bad);
    auto op = store->UpdateCatalogues({ContentStore::kRemoteCatalogue});
    ASSERT_TRUE(Run(op));
    EXPECT_EQ(op->error(), ContentError::Catalogue);
    EXPECT_EQ(store->catalogue().id, firstId);
    EXPECT_EQ(ReadFile(Path("persist/bundles/catalog.json")).value(), good);
  }

  // New content on the server: only the changed group needs fetching.
  Put("src/elephant/prefabs/elephantPatient.json", R"({"name":"elephantPatient","v":2})");
  std::string error;
  auto newer = PackContentFolder(Path("src"), Path("server"), &error);
  ASSERT_TRUE(newer) << error;
  auto check = store->CheckForCatalogueUpdates();
  ASSERT_TRUE(Run(check));
  EXPECT_EQ(check->changed(), std::vector<std::string>{ContentStore::kRemoteCatalogue});
  ASSERT_TRUE(Update(*store));
  EXPECT_EQ(store->catalogue().id, newer->id);
  EXPECT_EQ(store->DownloadSize("elephantPatient"), newer->FindGroup("elephant")->size);
  auto load = store->LoadAsset("elephantPatient");
  ASSERT_TRUE(Run(load) && load->succeeded()) << load->errorMessage();
  EXPECT_EQ(load->bytes(), R"({"name":"elephantPatient","v":2})");
  EXPECT_FALSE(fs::exists(oldPack)) << "the old version is dropped once the new one is in";

  // A stored catalogue that was tampered with is not used at the next start.
  store.reset();
  Put("persist/bundles/catalog.json", "{\"format\":1,\"groups\":[{\"name\":\"..\"}]}");
  auto next = MakeStore();
  EXPECT_FALSE(next->usingRemoteCatalogue());
  EXPECT_TRUE(next->HasKey("sprites/tooth.svg"));
}

TEST_F(ContentStoreTest, InstantiatesThroughTheHook) {
  std::string error;
  ASSERT_TRUE(IndexContentFolder(Path("src"), &error)) << error;
  ContentStoreSettings s;
  s.builtInFolder = Path("src");
  s.cacheFolder = Path("persist/bundles");
  ContentStore store(s);
  EXPECT_EQ(store.InstantiateByKey("elephantPatient")->error(), ContentError::Instantiate) << "no hook yet";

  std::string seenText, seenGroup;
  store.SetInstantiator([&](const std::string& text, const ContentLocation& where, SceneObject* parent) {
    seenText = text;
    seenGroup = where.group;
    return text.empty() || text[0] != '{' ? nullptr : SceneObject::Create("made", parent);
  });
  SceneObject* parent = SceneObject::Create("room");
  auto op = store.InstantiateByKey("elephantPatient", parent);
  ASSERT_TRUE(op->succeeded()) << op->errorMessage();
  ASSERT_NE(op->object(), nullptr);
  EXPECT_EQ(op->object()->parent(), parent);
  EXPECT_EQ(seenText, R"({"name":"elephantPatient"})");
  EXPECT_EQ(seenGroup, "elephant");
  EXPECT_EQ(store.loadedCount("elephant"), 0) << "the prefab text is given back once used";
  EXPECT_EQ(store.InstantiateByKey("sprites/tooth.svg")->error(), ContentError::Instantiate);
  EXPECT_EQ(store.InstantiateByKey("nothing")->error(), ContentError::NoKey);
}

TEST_F(ContentStoreTest, ClosingTheStoreCancelsItsDownloads) {
  server.SetFault("video1.pack", Fault::HoldHalf);
  auto store = MakeStore();
  ASSERT_TRUE(Update(*store));
  auto d = store->DownloadDependencies("video1_pad_");
  ASSERT_TRUE(Run(d, [&] { return d->bytesReceived() > 0; }));
  int calls = 0;
  d->OnCompleted([&](ContentOperation&) { ++calls; });
  store.reset();
  EXPECT_EQ(d->error(), ContentError::Cancelled);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(http.activeCount(), 0u);
  EXPECT_FALSE(fs::exists(Path("persist/bundles/video1")));
  EXPECT_TRUE(!fs::exists(Path("persist/bundles/.staging")) || fs::is_empty(Path("persist/bundles/.staging")));
  server.Release();
}

}  // namespace
