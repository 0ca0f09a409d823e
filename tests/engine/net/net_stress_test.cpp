// The network's other threads under load: host lookups dropped before their
// resolver answers, and HTTP transfers aborted from the main thread at every
// point of their life against a server on 127.0.0.1 that goes on writing.
// Built with ThreadSanitizer, every unguarded hand-over shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/net/host_lookup.h"
#include "engine/net/http_client.h"
#include "tests/support/local_http_server.h"
#include "tests/engine/scoped_temp_dir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

bool LookupAnswers(const std::shared_ptr<HostLookup>& l) {
  for (int i = 0; i < 15000 && !l->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return l->IsDone();
}

TEST(NetStress, LookupsDroppedBeforeTheyAnswer) {
  const std::vector<std::string> hosts = {"localhost", "127.0.0.1", "::1", "", std::string(64, 'a') + ".invalid"};
  std::mt19937 rng(25);
  std::vector<std::shared_ptr<HostLookup>> kept;
  // The oldest one kept is read as soon as it answers, while younger ones
  // are still being started and dropped around it.
  auto check = [&] {
    const std::shared_ptr<HostLookup> l = kept.front();
    kept.erase(kept.begin());
    SCOPED_TRACE("'" + l->host() + "'");
    ASSERT_TRUE(LookupAnswers(l));
    const bool good = l->host() == "localhost" || l->host() == "127.0.0.1" || l->host() == "::1";
    EXPECT_EQ(l->succeeded(), good) << l->error();
    EXPECT_EQ(l->addresses().empty(), !good);
    if (l->host() == "127.0.0.1") {
      EXPECT_EQ(l->addresses(), std::vector<std::string>{"127.0.0.1"});
    }
  };
  int checked = 0;
  for (int i = 0; i < 120; ++i) {
    auto l = HostLookup::Start(hosts[rng() % hosts.size()]);
    if (rng() % 3 == 0) kept.push_back(l);
    if (rng() % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 500));
    if (rng() % 6 == 0 && !kept.empty()) kept.erase(kept.begin() + long(rng() % kept.size()));  // dropped later
    if (i % 6 == 5 && !kept.empty()) {
      check();
      ++checked;
    }
  }
  while (!kept.empty()) {
    check();
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST(NetStress, TransfersAbortedFromTheMainThreadAtAnyPoint) {
  Log::SetEcho(false);
  testnet::LocalHttpServer server;
  // 64 KiB in 1 KiB pieces with a pause before each, until the client hangs up.
  server.server().Get("/drip", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
      if (server.stopping() || offset >= 64 * 1024) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      const std::string piece(1024, 'x');
      return sink.write(piece.data(), piece.size());
    });
  });
  ASSERT_TRUE(server.Start());
  const testfs::ScopedTempDir temp("dentist-net-stress-");
  const fs::path& dir = temp.path();
  const std::string target = (dir / "video.mp4").string();
  ASSERT_TRUE(WriteFileAtomic(target, "old contents"));

  std::mt19937 rng(25);
  struct Watched {
    std::shared_ptr<HttpTransfer> transfer;
    std::shared_ptr<int> calls = std::make_shared<int>(0);
  };
  auto start = [&](HttpClient& http) {
    HttpRequest r;
    r.url = server.url("/drip");
    if (rng() % 2) r.destinationFile = target;
    Watched w{http.Send(r)};
    w.transfer->OnDone([calls = w.calls](HttpTransfer&) { ++*calls; });
    return w;
  };
  int succeeded = 0, abortedMidway = 0;
  auto http = std::make_unique<HttpClient>();
  auto run = [&](int polls) {
    for (; polls > 0; --polls) {
      http->Poll();
      http->Wait(1);
    }
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<Watched> batch;
    for (int n = 1 + int(rng() % 4); n > 0; --n) batch.push_back(start(*http));
    run(int(rng() % 60));  // anywhere from before the connection to the body's last pieces
    std::shuffle(batch.begin(), batch.end(), rng);
    for (Watched& w : batch) {
      const bool midway = w.transfer->bytesReceived() > 0 && !w.transfer->IsDone();
      w.transfer->Abort();
      EXPECT_EQ(*w.calls, 1) << "every transfer ends exactly once";
      if (w.transfer->outcome() == HttpOutcome::Success) {
        ++succeeded;
      } else {
        EXPECT_EQ(w.transfer->outcome(), HttpOutcome::Aborted) << w.transfer->error();
        abortedMidway += midway;
      }
    }
    EXPECT_EQ(http->activeCount(), 0u);
  }
  // The client itself goes away with transfers running: they end as
  // aborted, without callbacks.
  std::vector<Watched> left;
  for (int n = 0; n < 6; ++n) left.push_back(start(*http));
  run(20);
  http.reset();
  for (const Watched& w : left) {
    EXPECT_EQ(w.transfer->outcome(), HttpOutcome::Aborted);
    EXPECT_EQ(*w.calls, 0);
    w.transfer->Abort();  // no effect on an ended transfer
  }
  EXPECT_GT(abortedMidway, 0) << "some transfers were cut off with their body half there";
  // Only a complete body ever replaced the file, and no temporary is left.
  const std::string now = ReadFile(target).value_or("");
  EXPECT_TRUE(now == "old contents" || now == std::string(64 * 1024, 'x'));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
