/*
 * Turns a back press into a tap on a button already on screen. Target() picks the button by its
 * name, by how late its canvas batch is drawn and by whether a touch at its centre would land on
 * it. Press() puts the pointer down there and creates a temporary object carrying a KyBackKey,
 * whose OnFrame() lifts the pointer at the same point and destroys the object.
 */
#include "game/services/ky_back_key.h"

#include <map>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefab/type_registry.h"
#include "engine/render/graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"

ENGINE_COMPONENT(kytheon::util::KyBackKey) {}

namespace kytheon::util {

const char* const KyBackKey::kBackButtons[] = {"KyPopupCancel", "KyPopupOk", "CloseButton", "Close",
                                               "close_btn",     "BackBtn",   "HomeBtn"};

namespace {

// The position in kBackButtons is the rank, and a lower one wins: "KyPopupCancel" is 0, "HomeBtn"
// is 6. Reordering the array therefore changes which button is tapped.
int BackRank(const std::string& name) {
  for (int i = 0; i < int(std::size(KyBackKey::kBackButtons)); ++i)
    if (name == KyBackKey::kBackButtons[i]) return i;
  return -1;
}

// Under a camera-space canvas the corners are world positions and must be projected through its
// camera; otherwise they are used as screen positions directly.
glm::vec2 CentreOnScreen(const engine::SceneObject& object) {
  auto corners = object.rect().WorldCorners();
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  if (auto* canvas = object.FindInParents<engine::Canvas>())
    if (engine::Canvas* root = canvas->rootCanvas();
        root && root->effectiveRenderMode() == engine::CanvasRenderMode::CameraSpace && root->worldCamera())
      return root->worldCamera()->WorldToScreen(centre);
  return glm::vec2(centre);
}

// An object counts as within itself. This lets a touch that lands on a button's label or icon
// count for the button.
bool Within(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace

engine::SceneObject* KyBackKey::Target() {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return nullptr;
  // The canvas batch each graphic is drawn in: a later batch is on top.
  // Within one canvas the kind of button decides (a dialog's cancel before
  // its OK).
  std::map<const engine::Graphic*, int> drawn;
  int order = 0;
  for (const engine::UiBatch& batch : engine::CollectUiBatches()) {
    for (const engine::UiDrawEntry& e : batch.entries)
      if (e.graphic) drawn.emplace(e.graphic, order);
    ++order;
  }
  engine::SceneObject* best = nullptr;
  int bestOrder = -1, bestRank = 0;
  for (engine::Graphic* g : rt->FindAll<engine::Graphic>(false)) {
    engine::SceneObject* o = g->object();
    const int rank = BackRank(o->name());
    auto at = drawn.find(g);
    if (rank < 0 || !g->takesTouches || at == drawn.end()) continue;
    // Only a button the finger could reach: nothing drawn over its centre.
    const std::vector<engine::UiHit> hits = engine::HitTestUi(CentreOnScreen(*o));
    if (hits.empty() || !Within(hits.front().object, o)) continue;
    // A later batch wins whatever the rank: "HomeBtn" in batch 5 beats "KyPopupCancel" in batch 3.
    // Within batch 3, "KyPopupCancel" (0) beats "CloseButton" (2). On a full tie the first one
    // found stays.
    if (at->second > bestOrder || (at->second == bestOrder && rank < bestRank)) {
      best = o;
      bestOrder = at->second;
      bestRank = rank;
    }
  }
  return best;
}

bool KyBackKey::Press() {
  engine::Runtime* rt = engine::Runtime::Current();
  // A finger already down is left alone, since a second press would disturb the touch in progress.
  if (!rt || rt->pointer().held()) return false;
  engine::SceneObject* target = Target();
  if (!target) {
    engine::Log::Info("Back: nothing to go back from here");
    return false;
  }
  engine::Log::Info("Back: " + target->name());
  const glm::vec2 at = CentreOnScreen(*target);
  rt->pointer().Press(at);
  // Lifted in the frame after the press lands, as a quick tap.
  engine::SceneObject* finger = engine::SceneObject::Create("KyBackKey");
  // The tap may load another scene. If this object went with the old one, the pointer would stay
  // held and later back presses would be refused.
  finger->KeepAcrossLoads();
  finger->Add<KyBackKey>()->at_ = at;
  return true;
}

void KyBackKey::OnFrame(float) {
  if (engine::Runtime* rt = engine::Runtime::Current()) rt->pointer().Release(at_);
  object()->Destroy();
}

}  // namespace kytheon::util
