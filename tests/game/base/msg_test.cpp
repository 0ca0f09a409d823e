#include "game/base/msg.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using engine::SceneObject;
using game::Callback;
using game::Msg;

namespace {

std::vector<std::string> g_trace;

class Listener : public engine::Named<Listener> {
 public:
  explicit Listener(std::string id) : id(std::move(id)) {}
  void Ping() { g_trace.push_back(id); }
  void Int(int v) { g_trace.push_back(id + ":" + std::to_string(v)); }
  void Text(const std::string& s) { g_trace.push_back(id + ":" + s); }
  void Options(std::map<std::string, std::string> m) { g_trace.push_back(id + ":" + m["index"]); }
  void Pair(int a, bool b) { g_trace.push_back(id + ":" + std::to_string(a) + (b ? "t" : "f")); }
  void Move(glm::vec3 from, glm::vec3 to, const std::string& what) {
    g_trace.push_back(id + ":" + std::to_string(int(to.x - from.x)) + what);
  }
  void Throw() {
    g_trace.push_back(id + "!");
    throw std::runtime_error("handler failed");
  }
  std::string id;
};

class MsgTest : public ::testing::Test {
 public:
  void SetUp() override {
    Msg::Cleanup();
    g_trace.clear();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { Msg::Cleanup(); }

  Listener* Make(const std::string& id, SceneObject* parent = nullptr) {
    return SceneObject::Create(id, parent)->Add<Listener>(id);
  }
  void Frame() { rt.Step(1.f / 60.f); }

  engine::Runtime rt;
};

// --- Dispatch rules, one scenario per row --------------------------------------

struct Scenario {
  const char* what;
  std::function<void(MsgTest&)> run;  // registers, sends, and may send again
  std::vector<std::string> expected;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.what; }

class MsgScenarioTest : public MsgTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(MsgScenarioTest, CallsExactlyTheExpectedHandlers) {
  GetParam().run(*this);
  EXPECT_EQ(g_trace, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MsgScenarioTest,
    ::testing::Values(Scenario{"handlers run in registration order, each name its own list",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* b = t.Make("b");
                                 Msg::Add("Go", a, &Listener::Ping);
                                 Msg::Add("Other", a, &Listener::Ping);
                                 Msg::Add("Go", b, &Listener::Ping);
                                 Msg::Send("Go");
                               },
                               {"a", "b"}},
                      Scenario{"a handler registered twice runs twice per send",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* b = t.Make("b");
                                 Msg::Add("Go", a, &Listener::Ping);
                                 Msg::Add("Go", b, &Listener::Ping);
                                 Msg::Add("Go", a, &Listener::Ping);
                                 Msg::Send("Go");
                               },
                               {"a", "b", "a"}},
                      Scenario{"an inactive owner is skipped and called again once reactivated",
                               [](MsgTest& t) {
                                 SceneObject* page = SceneObject::Create("page");
                                 Listener* a = t.Make("a", page);
                                 Msg::Add("Go", a, &Listener::Ping);
                                 page->SetActive(false);
                                 Msg::Send("Go");
                                 page->SetActive(true);
                                 Msg::Send("Go");
                               },
                               {"a"}},
                      Scenario{"a disabled component on an active object is still called",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 a->SetEnabled(false);
                                 Msg::Add("Go", a, &Listener::Ping);
                                 Msg::Send("Go");
                               },
                               {"a"}},
                      Scenario{"a destroyed owner is not called",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* b = t.Make("b");
                                 Msg::Add("Go", a, &Listener::Ping);
                                 Msg::Add("Go", b, &Listener::Ping);
                                 a->object()->Destroy();
                                 t.Frame();
                                 Msg::Send("Go");
                               },
                               {"b"}},
                      Scenario{"an owner whose destruction is pending is still called this frame",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Msg::Add("Go", a, &Listener::Ping);
                                 a->object()->Destroy();
                                 Msg::Send("Go");
                               },
                               {"a"}},
                      Scenario{"a handler added during a send is first called by the next send",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* late = t.Make("late");
                                 Msg::Add(
                                     "Go",
                                     [a, late] {
                                       a->Ping();
                                       Msg::Add("Go", late, &Listener::Ping);
                                     },
                                     a);
                                 Msg::Send("Go");
                                 g_trace.push_back("|");
                                 Msg::Send("Go");
                               },
                               {"a", "|", "a", "late"}},
                      Scenario{"a handler removed during the send is still called by that send",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* b = t.Make("b");
                                 Msg::Add(
                                     "Go",
                                     [a, b] {
                                       a->Ping();
                                       Msg::Remove("Go", Callback(b, &Listener::Ping));
                                     },
                                     a);
                                 Msg::Add("Go", b, &Listener::Ping);
                                 Msg::Send("Go");
                                 Msg::Send("Go");
                               },
                               {"a", "b", "a"}},
                      Scenario{"an owner destroyed by an earlier handler of the same send is still alive for it",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* b = t.Make("b");
                                 Msg::Add(
                                     "Go",
                                     [a, rb = engine::Ref<Listener>(b)] {
                                       a->Ping();
                                       if (rb) rb->object()->Destroy();
                                     },
                                     a);
                                 Msg::Add("Go", b, &Listener::Ping);
                                 Msg::Send("Go");
                                 t.Frame();
                                 Msg::Send("Go");
                               },
                               {"a", "b", "a"}},
                      Scenario{"an owner deactivated by an earlier handler is skipped at its turn",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* b = t.Make("b");
                                 Msg::Add(
                                     "Go",
                                     [a, b] {
                                       a->Ping();
                                       b->object()->SetActive(false);
                                     },
                                     a);
                                 Msg::Add("Go", b, &Listener::Ping);
                                 Msg::Send("Go");
                               },
                               {"a"}},
                      Scenario{"a send from inside a handler runs to the end before the outer send goes on",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Listener* b = t.Make("b");
                                 Listener* c = t.Make("c");
                                 Msg::Add(
                                     "Outer",
                                     [a] {
                                       a->Ping();
                                       Msg::Send("Inner", 7);
                                     },
                                     a);
                                 Msg::Add("Outer", b, &Listener::Ping);
                                 Msg::Add("Inner", c, &Listener::Int);
                                 Msg::Send("Outer");
                               },
                               {"a", "c:7", "b"}},
                      Scenario{"arguments of every form reach their handlers",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Msg::Add("Int", a, &Listener::Int);
                                 Msg::Add("Text", a, &Listener::Text);
                                 Msg::Add("Map", a, &Listener::Options);
                                 Msg::Add("Pair", a, &Listener::Pair);
                                 Msg::Add("Move", a, &Listener::Move);
                                 Msg::Send("Int", 3);
                                 Msg::Send("Text", "literal");
                                 Msg::Send("Text", std::string("string"));
                                 Msg::Send("Map", std::map<std::string, std::string>{{"index", "elephant"}});
                                 Msg::Send("Pair", 4, true);
                                 Msg::Send("Move", glm::vec3(1, 0, 0), glm::vec3(6, 0, 0), "px");
                               },
                               {"a:3", "a:literal", "a:string", "a:elephant", "a:4t", "a:5px"}},
                      Scenario{"sending a name nobody registered, or an empty name, does nothing",
                               [](MsgTest& t) {
                                 Listener* a = t.Make("a");
                                 Msg::Add("Go", a, &Listener::Ping);
                                 Msg::Add("", a, &Listener::Ping);
                                 Msg::Send("go");
                                 Msg::Send("Nobody");
                                 Msg::Send("");
                               },
                               {}}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// --- Lazy removal ---------------------------------------------------------------

TEST_F(MsgTest, ADeadOwnersRegistrationIsDroppedByTheNextSendOfItsName) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Msg::Add("Go", a, &Listener::Ping);
  Msg::Add("Stay", a, &Listener::Ping);
  Msg::Add("Go", b, &Listener::Ping);
  a->object()->Destroy();
  Frame();
  EXPECT_EQ(Msg::Count("Go"), 2u) << "nothing is dropped before a send";
  Msg::Send("Go");
  EXPECT_EQ(Msg::Count("Go"), 1u);
  EXPECT_EQ(Msg::Count("Stay"), 1u) << "a name never sent keeps its dead registration";
  ASSERT_EQ(Msg::evtList().size(), 2u);
  EXPECT_EQ(Msg::evtList()[0].evt, "Stay");
  EXPECT_EQ(Msg::evtList()[1].evt, "Go");
}

TEST_F(MsgTest, AnInactiveOwnerKeepsItsRegistration) {
  Listener* a = Make("a");
  Msg::Add("Go", a, &Listener::Ping);
  a->object()->SetActive(false);
  Msg::Send("Go");
  EXPECT_EQ(Msg::Count("Go"), 1u);
}

TEST_F(MsgTest, AnEmptyOwnerIsDroppedWithoutACall) {
  Msg::Add(
      "Go", [] { g_trace.push_back("called"); }, nullptr);
  EXPECT_EQ(Msg::Count("Go"), 1u) << "Add checks nothing";
  Msg::Send("Go");
  EXPECT_TRUE(g_trace.empty());
  EXPECT_EQ(Msg::Count("Go"), 0u);
}

TEST_F(MsgTest, AHandlerWhoseTargetIsGoneIsDroppedEvenThoughItsOwnerLives) {
  Listener* owner = Make("owner");
  Listener* target = Make("target");
  Msg::Add("Go", Callback(target, &Listener::Ping), owner);
  target->object()->Destroy();
  Frame();
  Msg::Send("Go");  // calling through the gone target would be a use after free
  EXPECT_TRUE(g_trace.empty());
  EXPECT_EQ(Msg::Count("Go"), 0u);
}

TEST_F(MsgTest, ManyDeadOwnersAreAllDroppedInOneSend) {
  std::vector<Listener*> all;
  for (int i = 0; i < 50; ++i) {
    all.push_back(Make(std::to_string(i)));
    Msg::Add("Go", all.back(), &Listener::Ping);
  }
  for (int i = 0; i < 50; i += 2) all[size_t(i)]->object()->Destroy();
  Frame();
  Msg::Send("Go");
  EXPECT_EQ(g_trace.size(), 25u);
  EXPECT_EQ(g_trace.front(), "1");
  EXPECT_EQ(g_trace.back(), "49");
  EXPECT_EQ(Msg::Count("Go"), 25u);
}

// --- Remove and handler equality ------------------------------------------------

TEST_F(MsgTest, RemoveMatchesTargetAndMethodAndTakesEveryCopy) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Msg::Add("Go", a, &Listener::Ping);
  Msg::Add("Go", b, &Listener::Ping);
  Msg::Add("Go", a, &Listener::Ping);
  Msg::Add("Go", a, &Listener::Throw);
  Msg::Add("Other", a, &Listener::Ping);
  Msg::Remove("Go", Callback(a, &Listener::Ping));
  EXPECT_EQ(Msg::Count("Go"), 2u);
  EXPECT_EQ(Msg::Count("Other"), 1u) << "only the named event";
  Msg::Remove("Go", Callback(a, &Listener::Throw));
  Msg::Send("Go");
  EXPECT_EQ(g_trace, std::vector<std::string>{"b"});
}

TEST_F(MsgTest, RemoveWithAnEmptyNameOrAnotherSignatureDoesNothing) {
  Listener* a = Make("a");
  Msg::Add("Go", a, &Listener::Int);
  Msg::Add("", a, &Listener::Int);
  Msg::Remove("", Callback(a, &Listener::Int));
  Msg::Remove("Go", Callback(a, &Listener::Ping));
  EXPECT_EQ(Msg::Count(), 2u);
}

TEST_F(MsgTest, ALambdaHandlerEqualsItsCopiesOnly) {
  Listener* a = Make("a");
  auto body = [](int v) { g_trace.push_back(std::to_string(v)); };
  Callback<int> first(body);
  Callback<int> second(body);
  Callback<int> copy = first;
  EXPECT_TRUE(copy == first);
  EXPECT_FALSE(second == first);
  Msg::Add("Go", first, a);
  Msg::Add("Go", second, a);
  Msg::Remove("Go", copy);
  Msg::Send("Go", 9);
  EXPECT_EQ(g_trace, std::vector<std::string>{"9"});
}

TEST_F(MsgTest, FreeFunctionHandlersCompareByFunction) {
  static int hits = 0;
  hits = 0;
  struct F {
    static void Hit() { ++hits; }
  };
  Listener* a = Make("a");
  Msg::Add("Go", &F::Hit, a);
  Msg::Add("Go", &F::Hit, a);
  Msg::Send("Go");
  EXPECT_EQ(hits, 2);
  Msg::Remove("Go", Callback(&F::Hit));
  EXPECT_EQ(Msg::Count("Go"), 0u);
}

TEST_F(MsgTest, CleanupEmptiesTheBus) {
  Listener* a = Make("a");
  Msg::Add("Go", a, &Listener::Ping);
  Msg::Add("Other", a, &Listener::Ping);
  Msg::Cleanup();
  EXPECT_EQ(Msg::Count(), 0u);
  Msg::Send("Go");
  EXPECT_TRUE(g_trace.empty());
}

// --- Failures -------------------------------------------------------------------

TEST_F(MsgTest, ATypeMismatchRaisesAtThatRegistrationAndStopsTheSend) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Listener* c = Make("c");
  Msg::Add("Step", a, &Listener::Int);
  Msg::Add("Step", b, &Listener::Ping);  // takes nothing
  Msg::Add("Step", c, &Listener::Int);
  try {
    Msg::Send("Step", 2);
    FAIL() << "expected MsgTypeError";
  } catch (const game::MsgTypeError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Step\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("(int)"), std::string::npos) << e.what();
  }
  EXPECT_EQ(g_trace, std::vector<std::string>{"a:2"});
  EXPECT_THROW(Msg::Send("Step", std::string("2")), game::MsgTypeError);
  EXPECT_EQ(Msg::Count("Step"), 3u) << "a mismatch removes nothing";
}

TEST_F(MsgTest, AHandlersExceptionEndsTheSendButKeepsItsRemovals) {
  Listener* dead = Make("dead");
  Listener* a = Make("a");
  Listener* b = Make("b");
  Msg::Add("Go", dead, &Listener::Ping);
  Msg::Add("Go", a, &Listener::Throw);
  Msg::Add("Go", b, &Listener::Ping);
  dead->object()->Destroy();
  Frame();
  EXPECT_THROW(Msg::Send("Go"), std::runtime_error);
  EXPECT_EQ(g_trace, std::vector<std::string>{"a!"});
  EXPECT_EQ(Msg::Count("Go"), 2u) << "the dead owner met before the throw stays removed";
  // The bus is still usable after the exception.
  Msg::Remove("Go", Callback(a, &Listener::Throw));
  Msg::Send("Go");
  EXPECT_EQ(g_trace.back(), "b");
}

TEST_F(MsgTest, SendingLogsNothing) {
  Listener* a = Make("a");
  Msg::Add("Go", a, &Listener::Ping);
  Msg::Send("Go");
  Msg::Send("Nobody", 1);
  EXPECT_TRUE(engine::Log::Lines().empty());
}

}  // namespace
