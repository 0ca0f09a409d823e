/*
 * Lets the page tests run the game's flow with simple test pages. Pages are written as JSON
 * prefabs into a temporary folder and carry a StepPage, which notes its showing, hiding and
 * destruction in one shared trace and can raise GameMgr.index after some frames to move the visit
 * on. SetUp resets the global state and puts that folder first among the resource roots; a test
 * then writes its assets before BootGame builds the scene and starts the managers.
 */
#include "tests/game/pages/pages_fixture.h"

#include <unistd.h>

#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefab/asset_resolver.h"
#include "engine/prefab/type_registry.h"
#include "engine/resources/resources.h"
#include "engine/skeleton/skeleton_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/base/asset_loader.h"
#include "game/base/msg.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/ui/game_data_ads.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"
#include "tests/support/globals.h"

// The type and field names here are the ones WriteStepPage puts into its JSON, so the two have to
// change together.
ENGINE_COMPONENT(pages_test::StepPage) {
  type.Base<game::UIBase>()
      .Field("advanceFrames", &pages_test::StepPage::advanceFrames)
      .Field("waitInit", &pages_test::StepPage::waitInit)
      .Field("sendAfter", &pages_test::StepPage::sendAfter);
}

namespace pages_test {

namespace fs = std::filesystem;

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

// Matches at the start of an entry, so a name that begins another is not told apart from it:
// "show:Pop" would take in "show:Pop2" too.
std::vector<std::string> TraceOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& t : Trace())
    if (t.rfind(prefix, 0) == 0) out.push_back(t);
  return out;
}

void StepPage::Enable() {
  Trace().push_back("show:" + object()->name());
  // With 0 frames the page stays passive and the test moves the index itself. Otherwise a new
  // countdown starts at each showing.
  if (advanceFrames > 0) StartRoutine(Advance());
}

void StepPage::OnDisabled() { Trace().push_back("hide:" + object()->name()); }

void StepPage::OnDestroyed() { Trace().push_back("destroy:" + object()->name()); }

engine::Routine StepPage::Advance() {
  if (waitInit) {
    co_await engine::Until([] { return game::UIMgr::Instance()->isInit; });
    // Takes the signal, so that one setting of isInit serves one start and a later page has to
    // wait for its own.
    game::UIMgr::Instance()->isInit = false;
  }
  for (int i = 0; i < advanceFrames; ++i) co_await engine::NextFrame{};
  // The index rises before the message goes out, so a listener already sees the next step.
  ++game::GameMgr::Instance()->index;
  if (!sendAfter.empty()) game::Msg::Send(sendAfter);
}

void PagesTest::SetUp() {
  test_support::ResetGlobals();
  game::GameDataAds::SetReturnTriggerAdCountReader(nullptr);
  Trace().clear();
  temp = folder.path();
  const std::string assets = std::string(DENTIST_SOURCE_DIR) + "/assets";
  engine::Resources::SetRoots({temp.string(), assets, std::string(DENTIST_GENERATED_DIR)});
  engine::Application::SetDataPath(assets);
  rt.SetScreenSize(1920, 1080);
  events = std::make_unique<engine::TouchEventSystem>(rt);
}

void PagesTest::TearDown() {
  events.reset();
  test_support::ResetGlobals();
}

void PagesTest::WriteAsset(const std::string& path, const std::string& json) {
  ASSERT_TRUE(engine::WriteFileAtomic((temp / (path + ".json")).string(), json)) << path;
  // Without clearing both caches, a path that was loaded before could still give its old content.
  engine::AssetResolver::Global().ClearCache();
  engine::Resources::ClearCache();
}

// The name and sendAfter are pasted into the JSON as they are, so they must not contain quotes or
// backslashes.
void PagesTest::WriteStepPage(const std::string& name, int advanceFrames, bool waitInit, const std::string& sendAfter) {
  WriteAsset("pages/" + name, R"({"prefab": 1, "root": {"name": ")" + name +
                                  R"(", "components": [{"type": "StepPage", "fields": {"advanceFrames": )" +
                                  std::to_string(advanceFrames) + R"(, "waitInit": )" + (waitInit ? "true" : "false") +
                                  R"(, "sendAfter": ")" + sendAfter + R"("}}]}})");
}

void PagesTest::WriteVisitPages() {
  WriteStepPage("ConsultationRoomPage", 5);
  WriteStepPage("ConsultationBookCutToPage", 5);
  WriteStepPage("PlayPatientVideoPage", 5, false, "PlayPatientVideoPageShowInterstitialAd");
  WriteStepPage("TreatmentRoomPage", 5, true);
  WriteStepPage("EndingRoomPage", 0);
}

void PagesTest::BuildMainScene() {
  engine::SceneObject* main = engine::SceneObject::Create("MainPage");
  main->Add<StepPage>();
  // UIMgr finds these by name. No canvas for the OpenPage layer is made, and a page manager test
  // relies on that.
  for (const char* name : {"Page", "SubPage", "Pop", "Pop2", "FullRect", "AdRect"})
    engine::SceneObject::Create(name)->rect().SetSizeDelta({1920, 1080});
}

void PagesTest::BootGame() {
  BuildMainScene();
  game::HospitalDataMgr::Instance()->Init();
  game::UIMgr::Instance()->Init();
  game::GameMgr* flow = game::GameMgr::Instance();
  // GameMgr::Init is a routine, so a frame is run after starting it, before the test looks at the
  // step list.
  flow->StartRoutine(flow->Init());
  Frame();
}

engine::SceneObject* PagesTest::MakeButtonCanvas() {
  engine::SceneObject* canvas = engine::SceneObject::Create("ButtonCanvas");
  canvas->Add<engine::Canvas>();
  return canvas;
}

engine::SceneObject* PagesTest::MakeTouchable(engine::SceneObject* canvas, const std::string& name, glm::vec2 at,
                                              float size) {
  engine::SceneObject* o = engine::SceneObject::Create(name, canvas);
  o->rect().SetSizeDelta({size, size});
  // Turns a screen point into an offset from the centre: on 1920x1080, (100, 100) becomes (-860,
  // -440).
  o->rect().SetAnchoredPosition(at - glm::vec2(rt.screenWidth(), rt.screenHeight()) * 0.5f);
  o->Add<engine::Image>();
  return o;
}

void PagesTest::Tap(glm::vec2 at) { finger.Tap(at); }

}  // namespace pages_test
