/*
 * Holds the state the cinema list and the video player share: the current episode id, kept in
 * memory only, and the end-of-video mode, kept in the stored settings. The list sets the id, the
 * player steps it through the play list and reads the mode when an episode ends.
 */
#include "game/video_room/video_play_info.h"

#include <algorithm>

#include "engine/core/stored_settings.h"
#include "engine/prefab/type_registry.h"

ENGINE_COMPONENT(game::VideoInfo) {
  type.Field("VideoName", &game::VideoInfo::VideoName).Field("VideoIndex", &game::VideoInfo::VideoIndex);
}

ENGINE_ENUM(game::VideoPlayerMode) {
  using game::VideoPlayerMode;
  type.Value("Loop", VideoPlayerMode::Loop)
      .Value("NextPlay", VideoPlayerMode::NextPlay)
      .Value("Quit", VideoPlayerMode::Quit)
      .Value("Pause", VideoPlayerMode::Pause);
}

namespace game {

// Starts as NextPlay without reading the settings; CurrentPlayerMode gives the stored mode.
VideoPlayerMode VideoPlayerSettingInfo::s_playerMode = VideoPlayerMode::NextPlay;
std::vector<std::function<void(VideoPlayerMode)>> VideoPlayerSettingInfo::OnChangePlayerMode;

VideoPlayerMode VideoPlayerSettingInfo::CurrentPlayerMode() {
  const int stored = engine::StoredSettings::Get().GetInt(PLAYER_MODE_KEY, int(VideoPlayerMode::NextPlay));
  // A damaged value plays on, as a fresh install does.
  if (stored < int(VideoPlayerMode::Loop) || stored > int(VideoPlayerMode::Pause)) return VideoPlayerMode::NextPlay;
  return VideoPlayerMode(stored);
}

void VideoPlayerSettingInfo::SetCurrentPlayerMode(VideoPlayerMode mode) {
  s_playerMode = mode;
  // Loops over a copy, so a listener may add or remove listeners while it is called. They run
  // before the mode is stored, so CurrentPlayerMode may still give them the old one.
  for (const auto& listener : std::vector(OnChangePlayerMode)) listener(mode);
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  settings.SetInt(PLAYER_MODE_KEY, int(mode));
  settings.Save();
}

const std::vector<std::string> VideoPlayInfo::s_lstVideoIDs = {"brushing_song", "sugar_bugs", "dentist_visit",
                                                               "floss_friends", "crunchy_snacks"};
std::string VideoPlayInfo::s_playVideoId;

std::string VideoPlayInfo::SetNextPlayID(bool isPrev) {
  const auto& ids = s_lstVideoIDs;
  const auto it = std::find(ids.begin(), ids.end(), s_playVideoId);
  // An unknown id counts as -1: next gives 0, the first episode; previous gives -2, which wraps to
  // 4, the last. From index 4, next gives 5 and wraps to 0.
  int index = it == ids.end() ? -1 : int(it - ids.begin());
  index += isPrev ? -1 : 1;
  if (index >= int(ids.size())) index = 0;
  if (index < 0) index = int(ids.size()) - 1;
  s_playVideoId = ids[size_t(index)];
  return s_playVideoId;
}

bool VideoPlayInfo::IsEpisode(const std::string& id) {
  return std::find(s_lstVideoIDs.begin(), s_lstVideoIDs.end(), id) != s_lstVideoIDs.end();
}

}  // namespace game
