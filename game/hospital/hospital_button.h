#pragma once
// HospitalButton: a platform button with nothing of its own; the main page's
// hospital buttons carry it.
#include "engine/ui/selectable.h"

namespace game {

class HospitalButton : public engine::Named<HospitalButton, engine::Button> {};

}  // namespace game
