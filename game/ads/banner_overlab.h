#pragma once
// BannerOverlab: an empty marker component, one per run, that page assets
// place where the banner overlaps their art.
#include "game/base/singleton.h"

namespace game {

class BannerOverlab : public Singleton<BannerOverlab> {
 public:
  BannerOverlab() = default;
};

}  // namespace game
