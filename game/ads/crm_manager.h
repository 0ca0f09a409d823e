#pragma once
// CRMManager: the cross-promotion banner, advertising one of our other apps.
// Its object has one child per promotable app, in the order of `btnNameList`;
// the remote-configuration text "vesta_crm_value" ("flag#app#link") chooses
// which child shows and where its button leads:
//
//   - fewer than three fields: no child shows;
//   - otherwise `btn_name` = the second field in lower case, `btn_link` = the
//     third; the child at btn_name's position shows (the first child, with a
//     warning, when the name is not in the list).
//
// A tap raises "CRMManagerOnBtnClick" (the child's button): the analytics
// event "dentist_tap" (target = btn_name), then the parental gate; only when
// a grown-up passes it, "dentist_kidslock" and the link opens.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class CRMManager : public engine::Named<CRMManager> {
 public:
  // The last CRMManager woken.
  static inline engine::Ref<CRMManager> instance;

  // The short names of the apps the children promote, child by child.
  static std::vector<std::string> DefaultBtnNameList();

  std::string btn_name;
  std::string btn_link;
  std::vector<std::string> btnNameList = DefaultBtnNameList();

  // The child shown, or -1.
  int shownIndex() const { return shownIndex_; }

  void OnWake() override;
  void OnStart() override;
  // "CRMManagerOnBtnClick" handler.
  void OnBtnClick();

 private:
  void ShowPromotion(const std::string& configValue);
  int shownIndex_ = -1;
};

}  // namespace game
