#pragma once
// The home buttons' interstitial ad: every home-button click that leaves for
// another page counts in GameData::curClickHomeBtnCount; a click towards the
// consultation room or the cinema panel that brings the count to the
// remote-configuration value "return_trigger_ad_count" shows an interstitial
// behind the curtain and resets the count. Right after such an ad
// GameData::isSetCurClickHomeBtnCount is true, so the consultation room opens
// without a curtain of its own.
#include <functional>

#include "engine/core/routine.h"

namespace game {

class GameDataAds {
 public:
  // "return_trigger_ad_count" when the remote configuration has no value.
  static constexpr int kDefaultReturnTriggerAdCount = 3;

  // Counts one click (one frame later); with `isShow`, may show the ad and
  // waits for it.
  static engine::Routine AddClickCount(bool isShow);
  // Shows the ad when `isShow` and the count has reached the trigger value.
  static engine::Routine ShowAd(bool isShow);
  // Curtain, interstitial, count reset; hides the banner over the cinema panel.
  static engine::Routine ShowInterstitialAd();

  // The trigger value: the installed reader's answer (the remote
  // configuration installs one), else kDefaultReturnTriggerAdCount.
  static int ReturnTriggerAdCount();
  static void SetReturnTriggerAdCountReader(std::function<int()> reader);
};

}  // namespace game
