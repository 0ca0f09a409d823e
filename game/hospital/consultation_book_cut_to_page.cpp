/*
 * Runs the book that covers the change between pages of a hospital visit. Showing it slides the
 * book in, starts a routine chosen by the last page, and colours it for the current room. The
 * sad-face routine ends by raising the flow index, and its slide out waits for a bus message; the
 * stamp routine starts its own slide out after opening what comes next. Both ways out go through
 * ComeOut and CloseSelf. The stamp routine also changes and finally clears the state in
 * HospitalDataMgr, so the order of its steps matters.
 */
#include "game/hospital/consultation_book_cut_to_page.h"

#include "engine/prefab/type_registry.h"
#include "engine/tween/tweens.h"
#include "game/base/animation_util.h"
#include "game/base/msg.h"
#include "game/base/wait_helper.h"
#include "game/hospital/hospital_data_mgr.h"
#include "game/hospital/sprite_field.h"
#include "game/sound/audio_manager.h"
#include "game/ui/game_mgr.h"
#include "game/ui/ui_mgr.h"

ENGINE_COMPONENT(game::ConsultationBookCutToPage) {
  using game::ConsultationBookCutToPage;
  type.Base<game::UIBase>()
      .Field("obj", &ConsultationBookCutToPage::obj)
      .Field("comeOutPosY", &ConsultationBookCutToPage::comeOutPosY)
      .Field("headIcon", &ConsultationBookCutToPage::headIcon)
      .Field("stamp", &ConsultationBookCutToPage::stamp)
      .Field("stampAnim", &ConsultationBookCutToPage::stampAnim)
      .Field("stampAudio", &ConsultationBookCutToPage::stampAudio)
      .Field("bg", &ConsultationBookCutToPage::bg)
      .Field("decBg", &ConsultationBookCutToPage::decBg)
      .Field("animalSpr", &ConsultationBookCutToPage::animalSpr)
      .Field("peopleSpr", &ConsultationBookCutToPage::peopleSpr)
      .Field("adBg", &ConsultationBookCutToPage::adBg);
}

namespace game {

namespace {
constexpr const char* kOccupationRoom = "OccupationRoom";

// Text that does not parse gives opaque white.
glm::vec4 Hex(const char* text) { return engine::detail::ParseHexColour(text).value_or(glm::vec4(1)); }

void SetDecorSprite(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
  if (image) image->sprite = std::move(sprite);
}
}  // namespace

void ConsultationBookCutToPage::OnStart() {
  if (engine::SkeletonImage* anim = stampAnim.get()) anim->object()->SetActive(false);
  Msg::Add("CutToComeOut", this, &ConsultationBookCutToPage::CutToComeOut);
  SetColors();
}

void ConsultationBookCutToPage::Enable() {
  if (engine::SceneObject* book = obj.get())
    engine::MoveLocalAxisTo(book, engine::Axis::Y, 0.f, kSlideSeconds).UseEase(engine::Ease::InOutExpo);
  if (UIMgr* ui = UIMgr::Instance()) {
    // Opened after some other page, the book slides in and is coloured, but no routine starts.
    if (ui->lastPage == UIInfo::ConsultationRoomPage)
      StartRoutine(SadFace());
    else if (ui->lastPage == UIInfo::EndingRoomPage)
      StartRoutine(Stamp());
  }
  SetColors();
}

void ConsultationBookCutToPage::OnDisabled() {
  if (engine::SceneObject* book = obj.get()) engine::KillTweensOf(book);
  // Otherwise the last patient's face would still be there when the page is next shown, until
  // ShowFace replaced it.
  if (engine::Image* face = headIcon.get()) face->sprite.reset();
}

void ConsultationBookCutToPage::SetColors() {
  if (!haveAssetLooks_) {
    // The family room keeps the asset's own looks, also after another room
    // has recoloured this kept page.
    haveAssetLooks_ = true;
    // Must be read before the branches below write to bg and decBg.
    if (engine::Image* b = bg.get()) assetBgColor_ = b->color();
    if (engine::Image* d = decBg.get()) assetDecSprite_ = d->sprite;
  }
  // Without the manager the room name is empty, which takes the last branch.
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  const std::string room = data ? data->currentConsultationRoomName : std::string();
  if (room == HospitalDataMgr::kAnimalRoom) {
    if (engine::Image* b = bg.get()) b->SetColor(Hex("#CEFFAE"));
    SetDecorSprite(decBg.get(), animalSpr);
    if (engine::Image* a = adBg.get()) a->SetColor(Hex("#85C85A"));
  } else if (room == kOccupationRoom) {
    if (engine::Image* b = bg.get()) b->SetColor(Hex("#FDF992"));
    SetDecorSprite(decBg.get(), peopleSpr);
    if (engine::Image* a = adBg.get()) a->SetColor(Hex("#ffec69"));
  } else {
    if (engine::Image* b = bg.get()) b->SetColor(assetBgColor_);
    SetDecorSprite(decBg.get(), assetDecSprite_);
    if (engine::Image* a = adBg.get()) a->SetColor(glm::vec4(0));
  }
}

void ConsultationBookCutToPage::ShowFace(const engine::AssetRef<engine::Sprite>& face) {
  engine::Image* icon = headIcon.get();
  if (!icon) return;
  icon->sprite = face.shared();
  // The size comes from the sprite, so this has to follow the assignment.
  icon->SetNativeSize();
}

engine::Routine ConsultationBookCutToPage::SadFace() {
  if (engine::SceneObject* s = stamp.get()) s->SetActive(false);
  if (HospitalDataMgr* data = HospitalDataMgr::Instance())
    if (auto npc = data->GetNpcData(data->currentPatientName)) ShowFace(npc->cutToSadIcon);
  co_await WaitHelper::GetWait(kSadFaceSeconds);
  if (GameMgr* flow = GameMgr::Instance()) ++flow->index;
}

engine::Routine ConsultationBookCutToPage::PlayStampAudioLater() {
  co_await WaitHelper::GetWait(1.1f);
  if (stampAudio)
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffect(stampAudio.shared(), false);
}

engine::Routine ConsultationBookCutToPage::Stamp() {
  HospitalDataMgr* data = HospitalDataMgr::Instance();
  if (!data) co_return;
  if (auto npc = data->GetNpcData(data->currentPatientName)) ShowFace(npc->cutToHappyIcon);
  // Kept in a local because the choice between the next step and the main page is made only after
  // the animation.
  const bool remain = data->DeletePatient();
  co_await WaitHelper::GetWait(1);

  if (engine::SkeletonImage* anim = stampAnim.get()) {
    anim->object()->SetActive(true);
    anim->Initialize(true);
    // Started but not awaited, so its 1.1 s delay runs alongside the animation. Without an
    // AnimationUtil the routine goes straight on to the ink.
    StartRoutine(PlayStampAudioLater());
    if (AnimationUtil* util = AnimationUtil::Instance()) co_await util->PlayAndWait(anim, "animation");
  }
  // The ink the stamp left stays on the page while the book slides away.
  if (engine::SceneObject* s = stamp.get()) s->SetActive(true);

  data->currentPatientFinish = true;
  if (remain) {
    if (GameMgr* flow = GameMgr::Instance()) flow->OpenStep();
  } else {
    // Done before the main page opens, so that page comes up with no room chosen.
    data->ClearRoomName();
    if (UIMgr* ui = UIMgr::Instance()) co_await ui->OpenUI(UIInfo::MainPage);
  }

  // The slide runs beside this routine: the waits of 1 s and 0.5 s below add up to the 1.5 s of
  // kSlideSeconds. The data is cleared 1 s in, while the book is still on its way out.
  StartRoutine(ComeOut());
  co_await WaitHelper::GetWait(1);
  data->Clear();
  co_await WaitHelper::GetWait(0.5f);
  // The slide-away ends in this same frame; whichever closes the page first
  // stops the other, so the stamp is put away here too.
  if (engine::SkeletonImage* anim = stampAnim.get()) anim->object()->SetActive(false);
  CloseSelf();
}

void ConsultationBookCutToPage::CutToComeOut() { StartRoutine(ComeOut()); }

engine::Routine ConsultationBookCutToPage::ComeOut() {
  if (engine::SceneObject* book = obj.get())
    engine::MoveLocalAxisTo(book, engine::Axis::Y, comeOutPosY, kSlideSeconds).UseEase(engine::Ease::InOutExpo);
  // The tween itself is not awaited; a wait of the same length stands in for its end.
  co_await WaitHelper::GetWait(kSlideSeconds);
  if (engine::SkeletonImage* anim = stampAnim.get()) anim->object()->SetActive(false);
  CloseSelf();
}

// Goes through UIMgr when it lists this page; otherwise, or without a UIMgr, the object itself is
// switched off.
void ConsultationBookCutToPage::CloseSelf() {
  UIMgr* ui = UIMgr::Instance();
  if (ui && ui->pageDic.count(UIInfo::ConsultationBookCutToPage))
    ui->CloseUI(UIInfo::ConsultationBookCutToPage);
  else
    object()->SetActive(false);
}

}  // namespace game
