// The loading transitions with their real skeletal animations: when the
// action runs, when sounds start, when the page uncovers and hides, the
// infusion mask's sizes, and restarts through the page manager.
#include <gtest/gtest.h>

#include "engine/audio/sound_mixer.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/ads/ads_mgr.h"
#include "game/base/msg.h"
#include "game/ui/loading_page.h"
#include "game/ui/ui_mgr.h"
#include "tests/game/pages/pages_fixture.h"

using game::LoadingPage;
using game::LoadingType;

namespace pages_test {
namespace {

// The clip and its asset reference carry the same name, and that name is what StartOf later
// searches for in the recorded starts.
engine::AssetRef<engine::SoundClip> Clip(const std::string& name) {
  return engine::AssetRef<engine::SoundClip>(name, engine::SoundClip::FromMono(name, std::vector<float>(4410, 0.1f)));
}

// Wires a LoadingPage by hand from bare child objects and real skeleton files, so a test can read
// the page's public fields directly. Sound starts are recorded from the fixture's construction on,
// before SetUp runs.
class TransitionsTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // Lives until the end of SetUp, so it spans the wiring of the page's fields below.
    engine::Runtime::WakeHold hold(rt);
    root = engine::SceneObject::Create("LoadingPage");
    page = root->Add<LoadingPage>();
    // Children start inactive, so a test that later finds one active knows the page switched it
    // on.
    auto child = [&](const char* name) {
      engine::SceneObject* o = engine::SceneObject::Create(name, root);
      o->SetActive(false);
      return o;
    };
    auto skeleton = [&](engine::SceneObject* o, const char* path, const char* starting = "") {
      auto* s = o->Add<engine::SkeletonImage>();
      s->dataPath = path;
      s->startingAnimation = starting;
      return s;
    };
    page->mask = child("mask");
    page->AdBg = child("AdBg");
    page->infusionMask = child("InfusionMask");
    // Both fields refer to one object, so MaskSize sees a resize made through either of them.
    page->infusionMaskRect = page->infusionMask;
    page->CurtainObj = child("Curtain");
    page->CurtainAnim = skeleton(page->CurtainObj.get(), "transitions/curtain/curtain.json");
    page->toothObj = child("Tooth");
    page->toothAnim = skeleton(page->toothObj.get(), "transitions/tooth/tooth.json");
    page->brushTeethObj = child("BrushTeeth");
    // Unlike curtain and tooth, this skeleton has a starting animation and the page is given only
    // its object, so activating the object is what the test checks.
    skeleton(page->brushTeethObj.get(), "transitions/brush_teeth/brush_teeth.json", "animation");
    page->curtainClip = Clip("curtain");
    page->toothClip = Clip("tooth");
    page->brushTeethClip = Clip("brush");
    page->infusionClip = Clip("infusion");
    page->infusionBackClip = Clip("infusionBack");
  }
  // Game time of the first start of `clip` since recording began; -1 if none.
  double StartOf(const std::string& clip) const {
    // A sound that never started yields -1, which lies before any show time and so fails the
    // timing checks that subtract one.
    for (const engine::SoundStart& s : engine::SoundMixer::Shared().starts())
      if (s.clip == clip) return s.time;
    return -1;
  }
  // Reads track 0 only; a null graphic, a missing state or an empty track gives an empty string
  // instead of a crash.
  std::string Playing(engine::SkeletonImage* s) const {
    engine::TrackEntry* e = s && s->state() ? s->state()->GetCurrent(0) : nullptr;
    return e ? e->animationName() : "";
  }
  float MaskSize() const { return page->infusionMask->rect().sizeDelta().x; }

  engine::SceneObject* root = nullptr;
  LoadingPage* page = nullptr;
  engine::SoundStartRecorder record;
};

// Pins the lengths that the timing tests rely on: if the curtain's "close" were no longer 1.0 s,
// the Covering rows below would be wrong too.
TEST_F(TransitionsTest, TheTransitionArtHasTheAnimationsThePageExpects) {
  struct Case {
    const char* file;
    const char* animation;
    float seconds;
  };
  for (const Case& c :
       {Case{"curtain/curtain.json", "close", 1.0f}, Case{"curtain/curtain.json", "open", 1.0f},
        Case{"tooth/tooth.json", "down", 0.8f}, Case{"tooth/tooth.json", "up", 0.8f},
        Case{"brush_teeth/brush_teeth.json", "animation", 0.9f}, Case{"infusion/infusion.json", "drip", 1.0f}}) {
    engine::SkeletonLoad load =
        engine::SkeletonData::Load(std::string(DENTIST_SOURCE_DIR) + "/assets/transitions/" + c.file);
    // Stops the test here, because load.data is dereferenced on the next line.
    ASSERT_TRUE(load) << load.error;
    const engine::Animation* a = load.data->FindAnimation(c.animation);
    ASSERT_TRUE(a) << c.file << " " << c.animation;
    EXPECT_FLOAT_EQ(a->duration, c.seconds) << c.file << " " << c.animation;
  }
}

// Curtain and tooth cover with one animation and uncover with another.
struct Covering {
  LoadingType kind;
  const char* show;
  const char* hide;
  double seconds;     // of each animation
  double soundDelay;  // after the show began
  const char* clip;
};

class CoveringTest : public TransitionsTest, public ::testing::WithParamInterface<Covering> {
 protected:
  engine::SkeletonImage* Graphic() const {
    return GetParam().kind == LoadingType::Curtain ? page->CurtainAnim.get() : page->toothAnim.get();
  }
};

TEST_P(CoveringTest, TheActionRunsOneFrameAfterTheScreenIsCoveredAndTheHideWaitsHalfASecond) {
  const Covering c = GetParam();
  // The page starts hidden, so the show itself has to activate it.
  root->SetActive(false);
  const double shown = Now();
  double acted = -1;
  page->ShowLoadingType(c.kind, [&] { acted = Now(); });
  EXPECT_TRUE(root->activeSelf());
  EXPECT_TRUE(page->mask->activeSelf());
  EXPECT_EQ(page->currentType, c.kind);
  // Checked before any frame runs: the covering animation must be set by the time the call
  // returns.
  EXPECT_EQ(Playing(Graphic()), c.show);

  ASSERT_TRUE(RunUntil([&] { return acted >= 0; }, 200));
  EXPECT_NEAR(acted - shown, c.seconds + kFrame, 1.5 * kFrame) << "one frame after the animation ended";
  EXPECT_NEAR(StartOf(c.clip) - shown, c.soundDelay, kFrame);

  const double hideAt = Now();
  page->Hide(false);
  page->Hide(false);  // the second hide finds nothing showing
  // The type is cleared at once, although the object stays active until the uncovering animation
  // has ended.
  EXPECT_EQ(page->currentType, LoadingType::None);
  double uncover = -1;
  // The condition also takes a measurement: it notes the first frame on which the hide animation
  // plays and keeps running until the page is inactive. For the curtain, "open" is due 0.5 s after
  // the hide and the page goes at about 1.5 s; for the tooth, at about 1.3 s.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (uncover < 0 && Playing(Graphic()) == c.hide) uncover = Now();
        return !root->activeSelf();
      },
      200));
  EXPECT_NEAR(uncover - hideAt, 0.5, kFrame);
  EXPECT_NEAR(Now() - uncover, c.seconds, kFrame) << "hidden when the uncovering animation ends";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CoveringTest,
                         ::testing::Values(Covering{LoadingType::Curtain, "close", "open", 1.0, 0.5, "curtain"},
                                           Covering{LoadingType::Tooth, "down", "up", 0.8, 0.1, "tooth"}),
                         [](const auto& info) {
                           return info.param.kind == LoadingType::Curtain ? "Curtain" : "Tooth";
                         });

// No covering animation is waited for: action and sound both come about one frame after the show,
// with half a frame of tolerance either way.
TEST_F(TransitionsTest, BrushingTeethCoversAtOnceAndItsHideOnlyActsOnAShownPage) {
  const double shown = Now();
  double acted = -1;
  page->ShowLoadingType(LoadingType::BrushTeeth, [&] { acted = Now(); });
  EXPECT_TRUE(page->brushTeethObj->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return acted >= 0; }, 10));
  EXPECT_NEAR(acted - shown, kFrame, 0.5 * kFrame);
  EXPECT_NEAR(StartOf("brush") - shown, kFrame, 0.5 * kFrame);

  const double hideAt = Now();
  page->Hide(true);
  ASSERT_TRUE(RunUntil([&] { return !root->activeSelf(); }, 60));
  EXPECT_NEAR(Now() - hideAt, 0.5, kFrame);

  // Set by hand so that Hide has a type to clear while the page is inactive.
  page->currentType = LoadingType::BrushTeeth;
  page->Hide(false);  // the page is already hidden
  EXPECT_EQ(page->currentType, LoadingType::None);
  // Longer than the 0.5 s hide delay, so a late effect of that second hide would show up here.
  RunSeconds(0.6);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(TransitionsTest, TheInfusionMaskGrowsOverAWideScreenAndShrinksAway) {
  std::string colour;
  game::Msg::Add("AdBgSetColor", game::Callback<std::string>([&](std::string c) { colour = c; }),
                 game::UIMgr::Instance());
  // Set before the show, because the sizes below follow this width: 3 x 1920 = 5760 when covered
  // and 1.5 x 1920 = 2880 when the shrink begins.
  rt.SetScreenSize(1920, 1080);
  double acted = -1;
  page->ShowLoadingType(LoadingType::InfusionBag, [&] { acted = Now(); });
  EXPECT_FLOAT_EQ(MaskSize(), 1000);
  EXPECT_TRUE(page->AdBg->activeSelf());
  // The expected text ends in an invisible zero-width space (U+200B) after the six hex digits;
  // dropping it makes the comparison fail.
  EXPECT_EQ(colour, "89DBFC\u200B");
  EXPECT_EQ(game::AdsMgr::Instance()->adsStyle, game::AdsStyle::Banner);
  RunSeconds(0.5);
  EXPECT_GT(MaskSize(), 1000);
  EXPECT_LT(MaskSize(), 5760);
  ASSERT_TRUE(RunUntil([&] { return acted >= 0; }, 120));
  EXPECT_FLOAT_EQ(MaskSize(), 5760);

  page->Hide(false);
  RunSeconds(0.5);
  // One frame past the half-second wait, so the mask has been set to 2880 but has had little time
  // to shrink.
  Frame();
  EXPECT_LE(MaskSize(), 2880);
  EXPECT_GT(MaskSize(), 2700) << "set to 1.5 screen widths, then shrinking";
  ASSERT_TRUE(RunUntil([&] { return !root->activeSelf(); }, 120));
  EXPECT_FLOAT_EQ(MaskSize(), 600);
}

TEST_F(TransitionsTest, TheRoutineFormsEndWhenTheScreenIsCoveredOrAtOnce) {
  struct Case {
    LoadingType kind;
    double covered;  // seconds until the routine ends
  };
  for (const Case& c : {Case{LoadingType::InfusionBag, 1.4}, Case{LoadingType::Curtain, 1.0 + kFrame},
                        Case{LoadingType::Tooth, 0}, Case{LoadingType::BrushTeeth, 0}}) {
    // Each case starts from a hidden page, since the previous one leaves it showing.
    root->SetActive(false);
    const double start = Now();
    // Hosted elsewhere, as the page manager does: the page is inactive until the show.
    engine::RoutineHandle h = game::UIMgr::Instance()->StartRoutine(page->ShowLoadingType(c.kind));
    // The form with an action starts this mask at 1000 and grows it; the routine form has it at
    // full size straight after the start, yet still runs for 1.4 s.
    if (c.kind == LoadingType::InfusionBag) EXPECT_FLOAT_EQ(MaskSize(), 5760) << "covering at once";
    ASSERT_TRUE(RunUntil([&] { return !h.running(); }, 200));
    EXPECT_NEAR(Now() - start, c.covered, 1.5 * kFrame) << int(c.kind);
  }
  // The loop ended with BrushTeeth, so the type is set by hand. No frame runs between Hide(true)
  // and the check, whereas brushing teeth takes 0.5 s to go even with true.
  page->currentType = LoadingType::InfusionBag;
  page->Hide(true);
  EXPECT_FALSE(root->activeSelf()) << "after an ad the infusion bag goes at once";
}

TEST_F(TransitionsTest, ANewTransitionThroughThePageManagerEndsTheOneShowing) {
  game::UIMgr* ui = game::UIMgr::Instance();
  // The page is built by the test, so the manager has to be given both the object and the
  // component before it can open a transition.
  ui->loadingObj = root;
  ui->loadingPage = page;
  bool curtainActed = false, toothActed = false;
  ui->OpenLoading(LoadingType::Curtain, [&] { curtainActed = true; });
  // Half way through the curtain's 1.0 s animation, so its action is still pending when the tooth
  // starts.
  RunSeconds(0.5);
  ui->OpenLoading(LoadingType::Tooth, [&] { toothActed = true; });
  EXPECT_FALSE(page->CurtainObj->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return toothActed; }, 120));
  // By now well over 1.5 s have passed since the curtain began, so its action would have run had
  // the restart not ended it.
  RunSeconds(1.0);
  EXPECT_FALSE(curtainActed) << "the curtain's animation ended with the restart";
  EXPECT_EQ(page->currentType, LoadingType::Tooth);
}

}  // namespace
}  // namespace pages_test
