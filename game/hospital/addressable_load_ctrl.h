#pragma once
// AddressableLoadCtrl: a button whose content must be downloaded before it
// may be used. The first time it is shown it fetches the content group `key`
// (GameMgr::DownloadGroup on a RoutineHost of its own). While the download
// runs the button is disabled and a progress bar shows at least a tenth;
// when it completes the button is enabled and the bar hidden. A group already
// on the device completes at once; a failed download leaves the button
// disabled with its bar where it was.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace game {

class CustomBtn_Event;

class AddressableLoadCtrl : public engine::Named<AddressableLoadCtrl> {
 public:
  // The least fill the bar shows once a download reports progress.
  static constexpr float kMinFill = 0.1f;

  engine::Ref<engine::SceneObject> progressObj;
  // Its fill shows the progress.
  engine::Ref<engine::Image> progressImg;
  // The downloadable content group.
  std::string key;
  engine::Ref<CustomBtn_Event> customBtn_Event;

  void OnEnabled() override;

  // The download's reports, as DownloadGroup calls them.
  void OnProgress(float p);
  void OnComplete();
  bool downloadStarted() const { return started_; }

 private:
  bool started_ = false;
  engine::RoutineHandle download_;
};

}  // namespace game
