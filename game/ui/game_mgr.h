#pragma once
// GameMgr: the game flow. It holds the pages of one visit (the data asset
// "GameStep") and the step routine that opens page i once the shared step
// counter `index` equals i. Every page of the visit adds exactly 1 to `index`
// when its step is done; a jump by more than 1 is never matched and the
// visit waits for the next OpenStep(). GameMgr also owns the two fixed
// sequences around the visit (the ending room behind the "Tooth" transition,
// and the interstitial between the patient video and the treatment room) and
// downloads content groups for the consultation room.
//
// Bus: handles "PlayPatientVideoPageShowInterstitialAd" (no argument).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/base/singleton.h"
#include "game/ui/ui_define.h"

namespace game {

struct GameStep;
class RecordOperation;

class GameMgr : public Singleton<GameMgr> {
 public:
  // The visit's pages in order, filled once at start-up.
  std::vector<UIInfo> step;
  // The step counter: page step[i] opens when index == i.
  int index = 0;
  // The running step routine, so that a restart can stop it.
  engine::RoutineHandle stepRoutine;
  // The page of the step being opened; None before the first step.
  UIInfo uIInfoStep = UIInfo::None;

  // Start-up, once: registers the bus handler and loads "GameStep".
  engine::Routine Init();
  // (Re)starts the visit at its first page.
  void OpenStep();
  // The ending room's action, run once the "Tooth" transition covers the screen.
  void Function();
  // "PlayPatientVideoPageShowInterstitialAd" handler.
  void PlayPatientVideoPageShowInterstitialAd();

  // Downloads a content group: logs "All assets are already downloaded" and
  // completes at once when nothing is missing; otherwise reports progress
  // (0..1) once per frame and, on success, logs "Download completed" and
  // completes; on failure logs "Download failed: " + the reason and does not
  // complete.
  engine::Routine DownloadGroup(std::string groupName, std::function<void(float)> progressAction,
                                std::function<void()> completionAction);

 private:
  bool eventsRegistered_ = false;
  engine::Routine LoadNpcData();
  engine::Routine StepCtrl();
  engine::Routine EndingRoomRoutine();
  engine::Routine PlayPatientVideoPageShowInterstitialAdRout();

  // The loaded "GameStep" asset; it stays loaded for the run.
  std::shared_ptr<RecordOperation> gameStepAsset_;
};

}  // namespace game
