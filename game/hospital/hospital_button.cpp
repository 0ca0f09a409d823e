/*
 * Registers the button type for prefabs, without fields of its own.
 */
#include "game/hospital/hospital_button.h"

#include "engine/prefab/type_registry.h"

ENGINE_COMPONENT(game::HospitalButton) {}
