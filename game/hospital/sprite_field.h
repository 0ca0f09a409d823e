#pragma once
// Sprite fields in content are the engine's (kept here for the pages and
// patients that include this path).
#include "engine/assets/sprite_field.h"
