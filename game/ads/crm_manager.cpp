/*
 * Turns one configuration text into a visible child and a link, then handles taps on it. OnStart
 * subscribes to the click message and applies the configured text, which fills btn_name and
 * btn_link; OnBtnClick later reads both. A tap passes through the parental gate before the link
 * opens.
 */
#include "game/ads/crm_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefab/type_registry.h"
#include "game/ads/ads_kit.h"
#include "game/ads/ads_parental_gate.h"
#include "game/base/msg.h"

ENGINE_COMPONENT(game::CRMManager) {
  type.Field("btn_name", &game::CRMManager::btn_name)
      .Field("btn_link", &game::CRMManager::btn_link)
      .Field("btnNameList", &game::CRMManager::btnNameList);
}

namespace game {
namespace {

// Keeps empty fields: an empty text gives one empty field, and "a#b#" gives three, the last one
// empty.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> CRMManager::DefaultBtnNameList() {
  return {"bakery",  "farm", "firetruck", "dinosaur", "police", "supermarket",
          "airport", "zoo",  "kitchen",   "garden",   "train"};
}

void CRMManager::OnWake() { instance = this; }

void CRMManager::OnStart() {
  Msg::Add("CRMManagerOnBtnClick", this, &CRMManager::OnBtnClick);
  ShowPromotion(AdsKit::GetString(AdsKit::kCrmValue));
}

void CRMManager::ShowPromotion(const std::string& configValue) {
  engine::SceneObject* self = object();
  for (size_t i = 0; i < self->childCount(); ++i) self->child(i)->SetActive(false);
  // Set before the early returns, so -1 remains whenever no child ends up shown.
  shownIndex_ = -1;
  const std::vector<std::string> fields = Split(configValue, '#');
  if (fields.size() < 3) return;
  btn_name = Lower(fields[1]);
  btn_link = fields[2];

  int index = 0;
  // With the default list, "1#Farm#x" gives btn_name "farm" and index 1, so the second child
  // shows. The order of btnNameList must therefore match the order of the children.
  auto it = std::find(btnNameList.begin(), btnNameList.end(), btn_name);
  if (btnNameList.empty() || btn_name.empty() || it == btnNameList.end())
    engine::Log::Warning("CRMManager: no promotion button for \"" + btn_name + "\"; showing the first");
  else
    index = int(it - btnNameList.begin());
  // The list and the children are set up separately, so a valid list position may have no child;
  // this also covers an object with no children, where even index 0 fails.
  if (size_t(index) >= self->childCount()) {
    engine::Log::Warning("CRMManager: there is no child " + std::to_string(index) + " for \"" + btn_name + "\"");
    return;
  }
  self->child(size_t(index))->SetActive(true);
  shownIndex_ = index;
}

void CRMManager::OnBtnClick() {
  if (btn_link.empty()) return;
  const AdsKit::EventParams params{{"target", btn_name}};
  AdsKit::LogEvent("dentist_tap", params);
  // The callback captures copies and not this, so it still works if the component is gone when the
  // answer arrives.
  const std::string link = btn_link;
  AdsParentalGate::Ask(nullptr, [params, link](bool passed) {
    if (!passed) return;
    AdsKit::LogEvent("dentist_kidslock", params);
    engine::Application::OpenLink(link);
  });
}

}  // namespace game
