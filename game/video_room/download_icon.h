#pragma once
// DownloadIcon: on a cinema list entry, fetches the content group named
// after the entry's episode (AddressableManager) when the entry starts, with
// a progress bar that hides once the group is on the device. Whether a group
// has arrived is known per key, so one episode's arrival or failure never
// decides another's.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace game {

class DownloadIcon : public engine::Named<DownloadIcon> {
 public:
  engine::Ref<engine::Image> m_downloadBar;
  engine::Ref<engine::SceneObject> downloadObj;

  // The group key of an episode: the bare name, or for names containing
  // "video" the name, the screen form and an empty part joined by "_".
  static std::string KeyOf(const std::string& videoName);
  // Groups known to be on the device, by key.
  static std::map<std::string, bool> m_isVaildBundle;

  void OnStart() override;

 private:
  void OnProgress(float p);
  void OnDownloaded(bool);
  void OnFailure(const std::string& message, int code);
  std::string key_;
};

}  // namespace game
