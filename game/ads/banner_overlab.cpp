/*
 * Registers the marker component without fields, as it holds no data.
 */
#include "game/ads/banner_overlab.h"

#include "engine/prefab/type_registry.h"

ENGINE_COMPONENT(game::BannerOverlab) {}
