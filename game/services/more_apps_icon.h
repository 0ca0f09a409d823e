#pragma once
// MoreAppsIcon: on a button, the entry to the maker's page of its other
// apps. The picture is one of the first two `icons`, chosen at random when
// the button starts. A click asks `parentalGate` first (the page leaves the
// game), and only a grown-up who passed it is taken there
// (KyApplication::OpenMoreApps); without a gate the click opens nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/services/parental_gate.h"

namespace kytheon::util {

class MoreAppsIcon : public engine::Named<MoreAppsIcon> {
 public:
  engine::Ref<engine::Image> moreappsIcon;
  std::vector<std::shared_ptr<engine::Sprite>> icons;
  engine::Ref<game::ParentalGate> parentalGate;

  // Which of the first two icons was shown (-1 before, or with fewer than two).
  int shownIcon() const { return shownIcon_; }
  // The choice of icon from now on follows `seed` (tests).
  static void SeedIconChoice(uint64_t seed);

  void OnWake() override;
  void OnStart() override;

 private:
  int shownIcon_ = -1;
  void OnClick();
};

}  // namespace kytheon::util
