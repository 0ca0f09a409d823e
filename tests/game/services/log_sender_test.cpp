// The kit's event log against a recording log server on 127.0.0.1: what
// arrives (form-decoded), what stays in the failed-event file, and how the
// sender behaves when the server fails, answers slowly, cuts its answer, is
// not there, or holds its answer while the game is closed and started again.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "game/base/server_address.h"
#include "game/base/singleton.h"
#include "game/services/ky_application.h"
#include "game/services/ky_log_sender.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_setting_app_info.h"
#include "game/services/time_checker.h"
#include "tests/support/local_http_server.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using kytheon::util::KyApplication;
using kytheon::util::KyEventLog;
using kytheon::util::KyLogSender;

// Sends events through KyLogSender over real HTTP and checks which arrive, in what order, and what
// stays on disk. RecordingLogServer handles requests off the test thread and records them under a
// mutex, while LogSenderTest steps the game frame by frame until a condition holds. FormDecode
// turns a form body back into text that can be parsed as JSON. The server reads its mode when a
// request comes in, so a test sets it before sending. StartGame ends one run and begins another on
// the same data folder, which is how restarts are played through.
std::string FormDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The log server: decodes each form POST, keeps every request's document
// and every event by its id; answers as `mode` says.
class RecordingLogServer {
 public:
  // Fail500 answers with status 500, CutAnswer promises more bytes than it sends, Slow answers
  // normally after 600 ms, and Hold waits for Release before answering normally.
  enum class Mode { Ok, Fail500, CutAnswer, Slow, Hold };

  RecordingLogServer() {
    server_.server().Post("/q.php", [this](const httplib::Request& req, httplib::Response& res) {
      Mode mode;
      {
        // The lock covers only the recording and is dropped before any waiting. Otherwise
        // requests() would block the test thread for as long as a Slow or Hold answer is pending.
        std::lock_guard lock(m_);
        mode = mode_;
        contentTypes_.push_back(req.get_header_value("Content-Type"));
        const std::string& body = req.body;
        // Parsing without exceptions gives a discarded value for bad JSON, and a body without the
        // "data=" prefix is kept as null. Either way one document is stored per request, so the
        // indexes stay in step with contentTypes_.
        Json doc = body.rfind("data=", 0) == 0 ? Json::parse(FormDecode(body.substr(5)), nullptr, false) : Json();
        documents_.push_back(doc);
        // Counted before the wait, so a second POST sent while the first is unanswered would raise
        // maxInFlight_ to 2.
        ++inFlight_;
        maxInFlight_ = std::max(maxInFlight_, inFlight_);
      }
      if (mode == Mode::Slow) std::this_thread::sleep_for(std::chrono::milliseconds(600));
      if (mode == Mode::Hold) server_.HoldUntil([this] { return released_.load(); });
      std::lock_guard lock(m_);
      // Lowered ahead of the mode branches, because the failing modes return early.
      --inFlight_;
      if (mode == Mode::Fail500) {
        res.status = 500;
        return;
      }
      if (mode == Mode::CutAnswer) {
        // The declared length is 100 but only 2 bytes are written, and returning false makes
        // httplib drop the connection. The client gets a 200 status line with an incomplete body.
        res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
          sink.write("ok", 2);
          return false;
        });
        return;
      }
      // Delivered: the events are taken (a repeated id is the same event).
      const Json& doc = documents_.back();
      // The failing modes have returned by now, so a batch they refused never counts as delivered.
      if (doc.is_object() && doc.contains("log"))
        for (const Json& e : doc["log"]) delivered_[e.value("event_id", std::string())].push_back(e["event"]);
      res.set_content("ok", "text/plain");
    });
    started_ = server_.Start();
    // A server stopped before it listens would never stop.
    while (started_ && !server_.server().is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  bool started() const { return started_; }
  std::string base() const { return server_.base(); }
  void SetMode(Mode m) {
    std::lock_guard lock(m_);
    mode_ = m;
  }
  // Nothing sets the flag back, so after this call later Hold requests are answered at once.
  void Release() { released_ = true; }
  size_t requests() {
    std::lock_guard lock(m_);
    return documents_.size();
  }
  // Returns a copy, which stays valid while the server thread adds more documents. An index that
  // has not arrived yet throws.
  Json document(size_t i) {
    std::lock_guard lock(m_);
    return documents_.at(i);
  }
  // The request must carry a "log" array, since a const JSON object cannot be indexed by a missing
  // key.
  std::vector<std::string> EventNames(size_t request) {
    std::vector<std::string> names;
    const Json doc = document(request);
    for (const Json& e : doc["log"]) names.push_back(e["event"]);
    return names;
  }
  // Names received with a 200 answer, by event id.
  std::map<std::string, std::vector<std::string>> delivered() {
    std::lock_guard lock(m_);
    return delivered_;
  }
  int maxInFlight() {
    std::lock_guard lock(m_);
    return maxInFlight_;
  }
  std::string contentType(size_t i) {
    std::lock_guard lock(m_);
    return contentTypes_.at(i);
  }

 private:
  testnet::LocalHttpServer server_;
  bool started_ = false;
  std::mutex m_;
  Mode mode_ = Mode::Ok;
  // Atomic because the waiting handler reads it without holding m_.
  std::atomic<bool> released_{false};
  std::vector<Json> documents_;
  std::vector<std::string> contentTypes_;
  // An id that was sent twice has its name listed twice under one key, which lets a test tell a
  // repeat from a new event.
  std::map<std::string, std::vector<std::string>> delivered_;
  int inFlight_ = 0;
  int maxInFlight_ = 0;
};

class LogSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // Process id and test name keep the folders of parallel runs and of different tests apart.
    dir_ = fs::temp_directory_path() / ("log-sender-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // A fatal failure in SetUp keeps the test body from running against a server that is not
    // there.
    ASSERT_TRUE(server_.started());
    StartGame(true);
  }
  void TearDown() override {
    // The runtime ends first, before the settings and the folder it has been using are taken away.
    rt_.reset();
    game::ServerAddress::ResetForTests();
    // This record is shared by the process; without the reset, a MuteEventLog set by one test
    // would silence the next.
    kytheon::util::KySettingAppInfomation::Current() = {};
    engine::StoredSettings::Open("");
    fs::remove_all(dir_);
    engine::Log::SetEcho(true);
  }
  // A start of the game on this test's data folder (an earlier start's
  // runtime ends first, as closing the game does).
  void StartGame(bool consent) {
    // The old runtime has to be gone before make_unique builds the next one, or two would exist
    // for a moment. The data folder is not cleared here, so a failed-event file lives on into the
    // new run.
    rt_.reset();
    game::ResetSingletonsForTests();
    KyLogSender::ResetForTests();
    rt_ = std::make_unique<engine::Runtime>();
    engine::Application::SetPersistentDataPath(dir_.string());
    engine::MakeDirectories(dir_.string());
    engine::StoredSettings::Open(dir_.string());
    if (consent)
      engine::StoredSettings::Get().SetInt(KyApplication::kConsentKey, 1);
    else
      engine::StoredSettings::Get().DeleteKey(KyApplication::kConsentKey);
    // Each start points at the test server again. A test that wants another address, or none, has
    // to change it after StartGame.
    game::ServerAddress::ResetForTests();
    game::ServerAddress::Set(server_.base());
  }
  // Frames (with real time passing for the network) until `done`.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    // The limit is real time, measured on a clock that never jumps. The condition is checked
    // before the limit, so one that already holds succeeds without a frame.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Game time and real time run apart: each pass adds 1/60 s of game time but sleeps only
      // about 1 ms. Waiting 0.3 s can therefore pass up to 300 frames, or 5 s of game time.
      rt_->Step(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // A sender that does not exist yet counts as idle. Idle alone does not prove that anything was
  // sent, so tests pair it with a request count or the state of the file.
  bool Idle() {
    KyLogSender* s = KyLogSender::Instance();
    return !s || !s->sending();
  }
  fs::path File() const { return dir_ / KyLogSender::kLocalFolder / KyLogSender::failedEventLogListFile; }
  // The names in the failed-event file, in order.
  std::vector<std::string> FileNames() {
    // A missing file and an empty list both give no names, and a damaged file throws. An event's
    // name is stored under "name" here but travels as "event" in the request.
    std::vector<std::string> names;
    auto text = engine::ReadFile(File().string());
    if (!text) return names;
    const Json doc = Json::parse(*text);
    for (const Json& e : doc["failed_event"]) names.push_back(e["name"]);
    return names;
  }

  RecordingLogServer server_;
  fs::path dir_;
  std::unique_ptr<engine::Runtime> rt_;
};

using Mode = RecordingLogServer::Mode;
using Names = std::vector<std::string>;

TEST_F(LogSenderTest, StoredEventsGoWithTheNextOneAndTheFileIsGoneAfterA200) {
  kytheon::util::KyNativeManager::SetCountryOverride("KR");
  std::vector<KyEventLog> stored = {KyEventLog::Make("a"), KyEventLog::Make("b"), KyEventLog::Make("c")};
  ASSERT_TRUE(KyLogSender::SaveFailedLog(stored));
  KyLogSender::SendEventLog("start_app");
  // The count shows only that the server got the request. Idle shows that the sender has dealt
  // with the answer too, which must happen before the file is checked.
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1 && Idle(); }));
  EXPECT_EQ(server_.EventNames(0), (Names{"start_app", "a", "b", "c"})) << "four events, the new one first";
  EXPECT_EQ(server_.contentType(0), "application/x-www-form-urlencoded");
  EXPECT_FALSE(fs::exists(File()));

  const Json doc = server_.document(0);
  Names members;
  // Json is the ordered variant, so this compares the order of the members as sent, not just their
  // presence.
  for (auto it = doc.begin(); it != doc.end(); ++it) members.push_back(it.key());
  EXPECT_EQ(members, (Names{"cms_id", "lang", "country", "timezone", "os", "os_ver", "id", "device", "app_ver",
                            "app_id", "variant", "log"}));
  EXPECT_TRUE(doc["timezone"].is_number());
  EXPECT_EQ(doc["country"], "kr");
  // TearDown does not undo the country override, so it is cleared here for the tests that follow.
  kytheon::util::KyNativeManager::SetCountryOverride("");
  EXPECT_EQ(doc["id"], KyApplication::InstallId()) << "the random install id made after consent";
}

TEST_F(LogSenderTest, ValuesArriveIntactThroughTheFormBody) {
  // These characters mean something in a form body. A raw "+" or a raw "%20" would be decoded to a
  // space, so getting the same text back shows that both were escaped.
  KyLogSender::SendEventLog("patcher_error", Json{{"msg", "a&b+c%20d=e ü"}, {"count", 3}, {"ratio", 0.5}});
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1 && Idle(); }));
  const Json e = server_.document(0)["log"][0];
  EXPECT_EQ(e["event"], "patcher_error");
  EXPECT_EQ(e["msg"], "a&b+c%20d=e ü");
  EXPECT_EQ(e["count"], 3);
  EXPECT_EQ(e["ratio"], 0.5);
  // Only the length of the time text is checked: 19 characters.
  EXPECT_EQ(e["time"].get<std::string>().size(), std::string("2026-01-01 00:00:00").size());
}

// A text that is not UTF-8 (a reason from elsewhere, cut mid-character) is
// mended, not a send that fails for ever.
TEST_F(LogSenderTest, ATextThatIsNotUtf8ArrivesMendedAndLaterEventsStillGo) {
  // 0xC3 opens a two-byte UTF-8 character whose second byte is missing. It arrives as U+FFFD, the
  // replacement character, whose bytes are EF BF BD.
  KyLogSender::SendEventLog("patcher_error", Json{{"msg", std::string("cut \xC3")}});
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1 && Idle(); }));
  EXPECT_EQ(server_.document(0)["log"][0]["msg"], "cut \xEF\xBF\xBD");
  KyLogSender::SendEventLog("start_app", Json());
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 2 && Idle(); }));
  // A single event here means the mended one was accepted the first time and did not come along
  // again.
  EXPECT_EQ(server_.document(1)["log"].size(), 1u);
  EXPECT_FALSE(fs::exists(KyLogSender::FailedEventFile()));
}

// A batch that is not answered with 200 stays in the file, exactly that
// batch, and goes again with the next event.
TEST_F(LogSenderTest, AFailedAnswerKeepsExactlyThatBatchForTheNextEvent) {
  for (Mode fault : {Mode::Fail500, Mode::CutAnswer}) {
    SCOPED_TRACE(fault == Mode::Fail500 ? "500" : "cut answer");
    StartGame(true);
    // StartGame keeps the data folder, so this makes sure each fault begins without stored events.
    fs::remove_all(dir_ / KyLogSender::kLocalFolder);
    server_.SetMode(fault);
    // The server lives through both rounds and keeps counting, so requests are measured from here.
    const size_t before = server_.requests();
    KyLogSender::SendEventLog(std::vector<KyEventLog>{KyEventLog::Make("x"), KyEventLog::Make("y")});
    ASSERT_TRUE(StepUntil([&] { return server_.requests() == before + 1 && Idle(); }));
    EXPECT_EQ(FileNames(), (Names{"x", "y"}));

    server_.SetMode(Mode::Ok);
    KyLogSender::SendEventLog("z");
    ASSERT_TRUE(StepUntil([&] { return !fs::exists(File()) && Idle(); }));
    EXPECT_EQ(server_.EventNames(server_.requests() - 1), (Names{"z", "x", "y"}));
  }
  EXPECT_EQ(server_.maxInFlight(), 1) << "one POST at a time";
}

TEST_F(LogSenderTest, ARefusedConnectionKeepsTheEventsAndASlowServerGetsOnePostAtATime) {
  // Nothing listens on a port just given up.
  int freePort = 0;
  {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zero fill leaves the port at 0, which asks the system for a free one; getsockname then
    // tells which it gave. The socket never listens, so connecting to that port is refused.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&a), &len);
    freePort = ntohs(a.sin_port);
    ::close(sock);
  }
  game::ServerAddress::Set("http://127.0.0.1:" + std::to_string(freePort));
  KyLogSender::SendEventLog("lost?");
  // The name in the file is part of the condition because the sender may look idle before it has
  // begun.
  ASSERT_TRUE(StepUntil([&] { return Idle() && FileNames() == Names{"lost?"}; }));

  game::ServerAddress::Set(server_.base());
  server_.SetMode(Mode::Slow);
  KyLogSender::SendEventLog("one");
  // Once the request is in, its answer is still 600 ms away, so the next two events are raised
  // while this POST is pending.
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1; }));
  KyLogSender::SendEventLog("two");
  KyLogSender::SendEventLog("three");
  ASSERT_TRUE(StepUntil([&] { return Idle() && !fs::exists(File()); }));
  // The refused attempt never reached this server. Two requests mean that "two" and "three" were
  // gathered into one batch.
  ASSERT_EQ(server_.requests(), 2u);
  EXPECT_EQ(server_.EventNames(0), (Names{"one", "lost?"}));
  EXPECT_EQ(server_.EventNames(1), (Names{"two", "three"})) << "what came during the slow answer goes next";
  EXPECT_EQ(server_.maxInFlight(), 1);
}

// The server takes a batch but holds its answer; the game is closed and
// started again on the same data folder. The batch goes again with the same
// event ids, so the server counts every event exactly once.
TEST_F(LogSenderTest, AHeldAnswerAndARestartDeliverEveryEventExactlyOnce) {
  server_.SetMode(Mode::Hold);
  KyLogSender::SendEventLog("first");
  KyLogSender::SendEventLog("second");
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1; }));
  StartGame(true);  // closing the game mid-answer
  // Released only after the restart, so the first run was closed before it could read an answer
  // and had no ground to drop its events.
  server_.Release();
  server_.SetMode(Mode::Ok);
  EXPECT_EQ(FileNames(), (Names{"first", "second"})) << "kept on disk across the restart";
  KyLogSender::SendEventLog("third");
  ASSERT_TRUE(StepUntil([&] { return Idle() && !fs::exists(File()); }));
  Names events;
  for (const auto& [id, names] : server_.delivered()) {
    // An event taken from both the held and the repeated request has two entries under one id.
    // Taking the first entry counts it once.
    events.push_back(names.front());
    for (const std::string& n : names) EXPECT_EQ(n, names.front()) << "one id, one event";
  }
  // The map is ordered by event id, not by sending order, so the names are sorted before
  // comparing.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (Names{"first", "second", "third"}));
}

TEST_F(LogSenderTest, MutedSendsNothingAndKeepsTheFile) {
  ASSERT_TRUE(KyLogSender::SaveFailedLog({KyEventLog::Make("old")}));
  kytheon::util::KySettingAppInfomation::Current().MuteEventLog = true;
  KyLogSender::SendEventLog("start_app");
  // The condition is never true, so this just runs frames for 0.3 s to give an unwanted request
  // time to show up. The false result is expected and ignored.
  StepUntil([] { return false; }, 0.3);
  EXPECT_EQ(server_.requests(), 0u);
  // The muted event is not added to the file either; only the older one remains.
  EXPECT_EQ(FileNames(), (Names{"old"}));
}

TEST_F(LogSenderTest, ADamagedFileIsSetAsideAndSendingGoesOn) {
  // An ofstream does not create folders, so the file below could not be opened without this.
  engine::MakeDirectories((dir_ / KyLogSender::kLocalFolder).string());
  // The JSON breaks off in the middle of an entry. The temporary stream closes at the end of the
  // statement, so the text is on disk before the sender reads it.
  std::ofstream(File()) << "{\"failed_event\": [ {\"name\": ";
  KyLogSender::SendEventLog("start_app");
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1 && Idle(); }));
  EXPECT_EQ(server_.EventNames(0), (Names{"start_app"}));
  EXPECT_TRUE(fs::exists(File().string() + ".damaged"));
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(LogSenderTest, NothingLeavesOrIsKeptBeforeConsent) {
  // SetUp has already started the game with consent; this second start deletes the stored consent.
  StartGame(false);
  EXPECT_EQ(KyApplication::InstallId(), "") << "no install id before consent";
  KyLogSender::SendEventLog("start_app");
  KyLogSender::SendEventLog("ubid");
  StepUntil([] { return false; }, 0.3);
  EXPECT_EQ(server_.requests(), 0u);
  EXPECT_FALSE(fs::exists(File())) << "dropped, not queued";

  // Consent is given while the game runs, and it takes effect without another start.
  engine::StoredSettings::Get().SetInt(KyApplication::kConsentKey, 1);
  const std::string id = KyApplication::InstallId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(KyApplication::InstallId(), id) << "kept";
  KyLogSender::SendEventLog("start_app");
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1 && Idle(); }));
  EXPECT_EQ(server_.EventNames(0), (Names{"start_app"})) << "the events before consent never come";
}

TEST_F(LogSenderTest, TheStartEventsOfAFirstAndASecondLaunch) {
  Names seen;
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    StartGame(true);
    const size_t before = server_.requests();
    // Asking for the instance is what sets off the start events; the test sends none itself.
    KyApplication* app = KyApplication::Instance();
    ASSERT_TRUE(StepUntil([&] { return Idle() && server_.requests() > before && !fs::exists(File()); }));
    EXPECT_EQ(app->firstOpen(), launch == 1);
    Names names;
    // The events may be spread over several requests, so the names of all of them are gathered and
    // then sorted.
    for (size_t r = before; r < server_.requests(); ++r)
      for (const std::string& n : server_.EventNames(r)) names.push_back(n);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, launch == 1 ? (Names{"start_app", "start_app", "ubid"}) : (Names{"start_app", "start_app"}));
    EXPECT_EQ(engine::StoredSettings::Get().GetInt(KyApplication::kFirstOpenKey), 1);
    EXPECT_EQ(engine::StoredSettings::Get().GetString(KyApplication::kFirstOpenTimeKey).size(), 14u);
    // Written out before the next StartGame opens the settings again, so that launch 2 finds the
    // first-open flag and sends no "ubid".
    engine::StoredSettings::Get().Save();
  }
}

// The previous session's foreground time goes as "tts" once the first event
// of a run is out, when it is over a second.
TEST_F(LogSenderTest, TheLastSessionsTimeIsReportedOnceOverASecond) {
  struct Case {
    float saved;
    bool reported;
    float kept;
  };
  // 0.8 s is too short to report and stays stored. 61.9 s is reported as 61, cut to whole seconds
  // and not rounded, and the stored time goes back to 0.
  for (const Case& c : {Case{0.8f, false, 0.8f}, Case{61.9f, true, 0.f}}) {
    SCOPED_TRACE(c.saved);
    StartGame(true);
    // Set after StartGame, which opens the settings this value must be found in.
    engine::StoredSettings::Get().SetFloat(kytheon::util::TimeChecker::timeKey, c.saved);
    const size_t before = server_.requests();
    KyLogSender::SendEventLog("start_app");
    ASSERT_TRUE(StepUntil([&] { return server_.requests() > before && kytheon::util::TimeChecker::Instance(); }));
    // The extra 0.3 s gives a "tts" event time to go out, so its absence in the 0.8 s case means
    // something.
    StepUntil([&] { return false; }, 0.3);
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    Json tts;
    for (size_t r = before; r < server_.requests(); ++r) {
      const Json doc = server_.document(r);
      for (const Json& e : doc["log"])
        if (e["event"] == "tts") tts = e;
    }
    EXPECT_EQ(!tts.is_null(), c.reported);
    if (c.reported) EXPECT_EQ(tts["stime"], 61);
    EXPECT_FLOAT_EQ(engine::StoredSettings::Get().GetFloat(kytheon::util::TimeChecker::timeKey), c.kept);
  }
  // Leaving the game stores this run's foreground time.
  for (int i = 0; i < 120; ++i) rt_->Step(1.f / 60.f);
  // The 120 frames add 2 s of game time to the frames this run has already stepped, which puts the
  // stored total above 2.
  rt_->NotifyFocus(false);
  EXPECT_GT(engine::StoredSettings::Get().GetFloat(kytheon::util::TimeChecker::timeKey), 2.f);
}

TEST_F(LogSenderTest, WithoutAServerNothingIsSentOrKept) {
  // Takes away the address that StartGame set in SetUp.
  game::ServerAddress::ResetForTests();
  KyLogSender::SendEventLog("start_app");
  StepUntil([] { return false; }, 0.2);
  EXPECT_EQ(server_.requests(), 0u);
  // With no address the event is dropped, unlike after a refused connection, where it is kept for
  // the next send.
  EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
