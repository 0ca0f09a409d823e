#pragma once
// PathMgr: the app's folders, and making sure a folder or file exists before
// it is written to.
#include <string>

namespace game {

class PathMgr {
 public:
  // The app's persistent data folder (both names give the same folder).
  static std::string GetPersPath();
  static std::string GetAppPath();
  // GetAppPath() + "/Resources".
  static std::string GetResPath();
  // "jar:file://" + the app's data path + "!/assets/": where an Android
  // package keeps its streaming assets.
  static std::string GetSteamingPath();
  // Creates the folder (and its parents) when missing. False (logged) when it
  // can't be made.
  static bool OnGetDirectory(const std::string& path);
  // Creates an empty file when missing; an existing file is left untouched.
  // Missing parent folders are made too. False (logged) on failure.
  static bool OnGetFile(const std::string& path);
  // persistent data folder + "/analyse.txt", created empty when missing: the
  // event log's offline store.
  static std::string Analyse_GetList();
};

}  // namespace game
