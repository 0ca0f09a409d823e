// Component lookups by type (type numbers through Named, a cast for other
// classes) and the main camera the runtime keeps.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Pen names Tool as its base through Named, so a search for Tool must also find a Pen.
struct Tool : Named<Tool> {};
struct Pen : Named<Pen, Tool> {};
struct Marker : Pen {};  // no Named of its own: found by a cast
// Not a component at all: a plain interface, which a lookup can reach only through a cast from the
// component that also derives from it.
struct Clickable {
  virtual ~Clickable() = default;
};
struct Button : Named<Button>, Clickable {};

TEST(ComponentLookupTest, TypesAreFoundThroughTheirBasesSubclassesAndInterfaces) {
  Runtime rt;
  SceneObject* penObject = SceneObject::Create("Pen");
  Pen* pen = penObject->Add<Pen>();
  SceneObject* markerObject = SceneObject::Create("Marker");
  Marker* marker = markerObject->Add<Marker>();
  SceneObject* buttonObject = SceneObject::Create("Button");
  Button* button = buttonObject->Add<Button>();

  EXPECT_EQ(penObject->Get<Tool>(), pen);
  EXPECT_EQ(penObject->Get<Pen>(), pen);
  // A lookup goes up to bases, not down: a Pen is no Marker, though a Marker is a Pen.
  EXPECT_EQ(penObject->Get<Marker>(), nullptr);
  EXPECT_EQ(penObject->Get<Button>(), nullptr);
  EXPECT_EQ(penObject->Get<Component>(), pen);
  EXPECT_EQ(markerObject->Get<Tool>(), marker);
  EXPECT_EQ(markerObject->Get<Pen>(), marker);
  EXPECT_EQ(markerObject->Get<Marker>(), marker);
  // The cast gives the address of the Clickable part, which may differ from where the Button
  // itself begins.
  EXPECT_EQ(buttonObject->Get<Clickable>(), static_cast<Clickable*>(button));
  EXPECT_EQ(buttonObject->Get<Tool>(), nullptr);

  // The expected lists also fix the order of results: pen was created before marker.
  EXPECT_EQ(rt.FindAll<Tool>(), (std::vector<Tool*>{pen, marker}));
  EXPECT_EQ(rt.FindAll<Marker>(), (std::vector<Marker*>{marker}));
  markerObject->SetActive(false);
  // With false the inactive marker is left out; with true it is counted again.
  EXPECT_EQ(rt.FindAll<Tool>(false), (std::vector<Tool*>{pen}));
  EXPECT_EQ(rt.FindAll<Tool>(true).size(), 2u);
}

struct MainCameraTest : ::testing::Test {
  Runtime rt;
  Camera* Make(const char* name, bool isMain) {
    Camera* c = SceneObject::Create(name)->Add<Camera>();
    // Set after Add, when the camera already exists; this works because the flag is read at the
    // time of the lookup.
    c->isMain = isMain;
    return c;
  }
};

TEST_F(MainCameraTest, TheFirstLiveMainCameraElseTheFirstLiveOne) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* side = Make("Side", false);
  EXPECT_EQ(Camera::Main(), side) << "no camera is marked: the first one";
  Camera* main = Make("Main", true);
  EXPECT_EQ(Camera::Main(), main);

  // A marked camera has to be live to win. Disabling the component and deactivating its object are
  // tried separately, and both fall back to side.
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), side);
  main->SetEnabled(true);
  main->object()->SetActive(false);
  EXPECT_EQ(Camera::Main(), side);
  main->object()->SetActive(true);
  EXPECT_EQ(Camera::Main(), main);

  side->isMain = true;  // read at every call: the earlier one wins now
  EXPECT_EQ(Camera::Main(), side);
  side->isMain = false;

  // Destroys the component and not its object, which is why "Main" can still be found below but
  // has no camera left.
  SceneObject::Destroy(main);
  EXPECT_EQ(Camera::Main(), side) << "a camera going away at the frame's end is no longer main";
  rt.Step(1.f / 60);
  EXPECT_EQ(Camera::Main(), side);
  EXPECT_EQ(rt.FindObject("Main")->Get<Camera>(), nullptr);
  side->object()->Destroy();
  rt.Step(1.f / 60);
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* late = Make("Late", false);
  EXPECT_EQ(Camera::Main(), late);
}

}  // namespace
