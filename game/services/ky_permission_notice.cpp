/*
 * Shows a one-time permission notice and holds the game behind it until the player confirms. Show
 * decides whether a notice is due, makes it from a prefab and hands it the callback; OnStart then
 * freezes game time, fills both lists from the settings' bit masks and changes the drag threshold.
 * OnClickConfirm undoes this, stores the confirmation, destroys the object and runs the callback.
 * OnDestroyed does the same undoing for a notice that goes away unconfirmed, so timeStopped_,
 * savedDragThreshold_ and onDone_ are cleared once used to keep the second pass harmless.
 */
#include "game/services/ky_permission_notice.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/stored_settings.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/type_registry.h"
#include "engine/render/sprite_cache.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_event_system.h"
#include "game/base/resource_loader.h"
#include "game/services/ky_language_manager.h"
#include "game/services/ky_native_manager.h"
#include "game/services/ky_setting_app_info.h"

ENGINE_COMPONENT(kytheon::util::KyPermissionNotice) {
  using kytheon::util::KyPermissionNotice;
  type.Field("contents", &KyPermissionNotice::contents)
      .Field("requiredList", &KyPermissionNotice::requiredList)
      .Field("optionalList", &KyPermissionNotice::optionalList)
      .Field("noticeImage", &KyPermissionNotice::noticeImage)
      .Field("noticeText", &KyPermissionNotice::noticeText)
      .Field("button", &KyPermissionNotice::button);
}

namespace kytheon::util {

// An index here is also the permission's bit number, so the order must match Mask, KyPermissionBit
// and the two name tables in PermissionName.
const std::vector<std::string> KyPermissionNotice::lstPermissionImage = {
    "kypermission_internet", "kypermission_network_state", "kypermission_camera", "kypermission_record",
    "kypermission_write_external"};

namespace {
// What each permission is for, in the contents language.
std::string PermissionName(size_t bit) {
  static const char* ko[] = {"인터넷: 영상과 게임 내용 받기", "네트워크 상태: 연결 확인", "카메라", "마이크",
                             "저장 공간: 받은 내용 보관"};
  static const char* en[] = {"Internet: videos and game content", "Network state: checking the connection", "Camera",
                             "Microphone", "Storage: keeping downloaded content"};
  if (bit >= 5) return "";
  return KyLanguageManager::ContentsLanguage() == engine::SystemLanguage::Korean ? ko[bit] : en[bit];
}

// Internet and network alone give 1 + 2 = 3; camera and storage give 4 + 16 = 20.
int Mask(bool internet, bool network, bool camera, bool record, bool write) {
  return (internet ? 1 : 0) | (network ? 2 : 0) | (camera ? 4 : 0) | (record ? 8 : 0) | (write ? 16 : 0);
}
}  // namespace

int KyPermissionNotice::RequiredMask() {
  const KySettingAppInfo& s = KySettingAppInfomation::Current();
  return Mask(s.RequireInternet, s.RequireNetworkState, s.RequireCamera, s.RequireRecord, s.RequireWriteExternal);
}

int KyPermissionNotice::OptionalMask() {
  const KySettingAppInfo& s = KySettingAppInfomation::Current();
  return Mask(s.OptionalInternet, s.OptionalNetworkState, s.OptionalCamera, s.OptionalRecord, s.OptionalWriteExternal);
}

KyPermissionNotice* KyPermissionNotice::Show(std::function<void()> onDone) {
  const bool shown = engine::StoredSettings::Get().GetInt(kStoredKey, 0) != 0;
  // Skipping the notice here stores nothing, so a later start makes these tests afresh.
  if (KyNativeManager::GetCountryCodeFromNative() != "KR" || shown || (RequiredMask() == 0 && OptionalMask() == 0)) {
    if (onDone) onDone();
    return nullptr;
  }
  std::string key = game::ResourceLoader::CombineResourcePath(kTemplate, KyLanguageManager::ContentsLanguage());
  // Without a template for the contents language the plain one is used.
  if (!engine::Resources::Exists(key)) key = kTemplate;
  engine::LoadResult<engine::SceneObject*> made = engine::InstantiatePrefab(key);
  KyPermissionNotice* notice = made ? made.value()->Get<KyPermissionNotice>() : nullptr;
  if (!notice) {
    engine::Log::Error("No permission notice: " + (made ? key + " has no KyPermissionNotice" : made.error().message()));
    // A prefab lacking the component has no confirm handler, so it is removed before the game goes
    // on.
    if (made) made.value()->Destroy();
    if (onDone) onDone();
    return nullptr;
  }
  // OnStart does not touch onDone_, so it may be set after the prefab is made.
  notice->onDone_ = std::move(onDone);
  return notice;
}

void KyPermissionNotice::OnStart() {
  if (engine::Button* b = button.get()) {
    // The listener holds a Ref and checks it, so a click arriving after the notice is gone does
    // nothing.
    engine::Ref<KyPermissionNotice> self(this);
    b->onClick.AddListener([self] {
      if (KyPermissionNotice* n = self.get()) n->OnClickConfirm();
    });
  }
  nRequire = RequiredMask();
  nOptional = OptionalMask();
  if (nOptional == 0)
    for (const char* name : {"Optional_title", "Optional_desc", "Optional_offset"})
      if (engine::SceneObject* o = contents ? contents->FindPath(name) : nullptr) o->SetActive(false);
  if (engine::Runtime* rt = engine::Runtime::Current()) {
    rt->SetTimeScale(0);
    // Set only when time was really stopped here, so that a notice without a runtime does not
    // later change the time scale.
    timeStopped_ = true;
  }
  SettingPermission(requiredList.get(), nRequire);
  // SettingPermission adds to the count, so after this reset it ends up holding the optional rows
  // alone.
  nPermissionCount = 0;
  SettingPermission(optionalList.get(), nOptional);
  if (engine::SceneObject* o = noticeImage.get()) o->SetActive(true);
  if (engine::SceneObject* o = noticeText.get()) o->SetActive(false);
  if (engine::TouchEventSystem* events = engine::TouchEventSystem::Current()) {
    // The old value must be saved before the next line overwrites it, since RestoreInput puts it
    // back.
    savedDragThreshold_ = events->dragThreshold;
    events->dragThreshold = DragThresholdFor(KyNativeManager::GetScreenDpi());
  }
}

// The cast drops the fraction: 320 dpi gives 160 / 2.54 = 62.99, so 62 pixels.
float KyPermissionNotice::DragThresholdFor(float dpi) { return float(int(dpi * 0.5f / 2.54f)); }

// May be called repeatedly: the first call resets the saved value to -1, and later ones then leave
// the threshold alone.
void KyPermissionNotice::RestoreInput() {
  if (savedDragThreshold_ >= 0)
    if (engine::TouchEventSystem* events = engine::TouchEventSystem::Current())
      events->dragThreshold = savedDragThreshold_;
  savedDragThreshold_ = -1;
}

float KyPermissionNotice::SettingPermission(engine::SceneObject* root, int mask) {
  if (!root) return 0;
  // Height starts at the list's 30 units of padding, so an empty mask still yields 30 and two rows
  // yield 30 + 2 * 221 = 472.
  float height = kListHeight;
  for (size_t i = 0; i < lstPermissionImage.size(); ++i) {
    if (!(mask & (1 << i))) continue;
    engine::SceneObject* row = engine::SceneObject::Create(lstPermissionImage[i], root);
    engine::Image* image = row->Add<engine::Image>();
    image->sprite = engine::SpriteCache::Shared().LoadSprite(std::string(kIconFolder) + lstPermissionImage[i] + ".svg");
    image->SetNativeSize();
    row->rect().SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    // Anchored to the top centre, rows go downwards by their middles: the first sits at -30 -
    // 110.5 = -140.5, the second at -361.5.
    row->rect().SetAnchoredPosition({-300, -height - kRowHeight * 0.5f});
    engine::SceneObject* label = engine::SceneObject::Create("label", row);
    engine::Text* text = label->Add<engine::Text>();
    text->SetText(PermissionName(i));
    text->fontSize = 56;
    text->SetColor({0.29f, 0.18f, 0.12f, 1.f});
    text->takesTouches = false;
    label->rect().SetSizeDelta({700, 120});
    label->rect().SetAnchoredPosition({470, 0});
    ++nPermissionCount;
    height += kRowHeight;
  }
  root->rect().SetSizeDelta({root->rect().sizeDelta().x, height});
  if (engine::SceneObject* c = contents.get())
    c->rect().SetSizeDelta({c->rect().sizeDelta().x, c->rect().sizeDelta().y + height});
  return height;
}

void KyPermissionNotice::OnClickConfirm() {
  if (timeStopped_)
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->SetTimeScale(1);
  // Cleared before the object is destroyed, so OnDestroyed does not reset a time scale that the
  // callback may have set.
  timeStopped_ = false;
  RestoreInput();
  engine::StoredSettings& settings = engine::StoredSettings::Get();
  settings.SetInt(kStoredKey, 1);
  settings.Save();
  object()->Destroy();
  Done();
}

// The callback is moved out and the member emptied before the call, so a second Done, from
// OnDestroyed or from within the callback, finds nothing to run.
void KyPermissionNotice::Done() {
  std::function<void()> done = std::move(onDone_);
  onDone_ = nullptr;
  if (done) done();
}

// Unlike OnClickConfirm this leaves the stored flag alone, so an unconfirmed notice can appear
// again on the next start.
void KyPermissionNotice::OnDestroyed() {
  // Going away unconfirmed never leaves the game frozen or waiting.
  if (timeStopped_)
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->SetTimeScale(1);
  timeStopped_ = false;
  RestoreInput();
  Done();
}

}  // namespace kytheon::util
