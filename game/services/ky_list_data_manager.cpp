/*
 * Builds resource paths and settings keys from the current activityName and contentsName, and
 * records the scene index of each content. The two names are shared static state, read afresh on
 * every call, so they must be set before the paths or records of a content are used. Writes go
 * through StoreAndSave(), which saves the settings at once.
 */
#include "game/services/ky_list_data_manager.h"

#include "engine/core/stored_settings.h"

namespace kytheon::util {

std::string KyListDataManager::activityName;
std::string KyListDataManager::contentsName;

namespace {
// With "games" and "teeth" the index key is "games_teeth_index". While both names are empty it is
// "__index", one record shared by whatever runs without names.
std::string ContentsKey(const char* suffix) {
  return KyListDataManager::activityName + "_" + KyListDataManager::contentsName + suffix;
}

void StoreAndSave(const std::string& key, int value) {
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  settings.SetInt(key, value);
  settings.Save();
}
}  // namespace

int KyListDataManager::nContentsIndex() { return engine::StoredSettings::Get().GetInt(ContentsKey("_index"), 0); }

void KyListDataManager::SetContentsIndex(int index) { StoreAndSave(ContentsKey("_index"), index); }

std::string KyListDataManager::GetResourceCommonBasePath(const std::string& type) { return "_common/" + type + "/"; }

std::string KyListDataManager::GetActivityResourceCommonBasePath(const std::string& type) {
  return "gamescenes/" + activityName + "/_common/" + type + "/";
}

std::string KyListDataManager::GetResourcePath(const std::string& type) {
  return "gamescenes/" + activityName + "/" + type + "/";
}

std::string KyListDataManager::GetResourceContentsPath(const std::string& type) {
  return "gamescenes/" + activityName + "/" + contentsName + "/" + type + "/";
}

std::string KyListDataManager::GetCommonPopupPath(const std::string& type) { return "_common/_ui/popup/" + type + "/"; }

bool KyListDataManager::IsGameFirstRun() {
  // The flag is stored inverted, so a key that was never written reads 0 and means a first run.
  return engine::StoredSettings::Get().GetInt(ContentsKey("_firstrun"), 0) == 0;
}

void KyListDataManager::SetGameFirstRun() { StoreAndSave(ContentsKey("_firstrun"), 1); }

std::map<std::string, int>& KySceneNavigationContainer::Dictionary() {
  static std::map<std::string, int> scenes;
  return scenes;
}

void KySceneNavigationContainer::Excute(const std::string& contentsID, int sceneIndex) {
  // A later call for the same id replaces the index. The map starts empty in each run and is not
  // filled from the stored values here.
  Dictionary()[contentsID] = sceneIndex;
  StoreAndSave("SceneIndex_" + contentsID, sceneIndex);
}

}  // namespace kytheon::util
