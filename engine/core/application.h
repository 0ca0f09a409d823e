#pragma once
// What the game may ask of the device it runs on: folders, version, language,
// frame pacing, links and quitting. The main program fills it in at start-up.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Device language numbers as the stored "CurLanguage" setting keeps them.
enum class SystemLanguage : int {
  Chinese = 6,
  English = 10,
  Japanese = 22,
  Korean = 23,
  Hindi = 42,  // a language the game has no contents for
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 43,
};

enum class Platform { Desktop, Android, IOS };

class Application {
 public:
  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // Read-only data shipped with the game (assets and the asset build's output).
  static std::string dataPath();
  static void SetDataPath(std::string path);
  static std::string version();
  static void SetVersion(std::string v);
  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage l);
  static Platform platform();
  static void SetPlatform(Platform p);
  static std::string deviceModel();
  static bool headless();
  static void SetHeadless(bool h);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int vSyncCount();
  static void SetVSyncCount(int n);
  static bool keepScreenOn();
  static void SetKeepScreenOn(bool on);

  // Ends the run: quit notifications, then the main loop stops.
  static void Quit();

  // Opens a link in the system's browser or store when its scheme is allowed
  // (https, http, mailto, market by default); anything else is refused and logged.
  static bool OpenLink(const std::string& url);
  static void SetAllowedLinkSchemes(std::set<std::string> schemes);
  // Links opened so far (the headless run records instead of opening).
  static const std::vector<std::string>& openedLinks();
  // How a link is really opened (the window installs one); tests leave it unset.
  static void SetLinkOpener(std::function<bool(const std::string&)> opener);
  static void ResetForTests();
};

}  // namespace engine
