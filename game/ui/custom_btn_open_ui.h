#pragma once
// CustomBtn_OpenUI: the home button. A click raises its optional event,
// silences the voice and the effects, counts towards the interstitial ad of
// the home buttons (clicks towards the consultation room or the cinema panel
// may show one; clicks towards other pages count without showing; clicks
// towards the main page never count), and then changes page through the page
// manager (UIMgr::CustomOpenUI).
#include <string>

#include "game/ui/custom_btn.h"
#include "game/ui/ui_define.h"

namespace game {

class CustomBtn_OpenUI : public engine::Named<CustomBtn_OpenUI, CustomBtn> {
 public:
  std::string eventName;
  UIInfo uiName = UIInfo::None;

  engine::Routine Excute() override;
};

}  // namespace game
