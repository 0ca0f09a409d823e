// Engine controls the video room's pages use, registered for content.
#include "engine/prefab/type_registry.h"
#include "engine/ui/slider.h"

// The quoted names are what content refers to. They are kept apart from the C++ names, so renaming
// an enumerator leaves them as they are.
ENGINE_ENUM(engine::SliderDirection) {
  using engine::SliderDirection;
  type.Value("LeftToRight", SliderDirection::LeftToRight)
      .Value("RightToLeft", SliderDirection::RightToLeft)
      .Value("BottomToTop", SliderDirection::BottomToTop)
      .Value("TopToBottom", SliderDirection::TopToBottom);
}

// Slider's own fields sit on top of whatever Selectable registers, which the Base call brings in.
ENGINE_COMPONENT(engine::Slider) {
  using engine::Slider;
  type.Base<engine::Selectable>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers);
}
