// The hints: the hand that comes back after idle time and vanishes on touch,
// the glow flashes with their sounds and "GlowGuideOver", the fading and
// pulsing images, and the animator flag that lets an idle play once.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/core/application.h"
#include "engine/prefab/prefab.h"
#include "engine/resources/resources.h"
#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_image.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/treatment/ctrl_idle_play.h"
#include "game/treatment/glow_guide.h"
#include "game/treatment/hand_tip.h"
#include "game/treatment/self_fade.h"
#include "game/treatment/self_scale_and_delay.h"
#include "tests/game/treatment_drag/fixture.h"

namespace dragtest {
namespace {

using game::HandTip;
using game::HandTipType;

// --- HandTip ----------------------------------------------------------------------

class HandTipTest : public TreatmentFixture {
 protected:
  // Builds the hand while its object is inactive, so skeletonGraphic is already set when HandTip
  // first becomes active and hides the image it points to.
  void SetUp() override {
    TreatmentFixture::SetUp();
    SceneObject* o = Rect("Hand", {0, 0}, {10, 10});
    o->SetActive(false);
    hand = o->Add<SkeletonImage>();
    tip = o->Add<HandTip>();
    tip->skeletonGraphic = hand;
    o->SetActive(true);
    Frame();
  }
  bool Shown() const { return hand->enabled(); }
  // Frames until the hand shows (at most `limit`); -1 if it never does.
  int FramesUntilShown(int limit = 400) {
    // Each pass runs a frame before it looks, so a hint that is up on the very next frame gives 1,
    // not 0. Callers multiply the result by kDt to get seconds; the default limit of 400 frames is
    // about 6.7 s.
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (Shown()) return n;
    }
    return -1;
  }
  // A touch somewhere on the screen, held for `seconds`.
  void Touch(float seconds = 0.2f) {
    // The point lies over FullRect, which has no image, so the touch lands on no object and counts
    // only as a touch of the screen. Press runs a frame of its own; the release goes straight to
    // the pointer without one, so a FramesUntilShown called next counts from the release itself.
    Press({-600, -300});
    Wait(seconds);
    rt->pointer().Release(Px({-600, -300}));
  }

  SkeletonImage* hand = nullptr;
  HandTip* tip = nullptr;
};

TEST_F(HandTipTest, HiddenWhenTheHandBecomesActive) {
  // Puts the hint in a used state by hand, so that the checks below see a reset done by the
  // activation and not just default values.
  hand->SetEnabled(true);
  tip->tipType = HandTipType::SameDraw;
  tip->object()->SetActive(false);
  tip->object()->SetActive(true);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(tip->tipType, HandTipType::None);
  EXPECT_FALSE(tip->checkLoop);
}

TEST_F(HandTipTest, TapHintShowsAfterIdleTimeAndAgainAfterEveryTouch) {
  struct Case {
    const char* what;
    bool distinctive;
    float firstTime, operaionTime;
    float firstWait, laterWait;  // seconds until the first and the second showing
  } cases[] = {
      {"same: operaionTime every time", false, 0, 0.7f, 0.7f, 0.7f},
      {"distinctive, first at once", true, 0, 1, 1.f / 60.f, 1},
      {"distinctive, first after firstTime", true, 2, 0.5f, 2, 0.5f},
  };
  // The SetUp inside the loop builds a new runtime, hand and tip for each case, replacing the ones
  // the test framework made before the test body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const glm::vec3 pos{120, -40, 0};
    if (c.distinctive)
      tip->ShowHandTipClick(pos, c.firstTime, c.operaionTime, true);
    else
      tip->ShowHandTipClick(pos, c.operaionTime, true);
    // Even with a firstTime of 0 the call itself shows nothing; the hand comes up in the next
    // frame.
    EXPECT_FALSE(Shown());
    // The tolerance is one and a half frames, 0.025 s: for 0.7 s (42 frames) it accepts 41 to 43.
    // A hint that never shows gives -1 frame, or -0.017 s, which misses even the shortest wait of
    // 0.017 s by more than that.
    EXPECT_NEAR(FramesUntilShown() * kDt, c.firstWait, 1.5f * kDt);
    EXPECT_EQ(tip->rect().localPosition(), pos);
    EXPECT_EQ(hand->timeScale, 1.f);

    Press({-600, -300});
    EXPECT_FALSE(Shown());
    // Longer than the longest laterWait (1 s), so an idle count that ran on under the finger would
    // bring the hand back before the check.
    Wait(2.f);  // a finger held down counts as touching all along
    EXPECT_FALSE(Shown());
    rt->pointer().Release(Px({-600, -300}));
    EXPECT_NEAR(FramesUntilShown() * kDt, c.laterWait, 1.5f * kDt);
  }
}

TEST_F(HandTipTest, WithoutLoopAShownHintStaysHiddenAfterTheFirstTouch) {
  tip->ShowHandTipClick({0, 0, 0}, 0.5f, false);
  EXPECT_NEAR(FramesUntilShown() * kDt, 0.5f, 1.5f * kDt);
  Touch();
  // 300 frames are 5 s, ten times the idle time, so a hint that still looped would have come back
  // well within the limit.
  EXPECT_EQ(FramesUntilShown(300), -1);
}

TEST_F(HandTipTest, TouchBeforeTheHintShowsStartsTheIdleTimeOver) {
  tip->ShowHandTipClick({0, 0, 0}, 1.f, false);
  // Uses up 0.8 s of the 1 s idle time. If the count went on after the touch, the hint would come
  // 0.2 s later; if it restarted at the press, about 0.5 s after the release. The full second
  // expected below means that it restarts at the release.
  Wait(0.8f);
  Touch(0.5f);
  EXPECT_NEAR(FramesUntilShown() * kDt, 1.f, 1.5f * kDt);
}

TEST_F(HandTipTest, SlideHintMovesAStillHandAndHideEndsItForGood) {
  tip->ShowHandTipDraw({0, 0, 0}, {300, 0, 0}, 0, "", true);
  Frame();
  ASSERT_TRUE(Shown());
  // A time scale of 0 holds the skeleton in one pose; what moves in a slide hint is the object's
  // position.
  EXPECT_EQ(hand->timeScale, 0.f);
  EXPECT_EQ(tip->tipType, HandTipType::SameDraw);
  // Halfway checks of the slide from x = 0 to x = 300: after 0.5 s it is under way but not at the
  // end, and 0.6 s later x is smaller than before, which only a restart can cause.
  Wait(0.5f);
  float x = tip->rect().localPosition().x;
  EXPECT_GT(x, 100);
  EXPECT_LT(x, 300);
  Wait(0.6f);  // looping: it started over
  EXPECT_LT(tip->rect().localPosition().x, x);

  Press({-600, -300});
  EXPECT_FALSE(Shown());
  // Read after the frame that Press runs, so the slide has already seen the touch. The equal value
  // 0.3 s later shows that a touch stops the movement as well as hiding the hand.
  float frozen = tip->rect().localPosition().x;
  Wait(0.3f);
  EXPECT_EQ(tip->rect().localPosition().x, frozen);
  // Hide comes while the finger is still down, so the release that follows would start a new idle
  // count if the hint were still alive.
  tip->Hide();
  rt->pointer().Release(Px({-600, -300}));
  EXPECT_EQ(FramesUntilShown(300), -1);
  EXPECT_EQ(tip->tipType, HandTipType::None);
  EXPECT_FALSE(tip->loop);
}

// The patients' real hands: each HandTip object as its prefab has it (the
// controller on the prefab's root left out, so the test alone drives the
// hint), shown the way the controllers show a tap hint. The hand must come up
// with the shared hand skeleton, play the tapping animation (the finger
// really moves) and let touches through to the button under it.
TEST_F(TreatmentFixture, ThePatientsHandsShowTheSharedTappingHand) {
  const std::string assets = std::string(DENTIST_SOURCE_DIR) + "/assets";
  // Sprites come through the resource roots, skeleton files from the data folder.
  struct PathsGuard {
    // The member initialisers save both settings as the guard is constructed, before they are
    // changed below. The destructor puts them back even when a failed ASSERT leaves the test
    // early.
    std::vector<std::string> roots = Resources::roots();
    std::string dataPath = Application::dataPath();
    ~PathsGuard() {
      Resources::SetRoots(roots);
      Application::SetDataPath(dataPath);
    }
  } guard;
  Resources::SetRoots({assets});
  Application::SetDataPath(assets);
  struct Case {
    const char* prefab;
    const char* hand;
  } cases[] = {
      {"patients/daddyFinko/daddyFinkoPatient", "StepOne/HandTip"},
      {"patients/elephant/elephantPatient", "HandTip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    Fresh();
    std::ifstream in(assets + "/" + c.prefab + ".json");
    ASSERT_TRUE(in) << "cannot read the prefab";
    Json document = Json::parse(in);
    document["root"]["components"] = Json::array();
    auto prefab = Prefab::FromJson(document, c.prefab);
    ASSERT_TRUE(prefab) << prefab.error().message();
    SceneObject* patient = prefab.value()->Instantiate(canvasObject);
    ASSERT_NE(patient, nullptr);
    SceneObject* handObject = patient->FindPath(c.hand);
    ASSERT_NE(handObject, nullptr);
    HandTip* tip = handObject->Get<HandTip>();
    ASSERT_NE(tip, nullptr);
    // Walks from the hand up to the patient's root, since one inactive parent is enough to keep
    // the hand inactive. It ends because FindPath searched below the patient.
    for (SceneObject* o = handObject; o != patient; o = o->parent()) o->SetActive(true);
    Frame();
    SkeletonImage* hand = tip->skeletonGraphic.get();
    ASSERT_NE(hand, nullptr) << "skeletonGraphic is not wired";
    EXPECT_FALSE(hand->enabled()) << "the hand shows before any hint";
    EXPECT_FALSE(hand->takesTouches) << "the hand would swallow the taps it asks for";

    // Passes the hand's own position, so it stays where the prefab put it, and a first time of 0,
    // so one frame is enough to show it.
    tip->ShowHandTipClick(tip->rect().localPosition(), 0.f, 1.f, true);
    Frame();
    ASSERT_TRUE(hand->enabled());
    ASSERT_NE(hand->skeletonData(), nullptr);
    EXPECT_NE(hand->skeletonData()->source().find("art/hand/hand.json"), std::string::npos);
    ASSERT_NE(hand->state(), nullptr);
    TrackEntry* playing = hand->state()->GetCurrent(0);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->animationName(), "tap");
    EXPECT_TRUE(playing->loop);
    EXPECT_NEAR(playing->spanLength(), 1.f, 0.05f);

    // The finger presses down and lifts again (2.5 s: more than two taps).
    const int finger = hand->skeletonData()->FindBone("hand");
    ASSERT_GE(finger, 0);
    // Maps the bone's own origin through its current world transform, so each call gives the
    // bone's height in the pose of that frame.
    auto fingerY = [&] { return hand->skeleton()->boneWorld(finger).Apply({0, 0}).y; };
    float lowest = fingerY(), highest = lowest;
    for (int i = 0; i < 150; ++i) {
      Frame();
      lowest = std::min(lowest, fingerY());
      highest = std::max(highest, fingerY());
    }
    EXPECT_TRUE(hand->enabled());
    EXPECT_GT(highest - lowest, 20.f);
    patient->Destroy();
    Frame();
  }
}

// --- GlowGuide ----------------------------------------------------------------------

// Writes a short silent 16-bit mono WAV file.
void WriteWav(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  // 800 samples at 8000 per second make 0.1 s of sound in 1600 bytes.
  const uint32_t rate = 8000, samples = 800, bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
  // data header, then the samples, so 36 + 1600 = 1636.
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8);
  // The format chunk: 16 bytes long, PCM, one channel, 8000 samples and 16000 bytes per second, 2
  // bytes per sample frame, 16 bits per sample.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4), u32(bytes);
  std::string silence(bytes, '\0');
  out.write(silence.data(), bytes);
}

class GlowGuideTest : public TreatmentFixture {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::path root = std::filesystem::path(DENTIST_BINARY_DIR) / "test_data" / "treatment_drag";
    for (const char* name : {game::GlowGuide::kDashedGuidelineShine, game::GlowGuide::kGumYellowGuideShining})
      WriteWav(root / "Audio" / "Sound effect" / "Common" / (std::string(name) + ".wav"));
    // Saved before the roots are replaced, so TearDownTestSuite can give later suites the roots
    // they had.
    previousRoots_ = Resources::roots();
    Resources::SetRoots({root.string()});
  }
  static void TearDownTestSuite() { Resources::SetRoots(previousRoots_); }

  void SetUp() override { Begin(); }
  // Apart from SetUp so that each case of a table can start over. Listen has to follow Fresh,
  // which creates a new probe.
  void Begin() {
    Fresh();
    probe->Listen("GlowGuideOver");
    glow = Box("Glow", {0, 0}, {200, 200})->Add<Image>();
    glow->SetAlpha(0);
    glow->SetEnabled(false);
    guide = SceneObject::Create("Guide")->Add<game::GlowGuide>();
    guide->step2_glow = glow;
    guide->step2_glowTime = 0.5f;
    Frame();  // starts: the bus events are registered
  }
  // Fresh resets the singletons, so the name must be set after Begin.
  void Patient(const std::string& name) { game::HospitalDataMgr::Instance()->currentPatientName = name; }

  game::GlowGuide* guide = nullptr;
  Image* glow = nullptr;
  static inline std::vector<std::string> previousRoots_;
};

TEST_F(GlowGuideTest, FlashesRiseAndFallWithTheirSoundsThenAnnounceTheEnd) {
  struct Case {
    const char* event;
    const char* patient;
    const char* sound;  // nullptr: silent
    float firstSound;   // seconds after the request
  } cases[] = {
      {"TipsGlowGuide", "seal", game::GlowGuide::kDashedGuidelineShine, 0.5f},
      {"TipsGlowGuide", "brotherFinko", game::GlowGuide::kGumYellowGuideShining, 0.f},
      {"TipsStep2GlowNoAudio", "seal", nullptr, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " for " + c.patient);
    Begin();
    Patient(c.patient);
    // Created before the request is sent, because one patient's first sound starts at the request
    // itself.
    SoundStartRecorder sounds;
    const double t0 = Now();
    game::Msg::Send(c.event, 2);
    EXPECT_TRUE(glow->enabled());
    // One flash takes 1 s: up to full in 0.5 s (step2_glowTime), down to 0.3 in another 0.5 s. Two
    // flashes end at 2.0 s, and a last fade takes the glow from 0.3 to 0 by 2.5 s.
    struct Sample {
      float at, alpha;
    } samples[] = {{0.5f, 1.f}, {1.0f, 0.3f}, {1.5f, 1.f}, {2.0f, 0.3f}, {2.5f, 0.f}};
    for (const Sample& s : samples) {
      // A frame before each turn: the next fade starts in the frame the wait ends.
      while (Now() - t0 < s.at - 1.5 * kDt) Frame();
      EXPECT_NEAR(glow->alpha(), s.alpha, 0.01f) << "at " << s.at;
      // The sample for 2.0 s is taken about a frame early, at 1.98 s, so even there the end must
      // not have been announced yet.
      if (s.at <= 2) {
        EXPECT_EQ(probe->Count("GlowGuideOver"), 0) << "at " << s.at;
      }
    }
    ASSERT_EQ(probe->Count("GlowGuideOver"), 1);
    // The announcement comes when the second flash ends, at 2.0 s, and does not wait for the last
    // fade to 0.
    EXPECT_NEAR(probe->heard[0].time - t0, 2.0, 0.02);

    if (!c.sound) {
      EXPECT_TRUE(sounds.starts().empty());
    } else {
      // One sound per flash, 1 s apart: at 0.5 and 1.5 s for "seal", at 0 and 1 s for
      // "brotherFinko".
      ASSERT_EQ(sounds.starts().size(), 2u);
      for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sounds.starts()[i].clip, c.sound);
        EXPECT_NEAR(sounds.starts()[i].time - t0, c.firstSound + i * 1.0, 0.02);
      }
    }
  }
}

TEST_F(GlowGuideTest, CloseInTheMiddleOfAFlashHidesTheGlowAtOnceAndEndsSilently) {
  Patient("brotherFinko");
  game::Msg::Send("TipsGlowGuide", 1);
  // Half of the first 0.5 s rise, so the glow is clearly visible but not yet full when the close
  // arrives.
  Wait(0.25f);
  ASSERT_GT(glow->alpha(), 0.3f);
  game::Msg::Send("CloseTipsGuide");
  EXPECT_FALSE(glow->enabled());
  EXPECT_EQ(glow->color(), glm::vec4(1, 1, 1, 0));
  EXPECT_TRUE(guide->ctrlWhile);
  // Far longer than the single flash requested, so anything left running would have sent its event
  // or changed the glow by now.
  Wait(3.f);
  EXPECT_EQ(probe->Count("GlowGuideOver"), 0);
  EXPECT_EQ(glow->alpha(), 0.f);
  EXPECT_FALSE(glow->enabled());

  // The next request flashes afresh.
  game::Msg::Send("TipsStep2GlowNoAudio", 1);
  // One flash ends at 1.0 s; the rest is a margin of three frames. The count covers the whole
  // test, so 1 also means that the closed request never announced an end.
  Wait(1.05f);
  EXPECT_EQ(probe->Count("GlowGuideOver"), 1);
}

TEST_F(GlowGuideTest, FlashesTwiceWheneverItBecomesActiveWithEnablePlay) {
  Patient("seal");
  // Set before the object is switched off and on, because the flashing starts at the moment of
  // activation.
  guide->isEnablePlay = true;
  guide->object()->SetActive(false);
  guide->object()->SetActive(true);
  // The glow rises to full twice, each rise 0.5 s and back to 0.3 in 0.5 s;
  // the guide is over after the second.
  int flashes = 0;
  bool bright = false;
  int overAtOneSecond = -1;
  const double t0 = Now();
  while (Now() - t0 < 2.05) {
    Frame();
    if (!bright && glow->alpha() > 0.95f) ++flashes;
    // Two thresholds make each rise count once: bright turns on above 0.95 and off only below 0.5,
    // so the several frames near full alpha are one flash, and the fall to 0.3 arms it for the
    // next.
    bright = glow->alpha() > 0.95f ? true : glow->alpha() < 0.5f ? false : bright;
    // Taken once, in the first frame at or after 1.05 s; -1 means not taken yet. A guide that
    // flashed only once would have announced its end at 1.0 s.
    if (overAtOneSecond < 0 && Now() - t0 >= 1.05) overAtOneSecond = probe->Count("GlowGuideOver");
  }
  EXPECT_EQ(flashes, 2);
  EXPECT_EQ(overAtOneSecond, 0) << "over after one flash";
  EXPECT_EQ(probe->Count("GlowGuideOver"), 1);
}

// --- SelfFade, SelfScaleAndDelay ---------------------------------------------------

TEST_F(TreatmentFixture, SelfFadePulsesItsCountThenStops) {
  // A pulse is 0.8 s down to 0 and 0.8 s back to 1. A fadeCount of 0 repeats without end, 1 stays
  // at full from 1.6 s on, and 2 from 3.2 s on.
  struct Case {
    int fadeCount;
    float alphaAt[6];  // at 0.8, 1.6, ... 4.8 s: past the second pulse, forever and twice differ
  } cases[] = {{0, {0, 1, 0, 1, 0, 1}}, {1, {0, 1, 1, 1, 1, 1}}, {2, {0, 1, 0, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fadeCount);
    Fresh();
    SceneObject* o = Box("Arrow", {0, 0}, {50, 50});
    // Inactive while it is set up, so the fade starts with the case's fadeCount and at the time t0
    // records.
    o->SetActive(false);
    auto* fade = o->Add<game::SelfFade>();
    fade->fadeCount = c.fadeCount;
    const double t0 = Now();
    o->SetActive(true);
    Image* img = o->Get<Image>();
    for (int i = 0; i < 6; ++i) {
      while (Now() - t0 < 0.8 * (i + 1) - 1.5 * kDt) Frame();
      EXPECT_NEAR(img->alpha(), c.alphaAt[i], 0.01f) << "pulse half " << i;
    }
  }
}

TEST_F(TreatmentFixture, StopFadeBringsTheImageBackAndEndsThePulse) {
  SceneObject* o = Box("Arrow", {0, 0}, {50, 50});
  auto* fade = o->Add<game::SelfFade>();
  // Stops the fade halfway down. A pulse still running would be on its way up at the first check
  // (1.45 s) and 0.25 s into its third fall at the second (3.45 s), so neither check would find
  // full alpha.
  Wait(0.4f);
  fade->StopFade();
  Wait(1.05f);
  EXPECT_NEAR(o->Get<Image>()->alpha(), 1.f, 1e-4f);
  Wait(2.f);
  EXPECT_NEAR(o->Get<Image>()->alpha(), 1.f, 1e-4f);
}

TEST_F(TreatmentFixture, SelfScaleAndDelayPulsesBackAndForthUntilKilled) {
  SceneObject* o = Rect("NextTool", {0, 0}, {50, 50});
  // Set before the pulse starts, because it takes the object's scale at that time as its rest
  // value, selfValue.
  o->rect().SetLocalScale(glm::vec3(0.8f));
  auto* pulse = o->Add<game::SelfScaleAndDelay>();
  pulse->addValue = 1.2f;
  pulse->jumpTime = 0.5f;
  pulse->isEnableAnim = true;
  const double t0 = Now();
  Frame();  // starts, and the pulse plays its first frame
  EXPECT_FLOAT_EQ(pulse->selfValue, 0.8f);
  struct Sample {
    float at, scale;
  } samples[] = {{0.5f, 1.2f}, {1.0f, 0.8f}, {1.5f, 1.2f}, {2.0f, 0.8f}, {2.5f, 1.2f}, {3.0f, 0.8f}};
  // Each way takes jumpTime, 0.5 s, between the rest scale 0.8 and addValue 1.2. The small 1e-4
  // keeps rounding in the summed frame times from adding one frame too many.
  for (const Sample& s : samples) {
    while (Now() - t0 < s.at - 1e-4) Frame();
    EXPECT_NEAR(o->rect().localScale().x, s.scale, 1e-3f) << "at " << s.at;
    EXPECT_FLOAT_EQ(o->rect().localScale().y, o->rect().localScale().x);
  }
  // Goes 0.2 s past the turn at 3.0 s, so Kill catches the scale between its two ends, and it must
  // stay there instead of jumping back to rest.
  Wait(0.2f);
  pulse->Kill();
  float kept = o->rect().localScale().x;
  Wait(1.f);
  EXPECT_FLOAT_EQ(o->rect().localScale().x, kept);

  // Not its own scale: the rest scale comes from startScale.
  pulse->isSelfScale = false;
  pulse->startScale = 1.f;
  pulse->PlayAddButton(o);
  // One whole cycle, 0.5 s away and 0.5 s back, so the scale is at rest again; the tolerance
  // allows for being a frame off.
  Wait(1.f);
  EXPECT_NEAR(o->rect().localScale().x, 1.f, 0.02f);
}

// --- CtrlIdlePlay -------------------------------------------------------------------

TEST_F(TreatmentFixture, CtrlIdlePlayTurnsPlayIdleOffOnceItsStateHasPlayed) {
  game::CtrlIdlePlay::Register();  // as the game does at start-up
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"PlayIdle", AnimatorParameterType::Bool, false}};
  AnimatorStateData wait;
  wait.name = "wait";
  AnimatorStateData idle;
  idle.name = "idle";
  auto clip = std::make_shared<PropertyClip>();
  clip->duration = 0.5f;
  idle.clip = clip;
  // The state refers to its behaviour by type name, so the type has to be registered before the
  // animator uses this controller.
  idle.behaviourNames = {game::CtrlIdlePlay::kTypeName};
  controller->states = {wait, idle};
  AnimatorTransition toIdle;
  toIdle.from = "wait";
  toIdle.to = "idle";
  toIdle.conditions = {{"PlayIdle", true}};
  AnimatorTransition back;
  back.from = "idle";
  back.to = "wait";
  back.conditions = {{"PlayIdle", false}};
  controller->transitions = {toIdle, back};

  Animator* animator = SceneObject::Create("Npc")->Add<Animator>();
  animator->SetController(controller);
  animator->SetBool("PlayIdle", true);
  // Advances the animator by hand, not through frames, so played below counts exactly the time
  // spent after entering "idle".
  animator->Advance(kDt);
  ASSERT_TRUE(animator->IsInState("idle"));
  float played = 0;
  // The 2 s limit ends the loop if the flag is never cleared; played is then far from 0.5 and the
  // check below fails.
  while (animator->GetBool("PlayIdle") && played < 2) {
    animator->Advance(kDt);
    played += kDt;
  }
  EXPECT_NEAR(played, 0.5f, 1.5f * kDt);
  // The cleared flag meets the condition of the way back, which the next advance takes.
  animator->Advance(kDt);
  EXPECT_TRUE(animator->IsInState("wait"));
}

}  // namespace
}  // namespace dragtest
