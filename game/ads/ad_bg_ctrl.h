#pragma once
// The coloured bands behind the banner: each page that shows a banner has a
// band image under the banner's strip, so the strip never floats over the
// page's art. A band is switched on and off by enabling its image (the
// component itself stays active, so it keeps hearing the bus).
//
// Colours are six hexadecimal digits without "#" ("45C2C7"). A text that does
// not read as a colour leaves the band's colour as it was (and a non-empty
// one is logged).
//
// Bus, registered when each component starts (owner: the component):
//   AdBgCtrl               "AdBgOnlySetColor" (string)  colour the band
//                          "RefrashAd"                  band on, ask for the banner
//                          "HideConsultationAd"         band off, hide the banner
//   AdBgShowOrHide         "RefrashAd"                  band on
//   TreatmentRoomPageAdBg  "TreatmentRoomPageAdBgSetColor" (string)  colour the band
//                          "RefrashAd"                  band on
//                          "HideAdBg"                   band off
//                          and raises "AddBannerRect" (its object) once.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game {

// Colours `image` with "#" + `hexDigits` and stores it in `color`; false and
// nothing changed when the text is not a colour.
bool SetBandColour(engine::Image* image, glm::vec4& color, const std::string& hexDigits);

// The band of a browsing page (main page, consultation room).
class AdBgCtrl : public engine::Named<AdBgCtrl> {
 public:
  engine::Ref<engine::Image> adBgImg;
  glm::vec4 color{1};
  // The band's colour from the page asset; empty: the image's own.
  std::string colorStr;

  // Band on, in `colorStr` when set.
  void OnEnabled() override;
  void OnStart() override;

  void AdBgSetColor(const std::string& colorText);
  void RefrashAd();
  void HideConsultationAd();
};

// A band that a page shows or not (`isShow`), and that "RefrashAd" brings back.
class AdBgShowOrHide : public engine::Named<AdBgShowOrHide> {
 public:
  engine::Ref<engine::Image> adBgImg;
  bool isShow = true;

  void OnEnabled() override;
  void OnStart() override;
  void RefrashAd();
};

// The treatment room's band: coloured for the patient being treated, and the
// banner area the page manager keeps drags out of.
class TreatmentRoomPageAdBg : public engine::Named<TreatmentRoomPageAdBg> {
 public:
  engine::Ref<engine::Image> adBgImg;
  glm::vec4 color{1};
  std::string colorStr;

  // The band colour of a patient key: the colour the patient registered
  // (RegisterPatientColour), else the band table's own keys ("giraffe",
  // whose room has no band, gives nullopt); "" for every other patient.
  static std::optional<std::string> PatientColour(const std::string& patientName);
  // Gives a patient's band a colour (six hexadecimal digits). A patient's
  // folder registers its own (DENTIST_AD_BAND_COLOUR); returns true.
  static bool RegisterPatientColour(const std::string& patientName, const std::string& colour);

  // Band on and coloured for the current patient (CurrentPatient).
  void OnEnabled() override;
  void OnStart() override;

  void AdBgSetColor(const std::string& colorText);
  void RefrashAd();
  void HideAd();
};

}  // namespace game

#define DENTIST_AD_BAND_CAT2(a, b) a##b
#define DENTIST_AD_BAND_CAT(a, b) DENTIST_AD_BAND_CAT2(a, b)
// Registers the treatment room's band colour of `patient`, from a static initialiser.
#define DENTIST_AD_BAND_COLOUR(patient, colour)                                               \
  [[maybe_unused]] static const bool DENTIST_AD_BAND_CAT(adBandColourRegistered_, __LINE__) = \
      ::game::TreatmentRoomPageAdBg::RegisterPatientColour(patient, colour)
