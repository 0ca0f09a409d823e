/*
 * Keeps process-wide application settings in one shared state object, which the static getters and
 * setters read and write directly. Setters only store the value, so code that depends on a setting
 * has to read it back. OpenLink uses the same state: it checks a link against the allowed schemes,
 * records it, then hands it to the opener if one is set. Nothing here takes a lock.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
struct AppState {
  std::string persistent = "data";
  std::string data = ".";
  std::string version = "1.0.0";
  SystemLanguage language = SystemLanguage::English;
  Platform platform = Platform::Desktop;
  bool headless = false;
  int targetFrameRate = 60;
  int vSyncCount = 1;
  bool keepScreenOn = false;
  std::set<std::string> schemes{"https", "http", "mailto", "market"};
  std::vector<std::string> opened;
  std::function<bool(const std::string&)> opener;
};
// Built on the first call, so it also works from other files' static initialisers.
AppState& S() {
  static AppState s;
  return s;
}
}  // namespace

std::string Application::persistentDataPath() { return S().persistent; }
void Application::SetPersistentDataPath(std::string path) { S().persistent = std::move(path); }
std::string Application::dataPath() { return S().data; }
void Application::SetDataPath(std::string path) { S().data = std::move(path); }
std::string Application::version() { return S().version; }
void Application::SetVersion(std::string v) { S().version = std::move(v); }
SystemLanguage Application::systemLanguage() { return S().language; }
void Application::SetSystemLanguage(SystemLanguage l) { S().language = l; }
Platform Application::platform() { return S().platform; }
void Application::SetPlatform(Platform p) { S().platform = p; }
std::string Application::deviceModel() { return "Desktop"; }
bool Application::headless() { return S().headless; }
void Application::SetHeadless(bool h) { S().headless = h; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
int Application::vSyncCount() { return S().vSyncCount; }
void Application::SetVSyncCount(int n) { S().vSyncCount = n; }
bool Application::keepScreenOn() { return S().keepScreenOn; }
void Application::SetKeepScreenOn(bool on) { S().keepScreenOn = on; }

void Application::Quit() {
  // Without a current runtime this does nothing.
  if (Runtime* rt = Runtime::Current()) rt->Quit();
}

bool Application::OpenLink(const std::string& url) {
  size_t colon = url.find(':');
  std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  bool wellFormed = !scheme.empty() && std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
  if (!wellFormed || !S().schemes.count(scheme) ||
      std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    Log::Warning("Refused to open a link with scheme '" + scheme + "'");
    return false;
  }
  // Recorded before the opener runs, so a link the opener rejects is still listed.
  S().opened.push_back(url);
  Log::Info("Open link: " + url);
  // When headless or without an opener, an accepted link counts as opened.
  if (S().opener && !S().headless) return S().opener(url);
  return true;
}

// Replaces the whole set. Entries must be lower-case to match.
void Application::SetAllowedLinkSchemes(std::set<std::string> schemes) { S().schemes = std::move(schemes); }
const std::vector<std::string>& Application::openedLinks() { return S().opened; }
void Application::SetLinkOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }
void Application::ResetForTests() { S() = AppState{}; }

}  // namespace engine
