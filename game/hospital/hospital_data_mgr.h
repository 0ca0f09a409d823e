#pragma once
// HospitalDataMgr: the two consultation rooms and their patients, the waiting
// list of the room being visited, and the current patient with its treatment
// data.
//
//   co_await HospitalDataMgr::Instance()->SetInfo("elephant");   // loads "elephantData"
//   const NpcDataInfo* npc = HospitalDataMgr::Instance()->GetNpcData("elephant").get();
//
// The manager owns the current patient's data asset from SetInfo until
// Clear(), which gives it back. Where data assets come from is a loader
// (SetDataLoader): built-in resources by default, the content store in the
// game, a fake in tests.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/base/current_patient.h"
#include "game/base/singleton.h"
#include "game/hospital/hospital_data.h"

namespace engine {
class ContentStore;
}

namespace game {

// One load of a data asset by key. Done once the asset is read or known to be
// missing; Release() gives it back to where it came from (called once, by the
// manager, when the asset is no longer needed).
class HospitalDataLoad : public engine::AsyncOperation {
 public:
  // The record once done; nullptr when nothing could be loaded.
  virtual std::shared_ptr<const HospitalData> result() const = 0;
  virtual void Release() {}
};
using HospitalDataLoader = std::function<std::shared_ptr<HospitalDataLoad>(const std::string& key)>;

class HospitalDataMgr : public Singleton<HospitalDataMgr> {
 public:
  static constexpr const char* kAnimalRoom = "AnimalRoom";
  static constexpr const char* kFinkoFamilyRoom = "FinkoFamilyRoom";

  // Room name -> its patients in roster order (built by Init from the
  // patients' roster entries, PatientRoster).
  std::map<std::string, std::vector<std::string>> hospitalPatientDic;
  // The room being visited; empty outside a room. Set by the main page.
  std::string currentConsultationRoomName;
  // The current room's waiting list; nothing once the manager was disabled.
  std::optional<std::vector<std::string>> currentRoomPatientDataList;
  // The patient being treated. This is the game-wide current patient
  // (CurrentPatient) that sound, hints and the ad bands read: the manager is
  // the one place that keeps and sets it, empty from its creation to its end.
  std::string& currentPatientName = CurrentPatient::Value();
  // The current patient's data asset; empty when none is held.
  std::shared_ptr<HospitalDataLoad> hospitalData;
  // The current patient's record (kept alive with its asset's record even
  // after the asset is given back).
  std::shared_ptr<const NpcDataInfo> currentPatientData;
  // The item chosen in a step that offers choices (set by the toolbox items).
  std::string currentStepThreeCell;
  // The current patient's treatment is complete.
  bool currentPatientFinish = false;

  HospitalDataMgr() { currentPatientName.clear(); }
  ~HospitalDataMgr() override { currentPatientName.clear(); }

  // Builds the rosters (a faulty roster entry is logged) and an empty
  // waiting list.
  void Init();
  // Refills the waiting list with the full roster of the current room.
  void GetRoomPatients();
  // Makes `npcName` the current patient and loads "<npcName>Data"; the
  // routine ends once the record is in place (or known to be missing).
  engine::Routine SetInfo(std::string npcName);
  // The current patient's record when its name is `npcName`; otherwise logs
  // "currentPatientData is NULL" and returns nullptr.
  std::shared_ptr<const NpcDataInfo> GetNpcData(const std::string& npcName) const;
  // Removes the current patient from the waiting list; true while patients
  // remain. A patient not in the list logs "Error:No Find Patient" (false).
  bool DeletePatient();
  // Drops the current record and gives its data asset back.
  void Clear();
  // Leaves the room: no room, no patient, not finished.
  void ClearRoomName();
  // Sets the room when `roomName` is not empty.
  void RefreshRoom(const std::string& roomName);

  // Where SetInfo loads data assets from.
  void SetDataLoader(HospitalDataLoader loader) { dataLoader_ = std::move(loader); }
  // Records in the built-in resources ("<key>.json" record documents).
  static HospitalDataLoader BuiltInLoader();
  // Records in a content store, given back to it on release. The store must
  // outlive every load made through the loader.
  static HospitalDataLoader ContentStoreLoader(engine::ContentStore& store);

  void OnDisabled() override;

 private:
  HospitalDataLoader dataLoader_ = BuiltInLoader();
};

}  // namespace game
