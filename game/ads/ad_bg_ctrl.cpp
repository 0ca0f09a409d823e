/*
 * Switches and colours the band images behind the banner, driven by page events and bus messages.
 * The three components share two helpers: BandOn enables the image and SetBandColour turns text
 * into a colour. The treatment room's band also looks its colour up by patient, in a map that
 * static initialisers fill before any page opens, with a small built-in table behind it.
 */
#include "game/ads/ad_bg_ctrl.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/field_codec.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_mgr.h"
#include "game/base/current_patient.h"
#include "game/base/msg.h"

// The quoted names are the keys that page assets use, so renaming one cuts the assets off from the
// field.
ENGINE_COMPONENT(game::AdBgCtrl) {
  type.Field("adBgImg", &game::AdBgCtrl::adBgImg)
      .Field("color", &game::AdBgCtrl::color)
      .Field("colorStr", &game::AdBgCtrl::colorStr);
}
ENGINE_COMPONENT(game::AdBgShowOrHide) {
  type.Field("adBgImg", &game::AdBgShowOrHide::adBgImg).Field("isShow", &game::AdBgShowOrHide::isShow);
}
ENGINE_COMPONENT(game::TreatmentRoomPageAdBg) {
  type.Field("adBgImg", &game::TreatmentRoomPageAdBg::adBgImg)
      .Field("color", &game::TreatmentRoomPageAdBg::color)
      .Field("colorStr", &game::TreatmentRoomPageAdBg::colorStr);
}

namespace game {
namespace {

// The map is built on first use because registrations run from static initialisers, whose order
// between source files is not fixed. A plain global might not exist yet when the first patient
// registers.
std::map<std::string, std::string>& RegisteredColours() {
  static std::map<std::string, std::string> colours;
  return colours;
}

void BandOn(const engine::Ref<engine::Image>& band, bool on) {
  if (engine::Image* image = band.get()) image->SetEnabled(on);
}

}  // namespace

// The colour is stored even when there is no image to paint. Empty text fails without a log line,
// since it stands for "keep the present colour".
bool SetBandColour(engine::Image* image, glm::vec4& color, const std::string& hexDigits) {
  std::optional<glm::vec4> parsed = engine::detail::ParseHexColour("#" + hexDigits);
  if (!parsed) {
    if (!hexDigits.empty()) engine::Log::Warning("Ad band: \"" + hexDigits + "\" is not a colour");
    return false;
  }
  color = *parsed;
  if (image) image->SetColor(color);
  return true;
}

// --- AdBgCtrl -------------------------------------------------------------------

void AdBgCtrl::OnEnabled() {
  BandOn(adBgImg, true);
  if (!colorStr.empty()) SetBandColour(adBgImg.get(), color, colorStr);
}

void AdBgCtrl::OnStart() {
  Msg::Add("AdBgOnlySetColor", this, &AdBgCtrl::AdBgSetColor);
  Msg::Add("RefrashAd", this, &AdBgCtrl::RefrashAd);
  Msg::Add("HideConsultationAd", this, &AdBgCtrl::HideConsultationAd);
}

void AdBgCtrl::AdBgSetColor(const std::string& colorText) { SetBandColour(adBgImg.get(), color, colorText); }

void AdBgCtrl::RefrashAd() {
  BandOn(adBgImg, true);
  // When a banner already exists, this call passes through HideBannerAd, which sends "HideAdBg".
  // This component does not listen to that message, so its own band stays on.
  if (AdsMgr* ads = AdsMgr::Instance()) ads->SetAdsStyle(AdsStyle::Banner);
}

void AdBgCtrl::HideConsultationAd() {
  BandOn(adBgImg, false);
  if (AdsMgr* ads = AdsMgr::Instance()) ads->HideBannerAd();
}

// --- AdBgShowOrHide -------------------------------------------------------------

void AdBgShowOrHide::OnEnabled() { BandOn(adBgImg, isShow); }

void AdBgShowOrHide::OnStart() { Msg::Add("RefrashAd", this, &AdBgShowOrHide::RefrashAd); }

void AdBgShowOrHide::RefrashAd() { BandOn(adBgImg, true); }

// --- TreatmentRoomPageAdBg --------------------------------------------------------

std::optional<std::string> TreatmentRoomPageAdBg::PatientColour(const std::string& patientName) {
  // A registered colour wins over everything below, the "giraffe" case included.
  if (auto it = RegisteredColours().find(patientName); it != RegisteredColours().end()) return it->second;
  // Keys of the band table that are no patient of this game's hospitals.
  static const std::map<std::string, std::string> kOtherKeys{
      {"yellowHairKid", "7fccf4"}, {"leopard", "ffb8b2"}, {"bear", "ffb31f"},
      {"policeman", "efaa77"},     {"fireman", "ffb31f"},
  };
  if (patientName == "giraffe") return std::nullopt;
  auto it = kOtherKeys.find(patientName);
  // The empty string differs from nullopt: OnEnabled then shows the band and leaves its colour
  // alone, while nullopt switches the band off.
  return it == kOtherKeys.end() ? std::string() : it->second;
}

bool TreatmentRoomPageAdBg::RegisterPatientColour(const std::string& patientName, const std::string& colour) {
  // Registering a patient again replaces the earlier colour. The text is not checked here; a bad
  // one is logged when the band is coloured.
  RegisteredColours()[patientName] = colour;
  return true;
}

void TreatmentRoomPageAdBg::OnEnabled() {
  std::optional<std::string> colour = PatientColour(CurrentPatient::Name());
  if (!colour) {
    BandOn(adBgImg, false);
    return;
  }
  BandOn(adBgImg, true);
  // Replaces any colour text from the page asset, even with the empty string. For "bear", with
  // nothing registered, it becomes "ffb31f".
  colorStr = *colour;
  SetBandColour(adBgImg.get(), color, colorStr);
}

void TreatmentRoomPageAdBg::OnStart() {
  Msg::Add("TreatmentRoomPageAdBgSetColor", this, &TreatmentRoomPageAdBg::AdBgSetColor);
  Msg::Send("AddBannerRect", engine::Ref<engine::SceneObject>(object()));
  Msg::Add("RefrashAd", this, &TreatmentRoomPageAdBg::RefrashAd);
  Msg::Add("HideAdBg", this, &TreatmentRoomPageAdBg::HideAd);
}

void TreatmentRoomPageAdBg::AdBgSetColor(const std::string& colorText) {
  SetBandColour(adBgImg.get(), color, colorText);
}

void TreatmentRoomPageAdBg::RefrashAd() { BandOn(adBgImg, true); }

void TreatmentRoomPageAdBg::HideAd() { BandOn(adBgImg, false); }

}  // namespace game
