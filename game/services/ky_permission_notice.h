#pragma once
// KyPermissionNotice: the access-permission notice shown once to players in
// Korea before the game: an icon row for each permission the app requires,
// and one for those it uses optionally, with one confirm button. Game time
// stands still while it is up. Confirming stores "permissionNotice" = 1.
//
//   KyPermissionNotice::Show([] { /* go on to the game */ });
//
// `onDone` runs exactly once: at once outside Korea, when the notice was
// confirmed on an earlier start, when it cannot be made, or when the
// settings list no permission at all; otherwise when it is confirmed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/selectable.h"

namespace kytheon::util {

// The permissions of the kit's settings, by bit number.
enum class KyPermissionBit { Internet = 0, NetworkState = 1, Camera = 2, Record = 3, WriteExternal = 4 };

class KyPermissionNotice : public engine::Named<KyPermissionNotice> {
 public:
  static constexpr const char* kTemplate = "Permission/PermissionCanvas";
  static constexpr const char* kStoredKey = "permissionNotice";
  static constexpr const char* kIconFolder = "Permission/Images/";
  static constexpr float kListHeight = 30;
  static constexpr float kRowHeight = 221;
  static const std::vector<std::string> lstPermissionImage;

  int nRequire = 0;
  int nOptional = 0;
  int nPermissionCount = 0;
  engine::Ref<engine::SceneObject> contents;
  engine::Ref<engine::SceneObject> requiredList;
  engine::Ref<engine::SceneObject> optionalList;
  engine::Ref<engine::SceneObject> noticeImage;
  engine::Ref<engine::SceneObject> noticeText;
  engine::Ref<engine::Button> button;

  // The notice for this device (see above); the notice made, or nullptr.
  static KyPermissionNotice* Show(std::function<void()> onDone);
  // The masks the kit's settings give (bit order of KyPermissionBit).
  static int RequiredMask();
  static int OptionalMask();

  // The drag threshold while the notice shows: half a centimetre at `dpi`
  // dots per inch, in whole pixels.
  static float DragThresholdFor(float dpi);

  // Adds a row per set bit under `root`; the height it took.
  float SettingPermission(engine::SceneObject* root, int mask);
  void OnClickConfirm();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::function<void()> onDone_;
  bool timeStopped_ = false;
  // The event system's drag threshold before the notice changed it (< 0: unchanged).
  float savedDragThreshold_ = -1;
  void Done();
  void RestoreInput();
};

}  // namespace kytheon::util
