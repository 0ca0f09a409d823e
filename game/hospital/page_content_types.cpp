// SEAM: content names for the engine types the treatment room and the video
// pages use beyond those the engine names itself (engine/assets): the sound
// source and the layout groups. Until the engine registers them, this file
// names them under their class names, with fields named like their members.
// It goes away, unchanged in content, when the engine does this.
#include "engine/audio/sound_source.h"
#include "engine/prefab/type_registry.h"
#include "engine/ui/layout_group.h"

ENGINE_ENUM(engine::LayoutAlignment) {
  using engine::LayoutAlignment;
  type.Value("UpperLeft", LayoutAlignment::UpperLeft)
      .Value("UpperCenter", LayoutAlignment::UpperCenter)
      .Value("UpperRight", LayoutAlignment::UpperRight)
      .Value("MiddleLeft", LayoutAlignment::MiddleLeft)
      .Value("MiddleCenter", LayoutAlignment::MiddleCenter)
      .Value("MiddleRight", LayoutAlignment::MiddleRight)
      .Value("LowerLeft", LayoutAlignment::LowerLeft)
      .Value("LowerCenter", LayoutAlignment::LowerCenter)
      .Value("LowerRight", LayoutAlignment::LowerRight);
}
ENGINE_RECORD(engine::LayoutPadding) {
  using engine::LayoutPadding;
  type.Field("left", &LayoutPadding::left)
      .Field("right", &LayoutPadding::right)
      .Field("top", &LayoutPadding::top)
      .Field("bottom", &LayoutPadding::bottom);
}

ENGINE_COMPONENT(engine::SoundSource) {}
ENGINE_COMPONENT(engine::LinearLayoutGroup) {
  using engine::LinearLayoutGroup;
  type.Field("padding", &LinearLayoutGroup::padding)
      .Field("spacing", &LinearLayoutGroup::spacing)
      .Field("childAlignment", &LinearLayoutGroup::childAlignment)
      .Field("controlChildWidth", &LinearLayoutGroup::controlChildWidth)
      .Field("controlChildHeight", &LinearLayoutGroup::controlChildHeight)
      .Field("expandChildWidth", &LinearLayoutGroup::expandChildWidth)
      .Field("expandChildHeight", &LinearLayoutGroup::expandChildHeight)
      .Field("reverseOrder", &LinearLayoutGroup::reverseOrder)
      .Field("fitToContent", &LinearLayoutGroup::fitToContent);
}
ENGINE_COMPONENT(engine::VerticalLayoutGroup) { type.Base<engine::LinearLayoutGroup>(); }
ENGINE_COMPONENT(engine::HorizontalLayoutGroup) { type.Base<engine::LinearLayoutGroup>(); }
