#pragma once
// The video room's shared state: the play list of the cartoon episodes and
// the one being watched (VideoPlayInfo), the stored end-of-video mode
// (VideoPlayerSettingInfo) and the entry component naming an episode of the
// cinema list (VideoInfo).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// What the player does when an episode ends.
enum class VideoPlayerMode { Loop = 0, NextPlay = 1, Quit = 2, Pause = 3 };

class VideoPlayerSettingInfo {
 public:
  // The stored-settings key of the mode (an int).
  static constexpr const char* PLAYER_MODE_KEY = "VideoPlayerMode";
  // The last mode set.
  static VideoPlayerMode s_playerMode;
  // Called with the new mode each time one is set.
  static std::vector<std::function<void(VideoPlayerMode)>> OnChangePlayerMode;
  // The stored mode; NextPlay when none (or no valid one) is stored.
  static VideoPlayerMode CurrentPlayerMode();
  // Remembers the mode, tells the listeners and stores it at once.
  static void SetCurrentPlayerMode(VideoPlayerMode mode);
};

class VideoPlayInfo {
 public:
  // The episodes in play order; an id is also the episode's folder and the
  // base of its file name (id + ".mp4").
  static const std::vector<std::string> s_lstVideoIDs;
  // The episode being watched; empty at start and whenever the cinema opens.
  static std::string s_playVideoId;
  static const std::string& PlayVideoId() { return s_playVideoId; }
  static void SetPlayVideoId(std::string id) { s_playVideoId = std::move(id); }
  // Moves to the previous or next episode, wrapping at both ends (no current
  // episode: next is the first, previous the last); returns the new id.
  static std::string SetNextPlayID(bool isPrev);
  // True for an id of the play list (the only names a local file may take).
  static bool IsEpisode(const std::string& id);
};

// Names the episode of one cinema list entry.
class VideoInfo : public engine::Named<VideoInfo> {
 public:
  std::string VideoName;   // the episode id
  std::string VideoIndex;  // analytics event logged when the entry is picked
};

}  // namespace game
