/*
 * Answers questions about the machine from environment variables and small system files, and hands
 * links to a launcher. Overrides, screen density and launcher sit in one static state: the
 * country, language and density getters try it first and then fall back, and the setters turn
 * unusable input into "not set". DetectAppInstalledAndOpen first scans the desktop entries for a
 * handler, then goes through OpenURL, which checks the link and headless mode before anything is
 * started. The parsers take plain strings, so they work without the files or variables the getters
 * read.
 */
#include "game/services/ky_native_manager.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/services/ky_setting_app_info.h"

// POSIX leaves this declaration to the program. SpawnXdgOpen passes it on so that the child gets
// the game's own environment.
extern char** environ;

namespace kytheon::util {
namespace {

// Empty strings, a zero dpi and an empty launcher all mean "not set"; the getters and OpenURL test
// for exactly these values.
struct NativeState {
  std::string country;
  std::string language;
  float dpi = 0;
  KyNativeManager::Launcher launcher;
};

NativeState& Native() {
  static NativeState state;
  return state;
}

// The cast matters: std::tolower is undefined for a negative char, which bytes of UTF-8 text can
// be.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returns at most `limit` bytes, and "" for a file that can't be opened, so callers can't tell a
// missing file from an empty one.
std::string ReadSmallFile(const std::string& path, size_t limit = 64 * 1024) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::string text(limit, '\0');
  in.read(text.data(), std::streamsize(limit));
  // A file shorter than `limit` makes read() set the fail bit, yet its bytes are there; gcount()
  // says how many, and the zero padding is cut off.
  text.resize(size_t(in.gcount()));
  return text;
}

// The first variable that is set and not empty decides alone. With LC_ALL=C and LANG=ko_KR.UTF-8
// the result is "C", and LANG is not looked at.
std::string FirstLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "";
}

// The folders desktop entries are found in, most personal first.
std::vector<std::filesystem::path> ApplicationFolders() {
  std::vector<std::filesystem::path> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home && *home)
    folders.emplace_back(home);
  else if (const char* h = std::getenv("HOME"); h && *h)
    folders.push_back(std::filesystem::path(h) / ".local/share");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  std::stringstream in(list);
  for (std::string dir; std::getline(in, dir, ':');)
    if (!dir.empty()) folders.emplace_back(dir);
  // Done last so that it covers the personal and the shared folders alike: "/usr/share" becomes
  // "/usr/share/applications".
  for (auto& f : folders) f /= "applications";
  return folders;
}

// Whether a desktop entry's MimeType line lists the handler of `scheme`.
bool EntryHandles(const std::string& entry, const std::string& scheme) {
  // `scheme` must already be in lower case, as SchemeOf returns it, because only the entry's types
  // are lowered below. Whole types are compared, so a handler for "https" does not count for
  // "http".
  const std::string wanted = "x-scheme-handler/" + scheme;
  std::stringstream in(entry);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("MimeType=", 0) != 0) continue;
    std::stringstream types(line.substr(9));
    for (std::string type; std::getline(types, type, ';');) {
      while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.pop_back();
      if (Lower(type) == wanted) return true;
    }
  }
  return false;
}

}  // namespace

std::string KyNativeManager::NormaliseCountry(const std::string& code) {
  if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
      !std::isalpha(static_cast<unsigned char>(code[1])))
    return "";
  return {char(std::toupper(static_cast<unsigned char>(code[0]))),
          char(std::toupper(static_cast<unsigned char>(code[1])))};
}

// For "ko_KR.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters, "KR",
// are taken. A region that is not two letters, as in "es_419", gives "".
std::string KyNativeManager::CountryOfLocale(const std::string& locale) {
  const size_t underscore = locale.find('_');
  if (underscore == std::string::npos) return "";
  const size_t end = locale.find_first_of(".@", underscore);
  return NormaliseCountry(
      locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1));
}

// A code that is not two letters is stored as "", which clears the override rather than keeping
// the previous one.
void KyNativeManager::SetCountryOverride(const std::string& code) { Native().country = NormaliseCountry(code); }

std::string KyNativeManager::GetCountryCodeFromNative() {
  if (!Native().country.empty()) return Native().country;
  return CountryOfLocale(FirstLocale());
}

// Three-letter codes pass too: "fil_PH" gives "fil". "C.UTF-8" is cut to "c" and "POSIX" has five
// letters, so both fail the length check.
std::string KyNativeManager::LanguageOfLocale(const std::string& locale) {
  const std::string code = Lower(locale.substr(0, locale.find_first_of("_.@")));
  if (code.size() < 2 || code.size() > 3) return "";
  for (char c : code)
    if (c < 'a' || c > 'z') return "";
  return code;
}

// Goes through the locale parser, so "ko_KR" is taken as "ko"; input it rejects clears the
// override.
void KyNativeManager::SetLanguageOverride(const std::string& code) { Native().language = LanguageOfLocale(code); }

std::string KyNativeManager::GetLanguageCodeFromNative() {
  if (!Native().language.empty()) return Native().language;
  return LanguageOfLocale(FirstLocale());
}

std::string KyNativeManager::OsVersionOf(const std::string& osRelease) {
  std::stringstream in(osRelease);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VERSION_ID=", 0) != 0) continue;
    std::string v = line.substr(11);
    // Quotes are dropped only as a matching pair: "12" in double quotes is four characters, and
    // substr(1, 2) leaves 12. The size check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    return v;
  }
  return "";
}

std::string KyNativeManager::GetOsVersion() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"})
    if (std::string v = OsVersionOf(ReadSmallFile(file)); !v.empty()) return v;
  utsname u{};
  return uname(&u) == 0 ? u.release : "";
}

std::string KyNativeManager::GetDeviceModel() {
  // The product name is what the maker calls the model, like a phone's;
  // the serial and board ids beside it are never read.
  std::string name = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name", 128);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  // Trailing white space had to go first, since the line break that ends the file's text is itself
  // a control character and would reject a good name.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f)
      return engine::Application::deviceModel();
  return name.empty() ? engine::Application::deviceModel() : name;
}

float KyNativeManager::GetScreenDpi() { return Native().dpi > 0 ? Native().dpi : kDefaultDpi; }

// Negative values and NaN fail the comparison and are stored as 0, so GetScreenDpi returns
// kDefaultDpi for them.
void KyNativeManager::SetScreenDpi(float dpi) { Native().dpi = dpi > 0 ? dpi : 0; }

bool KyNativeManager::DetectAppInstalled(const std::string& urlscheme) {
  const std::string scheme = SchemeOf(urlscheme);
  if (scheme.empty()) return false;
  // `scheme` is not empty here, so an app without a scheme of its own can't match by accident.
  if (scheme == Lower(KySettingAppInfomation::Instance().AppURLScheme)) return true;
  namespace fs = std::filesystem;
  for (const fs::path& folder : ApplicationFolders()) {
    std::error_code ec;
    // A folder that doesn't exist sets `ec`, which ends this loop at once, and the search moves on
    // to the next folder. The error-code overloads report such failures without throwing.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // Entries directly in the folder have depth 0, so files down to depth 4 are read and folders
      // found there are not entered. This has to stand before the `continue`, which skips ordinary
      // folders.
      if (it.depth() > 3) it.disable_recursion_pending();
      if (it->path().extension() != ".desktop" || !it->is_regular_file(ec)) continue;
      if (EntryHandles(ReadSmallFile(it->path().string()), scheme)) return true;
    }
  }
  return false;
}

bool KyNativeManager::DetectAppInstalledAndOpen(const std::string& urlscheme) {
  if (!DetectAppInstalled(urlscheme)) {
    engine::Log::Info("Nothing on this desktop opens " + SchemeOf(urlscheme) + " links");
    return false;
  }
  // A bare scheme such as "mailto" can pass the detection, but OpenURL refuses it because
  // IsValidURL wants a colon.
  return OpenURL(urlscheme);
}

bool KyNativeManager::OpenURL(const std::string& url) {
  // Checked before everything else, so a malformed link reaches neither a launcher nor the log,
  // where the later messages print the link.
  if (!IsValidURL(url)) {
    engine::Log::Warning("A link that is not well formed is not opened");
    return false;
  }
  if (engine::Application::headless()) {
    engine::Log::Info("Headless: not opening " + url);
    return false;
  }
  const Launcher& launch = Native().launcher;
  const bool started = launch ? launch(url) : SpawnXdgOpen(url);
  if (!started) engine::Log::Warning("Could not open " + url);
  return started;
}

bool KyNativeManager::SpawnXdgOpen(const std::string& url) {
  std::string program = "xdg-open";
  // argv takes writable char pointers, hence the copies. The link is one argument of its own, so
  // characters special to a shell have no meaning in it.
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reaped when it ends, without holding the game up.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  // True means that the process was started; whether xdg-open then managed to open the link is not
  // reported.
  return true;
}

void KyNativeManager::SetLauncher(Launcher launcher) { Native().launcher = std::move(launcher); }

void KyNativeManager::ResetForTests() { Native() = NativeState{}; }

}  // namespace kytheon::util
