#pragma once
// The page table: every page the page manager can open, with the layer it
// lives on and whether closing it destroys it, plus the enumerations the
// frame around a visit shares (page ids, layers, canvas kinds, transitions).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace game {

// Page ids. The numbering is stored in page assets and data records.
enum class UIInfo {
  None = 0,
  MainPage = 1,
  ConsultationRoomPage = 2,
  ConsultationBookCutToPage = 3,
  TreatmentRoomPage = 4,
  LoadingPage = 5,
  PlayPatientVideoPage = 6,
  EndingRoomPage = 7,
  ConsultationBookSubPage = 8,
  iphoneOpen = 9,
  CinemaPanel = 10,
  VideoPanel = 11,
};

// Layers. The main scene has one canvas per layer but OpenPage, named after
// the layer ("Page", "SubPage", "Pop", "Pop2").
enum class UIDepth { OpenPage = 0, Page = 1000, SubPage = 2000, Pop = 3000, Pop2 = 4000 };

// How a page's canvas fits the screen; recorded in the table only.
enum class CanvasType { Width = 0, Middle = 1, Height = 2, PlayVideo = 3 };

// The screen transitions of the loading page.
enum class LoadingType { None = 0, InfusionBag = 1, Curtain = 2, Tooth = 3, BrushTeeth = 4 };

// Whether a page operation of the page manager is running (Close is never set).
enum class LoadUIState { Free = 0, Loading = 1, Close = 2 };

// The name of a page id ("TreatmentRoomPage"); "None" for ids without a name.
std::string UIInfoName(UIInfo info);
// The name of a layer, which is also the name of its canvas object.
std::string UIDepthName(UIDepth depth);
// The layer a canvas name stands for; nullopt for any other name.
std::optional<UIDepth> UIDepthFromName(std::string_view name);

// One page: shared by the page table and the page manager's map of open
// pages, so the instance recorded in `obj` is seen by both.
struct UIInfoValue {
  UIInfo uiInfo = UIInfo::None;
  // The page's name; also the key of its asset.
  std::string uiName;
  // The page's instance once loaded (reads empty once it is destroyed).
  engine::Ref<engine::SceneObject> obj;
  // The asset path; recorded only, equal to uiName.
  std::string path;
  UIDepth uiDepth = UIDepth::Page;
  // True: closing destroys the instance, the next opening loads it again.
  // False: closing only hides it.
  bool isRecover = true;
  CanvasType canvasType = CanvasType::Middle;
};

class UIDefine {
 public:
  using Table = std::map<UIInfo, std::shared_ptr<UIInfoValue>>;

  // The page table, built once on first use.
  static const Table& uiInfoDic();
  // The page's record, or nullptr when the table has no entry for it.
  static std::shared_ptr<UIInfoValue> GetUIInfoValue(UIInfo info);
  // Width on iPad-like screens (UIAdaptor::IsIpadScale), otherwise Height.
  static CanvasType GetCanvasType();
};

}  // namespace game
