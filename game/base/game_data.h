#pragma once
// GameData: the run-time state of the game that is not owned by one page —
// the chosen language, the home-button click counter of the interstitial ad,
// the number of patients clicked, and a few flags.
//
// The chosen language is stored under "CurLanguage" (an int of the
// system-language numbering) and read back through GetCurLanguage().
#include <string>

#include "engine/core/application.h"
#include "game/base/singleton.h"

namespace game {

class GameData : public Singleton<GameData> {
 public:
  // Language chosen for voices, videos and texts; the device's at start.
  engine::SystemLanguage defaltLanguage = engine::Application::systemLanguage();
  // Home-button clicks since the last interstitial ad.
  int curClickHomeBtnCount = 0;
  // Patients clicked in the consultation rooms since start.
  int clickPeopleCount = 0;
  // The last ChangeLanguage picked another language (the cinema panel clears it).
  bool isChangeLanguage = false;
  // A settings popup is open over the main page.
  bool isOpenPop = false;
  // Set by the intro scene.
  bool isFirstLogin = false;
  // An interstitial ad triggered by the home-button counter has just been shown.
  bool isSetCurClickHomeBtnCount = false;

  // The stored "CurLanguage" when there is one; otherwise the device's
  // language, with the three Chinese values folded into Chinese (6). Needs no
  // instance, so language codes can be asked for at any time.
  static engine::SystemLanguage GetCurLanguage();
  // Makes `language` the chosen one (isChangeLanguage tells whether it
  // differs from the previous choice), stores it and sends "ChangeLanguageEvent".
  void ChangeLanguage(engine::SystemLanguage language);
  // Stores defaltLanguage under "CurLanguage".
  void SaveCurLanguage();

  // Folder of a downloaded cartoon video: persistent data folder / "Videos" /
  // fileName / language code / "pad" (screen at most 16:9) or "phone".
  std::string PathVideo(const std::string& fileName) const;
};

}  // namespace game
