/*
 * Starts one content group download per list entry, unless the group is already marked as present.
 * The key comes from the VideoInfo found among the entry's parents, and AddressableManager reports
 * back through three callbacks. Results go into a static map shared by the icons, so they outlast
 * the single entry.
 */
#include "game/video_room/download_icon.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/video_room/addressable_manager.h"
#include "game/video_room/down_load_video.h"
#include "game/video_room/video_play_info.h"

ENGINE_COMPONENT(game::DownloadIcon) {
  type.Field("m_downloadBar", &game::DownloadIcon::m_downloadBar)
      .Field("downloadObj", &game::DownloadIcon::downloadObj);
}

namespace game {

std::map<std::string, bool> DownloadIcon::m_isVaildBundle;

std::string DownloadIcon::KeyOf(const std::string& videoName) {
  if (videoName.find("video") == std::string::npos) return videoName;
  // "video3" on a pad screen becomes "video3_pad_"; the trailing underscore belongs to the key. A
  // name such as "brushing_song" is used unchanged.
  return videoName + "_" + DownLoadVideo::ScreenForm() + "_";
}

void DownloadIcon::OnStart() {
  if (engine::Image* bar = m_downloadBar.get()) bar->fillAmount = 0;
  if (engine::SceneObject* o = downloadObj.get()) o->SetActive(false);
  const VideoInfo* info = object()->FindInParents<VideoInfo>();
  if (!info) return;
  key_ = KeyOf(info->VideoName);
  if (key_ != info->VideoName) engine::Log::Info("video key : " + key_);
  // Looking up a new key inserts false, which reads as not present. A failed group is false as
  // well, so the next icon for it tries again.
  if (m_isVaildBundle[key_]) return;
  AddressableManager* manager = AddressableManager::Instance();
  if (!manager) return;
  if (engine::SceneObject* o = downloadObj.get()) o->SetActive(true);
  engine::Ref<DownloadIcon> self(this);
  // The callbacks need a key of their own, because key_ goes away with the icon.
  const std::string key = key_;
  manager->SetTask(
      key,
      [self, key](bool ok) {
        // The result is recorded before the icon is looked up, so it counts even if the entry was
        // destroyed during the download.
        m_isVaildBundle[key] = true;
        if (DownloadIcon* icon = self.get()) icon->OnDownloaded(ok);
      },
      [self, key](const std::string& message, int code) {
        m_isVaildBundle[key] = false;
        if (DownloadIcon* icon = self.get()) icon->OnFailure(message, code);
      },
      [self](float p) {
        if (DownloadIcon* icon = self.get()) icon->OnProgress(p);
      });
}

void DownloadIcon::OnProgress(float p) {
  if (engine::Image* bar = m_downloadBar.get()) bar->fillAmount = p;
}

// The argument is not needed: this event comes only after a successful operation.
void DownloadIcon::OnDownloaded(bool) {
  engine::Log::Info("[Download] bundle download");
  if (engine::SceneObject* o = downloadObj.get()) o->SetActive(false);
}

void DownloadIcon::OnFailure(const std::string& message, int code) {
  engine::Log::Warning("[Download] bundle download fail: " + message + " (" + std::to_string(code) + ")");
  // Nothing to wait for: the bar goes away rather than stand still over the entry.
  if (engine::SceneObject* o = downloadObj.get()) o->SetActive(false);
}

}  // namespace game
