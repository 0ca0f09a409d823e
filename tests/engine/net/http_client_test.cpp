/*
 * Runs HttpClient against small HTTP servers on this machine and checks how transfers end, what
 * they leave on disk and whom they trust over TLS. The client is a system of the Runtime, so a
 * transfer moves forward as frames are stepped; the servers answer from threads of their own. Each
 * test registers its handlers, starts the server, sends requests and then steps frames until the
 * transfers are done. Handlers that stall or cut a body short bring about the states that an
 * ordinary reply passes through too quickly to observe.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/support/local_http_server.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Throwaway self-signed certificates (valid until 2126) for the TLS test: one for
// 127.0.0.1/localhost, one for another host name. Their keys protect nothing.
const std::string kData = std::string(DENTIST_SOURCE_DIR) + "/tests/engine/net/data/";

// Joins a server, a Runtime and a client for each test. The client is a member and the Runtime
// holds only a pointer to it, so SetUp and TearDown add and remove it while both are alive.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    rt.AddSystem(&http);
  }
  void TearDown() override { rt.RemoveSystem(&http); }

  // Steps frames until `done` holds; false when a generous real-time limit passes.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 30) {
    // The limit is in real time, because the server's answers do not follow the game clock that
    // Step advances.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      rt.Step(1.f / 60.f);
      // Waiting for network activity between frames, here with an argument of 5, keeps the loop
      // from spinning at full speed.
      http.Wait(5);
    }
    return true;
  }
  bool RunUntilDone(const std::shared_ptr<HttpTransfer>& t) {
    return RunUntil([&] { return t->IsDone(); });
  }

  std::string TempDir() {
    std::string pattern = (fs::temp_directory_path() / "dentist-net-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern holds the real directory name
    // afterwards.
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    dirs_.push_back(pattern);
    return pattern;
  }
  // Directories are removed here rather than in TearDown, after the client has left the Runtime.
  ~HttpClientTest() override {
    for (auto& d : dirs_) fs::remove_all(d);
  }

  // The server is declared first so that it outlives the client's open connections.
  testnet::LocalHttpServer server;
  Runtime rt;
  HttpClient http;
  std::vector<std::string> dirs_;
};

// Serves `total` bytes of 'x' with a Content-Length, writing `first` bytes and
// then calling `after` (which may stall, or return false to cut the body off).
void ServePartial(httplib::Server& s, const std::string& path, size_t total, size_t first,
                  std::function<bool()> after) {
  // Captured by copy, since the handler runs long after ServePartial has returned. What `after`
  // itself captures by reference must still outlive the requests.
  s.Get(path, [=](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(total, "application/octet-stream", [=](size_t offset, size_t, httplib::DataSink& sink) {
      // The provider is called again with a higher offset until the total is reached. The first
      // call writes `first` bytes and the second the rest: 50000 of 200000 leaves 150000.
      if (offset == 0) return sink.write(std::string(first, 'x').data(), first);
      if (!after()) return false;
      std::string rest(total - offset, 'x');
      return sink.write(rest.data(), rest.size());
    });
  });
}

TEST_F(HttpClientTest, GetAndPostCarryHeadersAndBodies) {
  server.server().Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Answer", "42");
    res.set_content("hello " + req.get_header_value("X-Who"), "text/plain");
  });
  server.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.status = 201;
    // The bar joins the received content type and body, so one comparison checks that both arrived
    // unchanged.
    res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
  });
  ASSERT_TRUE(server.Start());

  auto get = http.Get(server.url("/hello"), {{"X-Who", "dentist"}});
  auto post = http.Post(server.url("/echo"), "data={\"a\":1}", {{"Content-Type", "application/x-www-form-urlencoded"}});
  EXPECT_FALSE(get->IsDone()) << "a transfer only moves when the client is polled";
  ASSERT_TRUE(RunUntil([&] { return get->IsDone() && post->IsDone(); }));

  EXPECT_EQ(get->outcome(), HttpOutcome::Success) << get->error();
  EXPECT_EQ(get->status(), 200);
  EXPECT_EQ(get->body(), "hello dentist");
  // Asked for in lower case although the server sends X-Answer: header names do not depend on
  // case.
  EXPECT_EQ(get->responseHeader("x-answer"), "42");
  EXPECT_EQ(get->Progress(), 1.f);
  EXPECT_TRUE(get->error().empty());

  EXPECT_EQ(post->outcome(), HttpOutcome::Success) << post->error();
  EXPECT_EQ(post->status(), 201);
  EXPECT_EQ(post->body(), "application/x-www-form-urlencoded|data={\"a\":1}");
  EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpClientTest, ProgressRisesWhileTheBodyArrives) {
  constexpr size_t kTotal = 200000, kFirst = 50000;
  // Atomic because the test thread sets it while a server thread reads it.
  std::atomic<bool> release{false};
  ServePartial(server.server(), "/big", kTotal, kFirst, [&] {
    server.HoldUntil([&] { return release.load(); });
    return true;
  });
  ASSERT_TRUE(server.Start());

  auto t = http.Get(server.url("/big"));
  // The server holds back the rest until `release` is set, so the count stops at exactly 50000 and
  // the progress stands at 50000 / 200000 = 0.25.
  ASSERT_TRUE(RunUntil([&] { return t->bytesReceived() >= kFirst; }));
  EXPECT_EQ(t->bytesExpected(), int64_t(kTotal));
  EXPECT_FLOAT_EQ(t->Progress(), float(kFirst) / kTotal);
  EXPECT_FALSE(t->IsDone());
  release = true;
  float last = t->Progress();
  // The condition is evaluated around every frame, so it also serves to check that progress never
  // falls back on the way to the end.
  ASSERT_TRUE(RunUntil([&] {
    EXPECT_GE(t->Progress(), last);
    last = t->Progress();
    return t->IsDone();
  }));
  EXPECT_EQ(t->outcome(), HttpOutcome::Success) << t->error();
  EXPECT_EQ(t->body().size(), kTotal);
  EXPECT_EQ(t->Progress(), 1.f);
}

TEST_F(HttpClientTest, FailuresAreSortedIntoOutcomes) {
  server.server().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("boom", "text/plain");
  });
  // The Content-Length promises 1000 bytes but the body stops after 500, which makes it a data
  // error although the status is 200.
  ServePartial(server.server(), "/cut", 1000, 500, [] { return false; });
  // Headers, then silence (any early body bytes would keep the speed average up for seconds).
  server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "application/octet-stream", [&](size_t, size_t, httplib::DataSink&) {
      // The condition never becomes true, so it is the client's own limits that have to end these
      // requests.
      server.HoldUntil([] { return false; });
      return false;
    });
  });
  server.server().Get("/large", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'y'), "text/plain");
  });
  ASSERT_TRUE(server.Start());

  // A port that is bound but never listens: connecting is refused.
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  // The port stays 0, which lets the system pick a free one; getsockname then reads back which it
  // was.
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  // The socket stays bound until all transfers are done, so no other program can take the port and
  // start to listen on it.
  std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  // A status of 0 means that no response arrived at all. When only the body fails, the status
  // already received stays readable, as in the 200 rows.
  struct Case {
    const char* name;
    HttpRequest request;
    HttpOutcome outcome;
    long status;
    bool timedOut;
  };
  auto req = [](std::string url, std::function<void(HttpRequest&)> tune = nullptr) {
    HttpRequest r;
    r.url = std::move(url);
    if (tune) tune(r);
    return r;
  };
  // Both limits are tried on the same silent reply: stallSeconds ends a transfer that receives too
  // little for too long, timeout ends it by total time. Each counts as a connection error with
  // timedOut set.
  std::vector<Case> cases = {
      {"status 500", req(server.url("/fail")), HttpOutcome::ProtocolError, 500, false},
      {"missing page", req(server.url("/nothing")), HttpOutcome::ProtocolError, 404, false},
      {"body cut off", req(server.url("/cut")), HttpOutcome::DataError, 200, false},
      {"stalled body", req(server.url("/stall"), [](HttpRequest& r) { r.stallSeconds = 1; }),
       HttpOutcome::ConnectionError, 200, true},
      {"whole-transfer limit", req(server.url("/stall"), [](HttpRequest& r) { r.timeout = 0.3; }),
       HttpOutcome::ConnectionError, 200, true},
      {"refused", req(refused), HttpOutcome::ConnectionError, 0, false},
      {"too large", req(server.url("/large"), [](HttpRequest& r) { r.maxBodyBytes = 4096; }), HttpOutcome::DataError,
       200, false},
      {"not http", req("file:///etc/passwd"), HttpOutcome::ConnectionError, 0, false},
      {"header injection",
       req(server.url("/fail"),
           [](HttpRequest& r) {
             // The line break would smuggle a second header into the request. The whole request is
             // refused before it gets any response, hence status 0.
             r.headers = {{"X-A", "1\r\nX-B: 2"}};
           }),
       HttpOutcome::ConnectionError, 0, false},
  };
  std::vector<std::shared_ptr<HttpTransfer>> transfers;
  // All are sent before any is waited for, so the slow cases overlap and a failure of one must not
  // disturb the others.
  for (auto& c : cases) transfers.push_back(http.Send(c.request));
  ASSERT_TRUE(RunUntil([&] {
    for (auto& t : transfers)
      if (!t->IsDone()) return false;
    return true;
  }));
  ::close(sock);
  // transfers[i] belongs to cases[i], as they were sent in that order.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(transfers[i]->outcome(), cases[i].outcome) << transfers[i]->error();
    EXPECT_EQ(transfers[i]->status(), cases[i].status);
    EXPECT_EQ(transfers[i]->timedOut(), cases[i].timedOut);
    EXPECT_FALSE(transfers[i]->error().empty());
  }
  EXPECT_EQ(transfers[0]->body(), "boom") << "an error page stays readable";
}

TEST_F(HttpClientTest, StreamedFileIsReplacedOnlyBySuccess) {
  server.server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("new contents", "application/octet-stream");
  });
  server.server().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_content("busy", "text/plain");
  });
  ServePartial(server.server(), "/cut", 1000, 500, [] { return false; });
  ASSERT_TRUE(server.Start());
  std::string dir = TempDir();
  std::string target = dir + "/sub/video.mp4";
  // This also creates the sub directory, and the old contents show whether a failed download
  // touched the file.
  ASSERT_TRUE(WriteFileAtomic(target, "old contents"));

  struct Case {
    const char* path;
    bool refuse;  // acceptBody says no
    HttpOutcome outcome;
  };
  for (const Case& c : {Case{"/cut", false, HttpOutcome::DataError}, Case{"/fail", false, HttpOutcome::ProtocolError},
                        Case{"/file", true, HttpOutcome::DataError}}) {
    SCOPED_TRACE(c.path);
    HttpRequest r;
    r.url = server.url(c.path);
    r.destinationFile = target;
    // Both callbacks refer to this string, so it has to live until the transfer is done, which the
    // wait below ensures.
    std::string seen;
    r.onBodyChunk = [&](std::string_view chunk) {
      seen.append(chunk);
      return true;
    };
    // It refuses only when the whole body has been seen. The expected DataError therefore also
    // shows that acceptBody is asked after the last chunk has gone through onBodyChunk.
    if (c.refuse) r.acceptBody = [&] { return seen == "new contents" ? std::string("hash mismatch") : std::string(); };
    auto t = http.Send(r);
    ASSERT_TRUE(RunUntilDone(t));
    EXPECT_EQ(t->outcome(), c.outcome) << t->error();
    EXPECT_EQ(ReadFile(target).value_or(""), "old contents");
  }
  // One entry means that just the target itself is there, after three failed downloads into this
  // directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/sub"), fs::directory_iterator()), 1)
      << "no temporary file is left behind";

  HttpRequest r;
  r.url = server.url("/file");
  r.destinationFile = target;
  auto t = http.Send(r);
  ASSERT_TRUE(RunUntilDone(t));
  EXPECT_EQ(t->outcome(), HttpOutcome::Success) << t->error();
  EXPECT_TRUE(t->body().empty()) << "a streamed body is not kept in memory";
  EXPECT_EQ(ReadFile(target).value_or(""), "new contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/sub"), fs::directory_iterator()), 1);
}

TEST_F(HttpClientTest, AbortStopsATransferAndReportsOnce) {
  // Ten bytes arrive and then nothing more, so the abort is sure to meet a transfer with its body
  // half there.
  ServePartial(server.server(), "/stall", 1000, 10, [&] {
    server.HoldUntil([] { return false; });
    return false;
  });
  ASSERT_TRUE(server.Start());
  std::string dir = TempDir();
  HttpRequest r;
  r.url = server.url("/stall");
  r.destinationFile = dir + "/out.bin";
  auto t = http.Send(r);
  int calls = 0;
  // The callback runs inside Abort itself: the count is already 1 right after the call, before any
  // further frame.
  t->OnDone([&](HttpTransfer& done) {
    ++calls;
    EXPECT_EQ(done.outcome(), HttpOutcome::Aborted);
  });
  ASSERT_TRUE(RunUntil([&] { return t->bytesReceived() > 0; }));
  t->Abort();
  EXPECT_EQ(t->outcome(), HttpOutcome::Aborted);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(http.activeCount(), 0u);
  // A second abort and a few more frames must not report the end again.
  t->Abort();
  for (int i = 0; i < 3; ++i) rt.Step(1.f / 60.f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fs::is_empty(dir)) << "neither the file nor a temporary remains";

  int late = 0;
  t->OnDone([&](HttpTransfer&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after the end runs at once";
}

// A routine waits for a transfer the way game code does.
class Fetcher : public Named<Fetcher> {
 public:
  HttpClient* http = nullptr;
  std::string url, result;
  bool finished = false;
  // The routine reads http and url, which the test fills in after Add has returned, so the start
  // has to wait for a frame.
  void OnStart() override { StartRoutine(Fetch()); }
  Routine Fetch() {
    auto t = http->Get(url);
    // Suspends the routine until the transfer is done. The local `t` lives on in the suspended
    // routine, so the body can still be read afterwards.
    co_await WaitOperation(t);
    result = t->body();
    // Set last, because the test reads `result` as soon as it sees this flag.
    finished = true;
  }
};

TEST_F(HttpClientTest, RoutinesAwaitTransfers) {
  server.server().Get("/x",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  ASSERT_TRUE(server.Start());
  auto* f = SceneObject::Create("fetcher")->Add<Fetcher>();
  f->http = &http;
  f->url = server.url("/x");
  ASSERT_TRUE(RunUntil([&] { return f->finished; }));
  EXPECT_EQ(f->result, "ok");
}

// Four requests each differ from an accepted one in a single point, so each refusal has one
// possible cause: an unknown certificate, a wrong host name or a redirect that leaves TLS.
TEST_F(HttpClientTest, TlsVerifiesPeerAndHostName) {
  testnet::LocalHttpServer local(kData + "local_cert.pem", kData + "local_key.pem");
  testnet::LocalHttpServer other(kData + "other_cert.pem", kData + "other_key.pem");
  for (auto* s : {&local, &other}) {
    s->server().Get("/secret",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // The target address is built when the request comes in, by which time the plain server has
    // been started.
    s->server().Get("/down",
                    [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/plain")); });
    ASSERT_TRUE(s->Start());
  }
  server.server().Get("/plain",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
  ASSERT_TRUE(server.Start());

  // A client of its own, ended before these servers so that they stop at once.
  HttpClient tls;
  rt.AddSystem(&tls);
  // Takes the client out of the Runtime on every way out of the test, including a failed ASSERT.
  // As it is declared after the client, it is destroyed first, and the Runtime never keeps a
  // pointer to a dead client.
  struct Leave {
    Runtime& rt;
    HttpClient& c;
    ~Leave() { rt.RemoveSystem(&c); }
  } leave{rt, tls};
  auto send = [&](const std::string& url, const std::string& ca) {
    HttpRequest r;
    r.url = url;
    r.caFile = ca;
    return tls.Send(r);
  };
  auto untrusted = send(local.url("/secret"), "");
  auto trusted = send(local.url("/secret"), kData + "local_cert.pem");
  // The certificate itself is trusted through the CA file, so the name in it, which is not this
  // host's, is the only reason to refuse.
  auto wrongHost = send(other.url("/secret"), kData + "other_cert.pem");
  // Uses the same server and CA file as the trusted request, so the connection succeeds and it is
  // the redirect to plain HTTP that fails.
  auto downgrade = send(local.url("/down"), kData + "local_cert.pem");
  ASSERT_TRUE(
      RunUntil([&] { return untrusted->IsDone() && trusted->IsDone() && wrongHost->IsDone() && downgrade->IsDone(); }));
  EXPECT_EQ(untrusted->outcome(), HttpOutcome::ConnectionError) << "a self-signed peer is refused";
  EXPECT_EQ(trusted->outcome(), HttpOutcome::Success) << trusted->error();
  EXPECT_EQ(trusted->body(), "secret");
  EXPECT_EQ(wrongHost->outcome(), HttpOutcome::ConnectionError) << "a trusted certificate for another host is refused";
  EXPECT_EQ(downgrade->outcome(), HttpOutcome::ConnectionError) << "https never follows a redirect to http";
  EXPECT_TRUE(downgrade->body().empty());
}

}  // namespace
