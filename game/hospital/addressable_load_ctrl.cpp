/*
 * Ties one content download to a button and its progress bar. Enabling the component starts the
 * download once, on a host object made for it; two callbacks then bring progress and completion
 * back here. The callbacks hold a reference that they check on each call, so a report that comes
 * after this component is gone does nothing.
 */
#include "game/hospital/addressable_load_ctrl.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"
#include "game/base/routine_host.h"
#include "game/ui/custom_btn_event.h"
#include "game/ui/game_mgr.h"

ENGINE_COMPONENT(game::AddressableLoadCtrl) {
  using game::AddressableLoadCtrl;
  type.Field("progressObj", &AddressableLoadCtrl::progressObj)
      .Field("progressImg", &AddressableLoadCtrl::progressImg)
      .Field("key", &AddressableLoadCtrl::key)
      .Field("customBtn_Event", &AddressableLoadCtrl::customBtn_Event);
}

namespace game {

void AddressableLoadCtrl::OnEnabled() {
  // Being hidden and shown again must not start a second download.
  if (started_) return;
  GameMgr* flow = GameMgr::Instance();
  // Leaving before started_ is set lets a later enable try again.
  if (!flow) return;
  started_ = true;
  engine::Ref<AddressableLoadCtrl> self(this);
  auto* host = engine::SceneObject::Create("AddressableLoad_" + key)->Add<RoutineHost>();
  download_ = host->DestroyWhenComplete(flow->DownloadGroup(
                                            key,
                                            [self](float p) {
                                              if (AddressableLoadCtrl* c = self.get()) c->OnProgress(p);
                                            },
                                            [self] {
                                              if (AddressableLoadCtrl* c = self.get()) c->OnComplete();
                                            }),
                                        false);
}

void AddressableLoadCtrl::OnProgress(float p) {
  if (CustomBtn_Event* b = customBtn_Event.get()) b->SetBtnEnable(false);
  if (engine::SceneObject* bar = progressObj.get()) bar->SetActive(true);
  // A report of 0.02 shows 0.1; one of 0.6 shows 0.6.
  if (engine::Image* img = progressImg.get()) img->fillAmount = std::max(p, kMinFill);
}

void AddressableLoadCtrl::OnComplete() {
  if (CustomBtn_Event* b = customBtn_Event.get()) b->SetBtnEnable(true);
  if (engine::SceneObject* bar = progressObj.get()) bar->SetActive(false);
}

}  // namespace game
