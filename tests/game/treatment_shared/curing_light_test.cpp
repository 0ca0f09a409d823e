// The curing light's beam and lamps around a release: let go, the lamps
// fade out from the last to the first; the beam either fades and then goes
// or goes at once; and a light switched on again while its beam is still
// fading out keeps the beam.
#include "game/treatment/curing_light.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/base/singleton.h"

namespace {

using engine::Image;
using engine::SceneObject;

constexpr float kLightFrame = 1.f / 60.f;

// A light whose beam, when switched off, goes as its subclass says.
class TestLight : public engine::Named<TestLight, game::CuringLight> {
 public:
  void HideBeamAtOnce(bool atOnce) { hideBeamAtOnce = atOnce; }
  void SwitchedOn() override { ++switchedOn; }
  int switchedOn = 0;
};

struct Light {
  TestLight* light = nullptr;
  Image* beam = nullptr;
  std::vector<Image*> lamps;
};

Light MakeLight(bool beamAtOnce) {
  SceneObject* tool = SceneObject::Create("light");
  auto* light = tool->Add<TestLight>();
  light->HideBeamAtOnce(beamAtOnce);
  Light out{light, nullptr, {}};
  SceneObject* beam = SceneObject::Create("beam", tool);
  out.beam = beam->Add<Image>();
  out.beam->SetColor({1, 1, 1, 0});
  beam->SetActive(false);
  light->blueLight = out.beam;
  for (int i = 0; i < 3; ++i) {
    auto* lamp = SceneObject::Create("lamp" + std::to_string(i), tool)->Add<Image>();
    lamp->SetColor({1, 1, 1, 0});
    light->colorList.push_back(lamp);
    out.lamps.push_back(lamp);
  }
  return out;
}

void Advance(engine::Runtime& rt, float seconds) {
  for (float t = 0; t < seconds - 1e-4f; t += kLightFrame) rt.Step(kLightFrame);
}

TEST(CuringLightTest, LetGoTheLampsFadeBackwardsAndTheBeamGoesAsTheLightWants) {
  engine::Log::SetEcho(false);
  for (bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce ? "beam hidden at once" : "beam hidden once faded");
    engine::Runtime rt;
    Light l = MakeLight(atOnce);
    l.light->SwitchOn();
    Advance(rt, 1.3f);  // two lamps lit, the third on its way
    EXPECT_NEAR(l.lamps[0]->alpha(), 1.f, 1e-3);
    EXPECT_NEAR(l.lamps[1]->alpha(), 1.f, 1e-3);
    EXPECT_GT(l.lamps[2]->alpha(), 0.3f);
    EXPECT_NEAR(l.beam->alpha(), 1.f, 1e-3);
    EXPECT_EQ(l.light->switchedOn, 1);

    l.light->SwitchOff();
    rt.Step(kLightFrame);
    EXPECT_EQ(l.beam->object()->activeSelf(), !atOnce);
    Advance(rt, 0.22f);
    EXPECT_NEAR(l.lamps[2]->alpha(), 0.f, 1e-3) << "the last lamp goes first";
    EXPECT_GT(l.lamps[0]->alpha(), 0.9f);
    Advance(rt, 0.45f);
    for (Image* lamp : l.lamps) EXPECT_NEAR(lamp->alpha(), 0.f, 1e-3);
    EXPECT_FALSE(l.beam->object()->activeSelf());
    EXPECT_FALSE(l.light->hiding());
    game::ResetSingletonsForTests();
  }
}

TEST(CuringLightTest, SwitchedOnAgainWhileTheBeamFadesOutTheBeamStays) {
  engine::Log::SetEcho(false);
  engine::Runtime rt;
  Light l = MakeLight(false);
  l.light->SwitchOn();
  Advance(rt, 0.6f);
  l.light->SwitchOff();
  Advance(rt, 0.2f);
  l.light->SwitchOn();
  Advance(rt, 1.f);  // long past the end of the interrupted fade-out
  EXPECT_TRUE(l.beam->object()->activeSelf());
  EXPECT_NEAR(l.beam->alpha(), 1.f, 1e-3);
  EXPECT_TRUE(l.light->showing());
  EXPECT_EQ(l.light->switchedOn, 2);
  game::ResetSingletonsForTests();
}

}  // namespace
