/*
 * Checks the scene component that plays a skeleton: when it advances, how it is built and rebuilt,
 * and what it draws. Make() sets the fields while waking is held back, then Frames() steps the
 * runtime at sixty frames a second. The tests read the result from the animation state (track
 * times), the skeleton (pose and skin) or a DrawList. Unless a test says otherwise, the starting
 * animation plays on track 0.
 */
#include "engine/skeleton/skeleton_image.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "fixture.h"

using namespace engine;

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;

class SkeletonImageTest : public ::testing::Test {
 protected:
  // A graphic built the way the prefab loader builds one: fields set before it wakes.
  SkeletonImage* Make(std::shared_ptr<const SkeletonData> data, const std::string& start, bool loop = true) {
    SceneObject* o = SceneObject::Create("figure");
    // The hold lasts until the function returns, so the component wakes with its data and starting
    // animation already in place. Setting those fields after the hold ends would be too late for
    // the first build.
    Runtime::WakeHold hold(rt);
    SkeletonImage* image = o->Add<SkeletonImage>();
    image->SetSkeletonData(std::move(data));
    image->startingAnimation = start;
    image->startingLoop = loop;
    return image;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrameSeconds);
  }
  Runtime rt;
};

TEST_F(SkeletonImageTest, AdvancesOncePerFrameAndPoses) {
  SkeletonImage* image = Make(skeleton_test::Fixture(), "turn", false);
  ASSERT_TRUE(image->valid());
  Frames(30);
  // 30 frames of 1/60 s make 0.5 s. "turn" goes from 0 to 90 degrees in 1 s, so the arm, bone 1,
  // stands at 45. Advancing twice in a frame would give 90.
  EXPECT_NEAR(image->state()->GetCurrent(0)->trackTime(), 0.5f, 1e-4);
  EXPECT_NEAR(image->skeleton()->pose().bones[1].rotation, 45.f, 1e-2);
}

TEST_F(SkeletonImageTest, AnimationStartedInAFrameShowsInThatFrame) {
  SkeletonImage* image = Make(skeleton_test::Fixture(), "");
  Frames(1);
  // "hold90" has a single key of 90, so the arm reads 90 at whatever time it is sampled. One step
  // must be enough for it to show; a pose taken before the change would still read 0.
  image->state()->SetAnimation(0, "hold90", true);  // as a component's frame would
  rt.Step(kFrameSeconds);
  EXPECT_NEAR(image->skeleton()->pose().bones[1].rotation, 90.f, 1e-4);
}

TEST_F(SkeletonImageTest, GraphicTimeScaleAndStateTimeScaleAreSeparate) {
  SkeletonImage* image = Make(skeleton_test::Fixture(), "move");
  TrackEntry* e = image->state()->GetCurrent(0);
  image->timeScale = 0;
  image->state()->timeScale = 1;
  Frames(10);
  EXPECT_FLOAT_EQ(e->trackTime(), 0.f) << "the graphic's own scale freezes it whatever the state says";
  image->timeScale = 2;
  image->state()->timeScale = 0.5f;
  // The scales give 2 * 0.5 = 1, so 60 frames add one second. That stays inside the 2 s of "move",
  // so the loop has not wrapped.
  Frames(60);
  EXPECT_NEAR(e->trackTime(), 1.f, 1e-4) << "the two scales multiply";
}

TEST_F(SkeletonImageTest, DisabledOrInactiveGraphicsDoNotAdvance) {
  SkeletonImage* image = Make(skeleton_test::Fixture(), "move");
  TrackEntry* e = image->state()->GetCurrent(0);
  image->SetEnabled(false);
  Frames(10);
  image->SetEnabled(true);
  image->object()->SetActive(false);
  Frames(10);
  EXPECT_FLOAT_EQ(e->trackTime(), 0.f);
  image->object()->SetActive(true);
  // The 20 frames spent disabled or inactive are not caught up later. Only these 6 count, and 6/60
  // is 0.1 s.
  Frames(6);
  EXPECT_NEAR(e->trackTime(), 0.1f, 1e-4);
}

TEST_F(SkeletonImageTest, InitializeWithOverwriteRebuildsAndRestarts) {
  SkeletonImage* image = Make(skeleton_test::Fixture(), "move");
  Frames(30);
  // Plays on a second track, which the starting fields know nothing about, so a rebuild has no way
  // to bring it back.
  image->state()->SetAnimation(1, "hold90", true);
  EXPECT_TRUE(image->Initialize(false));
  EXPECT_EQ(image->buildCount(), 1) << "without overwrite a built graphic stays";
  // Changing the field does nothing visible by itself here; the skin is applied by the rebuild
  // that follows.
  image->initialSkinName = "blue";
  ASSERT_TRUE(image->Initialize(true));
  EXPECT_EQ(image->buildCount(), 2);
  EXPECT_EQ(image->skeleton()->skinName(), "blue");
  EXPECT_EQ(image->state()->GetCurrent(1), nullptr) << "everything the old state played is gone";
  ASSERT_NE(image->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(image->state()->GetCurrent(0)->animationName(), "move");
  EXPECT_FLOAT_EQ(image->state()->GetCurrent(0)->trackTime(), 0.f);
  // No frame has run since the rebuild, so the pose must already be there. Part 1 is b, which the
  // blue skin maps to b_blue.svg.
  EXPECT_EQ(*image->skeleton()->pose().sprites[1], "b_blue.svg") << "posed at once";
}

TEST_F(SkeletonImageTest, RebuildFromInsideAListenerIsSafe) {
  SkeletonImage* image = Make(skeleton_test::Fixture(), "short", false);
  int rebuilds = 0;
  // The listener sits on the old track entry. The rebuild makes a new entry without it, so when
  // the new run of "short" ends the counter stays at 1.
  image->state()->GetCurrent(0)->onComplete = [&](TrackEntry&) {
    ++rebuilds;
    image->Initialize(true);  // replaces the state that is delivering this notice
  };
  // 20 frames are about 0.33 s, past the 0.25 s of "short", so it completes once and is rebuilt
  // within this stretch.
  Frames(20);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(image->buildCount(), 2);
  Frames(20);  // the new state plays on
  EXPECT_TRUE(image->state()->GetCurrent(0)->isComplete());
}

TEST_F(SkeletonImageTest, UnknownSkinAndMissingDataAreLoggedNotFatal) {
  SkeletonImage* image = Make(skeleton_test::Fixture(), "");
  image->initialSkinName = "green";
  // An unknown skin does not fail the build: the graphic is still usable and its skin name stays
  // empty.
  EXPECT_TRUE(image->Initialize(true));
  EXPECT_EQ(image->skeleton()->skinName(), "");
  SceneObject* o = SceneObject::Create("empty");
  // This graphic is given neither data nor a path. It stays invalid through the frames and adds
  // nothing to a draw list.
  SkeletonImage* none = o->Add<SkeletonImage>();
  EXPECT_FALSE(none->valid());
  Frames(2);
  DrawList list;
  none->Populate(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(SkeletonImageTest, DrawsVisiblePartsInDrawOrderWithTheSkin) {
  Application::SetDataPath(DENTIST_SOURCE_DIR "/assets");
  SceneObject* o = SceneObject::Create("buddy");
  SkeletonImage* image = nullptr;
  {
    // The braces end the hold, so the graphic has woken and loaded its file by the time it is
    // checked below.
    Runtime::WakeHold hold(rt);
    image = o->Add<SkeletonImage>();
    image->dataPath = "demo/skeleton/tooth_buddy.json";
    image->startingAnimation = "wave";
  }
  ASSERT_TRUE(image->valid());
  // The last command is painted last and so lies on top, which makes its texture a test of the
  // draw order. With no command or texture it gives an empty name, so the checks fail instead of
  // following a null pointer.
  auto lastTexture = [&] {
    DrawList list;
    image->Draw(list);
    // The demo figure has 8 parts and a quad is two triangles, so 16 are expected.
    EXPECT_EQ(list.triangleCount(), 2u * 8u) << "one quad per part";
    return list.commands().empty() || !list.commands().back().texture ? std::string()
                                                                      : list.commands().back().texture->name();
  };
  EXPECT_NE(lastTexture().find("demo/skeleton/hat_red.svg"), std::string::npos) << "the hat is in front";
  Frames(18);  // 0.3 s into "wave": the waving arm comes to the front
  EXPECT_NE(lastTexture().find("demo/skeleton/arm.svg"), std::string::npos);
  image->initialSkinName = "blue";
  image->Initialize(true);
  // The rebuild starts "wave" again from time 0, so the hat is back in front, now with the blue
  // skin's sprite.
  EXPECT_NE(lastTexture().find("demo/skeleton/hat_blue.svg"), std::string::npos);

  // Hit tests follow the parts: the body's middle is on it, far away is not.
  EXPECT_TRUE(image->ContainsLocalPoint({0, 120}));
  EXPECT_FALSE(image->ContainsLocalPoint({0, -200}));

  image->SetAlpha(0);
  DrawList hidden;
  image->Draw(hidden);
  EXPECT_TRUE(hidden.empty());
}

}  // namespace
