#pragma once
// KyNativeManager: what the kit asks the device itself. On the desktop:
// - the country comes from `--country` when given, else from the locale of
//   the environment (LC_ALL, LC_MESSAGES, LANG: "ko_KR.UTF-8" is "KR");
// - the language from `--lang` when given, else from the locale ("ko");
// - the OS version is the distribution's release (VERSION_ID of
//   /etc/os-release), else the kernel's;
// - the model is the machine's product name (never a serial or machine id);
// - "is this app installed" asks the desktop entries in the XDG data
//   folders' applications for a handler of the link's scheme (files are
//   read, nothing is run); the game's own scheme always counts;
// - links open in the desktop's browser through `xdg-open`, started without a
//   shell, only for a well-formed link and never in a headless run.
#include <functional>
#include <string>

namespace kytheon::util {

class KyNativeManager {
 public:
  // The screen density of a run without a window.
  static constexpr float kDefaultDpi = 96.f;

  // The two-letter country code in upper case, or "".
  static std::string GetCountryCodeFromNative();
  // The country the program was told (`--country`); "" goes back to the locale.
  static void SetCountryOverride(const std::string& code);
  // The country of a locale name ("ko_KR.UTF-8" → "KR"); "" when it has none.
  static std::string CountryOfLocale(const std::string& locale);
  // A two-letter code in upper case, or "" when `code` is not two letters.
  static std::string NormaliseCountry(const std::string& code);

  // The two-letter language code in lower case ("ko"), or "".
  static std::string GetLanguageCodeFromNative();
  // The language the program was told (`--lang`); "" goes back to the locale.
  static void SetLanguageOverride(const std::string& code);
  // The language of a locale name ("ko_KR.UTF-8" → "ko"); "" for "C" and "POSIX".
  static std::string LanguageOfLocale(const std::string& locale);

  static std::string GetOsVersion();
  // VERSION_ID of an os-release text ("12", quotes dropped), else "".
  static std::string OsVersionOf(const std::string& osRelease);
  // The device's model for the kit's log.
  static std::string GetDeviceModel();
  // Dots per inch of the screen the game is shown on.
  static float GetScreenDpi();
  // The window's screen density (0 or less: back to the default).
  static void SetScreenDpi(float dpi);

  // Whether something on this desktop opens links of `urlscheme`'s scheme
  // ("scheme://..." or the bare scheme); false on any failure.
  static bool DetectAppInstalled(const std::string& urlscheme);
  // DetectAppInstalled, then opens the link; true when it was started.
  static bool DetectAppInstalledAndOpen(const std::string& urlscheme);
  // Opens a well-formed link through the launcher; false (and logged) for a
  // refused link, in a headless run, or when starting failed.
  static bool OpenURL(const std::string& url);
  // The scheme of a link in lower case ("" when it has none), or of a bare scheme.
  static std::string SchemeOf(const std::string& urlscheme);
  // A link safe to hand to the launcher: a scheme of letters, digits and
  // "+.-" starting with a letter, a ':' after it, no spaces or control
  // characters, and nothing a program could take for an option.
  static bool IsValidURL(const std::string& url);

  // How links are opened (posix_spawn of xdg-open unless set); tests record.
  using Launcher = std::function<bool(const std::string& url)>;
  static void SetLauncher(Launcher launcher);
  // Starts `xdg-open url` without a shell and without waiting for it.
  static bool SpawnXdgOpen(const std::string& url);

  // Tests: no overrides, the default density and launcher.
  static void ResetForTests();
};

}  // namespace kytheon::util
