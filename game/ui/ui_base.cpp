/*
 * Registers the common page component with the engine, without any fields.
 */
#include "game/ui/ui_base.h"

#include "engine/prefab/type_registry.h"

ENGINE_COMPONENT(game::UIBase) {}
