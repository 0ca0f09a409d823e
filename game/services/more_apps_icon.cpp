/*
 * Picks one of two pictures for a button and turns its clicks into a gated trip to another page.
 * OnWake hooks OnClick to the button on the same object, OnStart draws from a generator shared by
 * all icons, and OnClick hands the gate a callback that opens the page only on a pass.
 */
#include "game/services/more_apps_icon.h"

#include <random>

#include "engine/assets/sprite_field.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/selectable.h"
#include "game/services/ky_application.h"
#include "game/base/random_seed.h"

ENGINE_COMPONENT(kytheon::util::MoreAppsIcon) {
  using kytheon::util::MoreAppsIcon;
  type.Field("moreappsIcon", &MoreAppsIcon::moreappsIcon)
      .Field("icons", &MoreAppsIcon::icons)
      .Field("parentalGate", &MoreAppsIcon::parentalGate);
}

namespace kytheon::util {
namespace {
std::mt19937_64& IconChoice() {
  // Built on the first call, so SeedIconChoice can come before any icon has drawn.
  static std::mt19937_64 rng{game::RandomSeed("more-apps icon")};
  return rng;
}
}  // namespace

void MoreAppsIcon::SeedIconChoice(uint64_t seed) { IconChoice().seed(seed); }

void MoreAppsIcon::OnWake() {
  if (engine::Button* button = object()->Get<engine::Button>()) {
    // The listener looks the component up again at each click and does nothing when the ref gives
    // null.
    engine::Ref<MoreAppsIcon> self(this);
    button->onClick.AddListener([self] {
      if (MoreAppsIcon* icon = self.get()) icon->OnClick();
    });
  } else {
    engine::Log::Error("MoreAppsIcon on " + object()->name() + " has no button");
  }
}

void MoreAppsIcon::OnStart() {
  if (icons.size() < 2) {
    engine::Log::Error("MoreAppsIcon on " + object()->name() + " needs two icons");
    return;
  }
  // The draw is 0 or 1, which the size check above keeps inside the list.
  shownIcon_ = std::bernoulli_distribution(0.5)(IconChoice()) ? 1 : 0;
  if (engine::Image* image = moreappsIcon.get()) image->sprite = icons[size_t(shownIcon_)];
}

void MoreAppsIcon::OnClick() {
  game::ParentalGate* gate = parentalGate.get();
  if (!gate) {
    engine::Log::Error("MoreAppsIcon: no parental gate; the more-apps page stays closed");
    return;
  }
  gate->Show([](bool passed) {
    if (passed) KyApplication::OpenMoreApps();
  });
}

}  // namespace kytheon::util
