/*
 * Holds the list of page settings and the lookups made from it, and registers the page
 * enumerations under their text names. On first use each row of the list becomes a shared record
 * that callers reach by page id. The records outlive the page instances and carry the object of a
 * page while it is loaded. Layers translate to names and back, which is how the page manager finds
 * its canvases.
 */
#include "game/ui/ui_define.h"

#include "engine/prefab/type_registry.h"
#include "game/ui/ui_adaptor.h"

ENGINE_ENUM(game::UIInfo) {
  using game::UIInfo;
  type.Value("None", UIInfo::None)
      .Value("MainPage", UIInfo::MainPage)
      .Value("ConsultationRoomPage", UIInfo::ConsultationRoomPage)
      .Value("ConsultationBookCutToPage", UIInfo::ConsultationBookCutToPage)
      .Value("TreatmentRoomPage", UIInfo::TreatmentRoomPage)
      .Value("LoadingPage", UIInfo::LoadingPage)
      .Value("PlayPatientVideoPage", UIInfo::PlayPatientVideoPage)
      .Value("EndingRoomPage", UIInfo::EndingRoomPage)
      .Value("ConsultationBookSubPage", UIInfo::ConsultationBookSubPage)
      .Value("iphoneOpen", UIInfo::iphoneOpen)
      .Value("CinemaPanel", UIInfo::CinemaPanel)
      .Value("VideoPanel", UIInfo::VideoPanel);
}
ENGINE_ENUM(game::UIDepth) {
  using game::UIDepth;
  type.Value("OpenPage", UIDepth::OpenPage)
      .Value("Page", UIDepth::Page)
      .Value("SubPage", UIDepth::SubPage)
      .Value("Pop", UIDepth::Pop)
      .Value("Pop2", UIDepth::Pop2);
}
ENGINE_ENUM(game::CanvasType) {
  using game::CanvasType;
  type.Value("Width", CanvasType::Width)
      .Value("Middle", CanvasType::Middle)
      .Value("Height", CanvasType::Height)
      .Value("PlayVideo", CanvasType::PlayVideo);
}
ENGINE_ENUM(game::LoadingType) {
  using game::LoadingType;
  type.Value("None", LoadingType::None)
      .Value("InfusionBag", LoadingType::InfusionBag)
      .Value("Curtain", LoadingType::Curtain)
      .Value("Tooth", LoadingType::Tooth)
      .Value("BrushTeeth", LoadingType::BrushTeeth);
}
ENGINE_ENUM(game::LoadUIState) {
  using game::LoadUIState;
  type.Value("Free", LoadUIState::Free).Value("Loading", LoadUIState::Loading).Value("Close", LoadUIState::Close);
}

namespace game {
namespace {

// Plain constants only, so the list can be constexpr; UIInfoValue holds strings and references and
// is filled from it at run time.
struct Row {
  UIInfo info;
  const char* name;
  UIDepth depth;
  bool isRecover;
  CanvasType canvas;
};

// A new page needs a row here besides its id and its registered name: without one GetUIInfoValue
// returns nullptr and OpenUI opens nothing.
constexpr Row kRows[] = {
    {UIInfo::MainPage, "MainPage", UIDepth::Page, false, CanvasType::Middle},
    {UIInfo::ConsultationRoomPage, "ConsultationRoomPage", UIDepth::Page, false, CanvasType::Middle},
    {UIInfo::ConsultationBookCutToPage, "ConsultationBookCutToPage", UIDepth::Pop2, false, CanvasType::Middle},
    {UIInfo::TreatmentRoomPage, "TreatmentRoomPage", UIDepth::Page, true, CanvasType::Middle},
    {UIInfo::LoadingPage, "LoadingPage", UIDepth::Pop2, false, CanvasType::Middle},
    {UIInfo::PlayPatientVideoPage, "PlayPatientVideoPage", UIDepth::Page, false, CanvasType::PlayVideo},
    {UIInfo::EndingRoomPage, "EndingRoomPage", UIDepth::Page, true, CanvasType::Middle},
    {UIInfo::ConsultationBookSubPage, "ConsultationBookSubPage", UIDepth::SubPage, false, CanvasType::Width},
    {UIInfo::iphoneOpen, "iphoneOpen", UIDepth::OpenPage, true, CanvasType::Width},
    {UIInfo::CinemaPanel, "CinemaPanel", UIDepth::Page, false, CanvasType::Middle},
    {UIInfo::VideoPanel, "VideoPanel", UIDepth::Page, false, CanvasType::Middle},
};

constexpr std::pair<UIDepth, const char*> kDepthNames[] = {{UIDepth::OpenPage, "OpenPage"},
                                                           {UIDepth::Page, "Page"},
                                                           {UIDepth::SubPage, "SubPage"},
                                                           {UIDepth::Pop, "Pop"},
                                                           {UIDepth::Pop2, "Pop2"}};

}  // namespace

std::string UIInfoName(UIInfo info) {
  for (const Row& r : kRows)
    if (r.info == info) return r.name;
  return "None";
}

std::string UIDepthName(UIDepth depth) {
  for (auto& [d, name] : kDepthNames)
    if (d == depth) return name;
  // An unlisted value yields its number, so 1500 gives "1500"; UIDepthFromName does not turn such
  // text back into a layer.
  return std::to_string(int(depth));
}

std::optional<UIDepth> UIDepthFromName(std::string_view name) {
  for (auto& [d, n] : kDepthNames)
    if (name == n) return d;
  return std::nullopt;
}

const UIDefine::Table& UIDefine::uiInfoDic() {
  // Built by the first caller, so it is ready even when asked for during static initialisation.
  // The map is const but its records are not: the page manager writes `obj` into them, and each
  // user of the table sees the change.
  static const Table table = [] {
    Table t;
    for (const Row& r : kRows) {
      auto v = std::make_shared<UIInfoValue>();
      v->uiInfo = r.info;
      v->uiName = r.name;
      v->path = r.name;
      v->uiDepth = r.depth;
      v->isRecover = r.isRecover;
      v->canvasType = r.canvas;
      // emplace keeps the first record of an id, as UIInfoName returns the first matching row, so
      // both would read a repeated id alike.
      t.emplace(r.info, std::move(v));
    }
    return t;
  }();
  return table;
}

std::shared_ptr<UIInfoValue> UIDefine::GetUIInfoValue(UIInfo info) {
  const Table& t = uiInfoDic();
  auto it = t.find(info);
  // UIInfo::None has no row and ends up as nullptr here.
  return it == t.end() ? nullptr : it->second;
}

// 2048x1536 (1.33) gives Width; 1920x1080 gives Height, and so does 1920x1200, which the iPad test
// excludes.
CanvasType UIDefine::GetCanvasType() { return UIAdaptor::IsIpadScale() ? CanvasType::Width : CanvasType::Height; }

}  // namespace game
