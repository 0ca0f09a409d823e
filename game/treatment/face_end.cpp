/*
 * Registers a marker component that has no fields to load.
 */
#include "game/treatment/face_end.h"

#include "engine/prefab/type_registry.h"

ENGINE_COMPONENT(game::FaceEnd) {}
