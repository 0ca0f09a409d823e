/*
 * Derives the app's folder paths from the engine's data paths and creates folders and files on
 * demand. OnGetFile relies on OnGetDirectory for the parent folder, and both return true at once
 * when their target already exists.
 */
#include "game/base/path_mgr.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace game {

std::string PathMgr::GetPersPath() { return engine::Application::persistentDataPath(); }
std::string PathMgr::GetAppPath() { return engine::Application::persistentDataPath(); }
std::string PathMgr::GetResPath() { return GetAppPath() + "/Resources"; }
std::string PathMgr::GetSteamingPath() { return "jar:file://" + engine::Application::dataPath() + "!/assets/"; }

bool PathMgr::OnGetDirectory(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path)) {
    engine::Log::Error("Couldn't create the folder " + path + ": " + ec.message());
    return false;
  }
  return true;
}

bool PathMgr::OnGetFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return true;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // Opening a file for output doesn't create folders, so the parent must exist first; a bare name
  // such as "a.txt" has an empty parent and skips this.
  if (!parent.empty() && !OnGetDirectory(parent.string())) return false;
  // Opening for append creates the file without ever truncating one that
  // appeared in the meantime.
  std::ofstream file(path, std::ios::app | std::ios::binary);
  if (!file) {
    engine::Log::Error("Couldn't create the file " + path);
    return false;
  }
  return true;
}

std::string PathMgr::Analyse_GetList() {
  std::string path = GetPersPath() + "/analyse.txt";
  // A failure is only logged here; the path is returned either way.
  OnGetFile(path);
  return path;
}

}  // namespace game
