// The analytics service and the tracking channel against a recording server
// on 127.0.0.1: what arrives (types, headers, batches), what is kept when the
// server fails, and that nothing leaves before consent or without a server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/stored_settings.h"
#include "game/base/server_address.h"
#include "game/base/singleton.h"
#include "game/services/analytics_util.h"
#include "game/services/api.h"
#include "game/services/ky_analytics_manager.h"
#include "game/services/ky_application.h"
#include "game/services/ky_log_sender.h"
#include "game/services/ky_remote_config_manager.h"
#include "game/util/date_time_util.h"
#include "tests/support/recording_server.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using kytheon::util::AnalyticsUtil;
using kytheon::util::API;
using kytheon::util::KyAnalyticsManager;
using kytheon::util::KyAnalyticsService;
using kytheon::util::KyApplication;
using Names = std::vector<std::string>;

// Both channels talk to the same recording server. Answers are set and requests counted by path,
// so a test can fail or count one channel without touching the other.
constexpr const char* kEvents = "/analytics/events";
constexpr const char* kTrack = "/track";

// Gives a test fresh singletons, an empty data folder, stored consent and the recording server as
// the game's server. Those are the conditions under which events leave, so a test about missing
// consent or a missing server takes that one away itself.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // A fatal failure here makes gtest skip the test body but still run TearDown, which copes with
    // rt_ being null.
    ASSERT_TRUE(server_.started());
    // The process id and the test name keep runs side by side out of one folder. The removal that
    // follows clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The singletons and the sender and config state are static and outlive a test, so they are
    // reset before the new Runtime exists.
    game::ResetSingletonsForTests();
    kytheon::util::KyLogSender::ResetForTests();
    kytheon::util::KyRemoteConfigManager::ResetForTests();
    rt_ = std::make_unique<engine::Runtime>();
    // The order matters: the folder is set and made, then the settings open in it, and consent is
    // written last, so that it lands in this test's settings and not in those of the test before.
    engine::Application::SetPersistentDataPath(dir_.string());
    engine::MakeDirectories(dir_.string());
    engine::StoredSettings::Open(dir_.string());
    engine::StoredSettings::Get().SetInt(KyApplication::kConsentKey, 1);
    game::ServerAddress::ResetForTests();
    game::ServerAddress::Set(server_.base());
  }
  void TearDown() override {
    // A test that fails between Hold and Release leaves an answer held back. It is let go before
    // the runtime ends.
    server_.Release();
    rt_.reset();
    AnalyticsUtil::SetNetworkProbe(nullptr);
    game::ServerAddress::ResetForTests();
    kytheon::util::KyRemoteConfigManager::ResetForTests();
    engine::StoredSettings::Open("");
    game::ResetSingletonsForTests();
    fs::remove_all(dir_);
    engine::Log::SetEcho(true);
  }
  // Frames of `frame` seconds (with real time passing for the network) until `done`.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10, float frame = 1.f / 60.f) {
    // The limit is real time, because the server answers in real time. Scene time is a separate
    // count: a default step adds about 16.7 ms of it while the loop sleeps 1 ms, so the scene can
    // run well ahead of the clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is asked before the first step, so one that already holds returns true without
    // running a frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      rt_->Step(frame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The condition is never met, so this runs for the whole real time and its false result is
  // dropped. Tests use it to give an unwanted request the time to show up.
  void StepFor(double seconds) {
    StepUntil([] { return false; }, seconds);
  }
  // Removes the key instead of storing 0, which is the state of an install that was never asked.
  void NoConsent() { engine::StoredSettings::Get().DeleteKey(KyApplication::kConsentKey); }

  testnet::RecordingServer server_;
  fs::path dir_;
  std::unique_ptr<engine::Runtime> rt_;
};

// --- The analytics service ------------------------------------------------

class AnalyticsServiceTest : public ServiceTest {
 protected:
  // The server counts a request when it arrives, which can be before the client has dealt with the
  // answer. Tests therefore wait for the count and for this together before they look at the
  // queue.
  bool Idle() {
    KyAnalyticsService* s = KyAnalyticsService::Instance();
    return s && !s->sending();
  }
  // The event names of every request to the service, request by request.
  std::vector<Names> Batches() {
    // Keeps the borders between requests, so a test can see which events travelled together as
    // well as their order.
    std::vector<Names> out;
    for (const auto& r : server_.To(kEvents)) {
      Names names;
      const Json doc = Json::parse(r.body);
      for (const Json& e : doc["events"]) names.push_back(e["name"]);
      out.push_back(names);
    }
    return out;
  }
};

TEST_F(AnalyticsServiceTest, ParametersArriveWithTheirTypes) {
  // The text holds characters that mean something in a form body or in JSON, and one beyond ASCII.
  // The last value ends in the byte 0xFF, which cannot occur in UTF-8.
  KyAnalyticsManager::SendEventLog(
      "mixed", KyAnalyticsManager::Params(std::pair{"i", 3}, std::pair{"f", 0.5f}, std::pair{"whole", 2.0},
                                          std::pair{"t", "a&b \"c\" 한"}, std::pair{"b", true},
                                          std::pair{"broken", std::string("a\xff")}));
  ASSERT_TRUE(StepUntil([&] { return server_.CountTo(kEvents) == 1 && Idle(); }));
  const auto request = server_.To(kEvents)[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  // Copied out of the temporary document, since p below refers into e and would otherwise dangle.
  const Json e = Json::parse(request.body)["events"][0];
  EXPECT_EQ(e["name"], "mixed");
  const Json& p = e["params"];
  EXPECT_TRUE(p["i"].is_number_integer());
  EXPECT_EQ(p["i"], 3);
  EXPECT_TRUE(p["f"].is_number_float());
  EXPECT_EQ(p["f"], 0.5);
  // The JSON library compares 2 and 2.0 as equal, so a check of the value alone would not notice a
  // lost type.
  EXPECT_TRUE(p["whole"].is_number_float()) << "2.0 stays a floating-point number";
  EXPECT_EQ(p["t"], "a&b \"c\" 한");
  EXPECT_EQ(p["b"], "True");
  EXPECT_EQ(p["broken"], "a\uFFFD") << "text that is not UTF-8 is mended, not a failed send";
  EXPECT_TRUE(e["time"].is_number_integer());
  // The leeway covers the time between raising the event and this check.
  EXPECT_NEAR(e["time"].get<double>(), double(kytheon::util::DateTimeUtil::GetTimeStamp()), 5);
  EXPECT_EQ(e["install_id"], KyApplication::InstallId());
  EXPECT_EQ(KyApplication::InstallId().size(), 32u);
}

// A failed answer keeps the batch, which goes first with the next event;
// events raised while a request is out wait for it (one request at a time).
TEST_F(AnalyticsServiceTest, AFailedBatchGoesAgainWithTheNextEvent) {
  server_.Answer(kEvents, 500);
  // With nothing out, "a" starts a request by itself at once, and "b" finds that request out and
  // waits. The 500 then puts "a" back in front of "b", which makes two queued.
  KyAnalyticsManager::LogPlainEvent("a");
  KyAnalyticsManager::LogPlainEvent("b");
  ASSERT_TRUE(StepUntil([&] { return server_.CountTo(kEvents) == 1 && Idle(); }));
  EXPECT_EQ(KyAnalyticsService::Instance()->queued(), 2u);
  StepFor(0.2);
  EXPECT_EQ(server_.CountTo(kEvents), 1u) << "no retry loop: the next event sends";

  server_.Answer(kEvents, 200);
  KyAnalyticsManager::LogPlainEvent("c");
  ASSERT_TRUE(StepUntil([&] { return server_.CountTo(kEvents) == 2 && Idle(); }));
  EXPECT_EQ(Batches(), (std::vector<Names>{{"a"}, {"a", "b", "c"}}));
  EXPECT_EQ(KyAnalyticsService::Instance()->queued(), 0u);
}

TEST_F(AnalyticsServiceTest, TheQueueIsBoundedAndDropsTheOldestFirst) {
  server_.Answer(kEvents, 500);
  // Ten events more than the queue holds, all raised before the first frame below is run.
  const size_t raised = KyAnalyticsService::kMaxQueued + 10;
  for (size_t i = 0; i < raised; ++i) KyAnalyticsManager::LogPlainEvent("e" + std::to_string(i));
  ASSERT_TRUE(StepUntil([&] { return server_.CountTo(kEvents) == 1 && Idle(); }));
  // The event in flight counts towards the bound. Of kMaxQueued + 10 events ten are dropped, e1 to
  // e10, which leaves e0 and the newest kMaxQueued - 1.
  EXPECT_EQ(KyAnalyticsService::Instance()->queued(), KyAnalyticsService::kMaxQueued);

  server_.Answer(kEvents, 200);
  KyAnalyticsManager::LogPlainEvent("last");
  ASSERT_TRUE(StepUntil([&] { return KyAnalyticsService::Instance()->queued() == 0 && Idle(); }));
  Names delivered;
  const auto batches = Batches();
  // Starts at 1 because batch 0 is the failed request that carried e0. The later batches are
  // joined in order of arrival, as the full queue may need several of them.
  for (size_t b = 1; b < batches.size(); ++b) {
    EXPECT_LE(batches[b].size(), KyAnalyticsService::kMaxBatch);
    delivered.insert(delivered.end(), batches[b].begin(), batches[b].end());
  }
  // e0 was in flight, e1..e10 overflowed while it was; e0 went when "last" came.
  Names expected;
  for (size_t i = 11; i < raised; ++i) expected.push_back("e" + std::to_string(i));
  expected.push_back("last");
  EXPECT_EQ(delivered, expected);
  // Ten dropped while e0 was out, and e0 itself when "last" needed its place.
  EXPECT_EQ(KyAnalyticsService::Instance()->dropped(), 11u);
}

TEST_F(AnalyticsServiceTest, NothingLeavesBeforeConsentOrWithoutAServer) {
  struct Case {
    const char* what;
    bool consent, server;
  };
  // Each case takes away one of the two conditions and leaves the other in place, so either one
  // alone must stop the event.
  for (const Case& c : {Case{"before consent", false, true}, Case{"no server", true, false}}) {
    SCOPED_TRACE(c.what);
    if (!c.consent) NoConsent();
    if (!c.server) game::ServerAddress::ResetForTests();
    KyAnalyticsManager::SelectLanguage("Korean");
    StepFor(0.3);
    EXPECT_EQ(server_.CountTo(kEvents), 0u);
    EXPECT_EQ(KyAnalyticsService::Instance()->queued(), 0u) << "dropped, not queued";
    // Puts both conditions back, so the next case lacks just its own and the event after the loop
    // can leave.
    engine::StoredSettings::Get().SetInt(KyApplication::kConsentKey, 1);
    game::ServerAddress::Set(server_.base());
  }
  KyAnalyticsManager::SelectLanguage("English");
  ASSERT_TRUE(StepUntil([&] { return server_.CountTo(kEvents) == 1 && Idle(); }));
  // A single event in the body shows that neither "Korean" event was held somewhere and sent along
  // once sending became possible.
  EXPECT_EQ(Json::parse(server_.To(kEvents)[0].body)["events"].size(), 1u);
}

// The application object starts the analytics: "languageAndTimeZone" goes
// once, with the time zone as "+9" / "0" / "-5" text.
TEST_F(AnalyticsServiceTest, TheApplicationObjectRaisesLanguageAndTimeZoneOnce) {
  // Asking for the instance is enough to create the object. The event follows as the frames run,
  // and others may come with it, hence the count of at least one and the filter by name below.
  KyApplication::Instance();
  ASSERT_TRUE(StepUntil([&] { return server_.CountTo(kEvents) >= 1 && Idle(); }));
  // Extra time in which a second raising would arrive and make seen larger than one.
  StepFor(0.3);
  std::vector<Json> seen;
  for (const auto& r : server_.To(kEvents)) {
    const Json doc = Json::parse(r.body);
    for (const Json& e : doc["events"])
      if (e["name"] == "languageAndTimeZone") seen.push_back(e);
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["params"]["timezone"], kytheon::util::DateTimeUtil::GetTimeZone());
  EXPECT_TRUE(seen[0]["params"]["language"].is_string());
}

// --- The tracking channel -------------------------------------------------

class TrackingTest : public ServiceTest {
 protected:
  // The base comes first and its TearDown takes the probe away again. Local is what the launch
  // line reports as "wifi"; a test without a network replaces the probe.
  void SetUp() override {
    ServiceTest::SetUp();
    AnalyticsUtil::SetNetworkProbe([] { return AnalyticsUtil::Network::Local; });
  }
  // A scene object carrying the channel, as a scene would.
  AnalyticsUtil* Carry(const std::string& sku = "dentist_trk") {
    // The product code is in place before the frame that starts the channel. After that frame
    // "launch_app" has been raised, so it comes before whatever the caller adds.
    engine::SceneObject* host = engine::SceneObject::Create("Tracking");
    host->Add<API>()->sku = sku;
    util_ = host->Add<AnalyticsUtil>();
    rt_->Step(1.f / 60.f);
    return util_;
  }
  // Real seconds in large frames (the tick counts real time).
  void Seconds(double s) {
    // The steps follow each other without sleeping, so a 30 s wait is 60 frames and takes little
    // real time. A length that is no multiple of 0.5 is rounded up.
    for (double t = 0; t < s; t += 0.5) rt_->Step(0.5f);
  }
  // Reads util_, so Carry must have run first.
  bool Idle() { return !util_->isSending; }
  std::vector<std::string> Events(const std::string& body) {
    std::vector<std::string> names;
    for (const Json& e : Json::parse(body)) names.push_back(e["event"]);
    return names;
  }
  // The file holds one JSON object per line, while a request body is a single array of them.
  Names StoredEvents() {
    Names names;
    for (const std::string& l : AnalyticsUtil::ReadStoredLines()) names.push_back(Json::parse(l)["event"]);
    return names;
  }
  // The next 30-second tick, until its send has ended.
  bool Tick() {
    // Also returns true when the tick started no send at all, so callers check the server's count
    // as well.
    Seconds(AnalyticsUtil::kCronSeconds);
    return StepUntil([&] { return Idle(); });
  }

  AnalyticsUtil* util_ = nullptr;
};

TEST_F(TrackingTest, LinesArriveAsOneArrayWithTheProductCode) {
  // Set before Carry, because "launch_app" takes the resolution when the channel starts.
  rt_->SetScreenSize(1920, 1080);
  AnalyticsUtil* util = Carry();
  util->SelectAnimal(3);
  // 29 s, one short of the first tick. The Tick below adds 30 s, which makes about 59 s: past the
  // first tick and before the second, so exactly one request is due.
  Seconds(AnalyticsUtil::kCronSeconds - 1);
  EXPECT_EQ(server_.CountTo(kTrack), 0u) << "the first tick is 30 s after start";
  ASSERT_TRUE(Tick());
  ASSERT_EQ(server_.CountTo(kTrack), 1u);
  const auto request = server_.To(kTrack)[0];
  EXPECT_EQ(request.header("Content-Type"), "application/json;charset=utf-8");
  EXPECT_EQ(request.header("sku"), "dentist_trk");
  const Json lines = Json::parse(request.body);
  ASSERT_EQ(Events(request.body), (Names{"launch_app", "select_animal"}));
  const Json& launch = lines[0];
  Names members;
  for (auto it = launch.begin(); it != launch.end(); ++it) members.push_back(it.key());
  // Sorted because the set of members matters here and not their order in the line.
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (Names{"clock", "day", "event", "param", "time"}));
  EXPECT_EQ(launch["day"], kytheon::util::DateTimeUtil::GetDayString());
  EXPECT_EQ(launch["param"]["device"], "desktop");
  EXPECT_EQ(launch["param"]["resolution"], "1920x1080");
  EXPECT_EQ(launch["param"]["resolution_type"], "宽屏");
  EXPECT_EQ(launch["param"]["network"], "wifi");
  EXPECT_EQ(lines[1]["param"]["animalId"], 3);
  // Looks at the raw body, since parsing turns an escaped text into the same characters and would
  // hide the difference.
  EXPECT_TRUE(request.body.find("宽屏") != std::string::npos) << "written as text, not escaped";
  EXPECT_TRUE(AnalyticsUtil::ReadStoredLines().empty());
}

// A failed send keeps the lines in the file; a later tick sends them. Lines
// saved while a send is out stay in the file after it succeeds.
TEST_F(TrackingTest, AFailedSendKeepsTheLinesForALaterTick) {
  server_.Answer(kTrack, 500);
  Carry();
  ASSERT_TRUE(Tick());
  ASSERT_EQ(server_.CountTo(kTrack), 1u);
  EXPECT_EQ(StoredEvents(), (Names{"launch_app"}));

  server_.Answer(kTrack, 200);
  // The server takes the request but holds its answer back, so the count reaches 2 while the send
  // is still out. That opens the gap in which the pause below is saved.
  server_.Hold();
  Seconds(AnalyticsUtil::kCronSeconds);
  ASSERT_TRUE(StepUntil([&] { return server_.CountTo(kTrack) == 2; }));
  rt_->NotifyPause(true);  // saved while the send is out
  server_.Release();
  ASSERT_TRUE(StepUntil([&] { return Idle(); }));
  EXPECT_EQ(Events(server_.To(kTrack)[1].body), (Names{"launch_app"}));
  // Success removes the lines that were sent, not the whole file. Emptying the file would lose
  // "pause_app".
  EXPECT_EQ(StoredEvents(), (Names{"pause_app"}));
}

TEST_F(TrackingTest, ADamagedFileDoesNotBlockSending) {
  const std::string good = R"({"time":1,"day":"2026-01-01","clock":"7","event":"old"})";
  // A line cut off in the middle, a whole one, then bytes that are no JSON. The temporary stream
  // closes at the end of the statement, so the file is complete before the channel starts.
  std::ofstream(dir_ / "analyse.txt") << "{\"time\":1,\"ev\n" << good << "\n\x01\x02garbage\n";
  Carry();
  ASSERT_TRUE(Tick());
  ASSERT_EQ(server_.CountTo(kTrack), 1u);
  EXPECT_EQ(Events(server_.To(kTrack)[0].body), (Names{"old", "launch_app"}));
  EXPECT_TRUE(AnalyticsUtil::ReadStoredLines().empty());
}

TEST_F(TrackingTest, NothingIsSentOrKeptBeforeConsentOrWithoutAProductCode) {
  // Taken away before Carry, so that "launch_app" falls under the missing consent too.
  NoConsent();
  AnalyticsUtil* util = Carry();
  ASSERT_TRUE(Tick());
  rt_->NotifyPause(true);
  EXPECT_EQ(server_.CountTo(kTrack), 0u);
  EXPECT_TRUE(util->eventList.empty()) << "dropped, not kept";
  EXPECT_TRUE(AnalyticsUtil::ReadStoredLines().empty());

  engine::StoredSettings::Get().SetInt(KyApplication::kConsentKey, 1);
  rt_->NotifyPause(false);
  util->AddEvent("after");
  // The code travels as a request header, where a line break cannot stand. With a bad code the
  // lines stay stored, unlike without consent, and the three ticks neither lose nor double them.
  for (const char* bad : {"", "Dentist-Trk", "a\r\nb"}) {
    SCOPED_TRACE(bad);
    API::Instance()->sku = bad;
    ASSERT_TRUE(Tick());
    EXPECT_EQ(server_.CountTo(kTrack), 0u);
    EXPECT_EQ(StoredEvents(), (Names{"resume_app", "after"}));
  }
  API::Instance()->sku = "dentist_trk";
  ASSERT_TRUE(Tick());
  ASSERT_EQ(server_.CountTo(kTrack), 1u);
  // Sent once the code is right, as it is read anew for a tick. The launch and pause from before
  // consent stay gone.
  EXPECT_EQ(Events(server_.To(kTrack)[0].body), (Names{"resume_app", "after"}));
}

TEST_F(TrackingTest, PauseResumeAndQuitAreTrackedAndKeptOnDisk) {
  AnalyticsUtil* util = Carry();
  AnalyticsUtil::SetNetworkProbe([] { return AnalyticsUtil::Network::None; });
  rt_->NotifyPause(true);
  // pauseTime is set while the app is paused and 0 otherwise. The duration may be 0 as well, since
  // the test resumes at once.
  EXPECT_GT(util->pauseTime, 0);
  EXPECT_EQ(StoredEvents(), (Names{"launch_app", "pause_app"}));
  rt_->NotifyPause(false);
  EXPECT_EQ(util->pauseTime, 0);
  EXPECT_GE(util->pauseDuration, 0);
  ASSERT_TRUE(Tick());  // no network: kept on disk
  EXPECT_EQ(server_.CountTo(kTrack), 0u);
  util->AddEvent("later");
  // No tick follows "later", so quitting itself has to write what is still in memory.
  rt_->Quit();
  EXPECT_EQ(StoredEvents(), (Names{"launch_app", "pause_app", "resume_app", "later", "quit_app"}));
}

TEST(TrackingLinesTest, TextsOfTheLines) {
  struct Case {
    std::string in, out;
  };
  // Exactly four digits belong to an escape, so "0041b" is "A" and then "b". A surrogate pair
  // becomes one four-byte character. A bare quote or backslash would change where the string ends,
  // and bare control characters are not allowed in JSON, so those keep their escapes.
  const Case escapes[] = {
      {R"({"a":"\u5bbd\u5c4f"})", R"({"a":"宽屏"})"},
      {R"({"a":"\U0041b"})", R"({"a":"Ab"})"},
      {R"({"a":"\ud83d\ude00"})", "{\"a\":\"\xF0\x9F\x98\x80\"}"},
      {R"({"a":"\\u0041"})", R"({"a":"\\u0041"})"},            // an escaped backslash, then text
      {R"({"a":"\u0022\u005c"})", R"({"a":"\u0022\u005c"})"},  // must stay escaped
      {R"({"a":"\u000a\u0001"})", R"({"a":"\u000a\u0001"})"},
      {R"({"a":"\ud83d!"})", R"({"a":"\ud83d!"})"},  // a lone surrogate
      {R"({"a":"\u12"})", R"({"a":"\u12"})"},
  };
  for (const Case& c : escapes) {
    EXPECT_EQ(AnalyticsUtil::UnescapeUnicode(c.in), c.out) << c.in;
    // Some inputs, such as the one with a capital U or with two digits, are not JSON themselves
    // and cannot be compared this way.
    if (Json::accept(c.in))
      EXPECT_EQ(Json::parse(AnalyticsUtil::UnescapeUnicode(c.in)), Json::parse(c.in)) << "the same JSON: " << c.in;
  }

  // Width comes first. Height over width is about 0.56, 1.78 and 2.22 in these three, and each
  // gets its own text.
  EXPECT_EQ(AnalyticsUtil::ResolutionType(1920, 1080), "宽屏");
  EXPECT_EQ(AnalyticsUtil::ResolutionType(1080, 1920), "正常屏");
  EXPECT_EQ(AnalyticsUtil::ResolutionType(1080, 2400), "长屏");
  EXPECT_EQ(AnalyticsUtil::DeviceKind("iPad13,4"), "ipad");
  EXPECT_EQ(AnalyticsUtil::DeviceKind("iPhone15,2"), "iphone");
  EXPECT_EQ(AnalyticsUtil::DeviceKind("Android SM-T500"), "android");
  EXPECT_EQ(AnalyticsUtil::DeviceKind("Desktop"), "desktop");
  // 0.5 * 255 is 127.5 and rounds up to 128, hex 80. Below, -1 and 2 are held to 0 and 255, 0.2
  // gives 51, hex 33, and the fourth value leaves no trace in the text.
  EXPECT_EQ(AnalyticsUtil::ColorHexStr(1, 0.5f, 0), "FF8000");
  EXPECT_EQ(AnalyticsUtil::ColorHexStr(-1, 2, 0.2f, 0.3f), "00FF33");
}

}  // namespace
