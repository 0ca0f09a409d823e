#include "game/hospital/hospital_data_mgr.h"

#include <algorithm>
#include <string_view>

#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/prefab/prefab.h"
#include "engine/resources/resources.h"
#include "game/hospital/patient_roster.h"
#include "game/ui/ui_mgr.h"

namespace game {
namespace {

// A built-in record is read at once; giving it back only drops the reference.
class BuiltInLoad : public HospitalDataLoad {
 public:
  explicit BuiltInLoad(std::shared_ptr<const HospitalData> data) : data_(std::move(data)) {}
  bool IsDone() const override { return true; }
  std::shared_ptr<const HospitalData> result() const override { return data_; }
  void Release() override { data_.reset(); }

 private:
  std::shared_ptr<const HospitalData> data_;
};

// A record read from the content store's bytes once its load is done.
class ContentStoreLoad : public HospitalDataLoad {
 public:
  ContentStoreLoad(engine::ContentStore& store, std::string key)
      : store_(&store), key_(std::move(key)), load_(store.LoadAsset(key_)) {}
  bool IsDone() const override { return !load_ || load_->IsDone(); }
  float Progress() const override { return load_ ? load_->Progress() : 1.f; }
  std::shared_ptr<const HospitalData> result() const override {
    if (!parsed_ && IsDone()) {
      parsed_ = true;
      if (load_ && load_->succeeded()) {
        auto r = engine::ParseRecord<HospitalData>(load_->bytes(), key_);
        if (r)
          data_ = r.value();
        else
          engine::Log::Error(r.error().message());
      } else if (load_) {
        engine::Log::Error(key_ + ": " + load_->errorMessage());
      }
    }
    return data_;
  }
  void Release() override {
    if (load_) store_->Release(load_);
    load_.reset();
    data_.reset();
    parsed_ = true;
  }

 private:
  engine::ContentStore* store_;
  std::string key_;
  std::shared_ptr<engine::ContentLoad> load_;
  mutable bool parsed_ = false;
  mutable std::shared_ptr<const HospitalData> data_;
};

// Going home to the main page leaves the room being visited.
[[maybe_unused]] const bool kLeavesWithTheHomeButton = UIMgr::SetLeaveHospital([] {
  if (HospitalDataMgr* data = HospitalDataMgr::Instance()) data->ClearRoomName();
});

}  // namespace

HospitalDataLoader HospitalDataMgr::BuiltInLoader() {
  return [](const std::string& key) -> std::shared_ptr<HospitalDataLoad> {
    // The game ships its data records under "records/"; a key that names a
    // path of its own is still found as it is. A record that is there but
    // faulty is reported as such (the resources log it), not hidden behind
    // a file of the same name elsewhere.
    constexpr std::string_view kRecordKind = engine::AssetKindOf<HospitalData>();
    const std::string shipped = "records/" + key;
    const std::string& path = engine::Resources::Exists(shipped, kRecordKind) ? shipped : key;
    return std::make_shared<BuiltInLoad>(engine::Resources::Load<HospitalData>(path));
  };
}

HospitalDataLoader HospitalDataMgr::ContentStoreLoader(engine::ContentStore& store) {
  engine::ContentStore* s = &store;
  return [s](const std::string& key) -> std::shared_ptr<HospitalDataLoad> {
    return std::make_shared<ContentStoreLoad>(*s, key);
  };
}

void HospitalDataMgr::Init() {
  std::vector<std::string> faults;
  hospitalPatientDic = PatientRoster::RoomsOf(PatientRoster::Entries(), &faults);
  for (const std::string& f : faults) engine::Log::Error(f);
  currentRoomPatientDataList.emplace();
}

void HospitalDataMgr::GetRoomPatients() {
  // The list is made again when the manager was disabled in between.
  currentRoomPatientDataList.emplace();
  auto roster = hospitalPatientDic.find(currentConsultationRoomName);
  if (roster != hospitalPatientDic.end()) *currentRoomPatientDataList = roster->second;
}

engine::Routine HospitalDataMgr::SetInfo(std::string npcName) {
  currentPatientName = npcName;
  if (hospitalData) {
    hospitalData->Release();
    hospitalData.reset();
  }
  const std::string key = npcName + "Data";
  std::shared_ptr<HospitalDataLoad> load = dataLoader_ ? dataLoader_(key) : nullptr;
  hospitalData = load;
  if (load && !load->IsDone()) co_await engine::WaitOperation(load);
  // A later pick (or a Clear) while this load was under way owns the
  // current patient now: this load's data must not replace it.
  if (!load || hospitalData != load) co_return;
  std::shared_ptr<const HospitalData> data = load->result();
  if (!data) {
    engine::Log::Error(key + " couldn't be loaded");
    co_return;
  }
  const std::vector<HospitalInfo>* rooms = data->GetSceneDataClassList();
  if (!rooms) co_return;
  for (const HospitalInfo& info : *rooms) {
    if (info.consultationRoomName != currentConsultationRoomName) continue;
    if (info.npcDataInfoList.empty()) {
      engine::Log::Error(key + ": the entry of " + currentConsultationRoomName + " has no NpcDataInfo");
      break;
    }
    // Shares ownership of the whole record, so the patient's record outlives
    // the asset being given back.
    currentPatientData = std::shared_ptr<const NpcDataInfo>(data, &info.npcDataInfoList.front());
    break;
  }
}

std::shared_ptr<const NpcDataInfo> HospitalDataMgr::GetNpcData(const std::string& npcName) const {
  if (currentPatientData && currentPatientData->npcName == npcName) return currentPatientData;
  engine::Log::Error("currentPatientData is NULL");
  return nullptr;
}

bool HospitalDataMgr::DeletePatient() {
  if (currentRoomPatientDataList) {
    std::vector<std::string>& list = *currentRoomPatientDataList;
    auto it = std::find(list.begin(), list.end(), currentPatientName);
    if (it != list.end()) {
      list.erase(it);
      return !list.empty();
    }
  }
  engine::Log::Error("Error:No Find Patient");
  return false;
}

void HospitalDataMgr::Clear() {
  currentPatientData.reset();
  if (hospitalData) {
    hospitalData->Release();
    hospitalData.reset();
  }
}

void HospitalDataMgr::ClearRoomName() {
  currentPatientFinish = false;
  currentPatientName.clear();
  currentConsultationRoomName.clear();
}

void HospitalDataMgr::RefreshRoom(const std::string& roomName) {
  if (!roomName.empty()) currentConsultationRoomName = roomName;
}

void HospitalDataMgr::OnDisabled() {
  Clear();
  currentRoomPatientDataList.reset();
}

}  // namespace game
