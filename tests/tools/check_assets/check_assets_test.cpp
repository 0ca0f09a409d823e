// The content check over the real assets and over a folder of broken ones.
#include "tools/check_assets/check_assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "tools/check_assets/bus_names.h"

namespace fs = std::filesystem;

namespace {

// Runs CheckAssets over the game's real content, where no fault is expected, and over small
// folders written on the spot, where the faults and counts are known beforehand. Given code
// folders as well, the check also matches the event names in content against those in the code;
// ScanBusNames, which reads the code's names, is tested alone on snippets. Lamp is the component
// the small prefabs use: its integer and its reference can each be given a bad value, and its wake
// count shows how many were really built.
class Lamp : public engine::Named<Lamp> {
 public:
  int brightness = 0;
  engine::Ref<engine::SceneObject> bulb;
  // Shared by all Lamps in the process, so a test must set it to 0 before counting.
  static inline int woken = 0;
  void OnWake() override { ++woken; }
};

}  // namespace

// The strings are the names documents use for the fields, and they come back in fault texts such
// as 'Lamp.brightness'.
ENGINE_COMPONENT(Lamp) { type.Field("brightness", &Lamp::brightness).Field("bulb", &Lamp::bulb); }

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(CheckAssetsTest, TheGamesAssetsHaveNoFaults) {
  engine::Log::SetEcho(false);
  std::string assets = std::string(DENTIST_SOURCE_DIR) + "/assets";
  tools::CheckReport r = tools::CheckAssets(assets, {assets, std::string(DENTIST_GENERATED_DIR)});
  EXPECT_TRUE(r.faults.empty()) << Joined(r.faults);
}

// Every component, record and enum of the game is linked here (the game's
// modules link whole): no two may share the name content knows them by.
TEST(CheckAssetsTest, TheGamesContentTypesHaveANameEach) {
  std::string shared;
  for (const engine::TypeRegistry::NameConflict& c : engine::TypeRegistry::Global().conflicts())
    shared += engine::TypeRegistry::Global().NotFound(c.name, "") + "\n";
  EXPECT_TRUE(shared.empty()) << shared;
  // An empty registry would have no conflicts either; the count rules out passing that way.
  EXPECT_GT(engine::TypeRegistry::Global().All().size(), 100u) << "the game's types are linked";
}

TEST(CheckAssetsTest, ReportsEveryFaultOfEveryDocument) {
  engine::Log::SetEcho(false);
  fs::path dir = fs::temp_directory_path() / ("check_assets_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Relies on WriteFileAtomic making the parent folders, as nothing here creates them. A failed
  // ASSERT leaves only the lambda, not the test.
  auto put = [&](const std::string& rel, const std::string& text) {
    ASSERT_TRUE(engine::WriteFileAtomic((dir / rel).string(), text));
  };
  put("prefabs/lamp.json", R"({"prefab": 1, "root": {"name": "Lamp", "components": [
      {"type": "Lamp", "fields": {"brightness": 3, "bulb": "Bulb"}}], "children": [{"name": "Bulb"}]}})");
  put("scenes/Room.json", R"({"scene": 1, "objects": [{"instance": "prefabs/lamp", "name": "Desk"}]})");
  // Two faults in one component, a text for an integer and a path to no object. Both must be
  // reported, so the check can't stop at the first.
  put("prefabs/broken.json", R"({"prefab": 1, "root": {"name": "B", "components": [
      {"type": "Lamp", "fields": {"brightness": "high", "bulb": "Nothing"}}]}})");
  put("scenes/Hall.json", R"({"scene": 1, "objects": [{"instance": "prefabs/gone", "name": "Door"}]})");
  put("data/bad.json", R"({"record": "NoSuchRecord"})");
  put("data/syntax.json", "{\"prefab\": 1,");
  // Has no prefab, scene or record key, so it is counted as skipped and is not a fault.
  put("skeletons/tooth.json", R"({"bones": []})");
  Lamp::woken = 0;

  std::ostringstream out;
  tools::CheckReport r = tools::CheckAssets(dir.string(), {dir.string()}, &out);
  // Removed before the checks, so a failed ASSERT leaves no folder behind.
  fs::remove_all(dir);

  // Broken documents count too: lamp and broken make 2 prefabs, Room and Hall 2 scenes.
  // syntax.json is in none of the counts and shows up only as a fault.
  EXPECT_EQ(r.prefabs, 2);
  EXPECT_EQ(r.scenes, 2);
  EXPECT_EQ(r.records, 1);
  EXPECT_EQ(r.skipped, 1);
  // One Lamp comes from the prefab itself and one from Room's instance of it; the Lamp in
  // broken.json must not wake.
  EXPECT_EQ(Lamp::woken, 2) << "the good prefab and the good scene were built";
  std::string all = Joined(r.faults);
  // broken.json gives 2 faults; bad.json, syntax.json and Hall.json give 1 each.
  ASSERT_EQ(r.faults.size(), 5u) << all;
  for (const char* fragment :
       {"data/bad.json: unknown record type 'NoSuchRecord'", "data/syntax.json: invalid JSON",
        "prefabs/broken.json: object 'B': field 'Lamp.brightness': expected an integer",
        "prefabs/broken.json: object 'B': field 'Lamp.bulb': no object at path 'Nothing'",
        "scenes/Hall.json: object 'Door': field 'instance': prefab 'prefabs/gone' couldn't be loaded"})
    EXPECT_NE(all.find(fragment), std::string::npos) << fragment << "\nin:\n" << all;
  EXPECT_NE(out.str().find("checked 2 prefabs, 2 scenes, 1 records (1 other JSON files): 5 faults"), std::string::npos)
      << out.str();
}

// --- Bus names -------------------------------------------------------------------

TEST(CheckAssetsTest, EveryBusNameTheGamesContentUsesIsSentAndHandled) {
  engine::Log::SetEcho(false);
  const std::string source = DENTIST_SOURCE_DIR;
  tools::CheckReport r =
      tools::CheckAssets(source + "/assets", {source + "/assets", std::string(DENTIST_GENERATED_DIR)}, nullptr,
                         {source + "/game", source + "/app"});
  EXPECT_TRUE(r.faults.empty()) << Joined(r.faults);
  // No faults would also be the result if no names were read, so a minimum is asked for.
  EXPECT_GE(r.busNames, 20) << "the buttons' events were read";
}

TEST(CheckAssetsTest, TheCodesBusNamesAreTheLiteralsOfTheFirstArgument) {
  struct Case {
    const char* code;
    std::set<std::string> sent, handled;
  };
  // A choice between two literals gives both names, and template arguments, spaces and line breaks
  // don't hide a call. Names in comments don't count, but "//" inside a literal is part of the
  // name. AddItem and OtherMsg only resemble the real calls, and a variable as first argument
  // gives no name.
  const Case cases[] = {
      {R"(Msg::Send("FinishStep"); Msg::Add("BeginStep", this, &P::BeginStep);)", {"FinishStep"}, {"BeginStep"}},
      {R"(Msg::Send(IsOverTarget() ? "Drawing" : "DrawUp");)", {"Drawing", "DrawUp"}, {}},
      {R"(Msg::Send<int>("MoveOut", 2); Msg::Send ( "Spaced" , x);)", {"MoveOut", "Spaced"}, {}},
      {"Msg::Add(\n    \"OnTwoLines\",\n    Callback<>(f), this);", {}, {"OnTwoLines"}},
      {R"(Msg::Send(F("Inner", 1), "Second");)", {"Inner"}, {}},  // only the first argument names the event
      {R"(Msg::Send(pack.msg); Msg::Add(eventName, this, &G::OnTab);)", {}, {}},  // content's names
      {R"(Msg::AddItem("Internal", cb); OtherMsg::Send("x");)", {}, {}},
      {"// Msg::Send(\"Commented\");\n/* Msg::Add(\"Blocked\") */ Msg::Send(\"a // b\");", {"a // b"}, {}},
      {R"(Msg::Send("Esc\"aped");)", {"Esc\"aped"}, {}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, as the scan writes its finds into the object passed in.
    tools::CodeBusNames names;
    tools::ScanBusNames(c.code, names);
    EXPECT_EQ(names.sent, c.sent) << c.code;
    EXPECT_EQ(names.handled, c.handled) << c.code;
  }
}

// A page whose buttons and tab groups name events the code doesn't know.
TEST(CheckAssetsTest, ReportsContentBusNamesThatNothingSendsOrHandles) {
  engine::Log::SetEcho(false);
  fs::path dir = fs::temp_directory_path() / ("check_assets_bus_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto put = [&](const std::string& rel, const std::string& text) {
    ASSERT_TRUE(engine::WriteFileAtomic((dir / rel).string(), text));
  };
  // By this code "Known" is handled, and "Told" and "NotYet" are sent. "NotYet" has no handler,
  // yet no fault is expected for it: the faults are about names in content.
  put("code/flow.cpp", R"(// Msg::Add("OnlyInAComment", this, &Flow::F) is no handler
void Flow::Wire() {
  Msg::Add("Known", this, &Flow::OnKnown);
  Msg::Send(ready ? "Told" : "NotYet");
})");
  // Builds one child object as JSON; the arguments go in unescaped, so they must hold no quotes or
  // backslashes.
  auto button = [](const char* name, const char* type, const char* event) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": ")" + type +
           R"(", "fields": {"eventName": ")" + event + R"("}}]})";
  };
  // "Tabbed" is fine without the code's help, since the Tab button sends what the Tabs group
  // handles. "Told" is handled by a group here and sent by the code. That leaves Typo and Lonely
  // without a partner.
  put("assets/pages/Page.json",
      R"({"prefab": 1, "root": {"name": "Page", "children": [)" + button("Good", "CustomBtn_Event", "Known") + ", " +
          button("Typo", "CustomBtn_Event", "OnlyInAComment") + ", " + button("Tabs", "CustomBtn_Tab_Group", "Tabbed") +
          ", " + button("Tab", "CustomBtn_Tab", "Tabbed") + ", " +
          button("Lonely", "CustomBtn_Tab_Group", "NobodyTabs") + ", " + button("Told", "CustomBtn_Tab_Group", "Told") +
          "]}}");
  tools::CheckReport r =
      tools::CheckAssets((dir / "assets").string(), {(dir / "assets").string()}, nullptr, {(dir / "code").string()});
  fs::remove_all(dir);
  // Only the path's text is needed for the messages, so it doesn't matter that the file is gone.
  const std::string file = (dir / "assets/pages/Page.json").string();
  // Compares the whole list, so an extra fault or another order than that of the page fails too.
  EXPECT_EQ(r.faults,
            (std::vector<std::string>{
                file + ": object 'Page/Typo': CustomBtn_Event sends \"OnlyInAComment\", which nothing handles",
                file + ": object 'Page/Lonely': CustomBtn_Tab_Group handles \"NobodyTabs\", which nothing sends"}))
      << Joined(r.faults);
  // Different names are counted, not buttons: six buttons use Known, OnlyInAComment, Tabbed,
  // NobodyTabs and Told, with Tabbed used twice.
  EXPECT_EQ(r.busNames, 5);
}

}  // namespace
