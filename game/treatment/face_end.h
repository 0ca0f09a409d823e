#pragma once
// FaceEnd: an empty marker component; patients find objects by it.
#include "engine/core/component.h"

namespace game {

class FaceEnd : public engine::Named<FaceEnd> {};

}  // namespace game
