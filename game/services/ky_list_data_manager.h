#pragma once
// The kit's content bookkeeping: resource paths of a game activity and its
// contents, their first-run and index records in the stored settings, and
// the scene each content was last left on (KySceneNavigationContainer).
// `activityName` and `contentsName` name the activity and content the paths
// and records are about; both start empty.
#include <map>
#include <string>

namespace kytheon::util {

struct ContentsNames {
  static constexpr const char* BUBBLETAP = "bubbletap";
  static constexpr const char* COLORING = "coloring";
  static constexpr const char* CARDFLIP = "cardflip";
  static constexpr const char* MUSICTAP = "musictap";
  static constexpr const char* RUNNING = "running";
  static constexpr const char* BREAD = "bread";
  static constexpr const char* TALKING = "talking";
  static constexpr const char* TEETH = "teeth";
};

struct ActivityNames {
  static constexpr const char* MAIN = "TempMain";
  static constexpr const char* GAMES = "games";
  static constexpr const char* VIDEO = "video";
  static constexpr const char* VIDEOZONE = "videozone";
  static constexpr const char* CAMERA = "camera";
};

struct ResourceTypes {
  static constexpr const char* IMAGES = "images";
  static constexpr const char* SOUND = "sounds";
  // The folder of object templates.
  static constexpr const char* PREFABS = "prefabs";
};

class KyListDataManager {
 public:
  static std::string activityName;
  static std::string contentsName;

  // The stored "<activity>_<contents>_index" (0 until written); writing saves at once.
  static int nContentsIndex();
  static void SetContentsIndex(int index);

  // "_common/<type>/"
  static std::string GetResourceCommonBasePath(const std::string& type);
  // "gamescenes/<activity>/_common/<type>/"
  static std::string GetActivityResourceCommonBasePath(const std::string& type);
  // "gamescenes/<activity>/<type>/"
  static std::string GetResourcePath(const std::string& type);
  // "gamescenes/<activity>/<contents>/<type>/"
  static std::string GetResourceContentsPath(const std::string& type);
  // "_common/_ui/popup/<type>/"
  static std::string GetCommonPopupPath(const std::string& type);

  // True until SetGameFirstRun: the stored "<activity>_<contents>_firstrun" is 0.
  static bool IsGameFirstRun();
  static void SetGameFirstRun();
};

class KySceneNavigationContainer {
 public:
  // Content id → the scene index it was left on.
  static std::map<std::string, int>& Dictionary();
  // Records `sceneIndex` for `contentsID`, here and as the stored
  // "SceneIndex_<id>", saved at once.
  static void Excute(const std::string& contentsID, int sceneIndex);
};

}  // namespace kytheon::util
